// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "base/Gb18030.h"
#include "datafiles/TestDataFile.h"
#include "samplegen/SampleDataFile.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using samplegen::SampleDataFile;

namespace {

// Checks how TestDataFile decodes instrument files: header texts and words, sample scaling,
// automatic marks, size limits and where a test point's file is looked for. Most tests set a few
// fields of a SampleDataFile, turn it into bytes and read those back, so the expected values come
// from the same generator object. Several read twice into one TestDataFile, because what a failed
// read leaves behind depends on the failure: a refused file clears the old data, one that cannot
// be opened keeps it. Mark tests skip the file and hand a bare wave to findHead().
TestDataFile::HeadMarks marksOf(const QVector<std::int32_t>& wave, const AcqParams& acq, int head = 0)
{
    return TestDataFile::findHead(wave.constData(), wave.size(), acq, head);
}

using testfiles::readBytes;

} // namespace

// Holds no data of its own; the tests build their generator and reader locally and do not depend
// on the order they run in.
class tst_TestDataFile : public QObject {
    Q_OBJECT
private slots:
    // Keeps the standard paths away from the user's real ones during the run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // One set of expectations serves both rows: the layout may change where things lie in the
    // file, not what the record ends up holding.
    void readsBothLayouts_data()
    {
        QTest::addColumn<bool>("newLayout");
        QTest::newRow("old") << false;
        QTest::newRow("new") << true;
    }
    void readsBothLayouts()
    {
        QFETCH(bool, newLayout);
        // The values below differ from the reset ones, such as 4600 against 4700 for the velocity
        // and 7000 against 6000 for the upper frequency, so a field that was not read cannot pass
        // by chance.
        SampleDataFile gen;
        gen.newLayout = newLayout;
        gen.testNo = QStringLiteral("A-17");
        gen.testDate = QStringLiteral("2026-12-30");
        gen.testPos = QStringLiteral("K12+300左侧边坡");
        gen.sampleNum = 1024;
        gen.rateCode = 1;
        gen.freqHigh = 7000;
        gen.freqLow = 1200;
        gen.designLen = 4000;
        gen.v1 = 5100;
        gen.v2 = 4600;
        // The top bit is set on purpose: 0xBEEF must come out as 48879, where sign extension would
        // give -16657.
        gen.word27 = 0xBEEF;
        // Fractional on purpose: the record holds whole numbers and must cut this to 1234, not
        // round it to 1235.
        gen.fileParam = 1234.9;
        // Stored as 65534 in the unsigned word; the reader has to take it as signed to get -2
        // back, unlike word 27, which stays unsigned.
        gen.words[25] = std::uint16_t(-2); // the instrument's tube mark is signed
        const QByteArray bytes = gen.toBytes();
        // A 512-byte header and then six waves of 1024 two-byte samples: 512 + 12288 = 12800.
        QCOMPARE(bytes.size(), 512 + 6 * 1024 * 2);

        TestDataFile file;
        const FileResult r = readBytes(file, bytes);
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(file.isNewDataFormat(), newLayout);
        QCOMPARE(file.waveCount(), 6);
        QCOMPARE(file.sampleCount(), 1024);

        const AcqParams& acq = file.acq();
        QCOMPARE(acq.nSampleRate, 200000u);
        QCOMPARE(acq.nSampleNum, 1024u);
        QCOMPARE(acq.nFreqHigh, 7000u);
        QCOMPARE(acq.nFreqLow, 1200u);
        QCOMPARE(acq.nDesignLen, 4000u);
        // The two velocities from the file go to the acquisition parameters only. The record's
        // nFreeSegV and nConcreteSegV keep 5180 and 4700, as checked further down.
        QCOMPARE(acq.nFreeSegVFile, 5100u);
        QCOMPARE(acq.nWaveVelocity, 4600u);

        const ModelRecord& rec = file.record();
        QCOMPARE(quint32(rec.nSampleNum), 1024u);
        QCOMPARE(quint32(rec.nWaveNum), 6u);
        QCOMPARE(qint32(rec.nHeaderWord27), 0xBEEF); // zero-extended
        QCOMPARE(quint32(rec.nDesignLen), 4000u);
        QCOMPARE(quint32(rec.nSampleRate), 200000u);
        QCOMPARE(quint32(rec.nFileParam), 1234u);
        QCOMPARE(qint32(rec.nTubePos), -2);
        QCOMPARE(float(rec.fCompactness), 90.0f);
        QCOMPARE(int(rec.nQualityGrade), 0);
        QCOMPARE(int(rec.nRockGrade), 0);
        QCOMPARE(int(rec.nReserved639), 0);
        QCOMPARE(qint32(rec.nFlawNum), 0);
        // untouched by the read: the reset values
        QCOMPARE(quint32(rec.nFreeSegV), 5180u);
        QCOMPARE(quint32(rec.nConcreteSegV), 4700u);
        QCOMPARE(quint32(rec.nFreqHigh), 6000u);
        QCOMPARE(QString::fromLatin1(rec.szTestNo), QStringLiteral("A-17"));
        QCOMPARE(QString::fromLatin1(rec.szTestDate), QStringLiteral("2026-12-30"));
        QCOMPARE(fromGb18030(rec.szTestPos, 40), QStringLiteral("K12+300左侧边坡"));

        // Samples, converted, in the arrays and in the blocks with 0 and the rate behind them.
        QCOMPARE(file.blocks().size(), 6);
        // A block is the wave followed by two more values, so 1024 samples need 1026 entries:
        // samples at 0 to 1023, the 0 at 1024 and the rate at 1025.
        for (int w = 0; w < 6; ++w) {
            // Synthesised a second time here, which works only because the generator gives the
            // same wave for the same index and settings as it did in toBytes().
            const QVector<std::int16_t> raw = gen.synthesiseWave(w);
            const std::int32_t* block = file.blocks()[w]->data();
            for (int i = 0; i < 1024; ++i) {
                QCOMPARE(file.wave(w)[i], TestDataFile::convertSample(raw[i]));
                QCOMPARE(block[i], file.wave(w)[i]);
            }
            QCOMPARE(block[1024], 0);
            QCOMPARE(block[1025], 200000);
        }

        // The automatic head finds the start of the pulse; the tail lies the two-way travel time
        // over the design length at word 22's velocity after it.
        QCOMPARE(file.autoMarks().size(), 6);
        // The last wave is taken because the record's three mark positions are compared with it
        // below.
        const TestDataFile::AutoMarks m = file.autoMarks().last();
        QVERIFY2(qAbs(m.head - gen.headIndex) <= 3, qPrintable(QString::number(m.head)));
        QCOMPARE(m.free, m.head);
        // 4000 * 0.002 / 4600 * 200000 is 347.8, cut to 347 before it is added to the head.
        // Rounding to 348 would fail.
        QCOMPARE(int(m.tail), m.head + int(4000 * 0.002 / 4600 * 200000));
        QCOMPARE(qint32(rec.nHeadPos), qint32(m.head));
        QCOMPARE(qint32(rec.nFreePos), qint32(m.free));
        QCOMPARE(qint32(rec.nTailPos), qint32(m.tail));
    }

    // The marker is the digit run 20240826, found both before and after the version text.
    void newLayoutMarkerAnywhereInTheHeaderText()
    {
        QVERIFY(TestDataFile::isNewLayout("X20240826 V5.0A"));
        QVERIFY(TestDataFile::isNewLayout("QUORVANE 5.0A 20240826"));
        // The literal is split because "\0" directly followed by digits would be read as a longer
        // octal escape. The length 17 (8 letters, the NUL, 8 digits) is passed because the array
        // would otherwise end at the NUL and the marker would not be in it at all.
        QVERIFY(!TestDataFile::isNewLayout(QByteArray("QUORVANE\0"
                                                      "20240826",
            17))); // past the NUL
        // Seven digits of the marker are not enough, and a V5.0A version does not make up for it.
        QVERIFY(!TestDataFile::isNewLayout("QUORVANE 2024082 V5.0A"));
    }

    // The rows fix the check as a comparison of text near the end of the header, not of a parsed
    // number: "V4.9" passes while a bare "4.9" fails.
    void versionCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("passes");
        QTest::newRow("V5.0A") << "QUORVANE ABD V5.0A" << true;
        QTest::newRow("V5.0a") << "QUORVANE ABD V5.0a" << true;
        QTest::newRow("V5.1B") << "QUORVANE ABD V5.1B" << true;
        QTest::newRow("V4.3A") << "QUORVANE ABD V4.3A" << false;
        QTest::newRow("V4.9 on its V") << "QUORVANE ABD V4.9" << true;
        QTest::newRow("ends in 5.0") << "QUORVANE 5.0" << true;
        // A kind tag and blanks after the version must not hide it.
        QTest::newRow("kind tag and space") << "QUORVANE V5.0A   AABD " << true;
        QTest::newRow("short, whole") << "5.0" << true;
        QTest::newRow("short, low") << "4.9" << false;
        QTest::newRow("empty") << "" << false;
    }
    void versionCheck()
    {
        QFETCH(QString, text);
        QFETCH(bool, passes);
        QCOMPARE(TestDataFile::passesVersionCheck(text), passes);
    }

    void versionTooLowLoadsNothing()
    {
        SampleDataFile gen;
        gen.header = "QUORVANE ABD V4.3A";
        TestDataFile file;
        // Loads a good file first, so that the checks below show the refused one clearing old
        // waves and texts, not just adding none.
        QVERIFY(readBytes(file, SampleDataFile().toBytes()).ok());
        const FileResult r = readBytes(file, gen.toBytes());
        QCOMPARE(r.code(), FileResult::VersionTooLow);
        QCOMPARE(r.message(), QStringLiteral("无法打开该文件，版本号太低了！"));
        QCOMPARE(file.waveCount(), 0);
        QVERIFY(file.blocks().isEmpty());
        // 1024 is the value a reset record holds, not a count of samples present; waveCount()
        // tells whether anything is loaded.
        QCOMPARE(quint32(file.record().nSampleNum), 1024u); // reset
        QCOMPARE(file.record().szTestNo[0], '\0');
    }

    // The scale is 2000/32767, but the two signs are not mirrored. 100 gives 6.10 and is cut to 6,
    // while -100 gives -6.10 and becomes -5; in the same way full scale is 2000 upwards and -1999
    // downwards. Rounding to nearest, or plain truncation for both signs, breaks these rows.
    void convertSample_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("value");
        QTest::newRow("32767") << 32767 << 2000;
        QTest::newRow("-32768") << -32768 << -1999;
        QTest::newRow("-32767") << -32767 << -1999;
        QTest::newRow("100") << 100 << 6;
        QTest::newRow("-100") << -100 << -5;
        QTest::newRow("1") << 1 << 0;
        QTest::newRow("-1") << -1 << 0;
        QTest::newRow("0") << 0 << 0;
    }
    void convertSample()
    {
        QFETCH(int, raw);
        QFETCH(int, value);
        QCOMPARE(TestDataFile::convertSample(std::int16_t(raw)), value);
    }

    void sampleRateCodes()
    {
        QCOMPARE(TestDataFile::sampleRateFromCode(0), 500000u);
        QCOMPARE(TestDataFile::sampleRateFromCode(1), 200000u);
        QCOMPARE(TestDataFile::sampleRateFromCode(2), 100000u);
        // A third of 1000000, cut to a whole number.
        QCOMPARE(TestDataFile::sampleRateFromCode(3), 333333u);
        SampleDataFile gen;
        gen.rateCode = 3;
        gen.sampleNum = 16;
        TestDataFile file;
        QVERIFY(readBytes(file, gen.toBytes()).ok());
        QCOMPARE(file.acq().nSampleRate, 333333u);
        // With 16 samples the closing 0 is at index 16 and the rate at 17.
        QCOMPARE(file.blocks()[0]->data()[17], 333333);
    }

    // The search takes the first sample that reaches a tenth of the largest magnitude, then steps
    // back down the slope to where the pulse starts. In the last row that sample is 100 at index
    // 4; the walk passes 6, which is 1 above its neighbour, and stops at the second 5, index 2,
    // whose neighbour is equal.
    void findHead_data()
    {
        QTest::addColumn<QVector<std::int32_t>>("wave");
        QTest::addColumn<int>("incoming");
        QTest::addColumn<int>("head");
        // With a threshold of 0 a sample has to count when it equals the threshold, otherwise a
        // silent wave would have no head. The incoming 7 is replaced by 0.
        QTest::newRow("all zero: threshold 0, first sample") << QVector<std::int32_t>{0, 0, 0, 0} << 7 << 0;
        // The threshold is 10 and index 0 already exceeds it, so there is nothing before it to
        // walk back over.
        QTest::newRow("first sample strong") << QVector<std::int32_t>{100, 3, 2, 1} << 7 << 0;
        // With no samples there is nothing to search, and the caller's head comes back unchanged.
        QTest::newRow("empty keeps incoming") << QVector<std::int32_t>{} << 7 << 7;
        // threshold 10: first strong at 5; walk back over the rise 6,4,2 (a>0, a<b, a-p>=1) and stops
        // at index 1 where a=0, b=2 (a<=0, b>=0).
        QTest::newRow("rising edge") << QVector<std::int32_t>{0, 0, 2, 4, 6, 30, 100, 20} << 0 << 1;
        // negative pulse: back while a<=0 and b<0, stops at a=0 followed by b=0... index 2 (a=-1,b=-3)
        // steps, index 1 (a=0,b=-1) steps, loop ends at j=0.
        QTest::newRow("negative start") << QVector<std::int32_t>{0, 0, -1, -3, -50, -100} << 0 << 0;
        // flat positive run: a>0 and a<b but a-p<1 stops.
        QTest::newRow("plateau stops") << QVector<std::int32_t>{0, 5, 5, 6, 100} << 0 << 2;
    }
    void findHead()
    {
        QFETCH(QVector<std::int32_t>, wave);
        QFETCH(int, incoming);
        QFETCH(int, head);
        AcqParams acq;
        // A zero design length adds no travel time, so head, free and tail must all be equal
        // below.
        acq.nDesignLen = 0;
        const TestDataFile::HeadMarks m = marksOf(wave, acq, incoming);
        QCOMPARE(m.head, head);
        QCOMPARE(m.free, head);
        QCOMPARE(m.tail, head);
    }

    void tailIsTheTwoWayTravelTime()
    {
        AcqParams acq;
        acq.nDesignLen = 4000;
        acq.nWaveVelocity = 4700;
        acq.nSampleRate = 500000;
        const QVector<std::int32_t> wave{0, 0, 0, 50, 100};
        // The head is 2: the threshold is 10, index 3 is the first strong sample and the walk
        // stops at the 0 before it. The travel time is 4000 * 0.002 / 4700 * 500000 = 851.06, cut
        // to 851. The tail, 853, is far beyond this five-sample wave: it is not limited to the
        // wave's length, so check it before using it as an index.
        QCOMPARE(marksOf(wave, acq).tail, 2 + 851);
        // No velocity: no travel time to add, the tail stays on the head (no division by zero).
        acq.nWaveVelocity = 0;
        QCOMPARE(marksOf(wave, acq).tail, 2);
        // Length and velocity are now both 0, the 0/0 case, which must also leave the tail on the
        // head.
        acq.nDesignLen = 0;
        QCOMPARE(marksOf(wave, acq).tail, 2);
    }

    void wordTwentyTwoZeroReadsSafely()
    {
        SampleDataFile gen;
        // This is the velocity the tail is computed from, so a zero in the file reaches the
        // division guard through a full read.
        gen.v2 = 0;
        TestDataFile file;
        QVERIFY(readBytes(file, gen.toBytes()).ok());
        for (const auto& m : file.autoMarks())
            QCOMPARE(m.tail, m.head);
    }

    void shortFileReadsAsFarAsItGoes()
    {
        // Cut inside the samples: what the file does not reach is 0.
        SampleDataFile gen;
        gen.sampleNum = 100;
        // Room for 150 samples at 100 per wave: wave 0 takes 100 and wave 1 gets indexes 0 to 49.
        gen.truncateTo = 512 + 2 * 150; // wave 0 whole, half of wave 1
        TestDataFile file;
        QVERIFY(readBytes(file, gen.toBytes()).ok());
        // The wave count follows the header, not the bytes present, so waves the file never
        // reaches still exist and can be indexed.
        QCOMPARE(file.waveCount(), 6);
        const QVector<std::int16_t> raw1 = gen.synthesiseWave(1);
        QCOMPARE(file.wave(1)[49], TestDataFile::convertSample(raw1[49]));
        QCOMPARE(file.wave(1)[50], 0);
        for (int w = 2; w < 6; ++w)
            for (int i = 0; i < 100; ++i)
                QCOMPARE(file.wave(w)[i], 0);
        // Six waves of 100 were promised and 150 samples came: 450 are missing. The read still
        // succeeds, so this count is the sign that a file was cut.
        QCOMPARE(file.missingSamples(), 600 - 150); // said to the user
        gen.truncateTo = 512 + 2 * 150 + 1; // half a sample more is no sample more
        QVERIFY(readBytes(file, gen.toBytes()).ok());
        QCOMPARE(file.missingSamples(), 600 - 150);
        // -1 switches the cutting off. Reading the whole file into the same object must bring the
        // missing count back to 0.
        gen.truncateTo = -1;
        QVERIFY(readBytes(file, gen.toBytes()).ok());
        QCOMPARE(file.missingSamples(), 0);

        // Cut before the header words: they read as 0, so one wave of no samples.
        gen.truncateTo = 120;
        QVERIFY(readBytes(file, gen.toBytes()).ok());
        // Word 0 holds the number of waves less one, so a missing word, read as 0, means one wave.
        QCOMPARE(file.waveCount(), 1);
        QCOMPARE(file.sampleCount(), 0);
        QCOMPARE(file.acq().nSampleRate, 500000u); // code 0
        QCOMPARE(file.acq().nWaveVelocity, 0u);
        // A reset leaves this text empty, so the "1" was read from the 120 bytes that remain:
        // texts ahead of the cut still count.
        QCOMPARE(QString::fromLatin1(file.record().szTestNo), QStringLiteral("1"));
        // Even a block without samples has its two closing values, here at indexes 0 and 1.
        QCOMPARE(file.blocks()[0]->data()[0], 0);
        QCOMPARE(file.blocks()[0]->data()[1], 500000);

        // An empty file, or one cut inside its header text, has no version to be too low.
        const struct {
            int size;
            const char* message;
        } cut[] = {{0, "无法打开该文件，文件是空的！"}, {10, "无法打开该文件，文件不完整，连文件头都不全！"}};
        // Uncut, this header would pass the version check. Cut to 10 bytes it must be reported as
        // incomplete, not as too old.
        gen.header = "ABD 0000000000 V5.0A"; // its first 10 bytes hold no version
        for (const auto& c : cut) {
            gen.truncateTo = c.size;
            const FileResult rc = readBytes(file, gen.toBytes());
            QCOMPARE(rc.message(), QString::fromUtf8(c.message));
            QCOMPARE(rc.code(), FileResult::FileIncomplete);
            // Unlike a file cut in its samples, one cut in its header text loads nothing and
            // clears the waves of the previous read.
            QCOMPARE(file.waveCount(), 0);
        }
        // A whole header text that is old is still too old.
        gen.header = "QUORVANE V4.3A";
        // 30 bytes hold the whole header text but no header words, so the version is judged even
        // though the rest is missing.
        gen.truncateTo = 30;
        QCOMPARE(readBytes(file, gen.toBytes()).code(), FileResult::VersionTooLow);
    }

    void oversizedFilesAreRefused_data()
    {
        QTest::addColumn<int>("waves");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("code");
        // Both limits include their own value: 6 waves and 8192 samples are still accepted, one
        // more of either is not.
        QTest::newRow("6 x 8192 fits") << 6 << 8192 << int(FileResult::Ok);
        QTest::newRow("7 waves") << 7 << 16 << int(FileResult::TooManyWaves);
        QTest::newRow("8193 samples") << 1 << 8193 << int(FileResult::TooManySamples);
        // 65535 is the largest value a 16-bit word can hold, and the count is one more. Kept in 16
        // bits, 65536 would wrap to 0 and slip under the limit.
        QTest::newRow("word 0 = 65535") << 65536 << 0 << int(FileResult::TooManyWaves);
    }
    void oversizedFilesAreRefused()
    {
        QFETCH(int, waves);
        QFETCH(int, samples);
        QFETCH(int, code);
        SampleDataFile gen;
        gen.sampleNum = samples;
        // Stands for counts too large to generate: the header word is overwritten with the claim
        // and the file carries one wave only. The refusal must therefore come from the header,
        // before memory is taken for the waves.
        if (waves > 100) {
            gen.words[0] = std::uint16_t(waves - 1); // claims, without the samples
            gen.waveCount = 1;
        } else {
            gen.waveCount = waves;
        }
        TestDataFile file;
        // A good file first, so that the refusal has something to clear.
        QVERIFY(readBytes(file, SampleDataFile().toBytes()).ok());
        const FileResult r = readBytes(file, gen.toBytes());
        QCOMPARE(int(r.code()), code);
        if (code == FileResult::Ok) {
            QCOMPARE(file.waveCount(), waves);
            // Index 8193 is the last entry of the largest block, 8192 samples and the 0 being
            // before it; this shows that the limit leaves room for both closing values.
            QCOMPARE(file.blocks()[5]->data()[8193], 500000);
        } else {
            QVERIFY(!r.message().isEmpty());
            QCOMPARE(file.waveCount(), 0);
            QVERIFY(file.blocks().isEmpty());
            QVERIFY(file.autoMarks().isEmpty());
            QCOMPARE(quint32(file.record().nSampleNum), 1024u);
        }
    }

    void textsFillingTheirFields()
    {
        // Old layout: a 10-byte test number with no NUL is taken whole.
        SampleDataFile gen;
        // Ten characters fill the field exactly, so the reader must stop at the field's width and
        // not look for a NUL beyond it.
        gen.testNo = QStringLiteral("0123456789");
        gen.testPos = QString(25, QChar(0x5761)); // 坡: 25 characters, 50 bytes, no NUL
        TestDataFile file;
        QVERIFY(readBytes(file, gen.toBytes()).ok());
        QCOMPARE(QString::fromLatin1(file.record().szTestNo), QStringLiteral("0123456789"));
        // 39 bytes fit the record's field: 19 whole characters, never half of one.
        QCOMPARE(fromGb18030(file.record().szTestPos, 40), QString(19, QChar(0x5761)));
        // Nineteen two-byte characters use bytes 0 to 37. Byte 38 would be the first half of the
        // twentieth, so it has to be the end of the text.
        QCOMPARE(file.record().szTestPos[38], '\0');

        // New layout: the test number passes through 32 bytes, so at most 31 survive.
        gen.newLayout = true;
        gen.testNo = QString(60, QLatin1Char('x'));
        gen.testDate = QStringLiteral("2026-12-30 08:00"); // 16 bytes, the field is 13
        QVERIFY(readBytes(file, gen.toBytes()).ok());
        QCOMPARE(QString::fromLatin1(file.record().szTestNo), QString(31, QLatin1Char('x')));
        // All 13 bytes of the field are used, so the record's text needs a fourteenth for the NUL.
        QCOMPARE(QString::fromLatin1(file.record().szTestDate), QStringLiteral("2026-12-30 08"));
    }

    void openFailureChangesNothing()
    {
        TestDataFile file;
        SampleDataFile gen;
        gen.testNo = QStringLiteral("T9");
        QVERIFY(readBytes(file, gen.toBytes()).ok());
        // The file has to be opened before anything is reset; clearing first would lose the loaded
        // point when the user picks a file that cannot be read.
        const FileResult r = file.read(QStringLiteral("/nonexistent/T1.abd"));
        QCOMPARE(r.code(), FileResult::OpenFailed);
        QCOMPARE(r.message(), QStringLiteral("文件打开失败！"));
        QCOMPARE(file.waveCount(), 6);
        QCOMPARE(QString::fromLatin1(file.record().szTestNo), QStringLiteral("T9"));
    }

    void designLengthSurvivesTheReset()
    {
        SampleDataFile gen;
        gen.designLen = 2500;
        TestDataFile file;
        QVERIFY(readBytes(file, gen.toBytes()).ok());
        // The reset drops the waves and puts the velocity back to 4700, but the design length is
        // kept in the parameters and in the record alike. Both copies are checked, as they must
        // stay equal.
        file.initData();
        QCOMPARE(file.acq().nDesignLen, 2500u);
        QCOMPARE(quint32(file.record().nDesignLen), 2500u);
        QCOMPARE(file.acq().nWaveVelocity, 4700u);
        QCOMPARE(file.waveCount(), 0);
    }

    void allocAndFreeWaves()
    {
        TestDataFile file;
        QVERIFY(file.allocWaves(3, 20));
        QCOMPARE(file.waveCount(), 3);
        // New waves are zero-filled, which is also what a file cut short relies on for the samples
        // it does not reach.
        QCOMPARE(file.waves()[2][19], 0);
        // A second call replaces the first set of waves instead of adding to it: the count goes
        // from 3 to 1.
        QVERIFY(file.allocWaves(1, 5));
        QCOMPARE(file.waveCount(), 1);
        file.freeWaves();
        QCOMPARE(file.waveCount(), 0);
        // The pointer is null once the waves are freed, so waves() may be indexed only while
        // waveCount() is above 0.
        QVERIFY(!file.waves());
    }

    void readsFromDisk()
    {
        QTemporaryDir dir;
        SampleDataFile gen;
        gen.newLayout = true;
        QVERIFY(gen.write(dir.filePath(QStringLiteral("T1.abd"))));
        TestDataFile file;
        QVERIFY(file.read(dir.filePath(QStringLiteral("T1.abd"))).ok());
        QVERIFY(file.isNewDataFormat());
        // The marker follows the name without a space, and the blank at the end of the text is
        // kept.
        QCOMPARE(file.headerText(), QStringLiteral("QUORVANE20240826 AABD "));
    }

    void readTestPoint()
    {
        QTemporaryDir tmp;
        // The project file itself is not created; only its path is used to find the data files.
        // The folder site comes into being through the write of T1.abd below.
        const QString project = tmp.filePath(QStringLiteral("site/site.abp"));
        SampleDataFile gen;
        gen.testNo = QStringLiteral("T1");
        QVERIFY(gen.write(tmp.filePath(QStringLiteral("site/T1.abd"))));
        // Something an unsafe name would reach if it were used.
        gen.testNo = QStringLiteral("OUT");
        QVERIFY(gen.write(tmp.filePath(QStringLiteral("T2.abd"))));

        TestDataFile file;
        QVERIFY(file.readTestPoint(project, 0, QStringLiteral("T1")).ok());
        QCOMPARE(file.path(), tmp.filePath(QStringLiteral("site/T1.abd")));
        // From the folder site this name would lead to the T2.abd written above, so reading it
        // would show OUT as the test number and not T1.
        const FileResult r = file.readTestPoint(project, 0, QStringLiteral("../T2"));
        QCOMPARE(r.code(), FileResult::UnsafeName);
        QVERIFY(r.message().contains(QStringLiteral("../T2")));
        QCOMPARE(QString::fromLatin1(file.record().szTestNo), QStringLiteral("T1")); // nothing changed
        QCOMPARE(file.path(), tmp.filePath(QStringLiteral("site/T1.abd")));
        // A well-formed name without a file still gets a path and fails at opening, which keeps a
        // missing file apart from a refused name.
        QCOMPARE(file.readTestPoint(project, 0, QStringLiteral("T9")).code(), FileResult::OpenFailed);
    }

    void locate_data()
    {
        QTest::addColumn<QString>("projectDir"); // relative to the temp folder
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("existing"); // data file made beforehand, relative
        QTest::addColumn<QString>("expected"); // relative, or empty for none
        // The sub-folder carries the name of the folder that holds the project, here site, not
        // that of the project file, which is p.abp.
        QTest::newRow("sub-folder first") << "site" << 0 << "T1"
                                          << "site/site/T1.abd"
                                          << "site/site/T1.abd";
        QTest::newRow("beside the project") << "site" << 0 << "T1"
                                            << "site/T1.abd"
                                            << "site/T1.abd";
        // When no data file is found the path beside the project is returned all the same, so that
        // the later read can report the failure. Kind 1 also changes the suffix to .acd.
        QTest::newRow("neither: beside") << "site" << 1 << "T1"
                                         << ""
                                         << "site/T1.acd";
        // The sub-folder's name ends where the project suffix of this kind first appears: x.agp.d
        // becomes x.
        QTest::newRow("cut before .agp") << "x.agp.d" << 2 << "T2"
                                         << "x.agp.d/x/T2.agd"
                                         << "x.agp.d/x/T2.agd";
        QTest::newRow("suffix is case-sensitive") << "y.ABP" << 0 << "T3"
                                                  << ""
                                                  << "y.ABP/T3.abd";
        QTest::newRow("slash") << "site" << 0 << "../T1"
                               << ""
                               << "";
        QTest::newRow("backslash") << "site" << 0 << "a\\b"
                                   << ""
                                   << "";
        QTest::newRow("dot dot") << "site" << 0 << ".."
                                 << ""
                                 << "";
        // Two dots are refused anywhere in the name, not only as a whole path step.
        QTest::newRow("inner dot dot") << "site" << 0 << "a..b"
                                       << ""
                                       << "";
        QTest::newRow("leading dot") << "site" << 0 << ".hidden"
                                     << ""
                                     << "";
        QTest::newRow("empty") << "site" << 0 << ""
                               << ""
                               << "";
    }
    void locate()
    {
        QFETCH(QString, projectDir);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, existing);
        QFETCH(QString, expected);
        QTemporaryDir tmp;
        QDir(tmp.path()).mkpath(projectDir);
        if (!existing.isEmpty())
            QVERIFY(SampleDataFile().write(tmp.filePath(existing)));
        static const char* const suffixes[] = {".abp", ".acp", ".agp"};
        // The project is always named p plus the suffix for its kind, so kind has to be 0, 1 or 2
        // to index the table.
        const QString project
            = tmp.filePath(projectDir + QStringLiteral("/p") + QLatin1String(suffixes[kind]));
        const QString path = TestDataFile::locate(project, kind, name);
        QCOMPARE(path, expected.isEmpty() ? QString() : tmp.filePath(expected));
        // Ties the two functions together: locate() gives an empty path exactly for the names that
        // isSafeName() refuses. A row without an expected path thus also states that its name is
        // refused.
        QCOMPARE(TestDataFile::isSafeName(name), !expected.isEmpty());
    }
};

// No display is needed, as only files and numbers are handled; the moc output has to follow the
// class, which is defined in this source file.
QTEST_GUILESS_MAIN(tst_TestDataFile)
#include "tst_TestDataFile.moc"
