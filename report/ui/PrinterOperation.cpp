// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ui/PrinterOperation.h"

#include "report/OutputGuard.h"
#include "report/ReportPdf.h"
#include "report/ui/PrinterPreviewDialog.h"
#include "report/ui/PrinterSetupDialog.h"
#include "report/ui/ProgressDialog.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyle>
#include <QUrl>

// Carries out the user's print, preview and export commands: it asks for a printer or file name,
// refuses while another output runs, and leaves the drawing to m_pPreviewDialog, which is given
// the report's data. Print and PDF passes run inside the calling method under m_bPassRunning; Word
// and Excel jobs outlast it and are seen through the export host's isBusy(). Progress arrives in
// onProgressPrompt(), where 0 means failure, 1 success and the tens a percentage. m_strOutputFile
// names the file opened on success, so an export sets it before its work starts.
PrinterOperation::PrinterOperation(QWidget* parent)
    : QWidget(parent)
{
    m_pPrinter = new QPrinter(QPrinter::HighResolution);
    // The sheet the report is laid out for and 导出PDF writes (a printer's own default may be
    // Letter); the print dialog may still choose another.
    m_pPrinter->setPageSize(QPageSize(QPageSize::A4));
    m_pSetupDialog = new PrinterSetupDialog;
    m_pPreviewDialog = new PrinterPreviewDialog;
    m_pPreviewDialog->setPrinter(m_pPrinter);
    m_pProgressDialog = new ProgressDialog;
    connect(
        this, &PrinterOperation::paintRequested, m_pPreviewDialog, &PrinterPreviewDialog::drawPrintPreview);
    connect(
        m_pPreviewDialog, &PrinterPreviewDialog::progressPrompt, this, &PrinterOperation::onProgressPrompt);
    connect(m_pPreviewDialog, &PrinterPreviewDialog::passFailed, this,
        [this](const QString& text) { showMessage(ReportMessage::Critical, text); });
    // The job a print sent is followed until it ends: a queue that cancels or aborts it is said.
    connect(m_pPreviewDialog, &PrinterPreviewDialog::jobSent, &m_jobWatch, &PrintJobWatch::watch);
    // Only a failed job brings up a message; the signal reports both outcomes.
    connect(&m_jobWatch, &PrintJobWatch::finished, this, [this](bool ok, const QString& text) {
        if (!ok)
            showMessage(ReportMessage::Critical, text);
        emit printJobFinished(ok, text);
    });
    connect(m_pPreviewDialog, &PrinterPreviewDialog::jobFailed, this, [this](const QString& reason) {
        showMessage(ReportMessage::Critical, tr("导出失败：%1").arg(reason));
    });
}

void PrinterOperation::setExcelHeader(const QStringList& header)
{
    m_pPreviewDialog->setExcelHeader(header);
}

// The dialogs were created without a parent, so nothing else deletes them. The printer goes last
// because the preview dialog was given a pointer to it.
PrinterOperation::~PrinterOperation()
{
    delete m_pProgressDialog;
    delete m_pPreviewDialog;
    delete m_pSetupDialog;
    delete m_pPrinter;
}

void PrinterOperation::setMessageSink(ReportMessage::Sink sink)
{
    // The setup dialog gets the same sink, so its messages and those of this class go to one
    // place.
    m_message = sink;
    m_pSetupDialog->setMessageSink(sink);
}

void PrinterOperation::showMessage(MessageKind kind, const QString& text)
{
    ReportMessage::show(
        this, m_message, kind, kind == ReportMessage::Critical ? tr("错误") : tr("提示"), text);
}

int PrinterOperation::runDialog(QDialog* dialog)
{
    // A function set in m_runDialog replaces exec() and must return a dialog result code:
    // outputToPrint() goes on only with QDialog::Accepted.
    return m_runDialog ? m_runDialog(dialog) : dialog->exec();
}

void PrinterOperation::setReportModels(const QVector<ModelRecord>& models)
{
    m_pPreviewDialog->setReportModels(models);
}

void PrinterOperation::setReportWaves(const QVector<SharedWaveBlock>& waves)
{
    m_pPreviewDialog->setReportWaves(waves);
}

void PrinterOperation::setReportData(const ReportData& data)
{
    m_pPreviewDialog->setReportData(data);
}

void PrinterOperation::printSetup()
{
    m_pSetupDialog->loadProjectFields();
    runDialog(m_pSetupDialog);
}

void PrinterOperation::printPreview()
{
    // The preview prints too: not while an export runs.
    if (refuseWhileExporting())
        return;
    QPrintPreviewDialog preview(m_pPrinter, m_pPreviewDialog);
    preview.setWindowFlags(preview.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // setGeometry() places the area inside the window frame, so room for the title bar is left
    // above it: with a bar of 30 and an available height of 1080, the window starts at 30 and is
    // 1050 high.
    const int t = m_pPreviewDialog->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        preview.setGeometry(0, t, area.width(), area.height() - t);
    }
    // This is the slot that paintRequested of this class also reaches, so preview and print are
    // drawn by the same code.
    connect(&preview, &QPrintPreviewDialog::paintRequested, m_pPreviewDialog,
        &PrinterPreviewDialog::drawPrintPreview);
    runDialog(&preview);
}

bool PrinterOperation::isExporting() const
{
    return m_bPassRunning || m_pPreviewDialog->exportHost()->isBusy();
}

// When this returns true the user has already been told, and the caller only has to return.
bool PrinterOperation::refuseWhileExporting()
{
    if (!isExporting())
        return false;
    showMessage(ReportMessage::Information, ZelExportHost::busyMessage());
    return true;
}

// An empty result means that the user cancelled or that the name was refused; the refusal has been
// shown by then, so callers return without a message of their own.
QString PrinterOperation::askOutputFile(const QString& filters)
{
    const QString answer = askSaveFile(filters);
    if (answer.isEmpty())
        return QString();
    const QString unsafe = outputguard::problem(answer, m_strProjectPath);
    if (!unsafe.isEmpty()) {
        showMessage(ReportMessage::Warning, unsafe);
        return QString();
    }
    return answer;
}

void PrinterOperation::outputToPrint()
{
    qDebug() << "outputToPrint: 启动打印";
    if (refuseWhileExporting())
        return;
    const bool available
        = m_printerAvailable ? m_printerAvailable() : !QPrinterInfo::availablePrinters().isEmpty();
    if (!available) {
        showMessage(ReportMessage::Warning,
            tr("没有可用的打印机（系统中未安装打印队列），报告未打印。\n可用“导出PDF”把报告保存为PDF文件，再"
               "在其他计算机上打印。"));
        return;
    }
    QPrintDialog dialog(m_pPrinter, this);
    if (runDialog(&dialog) != QDialog::Accepted)
        return;
    // The guard restores the flag on leaving the method. The slot connected to paintRequested runs
    // directly within the emit, so the flag stays set for the whole pass.
    const QScopedValueRollback<bool> running(m_bPassRunning, true);
    emit paintRequested(m_pPrinter);
}

QString PrinterOperation::withSuffix(const QString& fileName, const QString& suffix)
{
    // An empty name stays empty, so a cancelled dialog is still recognised by the callers.
    // "report" with "pdf" becomes "report.pdf", while a name that already has a suffix is kept as
    // typed, whatever the suffix is.
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + QLatin1Char('.') + suffix;
}

QString PrinterOperation::filterSuffix(const QString& filter)
{
    // Takes the letters and digits after the first "*.": in "PDF文件(*.pdf)" the star is at 6, the
    // scan runs from 8 to the bracket at 11, and the result is "pdf".
    const int star = filter.indexOf(QStringLiteral("*."));
    if (star < 0)
        return QString();
    int end = star + 2;
    while (end < filter.size() && filter.at(end).isLetterOrNumber())
        ++end;
    return filter.mid(star + 2, end - star - 2);
}

QString PrinterOperation::askSaveFile(const QString& filters)
{
    // The first filter supplies the proposed suffix. The dialog may change selected to the filter
    // the user picked, and that one then completes a name typed without a suffix.
    QString selected = filters.section(QStringLiteral(";;"), 0, 0);
    const QString proposed = m_strProjectDir + QDir::separator()
        + QFileInfo(m_strProjectPath).completeBaseName() + QLatin1Char('.') + filterSuffix(selected);
    const QString title = tr("另存为");
    const QString answer = m_chooseSaveFile
        ? m_chooseSaveFile(this, title, proposed, filters, &selected)
        : QFileDialog::getSaveFileName(this, title, proposed, filters, &selected);
    return withSuffix(answer, filterSuffix(selected));
}

void PrinterOperation::onOutputPdfCilcked()
{
    // Refused before the save dialog, as the other exports are: a running job keeps its name,
    // its progress dialog and the file it opens when it ends.
    if (refuseWhileExporting())
        return;
    const QString answer = askOutputFile(tr("PDF文件(*.pdf)"));
    if (answer.isEmpty())
        return;
    // Set before the write because its progress callback processes events: whatever runs from
    // there finds isExporting() true and is refused.
    const QScopedValueRollback<bool> running(m_bPassRunning, true);
    m_pProgressDialog->resetProgress();
    m_pProgressDialog->show();
    m_strOutputFile = answer;
    m_pPreviewDialog->setOutputFile(answer, false);
    ZelReportRenderer renderer = m_pPreviewDialog->passRenderer();
    QString error;
    const bool ok = ReportPdf::write(renderer, answer, &error, [this](int percent) {
        // Steps of ten, as the progress dialog takes them.
        onProgressPrompt(percent / 10 * 10);
        // The write blocks this thread, so without this call the progress dialog would not
        // repaint. Mouse and keyboard input is held back until the pass is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (!ok) {
        onProgressPrompt(0);
        showMessage(ReportMessage::Critical,
            tr("PDF导出失败：%1\n没有写入任何文件，原有的同名文件保持不变。").arg(error));
        return;
    }
    onProgressPrompt(100);
    // Sent only after a successful write, because 1 hides the progress dialog and opens the file.
    onProgressPrompt(1);
}

void PrinterOperation::onOutputWordCilcked()
{
    // Emitted before the busy check and the save dialog, so listeners also hear of an export that
    // is then refused or cancelled.
    emit outputWordCilcked();
    const QString answer = beginOfficeExport(tr("Word文件(*.doc);;Word文件(*.docx)"));
    if (answer.isEmpty())
        return;
    m_pPreviewDialog->setOutputFile(answer, true);
    m_pPreviewDialog->startWordExport(answer);
}

QString PrinterOperation::beginOfficeExport(const QString& filters)
{
    // Refused before the save dialog: the running job keeps its data and its name.
    if (refuseWhileExporting())
        return QString();
    const QString answer = askOutputFile(filters);
    if (answer.isEmpty())
        return QString();
    // The progress dialog appears only once a name is accepted; a cancelled or refused export
    // leaves it and m_strOutputFile as they were.
    m_pProgressDialog->resetProgress();
    m_pProgressDialog->show();
    m_strOutputFile = answer;
    return answer;
}

void PrinterOperation::exportExcel()
{
    qDebug() << "fileName:" << m_strProjectPath;
    const QString answer = beginOfficeExport(tr("EXCEL (*.xlsx);;EXCEL (*.xls)"));
    if (answer.isEmpty())
        return;
    m_pPreviewDialog->setOutputFile(answer, false);
    m_pPreviewDialog->startExcelExport(answer);
}

void PrinterOperation::onOutputImageCilcked()
{
    // This slot and the two after it only pass the click on as a signal; the work is left to
    // whoever is connected.
    emit outputImageCilcked();
}

void PrinterOperation::onPrintPreviewCilcked()
{
    emit printPreviewCilcked();
}

void PrinterOperation::onPrintCilcked()
{
    emit printCilcked();
}

void PrinterOperation::onProgressPrompt(int process)
{
    // The dialog is not hidden on failure, so the user can read the text, and no file is opened.
    if (process == 0) {
        m_pProgressDialog->setPrompt(tr("操作失败！"));
        return;
    }
    if (process == 1) {
        m_pProgressDialog->setPrompt(tr("操作成功！"));
        m_pProgressDialog->hide();
        if (m_strOutputFile.isEmpty())
            return;
        // fromLocalFile: a path with "#" or "%" stays one path.
        const bool opened = m_openFile ? m_openFile(m_strOutputFile)
                                       : QDesktopServices::openUrl(QUrl::fromLocalFile(m_strOutputFile));
        if (!opened)
            qDebug() << "onProgressPrompt: no application opened" << m_strOutputFile;
        // The file counts as saved even when no application could open it; opened tells the
        // listener which case it was.
        emit outputSaved(m_strOutputFile, opened);
        return;
    }
    // Other values are ignored: 35 or 110 leaves the bar where it was.
    if (process >= 10 && process <= 100 && process % 10 == 0)
        m_pProgressDialog->setProgress(process);
}
