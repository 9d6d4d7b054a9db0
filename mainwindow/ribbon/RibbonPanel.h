// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVector>
#include <QWidget>

class QAction;
class QFrame;
class QGridLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

// One titled group of a ribbon page. Items fill columns from left to right: a large item (icon
// above text) takes a whole column, small items (icon beside text) and plain widgets stack up to
// three in a column. The title sits centred under the items.
//
// Where the page is too narrow for every panel, the page collapses panels (from the right) into
// one large drop-down button each, with the panel's title and the icon of its first command; the
// button opens the panel's items in a pop-up under it. The items are the same widgets (moved into
// the pop-up while it shows), so their state and connections stay as they are.
class RibbonPanel : public QWidget {
    Q_OBJECT
public:
    enum class ItemSize { Large, Small };
    struct Item {
        QAction* action = nullptr; // null for a plain widget
        QWidget* widget = nullptr; // the button of an action, or the plain widget
        ItemSize size = ItemSize::Small;
    };

    static constexpr int kRowHeight = 26;
    static constexpr int kRows = 3;
    // Space between the items and the title of a collapsed panel's pop-up, so that the title does
    // not stick to a two-line caption of the row above it.
    static constexpr int kPopupTitleGap = 6;

    explicit RibbonPanel(const QString& title, QWidget* parent = nullptr);
    ~RibbonPanel() override;

    QString title() const;
    QToolButton* addLargeAction(QAction* action);
    QToolButton* addSmallAction(QAction* action);
    // A widget in a small row (combo boxes, edit fields); the panel takes ownership.
    void addSmallWidget(QWidget* widget);

    const QVector<Item>& items() const { return m_items; }
    QToolButton* buttonFor(const QAction* action) const;

    // Collapsed: the drop-down button in place of the items.
    void setCollapsed(bool collapsed);
    bool isCollapsed() const { return m_bCollapsed; }
    // The widths the panel needs shown in full and collapsed.
    int expandedWidth() const;
    int collapsedWidth() const;
    QToolButton* collapsedButton() const { return m_pCollapsedButton; }
    // The pop-up of a collapsed panel (null until it first opens); open while it is visible.
    QFrame* popup() const { return m_pPopup; }
    void showPopup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* makeButton(QAction* action, ItemSize size);
    void place(QWidget* widget, ItemSize size);
    void takeItemsBack();

    QVBoxLayout* m_pLayout;
    QWidget* m_pContent; // the items' grid; lives in the panel, or in the pop-up while it shows
    QGridLayout* m_pGrid;
    QLabel* m_pTitle;
    QAction* m_pCollapsedAction;
    QToolButton* m_pCollapsedButton;
    QFrame* m_pPopup = nullptr;
    QVector<Item> m_items;
    int m_nColumn = -1;
    int m_nRow = kRows; // row the next small item takes; kRows starts a new column
    bool m_bCollapsed = false;
};
