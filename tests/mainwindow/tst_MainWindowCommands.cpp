// SPDX-License-Identifier: GPL-3.0-or-later
// The command table, the menus and tool bar, and which commands are enabled when.
#include "base/SettingsStore.h"
#include "evaluation/ui/ZelFlawPropertyWidget.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/StartPage.h"
#include "project/ui/ShowZelInfoWidget.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Object names of a menu's entries, "|" for a separator, sub-menus as "name>child,child".
QStringList entries(const QList<QAction*>& actions)
{
    QStringList list;
    // Walks one level only: an action that opens a sub-menu is listed under its own object name.
    // An action without a name gives an empty string, so it still shows up in a comparison.
    for (const QAction* a : actions)
        list << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    return list;
}

// The names come in the order of allCommands(), so callers put the result through sorted() before
// they compare it.
QStringList enabledCommands(const MainWindow& w)
{
    QStringList list;
    for (const QAction* a : w.allCommands())
        if (a->isEnabled())
            list << a->objectName();
    return list;
}

// Commands that must become enabled once a project is open. The three lists are joined and
// compared with duplicates kept, so a name may stand in only one of them; their order does not
// matter.
const QStringList kFileCommands = {"actionFileSave", "actionFileBatchRead", "actionFileExportToWord", "actionFileExportToImage",
    "actionFileExportToExcel", "actionFileExportToPdf", "actionFilePrintSetup", "actionFilePrintPreview",
    "actionFilePrint", "actionViewProperty", "actionViewSampleInfo", "actionViewProjectParam",
    "actionViewFillMode", "actionViewFillUpper", "actionViewFillLower", "actionViewFillAll",
    "actionViewNoFill", "actionViewWaveMode", "actionViewGrayMode", "actionViewAxisMode",
    "actionViewAnalysisMode", "actionViewMarkLine", "actionViewReadLength", "actionViewToolBar",
    "actionViewStatusBar", "actionViewFileManager", "actionViewAnalysisBar", "actionViewWaveletBar",
    "actionEditCopy", "actionEditPaste", "actionEditExpand", "actionEditCompress", "actionEditYExpand",
    "actionEditYCompress"};
// Commands that work on loaded data. They are not enabled as one block: the first two belong to
// the data file state, most others to the model state, as enabledStates_data() spells out.
const QStringList kDataCommands = {"actionEditExp", "actionEditSignalReverse", "actionAnalysisFFT",
    "actionAnalysisFilter", "actionAnalysisPhaseAna", "actionAnalysisReflectExt", "actionAnalysisWaveletAna",
    "actionAnalysisIntegral", "actionAnalysisDifferential", "actionAnalysisFilterRef", "actionModelHead",
    "actionModelTail", "actionModelFree", "actionModelTube", "actionModelFlawPro", "actionModelFlawPos",
    "actionModelFlawUndo", "actionModelFlawRedo", "actionModelCalcRate", "actionModelModResult"};
// Enabled in every state, also before a project is open; each expected list in
// enabledStates_data() starts from these.
const QStringList kAlwaysOn = {"actionFileOpen", "actionFileExit", "actionHelpAbout", "actionHelpUpgrade"};

// Takes the list by value, so the caller's list keeps its order. Sorting both sides turns the
// comparison into one of contents, with duplicates still counted.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Every test builds its own window, so commands and widgets carry nothing over. What the tests do
// share is the SettingsStore singleton, which makeWindow() changes and puts back.
class TestMainWindowCommands : public QObject {
    Q_OBJECT

private:
    // Builds a window with the ribbon or with the classic menus. The flag holds the wanted value
    // only while the constructor runs, so the layout has to be settled there; the returned window
    // keeps it after the flag changes.
    std::unique_ptr<MainWindow> makeWindow(bool ribbon)
    {
        SettingsStore::instance()->bUseRibbon = ribbon;
        auto w = std::make_unique<MainWindow>();
        // Always back to true, not to the earlier value: tests that declare a MainWindow directly,
        // such as enabledStates(), use ribbon controls that are null in the classic build.
        SettingsStore::instance()->bUseRibbon = true;
        return w;
    }

private slots:
    // Runs before the first test, hence before any window exists, so paths asked of QStandardPaths
    // lead to Qt's test folders and not to the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void commandTable_data();
    void commandTable();
    void menus();
    void toolBar();
    void enabledStates_data();
    void enabledStates();
    void checkableViewCommandsFollowFileCommands();
    void tubeHiddenAtStart();
    void windowFrame();
    void panelButtonIcons();
    void classicBuild();
    void upgradeShowsMessage();
    void aboutRunsDialog();
    void exitClosesWindow();
};

// One row per command, with the values a freshly built window must show before anything is opened.
// The row name is the action's object name, by which commandTable() finds it, so it must match
// exactly.
void TestMainWindowCommands::commandTable_data()
{
    // Column names and types must agree with the QFETCH lines in commandTable(), and their order
    // with the values streamed in the row helper below.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("menuIcon");
    QTest::addColumn<bool>("hasIcon");
    // Keeps the rows short. The Chinese texts arrive as narrow literals and go through fromUtf8,
    // so this source has to stay UTF-8 encoded.
    const auto row = [](const char* name, const char* text, const char* tip, QKeySequence key, bool checkable,
                         bool checked, bool menuIcon, bool hasIcon) {
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(tip) << key << checkable
                            << checked << menuIcon << hasIcon;
    };
    // An empty sequence, equal to what shortcut() returns for an action that has none.
    const QKeySequence none;
    row("actionFileOpen", "打开工程", "打开工程文件", QKeySequence("Ctrl+O"), false, false, true, true);
    // A standard key resolves to the platform's own binding, so the expected value follows the
    // platform; the open command above is fixed to Ctrl+O.
    row("actionFileSave", "保存", "保存", QKeySequence(QKeySequence::Save), false, false, true, true);
    row("actionFileExportToWord", "导出Word", "输出到Word", none, false, false, true, true);
    row("actionFileExportToImage", "导出图片", "输出到图片", none, false, false, true, true);
    row("actionFileExportToExcel", "导出Excel", "输出到Excel", none, false, false, true, true);
    row("actionFileExportToPdf", "导出PDF", "输出报告到PDF文件", none, false, false, true, true);
    row("actionFilePrintSetup", "打印设置", "打印设置", none, false, false, true, true);
    row("actionFilePrintPreview", "打印预览", "打印预览", none, false, false, true, true);
    row("actionFilePrint", "打印", "打印", none, false, false, true, true);
    row("actionFileExit", "退出", "退出", none, false, false, false, false);
    row("actionFileBatchRead", "批量判读", "自动判读工程的全部测点，列出待复核的结果", none, false, false,
        true, true);
    // From here down menuIcon is false in every row, also where hasIcon is true: such a command
    // has an image for buttons, but its menu entry stays plain. Only File commands show their icon
    // in the menu.
    row("actionViewProperty", "显示属性", "显示属性", none, false, false, false, false);
    row("actionViewSampleInfo", "采样信息", "显示采样信息", none, false, false, false, false);
    row("actionViewProjectParam", "工程参数", "显示工程参数", none, false, false, false, false);
    row("actionViewFillMode", "填充模式", "填充模式", none, false, false, false, false);
    // Of the four fill choices only this one starts checkable and checked; the other three start
    // as neither. The empty tip means the status tip must really be empty.
    row("actionViewFillUpper", "正向填充", "", none, true, true, false, false);
    row("actionViewFillLower", "反向填充", "", none, false, false, false, false);
    row("actionViewFillAll", "全部填充", "", none, false, false, false, false);
    row("actionViewNoFill", "无填充", "", none, false, false, false, false);
    // Not checkable at first: enableFileCommands(false) at the end of the build.
    row("actionViewWaveMode", "波形图模式", "波形图模式", none, false, false, false, true);
    row("actionViewGrayMode", "灰度图模式", "灰度图模式", none, false, false, false, true);
    row("actionViewAxisMode", "时间/长度", "切换时间/长度坐标轴模式", none, false, false, false, true);
    row("actionViewAnalysisMode", "分析模式", "分析模式", none, false, false, false, true);
    row("actionViewMarkLine", "显示标记线", "显示标记线", none, false, false, false, true);
    row("actionViewReadLength", "显示读取长度", "显示读取长度", none, false, false, false, false);
    row("actionViewToolBar", "显示工具栏", "显示工具栏", none, true, true, false, false);
    row("actionViewStatusBar", "显示状态栏", "显示状态栏", none, true, true, false, false);
    row("actionViewFileManager", "显示文件管理栏", "显示文件管理栏", none, true, true, false, false);
    row("actionViewAnalysisBar", "显示分析建模栏", "显示分析建模栏", none, true, true, false, false);
    row("actionViewWaveletBar", "显示小波分析栏", "显示小波分析栏", none, false, false, false, false);
    row("actionEditCopy", "复制", "复制选中的内容", QKeySequence(QKeySequence::Copy), false, false, false,
        true);
    row("actionEditPaste", "粘贴", "粘贴剪贴板中的内容", QKeySequence(QKeySequence::Paste), false, false,
        false, true);
    row("actionEditExpand", "拉伸", "拉伸信号数据", none, false, false, false, true);
    row("actionEditCompress", "压缩", "压缩信号数据", none, false, false, false, true);
    row("actionEditYExpand", "放大", "在Y轴上放大信号", none, false, false, false, true);
    row("actionEditYCompress", "缩小", "在Y轴上缩小信号", none, false, false, false, true);
    row("actionEditExp", "信号放大", "对信号进行指数放大", none, false, false, false, true);
    // Checkable although still disabled at the start. These commands keep the flag whatever their
    // enabled state, unlike the view modes above, which are not checkable until the file commands
    // are enabled.
    row("actionEditSignalReverse", "信号反相", "反转信号", none, true, false, false, true);
    row("actionAnalysisFFT", "傅利叶变换", "进行傅利叶变换", none, true, false, false, true);
    row("actionAnalysisFilter", "数字滤波", "应用数字滤波", none, true, false, false, true);
    row("actionAnalysisPhaseAna", "相位分析", "进行相位分析", none, true, false, false, true);
    row("actionAnalysisReflectExt", "反射提取", "提取反射信号", none, true, false, false, true);
    row("actionAnalysisWaveletAna", "小波分析", "进行小波分析", none, false, false, false, true);
    row("actionAnalysisIntegral", "积分", "进行积分运算", none, true, false, false, true);
    row("actionAnalysisDifferential", "微分", "进行微分运算", none, true, false, false, true);
    row("actionAnalysisFilterRef", "批处理", "批处理: 应用数字滤波和反射提取", none, true, false, false,
        true);
    row("actionModelHead", "顶端", "设置模型顶端", none, true, false, false, true);
    row("actionModelTail", "底端", "设置模型底端", none, true, false, false, true);
    row("actionModelFree", "自由端", "设置模型自由端", none, true, false, false, true);
    row("actionModelTube", "固结起点", "设置模型固结起点", none, true, false, false, true);
    row("actionModelFlawPro", "缺陷属性", "设置缺陷属性", none, true, false, false, true);
    row("actionModelFlawPos", "缺陷位置", "设置缺陷位置", none, true, false, false, true);
    row("actionModelFlawUndo", "撤销缺陷", "撤销缺陷", none, false, false, false, true);
    row("actionModelFlawRedo", "重做缺陷", "重做缺陷", none, false, false, false, true);
    row("actionModelCalcRate", "计算密实度", "计算模型密实度", none, true, false, false, true);
    row("actionModelModResult", "结果参数", "修改模型结果参数", none, false, false, false, true);
    row("actionHelpAbout", "关于", "显示关于信息", none, false, false, false, true);
    row("actionHelpUpgrade", "在线升级", "检查软件更新", none, false, false, false, true);
}

void TestMainWindowCommands::commandTable()
{
    QFETCH(QString, text);
    QFETCH(QString, tip);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, checkable);
    QFETCH(bool, checked);
    QFETCH(bool, menuIcon);
    QFETCH(bool, hasIcon);
    // A new window for each row, so a row sees the start state and no effect of another row.
    MainWindow w;
    // The lookup goes by object name through all descendants; the parent check further down then
    // demands that the window itself owns the action.
    auto* a = w.findChild<QAction*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(a);
    QCOMPARE(a->parent(), &w);
    QCOMPARE(a->text(), text);
    QCOMPARE(a->statusTip(), tip);
    QCOMPARE(a->shortcut(), shortcut);
    QCOMPARE(a->isCheckable(), checkable);
    QCOMPARE(a->isChecked(), checked);
    QCOMPARE(a->isIconVisibleInMenu(), menuIcon);
    // The resource images are compiled in: a missing file would give a null icon here.
    QCOMPARE(!a->icon().isNull(), hasIcon);
    // Asking for pixels makes the icon load and render its image, so a file that is present but
    // cannot be decoded fails here too.
    if (hasIcon)
        QVERIFY(!a->icon().pixmap(32, 32).isNull());
}

void TestMainWindowCommands::menus()
{
    // Built classic, the layout for which classicBuild() checks that the menu bar is visible.
    auto w = makeWindow(false);
    QStringList bar;
    // Each entry becomes object name, colon and title, as in "menuFile:文件(&F)". The title keeps
    // its "&", so a changed mnemonic fails as well as a changed name. Every entry must own a menu,
    // since menu() is dereferenced.
    for (const QAction* a : w->menuBar()->actions())
        bar << a->menu()->objectName() + ':' + a->text();
    QCOMPARE(bar,
        QStringList({"menuFile:文件(&F)", "menuView:查看(&V)", "menuEdit:编辑(&E)", "menuAnalysis:分析(&A)",
            "menuModel:模型(&M)", "menuHelp:帮助(&H)"}));

    // The comparisons from here on are exact: an entry that moves, or a separator that is added or
    // lost, fails the test.
    QCOMPARE(entries(w->fileMenu()->actions()),
        QStringList({"actionFileOpen", "actionFileSave", "actionFileBatchRead", "|", "actionFileExportToWord",
            "actionFileExportToImage", "actionFileExportToExcel", "actionFileExportToPdf", "|",
            "actionFilePrintSetup", "actionFilePrintPreview", "actionFilePrint", "|", "actionFileRecent", "|",
            "actionFileExit"}));
    QCOMPARE(entries(w->viewMenu()->actions()),
        QStringList({"actionViewProperty", "actionViewSampleInfo", "actionViewProjectParam", "|",
            "actionViewFillMode", "actionViewWaveMode", "actionViewGrayMode", "actionViewAxisMode",
            "actionViewAnalysisMode", "|", "actionViewMarkLine", "actionViewReadLength", "|",
            "actionViewToolBar", "actionViewStatusBar", "actionViewFileManager", "actionViewAnalysisBar",
            "actionViewWaveletBar"}));
    // In the list above the sub-menu counts as its opening action alone, so its contents are
    // fetched through that action and compared separately.
    QMenu* fill = w->findChild<QAction*>("actionViewFillMode")->menu();
    QVERIFY(fill);
    QCOMPARE(fill->title(), QStringLiteral("填充模式"));
    QCOMPARE(entries(fill->actions()),
        QStringList({"actionViewFillUpper", "actionViewFillLower", "actionViewFillAll", "actionViewNoFill"}));
    QCOMPARE(entries(w->editMenu()->actions()),
        QStringList({"actionEditCopy", "actionEditPaste", "|", "actionEditExpand", "actionEditCompress", "|",
            "actionEditYExpand", "actionEditYCompress", "|", "actionEditExp", "actionEditSignalReverse"}));
    QCOMPARE(entries(w->analysisMenu()->actions()),
        QStringList({"actionAnalysisFFT", "actionAnalysisFilter", "actionAnalysisPhaseAna", "|",
            "actionAnalysisReflectExt", "actionAnalysisWaveletAna", "|", "actionAnalysisIntegral",
            "actionAnalysisDifferential", "|", "actionAnalysisFilterRef"}));
    QCOMPARE(entries(w->modelMenu()->actions()),
        QStringList({"actionModelHead", "actionModelTail", "actionModelFree", "actionModelTube",
            "actionModelFlawPro", "actionModelFlawPos", "actionModelFlawUndo", "actionModelFlawRedo", "|",
            "actionModelCalcRate", "actionModelModResult"}));
    QCOMPARE(entries(w->helpMenu()->actions()), QStringList({"actionHelpAbout", "actionHelpUpgrade"}));
}

void TestMainWindowCommands::toolBar()
{
    // Both builds must fill the tool bar alike; only its visibility may differ.
    for (bool ribbon : {true, false}) {
        auto w = makeWindow(ribbon);
        QToolBar* bar = w->toolBar();
        QCOMPARE(bar->windowTitle(), QStringLiteral("工具栏"));
        QCOMPARE(bar->iconSize(), QSize(24, 24));
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        // Not a copy of the menus: actionViewAnalysisMode comes before actionViewAxisMode here,
        // and actionEditExp and actionAnalysisFilterRef have a menu entry but no button.
        QCOMPARE(entries(bar->actions()),
            QStringList({"actionFileOpen", "actionFileSave", "actionFilePrintSetup", "actionFilePrintPreview",
                "actionFilePrint", "actionFileExportToImage", "actionFileExportToWord",
                "actionFileExportToExcel", "actionFileExportToPdf", "|", "actionViewWaveMode",
                "actionViewGrayMode", "actionViewAnalysisMode", "actionViewAxisMode", "|", "actionEditCopy",
                "actionEditPaste", "actionEditYExpand", "actionEditYCompress", "actionEditExpand",
                "actionEditCompress", "actionEditSignalReverse", "|", "actionAnalysisFFT",
                "actionAnalysisFilter", "actionAnalysisPhaseAna", "actionAnalysisReflectExt",
                "actionAnalysisWaveletAna", "actionAnalysisIntegral", "actionAnalysisDifferential", "|",
                "actionModelHead", "actionModelTail", "actionModelFree", "actionModelTube",
                "actionModelFlawPro", "actionModelFlawPos", "actionModelFlawUndo", "actionModelFlawRedo",
                "actionModelCalcRate", "actionModelModResult", "|", "actionHelpAbout"}));
        // Hidden under the ribbon; in the top area under the classic menus.
        QCOMPARE(bar->isHidden(), ribbon);
        // The area is assigned even while the bar is hidden, so this holds for both builds. The
        // window is never shown here, which is why the check above uses isHidden(): isVisible()
        // would be false either way.
        QCOMPARE(w->toolBarArea(bar), Qt::TopToolBarArea);
    }
}

// "state" counts the steps taken after the window is built; "enabled" is the complete list
// expected then. The sizes are 4 at the start, 4 + 34 = 38 with a project, 40 with a data file and
// 58 - 3 = 55 with a model.
void TestMainWindowCommands::enabledStates_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("enabled");
    QTest::newRow("start") << 0 << kAlwaysOn;
    QTest::newRow("project opened") << 1 << kAlwaysOn + kFileCommands;
    QTest::newRow("data file opened")
        << 2 << kAlwaysOn + kFileCommands + QStringList({"actionEditExp", "actionEditSignalReverse"});
    // Starts from all commands and takes away the exceptions. The model state does not simply add
    // to the data file state: the two edit commands that state 2 enables must be off again in
    // state 3.
    QStringList model = kAlwaysOn + kFileCommands + kDataCommands;
    model.removeAll("actionEditExp");
    model.removeAll("actionEditSignalReverse");
    // Qt keeps a hidden action disabled; it takes its enabled state back when shown.
    model.removeAll("actionModelTube");
    QTest::newRow("model loaded") << 3 << model;
}

void TestMainWindowCommands::enabledStates()
{
    QFETCH(int, state);
    QFETCH(QStringList, enabled);
    MainWindow w;
    // The states follow each other as a session does: project, then data file, then model.
    if (state >= 1)
        w.setProjectOpenedCommands();
    if (state >= 2)
        w.setDataFileOpenedCommands();
    if (state >= 3)
        w.setModelLoadedCommands();
    // Compares the whole set, so a command left enabled by mistake fails just like one that is
    // missing.
    QCOMPARE(sorted(enabledCommands(w)), sorted(enabled));
    // The combo box exists only in the ribbon build; classicBuild() expects null from the same
    // accessor. It follows the project state and needs no data file.
    QCOMPARE(w.fillComboBox()->isEnabled(), state >= 1);
    auto* tube = w.findChild<QAction*>("actionModelTube");
    // Has to come after the comparison above, because showing the action brings back its stored
    // enabled state and would add it to the list in state 3.
    tube->setVisible(true); // as an anchor cable project does
    // Shows that loading a model enabled the action while it was hidden; in states 0 to 2 it stays
    // disabled even when visible.
    QCOMPARE(tube->isEnabled(), state == 3);
}

void TestMainWindowCommands::checkableViewCommandsFollowFileCommands()
{
    MainWindow w;
    const QStringList names = {"actionViewMarkLine", "actionViewAxisMode", "actionViewWaveMode"};
    // The last round matters: after being switched off, the three commands must come back both
    // checkable and checked, not just checkable.
    for (bool on : {true, false, true}) {
        w.enableFileCommands(on);
        for (const QString& name : names) {
            auto* a = w.findChild<QAction*>(name);
            QCOMPARE(a->isCheckable(), on);
            QCOMPARE(a->isChecked(), on);
        }
    }
    // The data commands follow at the end.
    QVERIFY(w.findChild<QAction*>("actionModelCalcRate")->isEnabled());
}

// Neither opening a project nor loading a model may reveal this action. The menu, the tool bar and
// the window are left out of the button check because they hold the action among others and may
// well be visible themselves.
void TestMainWindowCommands::tubeHiddenAtStart()
{
    for (bool ribbon : {true, false}) {
        auto w = makeWindow(ribbon);
        // Needed for the button check below: in a window that is not shown, isVisible() is false
        // for every child, and the check would pass without proving anything.
        w->show();
        auto* tube = w->findChild<QAction*>("actionModelTube");
        QVERIFY(!tube->isVisible());
        w->setProjectOpenedCommands();
        w->setModelLoadedCommands();
        QVERIFY(!tube->isVisible());
        // No surface shows it: menu, tool bar and ribbon buttons follow the action.
        for (QWidget* button : tube->associatedWidgets())
            if (button != w->modelMenu() && button != w->toolBar() && button != w.get())
                QVERIFY2(!button->isVisible(), qPrintable(button->objectName()));
    }
}

void TestMainWindowCommands::windowFrame()
{
    MainWindow w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Halvix 声波反射信号分析处理软件"));
    QCOMPARE(w.objectName(), QStringLiteral("ZelAnalysisMainDlg"));
    QCOMPARE(w.minimumSize(), QSize(800, 600));
    // The state is a set of flags, so the maximized bit is tested alone. It is set by
    // construction, as nothing has shown the window yet.
    QVERIFY(w.windowState() & Qt::WindowMaximized);

    QStatusBar* bar = w.statusBar();
    QCOMPARE(bar->objectName(), QStringLiteral("statusBar"));
    // Equal minimum and maximum fix the height at 20, whatever the style or font would ask for.
    QCOMPARE(bar->minimumHeight(), 20);
    QCOMPARE(bar->maximumHeight(), 20);
    QVERIFY(!bar->isSizeGripEnabled());
    // Only the beginning is compared, line breaks included; rules further down the style sheet may
    // change freely.
    QVERIFY(bar->styleSheet().startsWith(
        "QStatusBar#statusBar{border: 1px solid #CDCDCD;\nborder-radius: 0px;\n"));

    QStackedWidget* stack = w.stackedWidget();
    QCOMPARE(w.centralWidget(), stack);
    // Pages 0 and 1 are the anchor and low-strain panels; page 2, shown until a file is opened,
    // the start page.
    QCOMPARE(stack->count(), 3);
    QCOMPARE(stack->currentIndex(), 2);
    // QCOMPARE wants both sides of one type, hence the cast from the derived page pointer; the
    // same is done for the panel below.
    QCOMPARE(stack->currentWidget(), static_cast<QWidget*>(w.startPage()));
    // Pages 0 and 1 must share one layout; the start page at index 2 is left out.
    for (int page = 0; page < 2; ++page) {
        // The cast gives null for another layout type, and the QVERIFY after it stops the test
        // before the pointer is used. The splitter below is handled the same way.
        auto* layout = qobject_cast<QVBoxLayout*>(stack->widget(page)->layout());
        QVERIFY(layout);
        QCOMPARE(layout->spacing(), 10);
        QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
        auto* split = qobject_cast<QSplitter*>(layout->itemAt(0)->widget());
        QVERIFY(split);
        QCOMPARE(split->orientation(), Qt::Horizontal);
        QCOMPARE(split->handleWidth(), 1);
        // Dragging the handle must not squeeze a pane down to nothing.
        QVERIFY(!split->childrenCollapsible());
        QCOMPARE(split->count(), 2);
        QCOMPARE(split->widget(0)->maximumWidth(), 320);
        QCOMPARE(split->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(split->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        // Only the first page's panes are checked further. With the window at its minimum width of
        // 800, the right pane's 500 and the handle's 1 leave at most 299 for the left, less than
        // its limit of 320.
        if (page == 0) {
            QCOMPARE(split->widget(0), static_cast<QWidget*>(w.showZelInfoWidget()));
            QCOMPARE(split->widget(1)->minimumWidth(), 500);
        }
    }
    QVERIFY(w.flawPropertyWidget());
    // The pop-up exists from the start, so callers get a valid pointer before it is first shown.
    QVERIFY(w.flawPropertyWidget()->isHidden());
}

// The panel's two model buttons carry images of their own, not from the command table; the
// set once lacked both files and the buttons showed bare text.
void TestMainWindowCommands::panelButtonIcons()
{
    MainWindow w;
    for (const char* name : {"btnCreateModel", "btnSaveModel"}) {
        // The lookup is by type and name, so a button of another class counts as missing. The name
        // serves as failure message to tell which of the two it was.
        auto* button = w.findChild<QPushButton*>(QLatin1String(name));
        QVERIFY2(button, name);
        // An empty icon and one whose image cannot be loaded both give a null pixmap, so one check
        // covers both.
        QVERIFY2(!button->icon().pixmap(24, 24).isNull(), name);
    }
}

void TestMainWindowCommands::classicBuild()
{
    auto w = makeWindow(false);
    // Without the ribbon its accessors return null, here and for the three controls below; code
    // that uses them in both builds has to check first.
    QVERIFY(!w->ribbonBar());
    // isVisibleTo() tells whether the bar would be visible once the window is, which works here
    // because the window is shown only later.
    QVERIFY(w->menuBar()->isVisibleTo(w.get()));
    QVERIFY(!w->fillComboBox());
    QVERIFY(!w->ampComboBox());
    QVERIFY(!w->ampFactorEdit());
    // Nothing to place the pop-up under: it stays where it is, also when the window moves.
    w->show();
    QWidget* popup = w->flawPropertyWidget();
    popup->move(7, 9);
    popup->show();
    w->move(40, 30);
    w->resize(1000, 700);
    // Delivers the pending move and resize events, so that anything reacting to them has run
    // before the position is compared.
    QCoreApplication::processEvents();
    QCOMPARE(popup->pos(), QPoint(7, 9));
    // The enable rules do not need the ribbon's controls.
    w->setProjectOpenedCommands();
    // The combo boxes are null in this build, so the call above has to do without them and still
    // enable the file commands.
    QVERIFY(w->findChild<QAction*>("actionFileSave")->isEnabled());
}

void TestMainWindowCommands::upgradeShowsMessage()
{
    MainWindow w;
    w.show();
    QString title, text;
    // Must be queued before trigger(), which does not return while the modal box is open. The
    // timer then fires inside the box's own event loop, where the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // With no message box active the strings stay empty, and the comparisons at the end report
        // it.
        if (!box)
            return;
        // Title and text are copied while the box is still open; the comparisons run once
        // trigger() has returned.
        title = box->windowTitle();
        text = box->text();
        // Ends the box's event loop; without it trigger() would never return and the test would
        // hang.
        box->accept();
    });
    w.findChild<QAction*>("actionHelpUpgrade")->trigger();
    QCOMPARE(title, QStringLiteral("提示"));
    QCOMPARE(text, QStringLiteral("本功能正在开发中......\n敬请期待！"));
}

void TestMainWindowCommands::aboutRunsDialog()
{
    MainWindow w;
    w.show();
    QString title;
    // Same arrangement as for the upgrade message: queued first, run inside the dialog's event
    // loop.
    QTimer::singleShot(0, [&] {
        // Kept as a plain QWidget, so the test does not depend on the dialog's class.
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        title = dialog->windowTitle();
        QCOMPARE(dialog->parentWidget(), nullptr);
        // Closing the dialog lets the trigger() call below return.
        dialog->close();
    });
    w.findChild<QAction*>("actionHelpAbout")->trigger();
    QCOMPARE(title, QStringLiteral("关于软件"));
}

void TestMainWindowCommands::exitClosesWindow()
{
    MainWindow w;
    // Shown first, because a window that was never visible would pass the last check without the
    // command doing anything.
    w.show();
    QAction* exit = w.findChild<QAction*>("actionFileExit");
    // Leaving never waits for a project.
    QVERIFY(exit->isEnabled());
    // The window must be gone by the time trigger() returns; no events are processed in between.
    exit->trigger();
    QVERIFY(!w.isVisible());
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestMainWindowCommands)
#include "tst_MainWindowCommands.moc"
