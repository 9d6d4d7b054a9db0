// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "TestRecords.h"
#include "datafiles/EvaluationState.h"

#include <QTest>

#include <cstring>

Q_DECLARE_METATYPE(EvaluationState)

class tst_EvaluationState : public QObject {
    Q_OBJECT

private slots:
    // Files without our tag read as they always did: evaluated when a ratio is stored.
    void legacyRecordsReadByTheirRatio_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<EvaluationState>("state");
        QTest::newRow("no ratio") << 0.0 << EvaluationState::None;
        QTest::newRow("ratio") << 0.3 << EvaluationState::Engineer;
        QTest::newRow("negative ratio") << -1.0 << EvaluationState::Engineer;
    }
    void legacyRecordsReadByTheirRatio()
    {
        QFETCH(double, ratio);
        QFETCH(EvaluationState, state);
        ModelRecord rec = testrecords::sampleRecord();
        rec.dAmpRatio = ratio;
        QVERIFY(!hasEvaluationTag(rec));
        QCOMPARE(evaluationState(rec), state);
        QCOMPARE(evaluationConfidence(rec), 0.0f);
    }

    // Every state survives the bytes, and only the ten bytes of the tag change.
    void statesRoundTripInTheUnusedBytes_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<EvaluationState>("state");
        for (double ratio : {0.0, 0.25}) {
            const QByteArray r = ratio == 0.0 ? "no ratio " : "ratio ";
            QTest::newRow(r + "none") << ratio << EvaluationState::None;
            QTest::newRow(r + "engineer") << ratio << EvaluationState::Engineer;
            QTest::newRow(r + "automatic") << ratio << EvaluationState::Automatic;
        }
    }
    void statesRoundTripInTheUnusedBytes()
    {
        QFETCH(double, ratio);
        QFETCH(EvaluationState, state);
        ModelRecord rec = testrecords::sampleRecord();
        rec.dAmpRatio = ratio;
        std::memset(rec.unused311, 0xA5, sizeof rec.unused311);
        const QByteArray before = testfiles::bytesOf(rec);
        setEvaluationState(rec, state, 0.75f);
        QCOMPARE(evaluationState(rec), state);
        QCOMPARE(evaluationConfidence(rec), state == EvaluationState::Automatic ? 0.75f : 0.0f);
        const QByteArray after = testfiles::bytesOf(rec);
        QCOMPARE(after.left(311), before.left(311));
        QCOMPARE(after.mid(321), before.mid(321));

        ModelRecord copy;
        std::memcpy(&copy, after.constData(), sizeof copy);
        QCOMPARE(evaluationState(copy), state);
    }

    // Not evaluated and nothing that reads otherwise: the bytes stay as they stand.
    void noneWritesNoTagWhereNoneIsRead()
    {
        ModelRecord rec = testrecords::sampleRecord();
        rec.dAmpRatio = 0.0;
        const QByteArray before = testfiles::bytesOf(rec);
        setEvaluationState(rec, EvaluationState::None);
        QCOMPARE(testfiles::bytesOf(rec), before);
        QVERIFY(!hasEvaluationTag(rec));
    }

    // A ratio stored but never evaluated must not read as evaluated.
    void noneWithARatioIsTagged()
    {
        ModelRecord rec = testrecords::sampleRecord();
        setEvaluationState(rec, EvaluationState::None);
        QVERIFY(hasEvaluationTag(rec));
        QCOMPARE(evaluationState(rec), EvaluationState::None);
    }

    // Only a tag of ours is removed; foreign bytes in the unused field are left alone, and the reset
    // of a record read afresh forgets a state left from the previous model.
    void clearingRemovesOnlyOurTag()
    {
        ModelRecord foreign = testrecords::sampleRecord();
        std::memset(foreign.unused311, 0x11, sizeof foreign.unused311);
        const QByteArray before = testfiles::bytesOf(foreign);
        clearEvaluationTag(foreign);
        QCOMPARE(testfiles::bytesOf(foreign), before);

        ModelRecord rec = testrecords::sampleRecord();
        setEvaluationState(rec, EvaluationState::Automatic, 0.5f);
        resetModelRecord(rec, 3000);
        QVERIFY(!hasEvaluationTag(rec));
        QCOMPARE(evaluationState(rec), EvaluationState::None);
    }

    void keysAndNames()
    {
        QCOMPARE(QString(evaluationStateKey(EvaluationState::None)), QStringLiteral("none"));
        QCOMPARE(QString(evaluationStateKey(EvaluationState::Engineer)), QStringLiteral("engineer"));
        QCOMPARE(QString(evaluationStateKey(EvaluationState::Automatic)), QStringLiteral("automatic"));
        QCOMPARE(evaluationStateName(EvaluationState::None), QStringLiteral("未评定"));
        QCOMPARE(evaluationStateName(EvaluationState::Automatic), QStringLiteral("自动判读"));
        QCOMPARE(evaluationStateName(EvaluationState::Engineer), QStringLiteral("已复核"));
    }
};

QTEST_GUILESS_MAIN(tst_EvaluationState)
#include "tst_EvaluationState.moc"
