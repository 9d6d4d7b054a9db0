// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "base/Gb18030.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/TestDataFile.h"
#include "samplegen/SampleDataFile.h"
#include "samplegen/SampleProject.h"

#include <QBuffer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <cstring>

using samplegen::SampleModel;
using samplegen::SampleProject;

namespace {

using testfiles::readBytes;
using testfiles::readFile;

// A model of wave 0 of a generated data file.
SampleModel sampleModel(const QString& name, int sampleNum = 256)
{
    // The record and samples go through the data file's bytes and its reader, so the model starts
    // from what the program would have read and not from the generator's own numbers.
    samplegen::SampleDataFile gen;
    gen.sampleNum = sampleNum;
    gen.testNo = name;
    TestDataFile file;
    readBytes(file, gen.toBytes());
    return SampleProject::modelFromWave(name, file.record(), file.blocks()[0]->data());
}

} // namespace

// Tests reading and writing of project files, mostly on files the sample generator builds in
// memory. The layout they pin down is a 22-byte header, the 1024-byte info block, a 4-byte count
// at 1046, 512 entries of 40 bytes from 1050, and the model blocks from 21530 on (1050 + 512 *
// 40). Opening a project reads the header, block and entries; a model's samples are fetched later
// through the offset in its entry. Each test builds its own objects and files.
class tst_ProjectFile : public QObject {
    Q_OBJECT
private slots:
    // Test mode moves the standard writable locations to test directories, so a run cannot touch
    // the user's own settings or data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void readsAProject_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("header");
        // The header has the magic in bytes 0 to 7, the kind tag in 17 to 20 and a space at 21.
        // The rows vary the letter case of magic and tag and the text between them, none of which
        // may stop the file from being recognised.
        QTest::newRow("abp") << 0 << QByteArray("quorvane V5.0A   AABP ");
        QTest::newRow("acp, capitals") << 1 << QByteArray("QUORVANE V5.0A   AACP ");
        QTest::newRow("agp, lower tag") << 2 << QByteArray("QuorVane 20240826aagp ");
    }
    void readsAProject()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, header);
        SampleProject gen;
        gen.kind = kind;
        gen.header = header;
        gen.testPoints = QStringList{QStringLiteral("T1"), QStringLiteral("锚杆2"), QStringLiteral("T3")};
        // The models are saved in another order than the table lists them, and with different
        // lengths, so table order and file order cannot be confused below.
        gen.models = {sampleModel(QStringLiteral("T3")), sampleModel(QStringLiteral("T1"), 100)};
        ProjectFile project;
        QVERIFY(readBytes(project, gen.toBytes()).ok());
        QVERIFY(project.isValid());
        QCOMPARE(int(ProjectFile::kindFromHeader(project.header())), kind);
        QCOMPARE(project.header(), header);
        QCOMPARE(project.testedNum(), 3);
        QCOMPARE(project.testPointNames(), QStringList({"T1", "锚杆2", "T3"}));
        QCOMPARE(project.modelNames(), QStringList({"T1", "T3"})); // table order
        QCOMPARE(project.block().text(ProjectInfoBlock::ProjectName), QStringLiteral("示例边坡锚固工程"));
        // T3 is entry 2 but was saved first, so it starts at 21530. T1 is entry 0 and follows T3's
        // block, whose size depends on T3's 256 samples and not on T1's 100.
        QCOMPARE(int(project.entry(2).nModelOffset), int(ProjectFile::kModelsOffset)); // saved first
        QCOMPARE(int(project.entry(0).nModelOffset),
            int(ProjectFile::kModelsOffset + ProjectFile::modelBlockSize(256)));
        QCOMPARE(int(project.entry(1).bHasModel), 0);
    }

    void emptyProjectFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("site.abp"));
        ProjectInfoBlock block = SampleProject::defaultBlock();
        QVERIFY(ProjectFile::createProjectFile(path, "QUORVANE V5.0A   AABP ", block).ok());
        const QByteArray bytes = readFile(path);
        // An empty project already has its full table: 22 + 1024 + 4 + 512 * 40 = 21530 bytes.
        // Everything from the count on is zero, so later writers can fill entries in place and put
        // the first model at the end.
        QCOMPARE(bytes.size(), 21530);
        QCOMPARE(bytes.left(22), QByteArray("QUORVANE V5.0A   AABP "));
        QCOMPARE(std::memcmp(bytes.constData() + 22, &block, 1024), 0);
        QCOMPARE(bytes.mid(1046), QByteArray(21530 - 1046, '\0'));

        ProjectFile project;
        QVERIFY(project.read(path).ok());
        QVERIFY(project.isValid());
        QCOMPARE(project.path(), path);
        QCOMPARE(project.testedNum(), 0);
        QVERIFY(project.testPointNames().isEmpty());
        QVERIFY(project.modelNames().isEmpty());

        // The member form writes this object's header and block (or the one given).
        block.setText(ProjectInfoBlock::Tester, QStringLiteral("张三"));
        QVERIFY(project.createProjectFile(dir.filePath(QStringLiteral("b.abp")), &block).ok());
        QVERIFY(project.read(dir.filePath(QStringLiteral("b.abp"))).ok());
        QCOMPARE(project.block().text(ProjectInfoBlock::Tester), QStringLiteral("张三"));

        // The parent directories are not made for the caller; a path inside a missing directory is
        // a write failure.
        QCOMPARE(ProjectFile::createProjectFile(
                     dir.filePath(QStringLiteral("no/such/dir.abp")), QByteArray(), block)
                     .code(),
            FileResult::WriteFailed);
    }

    void headerThatFailsTheTestKeepsThePreviousProject_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("wrong magic") << QByteArray("QUORVANX V5.0A   AABP ");
        QTest::newRow("data file tag") << QByteArray("QUORVANE V5.0A   AABD ");
        QTest::newRow("no space at 21") << QByteArray("QUORVANE V5.0A   AABPX");
        // The explicit length keeps the bytes after the NUL, which would otherwise end the
        // literal. Tag and final space are in their right places, so only the NUL at byte 8 can
        // make this header fail.
        QTest::newRow("NUL before the tag") << QByteArray("QUORVANE\0V5.0A   AABP ", 22);
        QTest::newRow("empty") << QByteArray(22, '\0');
    }
    void headerThatFailsTheTestKeepsThePreviousProject()
    {
        QFETCH(QByteArray, header);
        SampleProject good;
        good.testPoints = QStringList{QStringLiteral("A1"), QStringLiteral("A2")};
        ProjectFile project;
        QVERIFY(readBytes(project, good.toBytes()).ok());

        SampleProject bad;
        bad.header = header;
        bad.testPoints = QStringList{QStringLiteral("B1")};
        // A header that fails the test is not a read error: the result is still ok and only
        // isValid() turns false. The rejected header replaces the old one, while the test points
        // stay those of the previous project. A caller must therefore check isValid() as well as
        // the result.
        QVERIFY(readBytes(project, bad.toBytes()).ok());
        QVERIFY(!project.isValid());
        QCOMPARE(project.header(), header);
        QCOMPARE(project.testPointNames(), QStringList({"A1", "A2"}));
    }

    void testedNumOutOfRangeIsRefused_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("ok");
        // The table has room for 512 entries, so 512 is the last count accepted and 513 the first
        // refused. A negative count must be refused as well, not taken as an empty table.
        QTest::newRow("-1") << -1 << false;
        QTest::newRow("513") << 513 << false;
        QTest::newRow("huge") << 0x7fffffff << false;
        QTest::newRow("512") << 512 << true;
    }
    void testedNumOutOfRangeIsRefused()
    {
        QFETCH(int, count);
        QFETCH(bool, ok);
        SampleProject good;
        good.testPoints = QStringList{QStringLiteral("A1")};
        ProjectFile project;
        QVERIFY(readBytes(project, good.toBytes()).ok());
        SampleProject gen;
        gen.testPoints = QStringList{QStringLiteral("B1")};
        gen.testedNumOverride = count;
        const FileResult r = readBytes(project, gen.toBytes());
        QCOMPARE(r.ok(), ok);
        if (ok) {
            // The stored count decides how many entries are taken, not how many have a name: one
            // is filled and the other 511 read as empty names.
            QCOMPARE(project.testedNum(), 512);
            QCOMPARE(project.testPointNames().first(), QStringLiteral("B1"));
            QCOMPARE(project.testPointNames().last(), QString()); // zero entries
        } else {
            // Unlike a bad header, a bad count is a read error. The message names the number
            // found, and the project read before stays in place.
            QCOMPARE(r.code(), FileResult::BadTestedNum);
            QVERIFY(r.message().contains(QString::number(count)));
            QCOMPARE(project.testPointNames(), QStringList({"A1"}));
        }
    }

    void shortFileReadsAsZero()
    {
        SampleProject gen;
        gen.testPoints = QStringList{QStringLiteral("T1"), QStringLiteral("T2")};
        // T2's entry starts at 1090. Ten bytes of it hold the whole name, and the missing rest
        // counts as zero.
        gen.truncateTo = 1050 + 40 + 10; // T2's entry cut after its first bytes
        ProjectFile project;
        QVERIFY(readBytes(project, gen.toBytes()).ok());
        QCOMPARE(project.testPointNames(), QStringList({"T1", "T2"}));
        // With one byte left the entry still counts, but its name is empty, because the name does
        // not begin at the entry's first byte.
        gen.truncateTo = 1050 + 40 + 1;
        QVERIFY(readBytes(project, gen.toBytes()).ok());
        QCOMPARE(project.testPointNames(), QStringList({"T1", ""}));
        gen.truncateTo = 1040; // the count is not reached: 0
        QVERIFY(readBytes(project, gen.toBytes()).ok());
        QCOMPARE(project.testedNum(), 0);
    }

    void modelBlockRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.abp"));
        SampleProject gen;
        gen.testPoints = QStringList{QStringLiteral("T1"), QStringLiteral("T2")};
        SampleModel m = sampleModel(QStringLiteral("T2"), 300);
        m.record.nFlawNum = 2;
        m.record.flaws[1].nStart = 120;
        m.record.dAmpRatio = 0.3125;
        gen.models = {m};
        QVERIFY(gen.write(path));
        // The block has its reserved zero bytes behind the values.
        QCOMPARE(readFile(path).size(), int(21530 + ProjectFile::modelBlockSize(300)));

        ProjectFile project;
        QVERIFY(project.read(path).ok());
        ProjectFile::ModelBlock block;
        QVERIFY(project.readModel(QStringLiteral("t2"), block).ok()); // without regard to case
        QCOMPARE(block.sampleCount(), 300);
        QCOMPARE(block.values, m.values);
        // The 300 samples are followed by two more values, at 300 and 301, so a block carries
        // sampleCount() + 2 values. Code that copies only the samples would lose them.
        QCOMPARE(block.values[301], 500000);
        QCOMPARE(std::memcmp(&block.record, &m.record, sizeof m.record), 0);
        const SharedWaveBlock wave = block.toWaveBlock();
        // The wave block takes over the two extra values too and reads as zero behind them.
        QCOMPARE(wave->data()[299], m.values[299]);
        QCOMPARE(wave->data()[301], 500000);
        QCOMPARE(wave->data()[302], 0);

        // The writer's bytes are the reader's layout.
        QCOMPARE(ProjectFile::modelBlockBytes(m.record, m.values.constData()),
            readFile(path).mid(21530, int(ProjectFile::modelBlockSize(300))));
        // A point listed without a model and a name not in the table give the same code, so a
        // caller cannot tell them apart by it.
        QCOMPARE(project.readModel(QStringLiteral("T1"), block).code(), FileResult::NoModel);
        QCOMPARE(project.readModel(QStringLiteral("T9"), block).code(), FileResult::NoModel);
        // Samples are not kept from read(): readModel opens the file at path() when it is called,
        // so a project whose file has gone can still list its names but not load a model.
        project.setPath(dir.filePath(QStringLiteral("gone.abp")));
        QCOMPARE(project.readModel(QStringLiteral("T2"), block).code(), FileResult::OpenFailed);
    }

    void badModelBlocks_data()
    {
        QTest::addColumn<int>("offset"); // INT_MIN: the real one
        QTest::addColumn<int>("sampleNum"); // stored nSampleNum, -1: the real one
        QTest::addColumn<int>("truncateBy"); // bytes cut off the end
        QTest::addColumn<int>("code");
        QTest::newRow("fine") << INT_MIN << -1 << 0 << int(FileResult::Ok);
        // For 100 samples there are 102 values of 4 bytes, 408 in all, with reserved zeros behind
        // them. Cutting 8 * 102 / 2 = 408 bytes takes only reserved ones, so the block still
        // reads.
        QTest::newRow("reserved bytes missing is fine")
            << INT_MIN << -1 << 8 * 102 / 2 << int(FileResult::Ok);
        QTest::newRow("offset past the end") << 900000 << -1 << 0 << int(FileResult::ModelOutOfFile);
        // The offset lies 660 bytes before the end of the file, 20 too few for the 680-byte
        // record.
        QTest::newRow("record cut") << 21530 + 20 + int(ProjectFile::modelBlockSize(100)) - 680 << -1 << 0
                                    << int(FileResult::ModelOutOfFile);
        QTest::newRow("negative offset") << -40 << -1 << 0 << int(FileResult::ModelOutOfFile);
        // 4000 is an allowed count, so this row reaches the check against the file's length: 4002
        // values need 16008 bytes and the block has far fewer behind its record.
        QTest::newRow("samples past the end") << INT_MIN << 4000 << 0 << int(FileResult::ModelOutOfFile);
        // This cuts 412 bytes, the 408 reserved ones and 4 more, so exactly the last value is
        // missing.
        QTest::newRow("samples cut") << INT_MIN << -1 << 8 * 102 - 4 * 102 + 4
                                     << int(FileResult::ModelOutOfFile);
        // The file is too short for this count as well, so the code shows that the count is
        // checked before the length.
        QTest::newRow("8193 samples") << INT_MIN << 8193 << 0 << int(FileResult::TooManySamples);
        // -2 stands for a stored 0xFFFFFFFF. Adding the two extra values in 32 bits would wrap it
        // to 1, which is why the count must be refused before a size is worked out from it.
        QTest::newRow("huge count") << INT_MIN << -2 << 0 << int(FileResult::TooManySamples);
    }
    void badModelBlocks()
    {
        QFETCH(int, offset);
        QFETCH(int, sampleNum);
        QFETCH(int, truncateBy);
        QFETCH(int, code);
        SampleProject gen;
        gen.testPoints = QStringList{QStringLiteral("T1")};
        SampleModel m = sampleModel(QStringLiteral("T1"), 100);
        if (sampleNum != -1)
            m.record.nSampleNum = std::uint32_t(sampleNum == -2 ? 0xFFFFFFFFu : std::uint32_t(sampleNum));
        m.offsetOverride = offset;
        gen.models = {m};
        const QByteArray bytes = gen.toBytes();
        QBuffer buffer;
        buffer.setData(bytes.left(bytes.size() - truncateBy));
        buffer.open(QIODevice::ReadOnly);
        ProjectFile project;
        // Opening the project succeeds even with a bad offset in the entry; the fault shows only
        // when that model is read.
        QVERIFY(project.read(buffer).ok());
        ProjectFile::ModelBlock block;
        const FileResult r = ProjectFile::readModelBlock(buffer, project.entry(0).nModelOffset, block);
        QCOMPARE(int(r.code()), code);
        QCOMPARE(r.message().isEmpty(), r.ok());
    }

    void flawCountIsClamped_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("read");
        // The count is brought into 0 to 10 instead of failing the read: -3 becomes 0 and 11
        // becomes 10.
        QTest::newRow("-3") << -3 << 0;
        QTest::newRow("4") << 4 << 4;
        QTest::newRow("10") << 10 << 10;
        QTest::newRow("11") << 11 << 10;
        QTest::newRow("huge") << 0x40000000 << 10;
    }
    void flawCountIsClamped()
    {
        QFETCH(int, stored);
        QFETCH(int, read);
        SampleProject gen;
        gen.testPoints = QStringList{QStringLiteral("T1")};
        SampleModel m = sampleModel(QStringLiteral("T1"), 10);
        m.record.nFlawNum = stored;
        gen.models = {m};
        QBuffer buffer;
        buffer.setData(gen.toBytes());
        buffer.open(QIODevice::ReadOnly);
        ProjectFile::ModelBlock block;
        QVERIFY(ProjectFile::readModelBlock(buffer, ProjectFile::kModelsOffset, block).ok());
        QCOMPARE(int(block.record.nFlawNum), read);
        // The number as stored is kept beside the clamped one, so a caller can still see that they
        // differ.
        QCOMPARE(int(block.nStoredFlawNum), stored);
    }

    void writersPutPartsAtTheirOffsets()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.acp"));
        QVERIFY(ProjectFile::createProjectFile(path, "QUORVANE V5.0A   AACP ", SampleProject::defaultBlock())
                    .ok());
        const QByteArray before = readFile(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The entry, the count and the model block are written by separate calls that must agree:
        // the entry points to 21530, where the block goes, and the count of 4 makes slot 3 visible
        // to the reader.
        const TestPointEntry e = ProjectFile::makeEntry(QStringLiteral("T7"), true, 21530);
        QVERIFY(ProjectFile::writeEntry(file, 3, e));
        QVERIFY(ProjectFile::writeTestedNum(file, 4));
        // Slots run from 0 to 511; slot 512 would lie where the first model block starts.
        QVERIFY(!ProjectFile::writeEntry(file, 512, e));
        const SampleModel m = sampleModel(QStringLiteral("T7"), 50);
        QVERIFY(ProjectFile::writeModelBlock(file, 21530, m.record, m.values.constData()));
        // Closing flushes the file's buffer before it is read again by path.
        file.close();

        const QByteArray after = readFile(path);
        QCOMPARE(after.size(), int(21530 + ProjectFile::modelBlockSize(50)));
        QCOMPARE(after.left(1046), before.left(1046));
        QCOMPARE(after.mid(1046, 4), QByteArray("\x04\0\0\0", 4));
        QCOMPARE(after.mid(1050, 120), before.mid(1050, 120));
        // Slot 3 is at 1050 + 3 * 40 = 1170 and ends at 1210. The comparisons around it show that
        // the neighbouring slots keep their bytes.
        QCOMPARE(after.mid(1170, 40), QByteArray(reinterpret_cast<const char*>(&e), 40));
        QCOMPARE(after.mid(1210, 21530 - 1210), before.mid(1210));

        ProjectFile project;
        QVERIFY(project.read(path).ok());
        // The three unused slots before T7 count as test points with empty names.
        QCOMPARE(project.testPointNames(), QStringList({"", "", "", "T7"}));
        QCOMPARE(project.findEntry(QStringLiteral("t7")), 3);
        QCOMPARE(project.findEntry(QStringLiteral("t7"), Qt::CaseSensitive), -1);
        ProjectFile::ModelBlock block;
        QVERIFY(project.readModel(QStringLiteral("T7"), block).ok());
        QCOMPARE(block.values, m.values);
    }

    void entryNamesAreCutToThirtyTwoBytes()
    {
        const TestPointEntry e = ProjectFile::makeEntry(QString(40, QLatin1Char('n')), false, 0);
        QCOMPARE(ProjectFile::entryName(e), QString(32, QLatin1Char('n')));
        // The field has 35 bytes but only 32 are filled, so a written name always has its NUL.
        QCOMPARE(e.szName[32], '\0');
        QCOMPARE(e.szName[34], '\0');
        // A stored name filling all 35 bytes without a NUL is taken to the field's end.
        TestPointEntry full = e;
        // Reading has to stop at the field's end by length, since with no NUL a plain string read
        // would run on into whatever follows.
        std::memset(full.szName, 'x', sizeof full.szName);
        QCOMPARE(ProjectFile::entryName(full), QString(35, QLatin1Char('x')));
    }

    void kinds()
    {
        // The suffix matches in either case, with or without the dot, and a data suffix gives the
        // same kind as its project suffix. The way back always includes the dot.
        QCOMPARE(ProjectFile::kindFromSuffix(QStringLiteral("ABP")), ProjectFile::AnchorBolt);
        QCOMPARE(ProjectFile::kindFromSuffix(QStringLiteral(".acd")), ProjectFile::AnchorCable);
        QCOMPARE(ProjectFile::kindFromSuffix(QStringLiteral("agp")), ProjectFile::Column);
        QCOMPARE(ProjectFile::kindFromSuffix(QStringLiteral("vyp")), ProjectFile::UnknownKind);
        QCOMPARE(ProjectFile::projectSuffix(ProjectFile::Column), QStringLiteral(".agp"));
        QCOMPARE(ProjectFile::dataSuffix(ProjectFile::AnchorCable), QStringLiteral(".acd"));
        QCOMPARE(ProjectFile::kindTag(ProjectFile::AnchorBolt), QByteArray("AABP"));
    }
};

QTEST_GUILESS_MAIN(tst_ProjectFile)
#include "tst_ProjectFile.moc"
