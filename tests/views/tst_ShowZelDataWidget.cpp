// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRecords.h"
#include "base/SettingsStore.h"
#include "evaluation/FlawRecord.h"
#include "evaluation/ui/ZelResultInfoWidget.h"
#include "report/ui/ZelPrintInfoWidget.h"
#include "views/ShowZelDataWidget.h"
#include "views/ZelAnalysisWidget.h"
#include "views/ZelModelInfoWidget.h"
#include "views/ZelSingleWaveAssistantWidget.h"
#include "views/ZelSingleWaveWidget.h"
#include "views/ZelWaveListWidget.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

namespace {
using testrecords::flaw;
using testrecords::modelWith;

// Message boxes are modal: this closes each one as soon as it is up and keeps
// what it said.
class MessageBoxCloser : public QObject {
public:
    // Must be constructed before the call that opens a box. That call blocks in the box's own
    // event loop, and the timer started here still fires inside that loop.
    MessageBoxCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // With no modal window up, or with one of another kind, the cast gives null and the
            // tick does nothing.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                titles << box->windowTitle();
                texts << box->text();
                // done() ends the box's event loop, so the blocked call returns. Title and text
                // are read before it, while the box is still up.
                box->done(QMessageBox::Ok);
            }
        });
        m_timer.start(5);
    }
    // Titles and texts grow together, so the same index in both lists belongs to the same box.
    QStringList titles;
    QStringList texts;

private:
    QTimer m_timer;
};

// Builds a square wave with a period of 64 samples: 0 to 31 hold amp, 32 to 63 hold -amp, 64
// starts again at amp. Only the first 1024 samples are filled this way.
SharedWaveBlock sineBlock(int amp)
{
    SharedWaveBlock b = makeWaveBlock();
    for (int i = 0; i < 1024; ++i)
        b->values[i] = (i % 64 < 32 ? amp : -amp);
    b->values[1025] = 500000;
    return b;
}

// The expected heights are written as multiples of this font's height, measured at run time, so
// they do not depend on which font the machine substitutes.
int lineHeight()
{
    return QFontMetrics(QFont(QStringLiteral("Microsoft Yahei"), 14)).height();
}

// Returns the two flags of the latest emission: undo disabled, then redo disabled. The spy must
// hold at least one emission, because last() may not be called on an empty list.
QPair<bool, bool> lastState(const QSignalSpy& spy)
{
    return {spy.last().at(0).toBool(), spy.last().at(1).toBool()};
}
} // namespace

// Each test builds its own container and mostly drives it by emitting the signals of its child
// widgets directly. Only the last test produces a defect with real mouse events.
class tst_ShowZelDataWidget : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // The settings store is one shared instance and some tests change its modes. Resetting it
    // before each test function and each data row keeps those changes from leaking into the next
    // one.
    void init() { SettingsStore::instance()->setDefaults(); }

    void pagesAndLayout()
    {
        ShowZelDataWidget v;
        QCOMPARE(v.currentPage(), 0);
        QCOMPARE(v.layout()->contentsMargins(), QMargins(0, 0, 10, 0));
        auto* model = qobject_cast<QVBoxLayout*>(v.modelInfoWidget()->layout());
        QVERIFY(model);
        QCOMPARE(model->spacing(), 0);
        QCOMPARE(model->stretch(0), 1);
        QCOMPARE(model->stretch(1), 3);
        QCOMPARE(model->stretch(2), 2);
        QCOMPARE(model->itemAt(0)->widget(), static_cast<QWidget*>(v.modelInfoWidget()->printInfoWidget()));
        QCOMPARE(model->itemAt(2)->widget(), static_cast<QWidget*>(v.modelInfoWidget()->resultInfoWidget()));
        v.setCurrentPage(2);
        QCOMPARE(v.currentPage(), 2);
        v.setCurrentPage(1);
        QCOMPARE(v.currentPage(), 1);
    }

    // The lines taken off are the number of defects plus an extra that grows in steps: 2 up to
    // four defects, 3 from five to seven, 5 from eight. The rows 4 and 5, and 7 and 8, stand on
    // both sides of each step.
    void waveViewHeightLeavesRoomForTheDefects_data()
    {
        QTest::addColumn<int>("flaws");
        QTest::addColumn<int>("lines");
        QTest::newRow("none") << 0 << 2;
        QTest::newRow("four") << 4 << 6;
        QTest::newRow("five") << 5 << 8;
        QTest::newRow("seven") << 7 << 10;
        QTest::newRow("eight") << 8 << 13;
        QTest::newRow("ten") << 10 << 15;
    }
    void waveViewHeightLeavesRoomForTheDefects()
    {
        QFETCH(int, flaws);
        QFETCH(int, lines);
        ShowZelDataWidget v;
        // setModel asks for the relayout itself; refresh() does it again with the
        // same result
        v.setParams(modelWith(flaws));
        ZelSingleWaveWidget* wave = v.modelInfoWidget()->singleWaveWidget();
        QCOMPARE(wave->maximumHeight(), 500 - lines * lineHeight());
        v.refresh();
        QCOMPARE(wave->maximumHeight(), 500 - lines * lineHeight());
    }

    void eleventhDefectIsRefusedWithAWarning()
    {
        ShowZelDataWidget v;
        // Nine defects come with the record and the tenth is marked through the signal, so the
        // list is full while the history holds exactly one entry that can be undone.
        v.setParams(modelWith(9));
        ZelResultInfoWidget* result = v.modelInfoWidget()->resultInfoWidget();
        FlawEntity tenth = flaw(650, 660);
        emit v.modelInfoWidget()->singleWaveWidget()->sigMarkFlaw(tenth);
        const QVector<FlawEntity> before = result->flaws();
        QCOMPARE(before.size(), 10);
        const int heightBefore = v.modelInfoWidget()->singleWaveWidget()->maximumHeight();
        // Created after the tenth mark, so it counts only what the refused one emits.
        QSignalSpy spy(&v, &ShowZelDataWidget::sigDisableUndoRedo);
        FlawEntity extra = flaw(700, 750);
        {
            // The emit below does not return until the box is closed, so the closer has to be
            // alive first. Its scope ends before the later marks, where no box is expected.
            MessageBoxCloser closer;
            emit v.modelInfoWidget()->singleWaveWidget()->sigMarkFlaw(extra);
            QCOMPARE(closer.texts, QStringList{QString::fromUtf8("一个模型指定的缺陷数不能大于10")});
            QCOMPARE(closer.titles, QStringList{QString::fromUtf8("提示")});
        }
        QCOMPARE(result->flaws(), before);
        // Defects loaded with the record are not part of the history. Only the accepted mark is
        // there, and the refused one left no trace.
        QCOMPARE(result->flawHistory(), QVector<FlawEntity>{tenth});
        QCOMPARE(spy.count(), 0);
        QCOMPARE(v.modelInfoWidget()->singleWaveWidget()->maximumHeight(), heightBefore);

        // the limit counts the defects in force, not the history
        v.undoFlaw();
        // The undo left nine defects in force, so this mark becomes the tenth and is accepted.
        emit v.modelInfoWidget()->singleWaveWidget()->sigMarkFlaw(extra);
        QCOMPARE(result->flawCount(), 10);
        QCOMPARE(result->flaws().last(), extra);
    }

    void undoRedoTravelThroughTheContainer()
    {
        ShowZelDataWidget v;
        QSignalSpy spy(&v, &ShowZelDataWidget::sigDisableUndoRedo);
        v.setParams(modelWith(2));
        QCOMPARE(lastState(spy), qMakePair(true, true)); // as loaded: nothing to undo
        spy.clear();
        FlawEntity d1 = flaw(300, 200, 1, 2);
        emit v.modelInfoWidget()->singleWaveWidget()->sigMarkFlaw(d1);
        // A mark, an undo and a redo are each expected to announce the state twice, and the last
        // announcement is the one that stays in effect.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(lastState(spy), qMakePair(false, true));
        spy.clear();
        v.undoFlaw();
        // the refresh after the undo must not take back the redo that undo has just
        // offered
        QCOMPARE(spy.count(), 2);
        // Both emissions must carry the same flags. Checking the last one alone would miss a wrong
        // state that was announced first.
        QCOMPARE(spy.at(0), spy.at(1));
        QCOMPARE(lastState(spy), qMakePair(true, false));
        spy.clear();
        v.redoFlaw();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(lastState(spy), qMakePair(false, true));
        QCOMPARE(v.modelInfoWidget()->resultInfoWidget()->flaws().last(), d1);
        QCOMPARE(v.modelInfoWidget()->resultInfoWidget()->flawCount(), 3);
    }

    void getFlawListWritesTwoIntoARecordThatHeldFive()
    {
        ShowZelDataWidget v;
        ModelRecord five = modelWith(5);
        // The count drops to two while slots 2 to 4 keep their bytes, so a write beyond the count
        // can be noticed.
        five.nFlawNum = 2; // three old defects' bytes behind the count
        v.setParams(five);
        ModelRecord out = five;
        v.getFlawList(&out);
        QCOMPARE(int(out.nFlawNum), 2);
        // Compares slots 2, 3 and 4 byte by byte: getFlawList may touch only the count and the
        // slots below it.
        QCOMPARE(std::memcmp(&out.flaws[2], &five.flaws[2], 3 * sizeof(FlawSlot)), 0);
        v.getFlawList(nullptr); // harmless
    }

    void marksReachTheResultView()
    {
        ShowZelDataWidget v;
        v.setParams(modelWith(0));
        // The arguments are head, free end, tail and tube. Four different values make a swapped
        // pair show up.
        emit v.modelInfoWidget()->singleWaveWidget()->sigMarkPos(60, 140, 880, 300);
        const ModelRecord& rec = v.modelInfoWidget()->resultInfoWidget()->record();
        QCOMPARE(int(rec.nHeadPos), 60);
        QCOMPARE(int(rec.nFreePos), 140);
        QCOMPARE(int(rec.nTailPos), 880);
        QCOMPARE(int(rec.nTubePos), 300);
    }

    void calcRateAndFocusAreRelayed()
    {
        ShowZelDataWidget v;
        QVector<int*> rates; // int* is no registered meta type, so no QSignalSpy
        connect(&v, &ShowZelDataWidget::sigCalcRate, this, [&rates](int* amp) { rates << amp; });
        QSignalSpy focus(&v, &ShowZelDataWidget::sigSetFocusIndex);
        int amp[2] = {900, 300};
        emit v.modelInfoWidget()->singleWaveWidget()->sigCalcRate(amp);
        // Compares the addresses, not the numbers: the receiver must get the caller's own array.
        QCOMPARE(rates, QVector<int*>{amp});
        emit v.waveListWidget()->sigSetFocusIndex(3);
        QCOMPARE(focus.count(), 1);
        QCOMPARE(focus.at(0).at(0).toInt(), 3);
    }

    // Modes 103 and 106 give the lower view the larger share, 6 of 10; the other two modes listed
    // give it to the upper view.
    void analysisStretchFollowsTheMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("lower");
        QTest::newRow("filter 102") << 102 << 6 << 4;
        QTest::newRow("reflection 103") << 103 << 4 << 6;
        QTest::newRow("spectrum 100") << 100 << 6 << 4;
        QTest::newRow("filtered reflection 106") << 106 << 4 << 6;
    }
    void analysisStretchFollowsTheMode()
    {
        QFETCH(int, mode);
        QFETCH(int, upper);
        QFETCH(int, lower);
        ShowZelDataWidget v;
        auto* layout = qobject_cast<QVBoxLayout*>(v.analysisWidget()->layout());
        QVERIFY(layout);
        // from the other kind of mode first, so that the swap itself is seen
        SettingsStore::instance()->nAnalysisMode = (mode == 103 || mode == 106) ? 102 : 103;
        v.refresh();
        // The starting mode has the opposite shares, so the upper view first holds what will be
        // the lower one's. For mode 102 the start is 103, and the upper stretch goes from 4 to 6.
        QCOMPARE(layout->stretch(0), lower);
        SettingsStore::instance()->nAnalysisMode = mode;
        QCOMPARE(layout->stretch(0), lower); // only refresh() applies it
        v.refresh();
        QCOMPARE(layout->stretch(0), upper);
        QCOMPARE(layout->stretch(1), lower);
    }

    void recordsAreCopiesAndSamplesAreShared()
    {
        ShowZelDataWidget v;
        ModelRecord rec = modelWith(0);
        v.setParams(rec);
        rec.nHeadPos = 77; // the views keep their copies until the record is handed over again
        ModelRecord seen;
        v.getWaveParams(&seen, 4);
        QCOMPARE(int(seen.nHeadPos), 50);
        v.setWaveParams(rec, 4);
        v.getWaveParams(&seen, 4);
        QCOMPARE(int(seen.nHeadPos), 77);
        // Row 3 still has the 50 from setParams, so setWaveParams replaced the record of row 4
        // alone.
        v.getWaveParams(&seen, 3);
        QCOMPARE(int(seen.nHeadPos), 50);

        SharedWaveBlock block = sineBlock(100);
        v.setListWaveData(block, 2);
        QCOMPARE(v.getWaveData(2).get(), block.get());
        v.setWaveData(block);
        const long held = block.use_count();
        QVERIFY(held >= 5); // ours, the list row, the model page's view, both analysis views
        block->values[0] = -5; // an edit in place is what every holder shows
        QCOMPARE(v.modelInfoWidget()->singleWaveWidget()->getWaveData()->values[0], -5);
        v.clearData();
        // Exactly two holders let go, so the analysis views still keep the block alive after
        // clearData().
        QCOMPARE(block.use_count(),
            held - 2); // the list row and the model page's view let go
        QCOMPARE(v.modelInfoWidget()->resultInfoWidget()->flawCount(), 0);
    }

    void aDragOnTheModelPageAddsADefect()
    {
        SettingsStore* s = SettingsStore::instance();
        ShowZelDataWidget v;
        v.resize(1200,
            900); // a pixel narrower than a sample, so every sample can be hit
        v.setParams(modelWith(0));
        v.setWaveData(sineBlock(1000));
        v.setCurrentPage(1);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.refresh();
        QWidget* painter = v.modelInfoWidget()->singleWaveWidget()->findChild<QScrollArea*>()->widget();
        // the marks come from the record at the next paint
        s->bMarksFromModel = true;
        // repaint() paints before it returns, so the marks are in place when the mouse is pressed.
        // update() would only queue the paint.
        painter->repaint();
        s->nMarkMode = 4;
        s->nCurFlawType = 1;
        s->nCurFlawLevel = 3;
        const int w = painter->width() - 42;
        // Rounds the column up, so that truncating it back to a sample gives the same sample. With
        // w = 1100, sample 600 lies at 644.5 and becomes 645, which maps back to 600.4, thus 600;
        // column 644 would map to 599.
        const auto xOf = [w](int sample) { return 40 + (sample * w + 1023) / 1024; };
        // The drag runs from right to left on purpose: the defect keeps the press as its start and
        // the release as its end, without sorting them.
        QTest::mousePress(painter, Qt::LeftButton, Qt::NoModifier, QPoint(xOf(600), 100));
        QTest::mouseRelease(painter, Qt::LeftButton, Qt::NoModifier, QPoint(xOf(300), 100));
        ZelResultInfoWidget* result = v.modelInfoWidget()->resultInfoWidget();
        QCOMPARE(result->flawCount(), 1);
        const FlawEntity f = result->flaws().first();
        QCOMPARE(int(f.nStartPos), 600);
        QCOMPARE(int(f.nEndPos), 300);
        QCOMPARE(f.nFlawType, 1);
        QCOMPARE(f.nFlawLevel, 3);
        QCOMPARE(v.modelInfoWidget()->singleWaveWidget()->maximumHeight(), 500 - 3 * lineHeight());

        // the bolt drawing stands under the mark lines of the wave
        QCOMPARE(result->width(), painter->width());
        // The schematic and the wave compute their columns separately, so one pixel of rounding
        // difference is allowed. This comparison makes sense only because both widgets have the
        // same width, checked just above.
        for (int mark : {50, 100, 900}) {
            const int waveX = int(mark * (double(w) / 1024) + 40);
            QVERIFY2(std::abs(result->schematicColumn(mark) - waveX) <= 1, qPrintable(QString::number(mark)));
        }
    }
};

// Creates a QApplication, which the widgets, the timer and the mouse events here need.
QTEST_MAIN(tst_ShowZelDataWidget)
#include "tst_ShowZelDataWidget.moc"
