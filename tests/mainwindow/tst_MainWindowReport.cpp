// SPDX-License-Identifier: GPL-3.0-or-later
// The report commands of the window on the sample site: print setup, preview, print, PDF.
#include "JourneyFixture.h"

#include "report/ui/PrinterSetupDialog.h"
#include "report/ui/ProgressDialog.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QStatusBar>
#include <QtTest>

#include <memory>

// Runs the window's print setup, preview, print and PDF commands on the sample site with their
// outside parts replaced: printer check, file chooser and file opener are functions handed to
// PrinterOperation, and the dialogs asked for are noted by class name in reportDialogs. Models are
// selected first, since a report needs at least one, then the action is triggered, and messages,
// files and the progress dialog are checked. The last test uses a PrinterOperation without a
// window for the rules on file names.
class TestMainWindowReport : public QObject, private SiteFixture {
    Q_OBJECT

    static void select(TestWindow& w, const QStringList& names)
    {
        // Items are selected directly, without a mouse click, so no itemClicked signal is sent. A
        // name that is not in the list selects nothing and raises no error here.
        for (const QString& name : names)
            for (QListWidgetItem* item : w.modelList()->findItems(name, Qt::MatchExactly))
                item->setSelected(true);
    }

private slots:
    void init() { QVERIFY(startSite()); }

    void previewOfThreeModels_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("pages");
        // The pages are the three models divided by the cells of a page, rounded up: 3 over 4
        // gives 1, 3 over 1 gives 3, and 3 over 2 gives 2.
        QTest::newRow("2x2") << 2 << 2 << 1;
        QTest::newRow("1x1") << 1 << 1 << 3;
        QTest::newRow("1x2") << 1 << 2 << 2;
    }
    void previewOfThreeModels()
    {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, pages);
        auto w = openSite();
        QVERIFY(w);
        // The layout reaches the report through the shared settings and not as an argument, so it
        // must be set before the preview is triggered.
        SettingsStore::instance()->nPrintRows = qint16(rows);
        SettingsStore::instance()->nPrintCols = qint16(cols);
        select(*w, {"M01", "M04", "M06"});
        CaughtMessages messages;
        w->actionFilePrintPreview->trigger();
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(w->reportDialogs, QStringList({"QPrintPreviewDialog"}));
        QCOMPARE(w->previewPages, pages);
    }

    void printWithoutAQueueSaysSo()
    {
        auto w = openSite();
        select(*w, {"M01"});
        CaughtMessages messages;
        // The answer is supplied here so that the result does not depend on the printers of the
        // machine running the test.
        w->printerOperation()->setPrinterAvailable([] { return false; });
        w->actionFilePrint->trigger();
        QVERIFY(w->reportDialogs.isEmpty());
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().startsWith(QStringLiteral("提示|没有可用的打印机")));
        QVERIFY(messages.texts.first().contains(QStringLiteral("导出PDF")));
        // with a queue the print dialog is asked; cancelled, nothing more happens
        w->printerOperation()->setPrinterAvailable([] { return true; });
        w->actionFilePrint->trigger();
        QCOMPARE(w->reportDialogs, QStringList({"QPrintDialog"}));
        QCOMPARE(messages.texts.size(), 1);
        // no selection: the warning, no dialog
        w->modelList()->clearSelection();
        w->actionFilePrint->trigger();
        QCOMPARE(messages.texts.last(), QStringLiteral("提示|至少要有一个模型！"));
        // Still only the print dialog from the step before.
        QCOMPARE(w->reportDialogs.size(), 1);
    }

    void printSetupShowsTheProjectsFields()
    {
        auto w = openSite();
        w->actionFilePrintSetup->trigger();
        QCOMPARE(w->reportDialogs, QStringList({"PrinterSetupDialog"}));
        auto* edit
            = w->printerOperation()->setupDialog()->findChild<QLineEdit*>(QStringLiteral("lineEdit_22"));
        QCOMPARE(edit->text(), w->projectBlock().text(ProjectInfoBlock::ReportNo));
        // Two empty texts would also be equal, so the field has to hold something for the
        // comparison to mean anything.
        QVERIFY(!edit->text().isEmpty());
    }

    void pdfExport()
    {
        auto w = openSite();
        select(*w, {"M03", "M06"});
        CaughtMessages messages;
        QStringList asked, opened;
        const QString typed = m_dir->filePath(QStringLiteral("报告 #1")); // no suffix, a "#"
        PrinterOperation* op = w->printerOperation();
        op->setSaveFileChooser(
            [&](QWidget*, const QString& title, const QString& proposed, const QString& filter, QString*) {
                asked << title << proposed << filter;
                return typed;
            });
        op->setFileOpener([&](const QString& path) {
            opened << path;
            // Returning false plays an opener that could not show the file. The export still
            // counts as successful, and the status bar must name the PDF.
            return false;
        });
        w->actionFileExportToPdf->trigger();
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QCOMPARE(asked.value(0), QStringLiteral("另存为"));
        // The proposal is the project's own base name with the suffix pdf, in the project's
        // folder.
        QCOMPARE(asked.value(1), QFileInfo(m_project).absolutePath() + QDir::separator() + "anchor-bolt.pdf");
        QCOMPARE(asked.value(2), QStringLiteral("PDF文件(*.pdf)"));
        const QString pdf = typed + QStringLiteral(".pdf");
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(op->outputFile(), pdf);
        QCOMPARE(opened, QStringList({pdf}));
        QVERIFY(w->statusBar()->currentMessage().contains(QDir::toNativeSeparators(pdf)));
        QCOMPARE(op->progressDialog()->promptText(), QStringLiteral("操作成功！"));
        QVERIFY(op->progressDialog()->isHidden());
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        // pdfinfo is optional: if it cannot be started, waitForFinished() returns false and the
        // page count goes unchecked.
        if (info.waitForFinished(30000))
            QVERIFY(
                QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+2")));

        // cancelled: nothing happens
        op->setSaveFileChooser(
            [](QWidget*, const QString&, const QString&, const QString&, QString*) { return QString(); });
        // The PDF of the first export has to go, or its presence would hide whether the cancelled
        // one wrote a file.
        QFile::remove(pdf);
        w->actionFileExportToPdf->trigger();
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(messages.texts.isEmpty());

        // a folder that does not exist: said, nothing written
        const QString bad = m_dir->filePath(QStringLiteral("missing/r.pdf"));
        op->setSaveFileChooser(
            [&](QWidget*, const QString&, const QString&, const QString&, QString*) { return bad; });
        w->actionFileExportToPdf->trigger();
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().startsWith(QStringLiteral("错误|PDF导出失败")));
        QVERIFY2(messages.texts.first().contains(QStringLiteral("无法写入PDF文件")),
            qPrintable(messages.texts.first()));
        QCOMPARE(op->progressDialog()->promptText(), QStringLiteral("操作失败！"));
        QVERIFY(!QFile::exists(bad));
    }

    void suffixRule()
    {
        // The suffix is added only when missing, and the comparison ignores case, so ".PDF" stays
        // as typed. An empty path stays empty, which keeps a cancelled choice from turning into a
        // file called ".pdf".
        QCOMPARE(PrinterOperation::withSuffix("a/report", "pdf"), QStringLiteral("a/report.pdf"));
        QCOMPARE(PrinterOperation::withSuffix("a/report.PDF", "pdf"), QStringLiteral("a/report.PDF"));
        QCOMPARE(PrinterOperation::withSuffix(QString(), "pdf"), QString());
        QCOMPARE(PrinterOperation::filterSuffix(QStringLiteral("Word文件(*.docx)")), QStringLiteral("docx"));
        QCOMPARE(PrinterOperation::filterSuffix(QStringLiteral("EXCEL (*.xlsx)")), QStringLiteral("xlsx"));
        // the chosen filter's suffix, not the first one's
        PrinterOperation op;
        op.setProjectPath(QStringLiteral("/site/a.abp"));
        op.setProjectDir(QStringLiteral("/site"));
        QString offered;
        op.setSaveFileChooser(
            [&](QWidget*, const QString&, const QString& proposed, const QString&, QString* selected) {
                // The proposal is made before a filter is chosen and so takes the first one's
                // suffix, a.doc; the returned path follows the filter written to *selected and
                // becomes report.docx.
                offered = proposed;
                *selected = QStringLiteral("Word文件(*.docx)");
                return QStringLiteral("/site/report");
            });
        QCOMPARE(op.askSaveFile(QStringLiteral("Word文件(*.doc);;Word文件(*.docx)")),
            QStringLiteral("/site/report.docx"));
        QCOMPARE(offered, QStringLiteral("/site") + QDir::separator() + QStringLiteral("a.doc"));
    }
};

QTEST_MAIN(TestMainWindowReport)
#include "tst_MainWindowReport.moc"
