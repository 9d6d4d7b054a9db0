// SPDX-License-Identifier: GPL-3.0-or-later
// Our ribbon layer, and the main window's ribbon built on it.
#include "base/SettingsStore.h"
#include "evaluation/ui/ZelFlawPropertyWidget.h"
#include "mainwindow/FlawPopupPlacement.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ribbon/RibbonBar.h"
#include "mainwindow/ribbon/RibbonButton.h"
#include "mainwindow/ribbon/RibbonCategory.h"
#include "mainwindow/ribbon/RibbonPanel.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

namespace {

// A panel's items as "L:name" / "S:name" (action or widget object name).
QStringList items(const RibbonPanel* panel)
{
    QStringList list;
    // An item holds either an action or a widget. The action is looked at first, so the combo
    // boxes and the factor field, which have none, go by their own object names. The list keeps
    // the panel's order, so one comparison checks names, sizes and sequence together.
    for (const RibbonPanel::Item& item : panel->items())
        list << QString(item.size == RibbonPanel::ItemSize::Large ? "L:" : "S:")
                + (item.action ? item.action->objectName() : item.widget->objectName());
    return list;
}

// Shortens the expected lists of panels whose items share one size: "L:" with {"actionHelpAbout"}
// gives {"L:actionHelpAbout"}. Panels that mix sizes are written out in full instead.
QStringList prefixed(const char* prefix, const QStringList& names)
{
    QStringList list;
    for (const QString& n : names)
        list << QString::fromLatin1(prefix) + n;
    return list;
}

} // namespace

// Qt Test runs the private slots in the order declared. Each test builds its own window or panel,
// so the only state they share is the settings singleton filled in initTestCase.
class TestRibbon : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Comes before the store is touched, so that paths looked up through QStandardPaths lead
        // to the test location and not to the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        // Must be set before a MainWindow is built: the tests below use ribbonBar() and the
        // ribbon's combo boxes without a fallback for a window that has no ribbon.
        SettingsStore::instance()->bUseRibbon = true;
    }

    void structure();
    void applicationMenu();
    void threeControls();
    void smallItemsStackInThrees();
    void buttonsFollowTheirActions();
    void keyboard();
    // Qt Test pairs this with splitText by the _data suffix: it fills the table first, then
    // splitText runs once for each row.
    void splitText_data();
    void splitText();
    void flawPopupPlacement();
    void popupTitleStandsClearOfTheItems();
};

void TestRibbon::structure()
{
    MainWindow w;
    RibbonBar* bar = w.ribbonBar();
    QVERIFY(bar);
    // The ribbon stands where QMainWindow would keep its menu bar. The cast is there because
    // QCOMPARE wants the same type on both sides.
    QCOMPARE(w.menuWidget(), static_cast<QWidget*>(bar));
    QCOMPARE(bar->styleSheet(), QStringLiteral("RibbonBar { border: 1px solid gray; }"));
    QCOMPARE(bar->ribbonStyle(), 0x21);
    QCOMPARE(int(w.ribbonTheme()), 0);
    QVERIFY(!w.windowIcon().isNull());

    QStringList titles;
    for (const RibbonCategory* c : bar->categories())
        titles << c->title();
    QCOMPARE(titles, QStringList({"主页", "查看", "分析", "模型", "帮助"}));
    QCOMPARE(bar->tabBar()->count(), 5);
    QCOMPARE(bar->currentIndex(), 0);

    // Each category becomes one string, its title, a colon and its panel titles joined by commas,
    // so a panel that is missing, extra or out of order shows up in a single comparison.
    QStringList panels;
    for (const RibbonCategory* c : bar->categories()) {
        QStringList names;
        for (const RibbonPanel* p : c->panels())
            names << p->title();
        panels << c->title() + ':' + names.join(',');
    }
    QCOMPARE(panels,
        QStringList({"主页:主页,查看,分析,模型,关于", "查看:查看", "分析:分析", "模型:模型", "帮助:帮助"}));

    const QVector<RibbonPanel*>& home = bar->categories()[0]->panels();
    QCOMPARE(items(home[0]),
        prefixed("L:",
            {"actionFileOpen", "actionFileSave", "actionFileBatchRead", "actionFilePrintSetup",
                "actionFilePrintPreview", "actionFileExportToWord", "actionFileExportToExcel",
                "actionFileExportToPdf", "actionFileExportToImage"}));
    // Combo boxes and the factor field count as small items among the actions. An action's size
    // belongs to the panel and not to the action: actionEditYExpand is small here and large on the
    // 查看 page.
    QCOMPARE(items(home[1]),
        QStringList({"S:actionViewMarkLine", "S:cbbFillMode", "S:actionViewAxisMode",
            "S:actionEditSignalReverse", "S:cbbAmpType", "S:edtAmpFactor", "L:actionEditExp",
            "S:actionViewWaveMode", "S:actionViewGrayMode", "S:actionEditYExpand", "S:actionEditYCompress",
            "L:actionEditExpand", "L:actionEditCompress"}));
    QCOMPARE(items(home[2]),
        prefixed("S:",
            {"actionAnalysisFFT", "actionAnalysisFilter", "actionAnalysisPhaseAna",
                "actionAnalysisReflectExt", "actionAnalysisIntegral", "actionAnalysisDifferential"}));
    QCOMPARE(items(home[3]),
        QStringList({"L:actionModelHead", "L:actionModelTail", "L:actionModelFree", "L:actionModelTube",
            "L:actionModelFlawPro", "L:actionModelFlawPos", "S:actionModelFlawUndo", "S:actionModelFlawRedo",
            "L:actionModelCalcRate", "L:actionModelModResult"}));
    QCOMPARE(items(home[4]), prefixed("L:", {"actionHelpAbout", "actionHelpUpgrade"}));

    QCOMPARE(items(bar->categories()[1]->panels()[0]),
        prefixed("L:",
            {"actionEditYExpand", "actionEditYCompress", "actionEditExpand", "actionEditCompress",
                "actionEditSignalReverse", "actionEditExp", "actionViewAxisMode", "actionViewWaveMode",
                "actionViewGrayMode"}));
    // This page has one command more than the analysis panel of the home page,
    // actionAnalysisFilterRef, so the two lists cannot be shared.
    QCOMPARE(items(bar->categories()[2]->panels()[0]),
        prefixed("L:",
            {"actionAnalysisFFT", "actionAnalysisFilter", "actionAnalysisPhaseAna",
                "actionAnalysisReflectExt", "actionAnalysisIntegral", "actionAnalysisDifferential",
                "actionAnalysisFilterRef"}));
    // Undo and redo are large here but small on the home page; the order of the commands is the
    // same in both.
    QCOMPARE(items(bar->categories()[3]->panels()[0]),
        prefixed("L:",
            {"actionModelHead", "actionModelTail", "actionModelFree", "actionModelTube", "actionModelFlawPro",
                "actionModelFlawPos", "actionModelFlawUndo", "actionModelFlawRedo", "actionModelCalcRate",
                "actionModelModResult"}));
    QCOMPARE(
        items(bar->categories()[4]->panels()[0]), prefixed("L:", {"actionHelpAbout", "actionHelpUpgrade"}));

    // Large and small look different: icon above text against icon beside it.
    const auto* large
        = qobject_cast<RibbonButton*>(home[0]->buttonFor(w.findChild<QAction*>("actionFileOpen")));
    const auto* small
        = qobject_cast<RibbonButton*>(home[2]->buttonFor(w.findChild<QAction*>("actionAnalysisFFT")));
    // qobject_cast gives null for a button of another class or none at all, so both are checked
    // before they are used.
    QVERIFY(large && small);
    QCOMPARE(large->buttonSize(), RibbonButton::Size::Large);
    QCOMPARE(large->iconSize(), QSize(32, 32));
    QCOMPARE(small->iconSize(), QSize(16, 16));
    // Strictly more than double: with a small button 22 pixels high, a large one of 44 fails and
    // one of 45 passes.
    QVERIFY(large->sizeHint().height() > 2 * small->sizeHint().height());
}

void TestRibbon::applicationMenu()
{
    MainWindow w;
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    RibbonBar* bar = w.ribbonBar();
    QCOMPARE(bar->applicationButton()->text(), QStringLiteral("  文件  "));
    QMenu* menu = bar->applicationMenu();
    QCOMPARE(menu->title(), QStringLiteral("文件"));
    QStringList names;
    for (const QAction* a : menu->actions())
        names << a->objectName();
    // The menu is not a copy of the home page's first panel: actionFilePrint, actionFileRecent and
    // actionFileExit are found here but not there.
    QCOMPARE(names,
        QStringList({"actionFileOpen", "actionFileSave", "actionFileBatchRead", "actionFilePrintSetup",
            "actionFilePrintPreview", "actionFilePrint", "actionFileExportToWord", "actionFileExportToExcel",
            "actionFileExportToPdf", "actionFileExportToImage", "actionFileRecent", "", "actionFileExit"}));

    // Alt+F opens it right under the button.
    QToolButton* button = bar->applicationButton();
    // A starting value that differs from the expected spot, so the last comparison fails if the
    // timer below has not run by then.
    QPoint shownAt(-1, -1);
    // Armed before the key press, because the position is compared straight after it with no wait.
    // The timer has to fire while the open menu is still running its own event loop, and closing
    // the menu there lets keyClick return.
    QTimer::singleShot(50, [&] {
        shownAt = menu->pos();
        menu->close();
    });
    QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
    QCOMPARE(shownAt, button->mapToGlobal(QPoint(0, button->height())));
}

void TestRibbon::threeControls()
{
    MainWindow w;
    QComboBox* fill = w.fillComboBox();
    // The widths asked for, or more where an item would not fit (the UI face is wider).
    const auto textFits = [](QComboBox* box) {
        // An item fits when its text plus 24 pixels is no wider than the box: a text of 60 pixels
        // needs a box of at least 84. One item that is too wide fails the whole box.
        for (int i = 0; i < box->count(); ++i)
            if (box->fontMetrics().horizontalAdvance(box->itemText(i)) + 4 + 4 + 16 > box->width())
                return false;
        return true;
    };
    QVERIFY(fill->width() >= 90);
    QVERIFY(textFits(fill));
    QCOMPARE(fill->count(), 4);
    QStringList texts;
    for (int i = 0; i < 4; ++i) {
        texts << fill->itemText(i);
        // The stored data equals the index, so code may read a choice by either one. Reordering
        // the items without their data would break that.
        QCOMPARE(fill->itemData(i).toInt(), i);
    }
    QCOMPARE(texts, QStringList({"正向填充", "反向填充", "双向填充", "不填充"}));
    QComboBox* amp = w.ampComboBox();
    QVERIFY(amp->width() >= 70);
    QVERIFY(textFits(amp));
    texts.clear();
    for (int i = 0; i < 4; ++i) {
        texts << amp->itemText(i);
        QCOMPARE(amp->itemData(i).toInt(), i);
    }
    QCOMPARE(texts, QStringList({"不放大", "线性放大", "指数放大", "对数放大"}));
    QLineEdit* factor = w.ampFactorEdit();
    QCOMPARE(factor->width(), 70);
    QCOMPARE(factor->text(), QStringLiteral("2.5"));
    // In a fresh window the factor cannot be typed over; the session tests pick an amplification
    // first and only then enter one.
    QVERIFY(factor->isReadOnly());
}

void TestRibbon::smallItemsStackInThrees()
{
    RibbonPanel panel(QStringLiteral("面板"));
    QAction a[6];
    for (QAction& action : a)
        action.setText(QStringLiteral("命令"));
    panel.addSmallAction(&a[0]);
    panel.addSmallAction(&a[1]);
    panel.addSmallAction(&a[2]);
    panel.addSmallAction(&a[3]); // a fourth starts a new column
    panel.addLargeAction(&a[4]); // a large one takes a column of its own
    panel.addSmallAction(&a[5]); // and a small one after it starts the next
    panel.show();
    // Buttons have their final geometry only after the layout has run, so the panel is shown and
    // its events handled before anything is measured.
    QCoreApplication::processEvents();
    const auto pos = [&](int i) { return panel.buttonFor(&a[i])->geometry(); };
    QCOMPARE(pos(1).x(), pos(0).x());
    QCOMPARE(pos(2).x(), pos(0).x());
    // QRect::bottom() is the last row inside the rectangle, so a top greater than it means the
    // buttons do not share even one row. right() works the same way for the columns below.
    QVERIFY(pos(1).top() > pos(0).bottom());
    QVERIFY(pos(2).top() > pos(1).bottom());
    QVERIFY(pos(3).x() > pos(0).right());
    QCOMPARE(pos(3).top(), pos(0).top());
    QVERIFY(pos(4).x() > pos(3).right());
    QVERIFY(pos(5).x() > pos(4).right());
    QCOMPARE(pos(5).top(), pos(0).top());
    // The title sits under all items.
    auto* title = panel.findChild<QLabel*>(QStringLiteral("ribbonPanelTitle"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("面板"));
    QVERIFY(title->geometry().top() >= pos(4).bottom());
}

void TestRibbon::buttonsFollowTheirActions()
{
    RibbonPanel panel(QStringLiteral("面板"));
    QAction action(QStringLiteral("缺陷位置"), nullptr);
    action.setCheckable(true);
    // From here on the test changes only the action and reads only the button, so each check
    // proves that the change was passed on.
    QToolButton* button = panel.addLargeAction(&action);
    panel.show();
    action.setChecked(true);
    QVERIFY(button->isChecked());
    action.setEnabled(false);
    QVERIFY(!button->isEnabled());
    action.setVisible(false);
    // isHidden() tells whether the button itself was hidden, whereas isVisible() would also depend
    // on its parents being on screen.
    QVERIFY(button->isHidden());
    action.setVisible(true);
    QVERIFY(!button->isHidden());
    action.setText(QStringLiteral("新的很长的名字"));
    // A long caption may be broken over two lines, so the lines are joined with nothing between
    // them to get the whole text back.
    QCOMPARE(
        qobject_cast<RibbonButton*>(button)->textLines().join(QString()), QStringLiteral("新的很长的名字"));
}

void TestRibbon::keyboard()
{
    MainWindow w;
    w.resize(1400, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    RibbonBar* bar = w.ribbonBar();
    // The spy is in place before the key press, and the count of exactly one also catches a signal
    // sent twice for one change of page.
    QSignalSpy changed(bar, &RibbonBar::currentCategoryChanged);
    bar->tabBar()->setFocus();
    QTest::keyClick(bar->tabBar(), Qt::Key_Right);
    QCOMPARE(bar->currentIndex(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), 1);

    // Space on a focused button triggers its command.
    bar->setCurrentIndex(4);
    // Despite the variable's name this is actionHelpUpgrade, the second command on the help page.
    QAction* about = w.findChild<QAction*>("actionHelpUpgrade");
    QToolButton* button = bar->categories()[4]->panels()[0]->buttonFor(about);
    QVERIFY(button->focusPolicy() & Qt::TabFocus);
    QSignalSpy triggered(about, &QAction::triggered);
    // A modal box runs its own event loop inside the key press, so this must be queued beforehand.
    // Without it keyClick would not return while the box stays open.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(triggered.count(), 1);

    // Shortcuts do not depend on the page that shows.
    QAction* open = w.findChild<QAction*>("actionFileOpen");
    QSignalSpy opened(open, &QAction::triggered);
    // A window's shortcuts reach it only while it is active, so the test waits for that before it
    // sends Ctrl+O.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // File > Open's dialog comes up: cancel it.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    // The help page still shows at this point, while the button for Open sits on the home page.
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(opened.count(), 1);
}

void TestRibbon::splitText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("short stays") << "保存" << QStringList({"保存"});
    // Three characters are exactly as wide as the limit that splitText is given, so this row pins
    // down that a text equal to the limit is not broken.
    QTest::newRow("three stay") << "自由端" << QStringList({"自由端"});
    QTest::newRow("four halves") << "打开工程" << QStringList({"打开", "工程"});
    // Five characters split as 3 + 2 or 2 + 3, and the wider line is three characters either way;
    // the longer first line wins.
    QTest::newRow("tie: longer first") << "波形图模式" << QStringList({"波形图", "模式"});
    QTest::newRow("latin word kept") << "导出Excel" << QStringList({"导出", "Excel"});
    QTest::newRow("after the slash") << "时间/长度" << QStringList({"时间/", "长度"});
    // A lone word offers no place to break, so it stays on one line whatever its width.
    QTest::newRow("one latin word") << "Abcdefghijkl" << QStringList({"Abcdefghijkl"});
}

void TestRibbon::splitText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(12);
    const QFontMetrics fm(font);
    // The limit is three Chinese characters measured in the same font as the text, so the expected
    // lines do not hang on one fixed pixel width. Four characters, as in 打开工程, go over it and are
    // split.
    QCOMPARE(RibbonButton::splitText(text, fm, 3 * fm.horizontalAdvance(QChar(0x4e2d))), lines);
}

void TestRibbon::flawPopupPlacement()
{
    // The rule itself: centred under the ribbon, 2 pixels below its bottom edge.
    QCOMPARE(flawPopupTopLeft(QRect(100, 50, 1000, 120), 300), QPoint(100 + 500 - 150, 50 + 120 + 2));

    MainWindow w;
    // A maximized window might not take the sizes and positions set below, so it is put into the
    // normal state first.
    w.setWindowState(Qt::WindowNoState);
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget* popup = w.flawPropertyWidget();
    RibbonBar* bar = w.ribbonBar();
    // Worked out anew at each call, since the bar moves and changes width with the window. For a
    // bar at (100, 50) of 1000 by 120 and a popup 300 wide it gives (450, 172).
    const auto expected = [&] {
        return flawPopupTopLeft(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()), popup->width());
    };
    // Puts the popup somewhere else first, so that the next check passes only if showing it moves
    // it into place.
    popup->move(0, 0);
    popup->show();
    QCOMPARE(popup->pos(), expected());
    w.resize(1000, 700);
    // Resizing and moving may reach the popup through later events, so these checks retry, and
    // expected() is evaluated again on each try.
    QTRY_COMPARE(popup->pos(), expected());
    w.move(w.pos() + QPoint(30, 20));
    QTRY_COMPARE(popup->pos(), expected());
    popup->hide();
}

// A collapsed panel's pop-up: its title under the items with a gap, not jammed against the
// second line of a large button's caption.
void TestRibbon::popupTitleStandsClearOfTheItems()
{
    QWidget window;
    auto* panel = new RibbonPanel(QStringLiteral("模型"), &window);
    // Declared after the window that is their parent, the actions are destroyed before it and
    // leave its child list, so the window does not delete objects on the stack.
    QAction position(QStringLiteral("缺陷位置"), &window);
    QAction undo(QStringLiteral("撤销缺陷"), &window);
    panel->addLargeAction(&position);
    panel->addSmallAction(&undo);
    panel->setCollapsed(true);
    window.resize(300, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    panel->showPopup();
    QFrame* popup = panel->popup();
    QVERIFY(popup && popup->isVisible());
    auto* caption = popup->findChild<QLabel*>(QStringLiteral("ribbonPanelTitle"));
    auto* items = popup->findChild<QWidget*>(QStringLiteral("ribbonPanelItems"));
    QVERIFY(caption && items);
    // Both edges are read while the popup is still open; the comparison comes after close(), so a
    // failure does not leave the popup on screen.
    const int captionTop = caption->y();
    const int itemsBottom = items->geometry().bottom();
    popup->close();
    // The 1 turns the last row of the items into the first free row: items ending at row 79 leave
    // row 80 free, and the title may start no higher than 80 plus the gap.
    QVERIFY2(captionTop >= itemsBottom + 1 + RibbonPanel::kPopupTitleGap,
        qPrintable(QStringLiteral("%1 %2").arg(captionTop).arg(itemsBottom)));
}

QTEST_MAIN(TestRibbon)
#include "tst_Ribbon.moc"
