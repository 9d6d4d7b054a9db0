// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse protocol of the wave view in its three roles, driven with real mouse events.
#include "WaveViewFixture.h"

#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace fixture;

namespace {

struct MarkSpy {
    QList<QVector<int>> calls; // head, free, tail, tube
    explicit MarkSpy(ZelSingleWaveWidget& v)
    {
        QObject::connect(
            &v, &ZelSingleWaveWidget::sigMarkPos, [this](int head, int free, int tail, int tube) {
                calls.append({head, free, tail, tube});
            });
    }
};

struct FlawSpy {
    QList<FlawEntity> calls;
    explicit FlawSpy(ZelSingleWaveWidget& v)
    {
        QObject::connect(&v, &ZelSingleWaveWidget::sigMarkFlaw, [this](FlawEntity& f) { calls.append(f); });
    }
};

struct RateSpy {
    QList<QPair<int, int>> calls;
    explicit RateSpy(ZelSingleWaveWidget& v)
    {
        QObject::connect(&v, &ZelSingleWaveWidget::sigCalcRate, [this](int* amp) {
            calls.append({amp[0], amp[1]});
        });
    }
};

void setMarksByClicks(ZelSingleWaveAssistantWidget* p, int head, int free, int tail)
{
    SettingsStore* st = SettingsStore::instance();
    const int mode = st->nMarkMode;
    st->nMarkMode = 0;
    QTest::mouseClick(p, Qt::LeftButton, {}, atSample(head));
    st->nMarkMode = 1;
    QTest::mouseClick(p, Qt::LeftButton, {}, atSample(tail));
    st->nMarkMode = 2;
    QTest::mouseClick(p, Qt::LeftButton, {}, atSample(free));
    st->nMarkMode = mode;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        count += e->type() == QEvent::Paint;
        return false;
    }
};

int paintsAfter(PaintCounter& c, const std::function<void()>& action)
{
    QCoreApplication::processEvents();
    c.count = 0;
    action();
    QCoreApplication::processEvents();
    return c.count;
}

} // namespace

class tst_ZelSingleWaveWidget : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { freshSettings(); }

    void firstClickInModeNoneSetsEveryMarkTo40()
    {
        SettingsStore* st = SettingsStore::instance();
        QCOMPARE(st->nMarkMode, 5);
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 1, record(), sine());
        QVERIFY(p);
        MarkSpy marks(v);
        QTest::mouseClick(p, Qt::LeftButton, {}, atSample(500));
        QCOMPARE(marks.calls.size(), 1);
        QCOMPARE(marks.calls[0], QVector<int>({40, 40, 40, 40}));
        QVERIFY(!st->bMarksFromModel);
        QCOMPARE(p->cursorPos(), atSample(500));
    }

    // The record's marks are the view's while bMarksFromModel holds; a click keeps them apart.
    void marksFromTheRecordUntilTheFirstClick()
    {
        SettingsStore* st = SettingsStore::instance();
        ModelRecord rec = record();
        rec.nHeadPos = 100;
        rec.nFreePos = 300;
        rec.nTailPos = 900;
        rec.nTubePos = 500;
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 1, rec, sine());
        QVERIFY(p);
        p->grab(); // a paint copies them
        QCOMPARE(p->headPos(), 100);
        QCOMPARE(p->tubePos(), 500);
        MarkSpy marks(v);
        st->nMarkMode = 2;
        QTest::mouseClick(p, Qt::LeftButton, {}, atSample(450));
        QCOMPARE(marks.calls.last(), QVector<int>({100, 450, 900, 500}));
        rec.nFreePos = 200;
        v.setParams(rec);
        p->grab();
        QCOMPARE(p->freePos(), 450); // the flag is off: the view's own marks win
    }

    // A click that would put the marks out of order (head <= free end <= bottom, the tube between
    // free end and bottom) moves nothing and says why; the others set their mark.
    void markOrdering_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("sample");
        QTest::addColumn<QVector<int>>("marks"); // head, free, tail, tube; empty: refused
        QTest::newRow("free past the tail") << 2 << 950 << QVector<int>{};
        QTest::newRow("free before the head") << 2 << 50 << QVector<int>{};
        QTest::newRow("head after the free end") << 0 << 400 << QVector<int>{};
        QTest::newRow("tail before the head") << 1 << 60 << QVector<int>{};
        QTest::newRow("tube past the tail") << 3 << 990 << QVector<int>{};
        QTest::newRow("tube before the free end") << 3 << 120 << QVector<int>{};
        QTest::newRow("free inside") << 2 << 500 << QVector<int>{100, 500, 900, 40};
        QTest::newRow("left of the plot") << 0 << -30 << QVector<int>{40, 300, 900, 40};
    }
    void markOrdering()
    {
        QFETCH(int, mode);
        QFETCH(int, sample);
        QFETCH(QVector<int>, marks);
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 1, record(), sine());
        QVERIFY(p);
        setMarksByClicks(p, 100, 300, 900);
        QCOMPARE(p->headPos(), 100);
        QCOMPARE(p->freePos(), 300);
        QCOMPARE(p->tailPos(), 900);
        MarkSpy spy(v);
        QSignalSpy refused(&v, &ZelSingleWaveWidget::sigMarkRefused);
        SettingsStore::instance()->nMarkMode = mode;
        QTest::mouseClick(p, Qt::LeftButton, {}, atSample(sample));
        if (marks.isEmpty()) {
            QVERIFY(spy.calls.isEmpty());
            QCOMPARE(refused.count(), 1);
            QVERIFY(!refused.first().first().toString().isEmpty());
            QCOMPARE(QVector<int>({p->headPos(), p->freePos(), p->tailPos()}), QVector<int>({100, 300, 900}));
        } else {
            QCOMPARE(refused.count(), 0);
            QCOMPARE(spy.calls.size(), 1);
            QCOMPARE(spy.calls[0], marks);
        }
    }

    // Defects lie between free end and bottom and have a length: anything else is refused and said.
    void defectDrags()
    {
        SettingsStore* st = SettingsStore::instance();
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 1, record(), sine());
        QVERIFY(p);
        setMarksByClicks(p, 100, 300, 900);
        st->nMarkMode = 4;
        st->nCurFlawType = 1;
        st->nCurFlawLevel = 3;
        MarkSpy marks(v);
        FlawSpy flaws(v);
        QSignalSpy refused(&v, &ZelSingleWaveWidget::sigMarkRefused);

        // Press outside the span (here in the free segment), release inside: no defect was started.
        QTest::mousePress(p, Qt::LeftButton, {}, atSample(150));
        QTest::mouseRelease(p, Qt::LeftButton, {}, atSample(400));
        QVERIFY(flaws.calls.isEmpty());
        QCOMPARE(refused.count(), 1);
        QTest::mousePress(p, Qt::LeftButton, {}, atSample(350));
        QTest::mouseRelease(p, Qt::LeftButton, {}, atSample(400));
        QCOMPARE(flaws.calls.size(), 1);
        QCOMPARE(int(flaws.calls[0].nStartPos), 350);
        QCOMPARE(int(flaws.calls[0].nEndPos), 400);

        // Right to left inside the span.
        QTest::mousePress(p, Qt::LeftButton, {}, atSample(500));
        move(p, atSample(350), Qt::LeftButton);
        QTest::mouseRelease(p, Qt::LeftButton, {}, atSample(320));
        QCOMPARE(flaws.calls.size(), 2);
        QCOMPARE(int(flaws.calls[1].nStartPos), 500);
        QCOMPARE(int(flaws.calls[1].nEndPos), 320);
        QCOMPARE(flaws.calls[1].nFlawType, 1);
        QCOMPARE(flaws.calls[1].nFlawLevel, 3);

        // A press outside starts nothing, not even with the previous drag's start; a release
        // outside emits nothing; a click without a drag is no defect.
        QTest::mousePress(p, Qt::LeftButton, {}, atSample(950));
        QTest::mouseRelease(p, Qt::LeftButton, {}, atSample(700));
        QCOMPARE(flaws.calls.size(), 2);
        QTest::mousePress(p, Qt::LeftButton, {}, atSample(600));
        QTest::mouseRelease(p, Qt::LeftButton, {}, atSample(920));
        QCOMPARE(flaws.calls.size(), 2);
        QTest::mouseClick(p, Qt::LeftButton, {}, atSample(450));
        QCOMPARE(flaws.calls.size(), 2);
        QCOMPARE(refused.count(), 4);
        QTest::mousePress(p, Qt::LeftButton, {}, atSample(600));
        QTest::mouseRelease(p, Qt::LeftButton, {}, atSample(700));
        QCOMPARE(flaws.calls.size(), 3);
        QCOMPARE(int(flaws.calls[2].nStartPos), 600);

        // The span ends are inside; defect mode moves no mark and says nothing of marks.
        QTest::mousePress(p, Qt::LeftButton, {}, atSample(300));
        QTest::mouseRelease(p, Qt::LeftButton, {}, atSample(900));
        QCOMPARE(flaws.calls.size(), 4);
        QCOMPARE(int(flaws.calls[3].nStartPos), 300);
        QCOMPARE(int(flaws.calls[3].nEndPos), 900);
        QVERIFY(marks.calls.isEmpty());
        QCOMPARE(p->headPos(), 100);
        QCOMPARE(p->tailPos(), 900);
    }

    void defectsOnlyInDefectModeAndNotInRole2()
    {
        SettingsStore* st = SettingsStore::instance();
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 1, record(), sine());
        QVERIFY(p);
        setMarksByClicks(p, 100, 300, 900);
        FlawSpy flaws(v);
        st->nMarkMode = 2;
        QTest::mouseClick(p, Qt::LeftButton, {}, atSample(500));
        QVERIFY(flaws.calls.isEmpty());
        st->nMarkMode = 4;
        v.setRole(2);
        QTest::mouseClick(p, Qt::LeftButton, {}, atSample(500));
        QVERIFY(flaws.calls.isEmpty());
    }

    void twoButtonsDoNothing()
    {
        SettingsStore* st = SettingsStore::instance();
        st->bPickAmplitude = true;
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 1, record(), sine());
        QVERIFY(p);
        MarkSpy marks(v);
        QMouseEvent ev(QEvent::MouseButtonPress, atSample(500), p->mapToGlobal(atSample(500)),
            Qt::RightButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(p, &ev);
        QVERIFY(marks.calls.isEmpty());
        QCOMPARE(p->pickCount(), 0);
    }

    void amplitudePicks()
    {
        SettingsStore* st = SettingsStore::instance();
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 1, record(), wave([](int i) { return i - 500; }));
        QVERIFY(p);
        RateSpy rate(v);

        QTest::mouseClick(p, Qt::RightButton, {}, atSample(700)); // picking is off
        QCOMPARE(p->pickCount(), 0);

        st->bPickAmplitude = true;
        bool inPaint = true;
        QObject::connect(
            &v, &ZelSingleWaveWidget::sigCalcRate, p, [p, &inPaint](int*) { inPaint = p->paintingActive(); });
        QTest::mouseClick(p, Qt::RightButton, {}, atSample(700));
        QTest::mouseClick(p, Qt::RightButton, {}, atSample(300));
        QTest::mouseClick(p, Qt::RightButton, {}, atSample(900)); // no slot left: ignored
        QCOMPARE(p->pickCount(), 2);
        QCOMPARE(p->pickAmp()[0], 200);
        QCOMPARE(p->pickAmp()[1], -200);
        QVERIFY(rate.calls.isEmpty()); // queued: not inside the click

        // From the click, without any mouse move, and outside any paint.
        QTRY_COMPARE(rate.calls.size(), 1);
        QVERIFY(!inPaint);
        QCOMPARE(rate.calls[0], qMakePair(200, -200));
        QVERIFY(!st->bPickAmplitude);
        QCOMPARE(p->pickCount(), 0);
        auto pickTextShown = [p] {
            const QImage img = p->grab().toImage();
            int dark = 0;
            for (int y = 2; y < 18; ++y) {
                for (int x = 150; x < 450; ++x)
                    dark += qGray(img.pixel(x, y)) < 128;
            }
            return dark > 20;
        };
        QVERIFY(pickTextShown()); // "max:   200\t min:  -200", left of the read-out
        QCOMPARE(rate.calls.size(), 1); // once

        // The next compactness command starts a new pair.
        st->bPickAmplitude = true;
        QTest::mouseClick(p, Qt::RightButton, {}, atSample(10));
        QCOMPARE(p->pickCount(), 1);
        QCOMPARE(p->pickAmp()[0], -490);
        QCOMPARE(p->pickAmp()[1], -200);

        v.clearData();
        v.setWaveData(wave([](int i) { return i - 500; }));
        QVERIFY(!pickTextShown()); // gone with the picks
        QCOMPARE(p->pickCount(), 0);
        QCOMPARE(p->pickAmp()[0], 0);
        QCOMPARE(p->pickAmp()[1], 0);
    }

    // amplitudeAt never reads outside the wave, wherever the mouse is.
    void picksOutsideThePlot()
    {
        SettingsStore* st = SettingsStore::instance();
        st->bPickAmplitude = true;
        ModelRecord rec = record(400);
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 2, rec, wave([](int i) { return i + 1; }, 400));
        QVERIFY(p);
        QTest::mouseClick(p, Qt::RightButton, {}, QPoint(2, 100));
        QTest::mouseClick(p, Qt::RightButton, {}, QPoint(kViewW - 1, 100));
        QCOMPARE(p->pickAmp()[0], 1);
        QCOMPARE(p->pickAmp()[1], 400);
        QCOMPARE(v.amplitudeAt(-1000), 1);
        QCOMPARE(v.amplitudeAt(100000), 400);
    }

    void roles0And2ReportTheirWave()
    {
        SettingsStore* st = SettingsStore::instance();
        for (int role : {0, 2}) {
            ZelSingleWaveWidget v;
            ZelSingleWaveAssistantWidget* p = showView(v, role, record(), sine());
            QVERIFY(p);
            v.setIndex(4);
            QSignalSpy focus(&v, &ZelSingleWaveWidget::sigSetFocusIndex);
            MarkSpy marks(v);
            st->nMarkMode = 0;
            QTest::mouseClick(p, Qt::LeftButton, {}, atSample(500));
            QCOMPARE(focus.count(), 1);
            QCOMPARE(focus[0][0].toInt(), 4);
            QVERIFY(p->isFocused());
            QVERIFY(marks.calls.isEmpty());
            QCOMPARE(p->headPos(), -1);
            QVERIFY(st->bMarksFromModel);
        }
    }

    void cursorFollowsTheMouseExceptInRole2()
    {
        for (int role : {0, 1, 2}) {
            ZelSingleWaveWidget v;
            ZelSingleWaveAssistantWidget* p = showView(v, role, record(), sine());
            QVERIFY(p);
            move(p, atSample(321));
            QCOMPARE(p->cursorPos(), role == 2 ? QPoint() : atSample(321));
        }
    }

    // What asks for a repaint and what does not: a pick waits for the next one, a defect press
    // draws nothing new, a mark click and a mouse move repaint; role 2 ignores moves.
    void repaints()
    {
        SettingsStore* st = SettingsStore::instance();
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = showView(v, 1, record(), sine());
        QVERIFY(p);
        PaintCounter paints(p);
        st->bPickAmplitude = true;
        QCOMPARE(paintsAfter(paints, [&] { QTest::mousePress(p, Qt::RightButton, {}, atSample(300)); }), 0);
        QCOMPARE(paintsAfter(paints, [&] { move(p, atSample(310)); }), 1);
        st->nMarkMode = 0;
        QCOMPARE(paintsAfter(paints, [&] { QTest::mousePress(p, Qt::LeftButton, {}, atSample(100)); }), 1);
        st->nMarkMode = 1;
        QTest::mouseClick(p, Qt::LeftButton, {}, atSample(900));
        st->nMarkMode = 4;
        QCOMPARE(paintsAfter(paints, [&] { QTest::mousePress(p, Qt::LeftButton, {}, atSample(500)); }), 0);
        QCOMPARE(paintsAfter(paints, [&] { QTest::mouseRelease(p, Qt::LeftButton, {}, atSample(600)); }), 0);
        v.setRole(2);
        QCOMPARE(paintsAfter(paints, [&] { move(p, atSample(400)); }), 0);
    }

    void wrapperForwardsAndPainterFills()
    {
        ZelSingleWaveWidget v;
        const SharedWaveBlock data = wave([](int i) { return i == 700 ? -900 : (i == 200 ? -500 : 0); });
        ModelRecord rec = record();
        rec.dStretch = 2.0; // 500 samples shown: the -900 at 700 is off screen
        ZelSingleWaveAssistantWidget* p = showView(v, 1, rec, data);
        QVERIFY(p);
        QCOMPARE(p->size(), v.size());
        QCOMPARE(v.shownCount(), 500);
        QCOMPARE(p->minAmp(), -500);
        QCOMPARE(v.getWaveData().get(), data.get());
        QCOMPARE(data.use_count(), 2); // ours and the view's
        ModelRecord back;
        v.getParams(&back);
        QCOMPARE(std::memcmp(&back, &rec, sizeof rec), 0);
        v.clearData();
        QVERIFY(!v.getWaveData());
        QCOMPARE(data.use_count(), 1);
        p->grab(); // no samples: nothing drawn, nothing crashes
    }

    // The window gives a row its samples first and its record after them; the amplitude labels
    // must still cover the span the record shows, and follow it when a stretch changes it.
    void smallestAmplitudeFollowsTheRecord()
    {
        ZelSingleWaveWidget v;
        ZelSingleWaveAssistantWidget* p = v.findChild<ZelSingleWaveAssistantWidget*>();
        QVERIFY(p);
        v.setWaveData(wave([](int i) { return i == 700 ? -900 : (i == 200 ? -500 : 0); }));
        ModelRecord rec = record();
        v.setParams(rec);
        QCOMPARE(p->minAmp(), -900);
        rec.dStretch = 2.0; // 500 samples shown
        v.setParams(rec);
        QCOMPARE(p->minAmp(), -500);
    }
};

QTEST_MAIN(tst_ZelSingleWaveWidget)
#include "tst_ZelSingleWaveWidget.moc"
