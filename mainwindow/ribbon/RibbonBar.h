// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVector>
#include <QWidget>

class QAction;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;
class RibbonCategory;

// The ribbon across the top of the window: a tab row that starts with the application button,
// and under it the page of the current category.
//
// Keyboard: Alt+F opens the application menu (it drops below the button); the tab row takes
// focus with Tab and switches pages with the arrow keys; every button is reachable with Tab
// and triggers with Space.
class RibbonBar : public QWidget {
    Q_OBJECT
public:
    // Only one look exists: the loose two-row one (tab row above, three item rows below).
    enum RibbonStyle { LooseTwoRowStyle = 0x21 };

    explicit RibbonBar(QWidget* parent = nullptr);

    QToolButton* applicationButton() const { return m_pAppButton; }
    QMenu* applicationMenu() const { return m_pAppMenu; }
    void setApplicationButtonText(const QString& text);

    RibbonCategory* addCategory(const QString& title);
    const QVector<RibbonCategory*>& categories() const { return m_categories; }
    int currentIndex() const;
    void setCurrentIndex(int index);
    QTabBar* tabBar() const { return m_pTabBar; }

    void setRibbonStyle(int style);
    int ribbonStyle() const { return m_nStyle; }

    // The body carries the theme's style sheet, so that a sheet set on the bar itself (a
    // border, say) does not replace it.
    QWidget* body() const { return m_pBody; }

signals:
    void currentCategoryChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showApplicationMenu();

    QWidget* m_pBody;
    QToolButton* m_pAppButton;
    QMenu* m_pAppMenu;
    QAction* m_pAppMenuShortcut;
    QTabBar* m_pTabBar;
    QStackedWidget* m_pPages;
    QVector<RibbonCategory*> m_categories;
    int m_nStyle = LooseTwoRowStyle;
};
