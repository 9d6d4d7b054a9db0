// SPDX-License-Identifier: GPL-3.0-or-later
// File > Export to Word and Export to Excel through the report controller: the save dialog, the
// progress dialog on the workers' reports, the finished file opened, a second export refused while
// one runs, a failure shown with its reason.
#include "report/ExcelResultTable.h"
#include "report/ReportModelLoader.h"
#include "report/ui/PrinterOperation.h"
#include "report/ui/PrinterPreviewDialog.h"
#include "report/ui/ProgressDialog.h"

#include "samplegen/SampleSite.h"

#include "TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the Word, Excel and PDF exports and the print commands of PrinterOperation with nobody at
// the screen. A test builds a fresh Controller, which writes a sample project into its own
// temporary folder, loads it and puts recording lambdas in place of the save dialog, the message
// box, the file opener and the print dialog. The test then sets answer, calls a command and
// compares what the lambdas recorded. Word and Excel jobs go on after the call returns, so their
// results are awaited with the QTRY macros, which keep the event loop running. The lambdas hold
// this, so the object must stay where it was built.
struct Controller {
    // Declared before op, so it is destroyed after it: the project and the exported files are
    // removed only once op is gone.
    QTemporaryDir dir;
    PrinterOperation op;
    QString answer; // what the save dialog returns
    // One entry for each save dialog asked, as "proposed name|filter", so its size also tells
    // whether an export got as far as its dialog.
    QStringList filters;
    QStringList messages;
    QStringList opened;
    QVector<int> progress;
    int dialogs = 0; // print dialogs run
    QString project;

    Controller()
    {
        const samplegen::SampleSite site = samplegen::SampleSite::anchorBoltExample();
        site.write(dir.path());
        project = dir.filePath(site.name + QLatin1Char('/') + site.name + QStringLiteral(".abp"));
        ReportData data;
        QStringList names;
        // Two passes: the first is given no names and hands back the list of them, the second
        // loads with that list.
        ReportModelLoader::loadFile(project, {}, false, data, nullptr, &names);
        ReportModelLoader::loadFile(project, names, true, data);
        op.setProjectDir(QFileInfo(project).absolutePath());
        op.setProjectPath(project);
        op.setReportData(data);
        op.setExcelHeader(excelresult::columnTitles());
        op.setSaveFileChooser(
            [this](QWidget*, const QString&, const QString& proposed, const QString& filter, QString*) {
                // Only the file name is kept, since the temporary folder differs in every run.
                filters << QFileInfo(proposed).fileName() + QLatin1Char('|') + filter;
                return answer;
            });
        op.setMessageSink(
            [this](PrinterOperation::MessageKind, const QString&, const QString& text) { messages << text; });
        op.setFileOpener([this](const QString& path) {
            opened << path;
            return true;
        });
        QObject::connect(
            op.previewHost(), &PrinterPreviewDialog::progressPrompt, [this](int p) { progress << p; });
        // Keeps the print tests independent of the printers this machine has.
        op.setPrinterAvailable([] { return true; });
        // Counts the print dialog and ends it as cancelled.
        op.setDialogRunner([this](QDialog*) {
            ++dialogs;
            return int(QDialog::Rejected);
        });
    }
};

} // namespace

class TestPrinterOperationExport : public QObject {
    Q_OBJECT
private slots:
    void wordExportRunsWithProgressAndOpensTheDocument();
    void excelExportAndASecondExportRefused();
    void failureIsShownAndNothingOpens();
    void cancelledDialogStartsNothing();
    void everyExportAndPrintWaitsForTheRunningOne();
    void theSitesOwnFilesAreRefused_data();
    void theSitesOwnFilesAreRefused();
};

void TestPrinterOperationExport::wordExportRunsWithProgressAndOpensTheDocument()
{
    Controller c;
    c.answer = c.dir.filePath(QStringLiteral("报告")); // typed without a suffix
    c.op.onOutputWordCilcked();
    QCOMPARE(c.filters, QStringList({"anchor-bolt.doc|Word文件(*.doc);;Word文件(*.docx)"}));
    QVERIFY(c.op.progressDialog()->isVisible());
    // The wait runs the event loop, which delivers the worker's queued reports; without it the job
    // would never be seen to end.
    QTRY_COMPARE_WITH_TIMEOUT(c.opened.size(), 1, 30000);
    QCOMPARE(c.opened.first(), c.answer + QStringLiteral(".doc"));
    // The closing 1 marks success; a failed job reports 0, which failureIsShownAndNothingOpens
    // waits for.
    QCOMPARE(c.progress, QVector<int>({10, 50, 80, 100, 1}));
    QCOMPARE(c.op.progressDialog()->promptText(), QStringLiteral("操作成功！"));
    QVERIFY(!c.op.progressDialog()->isVisible());
    QVERIFY(QFileInfo(c.opened.first()).size() > 0);
    QVERIFY(c.messages.isEmpty());
}

void TestPrinterOperationExport::excelExportAndASecondExportRefused()
{
    Controller c;
    c.answer = c.dir.filePath(QStringLiteral("table.xlsx"));
    c.op.exportExcel();
    // Still running (its reports are queued): a Word export now is refused before its dialog.
    c.op.onOutputWordCilcked();
    // Still one entry, so the refused Word export never asked for a name.
    QCOMPARE(c.filters.size(), 1);
    QCOMPARE(c.messages.size(), 1);
    QVERIFY(c.messages.first().contains(QStringLiteral("正在导出")));
    QTRY_COMPARE_WITH_TIMEOUT(c.opened.size(), 1, 30000);
    QCOMPARE(c.filters.first(), QStringLiteral("anchor-bolt.xlsx|EXCEL (*.xlsx);;EXCEL (*.xls)"));
    QCOMPARE(c.progress, QVector<int>({10, 20, 25, 90, 100, 1}));
    QCOMPARE(c.op.progressDialog()->progressValue(), 100); // the 25 is not shown
}

void TestPrinterOperationExport::failureIsShownAndNothingOpens()
{
    Controller c;
    c.answer = c.dir.filePath(QStringLiteral("folder.xlsx"));
    // A folder already stands at the chosen name, so no file can take its place.
    QVERIFY(QDir().mkpath(c.answer));
    c.op.exportExcel();
    QTRY_VERIFY_WITH_TIMEOUT(c.progress.contains(0), 30000);
    QCOMPARE(c.op.progressDialog()->promptText(), QStringLiteral("操作失败！"));
    // After a failure the progress dialog stays open with its message, while after a success it is
    // hidden.
    QVERIFY(c.op.progressDialog()->isVisible());
    QCOMPARE(c.messages.size(), 1);
    QVERIFY(c.messages.first().contains(QStringLiteral("文件夹")));
    QVERIFY(c.opened.isEmpty());
    // The failure ended the job: the next export may start.
    c.answer = c.dir.filePath(QStringLiteral("table.xlsx"));
    c.op.exportExcel();
    QTRY_COMPARE_WITH_TIMEOUT(c.opened.size(), 1, 30000);
}

void TestPrinterOperationExport::cancelledDialogStartsNothing()
{
    Controller c;
    // answer was never set, so the chooser returns an empty path, which counts as a cancel.
    c.op.onOutputWordCilcked();
    c.op.exportExcel();
    QCOMPARE(c.filters.size(), 2);
    QVERIFY(!c.op.progressDialog()->isVisible());
    QVERIFY(!c.op.previewHost()->exportHost()->isBusy());
}

void TestPrinterOperationExport::everyExportAndPrintWaitsForTheRunningOne()
{
    Controller c;
    const QString word = c.dir.filePath(QStringLiteral("report.docx"));
    c.answer = word;
    c.op.onOutputWordCilcked();
    QVERIFY(c.op.isExporting());
    // While the Word job runs: the PDF export and the print are refused before their dialogs, so
    // they take neither its progress dialog nor the file it opens when it ends.
    c.answer = c.dir.filePath(QStringLiteral("report.pdf"));
    c.op.onOutputPdfCilcked();
    c.op.outputToPrint();
    c.op.printPreview();
    c.op.exportExcel();
    QCOMPARE(c.filters.size(), 1);
    QCOMPARE(c.dialogs, 0);
    // Four refused calls, one message each: PDF, print, preview and Excel.
    QCOMPARE(c.messages.size(), 4);
    for (const QString& m : qAsConst(c.messages))
        QVERIFY(m.contains(QStringLiteral("正在导出")));
    QTRY_COMPARE_WITH_TIMEOUT(c.opened, QStringList({word}), 30000);
    QCOMPARE(c.progress, QVector<int>({10, 50, 80, 100, 1}));
    QVERIFY(!QFileInfo::exists(c.answer));
    // The job over, the PDF may start; it opens its own file.
    c.op.onOutputPdfCilcked();
    // Compared without a wait: the PDF export is finished and its file opened when the call
    // returns.
    QCOMPARE(c.opened, QStringList({word, c.answer}));
    QVERIFY(!c.op.isExporting());
    c.op.outputToPrint();
    QCOMPARE(c.dialogs, 1);
}

void TestPrinterOperationExport::theSitesOwnFilesAreRefused_data()
{
    QTest::addColumn<int>("kind"); // 0 PDF, 1 Word, 2 Excel
    QTest::newRow("PDF") << 0;
    QTest::newRow("Word") << 1;
    QTest::newRow("Excel") << 2;
}

void TestPrinterOperationExport::theSitesOwnFilesAreRefused()
{
    QFETCH(int, kind);
    Controller c;
    const QByteArray before = testfiles::sha1Of(c.project);
    // Two names inside the project's own folder: the project file itself and a data file beside
    // it.
    for (const QString& name : {QFileInfo(c.project).fileName(), QStringLiteral("M01.abd")}) {
        c.answer = QFileInfo(c.project).absolutePath() + QLatin1Char('/') + name;
        if (kind == 0)
            c.op.onOutputPdfCilcked();
        else if (kind == 1)
            c.op.onOutputWordCilcked();
        else
            c.op.exportExcel();
        QVERIFY(!c.op.isExporting());
        QVERIFY(!c.op.progressDialog()->isVisible());
    }
    // One refusal for each of the two names, none of them silent.
    QCOMPARE(c.messages.size(), 2);
    for (const QString& m : qAsConst(c.messages))
        QVERIFY2(m.contains(QStringLiteral("不能把报告保存为")), qPrintable(m));
    QCOMPARE(testfiles::sha1Of(c.project), before);
    QVERIFY(c.opened.isEmpty());
}

QTEST_MAIN(TestPrinterOperationExport)
#include "tst_PrinterOperationExport.moc"
