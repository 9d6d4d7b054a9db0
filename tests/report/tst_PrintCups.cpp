// SPDX-License-Identifier: GPL-3.0-or-later
// 打印 through a real print system: a cupsd of the test's own (its own configuration folder and
// socket) with a PDF queue of Debian's cups-pdf. A print of a page range in 2 x 2 comes out with
// the pages, page size and look of 导出PDF (the text through a queue that keeps the job a PDF,
// since cups-pdf's ghostscript loses the text layer of CJK TrueType fonts); a queue that refuses the job,
// goes away during the pass or aborts the job is said, with what was not printed. cups-pdf reads its settings
// from /etc/cups only: cupsd runs in a mount namespace of its own where the test's folder is /etc/cups. Where
// any of that is not possible (no root, no cups, no namespaces) the test is skipped with the reason; it never
// leaves a process behind.
#include "LongTexts.h"
#include "samplegen/SampleSite.h"

#include "base/Fonts.h"
#include "base/SettingsStore.h"
#include "report/ReportModelLoader.h"
#include "report/ReportPdf.h"
#include "report/ui/CupsJob.h"
#include "report/ui/PrinterOperation.h"
#include "report/ui/PrinterPreviewDialog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kPdfQueue = "HalvixPDF";
const char* const kRawQueue = "HalvixRaw";
const char* const kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

bool writeText(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

QString run(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool ok = p.waitForFinished(60000);
    if (exitCode)
        *exitCode = ok && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// Processes whose parent is pid, and theirs.
QVector<qint64> descendants(qint64 pid)
{
    QVector<qint64> out;
    QVector<qint64> parents{pid};
    while (!parents.isEmpty()) {
        const qint64 parent = parents.takeFirst();
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 child = entry.toLongLong(&number);
            if (!number)
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray s = stat.readAll();
            const QList<QByteArray> f = s.mid(s.lastIndexOf(')') + 2).split(' ');
            if (f.size() > 1 && f[1].toLongLong() == parent) {
                out << child;
                parents << child;
            }
        }
    }
    return out;
}

bool alive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = stat.readAll();
    return !s.mid(s.lastIndexOf(')') + 2).startsWith('Z');
}

// The test's own print system.
struct Cupsd {
    QTemporaryDir dir;
    QProcess process;
    QString skip; // why there is none

    QString path(const QString& name) const { return dir.filePath(name); }
    QString etc() const { return path(QStringLiteral("etc")); }
    QString socket() const { return path(QStringLiteral("cups.sock")); }

    bool start()
    {
        if (::geteuid() != 0)
            return fail(QStringLiteral("cups-pdf writes its files as root: run the test as root"));
        for (const char* file :
            {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/lib/cups/backend/cups-pdf", kPpd})
            if (!QFile::exists(QLatin1String(file)))
                return fail(QStringLiteral("%1 is missing (scripts/setup installs cups and "
                                           "printer-driver-cups-pdf)")
                                .arg(QLatin1String(file)));
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
            return fail(QStringLiteral("unshare is missing"));
        // The filters run as lp: every folder on the way must let them through.
        QFile::setPermissions(dir.path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        for (const char* sub : {"etc/ppd", "spool", "cache", "state", "tmp", "log", "out", "raw", "pdfspool"})
            QDir().mkpath(path(QLatin1String(sub)));
        for (const char* open : {"tmp", "out", "raw", "pdfspool"})
            ::chmod(QFile::encodeName(path(QLatin1String(open))).constData(), 01777);
        const QString d = dir.path();
        const bool written
            = writeText(etc() + QStringLiteral("/cupsd.conf"),
                  QStringLiteral("LogLevel warn\nListen %1\nBrowsing No\nWebInterface No\n"
                                 "DefaultAuthType None\n<Location />\n  Order allow,deny\n"
                                 "  Allow all\n</Location>\n<Policy default>\n  <Limit All>\n"
                                 "    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n")
                      .arg(socket()))
            && writeText(etc() + QStringLiteral("/cups-files.conf"),
                QStringLiteral(
                    "ServerRoot %1/etc\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                    "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                    "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                    "FileDevice Yes\n")
                    .arg(d))
            && writeText(etc() + QStringLiteral("/cups-pdf.conf"),
                QStringLiteral("Out %1/out\nAnonDirName %1/out\nSpool %1/pdfspool\nLog %1/log\nGrp root\n"
                               "UserUMask 0000\n")
                    .arg(d))
            // A queue whose PDFs cannot be written: its jobs are aborted.
            && writeText(etc() + QStringLiteral("/cups-pdf-HalvixBroken.conf"),
                QStringLiteral(
                    "Out /dev/null/none\nAnonDirName /dev/null/none\nSpool %1/pdfspool\nLog %1/log\n")
                    .arg(d));
        if (!written)
            return fail(QStringLiteral("cannot write the configuration"));
        // Our folder is /etc/cups for cupsd and what it starts, nobody else.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("unshare"),
            {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                QStringLiteral("--"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                QStringLiteral(
                    "mount --bind \"$0\" /etc/cups && exec /usr/sbin/cupsd -f -c \"$0/cupsd.conf\" "
                    "-s \"$0/cups-files.conf\""),
                etc()});
        if (!process.waitForStarted(10000))
            return fail(QStringLiteral("cannot start cupsd"));
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(socket()) && process.state() == QProcess::Running && clock.elapsed() < 15000)
            QTest::qWait(100);
        if (!QFile::exists(socket())) {
            process.waitForFinished(2000);
            const QString said = QString::fromUtf8(process.readAll()).trimmed();
            stop();
            return fail(QStringLiteral("cupsd did not start: %1").arg(said));
        }
        qputenv("CUPS_SERVER", QFile::encodeName(socket()));
        int code = 0;
        const QString said = run(QStringLiteral("/usr/sbin/lpadmin"),
            {QStringLiteral("-p"), QLatin1String(kPdfQueue), QStringLiteral("-v"),
                QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), QLatin1String(kPpd),
                QStringLiteral("-E")},
            &code);
        if (code != 0) {
            stop();
            return fail(QStringLiteral("lpadmin: %1").arg(said));
        }
        return true;
    }

    bool fail(const QString& reason)
    {
        skip = reason;
        return false;
    }

    // Ends cupsd and waits for everything it started. False when a process had to be killed.
    bool stop()
    {
        if (process.state() == QProcess::NotRunning)
            return true;
        const QVector<qint64> children = descendants(process.processId());
        process.terminate();
        if (!process.waitForFinished(15000)) {
            process.kill();
            process.waitForFinished(5000);
        }
        bool clean = true;
        for (qint64 pid : children) {
            QElapsedTimer clock;
            clock.start();
            while (alive(pid) && clock.elapsed() < 5000)
                QTest::qWait(50);
            if (alive(pid)) {
                ::kill(pid_t(pid), SIGKILL);
                clean = false;
            }
        }
        return clean;
    }

    // A driver that keeps the job a PDF (CUPS's own pdftopdf, which keeps the text layer) for a
    // queue that writes it into a file: what Qt sent, page for page.
    QString pdfFilePpd()
    {
        QFile in{QString::fromLatin1(kPpd)};
        if (!in.open(QIODevice::ReadOnly))
            return QString();
        QByteArray ppd;
        for (const QByteArray& line : in.readAll().split('\n')) {
            if (line.startsWith("*cupsFilter"))
                continue;
            ppd += line + '\n';
            if (line.startsWith("*ModelName:"))
                ppd += "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n";
        }
        const QString out = path(QStringLiteral("pdf-file.ppd"));
        QFile f(out);
        return f.open(QIODevice::WriteOnly) && f.write(ppd) == ppd.size() ? out : QString();
    }

    bool admin(const QStringList& args)
    {
        int code = 0;
        run(QStringLiteral("/usr/sbin/lpadmin"), args, &code);
        return code == 0;
    }
};

QStringList pdfs(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

QString pdfInfo(const QString& pdf)
{
    return run(QStringLiteral("pdfinfo"), {pdf});
}

QString rawText(const QString& pdf, int first, int last)
{
    return run(QStringLiteral("pdftotext"),
        {QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(first), QStringLiteral("-l"),
            QString::number(last), pdf, QStringLiteral("-")});
}

// Page `page` of pdf as 8-bit grey at 40 dpi.
QImage pageImage(const QString& pdf, int page, const QString& dir)
{
    const QString base = dir + QStringLiteral("/page");
    QFile::remove(base + QStringLiteral(".png"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-gray"), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page), pdf, base});
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The share of 4 x 4 blocks of two page images whose mean grey differs by more than a tenth of
// the scale: the same page through ghostscript differs only in how its glyphs are drawn.
double difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    qint64 differ = 0, blocks = 0;
    for (int y = 0; y + 4 <= a.height(); y += 4)
        for (int x = 0; x + 4 <= a.width(); x += 4, ++blocks) {
            int sa = 0, sb = 0;
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx) {
                    sa += a.constScanLine(y + dy)[x + dx];
                    sb += b.constScanLine(y + dy)[x + dx];
                }
            differ += qAbs(sa - sb) > 16 * 24;
        }
    return double(differ) / double(std::max<qint64>(1, blocks));
}

} // namespace

class tst_PrintCups : public QObject {
    Q_OBJECT
    Cupsd m_cups;
    ReportData m_data; // eleven models: three pages in 2 x 2
    QTemporaryDir m_tmp;

    struct Print {
        QStringList messages;
        QVector<QPair<bool, QString>> finished;
    };

    // 打印 with printer `queue` and pages first to last chosen in the print dialog; what the
    // window said, and how the job ended (waited for, up to two minutes), when it was sent.
    Print print(const QString& queue, int first, int last, std::function<void(PrinterOperation&)> during = {})
    {
        Print out;
        PrinterOperation op;
        op.setReportData(m_data);
        op.jobWatch()->setInterval(200);
        op.setMessageSink([&](PrinterOperation::MessageKind, const QString&, const QString& text) {
            out.messages << text;
        });
        op.setDialogRunner([&](QDialog* dialog) {
            QPrinter* printer = qobject_cast<QPrintDialog*>(dialog)->printer();
            printer->setPrinterName(queue);
            printer->setPageSize(QPageSize(QPageSize::A4));
            printer->setPrintRange(QPrinter::PageRange);
            printer->setFromTo(first, last);
            return int(QDialog::Accepted);
        });
        QObject::connect(&op, &PrinterOperation::printJobFinished, [&](bool ok, const QString& text) {
            out.finished.append({ok, text});
        });
        if (during)
            during(op);
        op.outputToPrint();
        QElapsedTimer clock;
        clock.start();
        while (op.jobWatch()->watching() > 0 && clock.elapsed() < 120000)
            QTest::qWait(100);
        return out;
    }

    // The PDF that a queue's job left in folder (waited for).
    QString output(const QString& folder)
    {
        QElapsedTimer clock;
        clock.start();
        while (pdfs(folder).isEmpty() && clock.elapsed() < 30000)
            QTest::qWait(100);
        return pdfs(folder).isEmpty() ? QString() : folder + QLatin1Char('/') + pdfs(folder).last();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        installCjkFontSubstitutes();
        if (!CupsJob::available())
            QSKIP("this build has no CUPS (libcups2-dev)");
        if (!m_cups.start())
            QSKIP(qPrintable(m_cups.skip));
        // Three pages that look nothing alike: the longest texts, then the bolt and cable examples.
        m_data = longtexts::report(m_tmp.filePath(QStringLiteral("long")), false);
        for (const samplegen::SampleSite& site :
            {samplegen::SampleSite::anchorBoltExample(), samplegen::SampleSite::anchorCableExample()}) {
            QVERIFY(site.write(m_tmp.path()));
            const QString project = m_tmp.filePath(site.name + QLatin1Char('/') + site.name)
                + (site.kind == 1 ? QStringLiteral(".acp") : QStringLiteral(".abp"));
            ReportData d;
            QStringList names;
            QVERIFY(ReportModelLoader::loadFile(project, {}, false, d, nullptr, &names));
            QVERIFY(ReportModelLoader::loadFile(project, names, true, d));
            m_data.records += d.records;
            m_data.waves += d.waves;
        }
        QCOMPARE(m_data.count(), 11);
        SettingsStore* st = SettingsStore::instance();
        st->nPrintRows = 2;
        st->nPrintCols = 2;
        std::memcpy(st->projectBlock, &m_data.block, sizeof m_data.block);
    }

    void cleanupTestCase() { QVERIFY2(m_cups.stop(), "cupsd left processes behind"); }

    void aRangeComesOutAsExportPdfDraws()
    {
        const Print p = print(QLatin1String(kPdfQueue), 2, 3);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(QLatin1Char('\n'))));
        QCOMPARE(p.finished.size(), 1);
        QVERIFY2(p.finished.first().first, qPrintable(p.finished.first().second));
        const QString printed = output(m_cups.path(QStringLiteral("out")));
        QVERIFY(!printed.isEmpty());

        // 导出PDF of the same report: three pages, of which the print has the second and third.
        PrinterPreviewDialog host;
        host.setReportData(m_data);
        ZelReportRenderer renderer = host.passRenderer();
        const QString exported = m_tmp.filePath(QStringLiteral("exported.pdf"));
        QVERIFY(ReportPdf::write(renderer, exported));
        QVERIFY(pdfInfo(exported).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
        const QString info = pdfInfo(printed);
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("595 x 842 pts (A4)")), qPrintable(info));
        for (int page = 1; page <= 2; ++page) {
            const QImage out = pageImage(printed, page, m_tmp.path());
            const QImage same = pageImage(exported, page + 1, m_tmp.path());
            const QImage other = pageImage(exported, page == 1 ? 3 : 2, m_tmp.path());
            const double d = difference(out, same);
            QVERIFY2(d < 0.05, qPrintable(QString::number(d)));
            QVERIFY2(difference(out, other) > 2 * d, qPrintable(QString::number(difference(out, other))));
        }

        // The text: through a raw queue the job is Qt's PDF as sent, and its text layer is the
        // export's, line for line.
        const QString raw = m_cups.path(QStringLiteral("raw/job.pdf"));
        QVERIFY(m_cups.admin({QStringLiteral("-p"), QLatin1String(kRawQueue), QStringLiteral("-v"),
            QStringLiteral("file://") + raw, QStringLiteral("-P"), m_cups.pdfFilePpd(),
            QStringLiteral("-E")}));
        const Print r = print(QLatin1String(kRawQueue), 2, 3);
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join(QLatin1Char('\n'))));
        QCOMPARE(r.finished.size(), 1);
        QVERIFY(QFile::exists(raw));
        QCOMPARE(rawText(raw, 1, 2), rawText(exported, 2, 3));
    }

    void aPreviewSendsNoJob()
    {
        // The preview paints through the same printer, but into its own engine: no job, no error.
        PrinterPreviewDialog host;
        host.setReportData(m_data);
        QSignalSpy failed(&host, &PrinterPreviewDialog::passFailed);
        QSignalSpy sent(&host, &PrinterPreviewDialog::jobSent);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(QLatin1String(kPdfQueue));
        const QSet<int> before = CupsJob::jobIds(QLatin1String(kPdfQueue));
        QPrintPreviewWidget preview(&printer);
        connect(
            &preview, &QPrintPreviewWidget::paintRequested, &host, &PrinterPreviewDialog::drawPrintPreview);
        preview.updatePreview();
        QCOMPARE(preview.pageCount(), 3);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(sent.count(), 0);
        QCOMPARE(CupsJob::jobIds(QLatin1String(kPdfQueue)), before);
    }

    void aQueueThatRefusesIsSaid()
    {
        const QString out = m_cups.path(QStringLiteral("out"));
        const int before = pdfs(out).size();
        run(QStringLiteral("/usr/sbin/cupsreject"), {QLatin1String(kPdfQueue)});
        const Print p = print(QLatin1String(kPdfQueue), 1, 3);
        run(QStringLiteral("/usr/sbin/cupsaccept"), {QLatin1String(kPdfQueue)});
        QCOMPARE(p.messages.size(), 1);
        QVERIFY2(p.messages.first().contains(QStringLiteral("没有接受打印作业"))
                && p.messages.first().contains(QStringLiteral("第1至3页都没有打印")),
            qPrintable(p.messages.first()));
        QVERIFY(p.finished.isEmpty());
        QTest::qWait(1000);
        QCOMPARE(pdfs(out).size(), before);
    }

    void aQueueGoneDuringThePassIsSaid()
    {
        QVERIFY(m_cups.admin({QStringLiteral("-p"), QStringLiteral("HalvixGone"), QStringLiteral("-v"),
            QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), QLatin1String(kPpd), QStringLiteral("-E")}));
        const Print p = print(QStringLiteral("HalvixGone"), 1, 3, [this](PrinterOperation& op) {
            QObject::connect(op.previewHost(), &PrinterPreviewDialog::pagePrinted, [this](int page) {
                if (page == 1)
                    m_cups.admin({QStringLiteral("-x"), QStringLiteral("HalvixGone")});
            });
        });
        QCOMPARE(p.messages.size(), 1);
        QVERIFY2(p.messages.first().contains(QStringLiteral("HalvixGone"))
                && p.messages.first().contains(QStringLiteral("第1至3页都没有打印")),
            qPrintable(p.messages.first()));
        QVERIFY(p.finished.isEmpty());
    }

    void aJobTheQueueAbortsIsSaid()
    {
        // The queue takes the job and then cannot write its PDF: the job is aborted.
        QVERIFY(m_cups.admin({QStringLiteral("-p"), QStringLiteral("HalvixBroken"), QStringLiteral("-v"),
            QStringLiteral("cups-pdf:/HalvixBroken"), QStringLiteral("-P"), QLatin1String(kPpd),
            QStringLiteral("-E"), QStringLiteral("-o"), QStringLiteral("printer-error-policy=abort-job")}));
        const Print p = print(QStringLiteral("HalvixBroken"), 2, 2);
        QCOMPARE(p.finished.size(), 1);
        QVERIFY(!p.finished.first().first);
        QCOMPARE(p.messages.size(), 1); // the window says it
        QVERIFY2(p.messages.first().contains(QRegularExpression(QStringLiteral("(中止|取消)了打印作业")))
                && p.messages.first().contains(QStringLiteral("第2页没有全部打印")),
            qPrintable(p.messages.first()));
    }
};

QTEST_MAIN(tst_PrintCups)
#include "tst_PrintCups.moc"
