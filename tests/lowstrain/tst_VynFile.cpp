// SPDX-License-Identifier: GPL-3.0-or-later
// The .vyn reader: where the records are, what a short or hostile file gives, the samples of a
// record.
#include "TestFiles.h"
#include "lowstrain/VynFile.h"
#include "samplegen/SampleVynFile.h"

#include <QBuffer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Counts the reads that start at or past the end of the data: the reader must make none.
class WatchedBuffer : public QBuffer {
public:
    int readsPastEnd = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // A position equal to size() counts as well, because no byte is left there.
        if (pos() >= size())
            ++readsPastEnd;
        return QBuffer::readData(data, maxSize);
    }
};

// Reads the bytes as if they were a file and, if asked, reports how many reads began at or past
// the end.
FileResult readBytes(VynFile& file, const QByteArray& bytes, int* readsPastEnd = nullptr)
{
    WatchedBuffer buffer;
    // Has to come before open(): QBuffer ignores setData() on an open device.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const FileResult r = file.read(buffer);
    if (readsPastEnd)
        *readsPastEnd = buffer.readsPastEnd;
    return r;
}

// Stores k in bytes 302 and 303, low byte first: 32767 becomes ff 7f and -1 becomes ff ff. The
// header is taken by value, so the caller's array is unchanged; it must hold at least 304 bytes.
QByteArray withRecordIndex(QByteArray header, int k)
{
    header[302] = char(k & 0xff);
    header[303] = char((k >> 8) & 0xff);
    return header;
}

} // namespace

class tst_VynFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void indexZeroReadsOneRecordAt33792()
    {
        QByteArray bytes = withRecordIndex(QByteArray(1024, '\0'), 0);
        bytes.append(QByteArray(33792 - 1024, 'x')); // skipped
        QByteArray record(VynFile::kRecordSize, '\0');
        // The step of 7 runs through all 256 byte values before repeating, so a record read a few
        // bytes too early or late would not match.
        for (int i = 0; i < record.size(); ++i)
            record[i] = char(i * 7 + 1);
        bytes.append(record);
        // Index 0 promises one record, so these bytes must not be taken for the start of a second.
        bytes.append(QByteArray(100, 'y')); // past the one record
        VynFile file;
        QVERIFY(readBytes(file, bytes).ok());
        QCOMPARE(VynFile::firstRecordOffset(0), qint64(33792));
        QCOMPARE(file.records().size(), 1);
        QCOMPARE(file.records().first(), record);
    }

    // k + 1 records one after another; a file cut inside the last one still gives it, zero-filled
    // from the cut.
    void shortFileZeroFillsTheLastRecord()
    {
        samplegen::SampleVynFile gen;
        gen.recordIndex = 1;
        const QByteArray whole = gen.toBytes();
        const qint64 first = VynFile::firstRecordOffset(1);
        QCOMPARE(qint64(whole.size()), first + 2 * VynFile::kRecordSize);
        // Keeps the header, the whole first record and 1000 bytes of the second.
        const int cut = int(first + VynFile::kRecordSize + 1000);
        VynFile file;
        QVERIFY(readBytes(file, whole.left(cut)).ok());
        QVERIFY(file.isHeaderComplete());
        QCOMPARE(file.header().pileNo(), QStringLiteral("P01"));
        QCOMPARE(file.records().size(), 2);
        QCOMPARE(file.records()[0], whole.mid(int(first), VynFile::kRecordSize));
        const QByteArray second = file.records()[1];
        // The cut record still has full size: its first 1000 bytes come from the file and the
        // remainder is zero.
        QCOMPARE(second.size(), VynFile::kRecordSize);
        QCOMPARE(second.left(1000), whole.mid(int(first) + VynFile::kRecordSize, 1000));
        QCOMPARE(second.mid(1000), QByteArray(VynFile::kRecordSize - 1000, '\0'));
    }

    // What the header promises decides nothing on its own: records are read as far as the file
    // holds them, and never from past its end.
    void recordCountComesFromTheFile_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("records");
        QTest::newRow("k 32767, header only") << 32767 << 1024 << 0;
        // For so high an index the records would start beyond these 200000 bytes, so there are
        // none to read.
        QTest::newRow("k 32767, 200 kB") << 32767 << 200000 << 0;
        QTest::newRow("k 5, two records held")
            << 5 << int(VynFile::firstRecordOffset(5)) + 2 * VynFile::kRecordSize << 2;
        // A single byte is enough for a record, which is then filled up with zeros.
        QTest::newRow("k 5, one byte of the first") << 5 << int(VynFile::firstRecordOffset(5)) + 1 << 1;
        QTest::newRow("k 5, ends before the records") << 5 << int(VynFile::firstRecordOffset(5)) << 0;
        // A negative index promises nothing, and the bytes after the header are left alone.
        QTest::newRow("k -1") << -1 << 300000 << 0;
        QTest::newRow("k -32768") << -32768 << 300000 << 0;
    }
    void recordCountComesFromTheFile()
    {
        QFETCH(int, k);
        QFETCH(int, size);
        QFETCH(int, records);
        QByteArray bytes = withRecordIndex(QByteArray(1024, '\0'), k);
        // The size column covers the whole file, so it must be at least 1024; at exactly that
        // nothing is added.
        bytes.append(QByteArray(size - 1024, '\x5a'));
        VynFile file;
        // Starts at -1, so the 0 expected below must have been written by the helper.
        int readsPastEnd = -1;
        QVERIFY(readBytes(file, bytes, &readsPastEnd).ok());
        QCOMPARE(file.records().size(), records);
        QCOMPARE(readsPastEnd, 0);
        // The promise is kept apart from the records found: 32767 gives 32768, one more than a
        // signed 16-bit number holds.
        QCOMPARE(file.promisedRecordCount(), k >= 0 ? k + 1 : 0);
    }

    // A file shorter than its header loads what it has; the rest of the header reads as zero.
    void shortHeaderLoadsWhatItHas()
    {
        samplegen::SampleVynFile gen;
        // The diameter lies in bytes 158 and 159, so it is the last field present; the length
        // starts at 160 and reads as zero.
        gen.truncateTo = 160; // up to the pile diameter
        VynFile file;
        QVERIFY(readBytes(file, gen.toBytes()).ok());
        QVERIFY(!file.isHeaderComplete());
        QCOMPARE(file.fileSize(), qint64(160));
        // The header is padded to full size, so every field offset stays within the array.
        QCOMPARE(file.header().bytes().size(), 1024);
        QCOMPARE(file.header().projectName(), gen.projectName);
        QCOMPARE(file.header().pileShape(), 0);
        QCOMPARE(file.header().pileDiameter(), 800);
        QCOMPARE(file.header().pileLength(), 0);
        QCOMPARE(file.records().size(), 0);
    }

    void missingFileFailsAndKeepsWhatWasRead()
    {
        QTemporaryDir dir;
        const QString path
            = testfiles::writeGenerated(dir, QStringLiteral("P01.vyn"), samplegen::SampleVynFile());
        VynFile file;
        QVERIFY(file.read(path).ok());
        // Uses the same object again with a name that does not exist. The failed read must leave
        // the header and the three records of P01 in place.
        const FileResult r = file.read(dir.filePath(QStringLiteral("P09.vyn")));
        QCOMPARE(r.code(), FileResult::OpenFailed);
        QCOMPARE(r.message(), QStringLiteral("文件打开失败，请重试！"));
        QCOMPARE(file.header().pileNo(), QStringLiteral("P01"));
        QCOMPARE(file.records().size(), 3);
    }

    void recordSamples_data()
    {
        QTest::addColumn<int>("sampleNum");
        QTest::addColumn<int>("count");
        QTest::newRow("1024") << 1024 << 1024;
        QTest::newRow("8192, the whole record") << 8192 << 8192;
        // The header's count is held to what a record can contain: 20000 gives 8192, and -4 gives
        // none.
        QTest::newRow("above 8192") << 20000 << 8192;
        QTest::newRow("negative") << -4 << 0;
    }
    void recordSamples()
    {
        QFETCH(int, sampleNum);
        QFETCH(int, count);
        QByteArray record(VynFile::kRecordSize, '\0');
        // Samples are signed 32-bit numbers, low byte first: 10 27 00 00 is 0x2710, which is
        // 10000.
        const unsigned char first[] = {0xfe, 0xff, 0xff, 0xff, 0x10, 0x27, 0x00, 0x00}; // -2, 10000
        std::memcpy(record.data(), first, sizeof first);
        const QVector<int> s = VynFile::recordSamples(record, sampleNum);
        QCOMPARE(s.size(), count);
        // The negative count gives an empty vector, which must not be indexed.
        if (count >= 2) {
            QCOMPARE(s[0], -2);
            QCOMPARE(s[1], 10000);
        }
    }

    // The generator's waves come back sample for sample.
    void generatedWavesReadBack()
    {
        samplegen::SampleVynFile gen;
        VynFile file;
        QVERIFY(readBytes(file, gen.toBytes()).ok());
        QCOMPARE(file.records().size(), gen.recordIndex + 1);
        // The sample count comes from the header just read, so this checks the header, the record
        // offsets and the decoding together.
        for (int r = 0; r < file.records().size(); ++r)
            QCOMPARE(
                VynFile::recordSamples(file.records()[r], file.header().sampleNum()), gen.synthesiseWave(r));
    }
};

// The reader needs no widgets, so this main() creates a QCoreApplication and runs without a
// display.
QTEST_GUILESS_MAIN(tst_VynFile)
#include "tst_VynFile.moc"
