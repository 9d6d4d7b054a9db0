// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRecords.h"
#include "base/SettingsStore.h"
#include "evaluation/FlawRecord.h"
#include "evaluation/ui/ZelResultInfoWidget.h"

#include <QFont>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace {
using testrecords::blankRecord;
using testrecords::flaw;
// Last sigDisableUndoRedo as (undo disabled, redo disabled).
QPair<bool, bool> lastState(const QSignalSpy& spy)
{
    // Needs at least one recorded signal, since last() must not be called on an empty list.
    // Callers that expect silence check count() instead.
    const QList<QVariant> args = spy.last();
    return {args.at(0).toBool(), args.at(1).toBool()};
}
} // namespace

// Tests the result view through its public calls: setModel() loads a record, addFlaw(), undoFlaw()
// and redoFlaw() change the list of defects, and getModel() gives the record back. Two lists
// matter here: flaws() is what is shown and saved, flawHistory() holds the steps added since
// loading. sigDisableUndoRedo reports what is switched off, so true means not available. The last
// tests turn to drawing and layout.
class tst_ZelResultInfoWidget : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each test function and each data row. The settings are one shared object, so a
    // project type set by one test would otherwise leak into the next.
    void init() { SettingsStore::instance()->setDefaults(); }

    void undoAndRedoWithNothingToDoEmitNothing()
    {
        ZelResultInfoWidget w;
        QSignalSpy spy(&w, &ZelResultInfoWidget::sigDisableUndoRedo);
        w.undoFlaw();
        w.redoFlaw();
        QCOMPARE(spy.count(), 0);
        w.addFlaw(flaw(1, 2));
        // Drops the signal that addFlaw() sent, so the count below belongs to the redo alone.
        spy.clear();
        w.redoFlaw(); // the only entry is applied already
        QCOMPARE(spy.count(), 0);
        QCOMPARE(w.flawCount(), 1);
    }

    void addUndoRedoReportTheirState()
    {
        ZelResultInfoWidget w;
        QSignalSpy spy(&w, &ZelResultInfoWidget::sigDisableUndoRedo);
        const FlawEntity d1 = flaw(100, 200);
        w.addFlaw(d1);
        // Undo is possible, redo is not: the pair holds the disabled states.
        QCOMPARE(lastState(spy), qMakePair(false, true));
        w.undoFlaw();
        QCOMPARE(w.flawCount(), 0);
        QCOMPARE(lastState(spy), qMakePair(true, false));
        w.redoFlaw();
        QCOMPARE(w.flaws(), QVector<FlawEntity>{d1});
        QCOMPARE(lastState(spy), qMakePair(false, true));
        // One signal per step, with none sent twice.
        QCOMPARE(spy.count(), 3);
    }

    void addAfterUndoDropsTheRedoTail()
    {
        ZelResultInfoWidget w;
        QSignalSpy spy(&w, &ZelResultInfoWidget::sigDisableUndoRedo);
        const FlawEntity d1 = flaw(100, 200), d2 = flaw(300, 400, 1), d3 = flaw(500, 500, 2);
        w.addFlaw(d1);
        w.addFlaw(d2);
        w.undoFlaw();
        QCOMPARE(lastState(spy), qMakePair(false, false)); // d1 left to undo, d2 to redo
        w.addFlaw(d3);
        QCOMPARE(w.flaws(), (QVector<FlawEntity>{d1, d3}));
        // The history is cut along with the list. Otherwise d2 would still stand in it and a later
        // redo could bring it back.
        QCOMPARE(w.flawHistory(), (QVector<FlawEntity>{d1, d3}));
        QCOMPARE(lastState(spy), qMakePair(false, true));
        spy.clear();
        w.redoFlaw(); // d2 is gone for good
        QCOMPARE(spy.count(), 0);
        QCOMPARE(w.flawCount(), 2);
    }

    // A model as loaded has nothing to undo: its stored defects are not steps of this session.
    // What is added afterwards undoes down to them, never past.
    void loadedModelStartsWithAnEmptyHistory()
    {
        ModelRecord rec = blankRecord();
        // The last one runs backwards, from 60 to 50, and has to come back in that order.
        const QVector<FlawEntity> stored{flaw(10, 20), flaw(30, 40, 1, 2), flaw(60, 50, 2, 3)};
        flawsToRecord(rec, stored);
        ZelResultInfoWidget w;
        w.addFlaw(flaw(7, 7)); // the previous model's list goes
        // Both spies start after the first addFlaw(), so they record what setModel() sends.
        QSignalSpy undoSpy(&w, &ZelResultInfoWidget::sigDisableUndoRedo);
        QSignalSpy waveSpy(&w, &ZelResultInfoWidget::sigUpdateWaveWidget);
        w.setModel(rec);
        QCOMPARE(w.flaws(), stored);
        QVERIFY(w.flawHistory().isEmpty());
        QCOMPARE(lastState(undoSpy), qMakePair(true, true));
        QCOMPARE(waveSpy.count(), 1);
        undoSpy.clear();
        w.undoFlaw();
        QCOMPARE(w.flaws(), stored);
        QCOMPARE(undoSpy.count(), 0);

        const FlawEntity added = flaw(80, 90, 0, 1);
        w.addFlaw(added);
        QCOMPARE(lastState(undoSpy), qMakePair(false, true));
        // One undo more than there are steps: the second must change nothing and leave the three
        // stored defects in place.
        w.undoFlaw();
        w.undoFlaw();
        QCOMPARE(w.flaws(), stored);
        QCOMPARE(lastState(undoSpy), qMakePair(true, false));
        w.redoFlaw();
        QCOMPARE(w.flaws(), stored + QVector<FlawEntity>{added});
        QCOMPARE(lastState(undoSpy), qMakePair(false, true));
        ModelRecord out;
        w.getModel(out);
        // Stored and added defects are written together: 3 + 1.
        QCOMPARE(int(out.nFlawNum), 4);
    }

    void damagedRecordLoadsAtMostTen()
    {
        ModelRecord rec = blankRecord();
        // The count claims far more defects than the view takes, so it has to be limited to ten
        // before the slots are read.
        rec.nFlawNum = 57;
        ZelResultInfoWidget w;
        w.setModel(rec);
        QCOMPARE(w.flawCount(), 10);
    }

    void getModelWritesTwoIntoARecordThatHeldFive()
    {
        ModelRecord rec = blankRecord();
        flawsToRecord(rec, {flaw(1, 2), flaw(3, 4), flaw(5, 6), flaw(7, 8), flaw(9, 10)});
        rec.nFlawNum = 1; // four old defects' bytes behind the count
        ZelResultInfoWidget w;
        w.setModel(rec);
        // The loaded count is 1, so the new defect lands in slot 1, over the old flaw(3, 4). The
        // start 0xFFFF checks that the upper end of 16 bits survives.
        w.addFlaw(flaw(0xFFFF, 900, 1, 3));
        ModelRecord out;
        // Fills the target with a pattern, so a byte that getModel() leaves unwritten shows up as
        // 0x5A instead of a harmless zero.
        std::memset(&out, 0x5A, sizeof out);
        w.getModel(out);
        QCOMPARE(int(out.nFlawNum), 2);
        QCOMPARE(int(out.flaws[0].nStart), 1);
        QCOMPARE(int(out.flaws[1].nStart), 0xFFFF);
        QCOMPARE(int(out.flaws[1].nEnd), 900);
        QCOMPARE(int(out.flaws[1].nType), 1);
        QCOMPARE(int(out.flaws[1].nLevel), 3);
        // slots 2 to 4 keep the old defects' bytes, the rest of the record is the one loaded
        QCOMPARE(int(out.flaws[2].nStart), 5);
        QCOMPARE(int(out.flaws[4].nEnd), 10);
        // Shows that getModel() hands over the loaded record as a whole, not merely the defects.
        QCOMPARE(std::memcmp(&out.szTestNo, &rec.szTestNo, 680 - 212), 0);
        QCOMPARE(quint32(out.nSampleRate), 500000u);
    }

    void setMarksChangesOnlyTheMarks()
    {
        ModelRecord rec = blankRecord();
        ZelResultInfoWidget w;
        w.setModel(rec);
        // The order is head, free, tail, tube. The negative tube mark must pass through as it is.
        w.setMarks(40, 120, 900, -2);
        QCOMPARE(int(w.record().nHeadPos), 40);
        QCOMPARE(int(w.record().nFreePos), 120);
        QCOMPARE(int(w.record().nTailPos), 900);
        QCOMPARE(int(w.record().nTubePos), -2);
        QCOMPARE(quint32(w.record().nSampleNum), 1024u);
    }

    // The state refreshed is the true one: undo while something added is applied, redo while
    // something undone can come back.
    void refreshUndoStateSaysWhatCanBeDone_data()
    {
        QTest::addColumn<bool>("withFlaw");
        QTest::addColumn<bool>("undone");
        QTest::addColumn<bool>("undoOff");
        QTest::addColumn<bool>("redoOff");
        QTest::newRow("fresh, empty") << false << false << true << true;
        QTest::newRow("one defect") << true << false << false << true;
        QTest::newRow("defect undone: redo stays on") << true << true << true << false;
    }
    void refreshUndoStateSaysWhatCanBeDone()
    {
        QFETCH(bool, withFlaw);
        QFETCH(bool, undone);
        QFETCH(bool, undoOff);
        QFETCH(bool, redoOff);
        ZelResultInfoWidget w;
        if (withFlaw)
            w.addFlaw(flaw(1, 2));
        if (undone)
            w.undoFlaw();
        // Created after the steps above, so the one signal counted is the one refreshUndoState()
        // sends, and it must describe the state without changing it.
        QSignalSpy spy(&w, &ZelResultInfoWidget::sigDisableUndoRedo);
        w.refreshUndoState();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(lastState(spy), qMakePair(undoOff, redoOff));
    }

    void schematicScaleFollowsTheShownSamples_data()
    {
        // The column is 40 + sample * 512 / shown, where shown is samples / stretch kept within 1
        // to 8192. For 1024 samples at stretch 2, 512 are shown and sample 100 falls on 140; at
        // stretch 1 it falls on 40 + 50 = 90. In the clamped rows the last shown sample ends at 40
        // + 512 = 552.
        QTest::addColumn<quint32>("samples");
        QTest::addColumn<double>("stretch");
        QTest::addColumn<int>("sample");
        QTest::addColumn<int>("column");
        // the band is 512 pixels wide (widget width 553)
        QTest::newRow("1024 samples stretched 2: one pixel a sample") << 1024u << 2.0 << 100 << 140;
        QTest::newRow("1024 samples: half a pixel") << 1024u << 1.0 << 100 << 90;
        QTest::newRow("zero stretch: clamped to 8192") << 1024u << 0.0 << 8192 << 552;
        QTest::newRow("no samples: clamped to 1") << 0u << 1.0 << 1 << 552;
    }
    void schematicScaleFollowsTheShownSamples()
    {
        QFETCH(quint32, samples);
        QFETCH(double, stretch);
        QFETCH(int, sample);
        QFETCH(int, column);
        ModelRecord rec = blankRecord();
        rec.nSampleNum = samples;
        rec.dStretch = stretch;
        ZelResultInfoWidget w;
        w.resize(553, 400);
        w.setModel(rec);
        QCOMPARE(w.schematicColumn(sample), column);
    }

    void paintsWhateverTheRecordHolds_data()
    {
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<double>("stretch");
        QTest::addColumn<quint32>("samples");
        QTest::addColumn<int>("projectType");
        QTest::newRow("usual cable") << 500000u << 1.0 << 1024u << 1;
        QTest::newRow("zero rate") << 0u << 1.0 << 1024u << 0;
        QTest::newRow("zero stretch") << 500000u << 0.0 << 1024u << 1;
        QTest::newRow("no samples") << 500000u << 1.0 << 0u << 0;
        // NaN fails every ordinary comparison, so a check written for zero or negative values
        // alone would let it through.
        QTest::newRow("nan stretch") << 500000u << std::nan("") << 1024u << 0;
    }
    void paintsWhateverTheRecordHolds()
    {
        QFETCH(quint32, rate);
        QFETCH(double, stretch);
        QFETCH(quint32, samples);
        QFETCH(int, projectType);
        SettingsStore::instance()->nProjectType = projectType;
        ModelRecord rec = blankRecord();
        rec.nSampleRate = rate;
        rec.dStretch = stretch;
        rec.nSampleNum = samples;
        rec.nHeadPos = -2147483647; // a damaged record: far-off marks must not overflow a pixel
        rec.nFreePos = 300;
        rec.nTailPos = 2147483647;
        rec.nTubePos = 500;
        // Awkward defects on purpose: one reversed, one of zero length, and one with the type 9,
        // unlike the 0 to 2 used elsewhere.
        flawsToRecord(rec, {flaw(400, 200, 0), flaw(600, 650, 1), flaw(700, 700, 2), flaw(800, 900, 9)});
        ZelResultInfoWidget w;
        w.setModel(rec);
        w.resize(800, 400);
        // grab() renders through the paint code without showing the window. The test is mainly
        // that this ends normally for each row.
        const QImage img = w.grab().toImage();
        QVERIFY(!img.isNull());
        SettingsStore::instance()->nProjectType = 0;
    }

    // In the model page's stretch (1 : 3 : 2) of a 1600 x 900 window the view got about 245
    // pixels: the description band covered the bottom of the bolt drawing and no defect line
    // was drawn at all.
    void layoutLeavesRoomForEveryDefectLine_data()
    {
        QTest::addColumn<int>("defects");
        QTest::newRow("none") << 0;
        QTest::newRow("three") << 3;
        QTest::newRow("ten") << 10;
    }
    void layoutLeavesRoomForEveryDefectLine()
    {
        QFETCH(int, defects);
        QWidget page;
        // Without margins and spacing the whole height of 735 is shared 1 : 3 : 2, which would
        // leave the view 735 * 2 / 6 = 245 pixels, less than the 260 it needs. Its minimum size
        // has to override the stretch.
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* header = new QWidget;
        auto* wave = new QWidget;
        auto* view = new ZelResultInfoWidget;
        for (QWidget* w : {header, wave, static_cast<QWidget*>(view)})
            w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Adding the widgets to the layout makes them children of page, which deletes them; they
        // need no delete here.
        layout->addWidget(header, 1);
        layout->addWidget(wave, 3);
        layout->addWidget(view, 2);
        page.resize(1300, 735);
        page.show();
        // The defects come after page.show(), so the view must announce its changed size and not
        // just have the right one at the start.
        for (int i = 0; i < defects; ++i)
            view->addFlaw(flaw(100 + 10 * i, 105 + 10 * i));
        // Applies the pending layout change at once, without waiting for the event loop.
        layout->activate();
        const int fh = QFontMetrics(QFont(QStringLiteral("Microsoft Yahei"), 14)).height();
        // One text line per defect plus a quarter line of padding if there are any. With a line
        // height of 20, three defects need 260 + 60 + 5 = 325 pixels.
        QVERIFY2(view->height() >= 260 + defects * fh + (defects ? fh / 4 : 0),
            qPrintable(QString::number(view->height())));

        // Undoing gives the room back to the wave.
        for (int i = 0; i < defects; ++i)
            view->undoFlaw();
        // Back to the bare 260: the hint follows the defects now shown, not the history, which
        // still holds the undone ones for redo.
        QCOMPARE(view->minimumSizeHint().height(), 260);
        layout->activate();
        QVERIFY(view->height() >= 260);
    }
};

QTEST_MAIN(tst_ZelResultInfoWidget)
#include "tst_ZelResultInfoWidget.moc"
