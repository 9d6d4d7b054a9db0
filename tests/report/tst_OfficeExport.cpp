// SPDX-License-Identifier: GPL-3.0-or-later
// The Word and Excel export jobs as the client meets their files: the result table's cells, the
// documents read back directly and through LibreOffice, the progress the jobs report, failures
// that leave nothing behind, the page images cleaned up, one export at a time.
#include "report/ExcelResultTable.h"
#include "report/ReportModelLoader.h"
#include "report/XlsxReader.h"
#include "report/ZelExcelOperation.h"
#include "report/ZelExportHost.h"
#include "report/ZelWordOperation.h"

#include "base/Gb18030.h"
#include "datafiles/EvaluationState.h"
#include "evaluation/LengthScale.h"
#include "evaluation/SegmentLengths.h"
#include "samplegen/SampleSite.h"

#include "FailingIo.h"
#include "OfficeCheck.h"
#include "TestFiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

using namespace excelresult;

namespace {

// A record with the fields the table reads: 500 kHz, V1 = V2 = 4000 m/s, so one sample is 4 mm.
ModelRecord record(const char* testNo, const char* pos, quint32 designLen, QVector<QVector<int>> flaws = {},
    double ratio = 0.0, float compactness = 90.0f, int grade = 0)
{
    // Zeroed first, because the record is plain data and the fields not set below would otherwise
    // hold garbage. The memset has to come before the strings and numbers, or it would wipe them.
    ModelRecord r;
    std::memset(&r, 0, sizeof r);
    toGb18030(QString::fromUtf8(testNo), r.szTestNo, 31);
    toGb18030(QString::fromUtf8(pos), r.szTestPos, 39);
    // At 4000 m/s and 500000 samples a second sound travels 8 mm per sample; half of that, for the
    // way down and back, gives the 4 mm. From head 100 to free end 200 is 100 samples or 0.400 m,
    // from head to tail 1200 is 1100 samples or 4.400 m.
    r.nSampleRate = 500000;
    r.nFreeSegV = 4000;
    r.nConcreteSegV = 4000;
    r.nHeadPos = 100;
    r.nFreePos = 200; // exposed 0.400 m
    r.nTailPos = 1200; // measured 4.400 m
    r.nDesignLen = designLen;
    r.nDesignDiameter = 28;
    // The count and the filled entries must agree. Each inner list needs four numbers in the order
    // start, end, type, level, and the list must fit the record's flaw array.
    r.nFlawNum = flaws.size();
    for (int i = 0; i < flaws.size(); ++i) {
        r.flaws[i].nStart = flaws[i][0];
        r.flaws[i].nEnd = flaws[i][1];
        r.flaws[i].nType = flaws[i][2];
        r.flaws[i].nLevel = flaws[i][3];
    }
    r.dAmpRatio = ratio;
    r.fCompactness = compactness;
    // Grades count from zero: 0 is shown as Ⅰ类 and 3 as Ⅳ类. A zeroed record therefore looks like
    // the best class, which is why the table needs another sign that a model was evaluated.
    r.nQualityGrade = std::uint8_t(grade);
    r.dStretch = 1.0;
    return r;
}

// The three models of the table cases: evaluated without defects (4500 mm design), a point
// defect and a range, and one never evaluated.
QVector<ModelRecord> tableModels()
{
    // M03 keeps the default arguments: ratio 0, compactness 90, grade 0. A table that copied the
    // fields without asking whether the model was evaluated would show 90 and Ⅰ类 for it.
    return {record("M01", "K1+100 左侧", 4500, {}, 0.214, 92.4f, 0),
        record("M02", "K1+120 右侧", 4000, {{450, 450, 1, 2}, {700, 800, 0, 1}}, 0.45, 68.0f, 2),
        record("M03", "K1+140", 4480)};
}

// What one export reported: the progress values in the order they came, and the text of the last
// failure, empty if there was none.
struct Job {
    QVector<int> progress;
    QString failure;
};

// Runs either worker's job in the calling thread and returns when it is done, so the tests need no
// event loop. The job is passed as a member pointer because the two workers name theirs
// differently.
template <typename Worker> Job run(Worker& worker, void (Worker::*job)())
{
    // Both lambdas write to this object by reference and, having no context object, run directly
    // in whichever thread emits. The worker must not signal any more once the job has returned.
    Job out;
    QObject::connect(&worker, &Worker::progressPrompt, [&](int p) { out.progress << p; });
    QObject::connect(&worker, &Worker::jobFailed, [&](const QString& r) { out.failure = r; });
    (worker.*job)();
    return out;
}

// Everything is set before the job starts. Failure does not stop the caller: it has to look at the
// last progress value, 1 for success and 0 for failure.
Job exportExcel(const QString& path, const QVector<ModelRecord>& models)
{
    ZelExcelOperation excel;
    excel.setExcelHeader(columnTitles());
    excel.setModelList(models);
    excel.setOutputFile(path);
    return run(excel, &ZelExcelOperation::createZelNewExcelDoWorker);
}

// The sample bolt site's four models with their waves.
ReportData sampleReport(const QTemporaryDir& dir)
{
    // qFatal and not QVERIFY below, since QVERIFY leaves the function with a bare return and this
    // one returns a value.
    const samplegen::SampleSite site = samplegen::SampleSite::anchorBoltExample();
    if (!site.write(dir.path()))
        qFatal("cannot write the sample site");
    const QString project = dir.filePath(site.name + QLatin1Char('/') + site.name + QStringLiteral(".abp"));
    ReportData data;
    QStringList names;
    // Two passes: the first, with an empty list of names, collects the model names from the
    // project, the second loads the models so named with the flag on, which brings the waves the
    // Word job draws.
    ReportModelLoader::loadFile(project, {}, false, data, nullptr, &names);
    ReportModelLoader::loadFile(project, names, true, data);
    return data;
}

// The number of models may exceed those in the data: the index wraps, so 5 models from 4 are 0, 1,
// 2, 3, 0. The data must not be empty, as the remainder by a count of zero is undefined.
Job exportWord(const QString& path, const ReportData& data, int models, int rows, int cols)
{
    ReportParams params = ReportParams::defaults();
    params.rows = rows;
    params.cols = cols;
    params.block = data.block;
    QVector<ModelRecord> records;
    QVector<SharedWaveBlock> waves;
    for (int i = 0; i < models; ++i) {
        // Record and wave are taken with the same index, so that entry i of both lists belongs to
        // the same bolt.
        records << data.records[i % data.count()];
        waves << data.waves[i % data.count()];
    }
    ZelWordOperation word;
    word.setDrawThreads(2);
    word.setParams(params);
    word.setModelList(records);
    word.setWaveList(waves);
    word.setOutputFile(path, true);
    return run(word, &ZelWordOperation::createPuxWordDoWorker);
}

} // namespace

// QTest calls a slot once for each row of the _data slot that shares its name. Tests that write
// files make a temporary folder of their own, so none depends on what an earlier one left.
class TestOfficeExport : public QObject {
    Q_OBJECT
private slots:
    void rowsOfTheResultTable();
    void defectLines_data();
    void defectLines();
    void depthsOnTheBoltsScale();
    void workbookReadsBack();
    void libreOfficeShowsTheCells();
    void libreOfficeAlignsTheRows();
    void documentHasOnePicturePerPage();
    void libreOfficeCountsThePages();
    void failuresReportZeroAndLeaveNothing_data();
    void failuresReportZeroAndLeaveNothing();
    void workbookSaveFailuresKeepTheOldFile_data();
    void workbookSaveFailuresKeepTheOldFile();
    void pageImagesOfOthersStay();
    void oneExportAtATimeAndAnOrderlyEnd();
};

void TestOfficeExport::rowsOfTheResultTable()
{
    const QVector<ModelRecord> models = tableModels();
    // The second argument is the row's position from zero. It only feeds the serial number and
    // need not match the model's place in a list.
    const ExcelEngineNew::Row evaluated = resultRow(models[0], 0);
    QCOMPARE(evaluated.size(), 12);
    QCOMPARE(evaluated[ColIndex].toInt(), 1); // a serial number: the first row is 1
    QCOMPARE(evaluated[ColTestNo].toString(), QStringLiteral("M01"));
    QCOMPARE(evaluated[ColTestPos].toString(), QStringLiteral("K1+100 左侧"));
    QCOMPARE(evaluated[ColDiameter].toDouble(), 28.0);
    QCOMPARE(evaluated[ColDesignLen].toDouble(), 4.5); // metres, not the whole 4
    // 1100 samples of 4 mm are 4.4 m measured, 100 samples are 0.4 m exposed, and the difference
    // of 4.0 m is the anchored length.
    QCOMPARE(evaluated[ColMeasuredLen].toDouble(), 4.4);
    QCOMPARE(evaluated[ColExposedLen].toDouble(), 0.4);
    QCOMPARE(evaluated[ColAnchoredLen].toDouble(), 4.0);
    // The row holds numbers already rounded to the decimals of their format: 0.214 becomes 0.21
    // and 92.4 becomes 92.
    QCOMPARE(evaluated[ColAmpRatio].toDouble(), 0.21); // the value the cell shows
    QCOMPARE(evaluated[ColCompactness].toDouble(), 92.0);
    QCOMPARE(evaluated[ColGrade].toString(), QStringLiteral("Ⅰ类"));
    QCOMPARE(numberFormat(ColDesignLen), QStringLiteral("0.000"));
    QCOMPARE(numberFormat(ColAmpRatio), QStringLiteral("0.00"));
    QCOMPARE(numberFormat(ColCompactness), QStringLiteral("0"));
    // An empty format marks a text column. libreOfficeAlignsTheRows relies on this to tell numbers
    // from texts.
    QVERIFY(numberFormat(ColGrade).isEmpty());

    // Never evaluated (a file without the state's tag and without a ratio): no grade of the best
    // class, no ratio, no compactness.
    const ExcelEngineNew::Row fresh = resultRow(models[2], 2);
    QCOMPARE(fresh[ColIndex].toInt(), 3);
    QCOMPARE(fresh[ColDesignLen].toDouble(), 4.48);
    QVERIFY(fresh[ColAmpRatio].isNull() && fresh[ColCompactness].isNull());
    QCOMPARE(fresh[ColGrade].toString(), QStringLiteral("未评定"));

    // A ratio picked and saved, never evaluated: the ratio measured, no result.
    ModelRecord picked = record("M04", "", 4000, {}, 0.3, 90.0f, 0);
    // M01 has no tag either and counts as evaluated because its ratio is not 0. The explicit None
    // must outweigh the ratio of 0.3, or this row would show a grade.
    setEvaluationState(picked, EvaluationState::None);
    const ExcelEngineNew::Row p = resultRow(picked, 3);
    QCOMPARE(p[ColAmpRatio].toDouble(), 0.30);
    QVERIFY(p[ColCompactness].isNull());
    QCOMPARE(p[ColGrade].toString(), QStringLiteral("未评定"));

    // Evaluated with a ratio of 0 (class Ⅳ by its length): the stored result, as its page says.
    ModelRecord shortBolt = record("M05", "", 6000, {}, 0.0, 100.0f, 3);
    // The opposite case: without the tag a ratio of 0 would make this record look like M03, and
    // its compactness and grade would be dropped.
    setEvaluationState(shortBolt, EvaluationState::Engineer);
    const ExcelEngineNew::Row e = resultRow(shortBolt, 4);
    QCOMPARE(e[ColAmpRatio].toDouble(), 0.0);
    QCOMPARE(e[ColCompactness].toDouble(), 100.0);
    QCOMPARE(e[ColGrade].toString(), QStringLiteral("Ⅳ类"));

    // A value that is not a number is an empty cell.
    ModelRecord broken = models[0];
    broken.dAmpRatio = std::numeric_limits<double>::quiet_NaN();
    broken.fCompactness = std::numeric_limits<float>::infinity();
    const ExcelEngineNew::Row r = resultRow(broken, 0);
    QVERIFY(r[ColAmpRatio].isNull() && r[ColCompactness].isNull());
}

void TestOfficeExport::defectLines_data()
{
    // Each flaw is start, end, type, level, with start and end as sample numbers. With the
    // record's 4 mm samples and head at 100, sample 450 lies at 350 * 4 mm = 1.400 m.
    QTest::addColumn<QVector<QVector<int>>>("flaws");
    QTest::addColumn<QString>("lines");
    QTest::newRow("none") << QVector<QVector<int>>{} << QStringLiteral("未见明显缺陷");
    // Start equal to end is a point: one depth followed by 处 instead of a range.
    QTest::newRow("point") << QVector<QVector<int>>{{450, 450, 1, 2}}
                           << QStringLiteral("  1：1.400 m处, 空浆, 严重");
    // The second flaw is stored end first. The line keeps that order, 2.800 m for sample 800 and
    // then 2.400 m for 700, and the last line has no line feed after it.
    QTest::newRow("two, one line feed") << QVector<QVector<int>>{{450, 450, 1, 2},
        {800, 700, 0, 1}} << QStringLiteral("  1：1.400 m处, 空浆, 严重\n  2：2.800~2.400 m, 不密实, 较严重");
    // Before the free end the depth is smaller than the exposed 0.400 m.
    QTest::newRow("before the free end")
        << QVector<QVector<int>>{{150, 180, 2, 0}} << QStringLiteral("  1：0.200~0.320 m, 接缝, 轻微");
}

void TestOfficeExport::defectLines()
{
    QFETCH(QVector<QVector<int>>, flaws);
    QFETCH(QString, lines);
    // The namespace must be written out: inside the class the plain name means this test slot,
    // which hides the function.
    QCOMPARE(excelresult::defectLines(record("M", "", 4000, flaws)), lines);
}

// The table's depths and lengths are the axis's metres: V1 to the free end, V2 beyond, the bottom
// mark at the measured length.
void TestOfficeExport::depthsOnTheBoltsScale()
{
    ModelRecord rec = record("M02", "", 3000, {{350, 450, 0, 0}});
    rec.nFreeSegV = 5000; // 5 mm a sample: the free end at 200 is 0.5 m down
    rec.nTailPos = 850; // 0.5 + 650 * 4 mm = 3.1 m
    // Sample 350 is 0.5 m + 150 * 4 mm = 1.1 m and 450 is 0.5 m + 250 * 4 mm = 1.5 m. Using V2 for
    // the whole depth would give 1.0 and 1.4, so the case catches a scale that ignores the change
    // of speed at the free end.
    QCOMPARE(excelresult::defectLines(rec), QStringLiteral("  1：1.100~1.500 m, 不密实, 轻微"));
    const ExcelEngineNew::Row row = resultRow(rec, 0);
    QCOMPARE(row[ColExposedLen].toDouble(), 0.5);
    QCOMPARE(row[ColMeasuredLen].toDouble(), 3.1);
    // The axis and the table get the measured length from different functions. They must agree
    // within the tight relative tolerance QCOMPARE allows for doubles, or the page and the table
    // could show different lengths.
    QCOMPARE(LengthScale::Scale(rec).metresAt(850), double(computeSegmentLengths(rec).fMeasured));
}

void TestOfficeExport::workbookReadsBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.xlsx"));
    const Job job = exportExcel(path, tableModels());
    // The values up to 100 are per cent; the closing 1 is the result code for success. That is why
    // the tests look at the last value and not at the largest.
    QCOMPARE(job.progress, QVector<int>({10, 20, 25, 90, 100, 1}));
    XlsxReader book;
    QVERIFY2(book.read(path), qPrintable(book.error()));
    QCOMPARE(book.sheetName(), QStringLiteral("sheet1"));
    // The header is row 0, so model i stands in row i + 1, and three models make four rows.
    QCOMPARE(book.rowCount(), 4);
    for (int c = 0; c < 12; ++c)
        QCOMPARE(book.text(0, c), columnTitles()[c]);
    QCOMPARE(book.cell(1, ColDesignLen), QVariant(4.5)); // a number, not a text
    // A workbook has one kind of number, so the integer serial comes back as a double.
    QCOMPARE(book.cell(1, ColIndex), QVariant(1.0));
    QCOMPARE(book.cell(3, ColIndex), QVariant(3.0));
    // The two leading spaces of each line and the line feed between them must survive being
    // written to XML and read again.
    QCOMPARE(book.text(2, ColDefects),
        QStringLiteral("  1：1.400 m处, 空浆, 严重\n  2：2.400~2.800 m, 不密实, 较严重"));
    QCOMPARE(book.text(3, ColGrade), QStringLiteral("未评定"));

    // Widths fitted to the longest line, a CJK character counting two.
    QCOMPARE(ExcelEngineNew::displayWidth(QStringLiteral("K1+100 左侧")), 11);
    // Columns count from 1 and the letters have no zero: 26 is Z, 27 starts again as AA, and 53 =
    // 2 * 26 + 1 is BA.
    QCOMPARE(ExcelEngineNew::columnName(1), QStringLiteral("A"));
    QCOMPARE(ExcelEngineNew::columnName(27), QStringLiteral("AA"));
    QCOMPARE(ExcelEngineNew::columnName(53), QStringLiteral("BA"));
}

void TestOfficeExport::libreOfficeShowsTheCells()
{
    if (!officecheck::haveLibreOffice())
        QSKIP("LibreOffice is not installed (scripts/setup installs it)");
    QTemporaryDir dir;
    // A failed export is caught here, before the conversion could report it as a missing input.
    QCOMPARE(exportExcel(dir.filePath(QStringLiteral("three.xlsx")), tableModels()).progress.last(), 1);
    QCOMPARE(exportExcel(dir.filePath(QStringLiteral("one.xlsx")), {tableModels()[0]}).progress.last(), 1);
    QVERIFY(officecheck::convert(
        {dir.filePath(QStringLiteral("three.xlsx")), dir.filePath(QStringLiteral("one.xlsx"))},
        officecheck::csvFilter(), dir.path()));

    const QVector<QStringList> three = officecheck::readCsv(dir.filePath(QStringLiteral("three.csv")));
    QCOMPARE(three.size(), 4);
    QCOMPARE(three[0], columnTitles());
    QCOMPARE(three[1][ColIndex], QStringLiteral("1"));
    QCOMPARE(three[2][ColIndex], QStringLiteral("2"));
    QCOMPARE(three[3][ColIndex], QStringLiteral("3"));
    // The CSV carries the cell as displayed, so the number 4.5 appears as 4.500 through the format
    // 0.000. This checks the formats, which reading back the bare number does not.
    QCOMPARE(three[1][ColDesignLen], QStringLiteral("4.500"));
    QCOMPARE(three[1][ColDefects], QStringLiteral("未见明显缺陷"));
    QCOMPARE(three[2][ColDefects],
        QStringLiteral("  1：1.400 m处, 空浆, 严重\n  2：2.400~2.800 m, 不密实, 较严重"));
    QCOMPARE(three[1][ColAmpRatio], QStringLiteral("0.21"));
    QCOMPARE(three[1][ColCompactness], QStringLiteral("92"));
    QCOMPARE(three[3][ColDesignLen], QStringLiteral("4.480"));
    // Ratio, compactness and grade are the last three columns, so mid() yields exactly these: two
    // empty cells and the text for a model not evaluated.
    QCOMPARE(three[3].mid(ColAmpRatio), QStringList({"", "", "未评定"}));

    // One model fills exactly A2:L2.
    const QVector<QStringList> one = officecheck::readCsv(dir.filePath(QStringLiteral("one.csv")));
    QCOMPARE(one.size(), 2);
    // M01 suits this check because it is evaluated and has a value in all twelve columns; M03
    // would leave two of them empty.
    QCOMPARE(one[1].size(), 12);
    for (const QString& cell : one[1])
        QVERIFY(!cell.isEmpty());
}

void TestOfficeExport::libreOfficeAlignsTheRows()
{
    // A row with a two-line defect cell: every cell of it centred vertically, the texts one indent
    // from their border and the numbers centred, so that the lengths before the defect text and
    // the text never touch.
    if (!officecheck::haveLibreOffice())
        QSKIP("LibreOffice is not installed (scripts/setup installs it)");
    QTemporaryDir dir;
    QCOMPARE(exportExcel(dir.filePath(QStringLiteral("three.xlsx")), tableModels()).progress.last(), 1);
    QVERIFY(officecheck::convert(
        {dir.filePath(QStringLiteral("three.xlsx"))}, QStringLiteral("fods"), dir.path()));
    // Flat ODF keeps the cell styles that a CSV loses. A cell or property not found comes back as
    // an empty string and so fails the comparisons below.
    const auto rows = officecheck::fodsCellStyles(dir.filePath(QStringLiteral("three.fods")));
    QVERIFY(rows.size() >= 4);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            const auto& cell = rows[r].value(c);
            // Leaves out the columns from the ratio to the last one in M03's row, the grade
            // included.
            if (r == 3 && c >= ColAmpRatio)
                continue; // the empty result cells of the model never evaluated
            QCOMPARE(cell.value(QStringLiteral("style:vertical-align")), QStringLiteral("middle"));
            const bool number = !numberFormat(c).isEmpty();
            QCOMPARE(cell.value(QStringLiteral("fo:text-align")),
                number ? QStringLiteral("center") : QStringLiteral("start"));
            // A copy, because remove() edits the string in place. A missing margin, or one in a
            // unit other than inches, converts to 0 and fails the check.
            QString indent = cell.value(QStringLiteral("fo:margin-left"));
            if (!number)
                QVERIFY2(indent.remove(QStringLiteral("in")).toDouble() > 0.05, qPrintable(indent));
        }
    }
}

void TestOfficeExport::documentHasOnePicturePerPage()
{
    QTemporaryDir dir;
    const ReportData data = sampleReport(dir);
    QCOMPARE(data.count(), 4);
    // The name ends in .doc, yet the file is opened as a zip package below: the extension does not
    // change the format written.
    const QString path = dir.filePath(QStringLiteral("out/five.doc"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("out"))));
    // Five models from the four loaded, one to a page, so the fifth page shows the first model
    // again.
    const Job job = exportWord(path, data, 5, 1, 1);
    QCOMPARE(job.progress, QVector<int>({10, 50, 80, 100, 1}));
    const QMap<QString, QByteArray> parts = officecheck::zipParts(testfiles::readFile(path));
    const QByteArray doc = parts.value(QStringLiteral("word/document.xml"));
    QCOMPARE(doc.count("<wp:inline"), 5);
    // The extent is in EMU, 36000 to the millimetre: 7560000 is 210 mm and 10692000 is 297 mm, so
    // each picture covers a full A4 page.
    QCOMPARE(doc.count("<wp:extent cx=\"7560000\" cy=\"10692000\"/>"), 5);
    for (int k = 1; k <= 5; ++k) {
        // In page order: picture k is page k's image, and it is in the package.
        QVERIFY(doc.contains(QStringLiteral("name=\"five_%1.png\"").arg(k).toUtf8()));
        // Picture k's reference must come before the name of picture k + 1. The last page has no
        // successor, indexOf gives -1 for it and the comparison could not hold, hence the
        // exception for 5.
        QVERIFY(doc.indexOf(QStringLiteral("r:embed=\"rId%1\"").arg(k).toUtf8())
                < doc.indexOf(QStringLiteral("name=\"five_%1.png\"").arg(k + 1).toUtf8())
            || k == 5);
        // A part missing from the package comes back as empty bytes and fails here too.
        QVERIFY(parts.value(QStringLiteral("word/media/image%1.png").arg(k)).startsWith("\x89PNG"));
    }
    // The page images went, and so did the folder the job made for them.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("out/tmpImages"))));
}

void TestOfficeExport::libreOfficeCountsThePages()
{
    if (!officecheck::haveLibreOffice())
        QSKIP("LibreOffice is not installed (scripts/setup installs it)");
    QTemporaryDir dir;
    const ReportData data = sampleReport(dir);
    QCOMPARE(exportWord(dir.filePath(QStringLiteral("five.docx")), data, 5, 1, 1).progress.last(), 1);
    // One row of two columns puts two models on a page, so four models need two pages.
    QCOMPARE(exportWord(dir.filePath(QStringLiteral("four.docx")), data, 4, 1, 2).progress.last(), 1);
    QVERIFY(officecheck::convert(
        {dir.filePath(QStringLiteral("five.docx")), dir.filePath(QStringLiteral("four.docx"))},
        QStringLiteral("pdf"), dir.path()));
    // Counts the pages as laid out and not the pictures: a full-page picture that pushed an empty
    // page after it would show up as more than five.
    QCOMPARE(officecheck::pdfPages(dir.filePath(QStringLiteral("five.pdf"))), 5);
    QCOMPARE(officecheck::pdfPages(dir.filePath(QStringLiteral("four.pdf"))), 2);
}

void TestOfficeExport::failuresReportZeroAndLeaveNothing_data()
{
    QTest::addColumn<bool>("word");
    QTest::newRow("word, name is a folder") << true;
    QTest::newRow("excel, name is a folder") << false;
}

void TestOfficeExport::failuresReportZeroAndLeaveNothing()
{
    QFETCH(bool, word);
    QTemporaryDir dir;
    const ReportData data = sampleReport(dir);
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString target = out + (word ? QStringLiteral("/taken.docx") : QStringLiteral("/taken.xlsx"));
    // A folder is created under the document's own name, so the job cannot put its file there. The
    // call also creates the parent folder, which holds nothing else at the start.
    QVERIFY(QDir().mkpath(target));
    const Job job = word ? exportWord(target, data, 2, 1, 1) : exportExcel(target, data.records);
    QCOMPARE(job.progress.last(), 0);
    QVERIFY(!job.progress.contains(1));
    // The message must name the actual obstacle, a folder, and not just say that the export
    // failed.
    QVERIFY(job.failure.contains(QStringLiteral("文件夹")));
    // Nothing beside the folder: no document, no temporary file, no page images.
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({QFileInfo(target).fileName()}));
}

void TestOfficeExport::workbookSaveFailuresKeepTheOldFile_data()
{
    QTest::addColumn<bool>("failSync");
    QTest::newRow("sync fails (full disk)") << true;
    QTest::newRow("rename fails") << false;
}

void TestOfficeExport::workbookSaveFailuresKeepTheOldFile()
{
    QFETCH(bool, failSync);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("table.xlsx"));
    QVERIFY(testfiles::writeFile(target, "old workbook"));
    // Exactly one of the two faults is on in each row. The object is declared before the engine
    // that gets its address, so it is destroyed after it.
    FailingIo io(1 << 30, failSync, !failSync);
    ExcelEngineNew excel;
    excel.setIo(&io);
    excel.setFileName(target);
    // Opening, header and row must all succeed, so that the failure tested is the one in
    // saveExcel().
    QVERIFY(excel.openExcel());
    QVERIFY(excel.writeSheetHeader(columnTitles()));
    QVERIFY(excel.writeRows({resultRow(tableModels()[0], 0)}));
    QVERIFY(!excel.saveExcel());
    QVERIFY(!excel.lastError().isEmpty());
    // The old bytes survive only if the new workbook goes to another file first and takes over the
    // name as the last step.
    QCOMPARE(testfiles::readFile(target), QByteArray("old workbook"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"table.xlsx"}));
}

void TestOfficeExport::pageImagesOfOthersStay()
{
    QTemporaryDir dir;
    const ReportData data = sampleReport(dir);
    // The same folder name the Word job uses for its page images beside the document. Since it
    // exists beforehand, the job may remove its own images but neither the folder nor what else is
    // in it.
    const QString images = dir.filePath(QStringLiteral("tmpImages"));
    QVERIFY(QDir().mkpath(images));
    QVERIFY(testfiles::writeFile(images + QStringLiteral("/mine.png"), "kept"));
    QCOMPARE(exportWord(dir.filePath(QStringLiteral("r.docx")), data, 3, 1, 1).progress.last(), 1);
    QCOMPARE(QDir(images).entryList(QDir::Files), QStringList({"mine.png"}));
}

void TestOfficeExport::oneExportAtATimeAndAnOrderlyEnd()
{
    QTemporaryDir dir;
    const ReportData data = sampleReport(dir);
    QVector<ModelRecord> records;
    QVector<SharedWaveBlock> waves;
    // Forty models make the Word job long enough to be still drawing when the host is closed. The
    // fixed 4 relies on the sample site having four models.
    for (int i = 0; i < 40; ++i) {
        records << data.records[i % 4];
        waves << data.waves[i % 4];
    }
    {
        // The inner block ends the host's life before the last checks, so they see what its
        // destructor leaves on disk.
        ZelExportHost host;
        QSignalSpy progress(&host, &ZelExportHost::progressPrompt);
        QVERIFY(host.startExcel(dir.filePath(QStringLiteral("a.xlsx")), columnTitles(), data.records));
        QVERIFY(host.isBusy());
        // Refused while the Excel job is running; the same call is accepted further down once the
        // host is idle.
        QVERIFY(!host.startWord(
            dir.filePath(QStringLiteral("b.docx")), ReportParams::defaults(), records, waves));
        // QTRY_VERIFY keeps the event loop going while it waits, so signals queued from another
        // thread can arrive.
        QTRY_VERIFY(!host.isBusy());
        QCOMPARE(progress.last().first().toInt(), 1);
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("a.xlsx"))));

        // Closing while the Word job draws: the job stops, the threads end, nothing is left.
        QVERIFY(
            host.startWord(dir.filePath(QStringLiteral("b.docx")), ReportParams::defaults(), records, waves));
        // The Excel job accounts for six values: 10, 20, 25, 90, 100, 1. More than six means the
        // Word job has reported, and a last value of 10 that it has not yet reached its next step
        // at 50.
        QTRY_VERIFY(progress.count() > 6 && progress.last().first().toInt() == 10);
    }
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("b.docx"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("tmpImages"))));
}

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included below, after the
// class is complete.
QTEST_MAIN(TestOfficeExport)
#include "tst_OfficeExport.moc"
