// SPDX-License-Identifier: GPL-3.0-or-later
// The window on low-strain data: File > Open of a .vyn or .vyp file, picking piles, the failures
// a user can meet, and the way back to an anchor project.
#include "JourneyFixture.h"

#include "PdfText.h"
#include "TestFiles.h"
#include "VynFixtures.h"
#include "lowstrain/VynSiteSettings.h"
#include "lowstrain/ui/ShowVynDataWidget.h"
#include "lowstrain/ui/ShowVynInfoWidget.h"
#include "lowstrain/ui/VynCompareAssistantWidget.h"
#include "lowstrain/ui/VynCompareWidget.h"
#include "lowstrain/ui/VynFileListWidget.h"
#include "lowstrain/ui/VynProcessBar.h"
#include "lowstrain/ui/VynSingleWaveAssistantWidget.h"
#include "lowstrain/ui/VynSingleWaveWidget.h"
#include "lowstrain/ui/VynSpectrumWidget.h"
#include "lowstrain/ui/VynWaveListWidget.h"
#include "samplegen/SampleVynFile.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using samplegen::SampleVynFile;

namespace {

QListWidget* vynList(const MainWindow& w)
{
    return w.showVynInfoWidget()->fileListWidget()->listWidget();
}

QString field(const MainWindow& w, const char* objectName)
{
    auto* e = w.showVynInfoWidget()->findChild<QLineEdit*>(QLatin1String(objectName));
    return e ? e->text() : QStringLiteral("<none>");
}

void press(const MainWindow& w, int row)
{
    QListWidget* list = vynList(w);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

VynSingleWaveAssistantWidget* topView(const MainWindow& w)
{
    return w.showVynDataWidget()->waveListWidget()->currentView()->painter();
}

// QTest moves a widget's mouse through the platform's cursor, which the offscreen platform does
// not follow: the move goes to the widget as the window system would send it.
void moveMouse(QWidget* widget, const QPoint& at, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// A window of the size the user has, the example piles open on pile.
void openShown(TestWindow& w, const QString& folder, const QString& pile)
{
    w.resize(1600, 900);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w) || !w.openFile(folder + QLatin1Char('/') + pile))
        qFatal("cannot open %s", qPrintable(pile));
}

// The example piles in dir/lowstrain.
QString writePiles(const QTemporaryDir& dir)
{
    if (!SampleVynFile::writeLowStrainExample(dir.path()))
        qFatal("cannot write the piles");
    return dir.path() + QStringLiteral("/lowstrain");
}

} // namespace

class TestMainWindowLowStrain : public QObject {
    Q_OBJECT

private slots:
    void init() { resetSettings(); }

    void openingAPileShowsItsFolderAndHeader()
    {
        QTemporaryDir dir;
        const QString folder = writePiles(dir);
        TestWindow w;
        CaughtMessages messages;
        w.answer = folder + QStringLiteral("/P03.vyn");
        w.actionFileOpen->trigger();

        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(w.stackedWidget()->currentIndex(), 1);
        QCOMPARE(w.projectFile(), folder + QStringLiteral("/P03.vyp"));
        QCOMPARE(testfiles::readFile(folder + QStringLiteral("/P03.vyp")),
            testfiles::readFile(w.answer).left(74) + QByteArray(950, '\0'));
        QListWidget* list = vynList(w);
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->currentItem()->text(), QStringLiteral("P03.vyn"));
        QCOMPARE(field(w, "edtPileNo"), QStringLiteral("P03"));
        QCOMPARE(field(w, "edtPileProjectName"), QStringLiteral("滨江大道桥梁桩基检测"));
        QCOMPARE(field(w, "edtResultDesc"), QStringLiteral("桩身6.5m处明显缺陷，建议钻芯验证"));
        QCOMPARE(w.showVynDataWidget()->records().size(), 4);
        QCOMPARE(SettingsStore::instance()->strLastFilePath, folder);
        QVERIFY(w.windowTitle().endsWith(QStringLiteral("★") + w.projectFile()));
        // The anchor project's commands are off while the piles show.
        QVERIFY(!w.actionFileSave->isEnabled());
        QVERIFY(!w.actionFilePrintPreview->isEnabled());
        QVERIFY(w.actionFileOpen->isEnabled());

        // Another pile replaces the records; the same pile again does not add to them.
        press(w, 0);
        QCOMPARE(field(w, "edtPileNo"), QStringLiteral("P01"));
        QCOMPARE(w.showVynDataWidget()->records().size(), 3);
        press(w, 0);
        QCOMPARE(w.showVynDataWidget()->records().size(), 3);
        press(w, 3);
        QCOMPARE(field(w, "edtPileNo"), QStringLiteral("P04"));
        QCOMPARE(w.showVynDataWidget()->records().size(), 2);
        QVERIFY(messages.texts.isEmpty());
    }

    // A pile gone from the folder: the box says so and which pile stays on screen; the last pile
    // stays whole (tabs, waves, captions); the list marks the one that failed.
    void missingPileKeepsTheLastOnScreen()
    {
        QTemporaryDir dir;
        const QString folder = writePiles(dir);
        TestWindow w;
        QVERIFY(w.openFile(folder + QStringLiteral("/P01.vyn")));
        QVERIFY(QFile::remove(folder + QStringLiteral("/P02.vyn")));
        CaughtMessages messages;
        press(w, 1);
        QCOMPARE(
            messages.texts, QStringList({"错误|文件打开失败，请重试！\n未能读取 P02.vyn，仍显示 P01.vyn。"}));
        QCOMPARE(field(w, "edtPileNo"), QStringLiteral("P01"));
        QCOMPARE(field(w, "edtPileProjectName"), QStringLiteral("滨江大道桥梁桩基检测"));
        QCOMPARE(w.showVynDataWidget()->records().size(), 3);
        QCOMPARE(w.showVynDataWidget()->trace().fileName, QStringLiteral("P01.vyn"));
        QVERIFY(vynList(w)->item(1)->toolTip().contains(QStringLiteral("文件打开失败")));
        QVERIFY(vynList(w)->item(0)->toolTip().isEmpty());
    }

    void shortFileIsShownWithAWarning()
    {
        QTemporaryDir dir;
        SampleVynFile f;
        f.truncateTo = 200;
        const QString path = testfiles::writeGenerated(dir, QStringLiteral("P01.vyn"), f);
        TestWindow w;
        CaughtMessages messages;
        QVERIFY(w.openFile(path));
        QCOMPARE(messages.texts.size(), 1);
        QCOMPARE(messages.kinds.first(), UserMessage::Warning);
        QVERIFY2(
            messages.texts.first().contains(QStringLiteral("不完整")), qPrintable(messages.texts.first()));
        QVERIFY(messages.texts.first().contains(QStringLiteral("200")));
        QCOMPARE(field(w, "edtPileNo"), QStringLiteral("P01"));
        QCOMPARE(field(w, "edtPileLength"), QStringLiteral("12"));
        QCOMPARE(field(w, "edtSampleNum"), QStringLiteral("0")); // past the end
        QCOMPARE(w.stackedWidget()->currentIndex(), 1);
    }

    // The file as it is named, whatever the case of its suffix.
    void upperCaseSuffixIsSelectedAndRead()
    {
        QTemporaryDir dir;
        SampleVynFile f;
        f.pileNo = QStringLiteral("Q7");
        const QString path = testfiles::writeGenerated(dir, QStringLiteral("Q7.VYN"), f);
        testfiles::writeGenerated(dir, QStringLiteral("a.vyn"), SampleVynFile());
        TestWindow w;
        CaughtMessages messages;
        QVERIFY(w.openFile(path));
        QVERIFY(messages.texts.isEmpty());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Q7.vyp"))));
        QCOMPARE(vynList(w)->count(), 2);
        QCOMPARE(vynList(w)->currentItem()->text(), QStringLiteral("Q7.VYN"));
        QCOMPARE(field(w, "edtPileNo"), QStringLiteral("Q7"));
    }

    // The .vyp cannot be written: the box, and the anchor project on screen stays.
    void unwritableProjectLeavesTheWindowAsItWas()
    {
        QTemporaryDir dir;
        const QString project = writeSite(dir);
        const QString folder = writePiles(dir);
        QVERIFY(QDir(folder).mkdir(QStringLiteral("P01.vyp")));
        TestWindow w;
        QVERIFY(w.openFile(project));
        CaughtMessages messages;
        QVERIFY(!w.openFile(folder + QStringLiteral("/P01.vyn")));
        QCOMPARE(messages.kinds, QVector<UserMessage::Kind>({UserMessage::Critical}));
        QVERIFY2(
            messages.texts.first().contains(QStringLiteral("P01.vyp")), qPrintable(messages.texts.first()));
        QVERIFY(messages.texts.first().contains(QStringLiteral("未改变")));
        QCOMPARE(w.projectFile(), project);
        QCOMPARE(w.stackedWidget()->currentIndex(), 0);
        QVERIFY(w.actionFileSave->isEnabled());

        QVERIFY(!w.openFile(folder + QStringLiteral("/P09.vyn"))); // no such file
        QVERIFY(messages.texts.last().startsWith(QStringLiteral("错误|文件打开失败，请重试！")));
        QCOMPARE(w.projectFile(), project);
    }

    // A box shows over the page that stays: the pile page for a pile that opens (even a short
    // one), the page already on screen for a file that does not open, which changes nothing.
    void messagesShowOverThePageThatStays()
    {
        QTemporaryDir dir;
        const QString folder = writePiles(dir);
        QVERIFY(QDir(folder).mkdir(QStringLiteral("P02.vyp")));
        QTemporaryDir bad;
        SampleVynFile cut;
        cut.truncateTo = 500;
        const QString shortPile = testfiles::writeGenerated(bad, QStringLiteral("T500.vyn"), cut);
        const QString project = writeSite(dir);
        TestWindow w;
        QVERIFY(w.openFile(project));

        QVector<int> pageBehind;
        UserMessage::setSink([&](UserMessage::Kind, const QString&, const QString&) {
            pageBehind.append(w.stackedWidget()->currentIndex());
        });
        QVERIFY(!w.openFile(folder + QStringLiteral("/P02.vyn"))); // its .vyp cannot be written
        QCOMPARE(pageBehind, QVector<int>({0}));
        QCOMPARE(w.stackedWidget()->currentIndex(), 0);

        QVERIFY(w.openFile(shortPile));
        QCOMPARE(pageBehind, QVector<int>({0, 1}));
        QCOMPARE(w.stackedWidget()->currentIndex(), 1);

        QVERIFY(w.openFile(folder + QStringLiteral("/P01.vyn")));
        QVERIFY(!w.openFile(folder + QStringLiteral("/P02.vyn")));
        QCOMPARE(pageBehind, QVector<int>({0, 1, 1}));
        QCOMPARE(w.stackedWidget()->currentIndex(), 1);
        QCOMPARE(w.projectFile(), folder + QStringLiteral("/P01.vyp"));
        QCOMPARE(vynList(w)->currentItem()->text(), QStringLiteral("P01.vyn"));
        QCOMPARE(field(w, "edtPileNo"), QStringLiteral("P01"));
        QCOMPARE(w.showVynDataWidget()->records().size(), 3);
        QVERIFY(w.windowTitle().endsWith(folder + QStringLiteral("/P01.vyp")));
        UserMessage::setSink(UserMessage::Sink());
    }

    // A file that ends inside its header holds no record: the warning says so, and both views
    // say why they are empty instead of showing blank rows.
    void fileWithoutRecordsSaysSo_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("cut at 500") << 500;
        QTest::newRow("empty") << 0;
    }
    void fileWithoutRecordsSaysSo()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        SampleVynFile cut;
        cut.truncateTo = size;
        const QString path = testfiles::writeGenerated(dir, QStringLiteral("T.vyn"), cut);
        TestWindow w;
        CaughtMessages messages;
        QVERIFY(w.openFile(path));
        QCOMPARE(messages.texts.size(), 1);
        const QString text = messages.texts.first();
        QVERIFY2(text.contains(QStringLiteral("不含波形记录")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("缺少的部分显示为")), qPrintable(text));
        ShowVynDataWidget* view = w.showVynDataWidget();
        QVERIFY(view->records().isEmpty());
        QVERIFY(view->waveListWidget()->currentView()->painter()->notice().contains(QStringLiteral("T.vyn")));
        QVERIFY(view->waveListWidget()->scrollArea()->isHidden());
        QVERIFY(!view->spectrumWidget()->notice().isEmpty());

        // A pile with records shows its rows again, without the notice.
        const QString folder = dir.path();
        testfiles::writeGenerated(dir, QStringLiteral("P01.vyn"), SampleVynFile());
        QVERIFY(w.openFile(folder + QStringLiteral("/P01.vyn")));
        QVERIFY(view->waveListWidget()->currentView()->painter()->notice().isEmpty());
        QVERIFY(!view->waveListWidget()->scrollArea()->isHidden());
        QVERIFY(view->spectrumWidget()->notice().isEmpty());
    }

    // A .vyp lists its folder (the anchor reader would refuse the file) and shows its first pile;
    // an anchor project then brings page 0 back with its panels.
    void projectFileThenBackToAnAnchorProject()
    {
        QTemporaryDir dir;
        const QString folder = writePiles(dir);
        const QString project = writeSite(dir);
        TestWindow w;
        QVERIFY(w.openFile(folder + QStringLiteral("/P02.vyn")));
        CaughtMessages messages;
        QVERIFY(w.openFile(folder + QStringLiteral("/P02.vyp")));
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(w.stackedWidget()->currentIndex(), 1);
        QCOMPARE(w.projectKind(), 3);
        QCOMPARE(vynList(w)->count(), 4);
        // Its first pile shows at once.
        QCOMPARE(vynList(w)->currentItem()->text(), QStringLiteral("P01.vyn"));
        QCOMPARE(field(w, "edtPileNo"), QStringLiteral("P01"));
        QCOMPARE(w.showVynDataWidget()->records().size(), 3);
        press(w, 2);
        QCOMPARE(field(w, "edtPileNo"), QStringLiteral("P03"));

        QVERIFY(w.openFile(project));
        QCOMPARE(w.stackedWidget()->currentIndex(), 0);
        QCOMPARE(w.fileList()->count(), 8);
        QCOMPARE(w.projectFile(), project);
        QVERIFY(w.actionFileSave->isEnabled());
        QVERIFY(messages.texts.isEmpty());
    }

    // The arrow keys in the file list change the pile; one that cannot be read on the way says so,
    // keeps the last one on screen, and the next key goes on past it.
    void arrowKeysChangePile()
    {
        QTemporaryDir dir;
        const QString folder = writePiles(dir);
        TestWindow w;
        openShown(w, folder, QStringLiteral("P01.vyn"));
        QVERIFY(QFile::remove(folder + QStringLiteral("/P03.vyn")));
        QListWidget* list = vynList(w);
        list->setFocus();
        CaughtMessages messages;
        QTest::keyClick(list, Qt::Key_Down);
        QTRY_COMPARE(field(w, "edtPileNo"), QStringLiteral("P02"));
        QCOMPARE(w.showVynDataWidget()->records().size(), 3);
        QTest::keyClick(list, Qt::Key_Down);
        QTRY_COMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.texts.first().contains(QStringLiteral("仍显示 P02.vyn")),
            qPrintable(messages.texts.first()));
        QCOMPARE(field(w, "edtPileNo"), QStringLiteral("P02"));
        QCOMPARE(list->currentItem()->text(), QStringLiteral("P03.vyn"));
        QTest::keyClick(list, Qt::Key_Down);
        QTRY_COMPARE(field(w, "edtPileNo"), QStringLiteral("P04"));
        QTest::keyClick(list, Qt::Key_Home);
        QTRY_COMPARE(field(w, "edtPileNo"), QStringLiteral("P01"));
        QCOMPARE(messages.texts.size(), 1);
        // A press reads its pile once, not once for the press and again for the move.
        int reads = 0;
        QObject::connect(w.showVynInfoWidget(), &ShowVynInfoWidget::sigCurrentFileChanged, [&] { ++reads; });
        QObject::connect(w.showVynInfoWidget(), &ShowVynInfoWidget::sigItemPressed, [&] { ++reads; });
        press(w, 1);
        QTest::qWait(20);
        QCOMPARE(reads, 1);
    }

    // P02's concrete carries the wave at 3650 m/s, the header says 3800: the toe mark stands short
    // of the echo; dragged onto it, the pile is calibrated, the depth axis puts the echo at 12 m,
    // the tab and the line under the bar say so, and the other piles take the site's mean.
    void draggingTheToeCalibrates()
    {
        QTemporaryDir dir;
        const QString folder = writePiles(dir);
        TestWindow w;
        openShown(w, folder, QStringLiteral("P02.vyn"));
        ShowVynDataWidget* view = w.showVynDataWidget();
        QTest::mouseClick(view->processBar()->depthButton(), Qt::LeftButton);
        QVERIFY(view->isDepthAxis());
        QVERIFY(!w.actionViewAxisMode->isChecked()); // the ribbon's 时间/长度 follows
        VynSingleWaveAssistantWidget* top = topView(w);
        QVERIFY(top->plot().showsDepth());
        const SampleVynFile p02 = SampleVynFile::lowStrainExample()[1];
        const double echo = view->trace().onset() + p02.toeTime() * 1000.0 / view->trace().sampleMillis();
        const QPoint from(qRound(top->xOfSample(top->plot().dToeSample)), top->height() / 2);
        const QPoint to(qRound(top->xOfSample(echo)), top->height() / 2);
        QVERIFY(to.x() - from.x() >= 5); // a drag the mouse can make
        CaughtMessages messages;
        QTest::mousePress(top, Qt::LeftButton, {}, from);
        moveMouse(top, to, Qt::LeftButton);
        QVERIFY(top->isDraggingToe());
        QVERIFY(top->plot().toeLabel.contains(QStringLiteral("→ 波速")));
        QTest::mouseRelease(top, Qt::LeftButton, {}, to);
        QVERIFY(messages.texts.isEmpty());

        const VynPileTrace& t = view->trace();
        QCOMPARE(t.velocity.source(), VynVelocity::Calibrated);
        QVERIFY2(std::abs(t.velocity.dCalibrated - 3650.0) < 0.01 * 3650.0,
            qPrintable(QString::number(t.velocity.dCalibrated)));
        QVERIFY(std::abs(t.depthAt(t.toeSample()) - 12.0) < 1e-9);
        QCOMPARE(field(w, "edtCalibratedVelocity"), QString::number(t.velocity.dCalibrated, 'f', 0));
        QVERIFY2(
            view->infoText().contains(QStringLiteral("标定 %1 m/s").arg(t.velocity.dCalibrated, 0, 'f', 0)),
            qPrintable(view->infoText()));
        VynSiteSettings onDisk;
        QVERIFY(VynSiteStore::load(folder, &onDisk));
        QCOMPARE(onDisk.pile(QStringLiteral("P02.vyn")).dVelocity, t.velocity.dCalibrated);

        const double calibrated = t.velocity.dCalibrated;
        press(w, 0);
        QCOMPARE(view->trace().velocity.source(), VynVelocity::SiteMean);
        QCOMPARE(field(w, "edtSiteVelocity"), QStringLiteral("%1（1根桩）").arg(calibrated, 0, 'f', 0));

        // Escape drops a drag: nothing calibrated.
        const double before = topView(w)->plot().dToeSample;
        const QPoint at(qRound(top->xOfSample(before)), top->height() / 2);
        QTest::mousePress(top, Qt::LeftButton, {}, at);
        moveMouse(top, at + QPoint(40, 0), Qt::LeftButton);
        QTest::keyClick(top, Qt::Key_Escape);
        QCOMPARE(top->plot().dToeSample, before);
        QTest::mouseRelease(top, Qt::LeftButton, {}, at + QPoint(40, 0));
        QCOMPARE(view->trace().velocity.source(), VynVelocity::SiteMean);
    }

    // The cursor reads time, depth and value where the mouse is, on the time axis as on the depth one.
    void cursorReadsTimeDepthAndValue()
    {
        QTemporaryDir dir;
        TestWindow w;
        openShown(w, writePiles(dir), QStringLiteral("P01.vyn"));
        VynSingleWaveAssistantWidget* top = topView(w);
        const QPoint at(qRound(top->xOfSample(300)), top->height() / 2);
        moveMouse(top, at);
        QVERIFY(top->plot().dCursorSample >= 0.0);
        const VynPileTrace& t = w.showVynDataWidget()->trace();
        const double s = top->plot().dCursorSample;
        QVERIFY(std::abs(s - 300) <= 1.0);
        const QString expected = QStringLiteral("时间 %1 ms  深度 %2 m  幅值 %3")
                                     .arg(s * 0.02, 0, 'f', 2)
                                     .arg(t.depthAt(s), 0, 'f', 2)
                                     .arg(t.processed.average[int(s)], 0, 'f', 0);
        QCOMPARE(top->plot().readoutAt(s), expected);
    }

    // The switches, the factor and start, and the blows left out: kept per folder, refused input
    // put back.
    void processingAndBlows()
    {
        QTemporaryDir dir;
        const QString folder = writePiles(dir);
        TestWindow w;
        openShown(w, folder, QStringLiteral("P03.vyn"));
        ShowVynDataWidget* view = w.showVynDataWidget();
        VynProcessBar* bar = view->processBar();
        QCOMPARE(view->trace().processed.deviatingBlows(), QVector<int>({3}));
        QVERIFY(view->infoText().contains(QStringLiteral("第4击波形与其余各击差异大")));
        QVERIFY(bar->blowsButton()->text().contains(QStringLiteral("1击差异大")));

        // The fourth blow left out through the blow menu.
        QAction* fourth = bar->blowsMenu()->actions().value(3);
        QVERIFY(fourth && fourth->text().contains(QStringLiteral("差异大")));
        fourth->trigger();
        QCOMPARE(view->trace().options.excluded, QVector<int>({3}));
        QCOMPARE(view->trace().processed.kept, QVector<int>({0, 1, 2}));
        QVERIFY(topView(w)->caption().contains(QStringLiteral("3击平均（剔除第4击）")));

        CaughtMessages messages;
        bar->ampFactorEdit()->setText(QStringLiteral("5"));
        emit bar->ampFactorEdit()->editingFinished();
        QCOMPARE(view->trace().options.dAmpFactor, 5.0);
        bar->ampFactorEdit()->setText(QStringLiteral("abc"));
        emit bar->ampFactorEdit()->editingFinished();
        QCOMPARE(messages.texts.size(), 1);
        QCOMPARE(bar->ampFactorEdit()->text(), QStringLiteral("5"));
        bar->filterBox()->click();
        QVERIFY(!view->trace().processed.bFiltered);

        VynSiteSettings onDisk;
        QVERIFY(VynSiteStore::load(folder, &onDisk));
        QCOMPARE(onDisk.bFilter, false);
        QCOMPARE(onDisk.pile(QStringLiteral("P03.vyn")).excluded, QVector<int>({3}));
        QCOMPARE(onDisk.pile(QStringLiteral("P03.vyn")).dAmpFactor, 5.0);

        // The next opening draws the pile as it was left.
        TestWindow again;
        openShown(again, folder, QStringLiteral("P03.vyn"));
        QCOMPARE(again.showVynDataWidget()->trace().options.excluded, QVector<int>({3}));
        QVERIFY(!again.showVynDataWidget()->processBar()->filterBox()->isChecked());

        // Every blow left out: refused.
        messages.texts.clear();
        for (int b : {0, 1, 2})
            bar->blowsMenu()->actions().value(b)->trigger();
        QCOMPARE(messages.texts.size(), 1);
        QCOMPARE(view->trace().processed.kept.size(), 1);
    }

    // The comparison: the checked piles one above another on one depth scale.
    void comparisonOnOneDepthScale()
    {
        QTemporaryDir dir;
        TestWindow w;
        openShown(w, writePiles(dir), QStringLiteral("P01.vyn"));
        ShowVynDataWidget* view = w.showVynDataWidget();
        QTest::mouseClick(view->processBar()->compareButton(), Qt::LeftButton);
        QCOMPARE(view->currentPage(), 2);
        VynCompareAssistantWidget* lanes = view->compareWidget()->painter();
        QCOMPARE(lanes->lanes().size(), 4);
        QCOMPARE(lanes->depthEnd(), 20.0); // 1.25 x the 15 m of P03, on a tick
        for (const VynPlot& lane : lanes->lanes()) {
            QCOMPARE(lane.dDepthFrom, 0.0);
            QCOMPARE(lane.dDepthTo, 20.0);
            QVERIFY(lane.hasDepth());
        }
        QListWidget* list = view->compareWidget()->pileList();
        list->item(1)->setCheckState(Qt::Unchecked);
        QCOMPARE(lanes->lanes().size(), 3);
        QVERIFY(lanes->lanes()[1].caption.startsWith(QStringLiteral("P03.vyn")));
    }

    // The pile page as PDF (the current pile, or every pile) and printed, through the same pages.
    void pilePageToPdfAndPrinter()
    {
        if (!pdftext::havePoppler())
            QSKIP("poppler-utils is not installed");
        QTemporaryDir dir;
        const QString folder = writePiles(dir);
        TestWindow w;
        openShown(w, folder, QStringLiteral("P02.vyn"));
        ShowVynDataWidget* view = w.showVynDataWidget();
        CaughtMessages messages;
        w.saveAnswer = dir.filePath(QStringLiteral("one")); // the suffix is added
        emit view->processBar()->sigExportPdf(false);
        QCOMPARE(w.saveProposed.last(), folder + QStringLiteral("/P02.pdf"));
        QCOMPARE(pdftext::pdfPages(w.saveAnswer + QStringLiteral(".pdf")), 1);
        QVERIFY(
            pdftext::pageText(w.saveAnswer + QStringLiteral(".pdf"), 1).contains(QStringLiteral("桩号:")));

        w.saveAnswer = dir.filePath(QStringLiteral("all.pdf"));
        view->processBar()->pdfButton()->menu()->actions().value(1)->trigger();
        QCOMPARE(pdftext::pdfPages(w.saveAnswer), 4);

        // A failure writes nothing and says so: a folder holds the name.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.pdf")));
        w.saveAnswer = dir.filePath(QStringLiteral("taken.pdf"));
        emit view->processBar()->sigExportPdf(true);
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.texts.first().contains(QStringLiteral("没有写入任何文件")),
            qPrintable(messages.texts.first()));

        // Nor over one of the folder's own files.
        const QByteArray pile = testfiles::sha1Of(folder + QStringLiteral("/P01.vyn"));
        w.saveAnswer = folder + QStringLiteral("/P01.vyn");
        emit view->processBar()->sigExportPdf(false);
        QCOMPARE(messages.texts.size(), 2);
        QVERIFY2(
            messages.texts.last().contains(QStringLiteral("不能保存为")), qPrintable(messages.texts.last()));
        QCOMPARE(testfiles::sha1Of(folder + QStringLiteral("/P01.vyn")), pile);
        messages.texts.removeLast();

        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        w.printAnswer = [&](QPrinter* printer) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printed);
            return true;
        };
        view->processBar()->printButton()->menu()->actions().value(1)->trigger();
        QCOMPARE(pdftext::pdfPages(printed), 4);
        QVERIFY(pdftext::pageText(printed, 3).contains(QStringLiteral("P03.vyn")));
        w.printAnswer = nullptr; // cancelled: nothing
        QVERIFY(QFile::remove(printed));
        emit view->processBar()->sigPrint(false);
        QVERIFY(!QFile::exists(printed));
        QCOMPARE(messages.texts.size(), 1);
    }
};

QTEST_MAIN(TestMainWindowLowStrain)
#include "tst_MainWindowLowStrain.moc"
