// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli report: the pages through pdfinfo and pdftotext (poppler-utils), not through pixels.
#include "CliRunner.h"
#include "PdfText.h"
#include "TestFiles.h"
#include "report/ExcelResultTable.h"
#include "report/XlsxReader.h"
#include "samplegen/SampleSite.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using pdftext::pageText;
using pdftext::pdfPages;

// Runs the CLI's `report` command and reads back what it wrote: page counts and text of the PDF,
// cells of the workbook, size of the pictures. `initTestCase` must come first, since it writes the
// example site once and keeps the project's path in `m_project`. The tests share that project and
// only read it, so its four models can be counted on; the one test that saves models works on a
// copy of its own. Outputs go to the shared folder under names that differ from test to test.
class tst_CliReport : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    // Empty until `initTestCase` has written the site.
    QString m_project;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // A skip inside `initTestCase` skips every test of the class, including those that never
        // look at a PDF.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils is not installed (scripts/setup installs it)");
        const samplegen::SampleSite site = samplegen::SampleSite::anchorBoltExample();
        QVERIFY(site.write(m_tmp.path()));
        // The site is a folder that holds a project of the same name, as in
        // anchor-bolt/anchor-bolt.abp.
        m_project = m_tmp.filePath(site.name + QStringLiteral("/") + site.name + QStringLiteral(".abp"));
    }

    void pdfHasOnePagePerModelWithItsTestNumber()
    {
        const QString pdf = m_tmp.filePath(QStringLiteral("all.pdf"));
        const CliRun r = runCli({QStringLiteral("report"), m_project, QStringLiteral("--pdf"), pdf});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.json().value(QStringLiteral("models")).toInt(), 4);
        QCOMPARE(r.json().value(QStringLiteral("pages")).toInt(), 4);
        QCOMPARE(r.json().value(QStringLiteral("output")).toString(), pdf);
        // The JSON gives the program's own page count; this one is taken from the finished file.
        QCOMPARE(pdfPages(pdf), 4);
        const QStringList models = {"M01", "M03", "M04", "M06"}; // the model list, sorted
        for (int page = 1; page <= 4; ++page) {
            const QString text = pageText(pdf, page);
            // Each page is searched for all four names. Page 1 must hold M01 and none of the other
            // three, so a model on the wrong page or on two pages fails.
            for (int k = 0; k < models.size(); ++k)
                QCOMPARE(text.contains(models[k]), k == page - 1);
            // the text layer holds the Chinese exactly (长 not as a radical, digits kept)
            QVERIFY(text.contains(QStringLiteral("报告编号：HX-2026-0012")));
            QVERIFY(text.contains(QStringLiteral("测试编号")));
        }
        // Page 3 belongs to M04, the third name in the sorted list.
        const QString m04 = pageText(pdf, 3);
        QVERIFY(m04.contains(QStringLiteral("缺陷范围")));
    }

    void gridAndModelSelection_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("models");
        // Pages are the models divided by the cells of the grid, rounded up: 4 models in 2x2 give
        // 1 page, 3 models in 1x2 give 2, and 1 model in 2x1 still gives 1.
        QTest::addColumn<int>("pages");
        QTest::newRow("2x2") << QStringList{"--rows", "2", "--cols", "2"} << 4 << 1;
        QTest::newRow("three models in 1x2")
            << QStringList{"--models", "M06,M01,M04", "--cols", "2"} << 3 << 2;
        QTest::newRow("one model in 2x1") << QStringList{"--models", "M03", "--rows", "2"} << 1 << 1;
    }
    void gridAndModelSelection()
    {
        QFETCH(QStringList, extra);
        QFETCH(int, models);
        QFETCH(int, pages);
        // The row's title becomes the file name, so the titles must differ and be usable as file
        // names.
        const QString pdf = m_tmp.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
        const CliRun r
            = runCli(QStringList{QStringLiteral("report"), m_project, QStringLiteral("--pdf"), pdf} + extra);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.json().value(QStringLiteral("models")).toInt(), models);
        QCOMPARE(pdfPages(pdf), pages);
    }

    void namesThatCannotBeReadAreLeftOutAndNamed()
    {
        const QString pdf = m_tmp.filePath(QStringLiteral("some.pdf"));
        // M02 has no model in the example, m03 differs from M03 in case alone, and M99 is not
        // among the models. Only M01 is left to print, and that is enough for exit code 0.
        const CliRun r = runCli({"report", m_project, "--pdf", pdf, "--models", "M01,M02,m03,M99"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.json().value("models").toInt(), 1);
        QStringList left;
        for (const QJsonValue& v : r.json().value("leftOut").toArray())
            left << v.toObject().value("name").toString();
        // The names come back in the order they were asked for.
        QCOMPARE(left, QStringList({"M02", "m03", "M99"}));
        // none readable: an error, no file
        const QString none = m_tmp.filePath(QStringLiteral("none.pdf"));
        const CliRun n = runCli({"report", m_project, "--pdf", none, "--models", "M99"});
        QCOMPARE(n.exitCode, 1);
        QVERIFY(n.errText().contains("M99"));
        QVERIFY(!QFile::exists(none));
    }

    void paramsReplaceTheProjectBlock()
    {
        // Two fields are changed from the default block, so the checks below can tell the
        // parameter file's values from the project's own, such as the number HX-2026-0012 seen in
        // the first test.
        ProjectInfoBlock block = samplegen::SampleProject::defaultBlock();
        block.setText(ProjectInfoBlock::ReportNo, QStringLiteral("R-42"));
        block.setText(ProjectInfoBlock::TestingOrg, QStringLiteral("第三检测所"));
        const QString params = m_tmp.filePath(QStringLiteral("projectparam.abc"));
        QVERIFY(testfiles::writeFile(params, testfiles::bytesOf(block)));
        const QString pdf = m_tmp.filePath(QStringLiteral("params.pdf"));
        QCOMPARE(
            runCli({"report", m_project, "--pdf", pdf, "--models", "M01", "--params", params}).exitCode, 0);
        const QString text = pageText(pdf, 1);
        QVERIFY(text.contains(QStringLiteral("报告编号：R-42")));
        QVERIFY(text.contains(QStringLiteral("第三检测所")));
        // a parameter file that is not exactly 1024 bytes is refused, nothing written
        QVERIFY(testfiles::writeFile(params, testfiles::bytesOf(block).left(1000)));
        const QString bad = m_tmp.filePath(QStringLiteral("bad.pdf"));
        const CliRun r = runCli({"report", m_project, "--pdf", bad, "--params", params});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.errText().contains(QStringLiteral("参数导入失败")));
        QVERIFY(!QFile::exists(bad));
    }

    void imagesAsTheWordExportLeavesThem()
    {
        const QString dir = m_tmp.filePath(QStringLiteral("pictures"));
        const CliRun r = runCli({"report", m_project, "--images", dir, "--cols", "2"});
        QCOMPARE(r.exitCode, 0);
        // Four models in one row of two columns fill two pages, and each page becomes one picture.
        QCOMPARE(r.json().value("pages").toInt(), 2);
        const QJsonArray images = r.json().value("images").toArray();
        QCOMPARE(images.size(), 2);
        // Pictures are numbered from 1, so the second entry ends in _2. They lie in a tmpImages
        // folder below the one that was given.
        QCOMPARE(images.at(1).toString(), dir + "/tmpImages/anchor-bolt_2.png");
        QCOMPARE(QImage(images.at(0).toString()).size(), QSize(1680, 2376));
    }

    void badUsageAndFailures_data()
    {
        // P stands for the project's path and is filled in by the test. Exit code 2 marks
        // arguments that make no sense together; 1 marks a sound command that could not be carried
        // out.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("message");
        QTest::newRow("no output") << QStringList{"report", "P"} << 2 << "--pdf";
        QTest::newRow("two outputs") << QStringList{"report", "P", "--pdf", "a.pdf", "--images", "d"} << 2
                                     << "one of";
        QTest::newRow("rows 3") << QStringList{"report", "P", "--pdf", "a.pdf", "--rows", "3"} << 2
                                << "--rows";
        QTest::newRow("docx folder missing")
            << QStringList{"report", "P", "--docx", "/nonexistent/dir/a.docx"} << 1 << "操作失败";
        QTest::newRow("xlsx folder missing")
            << QStringList{"report", "P", "--xlsx", "/nonexistent/dir/a.xlsx"} << 1 << "操作失败";
        QTest::newRow("no project") << QStringList{"report", "/nonexistent/x.abp", "--pdf", "a.pdf"} << 1
                                    << "打开文件失败";
        // The whole message is compared here: it has to name both the file and the folder that is
        // missing.
        QTest::newRow("folder missing")
            << QStringList{"report", "P", "--pdf", "/nonexistent/dir/a.pdf"} << 1
            << "无法写入PDF文件“/nonexistent/dir/a.pdf”（文件夹“/nonexistent/dir”不存在）";
    }
    void badUsageAndFailures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exit);
        QFETCH(QString, message);
        // The pattern is anchored at both ends, so only an argument that is exactly P is replaced
        // and options such as --pdf stay as they are.
        args.replaceInStrings(QRegularExpression(QStringLiteral("^P$")), m_project);
        const CliRun r = runCli(args);
        QCOMPARE(r.exitCode, exit);
        QVERIFY2(r.errText().contains(message), qPrintable(r.errText()));
        QVERIFY(r.out.isEmpty());
    }

    // The evaluation state from the CLI's save through the project's JSON to the PDF text and the
    // Excel cells: a model saved with a ratio alone is 未评定 everywhere, one evaluated shows its
    // result, and a model without a ratio is not evaluated.
    void evaluationStateReachesEveryDocument()
    {
        // `model save` changes the project, so this test writes a second site. Saving into the
        // shared one would upset the tests that expect four models.
        QTemporaryDir dir;
        const samplegen::SampleSite site = samplegen::SampleSite::anchorBoltExample();
        QVERIFY(site.write(dir.path()));
        const QString project = dir.filePath(QStringLiteral("anchor-bolt/anchor-bolt.abp"));
        // The three saves cover the cases: M02 gets a ratio but no evaluation, M05 gets both, and
        // M07 gets neither.
        QCOMPARE(runCli({"model", "save", project, "M02", "--wave", "0", "--ratio", "0.3"}).exitCode, 0);
        const CliRun e
            = runCli({"model", "save", project, "M05", "--wave", "0", "--ratio", "0.3", "--evaluate"});
        QCOMPARE(e.exitCode, 0);
        QCOMPARE(
            e.json().value("evaluation").toObject().value("state").toString(), QStringLiteral("engineer"));
        QCOMPARE(runCli({"model", "save", project, "M07", "--wave", "0"}).exitCode, 0);

        QMap<QString, QString> states;
        // A separate run reads the project again, so the states come from the file and not from
        // the replies to the saves.
        for (const QJsonValue& m : runCli({"project", project}).json().value("models").toArray())
            states.insert(m.toObject().value("name").toString(), m.toObject().value("evaluation").toString());
        QCOMPARE(states.value("M02"), QStringLiteral("none"));
        QCOMPARE(states.value("M05"), QStringLiteral("engineer"));
        QCOMPARE(states.value("M07"), QStringLiteral("none"));

        const QString pdf = dir.filePath(QStringLiteral("states.pdf"));
        QCOMPARE(runCli({"report", project, "--pdf", pdf, "--models", "M02,M05"}).exitCode, 0);
        // One model per page in the order M02, M05, so page 1 is the one not evaluated and page 2
        // the evaluated one.
        const QString notEvaluated = pageText(pdf, 1), evaluated = pageText(pdf, 2);
        QVERIFY2(notEvaluated.contains(QStringLiteral("未评定")), qPrintable(notEvaluated));
        QVERIFY(!evaluated.contains(QStringLiteral("未评定")));
        QVERIFY2(evaluated.contains(QStringLiteral("饱满度")), qPrintable(evaluated));

        const QString xlsx = dir.filePath(QStringLiteral("states.xlsx"));
        QCOMPARE(runCli({"report", project, "--xlsx", xlsx}).exitCode, 0);
        XlsxReader book;
        QVERIFY2(book.read(xlsx), qPrintable(book.error()));
        QMap<QString, int> rowOf;
        // Row 0 is passed over and the others are found by test number, so the checks do not
        // depend on where a model stands in the table.
        for (int r = 1; r < book.rowCount(); ++r)
            rowOf.insert(book.text(r, excelresult::ColTestNo), r);
        const int m02 = rowOf.value("M02"), m05 = rowOf.value("M05"), m07 = rowOf.value("M07");
        QCOMPARE(book.text(m02, excelresult::ColAmpRatio), QStringLiteral("0.3"));
        // The ratio of M02 is shown, but the compactness cell must be absent: a zero there would
        // read as a result.
        QVERIFY(book.cell(m02, excelresult::ColCompactness).isNull());
        QCOMPARE(book.text(m02, excelresult::ColGrade), QStringLiteral("未评定"));
        QVERIFY(book.cell(m07, excelresult::ColAmpRatio).isNull());
        QCOMPARE(book.text(m07, excelresult::ColGrade), QStringLiteral("未评定"));
        // M05 was saved with the same ratio as M02, so the filled compactness and the grade come
        // from the evaluation alone.
        QVERIFY(!book.cell(m05, excelresult::ColCompactness).isNull());
        QVERIFY(book.text(m05, excelresult::ColGrade).endsWith(QStringLiteral("类")));
    }

    void aFailedWriteLeavesTheOldFile()
    {
        const QString pdf = m_tmp.filePath(QStringLiteral("keep.pdf"));
        QVERIFY(testfiles::writeFile(pdf, "old"));
        // M99 cannot be read, so the command fails with nothing to print. The old bytes survive
        // only if the output is not opened for writing, and so emptied, before that is known.
        const CliRun r = runCli({"report", m_project, "--pdf", pdf, "--models", "M99"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(testfiles::readFile(pdf), QByteArray("old"));
    }
};

// Unlike the guiless main of the other two tests, QTEST_MAIN starts a GUI application when a Qt
// GUI module is linked, and then a platform plugin such as offscreen must be available.
QTEST_MAIN(tst_CliReport)
#include "tst_CliReport.moc"
