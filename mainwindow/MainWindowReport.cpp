// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu's outputs: the picture of the model page, and the report commands (print setup,
// preview, print, PDF, Word, Excel), which read the selected models and hand them to the report
// controller.
#include "mainwindow/MainWindow.h"

#include "base/SettingsStore.h"
#include "datafiles/ProjectFile.h"
#include "mainwindow/UserMessage.h"
#include "project/SiteReview.h"
#include "project/ui/ShowZelInfoWidget.h"
#include "report/ExcelResultTable.h"
#include "report/ReportModelLoader.h"
#include "report/ui/PrinterOperation.h"
#include "views/ShowZelDataWidget.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QStatusBar>
#include <QUrl>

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

PrinterOperation* MainWindow::printerOperation()
{
    if (m_pPrinterOperation)
        return m_pPrinterOperation;
    // A widget that is never shown: hidden before the window shows its children.
    m_pPrinterOperation = new PrinterOperation(this);
    m_pPrinterOperation->setWindowFlags(Qt::Widget);
    m_pPrinterOperation->hide();
    m_pPrinterOperation->setMessageSink(
        [this](ReportMessage::Kind kind, const QString& title, const QString& text) {
            const UserMessage::Kind k = kind == ReportMessage::Critical ? UserMessage::Critical
                : kind == ReportMessage::Warning                        ? UserMessage::Warning
                                                                        : UserMessage::Information;
            UserMessage::show(this, k, title, text);
        });
    // The saved path stays readable below, also when a viewer takes the file a moment later (or,
    // as xdg-open can, fails to after saying yes).
    connect(
        m_pPrinterOperation, &PrinterOperation::outputSaved, this, [this](const QString& path, bool opened) {
            const QString shown = QDir::toNativeSeparators(path);
            statusBar()->showMessage(
                opened ? tr("已保存：%1").arg(shown) : tr("已保存：%1（没有可打开它的程序）").arg(shown));
        });
    return m_pPrinterOperation;
}

bool MainWindow::prepareReportData(const QStringList& names, bool withWaves)
{
    qDebug() << "selItems:" << names;
    m_reportRecords.clear();
    m_reportWaves.clear();
    if (names.isEmpty()) {
        UserMessage::warning(this, tr("至少要有一个模型！"));
        return false;
    }
    // Read through the one model reader; a model that cannot be read stays out of the report
    // rather than going in empty, and the user learns which.
    ReportData data;
    QString error;
    if (!ReportModelLoader::loadFile(m_session.projectFile(), names, withWaves, data, &error)) {
        UserMessage::critical(this,
            tr("无法读取工程文件：%1\n%2").arg(QDir::toNativeSeparators(m_session.projectFile()), error));
        return false;
    }
    for (const ModelRecord& r : data.records)
        m_reportRecords.append(r);
    for (const SharedWaveBlock& b : data.waves)
        m_reportWaves.append(b);
    if (data.isEmpty()) {
        UserMessage::warning(this, tr("所选模型都无法读取，没有可输出的内容：%1").arg(data.leftOutText()));
        return false;
    }
    if (!data.leftOut.isEmpty())
        UserMessage::warning(this, tr("以下模型无法读取，报告中不含它们：%1").arg(data.leftOutText()));
    // The whole site's summary, whatever models were selected: the report's first page (when the
    // print setup asks for it) and the workbook's sheet 汇总.
    data.summary = std::make_shared<SiteSummary>(
        summariseSite(summaryPoints(m_session.project(), readSavedRecords(m_session.project())),
            PassRule::atIndex(m_pSettings->nPassRule)));
    PrinterOperation* op = printerOperation();
    op->setProjectDir(QFileInfo(m_session.projectFile()).absolutePath());
    op->setProjectPath(m_session.projectFile());
    op->setReportData(data);
    return true;
}

void MainWindow::on_actionFileExportToWord_triggered()
{
    if (prepareReportData(m_pShowZelInfoWidget->selectedModelNames(), true))
        printerOperation()->onOutputWordCilcked();
}

void MainWindow::on_actionFilePrintPreview_triggered()
{
    if (prepareReportData(m_pShowZelInfoWidget->selectedModelNames(), true))
        printerOperation()->printPreview();
}

void MainWindow::on_actionFilePrint_triggered()
{
    if (prepareReportData(m_pShowZelInfoWidget->selectedModelNames(), true))
        printerOperation()->outputToPrint();
}

void MainWindow::on_actionFileExportToPdf_triggered()
{
    if (prepareReportData(m_pShowZelInfoWidget->selectedModelNames(), true))
        printerOperation()->onOutputPdfCilcked();
}

void MainWindow::on_actionFileExportToExcel_triggered()
{
    // Every model of the list, top to bottom; the waves are not needed. The titles are the
    // table's own, which the import checks a workbook against.
    if (!prepareReportData(m_pShowZelInfoWidget->modelNames(), false))
        return;
    printerOperation()->setExcelHeader(excelresult::columnTitles());
    printerOperation()->exportExcel();
}

void MainWindow::on_actionFilePrintSetup_triggered()
{
    printerOperation()->printSetup();
}
