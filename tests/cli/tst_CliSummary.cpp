// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli report --summary and the summary's first page and sheet: the numbers against the saved
// models, the page's text as pdftotext reads it, the sheet's cells as a spreadsheet reads them.
#include "CliRunner.h"
#include "OfficeCheck.h"
#include "PdfText.h"
#include "ReviewSite.h"
#include "TestFiles.h"
#include "report/XlsxReader.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Runs halvix-cli report on one site of ten test points and checks the summary in each of its
// forms: the command's JSON, the first page of the PDF, Word and image outputs, and the workbook's
// second sheet. The site is written once, while the object is constructed, and the tests share it;
// they run nothing but report on it and do not build on each other. The same numbers return
// throughout: three models, two of them with a class, and eight points not evaluated. Shares are
// taken of all ten points, not of the three modelled ones.
class tst_CliSummary : public QObject {
    Q_OBJECT
    // P06 the engineer's Ⅱ类, P07 a proposal (Ⅰ类), P08 never evaluated, seven without a model.
    QTemporaryDir m_tmp;
    // Uses m_tmp, so it must stay declared after it: members are initialised in the order of
    // declaration.
    QString m_project = reviewsite::write(m_tmp.path());

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // An empty path means the site could not be written. Failing here keeps the other tests
        // from running against no project.
        QVERIFY(!m_project.isEmpty());
    }

    void summaryCountsTheSavedModels_data()
    {
        QTest::addColumn<QStringList>("rule");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("ruleName");
        QTest::newRow("default") << QStringList() << 0.2 << QStringLiteral("Ⅰ类、Ⅱ类、Ⅲ类合格");
        QTest::newRow("I only") << QStringList({"--pass-rule", "I"}) << 0.1 << QStringLiteral("Ⅰ类合格");
    }
    void summaryCountsTheSavedModels()
    {
        QFETCH(QStringList, rule);
        QFETCH(double, rate);
        QFETCH(QString, ruleName);
        const CliRun r = runCli(QStringList({"report", m_project, "--summary"}) + rule);
        QCOMPARE(r.exitCode, 0);
        const QJsonObject j = r.json();
        QCOMPARE(j.value("testPoints").toInt(), 10);
        // Modelled and none overlap in P08, so 3 and 8 do not add up to ten. The states do: 1
        // engineer + 1 automatic + 8 none = 10.
        QCOMPARE(j.value("modelled").toInt(), 3);
        QCOMPARE(j.value("engineer").toInt(), 1);
        QCOMPARE(j.value("automatic").toInt(), 1);
        QCOMPARE(j.value("none").toInt(), 8); // P08's model was never evaluated
        const QJsonObject classes = j.value("classes").toObject();
        QCOMPARE(classes.value(QStringLiteral("Ⅰ类")).toInt(), 1);
        QCOMPARE(classes.value(QStringLiteral("Ⅱ类")).toInt(), 1);
        QCOMPARE(classes.value(QStringLiteral("Ⅲ类")).toInt(), 0);
        QCOMPARE(classes.value(QStringLiteral("Ⅳ类")).toInt(), 0);
        QCOMPARE(j.value("short").toArray(), QJsonArray());
        QCOMPARE(j.value("passRule").toString(), ruleName);
        QCOMPARE(j.value("passRate").toDouble(), rate);
    }

    void summaryPageIsTheFirstPage()
    {
        // Page counts and page texts come from the poppler tools. Only this test needs them, so
        // the others still run without.
        if (!pdftext::havePoppler())
            QSKIP("poppler-utils is not installed (scripts/setup installs it)");
        const QString with = m_tmp.filePath("with.pdf"), without = m_tmp.filePath("without.pdf");
        CliRun r = runCli({"report", m_project, "--pdf", with, "--summary-page"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.json().value("pages").toInt(), 4); // the summary and three models
        QCOMPARE(pdftext::pdfPages(with), 4);
        QCOMPARE(runCli({"report", m_project, "--pdf", without}).exitCode, 0);
        // Without the option there is no summary: three models give three pages.
        QCOMPARE(pdftext::pdfPages(without), 3);

        const QString page = pdftext::pageText(with, 1);
        // The share 0.2 is printed as 20.0%. The two lists with 0个 are matched only up to the
        // count, so the text after it is left open. On a failure the message is the text that was
        // missing.
        for (const char* text :
            {"检测结果汇总", "测点总数", "工程师已复核", "自动判读（未复核）", "未评定", "Ⅰ类、Ⅱ类、Ⅲ类合格",
                "20.0%", "未评定的测点（8个）", "P01、P02、P03", "长度不足的测点（0个", "不合格的测点（0个"})
            QVERIFY2(page.contains(QString::fromUtf8(text)), text);
        QVERIFY(!page.contains("测试编号"));
        // The models follow, in the list's order.
        QVERIFY(pdftext::pageText(with, 2).contains("P06"));
        // The same page but for its number: the summary is page 1 of 4.
        const auto number = [](int page, int total) {
            // Spaces are allowed between the parts because pdftotext may put some there. number(2,
            // 4) matches 第2页共4页 with or without them.
            return QRegularExpression(
                QStringLiteral("第\\s*%1\\s*页\\s*共\\s*%2\\s*页").arg(page).arg(total));
        };
        // Not const, as remove changes the string in place. Page 2 of 4 and page 1 of 3 both show
        // P06; with the numbers cut out they must be equal, so the summary shifts the model pages
        // but does not alter them. The three contains checks come first because remove does
        // nothing, silently, when the pattern is not found.
        QString second = pdftext::pageText(with, 2), first = pdftext::pageText(without, 1);
        QVERIFY(page.contains(number(1, 4)));
        QVERIFY(second.contains(number(2, 4)));
        QVERIFY(first.contains(number(1, 3)));
        QCOMPARE(second.remove(number(2, 4)), first.remove(number(1, 3)));
    }

    // The Word file draws the same first page: one more picture, in front of the model pages.
    void wordFileStartsWithTheSummary()
    {
        const QString doc = m_tmp.filePath("report.docx");
        const CliRun r = runCli({"report", m_project, "--docx", doc, "--summary-page"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.json().value("pages").toInt(), 4);
        // A .docx is a zip archive with its pictures below word/media/. One picture per page makes
        // four: the summary and three models.
        int pictures = 0;
        for (const QString& part : officecheck::zipParts(testfiles::readFile(doc)).keys())
            pictures += part.startsWith("word/media/") ? 1 : 0;
        QCOMPARE(pictures, 4);
        const QString dir = m_tmp.filePath("images");
        QVERIFY(QDir().mkpath(dir));
        QCOMPARE(
            runCli({"report", m_project, "--images", dir, "--summary-page"}).json().value("pages").toInt(),
            4);
    }

    // The workbook's second sheet holds numbers, not texts: a share is a fraction to sum.
    void workbookHasTheSummarySheet()
    {
        const QString book = m_tmp.filePath("book.xlsx");
        QCOMPARE(runCli({"report", m_project, "--xlsx", book, "--pass-rule", "II"}).exitCode, 0);
        // No sheet is chosen here, so this reads the default one and shows that the summary did
        // not take its place.
        XlsxReader results;
        QVERIFY2(results.read(book), qPrintable(results.error()));
        QCOMPARE(results.sheetName(), QStringLiteral("sheet1")); // the result table stays first
        XlsxReader sheet;
        // The sheet has to be named before read, which loads it.
        sheet.setSheet(QStringLiteral("汇总"));
        QVERIFY2(sheet.read(book), qPrintable(sheet.error()));
        QCOMPARE(sheet.text(0, 0), QStringLiteral("项目"));
        // Maps each label in column 0 to its row, leaving out the heading row 0. The checks find
        // values by label and hold even if rows are moved.
        QHash<QString, int> row;
        for (int i = 1; i < sheet.rowCount(); ++i)
            row.insert(sheet.text(i, 0), i);
        // Gives -1.0 for any cell not held as a Double, a value no check expects. A count stored
        // as the text "10" would thus fail instead of being converted.
        const auto number = [&](const char* label, int column) {
            const QVariant v = sheet.cell(row.value(QString::fromUtf8(label), -1), column);
            return v.type() == QVariant::Double ? v.toDouble() : -1.0;
        };
        QCOMPARE(number("测点总数", 1), 10.0);
        QCOMPARE(number("已建模", 1), 3.0);
        QCOMPARE(number("工程师已复核", 1), 1.0);
        QCOMPARE(number("未评定", 1), 8.0);
        // Column 1 holds the count and column 2 its share of all points: 8 of 10 is 0.8.
        QCOMPARE(number("未评定", 2), 0.8);
        QCOMPARE(number("Ⅱ类", 1), 1.0);
        // Ⅰ类 and Ⅱ类 pass under rule II, which is P07 and P06. No point is Ⅲ类, so the default rule
        // would give the same 2 and 0.2; only the rule's name, checked below, tells the two apart.
        QCOMPARE(number("合格", 1), 2.0);
        QCOMPARE(number("合格", 2), 0.2);
        // The total has no share, and its cell must be empty rather than 0.
        QVERIFY(sheet.cell(row.value("测点总数"), 2).isNull());
        QCOMPARE(sheet.text(row.value(QStringLiteral("合格标准")), 3), QStringLiteral("Ⅰ类、Ⅱ类合格"));
        QVERIFY(sheet.text(row.value(QStringLiteral("未评定")), 3).startsWith(QStringLiteral("P01、P02")));
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit");
        // All three are usage errors, exit 2: --summary does not go with an output, IV is no pass
        // rule, and --summary-page does not apply to a workbook.
        QTest::newRow("summary with an output") << QStringList({"--summary", "--pdf", "x.pdf"}) << 2;
        QTest::newRow("unknown rule") << QStringList({"--summary", "--pass-rule", "IV"}) << 2;
        QTest::newRow("page on a workbook") << QStringList({"--xlsx", "x.xlsx", "--summary-page"}) << 2;
    }
    void badUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exit);
        const CliRun r = runCli(QStringList({"report", m_project}) + args);
        QCOMPARE(r.exitCode, exit);
        QVERIFY(r.out.isEmpty());
        // The names are relative, so they are looked for in the working directory of the test.
        QVERIFY(!QFile::exists("x.pdf") && !QFile::exists("x.xlsx"));
    }

    void missingProjectFails()
    {
        const CliRun r = runCli({"report", m_tmp.filePath("none.abp"), "--summary"});
        // The arguments are right and only the file is absent, hence exit 1 and not 2. The message
        // goes to the error stream and the normal output stays empty.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.errText().startsWith("halvix-cli: "));
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_CliSummary)
#include "tst_CliSummary.moc"
