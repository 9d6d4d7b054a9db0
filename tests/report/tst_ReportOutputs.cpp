// SPDX-License-Identifier: GPL-3.0-or-later
// How each document of the report reaches its name (the PDF, the Word and Excel files, a page
// image): through a private draft beside it, never through a link at the name, whole or not at all
// on a disk that fills up, a failed sync or a failed rename.
#include "report/ExcelEngineNew.h"
#include "report/ExcelResultTable.h"
#include "report/ReportModelLoader.h"
#include "report/ReportPdf.h"
#include "report/WordEngineNew.h"
#include "report/ZelReportRenderer.h"

#include "base/Fonts.h"
#include "samplegen/SampleSite.h"

#include "FailingIo.h"
#include "OfficeCheck.h"
#include "TestFiles.h"

#include <QtTest>

namespace {

// The sample site's four models, drawn by a renderer.
ZelReportRenderer sampleRenderer(const QTemporaryDir& dir)
{
    const samplegen::SampleSite site = samplegen::SampleSite::anchorBoltExample();
    // QVERIFY returns without a value and so cannot be used in a function that returns a renderer;
    // qFatal ends the run instead.
    if (!site.write(dir.filePath(QStringLiteral("site"))))
        qFatal("cannot write the sample site");
    const QString project = dir.filePath(
        QStringLiteral("site/") + site.name + QLatin1Char('/') + site.name + QStringLiteral(".abp"));
    ReportData data;
    QStringList names;
    // The first call only collects the names; the second loads with them.
    ReportModelLoader::loadFile(project, {}, false, data, nullptr, &names);
    ReportModelLoader::loadFile(project, names, true, data);
    ZelReportRenderer r;
    r.setReportData(data);
    return r;
}

// Writes the document of that kind as path through io; false with the writer's message.
bool writeDocument(
    const QString& kind, const QString& path, ProjectIo& io, ZelReportRenderer& renderer, QString* error)
{
    if (kind == QLatin1String("pdf"))
        return ReportPdf::write(renderer, path, error, {}, &io);
    if (kind == QLatin1String("docx")) {
        WordEngineNew word;
        word.setIo(&io);
        word.setFileName(path);
        QImage page;
        renderer.setImageMode(true);
        // Starts the pass at the first page; the image drawn next is that page.
        renderer.startPass();
        renderer.renderPageImage(page);
        // A page image of 1680 x 2376 pixels at 8000 dots per metre measures 0.210 x 0.297 m,
        // which is an A4 sheet.
        page.setDotsPerMeterX(8000);
        page.setDotsPerMeterY(8000);
        // The chain stops at the first step that fails, so lastError() is read right after that
        // step.
        const bool ok = word.createNewWord(false)
            && word.addPictureData(ZelReportRenderer::encodePng(page), QStringLiteral("p_1.png"))
            && word.saveWord();
        *error = word.lastError();
        return ok;
    }
    // Any kind other than pdf and docx ends up here as an Excel file: the titles and a single row
    // made from a default ModelRecord.
    ExcelEngineNew excel;
    excel.setIo(&io);
    excel.setFileName(path);
    const bool ok = excel.openExcel() && excel.writeSheetHeader(excelresult::columnTitles())
        && excel.writeRows({excelresult::resultRow(ModelRecord(), 0)}) && excel.saveExcel();
    *error = excel.lastError();
    return ok;
}

// Hidden and system entries are listed as well, so a draft with a dotted name or a dangling link
// cannot go unnoticed.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class tst_ReportOutputs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        installCjkFontSubstitutes();
        // A skip in initTestCase skips all test functions of the class.
        if (!pdftext::havePoppler())
            QSKIP("poppler-utils is not installed (scripts/setup installs it)");
    }

    void aLinkAtTheNameIsReplacedNotFollowed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("PDF") << "pdf";
        QTest::newRow("Word") << "docx";
        QTest::newRow("Excel") << "xlsx";
        QTest::newRow("page image") << "png";
    }
    void aLinkAtTheNameIsReplacedNotFollowed()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        ZelReportRenderer renderer = sampleRenderer(dir);
        // The link's target. Its bytes show whether a writer went through the link.
        const QString victim = dir.filePath(QStringLiteral("victim"));
        QVERIFY(testfiles::writeFile(victim, "not yours"));
        QString path = dir.filePath(QStringLiteral("out.") + kind);
        QString error;
        if (kind == QLatin1String("png")) {
            // The image folder follows from the output file's name, so this must be set before
            // imageFolder() is asked; the first page is then out_1.png in it.
            renderer.setOutputFile(dir.filePath(QStringLiteral("out.docx")));
            QVERIFY(QDir().mkpath(renderer.imageFolder()));
            path = renderer.imageFolder() + QStringLiteral("/out_1.png");
            // The link is in place before the page is drawn, so the renderer meets it at the very
            // name it has to use.
            QVERIFY(QFile::link(victim, path));
            renderer.setImageMode(true);
            renderer.startPass();
            QVERIFY2(renderer.renderPageImage(&error), qPrintable(error));
        } else {
            QVERIFY(QFile::link(victim, path));
            QVERIFY2(writeDocument(kind, path, ProjectIo::system(), renderer, &error), qPrintable(error));
        }
        QCOMPARE(testfiles::readFile(victim), QByteArray("not yours"));
        // The link itself is gone and a regular file has taken its name.
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(officecheck::documentProblem(path), QString());
        // A private draft is closed to other users, so the finished file must have its rights
        // widened again.
        QCOMPARE(QFileInfo(path).permissions() & QFileDevice::ReadOther, QFileDevice::ReadOther);
    }

    void anImageFolderThatIsALinkIsRefused()
    {
        QTemporaryDir dir;
        ZelReportRenderer renderer = sampleRenderer(dir);
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("elsewhere"))));
        renderer.setOutputFile(dir.filePath(QStringLiteral("out.docx")));
        // The folder's name is taken by a link to a real, writable folder, so only a check for
        // links can make the renderer refuse.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), renderer.imageFolder()));
        QString error;
        QVERIFY(!renderer.renderPageImage(&error));
        QVERIFY2(error.contains(QStringLiteral("符号链接")), qPrintable(error));
        // Nothing was written through the link, and below, no page is recorded as drawn.
        QVERIFY(entries(dir.filePath(QStringLiteral("elsewhere"))).isEmpty());
        QVERIFY(renderer.images().isEmpty());
    }

    void aFailedWriteKeepsTheOldDocument_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("budget"); // bytes the disk takes; -1: all but the last byte
        QTest::addColumn<bool>("failSync");
        QTest::addColumn<bool>("failRename");
        for (const char* kind : {"pdf", "docx"}) {
            // Fails at the first byte, early, further in, and at the very last byte, where a
            // document is complete but for its end.
            for (qint64 budget : {qint64(0), qint64(100), qint64(20000), qint64(-1)})
                QTest::addRow("%s, disk full after %lld bytes", kind, budget)
                    << kind << budget << false << false;
            // The budget of 1 is only a filler here: the test replaces it when a sync or rename is
            // to fail.
            QTest::addRow("%s, sync fails", kind) << kind << qint64(1) << true << false;
            QTest::addRow("%s, rename fails", kind) << kind << qint64(1) << false << true;
        }
        QTest::addRow("xlsx, sync fails") << "xlsx" << qint64(1) << true << false;
        QTest::addRow("xlsx, rename fails") << "xlsx" << qint64(1) << false << true;
    }
    void aFailedWriteKeepsTheOldDocument()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, budget);
        QFETCH(bool, failSync);
        QFETCH(bool, failRename);
        QTemporaryDir dir;
        ZelReportRenderer renderer = sampleRenderer(dir);
        const QString out = dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        const QString path = out + QStringLiteral("/report.") + kind;
        QString error;
        if (failSync || failRename) {
            // 2^40 bytes, far more than any of these documents, so only the sync or the rename can
            // fail.
            budget = qint64(1) << 40;
        } else if (budget < 0) {
            // The whole document once, to learn its size.
            QVERIFY(writeDocument(kind, path, ProjectIo::system(), renderer, &error));
            // One byte short: a document of 50000 bytes gets 49999. This relies on the second
            // write being at least as long as the first.
            budget = QFileInfo(path).size() - 1;
        }
        // Has to come after the measuring run, which leaves a complete document at the same name.
        QVERIFY(testfiles::writeFile(path, "old"));
        FailingIo io(budget, failSync, failRename);
        QVERIFY(!writeDocument(kind, path, io, renderer, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(testfiles::readFile(path), QByteArray("old"));
        // The listing is taken of out, which holds nothing but the report; the sample site lies
        // outside it.
        QCOMPARE(entries(out), QStringList({QFileInfo(path).fileName()})); // no draft left behind
    }
};

QTEST_MAIN(tst_ReportOutputs)
#include "tst_ReportOutputs.moc"
