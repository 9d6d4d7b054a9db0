// SPDX-License-Identifier: GPL-3.0-or-later
// The project panel's "导入Excel": the edited cells of an exported result table go back into the
// saved models, after the user has seen every change.
#include "mainwindow/MainWindow.h"

#include "base/Gb18030.h"
#include "datafiles/ProjectFile.h"
#include "mainwindow/UserMessage.h"
#include "mainwindow/UserQuestion.h"
#include "report/ExcelImport.h"
#include "report/ExcelResultTable.h"
#include "report/XlsxReader.h"

#include <QDebug>
#include <QDir>

namespace {

// Enough lines to check by eye; the rest are counted.
constexpr int kShownChanges = 30;

QString changeList(const ExcelImport::Plan& plan)
{
    QStringList lines = plan.summary().split(QLatin1Char('\n'));
    if (lines.size() > kShownChanges) {
        const int rest = lines.size() - kShownChanges;
        lines = lines.mid(0, kShownChanges);
        lines << MainWindow::tr("……另有%1项更改").arg(rest);
    }
    return lines.join(QLatin1Char('\n'));
}

QString unmatchedNote(const ExcelImport::Plan& plan)
{
    return plan.unmatched.isEmpty() ? QString()
                                    : MainWindow::tr("\n\n以下测试编号没有对应的模型，未导入：%1")
                                          .arg(plan.unmatched.join(QStringLiteral("、")));
}

} // namespace

void MainWindow::onImportExcel(QString fileName)
{
    qDebug() << "importExcel:" << fileName;
    if (fileName.isEmpty() || m_session.projectFile().isEmpty())
        return;
    XlsxReader book;
    if (!book.read(fileName)) {
        UserMessage::critical(this,
            tr("无法读取“%1”：%2\n工程未做任何更改。").arg(QDir::toNativeSeparators(fileName), book.error()));
        return;
    }
    ProjectFile project;
    const FileResult read = project.read(m_session.projectFile());
    if (!read || !project.isValid()) {
        UserMessage::critical(this, read ? tr("不是有效的工程文件，未做任何更改！") : read.message());
        return;
    }
    const ExcelImport::Plan plan = ExcelImport::plan(book, project);
    if (!plan.ok) {
        UserMessage::warning(this, plan.error);
        return;
    }
    if (plan.changes.isEmpty()) {
        UserMessage::information(
            this, tr("工作簿与已保存的模型一致，没有需要导入的更改。") + unmatchedNote(plan));
        return;
    }
    const QString question = tr("将导入以下%1项更改：\n").arg(plan.changes.size()) + changeList(plan)
        + unmatchedNote(plan) + tr("\n\n确认导入吗？");
    if (!UserQuestion::question(this, tr("提示"), question))
        return;

    const ExcelImport::ApplyResult r = ExcelImport::apply(m_session.projectFile(), plan);
    // The session takes the table as the import left it on disk.
    if (!r.entries.isEmpty())
        m_session.checkTableOnDisk();
    // The model on screen gets the same cells, so that saving it later keeps what was imported.
    ModelRecord& record = m_session.record();
    const QString current = m_session.currentModel();
    if (m_session.hasModel() && r.saved.contains(current, Qt::CaseInsensitive)) {
        for (const ExcelImport::Change& c : plan.changes) {
            if (c.name.compare(current, Qt::CaseInsensitive) != 0)
                continue;
            if (c.column == excelresult::ColTestPos)
                toGb18030(c.to.toString(), record.szTestPos, 39);
            else if (c.column == excelresult::ColDiameter)
                record.nDesignDiameter = std::uint32_t(c.to.toLongLong());
            else if (c.column == excelresult::ColDesignLen)
                record.nDesignLen = std::uint32_t(qRound64(c.to.toDouble() * 1000.0));
        }
        // The model page holds the record a save takes: it gets the cells too.
        if (m_nViewState >= 2)
            pushRecord();
    }
    if (!r.status.ok()) {
        UserMessage::critical(this, r.status.message());
        return;
    }
    UserMessage::information(this,
        tr("已导入%1个模型的%2项更改。").arg(r.saved.size()).arg(plan.changes.size()) + unmatchedNote(plan));
}
