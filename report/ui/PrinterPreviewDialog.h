// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/ReportData.h"
#include "report/ZelExportHost.h"
#include "report/ZelReportRenderer.h"

#include <QDialog>

#include <functional>

class QPrinter;

// The rendering host of the report commands: a dialog that is never shown. It keeps the report
// data handed over by the main window and draws the report pages onto a printer (the preview's
// pages, a print, a PDF). Output workers report their progress through it (progressPrompt).
//
// Every pass draws with its own copy of the renderer, started at the first model, so a preview
// that repaints, a print started from the preview and a job still drawing never share a cursor.
class PrinterPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrinterPreviewDialog(QWidget* parent = nullptr);

    void setPrinter(QPrinter* printer) { m_pPrinter = printer; }
    void setReportModels(const QVector<ModelRecord>& models);
    void setReportWaves(const QVector<SharedWaveBlock>& waves);
    void setReportData(const ReportData& data);
    void setOutputFile(const QString& fileName, bool bNew);
    int waveCount() const { return m_nWaveCount; }
    void setExcelHeader(const QStringList& header) { m_listExcelHeader = header; }

    // The Word and Excel workers, each on its own thread; their progress comes out of
    // progressPrompt, a failure's reason first out of jobFailed. False while an export runs.
    ZelExportHost* exportHost() { return &m_exportHost; }
    bool startWordExport(const QString& fileName);
    bool startExcelExport(const QString& fileName);

    // The renderer as the next pass will start it: the print parameters of the settings store
    // and the report data last handed over.
    ZelReportRenderer passRenderer() const;

    // What went wrong in the last printer pass, empty when it went well.
    QString lastError() const { return m_strLastError; }

signals:
    void progressPrompt(int process);
    // A printer pass failed; the text says what was and was not printed.
    void passFailed(const QString& text);
    // A pass on a CUPS queue ended and the queue took its pages, the report's firstPage to
    // lastPage, as job jobId (how the job ends is for a PrintJobWatch to learn).
    void jobSent(const QString& queue, int jobId, int firstPage, int lastPage);
    // Page `page` of the report has been drawn onto the printer.
    void pagePrinted(int page);
    void jobFailed(const QString& reason);

public slots:
    void onProgressPrompt(int process);
    void drawPrintPreview(QPrinter* printer);

private:
    QPrinter* m_pPrinter = nullptr;
    ZelReportRenderer m_renderer;
    int m_nWaveCount = 0;
    QString m_strLastError;
    QVector<ModelRecord> m_listModels;
    QVector<SharedWaveBlock> m_listWaves;
    QStringList m_listExcelHeader;
    std::shared_ptr<const SiteSummary> m_pSummary;
    ZelExportHost m_exportHost; // last member: its threads end before the data above goes
};
