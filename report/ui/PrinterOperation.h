// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/ReportData.h"
#include "report/ui/PrintJobWatch.h"
#include "report/ui/ReportMessage.h"

#include <QWidget>

#include <functional>

class PrinterPreviewDialog;
class PrinterSetupDialog;
class ProgressDialog;
class QPrinter;

// The report commands of the File menu: print setup, print preview, print and the PDF export (the
// Word and Excel exports come through here too). A widget that is never shown; it owns the one
// printer of the program, the setup dialog, the progress dialog and the rendering host.
class PrinterOperation : public QWidget {
    Q_OBJECT
public:
    explicit PrinterOperation(QWidget* parent = nullptr);
    ~PrinterOperation() override;

    void setProjectDir(const QString& dir) { m_strProjectDir = dir; }
    void setProjectPath(const QString& path) { m_strProjectPath = path; }
    void setReportModels(const QVector<ModelRecord>& models);
    void setReportWaves(const QVector<SharedWaveBlock>& waves);
    void setReportData(const ReportData& data);
    void setExcelHeader(const QStringList& header);

    void printSetup();
    void printPreview();
    void outputToPrint();

    QPrinter* printer() const { return m_pPrinter; }
    PrinterSetupDialog* setupDialog() const { return m_pSetupDialog; }
    PrinterPreviewDialog* previewHost() const { return m_pPreviewDialog; }
    PrintJobWatch* jobWatch() { return &m_jobWatch; }
    ProgressDialog* progressDialog() const { return m_pProgressDialog; }
    QString outputFile() const { return m_strOutputFile; }

    // Seams for the tests, and for the window's own message boxes.
    using MessageKind = ReportMessage::Kind;
    void setMessageSink(ReportMessage::Sink sink);
    // Asks for a file to save; selectedFilter holds the proposed filter and takes the chosen one.
    using SaveFileChooser = std::function<QString(QWidget* parent, const QString& title,
        const QString& proposed, const QString& filter, QString* selectedFilter)>;
    void setSaveFileChooser(SaveFileChooser chooser) { m_chooseSaveFile = std::move(chooser); }
    // Runs a modal dialog (the preview, the print dialog); returns its result.
    using DialogRunner = std::function<int(QDialog* dialog)>;
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }
    // Opens a finished file with the desktop's application; false when none could.
    using FileOpener = std::function<bool(const QString& path)>;
    void setFileOpener(FileOpener opener) { m_openFile = std::move(opener); }
    // Whether a print queue exists (tests say yes or no).
    void setPrinterAvailable(std::function<bool()> available) { m_printerAvailable = std::move(available); }

    // The save dialog's answer with the chosen filter's suffix added when it has none.
    static QString withSuffix(const QString& fileName, const QString& suffix);
    // "pdf" of "PDF文件(*.pdf)"; empty when the filter names none.
    static QString filterSuffix(const QString& filter);
    // The save dialog of an output: the project's folder and base name with the first filter's
    // suffix proposed, title "另存为"; a name typed without a suffix gets the chosen filter's.
    // Empty when cancelled.
    QString askSaveFile(const QString& filters);

    // An export (PDF, Word, Excel) or a print is running: every other one, and the print preview
    // (it prints too), is refused with a message until it ends, so that each job has the progress
    // dialog, its file name and the opening of its file to itself.
    bool isExporting() const;

signals:
    void paintRequested(QPrinter* printer);
    void outputWordCilcked();
    void outputImageCilcked();
    void printPreviewCilcked();
    void printCilcked();
    // A finished file was saved; opened tells whether an application took it.
    void outputSaved(const QString& path, bool opened);
    // A print job sent to a CUPS queue ended: printed (ok), or text says what was not.
    void printJobFinished(bool ok, const QString& text);

public slots:
    void onProgressPrompt(int process);
    void onOutputWordCilcked();
    void onOutputImageCilcked();
    void onOutputPdfCilcked();
    void onPrintPreviewCilcked();
    void onPrintCilcked();
    void exportExcel();

private:
    PrinterSetupDialog* m_pSetupDialog = nullptr;
    PrinterPreviewDialog* m_pPreviewDialog = nullptr;
    QPrinter* m_pPrinter = nullptr;
    ProgressDialog* m_pProgressDialog = nullptr;
    QString m_strProjectDir;
    QString m_strProjectPath;
    QString m_strOutputFile;
    bool m_bPassRunning = false; // a PDF export or a print, both on this thread

    PrintJobWatch m_jobWatch;
    ReportMessage::Sink m_message;
    SaveFileChooser m_chooseSaveFile;
    DialogRunner m_runDialog;
    FileOpener m_openFile;
    std::function<bool()> m_printerAvailable;

    void showMessage(MessageKind kind, const QString& text);
    int runDialog(QDialog* dialog);
    // The start of a Word or Excel export: refused while one runs, then the save dialog; the
    // chosen file with the progress dialog shown, or empty when refused or cancelled.
    QString beginOfficeExport(const QString& filters);
    // With the message, when an export or print runs.
    bool refuseWhileExporting();
    // The save dialog's answer, refused (with the message) when it names one of the site's own
    // files (OutputGuard.h); empty when cancelled or refused.
    QString askOutputFile(const QString& filters);
};
