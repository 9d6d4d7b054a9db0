// SPDX-License-Identifier: GPL-3.0-or-later
// The window at the screen sizes site engineers' laptops have, with a project and a model open:
// no two visible buttons' or labels' texts overlap, no text is cut (each got at least its size
// hint), nothing runs past the window, and every ribbon command is on a button that shows or in
// the drop-down of a collapsed panel. Run once as it is, and once more under QT_SCALE_FACTOR=1.5
// (a 1920 x 1080 screen at 150 %: 1280 x 720 device-independent pixels).
#include "JourneyFixture.h"

#include "mainwindow/ApplicationLook.h"

#include "mainwindow/ribbon/RibbonBar.h"
#include "mainwindow/ribbon/RibbonCategory.h"
#include "mainwindow/ribbon/RibbonPanel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// The rectangle a widget's text takes, in window coordinates.
QRect textRect(QWidget* w, QWidget* window)
{
    QRect r = w->rect();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (!label->wordWrap() && label->pixmap(Qt::ReturnByValue).isNull())
            r = QApplication::style()->itemTextRect(
                label->fontMetrics(), label->contentsRect(), int(label->alignment()), true, label->text());
    }
    return QRect(w->mapTo(window, r.topLeft()), r.size());
}

bool shown(QWidget* w, QWidget* window)
{
    if (!w->isVisibleTo(window) || w->visibleRegion().isEmpty())
        return false;
    if (auto* label = qobject_cast<QLabel*>(w))
        return !label->text().isEmpty();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return !button->text().isEmpty() || !button->icon().isNull();
    return true;
}

QString describe(QWidget* w)
{
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        text = button->text();
    else if (auto* box = qobject_cast<QComboBox*>(w))
        text = box->currentText();
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QLatin1String(w->metaObject()->className()), text, w->objectName());
}

// Where the text does not fit the size the widget got.
QString cutText(QWidget* w)
{
    const QSize hint = w->sizeHint();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->wordWrap())
            return label->height() >= label->heightForWidth(label->width()) ? QString()
                                                                            : QStringLiteral("height");
        if (!label->pixmap(Qt::ReturnByValue).isNull())
            return QString();
    }
    if (auto* box = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < box->count(); ++i)
            if (box->fontMetrics().horizontalAdvance(box->itemText(i)) + 4 + 4 + 16 > box->width())
                return QStringLiteral("item %1").arg(box->itemText(i));
        return QString();
    }
    if (w->width() < hint.width())
        return QStringLiteral("width %1 < %2").arg(w->width()).arg(hint.width());
    if (w->height() < hint.height() && !qobject_cast<QAbstractButton*>(w))
        return QStringLiteral("height %1 < %2").arg(w->height()).arg(hint.height());
    // A button's text must fit its height; its hint adds padding the fixed heights leave out.
    if (w->height() < w->fontMetrics().height())
        return QStringLiteral("height %1 < text").arg(w->height());
    return QString();
}

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

} // namespace

class tst_WindowLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_project;

    // The window at this size (device-independent pixels), with the cable site (its extra
    // command makes the widest ribbon) open and a saved model on screen.
    std::unique_ptr<TestWindow> openAt(QSize size, bool ribbon)
    {
        SettingsStore::instance()->bUseRibbon = ribbon;
        auto w = std::make_unique<TestWindow>();
        w->setWindowState(Qt::WindowNoState);
        w->resize(size);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        w->resize(size);
        if (!w->openFile(m_project))
            return nullptr;
        QListWidget* models = w->modelList();
        if (!models || models->count() == 0)
            return nullptr;
        QTest::mouseClick(
            models->viewport(), Qt::LeftButton, {}, models->visualItemRect(models->item(0)).center());
        settle();
        return w;
    }

    // Everything with a text on screen: no overlaps, nothing cut, nothing outside the window.
    static void checkTexts(QWidget* window, int atLeast)
    {
        QVector<QWidget*> widgets;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)
                    || qobject_cast<QComboBox*>(w)))
                continue;
            if (qobject_cast<QAbstractButton*>(w) && w->parentWidget()
                && qobject_cast<QTabBar*>(w->parentWidget()))
                continue; // the tab bar's scroll arrows
            if (shown(w, window))
                widgets.append(w);
        }
        QVERIFY2(widgets.size() >= atLeast, qPrintable(QString::number(widgets.size())));
        const QRect inside = window->rect();
        for (int i = 0; i < widgets.size(); ++i) {
            QWidget* a = widgets[i];
            const QRect ra = textRect(a, window);
            QVERIFY2(inside.contains(ra), qPrintable(describe(a) + QStringLiteral(" runs past the window")));
            // Whole on screen: nothing of it clipped by a scroll area, a splitter or a sibling.
            const QRect local(a->mapFrom(window, ra.topLeft()), ra.size());
            QVERIFY2((QRegion(local) - a->visibleRegion()).isEmpty(),
                qPrintable(describe(a) + QStringLiteral(" is partly hidden")));
            const QString cut = cutText(a);
            QVERIFY2(cut.isEmpty(), qPrintable(describe(a) + QStringLiteral(" is cut: ") + cut));
            for (int j = i + 1; j < widgets.size(); ++j) {
                QWidget* b = widgets[j];
                if (a->isAncestorOf(b) || b->isAncestorOf(a))
                    continue;
                const QRect rb = textRect(b, window);
                QVERIFY2(
                    !ra.intersects(rb), qPrintable(describe(a) + QStringLiteral(" overlaps ") + describe(b)));
            }
        }
    }

private slots:
    void initTestCase()
    {
        // The program's own face and size: the widths below are those the user gets.
        setupApplicationLook();
        resetSettings();
        m_dir = std::make_unique<QTemporaryDir>();
        m_project = writeSite(*m_dir, samplegen::SampleSite::anchorCableExample());
        QVERIFY(!m_project.isEmpty());
    }

    void textsFitTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("ribbon");
        // Under a scale factor the same screens offer fewer device-independent pixels.
        const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
            ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
            : 1.0;
        QVector<QSize> screens = {{1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}};
        if (scale > 1.0)
            screens = {{1920, 1080}};
        for (const QSize& s : screens) {
            const QSize logical(int(s.width() / scale), int(s.height() / scale));
            for (bool ribbon : {true, false})
                QTest::newRow(qPrintable(QStringLiteral("%1x%2 at %3 %, %4")
                                             .arg(s.width())
                                             .arg(s.height())
                                             .arg(int(scale * 100))
                                             .arg(ribbon ? "ribbon" : "menus")))
                    << logical << ribbon;
        }
    }

    void textsFitTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, ribbon);
        auto w = openAt(screen, ribbon);
        QVERIFY(w);
        QCOMPARE(w->size(), screen);
        QVERIFY(!w->currentModel().isEmpty());
        checkTexts(w.get(), 40);
        if (!ribbon || QTest::currentTestFailed())
            return;
        // Every page of the ribbon, and every collapsed panel's pop-up.
        RibbonBar* bar = w->ribbonBar();
        for (int page = 0; page < bar->categories().size(); ++page) {
            bar->setCurrentIndex(page);
            settle();
            checkTexts(w.get(), 20);
            if (QTest::currentTestFailed())
                return;
            for (RibbonPanel* panel : bar->categories()[page]->panels()) {
                if (!panel->isCollapsed())
                    continue;
                panel->collapsedButton()->click();
                settle();
                QFrame* popup = panel->popup();
                QVERIFY(popup && popup->isVisible());
                // The pop-up lies on the screen and holds the panel's commands, whole.
                checkTexts(popup, 2);
                popup->close();
                if (QTest::currentTestFailed())
                    return;
                settle();
            }
        }
    }

    // Every command of a ribbon page is either on a button that shows or in a collapsed panel,
    // whose drop-down runs it; and widening the window gives the panels back.
    void everyCommandIsReachable()
    {
        auto w = openAt(QSize(1280, 720), true);
        QVERIFY(w);
        RibbonCategory* home = w->ribbonBar()->categories()[0];
        int collapsed = 0;
        for (RibbonPanel* panel : home->panels()) {
            for (const RibbonPanel::Item& item : panel->items()) {
                if (!item.action || !item.action->isVisible())
                    continue;
                if (panel->isCollapsed())
                    QVERIFY(!item.widget->isVisibleTo(w.get()));
                else
                    QVERIFY2(!item.widget->visibleRegion().isEmpty(), qPrintable(item.action->objectName()));
            }
            collapsed += panel->isCollapsed();
        }
        QVERIFY(collapsed > 0);
        // Panels collapse from the right: once one has, all after it have.
        bool seen = false;
        for (RibbonPanel* panel : home->panels()) {
            QVERIFY(!seen || panel->isCollapsed());
            seen = seen || panel->isCollapsed();
        }

        // The last panel's drop-down runs its command and closes.
        RibbonPanel* about = home->panels().last();
        QVERIFY(about->isCollapsed());
        about->collapsedButton()->click();
        settle();
        QVERIFY(about->popup()->isVisible());
        QToolButton* upgrade = about->buttonFor(w->actionHelpUpgrade);
        QVERIFY(upgrade->isVisible());
        QSignalSpy triggered(w->actionHelpUpgrade, &QAction::triggered);
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        upgrade->click();
        QCOMPARE(triggered.count(), 1);
        settle();
        QVERIFY(!about->popup()->isVisible());
        QCOMPARE(upgrade->parentWidget()->parentWidget(), static_cast<QWidget*>(about));

        w->resize(1920, 1080);
        settle();
        for (RibbonPanel* panel : home->panels())
            QVERIFY2(!panel->isCollapsed(), qPrintable(panel->title()));
        w->resize(1280, 720);
        settle();
        QVERIFY(home->panels().last()->isCollapsed());
    }

    void collapseRule()
    {
        // Widths 100, 200, 300 (collapsed 40 each), 10 besides: from the right, the fewest.
        const QVector<int> expanded = {100, 200, 300};
        const QVector<int> small = {40, 40, 40};
        QCOMPARE(RibbonCategory::panelsToCollapse(expanded, small, 10, 610), 0);
        QCOMPARE(RibbonCategory::panelsToCollapse(expanded, small, 10, 609), 1);
        QCOMPARE(RibbonCategory::panelsToCollapse(expanded, small, 10, 350), 1);
        QCOMPARE(RibbonCategory::panelsToCollapse(expanded, small, 10, 349), 2);
        QCOMPARE(RibbonCategory::panelsToCollapse(expanded, small, 10, 190), 2);
        QCOMPARE(RibbonCategory::panelsToCollapse(expanded, small, 10, 129), 3);
        QCOMPARE(RibbonCategory::panelsToCollapse(expanded, small, 10, 20), 3);
    }
};

QTEST_MAIN(tst_WindowLayout)
#include "tst_WindowLayout.moc"
