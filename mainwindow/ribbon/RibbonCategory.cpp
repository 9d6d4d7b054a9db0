// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ribbon/RibbonCategory.h"

#include "mainwindow/ribbon/RibbonPanel.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>

namespace {
// Lays panels side by side and decides how many of them shrink when the width runs short. Resizes
// and layout requests both lead to fitPanels(), which gathers the two widths of each panel, leaves
// the arithmetic to panelsToCollapse() and applies the answer through setCollapsed().
constexpr int kSeparatorWidth = 9;
} // namespace

RibbonCategory::RibbonCategory(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_strTitle(title)
    , m_pLayout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("ribbonCategory"));
    m_pLayout->setContentsMargins(2, 0, 2, 0);
    m_pLayout->setSpacing(0);
    m_pLayout->addStretch(1);
}

RibbonPanel* RibbonCategory::addPanel(const QString& title)
{
    auto* panel = new RibbonPanel(title, this);
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("ribbonSeparator"));
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Plain);
    // fitPanels() counts this width once per panel, so the two must stay in step.
    separator->setFixedWidth(kSeparatorWidth);
    // Before the trailing stretch, so panels stay packed to the left.
    const int at = m_pLayout->count() - 1;
    m_pLayout->insertWidget(at, panel);
    m_pLayout->insertWidget(at + 1, separator);
    m_panels.append(panel);
    return panel;
}

// With expanded {100, 80, 60}, collapsed {40, 40, 40}, fixed 31 and 240 available, the total goes
// 271, 251, 211, and the answer is 2.
int RibbonCategory::panelsToCollapse(
    const QVector<int>& expanded, const QVector<int>& collapsed, int fixed, int available)
{
    const int n = expanded.size();
    int total = fixed;
    for (int w : expanded)
        total += w;
    for (int k = 0; k < n; ++k) {
        if (total <= available)
            return k;
        // Collapse the k-th panel from the right.
        total += collapsed.value(n - 1 - k) - expanded[n - 1 - k];
    }
    return n;
}

void RibbonCategory::fitPanels()
{
    if (m_bFitting || m_panels.isEmpty())
        return;
    // setCollapsed() shows and hides children, which can lead back here; the flag keeps a nested
    // call from acting on a half-applied state.
    m_bFitting = true;
    QVector<int> expanded, collapsed;
    for (const RibbonPanel* p : m_panels) {
        expanded.append(p->expandedWidth());
        collapsed.append(p->collapsedWidth());
    }
    const QMargins m = m_pLayout->contentsMargins();
    const int fixed = m.left() + m.right() + kSeparatorWidth * m_panels.size();
    const int k = panelsToCollapse(expanded, collapsed, fixed, width());
    // Sets both directions in one pass: with three panels and k = 2, panel 0 is restored and
    // panels 1 and 2 collapse.
    for (int i = 0; i < m_panels.size(); ++i)
        m_panels[i]->setCollapsed(i >= m_panels.size() - k);
    m_bFitting = false;
}

void RibbonCategory::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitPanels();
}

bool RibbonCategory::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A command shown or hidden (the tube mark on a cable project) changes what the panels need.
    if (event->type() == QEvent::LayoutRequest)
        fitPanels();
    return handled;
}
