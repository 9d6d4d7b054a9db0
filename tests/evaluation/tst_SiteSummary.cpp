// SPDX-License-Identifier: GPL-3.0-or-later
// The site summary against the models it is made of: who evaluated what, the classes, the short
// bolts and the pass rate, with a model never evaluated never counted as passing.
#include "TestRecords.h"
#include "datafiles/EvaluationState.h"
#include "evaluation/SiteSummary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <cmath>

using namespace testrecords;

namespace {

// sampleRecord() is a 3.5 m bolt; a tail at 800 measures 3.59 m (whole), at 740 3.31 m (short).
SummaryPoint point(const QString& name, EvaluationState state, int grade, int tail = 800)
{
    SummaryPoint p;
    p.strName = name;
    p.bModelled = true;
    p.record = sampleRecord();
    p.record.nTailPos = tail;
    p.record.nQualityGrade = std::uint8_t(grade);
    setEvaluationState(p.record, state, state == EvaluationState::Automatic ? 0.8f : 0.0f);
    return p;
}

SummaryPoint noModel(const QString& name)
{
    SummaryPoint p;
    p.strName = name;
    return p;
}

// A model saved as a data file's wave reads it: ratio 0, the reset's 90 % and Ⅰ类, no tag.
SummaryPoint neverEvaluated(const QString& name)
{
    SummaryPoint p = noModel(name);
    p.bModelled = true;
    p.record = resetRecord(3500);
    return p;
}

// Ten test points of every kind.
QVector<SummaryPoint> site()
{
    return {point("A1", EvaluationState::Engineer, 0), point("A2", EvaluationState::Engineer, 1),
        point("A3", EvaluationState::Automatic, 2), point("A4", EvaluationState::Automatic, 3, 740),
        point("A5", EvaluationState::Engineer, 3), point("A6", EvaluationState::Automatic, 0),
        neverEvaluated("A7"), noModel("A8"), noModel("A9"), point("A10", EvaluationState::Engineer, 1)};
}

} // namespace

class tst_SiteSummary : public QObject {
    Q_OBJECT

private slots:
    void countsFollowTheModels()
    {
        const SiteSummary s = summariseSite(site());
        QCOMPARE(s.nTestPoints, 10);
        QCOMPARE(s.nModelled, 8);
        QCOMPARE(s.nEngineer, 4);
        QCOMPARE(s.nAutomatic, 3);
        QCOMPARE(s.nNone, 3); // A7 (never evaluated) and the two without a model
        QCOMPARE(s.nEngineer + s.nAutomatic + s.nNone, s.nTestPoints);
        // A7's Ⅰ类 is the reader's default, not an evaluation.
        QCOMPARE(s.classCounts, (std::array<int, 4>{2, 2, 1, 2}));
        QCOMPARE(s.notEvaluated, QStringList({"A7", "A8", "A9"}));
        QCOMPARE(s.shortNames(), QStringList({"A4"}));
        QCOMPARE(s.failingNames(), QStringList({"A4", "A5"}));
        QCOMPARE(s.nPassing, 5);
        QCOMPARE(s.passRate(), 0.5);
        QCOMPARE(s.share(s.classCounts[0]), 0.2);
    }

    // The rule chosen decides the rate; what was not evaluated never passes under any rule.
    void theRuleDecidesTheRate_data()
    {
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("passing");
        QTest::addColumn<QString>("name");
        QTest::newRow("I to III") << 2 << 5 << QStringLiteral("Ⅰ类、Ⅱ类、Ⅲ类合格");
        QTest::newRow("I and II") << 1 << 4 << QStringLiteral("Ⅰ类、Ⅱ类合格");
        QTest::newRow("I only") << 0 << 2 << QStringLiteral("Ⅰ类合格");
    }
    void theRuleDecidesTheRate()
    {
        QFETCH(int, lowest);
        QFETCH(int, passing);
        QFETCH(QString, name);
        PassRule rule;
        rule.nLowestPassing = lowest;
        const SiteSummary s = summariseSite(site(), rule);
        QCOMPARE(s.nPassing, passing);
        QCOMPARE(s.passRate(), passing / 10.0);
        QCOMPARE(rule.name(), name);
        QVERIFY(!s.failingNames().contains("A7"));
        QVERIFY(!s.failingNames().contains("A8"));
        // Every evaluated model passes or fails, nothing else does.
        QCOMPARE(s.nPassing + s.failingNames().size(), s.evaluated());
        QCOMPARE(PassRule::atIndex(rule.index()), rule);
    }

    // A record without our tag (an older program's) counts by its ratio; a class outside Ⅰ..Ⅳ
    // is no evaluation; a design length of 0 makes nothing short.
    void recordsFromElsewhere()
    {
        SummaryPoint legacy = noModel("L1");
        legacy.bModelled = true;
        legacy.record = sampleRecord(); // ratio 0.25, no tag: the engineer's
        legacy.record.nTailPos = 800;
        legacy.record.nQualityGrade = 1;
        SummaryPoint damaged = point("L2", EvaluationState::Engineer, 7);
        SummaryPoint noDesign = point("L3", EvaluationState::Engineer, 0, 100);
        noDesign.record.nDesignLen = 0;
        const SiteSummary s = summariseSite({legacy, damaged, noDesign});
        QCOMPARE(s.nEngineer, 2);
        QCOMPARE(s.nNone, 1);
        QCOMPARE(s.notEvaluated, QStringList({"L2"}));
        QCOMPARE(s.classCounts, (std::array<int, 4>{1, 1, 0, 0}));
        QVERIFY(s.shortNames().isEmpty());
    }

    void jsonHasTheDocumentedShape()
    {
        const QJsonObject j = summariseSite(site()).toJson();
        QCOMPARE(j.keys(),
            QStringList({"automatic", "classes", "engineer", "modelled", "none", "passRate", "passRule",
                "short", "testPoints"}));
        QCOMPARE(j.value("testPoints").toInt(), 10);
        QCOMPARE(j.value("classes").toObject().value(QStringLiteral("Ⅳ类")).toInt(), 2);
        QCOMPARE(j.value("classes").toObject().keys().size(), 4);
        QCOMPARE(j.value("short").toArray(), QJsonArray({"A4"}));
        QCOMPARE(j.value("passRate").toDouble(), 0.5);
        QCOMPARE(j.value("passRule").toString(), QStringLiteral("Ⅰ类、Ⅱ类、Ⅲ类合格"));
        // An empty site has no rate rather than 0 % or a division by zero.
        const SiteSummary empty = summariseSite({});
        QVERIFY(std::isnan(empty.passRate()));
        QVERIFY(empty.toJson().value("passRate").isNull());
    }

    void ruleKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("lowest");
        QTest::newRow("III") << "III" << 2;
        QTest::newRow("ii") << "ii" << 1;
        QTest::newRow("roman") << QStringLiteral("Ⅰ") << 0;
        QTest::newRow("class name") << QStringLiteral("Ⅱ类") << 1;
        QTest::newRow("IV") << "IV" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void ruleKeys()
    {
        QFETCH(QString, key);
        QFETCH(int, lowest);
        PassRule r;
        QCOMPARE(PassRule::fromKey(key, r), lowest >= 0);
        if (lowest >= 0)
            QCOMPARE(r.nLowestPassing, lowest);
    }
};

QTEST_GUILESS_MAIN(tst_SiteSummary)
#include "tst_SiteSummary.moc"
