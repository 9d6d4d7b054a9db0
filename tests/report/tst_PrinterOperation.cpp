// SPDX-License-Identifier: GPL-3.0-or-later
// The report controller without the window: progress, the printer pass of the rendering host
// (page range, a printer that cannot start), and the data each pass works on.
#include "base/Fonts.h"
#include "base/Gb18030.h"
#include "base/SettingsStore.h"
#include "report/ReportPdf.h"
#include "report/ui/PrinterOperation.h"
#include "report/ui/PrinterPreviewDialog.h"
#include "report/ui/ProgressDialog.h"

#include "LongTexts.h"

#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

// Three models alike but for their test number, so the number in a page's text tells which model
// was drawn there. Records, waves and names run in parallel: the entry at one index of each list
// belongs to the same model.
ReportData threeModels()
{
    ReportData d;
    for (const char* name : {"P01", "P02", "P03"}) {
        ModelRecord r;
        // Fields not set below would otherwise hold stack garbage.
        std::memset(&r, 0, sizeof r);
        r.nSampleNum = 512;
        r.nSampleRate = 500000;
        r.nConcreteSegV = 4700;
        r.nFreeSegV = 5180;
        r.dStretch = 1.0;
        toGb18030(QLatin1String(name), r.szTestNo, 31);
        SharedWaveBlock b = makeWaveBlock();
        // A sawtooth of period 40 from -20 to 19: sample 0 is -20, 39 is 19 and 40 is -20 again.
        // The 512 samples match nSampleNum.
        for (int i = 0; i < 512; ++i)
            b->values[i] = (i % 40) - 20;
        d.records << r;
        d.waves << b;
        d.names << QLatin1String(name);
    }
    return d;
}

// The text layer of pdf, or an empty string when pdftotext does not start or takes over 30
// seconds. The exit code is not looked at, so a test that wants a text absent must also want
// another one present. With raw the text keeps the order it was drawn in, which makes two PDFs
// comparable line by line.
QString pdfText(const QString& pdf, bool raw = false)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
        raw ? QStringList{QStringLiteral("-raw"), pdf, QStringLiteral("-")}
            : QStringList{pdf, QStringLiteral("-")});
    return p.waitForFinished(30000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

} // namespace

class tst_PrinterOperation : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;

private slots:
    // Runs before the first init(), so the settings store is first asked for here with the test
    // paths already in place.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        installCjkFontSubstitutes();
    }
    // The store is one object for the whole process and some tests change its rows and columns.
    // Without this reset the later ones, which count on one column, would depend on the order of
    // the tests.
    void init() { SettingsStore::instance()->setDefaults(); }

    void progressPrompts()
    {
        PrinterOperation op;
        QStringList opened;
        // Notes the path instead of starting a viewer, so the test can tell that nothing was
        // opened.
        op.setFileOpener([&](const QString& path) {
            opened << path;
            return true;
        });
        ProgressDialog* d = op.progressDialog();
        QCOMPARE(d->windowTitle(), QStringLiteral("进度"));
        QVERIFY(d->windowFlags() & Qt::WindowStaysOnTopHint);
        // Must be visible first, or the isHidden() check after success would prove nothing.
        d->show();
        op.onProgressPrompt(50);
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("labelProgress"))->text(), QStringLiteral("50%"));
        QCOMPARE(d->progressValue(), 50);
        op.onProgressPrompt(25); // not a step of ten: ignored
        QCOMPARE(d->progressValue(), 50);
        // 0 and 1 are results, not percentages: 0 is failure and leaves the dialog open, although
        // it is also a multiple of ten.
        op.onProgressPrompt(0);
        QCOMPARE(d->promptText(), QStringLiteral("操作失败！"));
        QVERIFY(d->isVisible());
        // success with no file chosen yet: hidden, nothing opened
        op.onProgressPrompt(1);
        QCOMPARE(d->promptText(), QStringLiteral("操作成功！"));
        QVERIFY(d->isHidden());
        QVERIFY(opened.isEmpty());
        d->resetProgress();
        QCOMPARE(d->progressValue(), 0);
        QVERIFY(d->promptText().isEmpty());
    }

    void printerPassHonoursThePageRange()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils is not installed");
        PrinterPreviewDialog host;
        host.setReportData(threeModels());
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = m_tmp.filePath(QStringLiteral("range.pdf"));
        printer.setOutputFileName(pdf);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        // The PDF is read while the printer still exists, so the pass has to complete the file
        // before it returns.
        host.drawPrintPreview(&printer);
        QVERIFY(host.lastError().isEmpty());
        const QString text = pdfText(pdf);
        // Empty text would pass this line; the next two rule that out.
        QVERIFY(!text.contains(QStringLiteral("P01")));
        QVERIFY(text.contains(QStringLiteral("P02")));
        QVERIFY(text.contains(QStringLiteral("P03")));
        // every pass starts again at the first model
        printer.setPrintRange(QPrinter::AllPages);
        // Writes the same file again, so P01 can only come from this pass.
        host.drawPrintPreview(&printer);
        QVERIFY(pdfText(pdf).contains(QStringLiteral("P01")));
    }

    void previewAndPrintLayOutAsThePdf()
    {
        // A printer of another resolution with other margins: the same millimetres from the
        // sheet's edge, so the same lines as 导出PDF, and the pages numbered as in the report
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils is not installed");
        const ReportData data = longtexts::report(m_tmp.filePath(QStringLiteral("site")), false);
        SettingsStore* st = SettingsStore::instance();
        std::memcpy(st->projectBlock, &data.block, sizeof data.block);
        // Two models to a page. Set before passRenderer(), which takes the settings as they are
        // when it is called.
        st->nPrintRows = 2;
        st->nPrintCols = 1;
        PrinterPreviewDialog host;
        host.setReportData(data);
        const QString exported = m_tmp.filePath(QStringLiteral("exported.pdf"));
        ZelReportRenderer renderer = host.passRenderer();
        QVERIFY(ReportPdf::write(renderer, exported));
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(1200);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // 4 mm left and right, 6 mm top and bottom. Unless a printer is in full page mode, Qt puts
        // the painter's origin at these margins, and the pass has to allow for that.
        printer.setPageMargins(QMarginsF(4, 6, 4, 6), QPageLayout::Millimeter);
        const QString printed = m_tmp.filePath(QStringLiteral("printed.pdf"));
        printer.setOutputFileName(printed);
        host.drawPrintPreview(&printer);
        QVERIFY(host.lastError().isEmpty());
        const QString text = pdfText(printed, true);
        // Also keeps the comparison below from passing on two empty texts.
        QVERIFY(text.contains(QStringLiteral("第 2 页 共 2 页")));
        QCOMPARE(text, pdfText(exported, true));
    }

    void aPrinterThatCannotStartIsSaid()
    {
        PrinterPreviewDialog host;
        host.setReportData(threeModels());
        QSignalSpy failed(&host, &PrinterPreviewDialog::passFailed);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The folder does not exist, so the PDF cannot be opened and painting cannot begin.
        printer.setOutputFileName(m_tmp.filePath(QStringLiteral("no/such/folder/x.pdf")));
        host.drawPrintPreview(&printer);
        QCOMPARE(failed.count(), 1);
        QVERIFY(host.lastError().contains(QStringLiteral("未打印")));
    }

    void eachPassHasItsOwnCopy()
    {
        // the data handed over later does not reach a renderer taken for a pass before it
        PrinterPreviewDialog host;
        host.setReportData(threeModels());
        ZelReportRenderer pass = host.passRenderer();
        host.setReportData(ReportData());
        QCOMPARE(pass.modelCount(), 3);
        QCOMPARE(host.passRenderer().modelCount(), 0);
        // and the pass takes the print settings of its start
        SettingsStore::instance()->nPrintCols = 2;
        QCOMPARE(host.passRenderer().params().cols, 2);
        // Still the default of one column: the change to 2 came after this renderer was taken.
        QCOMPARE(pass.params().cols, 1);
    }
};

QTEST_MAIN(tst_PrinterOperation)
#include "tst_PrinterOperation.moc"
