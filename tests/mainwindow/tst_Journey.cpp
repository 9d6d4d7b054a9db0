// SPDX-License-Identifier: GPL-3.0-or-later
// The road of one test point through the real window on the offscreen platform: open the sample
// site (the dialog answered by the test), pick a test point, see its six waves with their
// automatic marks, focus a wave, make a model of it, mark it with the mouse, drag a defect,
// stretch and scale to the limits, run every analysis, filter from the panel, change the
// velocities and export the picture.
#include "JourneyFixture.h"

#include "evaluation/ui/ZelResultInfoWidget.h"
#include "views/ShowZelDataWidget.h"
#include "views/WaveViewMath.h"
#include "views/ZelAnalysisWidget.h"
#include "views/ZelModelInfoWidget.h"
#include "views/ZelSingleWaveAssistantWidget.h"
#include "views/ZelSingleWaveWidget.h"
#include "views/ZelWaveListWidget.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {

// Pixel column near sample i in a view (the plot spans the view but for its margins, 40 left and
// 2 right), and the sample a click there lands on.
int xOfSample(const ZelSingleWaveAssistantWidget* v, int i)
{
    return 40 + int((i + 0.5) * (v->width() - 42) / v->shownCount());
}
int sampleAt(const ZelSingleWaveAssistantWidget* v, int i)
{
    return WaveViewMath::indexAtPixel(xOfSample(v, i), 40, v->width() - 42, v->shownCount());
}

void paint(QWidget* w)
{
    w->repaint();
    QCoreApplication::processEvents();
}

} // namespace

class TestJourney : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { resetSettings(); }

    void roadOfOneTestPoint()
    {
        QTemporaryDir dir;
        const QString project = writeSite(dir);
        QVERIFY(!project.isEmpty());
        TestWindow w;
        w.resize(1600, 900);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        CaughtMessages messages;
        auto* data = w.findChild<ShowZelDataWidget*>();
        QVERIFY(data);

        // File > Open, the dialog answered.
        w.answer = project;
        w.actionFileOpen->trigger();
        QCOMPARE(w.fileList()->count(), 8);

        // A test point: six waves with their automatic marks in the list.
        QTest::mouseClick(w.fileList()->viewport(), Qt::LeftButton, {},
            w.fileList()->visualItemRect(w.fileList()->item(1)).center());
        QCOMPARE(w.viewState(), 1);
        QCOMPARE(data->currentPage(), 0);
        TestDataFile alone;
        QVERIFY(alone.read(QFileInfo(project).absolutePath() + QStringLiteral("/M02.abd")));
        ZelWaveListWidget* list = data->waveListWidget();
        const int n = alone.sampleCount();
        for (int i = 0; i < 6; ++i) {
            const SharedWaveBlock block = list->getWaveData(i);
            QVERIFY(block);
            QVERIFY(std::equal(alone.wave(i), alone.wave(i) + n, block->values));
            QCOMPARE(block->values[n + 1], 500000);
            ModelRecord rec;
            list->getWaveParams(&rec, i);
            QCOMPARE(qint32(rec.nHeadPos), qint32(alone.autoMarks()[i].head));
            QCOMPARE(qint32(rec.nFreePos), qint32(alone.autoMarks()[i].free));
            QCOMPARE(qint32(rec.nTailPos), qint32(alone.autoMarks()[i].tail));
        }
        paint(list);
        QCOMPARE(list->row(2)->painterWidget()->headPos(), int(alone.autoMarks()[2].head));

        // Focus wave 3 and make a model of it.
        ZelSingleWaveAssistantWidget* row = list->row(2)->painterWidget();
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        QCOMPARE(w.focusIndex(), 2);
        const SharedWaveBlock wave3 = list->getWaveData(2);
        w.findChild<QPushButton*>(QStringLiteral("btnCreateModel"))->click();
        QCOMPARE(w.currentModel(), QStringLiteral("M02"));
        QCOMPARE(w.modelWave(), wave3);
        QCOMPARE(data->currentPage(), 1);
        QVERIFY(w.actionModelHead->isEnabled());
        QVERIFY(w.actionAnalysisFFT->isEnabled());

        // Head, free end and tail by mouse clicks in the model page's wave view.
        ZelSingleWaveAssistantWidget* view = data->modelInfoWidget()->singleWaveWidget()->painterWidget();
        QCOMPARE(view->getWaveData(), wave3);
        paint(view);
        ZelResultInfoWidget* result = data->modelInfoWidget()->resultInfoWidget();
        const struct {
            QAction* command;
            int sample;
        } clicks[]
            = {{w.actionModelFree, 300}, {w.actionModelHead, 80}, {w.actionModelTail, 1400}}; // order kept
        QSignalSpy marked(view, &ZelSingleWaveAssistantWidget::sigMarkPos);
        for (const auto& c : clicks) {
            c.command->trigger();
            QTest::mouseClick(
                view, Qt::LeftButton, {}, QPoint(xOfSample(view, c.sample), view->height() / 2));
        }
        QCOMPARE(marked.count(), 3);
        QCOMPARE(view->headPos(), sampleAt(view, 80));
        QCOMPARE(view->tailPos(), sampleAt(view, 1400));
        QCOMPARE(view->freePos(), sampleAt(view, 300));
        // The result view below has them too.
        ModelRecord marks;
        result->getModel(marks);
        QCOMPARE(qint32(marks.nHeadPos), view->headPos());
        QCOMPARE(qint32(marks.nTailPos), view->tailPos());
        w.actionModelTail->trigger(); // off again
        QCOMPARE(SettingsStore::instance()->nMarkMode, 5);

        // Drag a defect between free end and tail; undo and redo follow.
        w.actionModelFlawPos->trigger();
        QCOMPARE(SettingsStore::instance()->nMarkMode, 4);
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(xOfSample(view, 600), view->height() / 2));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(xOfSample(view, 700), view->height() / 2));
        QCOMPARE(result->flawCount(), 1);
        QVERIFY(w.actionModelFlawUndo->isEnabled());
        w.actionModelFlawUndo->trigger();
        QCOMPARE(result->flawCount(), 0);
        w.actionModelFlawRedo->trigger();
        QCOMPARE(result->flawCount(), 1);
        w.actionModelFlawPos->trigger();

        // Expand and compress, Y expand and compress, each to its limit.
        for (int i = 0; i < 12; ++i)
            w.actionEditExpand->trigger();
        QCOMPARE(double(w.record().dStretch), 1024.0);
        paint(view);
        QCOMPARE(view->shownCount(), qMax(1, n / 1024));
        for (int i = 0; i < 12; ++i)
            w.actionEditCompress->trigger();
        QCOMPARE(double(w.record().dStretch), 1.0);
        QCOMPARE(view->shownCount(), n);
        for (int i = 0; i < 20; ++i)
            w.actionEditYExpand->trigger();
        QCOMPARE(float(w.record().fYScale), 300.0f);
        for (int i = 0; i < 40; ++i)
            w.actionEditYCompress->trigger();
        QVERIFY(qAbs(float(w.record().fYScale) - 0.003f) < 1e-6f);
        while (float(w.record().fYScale) < 1.0f)
            w.actionEditYExpand->trigger();

        // Every analysis command on, then off again.
        const struct {
            QAction* command;
            int mode;
        } analyses[]
            = {{w.actionAnalysisFFT, 100}, {w.actionAnalysisPhaseAna, 101}, {w.actionAnalysisFilter, 102},
                {w.actionAnalysisReflectExt, 103}, {w.actionAnalysisDifferential, 104},
                {w.actionAnalysisIntegral, 105}, {w.actionAnalysisFilterRef, 106}};
        ZelSingleWaveAssistantWidget* lower = data->analysisWidget()->lowerWaveWidget()->painterWidget();
        for (const auto& a : analyses) {
            a.command->trigger();
            QCOMPARE(SettingsStore::instance()->nAnalysisMode, a.mode);
            QCOMPARE(w.viewState(), 3);
            QCOMPARE(data->currentPage(), 2);
            QCOMPARE(lower->getWaveData(), wave3);
            QCOMPARE(lower->role(), 2);
            paint(lower);
            a.command->trigger();
            QCOMPARE(data->currentPage(), 1);
            QCOMPARE(w.viewState(), 2);
        }

        // The filter from the panel, with the filter command on.
        w.actionAnalysisFilter->trigger();
        w.findChild<QLineEdit*>(QStringLiteral("edtFreqLow"))->setText(QStringLiteral("1800"));
        w.findChild<QLineEdit*>(QStringLiteral("edtFreqHigh"))->setText(QStringLiteral("7000"));
        w.findChild<QPushButton*>(QStringLiteral("btnFilter"))->click();
        QCOMPARE(SettingsStore::instance()->nFreqLow, 1800);
        QCOMPARE(SettingsStore::instance()->nFreqHigh, 7000);
        QCOMPARE(data->currentPage(), 2);
        paint(lower);
        w.actionAnalysisFilter->trigger();
        QCOMPARE(data->currentPage(), 1);

        // V1 and V2 from the panel reach the views.
        w.findChild<QLineEdit*>(QStringLiteral("edtFreeSegV"))->setText(QStringLiteral("5050"));
        w.findChild<QLineEdit*>(QStringLiteral("edtConcreteSegV"))->setText(QStringLiteral("4400"));
        ModelRecord shown;
        view->getParams(&shown);
        QCOMPARE(quint32(shown.nFreeSegV), 5050u);
        QCOMPARE(quint32(shown.nConcreteSegV), 4400u);

        // The picture: PNG content under the ".jpg" name in "导出图片".
        QVERIFY(messages.texts.isEmpty());
        w.actionFileExportToImage->trigger();
        const QString picture = QFileInfo(project).absolutePath() + QStringLiteral("/导出图片/M02.jpg");
        QCOMPARE(w.exportImagePath(), picture);
        QCOMPARE(messages.texts, QStringList({QStringLiteral("提示|图片导出到：") + picture}));
        QFile file(picture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
        QImage image(picture, "PNG");
        QCOMPARE(image.size(), data->size());
    }
};

QTEST_MAIN(TestJourney)
#include "tst_Journey.moc"
