// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ribbon/RibbonPanel.h"

#include "mainwindow/ribbon/RibbonButton.h"
#include "mainwindow/ribbon/RibbonTheme.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Builds a ribbon panel, fills its grid with items and swaps the grid for a drop-down button when
// told to collapse. The widget holding the grid has two homes: showPopup() moves it into the
// pop-up, and the pop-up's Hide event, seen by eventFilter(), brings it back through
// takeItemsBack(). The collapsed flag decides whether the pop-up may open and whether returning
// items are shown.
constexpr int kLargeHeight = RibbonPanel::kRows * RibbonPanel::kRowHeight + (RibbonPanel::kRows - 1);
} // namespace

RibbonPanel::RibbonPanel(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_pLayout(new QVBoxLayout(this))
    , m_pContent(new QWidget(this))
    , m_pGrid(new QGridLayout(m_pContent))
    , m_pTitle(new QLabel(title, this))
    , m_pCollapsedAction(new QAction(this))
{
    setObjectName(QStringLiteral("ribbonPanel"));
    m_pLayout->setContentsMargins(4, 3, 4, 1);
    m_pLayout->setSpacing(0);
    m_pContent->setObjectName(QStringLiteral("ribbonPanelItems"));
    m_pGrid->setContentsMargins(0, 0, 0, 0);
    m_pGrid->setHorizontalSpacing(2);
    // kLargeHeight counts this spacing between rows: 3 * 26 + 2 = 80, so a large button fills the
    // three rows exactly.
    m_pGrid->setVerticalSpacing(1);
    for (int row = 0; row < kRows; ++row)
        m_pGrid->setRowMinimumHeight(row, kRowHeight);
    m_pLayout->addWidget(m_pContent);

    // The drop-down of the collapsed panel: the title with a down arrow, under an icon.
    m_pCollapsedAction->setObjectName(QStringLiteral("ribbonPanelDropDown"));
    m_pCollapsedAction->setText(title + QStringLiteral(" \u25be"));
    m_pCollapsedAction->setToolTip(title);
    m_pCollapsedButton = new RibbonButton(m_pCollapsedAction, RibbonButton::Size::Large, kLargeHeight, this);
    m_pCollapsedButton->setObjectName(QStringLiteral("ribbonPanelButton"));
    // The button follows its action's visibility, which says whether the panel is collapsed.
    m_pCollapsedAction->setVisible(false);
    m_pLayout->addWidget(m_pCollapsedButton, 0, Qt::AlignTop | Qt::AlignHCenter);
    connect(m_pCollapsedAction, &QAction::triggered, this, &RibbonPanel::showPopup);

    // Keeps the title at the foot of the panel, whether the items or the drop-down button stand
    // above it.
    m_pLayout->addStretch(1);
    m_pTitle->setObjectName(QStringLiteral("ribbonPanelTitle"));
    m_pTitle->setAlignment(Qt::AlignCenter);
    m_pLayout->addWidget(m_pTitle);
}

RibbonPanel::~RibbonPanel()
{
    // The items may sit in the pop-up, which is a window of its own: take them home first, so
    // that they die with the panel as its children.
    if (m_pPopup) {
        // With the filter gone, deleting the pop-up cannot call back into this half-destroyed
        // panel, so the items are fetched by a direct call.
        m_pPopup->removeEventFilter(this);
        takeItemsBack();
        // The pop-up has no parent that would delete it.
        delete m_pPopup;
    }
}

QString RibbonPanel::title() const
{
    return m_pTitle->text();
}

QToolButton* RibbonPanel::makeButton(QAction* action, ItemSize size)
{
    const bool large = size == ItemSize::Large;
    auto* button = new RibbonButton(action, large ? RibbonButton::Size::Large : RibbonButton::Size::Small,
        large ? kLargeHeight : kRowHeight - 1, m_pContent);
    button->setObjectName(large ? QStringLiteral("ribbonLargeButton") : QStringLiteral("ribbonSmallButton"));
    m_items.append({action, button, size});
    // A command run from the pop-up closes it, as a menu does.
    connect(action, &QAction::triggered, this, [this] {
        if (m_pPopup && m_pPopup->isVisible())
            m_pPopup->close();
    });
    // The collapsed button shows the icon of the panel's first command.
    if (m_pCollapsedAction->icon().isNull())
        m_pCollapsedAction->setIcon(action->icon());
    return button;
}

QToolButton* RibbonPanel::addLargeAction(QAction* action)
{
    QToolButton* button = makeButton(action, ItemSize::Large);
    place(button, ItemSize::Large);
    return button;
}

QToolButton* RibbonPanel::addSmallAction(QAction* action)
{
    QToolButton* button = makeButton(action, ItemSize::Small);
    place(button, ItemSize::Small);
    return button;
}

void RibbonPanel::addSmallWidget(QWidget* widget)
{
    widget->setParent(m_pContent);
    widget->setFixedHeight(kRowHeight - 2);
    // No action means no triggered connection, so using the widget does not close the pop-up the
    // way a command does.
    m_items.append({nullptr, widget, ItemSize::Small});
    place(widget, ItemSize::Small);
}

// Small, small, large, small land at column 0 row 0, column 0 row 1, column 1 and column 2 row 0.
// The starting values, column -1 and a full row count, make the first item open column 0 whatever
// its size.
void RibbonPanel::place(QWidget* widget, ItemSize size)
{
    if (size == ItemSize::Large) {
        m_pGrid->addWidget(widget, 0, ++m_nColumn, kRows, 1, Qt::AlignTop);
        m_nRow = kRows; // a small item after a large one starts a new column
        return;
    }
    if (m_nRow >= kRows) {
        ++m_nColumn;
        m_nRow = 0;
    }
    m_pGrid->addWidget(widget, m_nRow++, m_nColumn, Qt::AlignLeft | Qt::AlignVCenter);
}

// The cast holds because entries with an action come from makeButton(); plain widgets are stored
// with a null one. If an action was added twice, its first button is returned.
QToolButton* RibbonPanel::buttonFor(const QAction* action) const
{
    for (const Item& item : m_items)
        if (item.action == action)
            return static_cast<QToolButton*>(item.widget);
    return nullptr;
}

// Asks the grid rather than the panel, so the answer can be had while the panel is collapsed or
// its items are in the pop-up. A title wider than the items sets the width.
int RibbonPanel::expandedWidth() const
{
    const QMargins m = m_pLayout->contentsMargins();
    return qMax(m_pGrid->sizeHint().width(), m_pTitle->sizeHint().width()) + m.left() + m.right();
}

int RibbonPanel::collapsedWidth() const
{
    const QMargins m = m_pLayout->contentsMargins();
    return qMax(m_pCollapsedButton->sizeHint().width(), m_pTitle->sizeHint().width()) + m.left() + m.right();
}

void RibbonPanel::setCollapsed(bool collapsed)
{
    // A refit that finds the panel still collapsed ends here and leaves an open pop-up alone.
    if (collapsed == m_bCollapsed)
        return;
    // Set before the pop-up closes, because takeItemsBack() reads the flag to decide whether the
    // items show.
    m_bCollapsed = collapsed;
    if (!collapsed && m_pPopup && m_pPopup->isVisible())
        m_pPopup->close(); // takes the items back
    m_pContent->setVisible(!collapsed);
    // Switching the action is enough: RibbonButton::actionEvent() passes its visibility on to the
    // button.
    m_pCollapsedAction->setVisible(collapsed);
}

void RibbonPanel::showPopup()
{
    if (!m_bCollapsed)
        return;
    if (!m_pPopup) {
        // Built on first use and kept for later openings. As a window without a parent it inherits
        // no sheet from the ribbon's body, hence its own copy below.
        m_pPopup = new QFrame(nullptr, Qt::Popup);
        m_pPopup->setObjectName(QStringLiteral("ribbonPanelPopup"));
        m_pPopup->setFrameShape(QFrame::StyledPanel);
        m_pPopup->setAttribute(Qt::WA_StyledBackground, true);
        m_pPopup->setStyleSheet(ribbonThemeStyleSheet(RibbonTheme::Light));
        auto* layout = new QVBoxLayout(m_pPopup);
        layout->setContentsMargins(6, 4, 6, 2);
        layout->setSpacing(0);
        layout->addSpacing(kPopupTitleGap); // the items go in above it
        auto* caption = new QLabel(title(), m_pPopup);
        caption->setObjectName(QStringLiteral("ribbonPanelTitle"));
        caption->setAlignment(Qt::AlignCenter);
        layout->addWidget(caption);
        m_pPopup->installEventFilter(this);
    }
    // The same widgets, moved over for as long as the pop-up shows.
    auto* layout = static_cast<QVBoxLayout*>(m_pPopup->layout());
    // Inserting into this layout also makes the pop-up the parent of the content.
    layout->insertWidget(0, m_pContent);
    // setCollapsed() hid the content explicitly, so showing the pop-up alone would not reveal it.
    // It has to come before adjustSize(), since a layout gives hidden widgets no room.
    m_pContent->show();
    m_pPopup->adjustSize();
    QPoint at = m_pCollapsedButton->mapToGlobal(QPoint(0, m_pCollapsedButton->height()));
    if (const QScreen* screen = QApplication::screenAt(at)) {
        const QRect avail = screen->availableGeometry();
        // On a screen spanning 0 to 1919, a pop-up 300 wide starts at 1620 at the latest. One
        // wider than the screen starts at its left edge.
        at.setX(qMax(avail.left(), qMin(at.x(), avail.right() - m_pPopup->width() + 1)));
    }
    m_pPopup->move(at);
    m_pPopup->show();
}

// Does nothing when the items are already home, so repeated calls do no harm. Index 0 puts them
// back above the drop-down button and the title.
void RibbonPanel::takeItemsBack()
{
    if (m_pContent->parentWidget() == this)
        return;
    m_pContent->setParent(this);
    m_pLayout->insertWidget(0, m_pContent);
    m_pContent->setVisible(!m_bCollapsed);
}

bool RibbonPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Hide arrives however the pop-up was closed: by a command, by a click outside or by
    // setCollapsed().
    if (watched == m_pPopup && event->type() == QEvent::Hide)
        takeItemsBack();
    return QWidget::eventFilter(watched, event);
}
