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

#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Controller {
    QTemporaryDir dir;
    PrinterOperation op;
    QString answer; // what the save dialog returns
    QStringList filters;
    QStringList messages;
    QStringList opened;
    QVector<int> progress;

    Controller()
    {
        const samplegen::SampleSite site = samplegen::SampleSite::anchorBoltExample();
        site.write(dir.path());
        const QString project
            = dir.filePath(site.name + QLatin1Char('/') + site.name + QStringLiteral(".abp"));
        ReportData data;
        QStringList names;
        ReportModelLoader::loadFile(project, {}, false, data, nullptr, &names);
        ReportModelLoader::loadFile(project, names, true, data);
        op.setProjectDir(QFileInfo(project).absolutePath());
        op.setProjectPath(project);
        op.setReportData(data);
        op.setExcelHeader(excelresult::columnTitles());
        op.setSaveFileChooser(
            [this](QWidget*, const QString&, const QString& proposed, const QString& filter, QString*) {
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
};

void TestPrinterOperationExport::wordExportRunsWithProgressAndOpensTheDocument()
{
    Controller c;
    c.answer = c.dir.filePath(QStringLiteral("报告")); // typed without a suffix
    c.op.onOutputWordCilcked();
    QCOMPARE(c.filters, QStringList({"anchor-bolt.doc|Word文件(*.doc);;Word文件(*.docx)"}));
    QVERIFY(c.op.progressDialog()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(c.opened.size(), 1, 30000);
    QCOMPARE(c.opened.first(), c.answer + QStringLiteral(".doc"));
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
    QVERIFY(QDir().mkpath(c.answer));
    c.op.exportExcel();
    QTRY_VERIFY_WITH_TIMEOUT(c.progress.contains(0), 30000);
    QCOMPARE(c.op.progressDialog()->promptText(), QStringLiteral("操作失败！"));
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
    c.op.onOutputWordCilcked();
    c.op.exportExcel();
    QCOMPARE(c.filters.size(), 2);
    QVERIFY(!c.op.progressDialog()->isVisible());
    QVERIFY(!c.op.previewHost()->exportHost()->isBusy());
}

QTEST_MAIN(TestPrinterOperationExport)
#include "tst_PrinterOperationExport.moc"
