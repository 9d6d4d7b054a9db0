// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ui/PrinterPreviewDialog.h"

#include "report/ui/CupsJob.h"
#include "report/ui/PrintJobWatch.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

// Feeds report data to two kinds of output: pages painted here on the calling thread, and Word or
// Excel jobs handed to the export host. The setters fill both the renderer, which the printer
// passes copy, and the plain members, which the export jobs take. drawPrintPreview picks the page
// range, draws page by page, ends the painter and only then asks the print queue whether the job
// arrived. Failures are kept as the last error and also signalled.
PrinterPreviewDialog::PrinterPreviewDialog(QWidget* parent)
    : QDialog(parent)
{
    connect(&m_exportHost, &ZelExportHost::progressPrompt, this, &PrinterPreviewDialog::onProgressPrompt);
    connect(&m_exportHost, &ZelExportHost::jobFailed, this, &PrinterPreviewDialog::jobFailed);
}

void PrinterPreviewDialog::setReportModels(const QVector<ModelRecord>& models)
{
    m_renderer.setModelList(models);
    m_listModels = models;
}

void PrinterPreviewDialog::setReportWaves(const QVector<SharedWaveBlock>& waves)
{
    m_renderer.setWaveList(waves);
    m_listWaves = waves;
    m_nWaveCount = waves.size();
}

void PrinterPreviewDialog::setReportData(const ReportData& data)
{
    setReportModels(data.records);
    setReportWaves(data.waves);
    m_pSummary = data.summary;
    m_renderer.setSummary(data.summary);
}

void PrinterPreviewDialog::setOutputFile(const QString& fileName, bool)
{
    m_renderer.setOutputFile(fileName);
}

ZelReportRenderer PrinterPreviewDialog::passRenderer() const
{
    // Work on a copy, so that a pass can move its page position and change its mode without
    // touching the stored renderer. Settings are read again for each pass, so a confirmed change
    // shows in the next one.
    ZelReportRenderer r = m_renderer;
    r.setParams(ReportParams::fromSettings());
    return r;
}

bool PrinterPreviewDialog::startWordExport(const QString& fileName)
{
    // The job gets copies: a later command may hand over new data while it draws.
    return m_exportHost.startWord(fileName, passRenderer().params(), m_listModels, m_listWaves, m_pSummary);
}

bool PrinterPreviewDialog::startExcelExport(const QString& fileName)
{
    return m_exportHost.startExcel(fileName, m_listExcelHeader, m_listModels, m_pSummary);
}

void PrinterPreviewDialog::onProgressPrompt(int process)
{
    emit progressPrompt(process);
}

void PrinterPreviewDialog::drawPrintPreview(QPrinter* printer)
{
    m_strLastError.clear();
    // No printer or no waves is a silent return: the error was just cleared, so lastError stays
    // empty and passFailed is not emitted.
    if (!printer || m_nWaveCount <= 0)
        return;
    ZelReportRenderer r = passRenderer();
    r.setImageMode(false);
    const int pages = r.pageCount();
    // The range chosen in the print dialog (0 and 0: every page).
    int first = 1, last = pages;
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        first = std::clamp(printer->fromPage(), 1, pages);
        // An open end means the last page, and both ends stay inside the report: with 4 pages, 3
        // to 9 becomes 3 to 4, and 9 to 12 becomes 4 to 4.
        last = std::clamp(printer->toPage() > 0 ? printer->toPage() : pages, first, pages);
    }
    // Skip the pages before the range.
    r.startPassAtPage(first);
    // Qt hands the pages to a CUPS queue when the painter ends, and does not say whether the
    // queue took them: the queue's jobs before and after tell.
    const bool toQueue = CupsJob::printsToQueue(printer);
    const QString queue = CupsJob::queueName(printer);
    const QSet<int> before = toQueue ? CupsJob::jobIds(queue) : QSet<int>();
    QPainter painter;
    if (!painter.begin(printer)) {
        m_strLastError = tr("无法在打印机上开始绘制，报告未打印。");
        emit passFailed(m_strLastError);
        return;
    }
    // The last page really drawn; first - 1 stands for none yet.
    int drawn = first - 1;
    for (int page = first; page <= last; ++page) {
        if (page > first && !printer->newPage()) {
            m_strLastError = tr("打印到第%1页时出错：已打印第%2至%3页，其余各页未打印。")
                                 .arg(page)
                                 .arg(first)
                                 .arg(page - 1);
            break;
        }
        r.drawPage(&painter);
        drawn = page;
        emit pagePrinted(page);
    }
    // Must come before sentJob, because the queue gets its job only when the painter ends.
    painter.end();
    if (toQueue && drawn >= first) {
        const CupsJob::Sent sent = CupsJob::sentJob(queue, before);
        if (sent.jobId > 0)
            emit jobSent(queue, sent.jobId, first, drawn);
        else
            m_strLastError = tr("打印机“%1”没有接受打印作业（%2）：报告%3都没有打印。")
                                 .arg(queue, sent.error, PrintJobWatch::pagesText(first, drawn));
    }
    // One signal for the whole pass; a refusal by the queue replaces an earlier page error.
    if (!m_strLastError.isEmpty())
        emit passFailed(m_strLastError);
}
