// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/VynWaveListWidget.h"

#include "lowstrain/ui/VynSingleWaveAssistantWidget.h"
#include "lowstrain/ui/VynSingleWaveWidget.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// Shows one pile's blows as a large current view above a scrolling column of rows. setPile()
// stores the trace and captions and refills the rows; setCurrentWave(), called from there or by a
// press on a row, picks the blow and announces a change. showCurrent() rebuilds the top view from
// the stored trace, so it relies on m_trace, m_topCaptions and m_nCurrent agreeing.
VynWaveListWidget::VynWaveListWidget(QWidget* parent)
    : QWidget(parent)
    , m_pCurrentView(new VynSingleWaveWidget(this))
    , m_pScrollArea(new QScrollArea(this))
{
    m_pCurrentView->setStyleSheet(QStringLiteral("background-color: #dbe9ff;"));
    // The view the toe is dragged in keeps room to read on a small screen, where its share of the
    // height alone (a quarter, beside the rows) leaves it a strip.
    m_pCurrentView->setMinimumHeight(kMinCurrentHeight);
    // Only this painter gets a draggable toe; those in the rows keep the default, off.
    m_pCurrentView->painter()->setToeDraggable(true);
    connect(m_pCurrentView->painter(), &VynSingleWaveAssistantWidget::sigToeMoved, this,
        &VynWaveListWidget::sigToeMoved);
    connect(m_pCurrentView, &VynSingleWaveWidget::sigContextMenu, this,
        [this](QPoint at) { emit sigBlowMenu(-1, at); });
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setAlignment(Qt::AlignRight);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setFrameShadow(QFrame::Plain);
    m_pScrollArea->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { width: 6px; background: white;}QScrollBar::handle:vertical { background: "
        "#dbe9ff; }QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical { background: none; }"));
    auto* inner = new QWidget;
    m_pRowsLayout = new QVBoxLayout(inner);
    m_pRowsLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kMinRows; ++i)
        addRow();
    m_pScrollArea->setWidget(inner);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->addWidget(m_pCurrentView, 1);
    layout->addWidget(m_pScrollArea, 3);
}

VynSingleWaveWidget* VynWaveListWidget::addRow()
{
    auto* row = new VynSingleWaveWidget;
    row->setStyleSheet(QStringLiteral("background-color: white;"));
    row->setContentsMargins(0, 0, 0, 0);
    row->setFixedHeight(kRowHeight);
    // The index is captured by value and stays right because rows are only appended, never removed
    // or reordered. A press on a row without a blow is turned away by setCurrentWave().
    const int index = m_rows.size();
    connect(row, &VynSingleWaveWidget::sigPressed, this, [this, index] { setCurrentWave(index); });
    connect(row, &VynSingleWaveWidget::sigContextMenu, this, [this, index](QPoint at) {
        if (index < waveCount())
            emit sigBlowMenu(index, at);
    });
    m_pRowsLayout->addWidget(row);
    m_rows.append(row);
    return row;
}

void VynWaveListWidget::setPile(const VynPileTrace& trace, const QStringList& rowCaptions,
    const QStringList& topCaptions, bool average, bool depthAxis, bool keepCurrent,
    const QString& emptyNotice)
{
    m_trace = trace;
    m_topCaptions = topCaptions;
    m_bAverage = average;
    m_bDepthAxis = depthAxis;
    const int count = trace.raw.size();
    // Rows are reused and never deleted. After a pile of nine blows, one of four fills rows 0 to
    // 3, leaves 4 and 5 blank but visible, and clears and hides 6 to 8.
    while (m_rows.size() < count)
        addRow();
    for (int i = 0; i < m_rows.size(); ++i) {
        VynSingleWaveWidget* row = m_rows[i];
        row->setVisible(i < std::max(int(kMinRows), count));
        if (i < count) {
            VynPlot plot = VynPlot::ofBlow(trace, i, depthAxis);
            // value() gives an empty caption where the list is shorter than the pile.
            plot.caption = rowCaptions.value(i);
            row->setPlot(plot, trace.raw[i]);
        } else
            row->clear();
    }
    const bool notice = count == 0 && !emptyNotice.isEmpty();
    m_pCurrentView->setNotice(notice ? emptyNotice : QString());
    m_pScrollArea->setVisible(!notice);
    // The current blow is kept only if the new trace still has it: blow 5 is lost when just five
    // blows (0 to 4) remain, and the first becomes current.
    const int keep = keepCurrent && m_nCurrent >= 0 && m_nCurrent < count ? m_nCurrent : -2;
    if (keep >= 0) {
        // Redraws without a signal, since the current blow is the same.
        showCurrent();
        return;
    }
    // Another file's rows start from its first record.
    m_pScrollArea->verticalScrollBar()->setValue(0);
    m_nCurrent = -2; // so that the first blow is announced as a change
    // An empty pile passes -1, which differs from -2 as well, so listeners also hear that there is
    // no current blow.
    setCurrentWave(count == 0 ? -1 : 0);
}

// Goes through setPile(), so it also removes a notice, brings back the blank rows and emits
// sigCurrentWaveChanged(-1).
void VynWaveListWidget::clear()
{
    setPile(VynPileTrace(), {}, {}, false, false, false);
}

// Accepts -1 for no blow and ignores other indices outside the trace. Choosing the current blow
// again redraws it without a signal.
void VynWaveListWidget::setCurrentWave(int index)
{
    if (index < -1 || index >= waveCount())
        return;
    const bool changed = index != m_nCurrent;
    m_nCurrent = index;
    // The view is brought up to date first, so that slots of the signal find the new blow already
    // shown.
    showCurrent();
    if (changed)
        emit sigCurrentWaveChanged(index);
}

void VynWaveListWidget::showCurrent()
{
    if (m_nCurrent < 0) {
        m_pCurrentView->clear();
        return;
    }
    VynPlot plot = VynPlot::ofPile(m_trace, m_nCurrent, m_bAverage, m_bDepthAxis);
    plot.caption = m_topCaptions.value(m_nCurrent);
    m_pCurrentView->setPlot(plot, m_trace.raw.value(m_nCurrent));
}
