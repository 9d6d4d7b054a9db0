// SPDX-License-Identifier: GPL-3.0-or-later
// The way back of the Excel export: the workbook reader on what office suites write, and the
// import of edited cells into the saved models, core and halvix-cli.
#include "report/ExcelImport.h"
#include "report/ExcelResultTable.h"
#include "report/ReportModelLoader.h"
#include "report/XlsxReader.h"
#include "report/ZelExcelOperation.h"

#include "base/Gb18030.h"
#include "datafiles/ProjectFile.h"
#include "samplegen/SampleSite.h"

#include "CliRunner.h"
#include "FailingIo.h"
#include "OfficeCheck.h"
#include "TestFiles.h"
#include "WorkbookBytes.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace excelresult;
using namespace workbookbytes;

namespace {

// Tests the reader on zip bytes put together by hand, and the import on a sample project written
// afresh for each test. Site writes that project and exports it; edited() saves a changed copy of
// the export; planOf() compares such a workbook with the project file and lists the changes.
// ExcelImport::apply or the command line tool then writes them, and Site::model() reads the result
// back from disk. The helpers end the run with qFatal when a workbook or the sample project cannot
// be prepared, so a failed check points at the code under test.
struct Site {
    QTemporaryDir dir;
    QString project;
    QString exported; // the export's workbook of every model

    // Leaves a project on disk and an export that agrees with it, the starting point of each
    // import test.
    Site()
    {
        const samplegen::SampleSite site = samplegen::SampleSite::anchorBoltExample();
        if (!site.write(dir.path()))
            qFatal("cannot write the sample site");
        project = dir.filePath(site.name + QLatin1Char('/') + site.name + QStringLiteral(".abp"));
        ReportData data;
        QStringList names;
        // Two passes: the first gets an empty list and hands back the names of the models, the
        // second loads the models of those names for the export.
        ReportModelLoader::loadFile(project, {}, false, data, nullptr, &names);
        ReportModelLoader::loadFile(project, names, false, data);
        exported = dir.filePath(QStringLiteral("table.xlsx"));
        ZelExcelOperation excel;
        // Titles, records and file name have to be in place before the worker call, which writes
        // the workbook. edited() reads that file with no further wait.
        excel.setExcelHeader(columnTitles());
        excel.setModelList(data.records);
        excel.setOutputFile(exported);
        excel.createZelNewExcelDoWorker();
    }

    // Opens the project anew on each call, so it shows what is on disk now, not what an earlier
    // call saw.
    ProjectFile::ModelBlock model(const QString& name) const
    {
        ProjectFile p;
        p.read(project);
        ProjectFile::ModelBlock m;
        p.readModel(name, m);
        return m;
    }
};

// `row` counts as in the reader, with the header as row 0 and the first model as row 1; `column`
// is one of the Col constants.
struct Edit {
    int row, column;
    QVariant value;
};

// The exported workbook with some cells changed and rows added, as the client saves it.
QString edited(const Site& site, const QString& name, const QVector<Edit>& edits,
    const QVector<ExcelEngineNew::Row>& extra = {})
{
    XlsxReader book;
    if (!book.read(site.exported))
        qFatal("cannot read the export: %s", qPrintable(book.error()));
    QStringList header;
    for (int c = 0; c < book.columnCount(0); ++c)
        header << book.text(0, c);
    QVector<ExcelEngineNew::Row> rows;
    for (int r = 1; r < book.rowCount(); ++r) {
        ExcelEngineNew::Row row(ColumnCount);
        // Copies the values with their type, so a number stays a number; text() would turn each
        // into a string.
        for (int c = 0; c < ColumnCount; ++c)
            row[c] = book.cell(r, c);
        rows << row;
    }
    // `rows` has no header, hence the minus one: an edit with row 3 changes rows[2], the third
    // model. Row 0 is not allowed here.
    for (const Edit& e : edits)
        rows[e.row - 1][e.column] = e.value;
    // Added after the edits, so the row numbers of an Edit always refer to the exported models.
    rows += extra;
    ExcelEngineNew out;
    out.setFileName(site.dir.filePath(name));
    out.openExcel();
    out.writeSheetHeader(header);
    out.writeRows(rows);
    if (!out.saveExcel())
        qFatal("cannot write the edited workbook");
    return out.fileName();
}

// Reads both files from disk each time, so a plan reflects the project as it stands. A workbook
// that cannot be read ends the run, while one that is read but refused comes back as a plan with
// ok false and an error for the test to check.
ExcelImport::Plan planOf(const Site& site, const QString& workbook)
{
    XlsxReader book;
    if (!book.read(workbook))
        qFatal("cannot read %s: %s", qPrintable(workbook), qPrintable(book.error()));
    ProjectFile p;
    p.read(site.project);
    return ExcelImport::plan(book, p);
}

} // namespace

class TestExcelImport : public QObject {
    Q_OBJECT
private slots:
    void readerTakesInlineAndSharedStrings();
    void readerRefusesBrokenWorkbooks_data();
    void readerRefusesBrokenWorkbooks();
    void readerKeepsOnlyCellsWithAValue();
    void readerTakesCellsInAnyOrder();
    void readerRefusesWhatIsNotARegularFile();
    void twoEditedCellsChangeExactlyTwoFields();
    void theExportItselfChangesNothing();
    void badInputRefusesTheWholeImport_data();
    void badInputRefusesTheWholeImport();
    void cliPrintsTheChanges();
    void importPlansAfterAnOperationCutShort();
    void aPartialImportSaysWhatWentIn();
    void workbookSavedByLibreOfficeReadsTheSame();
};

void TestExcelImport::readerTakesInlineAndSharedStrings()
{
    // Row 2 is left out, B1 is skipped, and the second cell of row 3 carries no reference: three
    // gaps the reader has to place correctly.
    const QByteArray sheet
        = "<worksheet><sheetData>"
          "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"C1\" "
          "t=\"inlineStr\"><is><t>行</t></is></c></row>"
          "<row r=\"3\"><c r=\"B3\"><v>4.5</v></c><c t=\"b\"><v>1</v></c><c r=\"E3\" t=\"e\"><v>#N/A</v></c>"
          "<c r=\"F3\" t=\"s\"><v>0</v></c></row></sheetData></worksheet>";
    // String 0 is plain. String 1 is split into two formatted runs and has a phonetic reading,
    // which is not part of its text.
    const QByteArray strings = "<sst><si><t>一</t></si><si><r><t>富</t></r><r><t>文本</t></r>"
                               "<rPh><t>ふ</t></rPh></si></sst>";
    XlsxReader book;
    QVERIFY2(book.readBytes(zipOf({{"xl/workbook.xml", kWorkbook}, {"xl/_rels/workbook.xml.rels", kRels},
                 {"xl/worksheets/s.xml", sheet}, {"xl/sharedStrings.xml", strings}})),
        qPrintable(book.error()));
    QCOMPARE(book.sheetName(), QStringLiteral("表"));
    // The highest row number counts, so the absent row 2 is included and reads as null.
    QCOMPARE(book.rowCount(), 3);
    QCOMPARE(book.cell(0, 0), QVariant(QStringLiteral("富文本"))); // runs joined, phonetics left out
    QCOMPARE(book.cell(0, 2), QVariant(QStringLiteral("行")));
    QVERIFY(book.cell(1, 0).isNull());
    QCOMPARE(book.cell(2, 1), QVariant(4.5));
    QCOMPARE(book.cell(2, 2), QVariant(1.0)); // no reference: the column after the last
    QVERIFY(book.cell(2, 4).isNull()); // an error value is no value
    // F3 points at shared string 0, while A1 used string 1, so the index is really followed.
    QCOMPARE(book.text(2, 5), QStringLiteral("一"));
    QCOMPARE(book.text(2, 1), QStringLiteral("4.5"));
}

void TestExcelImport::readerRefusesBrokenWorkbooks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A sheet that is fine by itself, so in the row that uses it the missing workbook part is the
    // reason for the refusal.
    const QByteArray ok
        = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>";
    // Begins with the signature of a zip entry, but no archive follows.
    QTest::newRow("not a zip") << QByteArray("PK\x03\x04 nothing");
    QTest::newRow("no workbook part") << zipOf({{"xl/worksheets/s.xml", ok}});
    QTest::newRow("sheet missing") << zipOf(
        {{"xl/workbook.xml", kWorkbook}, {"xl/_rels/workbook.xml.rels", kRels}});
    // Index 9 with no strings part in the archive at all.
    QTest::newRow("shared string out of range")
        << zipOf({{"xl/workbook.xml", kWorkbook}, {"xl/_rels/workbook.xml.rels", kRels},
               {"xl/worksheets/s.xml",
                   "<worksheet><sheetData><row><c t=\"s\"><v>9</v></c></row></sheetData></worksheet>"}});
    // 2000000000 still fits a signed 32-bit integer, so the reader's row limit has to catch it,
    // not a failed conversion. The row holds no cell and is refused all the same.
    QTest::newRow("row past the limit") << zipOf({{"xl/workbook.xml", kWorkbook},
        {"xl/_rels/workbook.xml.rels", kRels},
        {"xl/worksheets/s.xml", "<worksheet><sheetData><row r=\"2000000000\"/></sheetData></worksheet>"}});
    // ZZZZ is column 475254, far past the 256 columns the reader takes.
    QTest::newRow("cell past the columns")
        << zipOf({{"xl/workbook.xml", kWorkbook}, {"xl/_rels/workbook.xml.rels", kRels},
               {"xl/worksheets/s.xml",
                   "<worksheet><sheetData><row><c r=\"ZZZZ1\"><v>1</v></c></row></sheetData></worksheet>"}});
    QTest::newRow("broken xml") << zipOf({{"xl/workbook.xml", kWorkbook},
        {"xl/_rels/workbook.xml.rels", kRels}, {"xl/worksheets/s.xml", "<worksheet><sheetData><row><c>"}});
}

void TestExcelImport::readerRefusesBrokenWorkbooks()
{
    QFETCH(QByteArray, bytes);
    XlsxReader book;
    QVERIFY(!book.readBytes(bytes));
    QVERIFY(!book.error().isEmpty());
    // A refused workbook leaves nothing behind, not even the rows read before the error.
    QCOMPARE(book.rowCount(), 0);
}

void TestExcelImport::readerKeepsOnlyCellsWithAValue()
{
    // One cell in column IV (the 256th) of each of 100 000 rows: dense rows would hold 25.6 million
    // cells (about 1 GB); the reader keeps the 100 000 that have a value.
    XlsxReader book;
    QVERIFY2(book.readBytes(columnIvWorkbook(XlsxReader::kMaxRows)), qPrintable(book.error()));
    QCOMPARE(book.cellCount(), XlsxReader::kMaxRows);
    QCOMPARE(book.rowCount(), XlsxReader::kMaxRows);
    // The count is the last used column plus one: a single cell at index 255 makes 256.
    QCOMPARE(book.columnCount(54320), XlsxReader::kMaxColumns);
    // Row index 54320 is sheet row 54321, and each cell holds its own sheet row number, so a cell
    // stored in the wrong row would show.
    QCOMPARE(book.cell(54320, 255), QVariant(54321.0));
    QVERIFY(book.cell(54320, 254).isNull());
    // One row past the end: asking there gives null and does not read out of bounds.
    QVERIFY(book.cell(XlsxReader::kMaxRows, 255).isNull());

    // Past the bound on cells: refused whole.
    QByteArray many = "<worksheet><sheetData>";
    const QByteArray row = "<row>" + QByteArray("<c><v>1</v></c>").repeated(100) + "</row>";
    // Each row has 100 cells, so one row more than kMaxCells / 100 passes the bound. The message
    // checked below tells this refusal from the one for too many rows.
    many += row.repeated(XlsxReader::kMaxCells / 100 + 1) + "</sheetData></worksheet>";
    QVERIFY(!book.readBytes(zipOf({{"xl/workbook.xml", kWorkbook}, {"xl/_rels/workbook.xml.rels", kRels},
        {"xl/worksheets/s.xml", many}})));
    QVERIFY(book.error().contains(QStringLiteral("单元格过多")));
    // The same reader held 100 000 cells from the read before; a failed read has to drop those as
    // well.
    QCOMPARE(book.cellCount(), 0);
}

void TestExcelImport::readerTakesCellsInAnyOrder()
{
    // Rows out of order, a row given twice and a cell given twice: the last value of a cell holds.
    const QByteArray sheet = "<worksheet><sheetData>"
                             "<row r=\"3\"><c r=\"B3\"><v>3</v></c></row>"
                             "<row r=\"1\"><c r=\"C1\"><v>1</v></c><c r=\"A1\"><v>2</v></c></row>"
                             "<row r=\"3\"><c r=\"B3\"><v>4</v></c><c r=\"A3\"><v>5</v></c></row>"
                             "</sheetData></worksheet>";
    XlsxReader book;
    QVERIFY2(book.readBytes(zipOf({{"xl/workbook.xml", kWorkbook}, {"xl/_rels/workbook.xml.rels", kRels},
                 {"xl/worksheets/s.xml", sheet}})),
        qPrintable(book.error()));
    QCOMPARE(book.rowCount(), 3);
    // A1, C1, A3 and B3. B3 is given twice but counts once.
    QCOMPARE(book.cellCount(), 4);
    // C1 is the last cell of the row, so the count is 3 although B1 is empty.
    QCOMPARE(book.columnCount(0), 3);
    QCOMPARE(book.columnCount(1), 0);
    QCOMPARE(book.columnCount(2), 2);
    QCOMPARE(book.cell(0, 0), QVariant(2.0));
    QCOMPARE(book.cell(0, 2), QVariant(1.0));
    QCOMPARE(book.cell(2, 0), QVariant(5.0));
    QCOMPARE(book.cell(2, 1), QVariant(4.0));
}

void TestExcelImport::readerRefusesWhatIsNotARegularFile()
{
    // A FIFO nobody writes to would block a plain open for ever; a folder and a device are no
    // workbook either. Each is refused at once.
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("book.xlsx"));
    // Made without a writer, so a plain open for reading would wait for one.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    for (const QString& path : {fifo, dir.path(), QStringLiteral("/dev/zero")}) {
        XlsxReader book;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!book.read(path));
        QVERIFY2(book.error().contains(QStringLiteral("不是普通文件")), qPrintable(book.error()));
        // A generous bound, meant to catch a reader that first waits or reads a lot and refuses
        // afterwards.
        QVERIFY(clock.elapsed() < 5000);
    }
}

void TestExcelImport::twoEditedCellsChangeExactlyTwoFields()
{
    Site site;
    // Taken before the import, as the reference for everything that must not change.
    const ProjectFile::ModelBlock m03 = site.model(QStringLiteral("M03")),
                                  m04 = site.model(QStringLiteral("M04"));
    // Has a test number and nothing else. X99 is not in the project, so the row must be listed as
    // unmatched without stopping the import.
    ExcelEngineNew::Row stranger(ColumnCount);
    stranger[ColTestNo] = QStringLiteral("X99");
    // Rows: 1 M01, 2 M03, 3 M04, 4 M06.
    const QString book = edited(site, QStringLiteral("edited.xlsx"),
        {{2, ColTestPos, QStringLiteral("K12+160 右侧边坡 第二排")}, {3, ColDesignLen, 4.25},
            {3, ColGrade, QStringLiteral("Ⅳ类")}},
        {stranger});
    // The whole file before the import, for the byte count at the end.
    const QByteArray before = testfiles::readFile(site.project);
    const ExcelImport::Plan plan = planOf(site, book);
    QVERIFY2(plan.ok, qPrintable(plan.error));
    QCOMPARE(plan.unmatched, QStringList({"X99"}));
    QCOMPARE(plan.changes.size(), 2); // the result column is not imported
    QCOMPARE(plan.changes[0].name, QStringLiteral("M03"));
    QCOMPARE(plan.changes[0].field, QStringLiteral("测试位置"));
    QCOMPARE(plan.changes[1].name, QStringLiteral("M04"));
    // The plan speaks in the units of the sheet: 4.0 and 4.25 here, which the record stores as
    // 4000 and 4250.
    QCOMPARE(plan.changes[1].from, QVariant(4.0));
    QCOMPARE(plan.changes[1].to, QVariant(4.25));

    const ExcelImport::ApplyResult r = ExcelImport::apply(site.project, plan);
    QVERIFY2(r.status.ok(), qPrintable(r.status.message()));
    QCOMPARE(r.saved, QStringList({"M03", "M04"}));
    const ProjectFile::ModelBlock n03 = site.model(QStringLiteral("M03")),
                                  n04 = site.model(QStringLiteral("M04"));
    // The field holds 40 bytes of GB18030. This text takes 23: one for each ASCII character and
    // two for each Chinese one.
    QCOMPARE(fromGb18030(n03.record.szTestPos, 40), QStringLiteral("K12+160 右侧边坡 第二排"));
    QCOMPARE(quint32(n04.record.nDesignLen), 4250u);
    // Everything else as it was: the other fields of both records, their waves, the other models.
    ModelRecord expect03 = m03.record, expect04 = m04.record;
    // The expected records are the old ones with just the edited field replaced. The position is
    // copied whole from the saved record, including the bytes after the text, as its text was
    // checked above.
    std::memcpy(expect03.szTestPos, n03.record.szTestPos, sizeof expect03.szTestPos);
    expect04.nDesignLen = 4250;
    // Compares raw bytes, so a change in any field shows, even one this test does not know by
    // name.
    QCOMPARE(testfiles::bytesOf(n03.record), testfiles::bytesOf(expect03));
    QCOMPARE(testfiles::bytesOf(n04.record), testfiles::bytesOf(expect04));
    QCOMPARE(n03.values, m03.values);
    QCOMPARE(n04.values, m04.values);
    const QByteArray after = testfiles::readFile(site.project);
    QCOMPARE(after.size(), before.size()); // saved in place
    int differing = 0;
    // The size check above returns from the test on a mismatch, so `before[i]` stays in range
    // here.
    for (int i = 0; i < after.size(); ++i)
        differing += after[i] != before[i];
    // At most the 40 bytes of the position and the four of the length may differ in the whole
    // file. A rewritten table or a moved block would go past that.
    QVERIFY(differing > 0 && differing <= 40 + 4);
}

// Guards the conversion both ways: a stored length goes out as 4.0 and has to come back as the
// same 4000, or every import would report changes nobody made.
void TestExcelImport::theExportItselfChangesNothing()
{
    Site site;
    const ExcelImport::Plan plan = planOf(site, site.exported);
    QVERIFY(plan.ok);
    QVERIFY(plan.changes.isEmpty());
    QVERIFY(plan.unmatched.isEmpty());
}

void TestExcelImport::badInputRefusesTheWholeImport_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    // Row 0 is a marker, not an edit: the test then builds a workbook with another header from
    // scratch.
    QTest::newRow("another layout") << 0 << 0 << QVariant(QStringLiteral("编号")) << "格式";
    // The messages name the cell as the user sees it. Row 1 here is sheet row 2, below the header,
    // hence D2.
    QTest::newRow("diameter not a number")
        << 1 << int(ColDiameter) << QVariant(QStringLiteral("abc")) << "D2";
    // Model row 2 is sheet row 3, hence E3.
    QTest::newRow("negative length") << 2 << int(ColDesignLen) << QVariant(-1.0) << "E3";
    QTest::newRow("position too long")
        << 1 << int(ColTestPos) << QVariant(QString(30, QChar(0x4e00))) << "C2";
    // Puts "m01" in the row of M03 while row 1 still says M01. The two count as the same model, so
    // names are matched without regard to case.
    QTest::newRow("same model twice") << 2 << int(ColTestNo) << QVariant(QStringLiteral("m01")) << "两次";
}

void TestExcelImport::badInputRefusesTheWholeImport()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    Site site;
    QString book;
    if (row == 0) {
        ExcelEngineNew other;
        other.setFileName(site.dir.filePath(QStringLiteral("other.xlsx")));
        other.openExcel();
        // Two columns under other titles; the data row names a real model, so the refusal comes
        // from the layout.
        other.writeSheetHeader({value.toString(), QStringLiteral("位置")});
        other.writeRows({{QStringLiteral("M01"), QStringLiteral("x")}});
        QVERIFY(other.saveExcel());
        book = other.fileName();
    } else {
        // A good edit beside the bad one: neither is applied.
        book = edited(site, QStringLiteral("bad.xlsx"), {{row, column, value}, {4, ColDiameter, 32.0}});
    }
    const ExcelImport::Plan plan = planOf(site, book);
    QVERIFY(!plan.ok);
    QVERIFY2(plan.error.contains(message), qPrintable(plan.error));
    // Runs the same workbook through the command line tool, which has to refuse it too, with the
    // same reason on its error output.
    const CliRun cli = runCli({"model", "import", site.project, book});
    QCOMPARE(cli.exitCode, 1);
    QVERIFY(cli.errText().contains(message));
    // M06 was the good edit, 28 to 32. It still has 28, so nothing was written before the bad cell
    // was found.
    QCOMPARE(site.model(QStringLiteral("M06")).record.nDesignDiameter, 28u);
}

void TestExcelImport::cliPrintsTheChanges()
{
    Site site;
    const QString book = edited(site, QStringLiteral("edited.xlsx"), {{1, ColDiameter, 32.0}});
    // Proves below that the dry run wrote nothing to the project.
    const QByteArray before = testfiles::sha1Of(site.project);
    const CliRun dry = runCli({"model", "import", site.project, book, "--dry-run"});
    QCOMPARE(dry.exitCode, 0);
    const QJsonObject expected{
        {"changes",
            QJsonArray{QJsonObject{{"name", "M01"}, {"field", "设计直径(mm)"}, {"from", 28}, {"to", 32}}}},
        {"unmatched", QJsonArray()}, {"applied", false}};
    // Compares the whole object, so an extra or missing key fails too; `unmatched` is there even
    // when empty.
    QCOMPARE(dry.json(), expected);
    QCOMPARE(testfiles::sha1Of(site.project), before);
    const CliRun real = runCli({"model", "import", site.project, book});
    QCOMPARE(real.exitCode, 0);
    QCOMPARE(real.json().value("applied").toBool(), true);
    QCOMPARE(site.model(QStringLiteral("M01")).record.nDesignDiameter, 32u);
    // Applied once, the same workbook has nothing more to say.
    QCOMPARE(runCli({"model", "import", site.project, book}).json().value("changes").toArray().size(), 0);
}

// A rename of M01 to Z1 whose record was written before its first step: the import plans on the
// table as the next open leaves it (Z1), under the lock, so the row naming Z1 goes in.
void TestExcelImport::importPlansAfterAnOperationCutShort()
{
    Site site;
    // The row is called Z1 while the project on disk still says M01, so the names agree only once
    // the rename has been finished.
    const QString book = edited(
        site, QStringLiteral("edited.xlsx"), {{1, ColTestNo, QStringLiteral("Z1")}, {1, ColDiameter, 32.0}});
    // The record an interrupted rename leaves beside the project; the project file itself is
    // untouched so far.
    QVERIFY(testfiles::writeFile(
        site.project + QStringLiteral(".intent"), R"({"op":"rename","from":"M01","to":"Z1","dataDir":"."})"));
    const CliRun r = runCli({"model", "import", site.project, book});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY(r.json().value("applied").toBool());
    // Planned on the old table, Z1 would be listed here and the diameter would not go in.
    QVERIFY(r.json().value("unmatched").toArray().isEmpty());
    // The rename was completed, so its record is gone.
    QVERIFY(!QFile::exists(site.project + QStringLiteral(".intent")));
    QCOMPARE(site.model(QStringLiteral("Z1")).record.nDesignDiameter, 32u);
}

// The second model's save fails: the first stays imported, the result says which went in and
// that the rest were left alone, and the changes to print are those applied.
void TestExcelImport::aPartialImportSaysWhatWentIn()
{
    Site site;
    const QString book
        = edited(site, QStringLiteral("edited.xlsx"), {{1, ColDiameter, 32.0}, {2, ColDiameter, 33.0}});
    const ExcelImport::Plan plan = planOf(site, book);
    // Models are saved in the order of their rows, which decides who gets the room for writing
    // below: M01 first, then M03.
    QCOMPARE(plan.models(), (QStringList{"M01", "M03"}));
    const ProjectFile::ModelBlock m03 = site.model(QStringLiteral("M03"));
    // The write budget covers the save of M01 and runs out during that of M03.
    FailingIo io(ProjectFile::modelBlockSize(m03.sampleCount()) + 40); // one block and its entry
    const ExcelImport::ApplyResult r = ExcelImport::apply(site.project, plan, &io);
    QVERIFY(r.status.partial());
    QCOMPARE(r.saved, QStringList{"M01"});
    QVERIFY2(r.status.message().contains(QStringLiteral("M03"))
            && r.status.message().contains(QStringLiteral("已导入的模型：M01")),
        qPrintable(r.status.message()));
    QCOMPARE(site.model(QStringLiteral("M01")).record.nDesignDiameter, 32u);
    // The failed save left the record of M03 byte for byte as it was.
    QCOMPARE(testfiles::bytesOf(site.model(QStringLiteral("M03")).record), testfiles::bytesOf(m03.record));
    // The plan holds two changes; passing the saved names keeps those of M01 alone.
    const QJsonArray applied = plan.changesJson(r.saved);
    QCOMPARE(applied.size(), 1);
    QCOMPARE(applied[0].toObject().value("name").toString(), QStringLiteral("M01"));
}

void TestExcelImport::workbookSavedByLibreOfficeReadsTheSame()
{
    if (!officecheck::haveLibreOffice())
        QSKIP("LibreOffice is not installed (scripts/setup installs it)");
    Site site;
    const QString book
        = edited(site, QStringLiteral("edited.xlsx"), {{4, ColTestPos, QStringLiteral("新位置")}});
    // A folder of its own, because the converted file keeps the name edited.xlsx and must not land
    // on its source.
    const QString out = site.dir.filePath(QStringLiteral("lo"));
    QVERIFY(QDir().mkpath(out));
    // The client's office suite opens and saves it again: its own strings table, styles, widths.
    QVERIFY(officecheck::convert({book}, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), out));
    const ExcelImport::Plan plan = planOf(site, out + QStringLiteral("/edited.xlsx"));
    QVERIFY2(plan.ok, qPrintable(plan.error));
    // Exactly one change: the edit came through, and every other imported cell still equals the
    // project after the suite rewrote it.
    QCOMPARE(plan.changes.size(), 1);
    QCOMPARE(plan.changes[0].to, QVariant(QStringLiteral("新位置")));
}

QTEST_MAIN(TestExcelImport)
#include "tst_ExcelImport.moc"
