// SPDX-License-Identifier: GPL-3.0-or-later
// The low-strain views: the record list, the waves handed to the rows, the current wave and its
// spectrum, the two pages.
#include "VynFixtures.h"
#include "lowstrain/VynFile.h"
#include "lowstrain/ui/ShowVynDataWidget.h"
#include "lowstrain/ui/VynCompareWidget.h"
#include "lowstrain/ui/VynProcessBar.h"
#include "lowstrain/ui/VynSingleWaveAssistantWidget.h"
#include "lowstrain/ui/VynSingleWaveWidget.h"
#include "lowstrain/ui/VynSpectrumWidget.h"
#include "lowstrain/ui/VynWaveListWidget.h"
#include "samplegen/SampleVynFile.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QImage>
#include <QLayout>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using vynfixtures::readGenerated;

// Replaces the widget's contents with one file. The old records are cleared first because
// appendRecord() adds to those present, and refresh() comes last, when records and header are both
// in place.
void load(ShowVynDataWidget& w, const VynFile& file, const QString& name)
{
    w.clearRecords();
    for (const QByteArray& r : file.records())
        w.appendRecord(r);
    w.setHeader(file.header(), name);
    w.refresh();
}

// Pixels of the widget that are not its background colour.
int inkPixels(QWidget* w, QColor background)
{
    // grab() renders the widget together with its children, so what a child painter draws counts
    // too. The comparison is exact: an antialiased pixel that is nearly the background is still
    // ink.
    const QImage image = w->grab().toImage();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixelColor(x, y) != background;
    return ink;
}

} // namespace

class tst_ShowVynDataWidget : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests and points the standard paths at test locations, away from the
    // user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Checks the fixed page order, 0 for the wave list, 1 for the spectrum and 2 for the
    // comparison, then reaches each page through its button.
    void pages()
    {
        ShowVynDataWidget w;
        QCOMPARE(w.stackedWidget()->count(), 3);
        // QCOMPARE wants the same type on both sides, hence the casts to QWidget*.
        QCOMPARE(w.stackedWidget()->widget(0), static_cast<QWidget*>(w.waveListWidget()));
        QCOMPARE(w.stackedWidget()->widget(1), static_cast<QWidget*>(w.spectrumWidget()));
        QCOMPARE(w.stackedWidget()->widget(2), static_cast<QWidget*>(w.compareWidget()));
        QCOMPARE(w.currentPage(), 0);
        QCOMPARE(w.layout()->contentsMargins(), QMargins(0, 0, 10, 0));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.spectrumButton(), Qt::LeftButton);
        QCOMPARE(w.currentPage(), 1);
        // This button belongs to the process bar, yet it must switch the same stack as the other
        // two.
        QTest::mouseClick(w.processBar()->compareButton(), Qt::LeftButton);
        QCOMPARE(w.currentPage(), 2);
        QTest::mouseClick(w.waveButton(), Qt::LeftButton);
        QCOMPARE(w.currentPage(), 0);
        // No file has been loaded, so six rows are the minimum the list shows; a file with fewer
        // records leaves the rest empty.
        QCOMPARE(w.waveListWidget()->rows().size(), 6);
        for (VynSingleWaveWidget* row : w.waveListWidget()->rows())
            QCOMPARE(row->height(), 220);
    }

    // Each record's samples go to a row of their own; the first is current, on top and in the
    // spectrum; pressing a row makes it current.
    void recordsToRowsAndTheCurrentWave()
    {
        samplegen::SampleVynFile gen;
        // recordIndex is the index of the last record, counted from zero: 2 gives three records.
        gen.recordIndex = 2;
        const VynFile file = readGenerated(gen);
        ShowVynDataWidget w;
        w.resize(900, 1400);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        load(w, file, QStringLiteral("P01.vyn"));
        QCOMPARE(w.records().size(), 3);
        VynWaveListWidget* list = w.waveListWidget();
        const QList<VynSingleWaveWidget*> rows = list->rows();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rows[i]->painter()->samples(), gen.synthesiseWave(i));
        for (int i = 3; i < 6; ++i)
            QVERIFY(rows[i]->painter()->samples().isEmpty());
        QCOMPARE(list->currentWave(), 0);
        QCOMPARE(list->currentView()->painter()->samples(), gen.synthesiseWave(0));
        QCOMPARE(w.spectrumWidget()->spectrum().power.size(), 512);

        // The press goes to the painter inside the row, the widget a user would hit, and the list
        // must still learn which row it was.
        QTest::mousePress(rows[2]->painter(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        QCOMPARE(list->currentWave(), 2);
        QCOMPARE(list->currentView()->painter()->samples(), gen.synthesiseWave(2));
        // The expected spectrum is computed afresh from the generated wave, so a spectrum left
        // over from wave 0 would fail here.
        QCOMPARE(w.spectrumWidget()->spectrum().power, vynSpectrum(gen.synthesiseWave(2), 20).power);

        // The next file's records replace these.
        samplegen::SampleVynFile one;
        one.recordIndex = 0;
        one.seed = 5;
        // Wave 2 was current and does not exist in a file of one record, so loading has to bring
        // the current wave back to 0. Row 1 held a wave of the first file and must be emptied.
        load(w, readGenerated(one), QStringLiteral("P02.vyn"));
        QCOMPARE(w.records().size(), 1);
        QCOMPARE(list->currentWave(), 0);
        QVERIFY(rows[1]->painter()->samples().isEmpty());
    }

    void moreThanSixRecordsGetRowsOfTheirOwn()
    {
        samplegen::SampleVynFile gen;
        // Index 8 means nine records, three more than the rows present at the start, so the list
        // has to add rows.
        gen.recordIndex = 8;
        gen.sampleNum = 64;
        ShowVynDataWidget w;
        load(w, readGenerated(gen), QStringLiteral("P01.vyn"));
        QCOMPARE(w.waveListWidget()->rows().size(), 9);
        // The last row must hold a wave of its own with the 64 samples set above, not just exist.
        QCOMPARE(w.waveListWidget()->rows()[8]->painter()->samples().size(), 64);
    }

    // The rows of a newly loaded file start from the top, wherever the last file was scrolled.
    void newFileScrollsToTheTop()
    {
        samplegen::SampleVynFile gen;
        gen.recordIndex = 8;
        ShowVynDataWidget w;
        w.resize(800, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        load(w, readGenerated(gen), QStringLiteral("P01.vyn"));
        QScrollBar* bar = w.waveListWidget()->scrollArea()->verticalScrollBar();
        // The scroll range is known once the rows are laid out. Until then the maximum is 0, and
        // the test would pass without having scrolled. Nine rows of 220 pixels need 1980, far more
        // than the 700 pixel window.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QVERIFY(bar->value() > 0);
        load(w, readGenerated(gen), QStringLiteral("P02.vyn"));
        // Compared without polling: the bar must be at the top by the time refresh() returns.
        QCOMPARE(bar->value(), 0);
    }

    // A right click on a row offers to leave its blow out; choosing says so, closing the menu
    // says nothing (the calibration is not touched either).
    void rowMenuLeavesABlowOut()
    {
        samplegen::SampleVynFile gen;
        gen.recordIndex = 2;
        ShowVynDataWidget w;
        w.resize(900, 1400);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        load(w, readGenerated(gen), QStringLiteral("P01.vyn"));
        QSignalSpy excluded(&w, &ShowVynDataWidget::sigExcludedEdited);
        QSignalSpy cleared(&w, &ShowVynDataWidget::sigClearCalibration);
        VynSingleWaveWidget* row = w.waveListWidget()->rows()[1];
        // Sends a right click to the row and lets the given function answer the menu. The answer
        // is queued on a zero timer before the event is sent, because the menu holds up
        // sendEvent() while it runs its own event loop, and the timer fires inside that loop.
        auto rightClick = [row](std::function<void(QMenu*)> answer) {
            QTimer::singleShot(0, [answer] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                // A failure here leaves just the lambda, but the test is still marked as failed.
                QVERIFY(menu);
                answer(menu);
            });
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(50, 50), row->mapToGlobal(QPoint(50, 50)));
            QApplication::sendEvent(row, &e);
        };
        rightClick([](QMenu* menu) {
            QCOMPARE(menu->actions().size(), 2);
            QCOMPARE(menu->actions()[0]->text(), QStringLiteral("剔除第2击"));
            QVERIFY(!menu->actions()[1]->isEnabled()); // nothing calibrated
            // Closing without a choice ends the menu's loop and lets sendEvent() return; neither
            // spy may have counted anything.
            menu->close();
        });
        QCOMPARE(excluded.count(), 0);
        QCOMPARE(cleared.count(), 0);
        rightClick([](QMenu* menu) {
            // Return triggers the active action, so the entry is made active first.
            menu->setActiveAction(menu->actions()[0]);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QCOMPARE(excluded.count(), 1);
        // The menu text counts blows from one and the signal from zero: row 1 reads as blow 2 and
        // is sent as {1}.
        QCOMPARE(excluded.first().first().value<QVector<int>>(), QVector<int>({1}));
        QCOMPARE(cleared.count(), 0);
    }

    // A row without samples shows only its background; with a wave it draws.
    void emptyRowPaintsNothing()
    {
        ShowVynDataWidget w;
        w.resize(800, 1400);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        VynSingleWaveWidget* row = w.waveListWidget()->rows()[0];
        // Taken before any file is loaded, this also shows that an empty row has no frame or axes
        // that would add to the later counts.
        QCOMPARE(inkPixels(row, Qt::white), 0);
        load(w, readGenerated(samplegen::SampleVynFile()), QStringLiteral("P01.vyn"));
        QVERIFY(inkPixels(row, Qt::white) > 500);
        // The same row must go blank again after having drawn a wave, and the spectrum must drop
        // its values with it.
        w.clearRecords();
        w.refresh();
        QCOMPARE(inkPixels(row, Qt::white), 0);
        QVERIFY(w.spectrumWidget()->spectrum().power.isEmpty());
    }
};

// The views are widgets, so main() has to create a full QApplication.
QTEST_MAIN(tst_ShowVynDataWidget)
#include "tst_ShowVynDataWidget.moc"
