// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ZelWaveListWidget.h"

#include "views/ZelSingleWaveAssistantWidget.h"
#include "views/ZelSingleWaveWidget.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <QVBoxLayout>

#include <algorithm>

// Stacks the wave rows above one shared scroll bar and keeps them panned and focused together. A
// pan may start in a row or at the bar; both end in panTo, which moves the rows and then sets the
// bar from row 0. Row 0 stands for the whole list, so calls that change data or parameters finish
// with updateScrollBar. A focus request from a row is applied to the rows first and then passed
// on.
ZelWaveListWidget::ZelWaveListWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (ZelSingleWaveWidget*& row : m_pWaveWidgets) {
        row = new ZelSingleWaveWidget(this);
        row->setStyleSheet(QStringLiteral("background-color: white;"));
        row->setOwnScrollBar(false);
        layout->addWidget(row);
        connect(row, &ZelSingleWaveWidget::sigSetFocusIndex, this, &ZelWaveListWidget::onSetFocusIndex);
        connect(row, &ZelSingleWaveWidget::sigFirstSampleChanged, this, &ZelWaveListWidget::panTo);
    }
    m_pScrollBar = new QScrollBar(Qt::Horizontal, this);
    m_pScrollBar->setObjectName(QStringLiteral("panScrollBar"));
    m_pScrollBar->hide();
    layout->addWidget(m_pScrollBar);
    connect(m_pScrollBar, &QScrollBar::valueChanged, this, &ZelWaveListWidget::panTo);
}

void ZelWaveListWidget::panTo(int first)
{
    for (ZelSingleWaveWidget* row : m_pWaveWidgets) {
        // Without this, a row reporting its new first sample would enter panTo again from inside
        // the loop.
        const QSignalBlocker blocker(row);
        row->setFirstSample(first);
    }
    updateScrollBar();
}

void ZelWaveListWidget::updateScrollBar()
{
    const ZelSingleWaveWidget* top = m_pWaveWidgets[0];
    const ZelSingleWaveAssistantWidget* p = top->painterWidget();
    // setRange can clip the current value and setValue can change it; either would otherwise emit
    // valueChanged and start another pan.
    const QSignalBlocker blocker(m_pScrollBar);
    // The range goes before the value: against an old range of 0..0, a position of 300 would be
    // clipped to 0.
    m_pScrollBar->setRange(0, p->maxFirstSample());
    m_pScrollBar->setPageStep(p->shownCount());
    // A tenth of the shown samples, 1024 giving 102; 5 would give 0, so the step is held at 1 or
    // more.
    m_pScrollBar->setSingleStep(std::max(p->shownCount() / 10, 1));
    m_pScrollBar->setValue(p->firstSample());
    m_pScrollBar->setVisible(p->canPan());
}

ZelWaveListWidget::~ZelWaveListWidget() = default;

// Wave numbers come from the main window, which only knows 0..5; anything else is ignored
// rather than read past the rows.
ZelSingleWaveWidget* ZelWaveListWidget::row(int i) const
{
    return i >= 0 && i < kMaxWaves ? m_pWaveWidgets[i] : nullptr;
}

void ZelWaveListWidget::clearData()
{
    for (ZelSingleWaveWidget* row : m_pWaveWidgets) {
        row->clearData();
        row->refresh();
    }
    updateScrollBar();
}

void ZelWaveListWidget::getWaveParams(ModelRecord* record, int i) const
{
    if (ZelSingleWaveWidget* w = row(i))
        w->getParams(record);
}

SharedWaveBlock ZelWaveListWidget::getWaveData(int i) const
{
    ZelSingleWaveWidget* w = row(i);
    // A number outside the rows yields a default-constructed block, so callers must allow for one
    // without a wave.
    return w ? w->getWaveData() : SharedWaveBlock();
}

void ZelWaveListWidget::setParams(const ModelRecord& record)
{
    for (ZelSingleWaveWidget* row : m_pWaveWidgets)
        row->setParams(record);
    updateScrollBar();
}

void ZelWaveListWidget::setWaveParams(const ModelRecord& record, int i)
{
    if (ZelSingleWaveWidget* w = row(i)) {
        w->setParams(record);
        // The rows of a point share their stretch: a row read afresh joins the others' view.
        w->setFirstSample(m_pWaveWidgets[0]->firstSample());
    }
    updateScrollBar();
}

void ZelWaveListWidget::setWaveData(const SharedWaveBlock& data, int i)
{
    if (ZelSingleWaveWidget* w = row(i)) {
        w->setWaveData(data);
        // The painter's index starts at -1 and is set here, with the data; index 0 is drawn as
        // 1/6.
        w->setIndex(i);
    }
    updateScrollBar();
}

void ZelWaveListWidget::refresh()
{
    for (ZelSingleWaveWidget* row : m_pWaveWidgets)
        row->refresh();
}

// An index that matches no row clears the focus everywhere and is still emitted. Rows losing the
// focus need the repaint as much as the one gaining it, as setFocused only stores the flag.
void ZelWaveListWidget::onSetFocusIndex(int nIndex)
{
    for (int k = 0; k < kMaxWaves; ++k) {
        m_pWaveWidgets[k]->setFocused(k == nIndex);
        m_pWaveWidgets[k]->refresh();
    }
    emit sigSetFocusIndex(nIndex);
}
