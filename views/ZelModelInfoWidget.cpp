// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ZelModelInfoWidget.h"

#include "evaluation/ui/ZelResultInfoWidget.h"
#include "report/ui/ZelPrintInfoWidget.h"
#include "views/ZelSingleWaveAssistantWidget.h"
#include "views/ZelSingleWaveWidget.h"

#include <QFont>
#include <QFontMetrics>
#include <QMessageBox>
#include <QVBoxLayout>

#include <algorithm>

// Stacks the print information, the wave and the result view, and routes signals between them.
// Marks and defects made in the wave view arrive in onMarkPos and onMarkFlaw and go to the result
// view, which holds the defect list. After a change to that list, syncFlawSpan sends its overall
// extent back to the wave view, which checks mark clicks against it. Undo state, rate calculation
// and refused marks leave as this widget's own signals.
ZelModelInfoWidget::ZelModelInfoWidget(QWidget* parent)
    : QWidget(parent)
{
    m_pPrintInfoWidget = new ZelPrintInfoWidget(this);
    m_pSingleWaveWidget = new ZelSingleWaveWidget(this);
    m_pSingleWaveWidget->setRole(1);
    m_pSingleWaveWidget->setStyleSheet(QStringLiteral("background-color: white;"));
    m_pResultInfoWidget = new ZelResultInfoWidget(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The casts give the braced list a single element type; three different pointer types could
    // not be deduced.
    for (QWidget* w : {static_cast<QWidget*>(m_pPrintInfoWidget), static_cast<QWidget*>(m_pSingleWaveWidget),
             static_cast<QWidget*>(m_pResultInfoWidget)})
        w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_pPrintInfoWidget, 1);
    layout->addWidget(m_pSingleWaveWidget, 3);
    layout->addWidget(m_pResultInfoWidget, 2);

    connect(m_pSingleWaveWidget, &ZelSingleWaveWidget::sigMarkPos, this, &ZelModelInfoWidget::onMarkPos);
    connect(m_pSingleWaveWidget, &ZelSingleWaveWidget::sigMarkFlaw, this, &ZelModelInfoWidget::onMarkFlaw);
    connect(m_pResultInfoWidget, &ZelResultInfoWidget::sigDisableUndoRedo, this,
        &ZelModelInfoWidget::sigDisableUndoRedo);
    connect(m_pResultInfoWidget, &ZelResultInfoWidget::sigUpdateWaveWidget, this,
        &ZelModelInfoWidget::relayoutModelView);
    connect(m_pSingleWaveWidget, &ZelSingleWaveWidget::sigCalcRate, this, &ZelModelInfoWidget::sigCalcRate);
    connect(
        m_pSingleWaveWidget, &ZelSingleWaveWidget::sigMarkRefused, this, &ZelModelInfoWidget::sigMarkRefused);
}

ZelModelInfoWidget::~ZelModelInfoWidget() = default;

void ZelModelInfoWidget::setParams(const ModelRecord& record)
{
    m_pPrintInfoWidget->setRecord(record);
    m_pSingleWaveWidget->setParams(record);
    m_pResultInfoWidget->setModel(record);
    // Must follow setModel, because the span is read from the result view's list.
    syncFlawSpan();
}

void ZelModelInfoWidget::setWaveData(const SharedWaveBlock& data)
{
    m_pSingleWaveWidget->setWaveData(data);
}

void ZelModelInfoWidget::clearData()
{
    m_pSingleWaveWidget->clearData();
    m_pResultInfoWidget->clearFlaws();
    // An empty list yields the default span, lo 1 and hi 0, so defects no longer restrict mark
    // clicks.
    syncFlawSpan();
}

void ZelModelInfoWidget::undoFlaw()
{
    m_pResultInfoWidget->undoFlaw();
    m_pResultInfoWidget->refreshUndoState();
    syncFlawSpan();
}

void ZelModelInfoWidget::redoFlaw()
{
    m_pResultInfoWidget->redoFlaw();
    m_pResultInfoWidget->refreshUndoState();
    syncFlawSpan();
}

void ZelModelInfoWidget::syncFlawSpan()
{
    WaveViewMath::FlawSpan span;
    for (const FlawEntity& f : m_pResultInfoWidget->flaws()) {
        // A defect dragged from right to left has its end before its start, so the two are put in
        // order first.
        const int lo = std::min<int>(f.nStartPos, f.nEndPos), hi = std::max<int>(f.nStartPos, f.nEndPos);
        span.lo = span.empty() ? lo : std::min(span.lo, lo);
        // Both lines test for the first defect, although lo is already set by the second: for 100
        // to 150, lo 100 is still above hi 0, so hi takes 150. If lo is 0 the span no longer
        // counts as empty, but the maximum with 0 gives the same hi.
        span.hi = span.empty() ? hi : std::max(span.hi, hi);
    }
    m_pSingleWaveWidget->painterWidget()->setFlawSpan(span);
}

void ZelModelInfoWidget::getFlawList(ModelRecord* record)
{
    if (record)
        m_pResultInfoWidget->getModel(*record);
}

void ZelModelInfoWidget::relayoutModelView()
{
    const int n = m_pResultInfoWidget->flawCount();
    // Lines of text to leave for the result view, growing in jumps: 3 defects reserve 5 lines, 6
    // reserve 9 and 10 reserve 15. At a line height of 25, 6 defects limit the wave view to 500 -
    // 225 = 275 pixels.
    const int k = n < 5 ? n + 2 : (n < 8 ? n + 3 : n + 5);
    const int h = QFontMetrics(QFont(QStringLiteral("Microsoft Yahei"), 14)).height();
    m_pSingleWaveWidget->setMaximumHeight(500 - k * h);
    m_pSingleWaveWidget->refresh();
    m_pResultInfoWidget->refreshUndoState();
}

void ZelModelInfoWidget::onMarkPos(int nHeadPos, int nFreePos, int nTailPos, int nTubePos)
{
    m_pResultInfoWidget->setMarks(nHeadPos, nFreePos, nTailPos, nTubePos);
    m_pResultInfoWidget->refreshUndoState();
}

void ZelModelInfoWidget::onMarkFlaw(FlawEntity& flawEnt)
{
    // Checked before adding, so a defect beyond the limit is dropped and list, span and layout
    // stay as they are.
    if (m_pResultInfoWidget->flawCount() < kMaxFlaws) {
        m_pResultInfoWidget->addFlaw(flawEnt);
        // Runs before the relayout, so that the wave view already has the new span when it is
        // refreshed.
        syncFlawSpan();
        relayoutModelView();
        return;
    }
    QMessageBox::warning(this, tr("提示"), tr("一个模型指定的缺陷数不能大于10"), QMessageBox::Ok);
}
