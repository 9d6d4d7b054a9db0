// SPDX-License-Identifier: GPL-3.0-or-later
// The wave list: six rows, the focus rule, the focused row's marks, and the row operations.
#include "WaveViewFixture.h"

#include "views/ZelSingleWaveAssistantWidget.h"
#include "views/ZelSingleWaveWidget.h"
#include "views/ZelWaveListWidget.h"

#include <QScrollBar>

#include <QSignalSpy>
#include <QStandardPaths>

using namespace fixture;

namespace {

// Counts pixels that are exactly pure red. The comparison is a bool that adds 0 or 1, so a blended
// or slightly darker red does not count.
int redPixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == QColor(Qt::red);
    }
    return n;
}

} // namespace

class tst_ZelWaveListWidget : public QObject {
    Q_OBJECT

private slots:
    // Test mode moves the standard paths to a separate place, so the run does not touch the
    // settings of the user who starts it.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        freshSettings()->bShowMarkLine = false; // no red head line to confuse with the frame
    }

    // The six rows of a stretched point pan together: one bar under them, and a middle-button
    // drag on any row moves them all; the rows' own bars stay hidden.
    void rowsPanTogether()
    {
        ZelWaveListWidget list;
        ModelRecord rec = record();
        rec.dStretch = 4.0; // 250 of 1000 samples
        for (int i = 0; i < kMaxWaves; ++i) {
            list.setWaveData(sine(), i);
            list.setWaveParams(rec, i);
        }
        list.resize(kViewW, 6 * 120);
        list.show();
        // A child widget reports itself visible only once its window is shown, so the bar checks
        // below have to come after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QScrollBar* bar = list.scrollBar();
        QVERIFY(bar->isVisible());
        // The bar's value is the first sample in view. With 250 of 1000 samples showing, the last
        // possible start is 1000 - 250 = 750.
        QCOMPARE(bar->maximum(), 750);
        for (int i = 0; i < kMaxWaves; ++i)
            QVERIFY(!list.row(i)->scrollBar()->isVisible());

        bar->setValue(100);
        for (int i = 0; i < kMaxWaves; ++i)
            QCOMPARE(list.row(i)->firstSample(), 100);
        ZelSingleWaveAssistantWidget* third = list.row(2)->painterWidget();
        // 1000 pixels for 250 samples: 400 pixels to the left are 100 samples on.
        QTest::mousePress(third, Qt::MiddleButton, {}, QPoint(700, 50));
        move(third, QPoint(300, 50), Qt::MiddleButton);
        QTest::mouseRelease(third, Qt::MiddleButton, {}, QPoint(300, 50));
        for (int i = 0; i < kMaxWaves; ++i)
            QCOMPARE(list.row(i)->firstSample(), 200);
        // The link has to work both ways: setting the bar moved the rows earlier, and here a drag
        // inside one row has to move the bar, from 100 to 200.
        QCOMPARE(bar->value(), 200);

        // Without data there is nothing to pan, so the bar has to go and the start has to fall
        // back from 200 to 0.
        list.clearData();
        QVERIFY(!bar->isVisible());
        QCOMPARE(list.row(0)->firstSample(), 0);
    }

    void clickingARowFocusesItAlone()
    {
        ZelWaveListWidget list;
        list.setParams(record());
        for (int i = 0; i < kMaxWaves; ++i)
            list.setWaveData(sine(200 * (i + 1)), i);
        list.resize(kViewW, 6 * 120);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Attached after the set-up, so the counts below come from the clicks alone.
        QSignalSpy spy(&list, &ZelWaveListWidget::sigSetFocusIndex);

        QTest::mouseClick(list.row(3)->painterWidget(), Qt::LeftButton, {}, QPoint(500, 50));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toInt(), 3);
        // Goes through the six rows instead of just the clicked one, so a row that wrongly kept or
        // gained the focus would fail here too.
        for (int k = 0; k < kMaxWaves; ++k)
            QCOMPARE(list.row(k)->painterWidget()->isFocused(), k == 3);

        // RGB32 carries no alpha, so the grabbed pixels compare equal to the opaque named colours.
        const QImage focused
            = list.row(3)->painterWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage other
            = list.row(2)->painterWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(focused.pixelColor(4, 15), QColor(Qt::yellow));
        QCOMPARE(other.pixelColor(4, 15), QColor(Qt::white));
        QVERIFY(redPixels(focused) > 1000); // the dashed frame round the row
        QCOMPARE(redPixels(other), 0);

        // The second click goes to row 0 so that both halves of the rule are tested: the new row
        // gains the focus and row 3 gives it up.
        QTest::mouseClick(list.row(0)->painterWidget(), Qt::LeftButton, {}, QPoint(500, 50));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy[1][0].toInt(), 0);
        QVERIFY(!list.row(3)->painterWidget()->isFocused());
        QVERIFY(list.row(0)->painterWidget()->isFocused());
    }

    void rowOperations()
    {
        ZelWaveListWidget list;
        ModelRecord rec = record();
        list.setParams(rec);
        ModelRecord other = record(2000);
        // Row 4 alone gets 2000 samples. Reading row 1 back afterwards shows that it still has the
        // record setParams() gave to the whole list.
        list.setWaveParams(other, 4);
        ModelRecord back;
        list.getWaveParams(&back, 4);
        QCOMPARE(int(back.nSampleNum), 2000);
        list.getWaveParams(&back, 1);
        QCOMPARE(int(back.nSampleNum), kSamples);

        const SharedWaveBlock data = sine();
        list.setWaveData(data, 2);
        // Compares addresses, not contents: the row has to hand back the very block it was given,
        // shared and not copied.
        QCOMPARE(list.getWaveData(2).get(), data.get());
        QCOMPARE(list.row(2)->painterWidget()->index(), 2);
        QVERIFY(!list.getWaveData(1));

        // Numbers outside 0..5 are ignored, not followed past the rows.
        list.setWaveData(data, 6);
        list.setWaveParams(other, -1);
        QVERIFY(!list.getWaveData(6));
        QVERIFY(!list.row(-1));

        // Focus is set directly, without a click, so that clearData() has a focused row to reset.
        list.row(2)->setFocused(true);
        list.clearData();
        QVERIFY(!list.getWaveData(2));
        QVERIFY(!list.row(2)->painterWidget()->isFocused());
        QCOMPARE(list.row(2)->painterWidget()->index(), 2); // kept, with the record
        list.getWaveParams(&back, 2);
        QCOMPARE(int(back.nSampleNum), kSamples);
    }
};

QTEST_MAIN(tst_ZelWaveListWidget)
#include "tst_ZelWaveListWidget.moc"
