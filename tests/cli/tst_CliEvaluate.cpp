// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

namespace {

// Checks the evaluate command through its process: the arguments built here go in as text, and the
// JSON object that comes back is compared field by field. Worked examples cover the figures and
// the limits, one case covers a result that is not finite, and wrong command lines have to end
// with code 2 and the usage text.
QStringList evaluateArgs(const QString& r, const QString& l, const QString& ld)
{
    return {QStringLiteral("evaluate"), QStringLiteral("--ratio"), r, QStringLiteral("--measured"), l,
        QStringLiteral("--design"), ld};
}

} // namespace

class tst_CliEvaluate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(!qEnvironmentVariable("HALVIX_CLI").isEmpty(), "HALVIX_CLI is not set");
    }

    void workedExamples_data()
    {
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("measured");
        QTest::addColumn<QString>("design");
        QTest::addColumn<double>("rc");
        QTest::addColumn<float>("compactness");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("grade");
        QTest::addColumn<QString>("gradeName");
        QTest::addColumn<bool>("lengthOk");
        // The shown value is cut off, not rounded: 77.5 gives 77, and 96.67 further down gives 96.
        QTest::newRow("3.5 m") << "0.5"
                               << "3.5"
                               << "3.5" << 0.5 << 77.5f << 77 << 2 << "Ⅲ类" << true;
        QTest::newRow("8.5 m") << "0.5"
                               << "8.5"
                               << "8.5" << 1.0 << 65.0f << 65 << 3 << "Ⅳ类" << true;
        // the ratio enters as float32: 0.1f / 1.2, and the compactness is the float32 nearest 95.8333
        QTest::newRow("2.5 m") << "0.1"
                               << "2.5"
                               << "2.5" << double(0.1f) / 1.2 << 95.833336f << 95 << 0 << "Ⅰ类" << true;
        // The length check overrules a good figure: 1.5 / 2 = 0.75 is below 0.95, so the grade is
        // 3 although the compactness is above 96.
        QTest::newRow("1.5 of 2 m") << "0.1"
                                    << "1.5"
                                    << "2" << double(0.1f) / 1.5 << 96.666664f << 96 << 3 << "Ⅳ类" << false;
        QTest::newRow("exactly 10 m") << "0.2"
                                      << "10"
                                      << "10" << double(0.2f) / 0.4 << 77.5f << 77 << 2 << "Ⅲ类" << true;
        // The limit itself passes: 4.75 / 5 = 0.95. The compactness fits 100 - 50 * rc, as in the
        // other rows with a ratio of 0.1: rc = 0.1 / 0.9 = 0.1111 gives 94.444.
        QTest::newRow("exactly 0.95") << "0.1"
                                      << "4.75"
                                      << "5" << double(0.1f) / 0.9 << 94.44444f << 94 << 0 << "Ⅰ类" << true;
        // L as float32: 3.8f / 4 is a hair under 0.95
        QTest::newRow("3.8 of 4 m") << "0.1"
                                    << "3.8"
                                    << "4" << double(0.1f) << 95.0f << 95 << 3 << "Ⅳ类" << false;
    }
    void workedExamples()
    {
        QFETCH(QString, ratio);
        QFETCH(QString, measured);
        QFETCH(QString, design);
        QFETCH(double, rc);
        QFETCH(float, compactness);
        QFETCH(int, shown);
        QFETCH(int, grade);
        QFETCH(QString, gradeName);
        QFETCH(bool, lengthOk);
        const CliRun r = runCli(evaluateArgs(ratio, measured, design));
        QCOMPARE(r.exitCode, 0);
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(r.out, &error).object();
        // Unreadable text would give an empty object, so the parse error is checked before any
        // field.
        QCOMPARE(error.error, QJsonParseError::NoError);
        // QJsonObject returns its keys sorted, so the printed order does not matter, but a missing
        // or additional key fails.
        QCOMPARE(o.keys(), QStringList({"compactness", "grade", "gradeName", "lengthOk", "rc", "shown"}));
        QCOMPARE(o.value("rc").toDouble(), rc);
        // printed with enough digits to give back the very float32
        const double c = o.value("compactness").toDouble();
        QCOMPARE(double(float(c)), c);
        QCOMPARE(float(c), compactness);
        QCOMPARE(o.value("shown").toDouble(), double(shown));
        // The fallback -1 is no grade; with the usual fallback 0, a missing field would pass for
        // the best grade in the rows.
        QCOMPARE(o.value("grade").toInt(-1), grade);
        QCOMPARE(o.value("gradeName").toString(), gradeName);
        // The fallback is the opposite of the expected value, so a missing field or one that is
        // not a bool fails.
        QCOMPARE(o.value("lengthOk").toBool(!lengthOk), lengthOk);
    }

    // "inf" is accepted as a number and the run succeeds, but JSON has no way to write an infinite
    // or undefined value, so null stands in its place.
    void undefinedValuesPrintNull()
    {
        const CliRun r = runCli(evaluateArgs("inf", "3.5", "3.5"));
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        // isNull() is false for a missing key, so the field has to be printed with null and not
        // left out.
        QVERIFY(o.value("compactness").isNull());
        QVERIFY(o.value("shown").isNull());
        QCOMPARE(o.value("grade").toInt(), 3);
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no arguments") << QStringList{"evaluate"};
        QTest::newRow("missing design") << QStringList{"evaluate", "--ratio", "0.5", "--measured", "3"};
        QTest::newRow("option without value")
            << QStringList{"evaluate", "--ratio", "0.5", "--measured", "3", "--design"};
        QTest::newRow("not a number") << evaluateArgs("half", "3", "3");
        // The parentheses add the word to the argument list; without them it would be taken as the
        // value of another column.
        QTest::newRow("unknown option") << (evaluateArgs("0.5", "3", "3") << "--fast");
        QTest::newRow("stray argument") << (evaluateArgs("0.5", "3", "3") << "T1");
    }
    void badUsage()
    {
        QFETCH(QStringList, args);
        const CliRun r = runCli(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.contains("usage: halvix-cli evaluate --ratio R --measured L --design LD"));
    }
};

QTEST_GUILESS_MAIN(tst_CliEvaluate)
#include "tst_CliEvaluate.moc"
