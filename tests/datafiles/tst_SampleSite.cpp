// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Gb18030.h"
#include "datafiles/EvaluationState.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/TestDataFile.h"
#include "evaluation/Compactness.h"
#include "evaluation/MarkOrder.h"
#include "evaluation/QualityGrade.h"
#include "evaluation/SegmentLengths.h"
#include "samplegen/SampleSite.h"
#include "samplegen/SampleVynFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using samplegen::SampleSite;

// Runs generated sample sites through the program's own readers and evaluation code, so that
// generator and program are held to the same format and rules. One test writes a site to a
// temporary folder and reads project, data files and models back; another evaluates the models in
// memory again and compares the results. The last two compare fresh output byte for byte with the
// examples kept in the source tree. The metatype declared here lets whole SampleSite values travel
// as test rows from sites_data() to the tests that fetch them.
Q_DECLARE_METATYPE(SampleSite)

class tst_SampleSite : public QObject {
    Q_OBJECT
private slots:
    // Test mode moves the standard paths to separate test locations, so a run does not touch the
    // user's own settings or data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Shared rows: no test is called sites(), so this runs only through the _data slots that call
    // it. A row added here is therefore also expected as a committed example.
    void sites_data()
    {
        QTest::addColumn<SampleSite>("site");
        QTest::newRow("anchor bolt") << SampleSite::anchorBoltExample();
        QTest::newRow("anchor cable") << SampleSite::anchorCableExample();
    }

    // What the generator writes reads back as the instrument's files: the automatic head on the
    // stress pulse of every wave, the models at their entries; also the benchmarks' large site.
    void sitesReadBack_data()
    {
        // The large site is added here and not in sites_data(), because it has no folder among the
        // committed examples.
        sites_data();
        QTest::newRow("large bolt site, 20 points, 13 modelled") << SampleSite::largeBoltSite(20, 13);
    }
    void sitesReadBack()
    {
        QFETCH(SampleSite, site);
        QTemporaryDir tmp;
        QVERIFY(site.write(tmp.path()));
        const QString dir = tmp.filePath(site.name);
        ProjectFile project;
        const QString projectPath
            = dir + QLatin1Char('/') + site.name + ProjectFile::projectSuffix(ProjectFile::Kind(site.kind));
        QVERIFY(project.read(projectPath).ok());
        QVERIFY(project.isValid());
        // Must come before the loop: a failed QCOMPARE leaves the test, so testPointNames()[i] is
        // not indexed with a count that does not match.
        QCOMPARE(project.testedNum(), site.points.size());
        for (int i = 0; i < site.points.size(); ++i) {
            const samplegen::SamplePoint& point = site.points[i];
            const QString path = TestDataFile::locate(projectPath, site.kind, project.testPointNames()[i]);
            TestDataFile data;
            QVERIFY2(data.read(path).ok(), qPrintable(path));
            QCOMPARE(data.isNewDataFormat(), point.data.newLayout);
            QCOMPARE(data.waveCount(), 6);
            QVERIFY(!fromGb18030(data.record().szTestPos, 40).isEmpty());
            // Three samples of slack either way, because the automatic head is searched for in the
            // wave while headIndex is where the generator put the pulse.
            for (const TestDataFile::AutoMarks& m : data.autoMarks())
                QVERIFY2(qAbs(m.head - point.data.headIndex) <= 3, qPrintable(QString::number(m.head)));
            // The echoes are there: the strongest sample after the pulse lies in one of them.
            const std::int32_t* w = data.wave(0);
            // One period of the pulse after the head, plus 2 samples of margin. At 500000
            // samples/s and a 5000 Hz pulse that is 100 samples, so a head at 20 gives 122.
            // Starting earlier would find the pulse itself as the strongest sample.
            const int pulseEnd = point.data.headIndex + int(point.data.sampleRate() / point.data.pulseHz) + 2;
            int strongest = pulseEnd;
            for (int s = pulseEnd; s < data.sampleCount(); ++s)
                if (qAbs(w[s]) > qAbs(w[strongest]))
                    strongest = s;
            // 1.2 periods in samples, rounded up by the added 1: 121 for a period of 100 samples.
            const int echoLen = int(1.2 * point.data.sampleRate() / point.data.pulseHz) + 1;
            // Dividing by 1.2 takes echoLen back to about one period before stretching it. With
            // echoLen 121 and stretch 1.5 the window is int(151.25) + 1 = 152 samples from start,
            // the end not included.
            auto inEcho = [&](int start, double stretch) {
                return strongest >= start && strongest < start + int(stretch * echoLen / 1.2) + 1;
            };
            // Either echo may be the stronger one, so one hit is enough; the bottom echo is given
            // the longer window.
            QVERIFY2(inEcho(point.data.freeEchoIndex(), 1.2) || inEcho(point.data.bottomEchoIndex(), 1.5),
                qPrintable(QString::number(strongest)));

            ProjectFile::ModelBlock model;
            // Works in both directions: a point without a model must fail to read, so a stray
            // model entry is caught as well as a lost one.
            QCOMPARE(project.readModel(point.data.testNo, model).ok(), point.modelled);
            if (point.modelled) {
                QCOMPARE(int(model.record.nFlawNum), point.flaws.size());
                QCOMPARE(int(model.record.nTailPos), point.data.bottomEchoIndex());
                // The model's values end with the sample rate, as the blocks of a data file do.
                QCOMPARE(model.values.last(), point.data.sampleRate());
            }
        }
    }

    // Every model of the examples is one the program could have made: marks in order, defects
    // between free end and bottom, evaluated, and its result what the class table gives for its
    // ratio and the lengths of its marks.
    void examplesHoldModelsTheProgramCouldMake_data() { sites_data(); }
    void examplesHoldModelsTheProgramCouldMake()
    {
        QFETCH(SampleSite, site);
        const samplegen::SampleProject project = site.project();
        // Without this an example with no models would pass, since the loop would check nothing.
        QVERIFY(!project.models.isEmpty());
        for (const samplegen::SampleModel& model : project.models) {
            const ModelRecord& rec = model.record;
            const QString name = fromGb18030(rec.szTestNo, 32);
            QVERIFY2(
                MarkOrder::recordProblem(rec).isEmpty(), qPrintable(name + MarkOrder::recordProblem(rec)));
            QCOMPARE(evaluationState(rec), EvaluationState::Engineer);
            // Recomputes the result from the record's own ratio, marks and design length. The
            // length goes in as thousandths, so 4000 becomes 4.0.
            const CompactnessResult c = computeCompactness(float(double(rec.dAmpRatio)),
                computeSegmentLengths(rec).fMeasured, std::uint32_t(rec.nDesignLen) * 0.001);
            // The record keeps the floored figure, so the computed one has to pass through
            // floorCompactness() before the two can be equal.
            QCOMPARE(float(rec.fCompactness), floorCompactness(c.fCompactness));
            QCOMPARE(int(rec.nQualityGrade), c.nGrade);
            QVERIFY2(fromGb18030(rec.szResultDesc, 240).contains(gradeName(c.nGrade)), qPrintable(name));
        }
    }

    // The committed examples are what the generator makes now (examples/regenerate).
    void committedExamplesAreCurrent_data() { sites_data(); }
    void committedExamplesAreCurrent()
    {
        QFETCH(SampleSite, site);
        const QString source = qEnvironmentVariable("HALVIX_SOURCE_DIR");
        // The examples can be found only through this variable, so a run without it skips instead
        // of failing.
        if (source.isEmpty())
            QSKIP("HALVIX_SOURCE_DIR not set");
        QTemporaryDir tmp;
        QVERIFY(site.write(tmp.path()));
        const QDir fresh(tmp.filePath(site.name));
        const QDir committed(source + QStringLiteral("/examples/") + site.name);
        // Comparing the sorted name lists catches a file missing on either side; the loop below
        // walks only the fresh files and would not notice an extra committed one.
        QCOMPARE(committed.entryList(QDir::Files, QDir::Name), fresh.entryList(QDir::Files, QDir::Name));
        for (const QString& name : fresh.entryList(QDir::Files)) {
            QFile a(fresh.filePath(name)), b(committed.filePath(name));
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            // Byte equality requires the generator to give the same output on every run; a clock
            // time or unseeded random value in a file would break this test.
            QVERIFY2(a.readAll() == b.readAll(),
                qPrintable(name + QStringLiteral(" differs: run examples/regenerate")));
        }
    }

    // The low-strain piles too; a .vyp written beside them by opening one is not part of them.
    void committedLowStrainExamplesAreCurrent()
    {
        const QString source = qEnvironmentVariable("HALVIX_SOURCE_DIR");
        if (source.isEmpty())
            QSKIP("HALVIX_SOURCE_DIR not set");
        QTemporaryDir tmp;
        QVERIFY(samplegen::SampleVynFile::writeLowStrainExample(tmp.path()));
        const QDir fresh(tmp.filePath(QStringLiteral("lowstrain")));
        const QDir committed(source + QStringLiteral("/examples/lowstrain"));
        const QStringList names = fresh.entryList(QDir::Files, QDir::Name);
        // Fixes the size of the set, so that two empty folders cannot compare as equal.
        QCOMPARE(names.size(), 4);
        // Only the committed side is filtered by suffix. The fresh list is taken whole, so a
        // generator that starts to write another kind of file fails here.
        QCOMPARE(committed.entryList({QStringLiteral("*.vyn")}, QDir::Files, QDir::Name), names);
        for (const QString& name : names) {
            QFile a(fresh.filePath(name)), b(committed.filePath(name));
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            QVERIFY2(a.readAll() == b.readAll(),
                qPrintable(name + QStringLiteral(" differs: run examples/regenerate")));
        }
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_SampleSite)
#include "tst_SampleSite.moc"
