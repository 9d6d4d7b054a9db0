// SPDX-License-Identifier: GPL-3.0-or-later
// Fitting the report's texts: wrapping, shrinking to the floor, cutting only then, sharing a row's
// width, and labels along an axis that never run into each other.
#include "base/Fonts.h"
#include "report/ReportParams.h"
#include "report/ReportTextFit.h"

#include <QTest>

#include <cmath>

using namespace ReportTextFit;

namespace {

QFont face(double pt = 10)
{
    return withPoints(QFont(ReportParams::cjkPrintFace()), pt);
}

} // namespace

class tst_ReportTextFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installCjkFontSubstitutes(); }

    void wrapsWithoutLosingACharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("minLines");
        QTest::newRow("ideographs break anywhere") << QString(40, QChar(0x6D4B)) << 30.0 << 4;
        QTest::newRow("words break at spaces") << QStringLiteral("WMW MWWM WWMW WMW MWWM WWMW") << 25.0 << 2;
        QTest::newRow("a word longer than the line") << QString(60, QLatin1Char('W')) << 20.0 << 5;
        QTest::newRow("line feeds kept") << QStringLiteral("一\n二\n三") << 80.0 << 3;
        QTest::newRow("fits in one") << QStringLiteral("M01") << 80.0 << 1;
    }
    void wrapsWithoutLosingACharacter()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(int, minLines);
        const QStringList lines = wrap(face(), text, width);
        QVERIFY2(lines.size() >= minLines, qPrintable(lines.join(QLatin1Char('|'))));
        QString joined = lines.join(QString());
        QString whole = text;
        joined.remove(QLatin1Char(' '));
        whole.remove(QLatin1Char(' ')).remove(QLatin1Char('\n'));
        QCOMPARE(joined, whole);
        for (const QString& line : lines)
            QVERIFY2(widthMm(face(), line) <= width, qPrintable(line));
    }

    void shrinksBeforeItCuts()
    {
        const QString text = QString(19, QChar(0x5DE5)) + QLatin1Char('0'); // a 39-byte field
        // fits at its own size in three lines of 30 mm
        Fit f = fitLines(face(), text, 30.0, 3);
        QCOMPARE(points(f.font), 10.0);
        QVERIFY(!f.cut);
        // in two lines only at a smaller size, still above the floor
        f = fitLines(face(), text, 30.0, 2);
        QVERIFY(points(f.font) < 10.0 && points(f.font) >= kFloorPoints);
        QCOMPARE(f.lines.size(), 2);
        QCOMPARE(f.lines.join(QString()), text);
        QVERIFY(!f.cut);
        // nothing fits at the floor: cut there with "…", never smaller
        f = fitLines(face(), text, 10.0, 1);
        QCOMPARE(points(f.font), kFloorPoints);
        QVERIFY(f.cut);
        QCOMPARE(f.lines.size(), 1);
        QVERIFY(f.lines.first().endsWith(QStringLiteral("…")));
        // a font already below the floor keeps its size
        QCOMPARE(points(fitLines(face(6), text, 10.0, 1).font), 6.0);
        // a box bounds the lines by its height
        const Fit box = fitBox(face(), QString(120, QChar(0x6CE8)), 80.0, 3 * lineSpacingMm(face()));
        QVERIFY(box.heightMm() <= 3 * lineSpacingMm(face()) + 1e-6);
        QVERIFY(!box.cut);
        // a blank of spaces keeps its room at the end of its line
        QCOMPARE(
            fitLines(face(), QStringLiteral("报告编号：") + QString(12, QLatin1Char(' ')), 100.0, 1).lines,
            QStringList({QStringLiteral("报告编号：") + QString(12, QLatin1Char(' '))}));
    }

    void sharesARowsWidth_data()
    {
        QTest::addColumn<QVector<double>>("wanted");
        QTest::addColumn<double>("width");
        QTest::addColumn<QVector<double>>("shares");
        QTest::newRow("all fit: the rest shared")
            << QVector<double>{10, 20} << 40.0 << QVector<double>{15, 25};
        QTest::newRow("the narrow keep theirs")
            << QVector<double>{10, 60, 70} << 70.0 << QVector<double>{10, 30, 30};
        QTest::newRow("all wide: equal") << QVector<double>{50, 60} << 40.0 << QVector<double>{20, 20};
    }
    void sharesARowsWidth()
    {
        QFETCH(QVector<double>, wanted);
        QFETCH(double, width);
        QFETCH(QVector<double>, shares);
        QCOMPARE(shareWidth(wanted, width), shares);
    }

    void axisLabelsNeverRunTogether_data()
    {
        QTest::addColumn<QVector<double>>("want");
        QTest::addColumn<QVector<double>>("width");
        QTest::addColumn<QVector<bool>>("kept");
        // "3.072" centred on its tick and "4.096(ms)" pushed back from the right edge
        QTest::newRow("the last pushed into the one before") << QVector<double>{0, 20, 40, 61,
            78} << QVector<double>{9, 9, 9, 9, 16} << QVector<bool>{true, true, true, false, true};
        QTest::newRow("room for all")
            << QVector<double>{0, 30, 60} << QVector<double>{9, 9, 9} << QVector<bool>{true, true, true};
        // metres every 4.5 mm, two-digit labels 3.9 mm wide: every other one
        QTest::newRow("crowded metres")
            << QVector<double>{50, 54.5, 59, 63.5, 68} << QVector<double>{3.9, 3.9, 3.9, 3.9, 9}
            << QVector<bool>{true, false, true, false, true};
    }
    void axisLabelsNeverRunTogether()
    {
        QFETCH(QVector<double>, want);
        QFETCH(QVector<double>, width);
        QFETCH(QVector<bool>, kept);
        const double lo = 0.5, hi = 86.5, gap = 1.0;
        const QVector<double> at = placeRow(want, width, lo, hi, gap);
        double lastEnd = -1e9;
        for (int i = 0; i < at.size(); ++i) {
            QCOMPARE(std::isfinite(at[i]), bool(kept[i]));
            if (!std::isfinite(at[i]))
                continue;
            QVERIFY(at[i] >= lo && at[i] + width[i] <= hi + 1e-9); // inside, away from the edges
            QVERIFY2(at[i] >= lastEnd + gap - 1e-9, qPrintable(QString::number(i))); // a gap apart
            lastEnd = at[i] + width[i];
        }
    }
};

QTEST_MAIN(tst_ReportTextFit)
#include "tst_ReportTextFit.moc"
