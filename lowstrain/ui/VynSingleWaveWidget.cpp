// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/VynSingleWaveWidget.h"

#include "lowstrain/ui/VynSingleWaveAssistantWidget.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QScrollArea>

// Puts a plot painter into a frameless scroll area that fills the widget, and passes waves, plots
// and notices straight on to it. In the other direction it turns mouse presses and context menu
// requests into signals for its owner.
VynSingleWaveWidget::VynSingleWaveWidget(QWidget* parent)
    : QWidget(parent)
    , m_pScrollArea(new QScrollArea(this))
    , m_pAssistant(new VynSingleWaveAssistantWidget)
{
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(2);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The painter takes the size of the viewport, so the plot fits although both scroll bars are
    // off.
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setFrameShadow(QFrame::Plain);
    // The scroll area takes ownership of the painter, which was created without a parent.
    m_pScrollArea->setWidget(m_pAssistant);
    grid->addWidget(m_pScrollArea, 0, 0);
}

void VynSingleWaveWidget::setWave(const QVector<int>& samples, int intervalMicros, const QString& caption)
{
    m_pAssistant->setWave(samples, intervalMicros, caption);
}

void VynSingleWaveWidget::setPlot(const VynPlot& plot, const QVector<int>& samples)
{
    m_pAssistant->setPlot(plot, samples);
}

void VynSingleWaveWidget::clear()
{
    m_pAssistant->clear();
}

void VynSingleWaveWidget::setNotice(const QString& notice)
{
    m_pAssistant->setNotice(notice);
}

void VynSingleWaveWidget::mousePressEvent(QMouseEvent* event)
{
    // The painter and the scroll area ignore presses, so they arrive here.
    if (event->button() == Qt::LeftButton)
        emit sigPressed();
    QWidget::mousePressEvent(event);
}

// The event stays accepted, so the parent is not asked for a menu as well. The position is in
// screen coordinates, ready for opening a menu there.
void VynSingleWaveWidget::contextMenuEvent(QContextMenuEvent* event)
{
    emit sigContextMenu(event->globalPos());
}
