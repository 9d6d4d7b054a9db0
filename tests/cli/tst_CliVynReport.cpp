// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli report FOLDER.vyp --pdf OUT: the pile pages of a low-strain folder, read back through
// pdfinfo and pdftotext.
#include "CliRunner.h"
#include "PdfText.h"
#include "TestFiles.h"
#include "samplegen/SampleVynFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using samplegen::SampleVynFile;

// Runs the report command on generated folders of four piles and checks the PDF by its page count
// and text layer, next to the program's exit code and JSON. initTestCase builds one shared folder,
// lets the open command create the project in it and adds a settings file; the page test and the
// refusals both read that folder, so neither may change it. The test that takes away a file's read
// permission works on a folder of its own. The refusals run once per row of refusals_data, whose
// arguments hold placeholders for the paths.
class tst_CliVynReport : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    QString m_folder;
    QString m_vyp;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // A skip here skips every test of the class, because QtTest runs none of them once
        // initTestCase has skipped.
        if (!pdftext::havePoppler())
            QSKIP("poppler-utils is not installed (scripts/setup installs it)");
        QVERIFY(SampleVynFile::writeLowStrainExample(m_tmp.path()));
        m_folder = m_tmp.filePath(QStringLiteral("lowstrain"));
        // Opening one pile creates the project file for the folder; its path is taken from the
        // answer, not composed here.
        const CliRun open = runCli({QStringLiteral("open"), m_folder + QStringLiteral("/P01.vyn")});
        QCOMPARE(open.exitCode, 0);
        m_vyp = open.json().value(QStringLiteral("project")).toString();
        // P02 calibrated on its toe as the window leaves it, with its fourth... its blows all kept.
        QVERIFY(testfiles::writeFile(m_folder + QStringLiteral("/halvix-lowstrain.json"),
            R"({"format": "halvix-lowstrain", "version": 1, "filter": true, "amplify": true, "average": true,
                "piles": {"P02.vyn": {"toeMillis": 6.575, "velocity": 3650.0, "pileLength": 12},
                          "P03.vyn": {"excluded": [3], "ampFactor": 4.5}}})"));
    }

    // One page per pile in the folder's order, each with its header fields, the velocities and
    // the processing; the Chinese and the digits come out of the text layer as written.
    void everyPileOnAPageOfItsOwn()
    {
        const QString pdf = m_tmp.filePath(QStringLiteral("piles.pdf"));
        const CliRun r = runCli({QStringLiteral("report"), m_vyp, QStringLiteral("--pdf"), pdf});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        QCOMPARE(r.json().value(QStringLiteral("pages")).toInt(), 4);
        QCOMPARE(r.json().value(QStringLiteral("output")).toString(), pdf);
        QCOMPARE(pdftext::pdfPages(pdf), 4);
        const QStringList piles = {"P01", "P02", "P03", "P04"};
        for (int page = 1; page <= 4; ++page) {
            const QString text = pdftext::pageText(pdf, page);
            QVERIFY(text.contains(QStringLiteral("基桩低应变检测记录")));
            QVERIFY(text.contains(QStringLiteral("滨江大道桥梁桩基检测")));
            QVERIFY(text.contains(piles[page - 1] + QStringLiteral(".vyn")));
            // pdftotext drops the narrow spaces between the ideographs
            QVERIFY(
                QString(text).remove(QLatin1Char(' ')).contains(QStringLiteral("第%1页/共4页").arg(page)));
            for (const char* label :
                {"桩长(m):", "波速(m/s):", "标定波速(m/s):", "场地平均波速(m/s):", "采样间隔(us):",
                    "低通(Hz):", "高通(Hz):", "指数放大:", "放大位置:", "反射波曲线", "桩底"})
                QVERIFY2(text.contains(QString::fromUtf8(label)), label);
        }
        const QString p01 = pdftext::pageText(pdf, 1);
        // P01 has no entry of its own in the settings and shows the site average. P02 is the one
        // pile with a stored velocity there, so the average equals its 3650.
        QVERIFY(p01.contains(QStringLiteral("3650（场地平均）")));
        QVERIFY(p01.contains(QStringLiteral("带通 10–2000 Hz")));
        const QString p02 = pdftext::pageText(pdf, 2);
        // The stored velocity fits the stored toe time: the echo runs the 12 m pile down and back,
        // 24 m in 6.575 ms, about 3650 m/s.
        QVERIFY(p02.contains(QStringLiteral("3650（标定）")));
        QVERIFY(p02.contains(QStringLiteral("桩身7m处轻微缩径")));
        const QString p03 = pdftext::pageText(pdf, 3);
        // Excluded blows are stored from 0 and printed from 1: [3] in the settings appears as 第4击,
        // and three of the four blows are left to average.
        QVERIFY2(p03.contains(QStringLiteral("3击平均（剔除第4击）")), qPrintable(p03));
        QVERIFY(p03.contains(QStringLiteral("指数放大 4.5")));
        QVERIFY(p03.contains(QStringLiteral("15")));
    }

    void chosenPilesAndAPileThatCannotBeRead()
    {
        QTemporaryDir dir;
        QVERIFY(SampleVynFile::writeLowStrainExample(dir.path()));
        const QString folder = dir.filePath(QStringLiteral("lowstrain"));
        // The open command is not run here: a file of 1024 zero bytes serves as the project, and
        // the piles are still found by their folder.
        QVERIFY(testfiles::writeFile(folder + QStringLiteral("/site.vyp"), QByteArray(1024, '\0')));
        const QString pdf = dir.filePath(QStringLiteral("two.pdf"));
        CliRun r = runCli({QStringLiteral("report"), folder + QStringLiteral("/site.vyp"),
            QStringLiteral("--piles"), QStringLiteral("P04.vyn,P02.vyn"), QStringLiteral("--pdf"), pdf});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(pdftext::pdfPages(pdf), 2);
        // Pages follow the order given to --piles, not the folder's: P04 comes before P02.
        QVERIFY(pdftext::pageText(pdf, 1).contains(QStringLiteral("P04.vyn")));

        // A pile that cannot be read: left out, said, the rest written. (Root reads any file.)
        if (::geteuid() == 0)
            return;
        // setPermissions replaces the whole set, so the owner keeps write access but loses read
        // access, and the program cannot open the pile.
        QVERIFY(QFile::setPermissions(folder + QStringLiteral("/P03.vyn"), QFileDevice::WriteOwner));
        // The output path is reused, so the three pages counted at the end show that the earlier
        // two-page PDF was replaced.
        r = runCli(
            {QStringLiteral("report"), folder + QStringLiteral("/site.vyp"), QStringLiteral("--pdf"), pdf});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.json().value(QStringLiteral("pages")).toInt(), 3);
        const QJsonArray left = r.json().value(QStringLiteral("leftOut")).toArray();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("P03.vyn"));
        QVERIFY(left.first()
                    .toObject()
                    .value(QStringLiteral("error"))
                    .toString()
                    .contains(QStringLiteral("文件打开失败")));
        QCOMPARE(pdftext::pdfPages(pdf), 3);
    }

    // Bad usage and bad input change nothing: an existing file of the output's name stays.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args"); // {vyp} and {out} stand for the paths
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Exit code 2 marks a wrong command line, 1 a well-formed command whose files or piles are
        // refused.
        QTest::newRow("no --pdf") << QStringList({"{vyp}"}) << 2 << QStringLiteral("--pdf");
        QTest::newRow("Word of a folder")
            << QStringList({"{vyp}", "--docx", "{out}"}) << 2 << QStringLiteral("--docx");
        QTest::newRow("no such .vyp")
            << QStringList({"none.vyp", "--pdf", "{out}"}) << 1 << QStringLiteral("文件打开失败");
        QTest::newRow("a pile's own file")
            << QStringList({"{vyp}", "--pdf", "{folder}/P01.vyn"}) << 1 << QStringLiteral("不能保存为");
        // The detour through .. names the settings file by another spelling, so comparing path
        // texts alone would miss it.
        QTest::newRow("the settings file")
            << QStringList({"{vyp}", "--pdf", "{folder}/../lowstrain/halvix-lowstrain.json"}) << 1
            << QStringLiteral("设置文件");
        QTest::newRow("a pile not in the folder")
            << QStringList({"{vyp}", "--piles", "P09.vyn", "--pdf", "{out}"}) << 1
            << QStringLiteral("P09.vyn");
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString out = m_tmp.filePath(QStringLiteral("keep.pdf"));
        // Each row starts with a known file, so a run that emptied the output before refusing
        // would be noticed.
        QVERIFY(testfiles::writeFile(out, "old"));
        args.replaceInStrings(QStringLiteral("{vyp}"), m_vyp)
            .replaceInStrings(QStringLiteral("{out}"), out)
            .replaceInStrings(QStringLiteral("{folder}"), m_folder);
        // Hashes are taken before the run because two rows aim the output at these very files.
        const QByteArray pile = testfiles::sha1Of(m_folder + QStringLiteral("/P01.vyn"));
        const QByteArray settings = testfiles::sha1Of(m_folder + QStringLiteral("/halvix-lowstrain.json"));
        const CliRun r = runCli(QStringList({QStringLiteral("report")}) + args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.errText().contains(message), qPrintable(r.errText()));
        QVERIFY(r.out.isEmpty());
        QCOMPARE(testfiles::readFile(out), QByteArray("old"));
        QCOMPARE(testfiles::sha1Of(m_folder + QStringLiteral("/P01.vyn")), pile);
        QCOMPARE(testfiles::sha1Of(m_folder + QStringLiteral("/halvix-lowstrain.json")), settings);
    }
};

QTEST_GUILESS_MAIN(tst_CliVynReport)
#include "tst_CliVynReport.moc"
