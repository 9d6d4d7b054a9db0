// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu's outputs: the picture of the model page, and the models the report commands hand
// to the report controller.
#include "mainwindow/MainWindow.h"

#include "app/SettingsStore.h"
#include "datafiles/ProjectFile.h"
#include "mainwindow/UserMessage.h"
#include "project/ui/ShowZelInfoWidget.h"
#include "views/ShowZelDataWidget.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QUrl>

#include <algorithm>

namespace {

// The result table's columns, in order.
QStringList excelColumnTitles()
{
    QStringList titles;
    for (const char* title : {"序号", "测试编号", "测试位置", "设计直径(mm)", "设计长度(m)", "检测长度(m)",
             "外露长度(m)", "锚固长度(m)", "缺陷描述", "衰减系数", "砂浆饱满度(%)", "总体评价"})
        titles << MainWindow::tr(title);
    return titles;
}

} // namespace

QString MainWindow::exportImagePath() const
{
    return QFileInfo(m_session.projectFile()).absolutePath() + QStringLiteral("/导出图片/")
        + m_session.currentModel() + QStringLiteral(".jpg");
}

void MainWindow::on_actionFileExportToImage_triggered()
{
    if (m_nViewState != 2 || !m_session.hasModel())
        return;
    const QString path = exportImagePath();
    // The model's name comes from the data file's test number: it must not lead out of the folder.
    bool ok
        = TestDataFile::isSafeName(m_session.currentModel()) && QDir().mkpath(QFileInfo(path).absolutePath());
    if (ok) {
        // PNG content under the ".jpg" name, as the instrument's users have always had it.
        ok = m_pShowZelDataWidget->grab().save(path, "PNG");
    }
    if (!ok) {
        UserMessage::critical(this, tr("图片导出失败，请重试！"));
        return;
    }
    UserMessage::information(this, tr("图片导出到：") + path);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        qDebug() << "exportToImage: no application could open" << path;
}

bool MainWindow::prepareReportData(const QStringList& names, bool withWaves)
{
    m_reportRecords.clear();
    m_reportWaves.clear();
    if (names.isEmpty()) {
        UserMessage::warning(this, tr("至少要有一个模型！"));
        return false;
    }
    for (const QString& name : names) {
        // Read as every saved model is read. One that cannot be read stays out of the report
        // rather than going in empty.
        ProjectFile::ModelBlock model;
        const FileResult result = m_session.project().readModel(name, model);
        if (!result) {
            qDebug() << "prepareReportData:" << name << result.message();
            continue;
        }
        ModelRecord record = model.record;
        record.fYScale = 1.0f;
        m_reportRecords.append(record);
        if (withWaves)
            m_reportWaves.append(model.toWaveBlock());
    }
    return true;
}

void MainWindow::reportControllerNotBuiltYet(const char* command)
{
    // The report controller (print setup, preview, print, Word and Excel output) comes with the
    // report; until then the prepared models stay here.
    qDebug() << command << ": the report controller is not built yet;" << m_reportRecords.size()
             << "models ready";
}

void MainWindow::on_actionFileExportToWord_triggered()
{
    if (prepareReportData(m_pShowZelInfoWidget->selectedModelNames(), true))
        reportControllerNotBuiltYet("exportToWord");
}

void MainWindow::on_actionFilePrintPreview_triggered()
{
    if (prepareReportData(m_pShowZelInfoWidget->selectedModelNames(), true))
        reportControllerNotBuiltYet("printPreview");
}

void MainWindow::on_actionFilePrint_triggered()
{
    if (prepareReportData(m_pShowZelInfoWidget->selectedModelNames(), true))
        reportControllerNotBuiltYet("print");
}

void MainWindow::on_actionFileExportToExcel_triggered()
{
    // The column titles go to the controller with the records; the waves are not needed.
    if (!prepareReportData(m_pShowZelInfoWidget->modelNames(), false))
        return;
    qDebug() << "exportToExcel columns:" << excelColumnTitles().join(QLatin1Char(','));
    reportControllerNotBuiltYet("exportToExcel");
}

void MainWindow::on_actionFilePrintSetup_triggered()
{
    reportControllerNotBuiltYet("printSetup");
}
