// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadingPoints.h"
#include "TestRecords.h"

#include "datafiles/EvaluationState.h"
#include "datafiles/ProjectInfoBlock.h"
#include "evaluation/AutoReading.h"
#include "evaluation/SegmentLengths.h"

#include <QTest>

#include <cstring>
#include <thread>

// Runs the automatic reading over generated measuring points and holds each proposal against the
// truth that came with the point. makeReadingPoint builds the waves and their truth, load turns
// them into a data file, and readTestPoint returns a proposal with a status, optional values and a
// reason. The later tests feed it broken input, share files between threads, and write a proposal
// into a ModelRecord with applyProposal. The two metatype declarations let QFETCH carry these
// types from the data tables into the tests.
Q_DECLARE_METATYPE(samplegen::ReadingPointSpec)
Q_DECLARE_METATYPE(ReadingStatus)

using namespace readingpoints;

class tst_AutoReading : public QObject {
    Q_OBJECT
private slots:
    // Points with a readable bottom: the proposal against the truth of the echo model.
    void readsTheBottom_data()
    {
        QTest::addColumn<samplegen::ReadingPointSpec>("spec");
        QTest::addColumn<int>("wave"); // -1: all blows
        QTest::newRow("clear") << clearBolt() << -1;
        QTest::newRow("short, multiple near the design length") << shortBolt() << -1;
        QTest::newRow("strong void before the bottom") << voidBolt() << -1;
        QTest::newRow("cable at 200 kHz") << cable() << -1;
        QTest::newRow("clipped heads") << clippedBolt() << -1;
        // Wave indexes count from 0, so this row reads the third blow alone.
        QTest::newRow("one wave") << clearBolt() << 2;
    }
    void readsTheBottom()
    {
        QFETCH(samplegen::ReadingPointSpec, spec);
        QFETCH(int, wave);
        const samplegen::ReadingPoint point = samplegen::makeReadingPoint(spec);
        const auto data = load(point);
        ReadingOptions options;
        options.wave = wave;
        const ReadingProposal p = readTestPoint(*data, options);
        const samplegen::ReadingTruth& t = point.truth;
        // The fixture shows what its row is about.
        QCOMPARE(t.strongVoid, !spec.voids.isEmpty());
        // 32767 is the largest signed 16-bit value, so a higher amplitude has to lose its peaks.
        QCOMPARE(t.clipped, spec.amplitude > 32767.0);
        QCOMPARE(t.isShort, spec.trueLength < spec.designLength);

        QCOMPARE(p.status, ReadingStatus::Read);
        // A failed QVERIFY returns from the test, so the optionals dereferenced below are known to
        // hold values.
        QVERIFY(p.bottom && p.ratio && p.measuredLength && p.isShort && p.grade && p.compactness);
        if (wave >= 0)
            QCOMPARE(p.wave, wave);
        // Each blow has its own bottom sample in the truth, so the lookup uses the wave the
        // proposal names. With -1 that wave is known only from the result.
        QVERIFY2(bottomWithin(*p.bottom, p.wave, t),
            qPrintable(QStringLiteral("bottom %1, truth %2").arg(*p.bottom).arg(t.bottom[p.wave])));
        QVERIFY2(std::abs(p.head - t.head[p.wave]) <= 3.0, qPrintable(QString::number(p.head)));
        QVERIFY2(ratioWithin(*p.ratio, t), qPrintable(QStringLiteral("%1 vs %2").arg(*p.ratio).arg(t.ratio)));
        // The tolerance grows with the bolt: at a true length of 3 m the reading may be 0.09 m
        // out.
        QVERIFY2(std::abs(*p.measuredLength - t.trueLength) <= 0.03 * t.trueLength,
            qPrintable(QString::number(double(*p.measuredLength))));
        QCOMPARE(*p.isShort, t.isShort);
        QVERIFY(p.confidence > 0.0 && p.confidence <= 1.0);
        QVERIFY(!p.reason.isEmpty());

        // Every wave read says where the bottom is in its own samples.
        QCOMPARE(int(p.waves.size()), wave >= 0 ? 1 : t.blows);
        // w.index is the wave's number in the file, not its place in p.waves. In the one-wave row
        // the list has a single entry, yet its truth is bottom[2].
        for (const WaveReading& w : p.waves) {
            QVERIFY(w.bottom);
            QVERIFY2(bottomWithin(*w.bottom, w.index, t, 0.03),
                qPrintable(
                    QStringLiteral("wave %1: %2 vs %3").arg(w.index).arg(*w.bottom).arg(t.bottom[w.index])));
        }
        QCOMPARE(p.blowUse, wave >= 0 ? BlowUse::Single : BlowUse::Combined);
    }

    // Where the echo does not stand above the noise there is no bottom and no class, and the reason
    // says why.
    void buriedEchoGivesNoBottom()
    {
        const samplegen::ReadingPoint point = samplegen::makeReadingPoint(buriedBolt());
        // Checks the fixture first: with a stronger echo, a bottom found below would not be an
        // error of the reading.
        QVERIFY(point.truth.echoSnr < 2.0);
        const ReadingProposal p = readTestPoint(*load(point));
        QCOMPARE(p.status, ReadingStatus::NoClearEcho);
        QVERIFY(!p.bottom && !p.ratio && !p.measuredLength && !p.isShort && !p.grade && !p.compactness);
        // The wording is compared exactly, so rephrasing the message means changing this line too.
        QCOMPARE(p.reason, QStringLiteral("底端反射不清晰"));
        // The head is still located when the bottom is not, within the same three samples as for a
        // readable point.
        QVERIFY(std::abs(p.head - point.truth.head[p.wave]) <= 3.0);
        for (const WaveReading& w : p.waves)
            QVERIFY(!w.bottom);
    }

    // Input that cannot be read says so instead of proposing anything.
    void refusesWhatCannotBeRead_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<ReadingStatus>("status");
        QTest::newRow("sampling rate 0") << "rate" << ReadingStatus::BadInput;
        QTest::newRow("velocity 0") << "velocity" << ReadingStatus::BadInput;
        QTest::newRow("no waves") << "none" << ReadingStatus::BadInput;
        // Flat waves are well-formed input, so they end in NoSignal and not in BadInput.
        QTest::newRow("flat waves") << "flat" << ReadingStatus::NoSignal;
    }
    void refusesWhatCannotBeRead()
    {
        QFETCH(QString, what);
        QFETCH(ReadingStatus, status);
        const samplegen::ReadingPoint point = samplegen::makeReadingPoint(clearBolt());
        const auto data = load(point);
        // The input holds pointers, so this buffer must live until readTestPoint returns, and it
        // must be as long as sampleCount says. The value 7 makes the waves constant without being
        // zero.
        std::vector<std::int32_t> flat(size_t(data->sampleCount()), 7);
        ReadingInput in;
        for (int i = 0; i < data->waveCount(); ++i)
            in.waves.push_back(what == QLatin1String("flat") ? flat.data() : data->wave(i));
        if (what == QLatin1String("none"))
            in.waves.clear();
        in.sampleCount = data->sampleCount();
        // Each row spoils one thing and leaves the rest valid, so the status can be traced to that
        // one cause.
        in.sampleRate = what == QLatin1String("rate") ? 0.0 : 500000.0;
        in.v1 = 5180.0;
        in.v2 = what == QLatin1String("velocity") ? 0.0 : 4700.0;
        in.designLength = 3.0;
        const ReadingProposal p = readTestPoint(in);
        QCOMPARE(p.status, status);
        QVERIFY(!p.bottom && !p.ratio && !p.grade);
        QVERIFY(!p.reason.isEmpty());
        // Both outcomes give a reason, but error is filled only for BadInput; a flat signal leaves
        // it empty.
        QCOMPARE(p.error.isEmpty(), status != ReadingStatus::BadInput);
    }

    void waveOutsideTheFileIsRefused()
    {
        const auto data = load(samplegen::makeReadingPoint(clearBolt()));
        ReadingOptions o;
        // Valid indexes end at waveCount() - 1, so this is the first one outside.
        o.wave = data->waveCount();
        const ReadingProposal p = readTestPoint(*data, o);
        QCOMPARE(p.status, ReadingStatus::BadInput);
        QVERIFY(p.error.contains(QString::number(data->waveCount())));
    }

    // The reading keeps no state: the same points read on several threads at once give what one
    // thread gives.
    void threadsReadAlike()
    {
        // The files are loaded once and shared, so the threads read the same objects at the same
        // time.
        std::vector<std::unique_ptr<TestDataFile>> files;
        for (const auto& spec : {clearBolt(), shortBolt(), voidBolt(), cable(), clippedBolt(), buriedBolt()})
            files.push_back(load(samplegen::makeReadingPoint(spec)));
        std::vector<ReadingProposal> alone;
        for (const auto& f : files)
            alone.push_back(readTestPoint(*f));
        // All four inner vectors exist before a thread starts, and each thread appends only to its
        // own, so no lock is needed.
        std::vector<std::vector<ReadingProposal>> results(4);
        std::vector<std::thread> pool;
        // t is captured by value because the loop goes on changing it; the rest is captured by
        // reference and outlives the joins.
        for (int t = 0; t < 4; ++t)
            pool.emplace_back([&, t] {
                for (int round = 0; round < 3; ++round)
                    for (const auto& f : files)
                        results[size_t(t)].push_back(readTestPoint(*f));
            });
        for (std::thread& th : pool)
            th.join();
        // Each thread read the six files in three rounds, so entry i belongs to file i % 6: entry
        // 13 is file 1 in the last round.
        for (const auto& r : results)
            for (size_t i = 0; i < r.size(); ++i) {
                const ReadingProposal& a = alone[i % files.size()];
                // The buried point has no bottom, so this also compares empty optionals.
                QCOMPARE(r[i].bottom, a.bottom);
                QCOMPARE(r[i].ratio, a.ratio);
                QCOMPARE(r[i].confidence, a.confidence);
            }
    }

    // A proposal goes onto a model as marks, ratio, evaluation and the state "proposed
    // automatically"; one without a bottom changes nothing.
    void applyingAProposal()
    {
        const auto data = load(samplegen::makeReadingPoint(shortBolt()));
        const ReadingProposal p = readTestPoint(*data);
        QVERIFY(p.bottom);
        ModelRecord rec = data->record();
        ProjectInfoBlock block;
        QVERIFY(applyProposal(p, rec, block));
        QCOMPARE(int(rec.nHeadPos), p.head);
        QCOMPARE(int(rec.nFreePos), p.free);
        QVERIFY(std::abs(int(rec.nTailPos) - *p.bottom) <= 1); // through the dialog's three decimals
        QCOMPARE(double(rec.dAmpRatio), *p.ratio);
        QCOMPARE(int(rec.nQualityGrade), *p.grade);
        QCOMPARE(float(rec.fCompactness), *p.compactness);
        QCOMPARE(evaluationState(rec), EvaluationState::Automatic);
        QCOMPARE(evaluationConfidence(rec), float(p.confidence));
        // The length is worked out again from the marks just written, so marks and proposal must
        // agree to within 2 mm.
        QVERIFY(std::abs(computeSegmentLengths(rec).fMeasured - *p.measuredLength) < 0.002f);

        // Starts from a proposal that was accepted above, so the refusal can only come from the
        // missing bottom and ratio.
        ReadingProposal none = p;
        none.bottom.reset();
        none.ratio.reset();
        ModelRecord untouched = data->record();
        // QByteArray copies the bytes, so this snapshot stays as it was while applyProposal has
        // the record. Comparing raw bytes covers every field, not only the marks.
        const QByteArray before = QByteArray(reinterpret_cast<const char*>(&untouched), sizeof untouched);
        QVERIFY(!applyProposal(none, untouched, block));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&untouched), sizeof untouched), before);
    }
};

// The .moc include below brings in the meta-object code that Q_OBJECT needs when the class is
// defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_AutoReading)
#include "tst_AutoReading.moc"
