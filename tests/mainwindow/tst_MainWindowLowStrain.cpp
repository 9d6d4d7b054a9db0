// SPDX-License-Identifier: GPL-3.0-or-later
// The window on low-strain data: File > Open of a .vyn or .vyp file, picking piles, the failures
// a user can meet, and the way back to an anchor project.
#include "JourneyFixture.h"

#include "TestFiles.h"
#include "lowstrain/ui/ShowVynDataWidget.h"
#include "lowstrain/ui/ShowVynInfoWidget.h"
#include "lowstrain/ui/VynFileListWidget.h"
#include "lowstrain/ui/VynSingleWaveAssistantWidget.h"
#include "lowstrain/ui/VynSingleWaveWidget.h"
#include "lowstrain/ui/VynSpectrumWidget.h"
#include "lowstrain/ui/VynWaveListWidget.h"
#include "samplegen/SampleVynFile.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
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
};

QTEST_MAIN(TestMainWindowLowStrain)
#include "tst_MainWindowLowStrain.moc"
