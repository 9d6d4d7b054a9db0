// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVector>
#include <QWidget>

class QAction;
class QGridLayout;
class QLabel;
class QToolButton;

// One titled group of a ribbon page. Items fill columns from left to right: a large item (icon
// above text) takes a whole column, small items (icon beside text) and plain widgets stack up to
// three in a column. The title sits centred under the items.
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

    explicit RibbonPanel(const QString& title, QWidget* parent = nullptr);

    QString title() const;
    QToolButton* addLargeAction(QAction* action);
    QToolButton* addSmallAction(QAction* action);
    // A widget in a small row (combo boxes, edit fields); the panel takes ownership.
    void addSmallWidget(QWidget* widget);

    const QVector<Item>& items() const { return m_items; }
    QToolButton* buttonFor(const QAction* action) const;

private:
    QToolButton* makeButton(QAction* action, ItemSize size);
    void place(QWidget* widget, ItemSize size);

    QGridLayout* m_pGrid;
    QLabel* m_pTitle;
    QVector<Item> m_items;
    int m_nColumn = -1;
    int m_nRow = kRows; // row the next small item takes; kRows starts a new column
};
