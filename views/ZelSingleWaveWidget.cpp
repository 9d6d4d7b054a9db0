// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ZelSingleWaveWidget.h"

#include "views/ZelSingleWaveAssistantWidget.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

ZelSingleWaveWidget::ZelSingleWaveWidget(QWidget* parent)
    : QWidget(parent)
{
    m_pGridLayout = new QGridLayout(this);
    m_pGridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pGridLayout->setSpacing(2);
    m_pGridLayout->setContentsMargins(0, 0, 0, 0);

    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setFrameShadow(QFrame::Plain);
    m_pScrollArea->installEventFilter(this); // eventFilter is not overridden: lets everything through
    m_pGridLayout->addWidget(m_pScrollArea, 1, 0);

    // The scroll area resizes its widget, so the painter always fills the wrapper.
    m_pAssistant = new ZelSingleWaveAssistantWidget;
    m_pAssistant->setGeometry(0, 0, m_pScrollArea->viewport()->width(), m_pScrollArea->viewport()->height());
    m_pScrollArea->setWidget(m_pAssistant);

    connect(m_pAssistant, &ZelSingleWaveAssistantWidget::sigMarkPos, this, &ZelSingleWaveWidget::sigMarkPos);
    connect(
        m_pAssistant, &ZelSingleWaveAssistantWidget::sigMarkFlaw, this, &ZelSingleWaveWidget::sigMarkFlaw);
    connect(m_pAssistant, &ZelSingleWaveAssistantWidget::sigSetFocusIndex, this,
        &ZelSingleWaveWidget::sigSetFocusIndex);
    connect(
        m_pAssistant, &ZelSingleWaveAssistantWidget::sigCalcRate, this, &ZelSingleWaveWidget::sigCalcRate);
    connect(m_pAssistant, &ZelSingleWaveAssistantWidget::sigMarkRefused, this,
        &ZelSingleWaveWidget::sigMarkRefused);

    m_pScrollBar = new QScrollBar(Qt::Horizontal, this);
    m_pScrollBar->setObjectName(QStringLiteral("panScrollBar"));
    m_pScrollBar->hide();
    m_pGridLayout->addWidget(m_pScrollBar, 2, 0);
    connect(
        m_pScrollBar, &QScrollBar::valueChanged, m_pAssistant, &ZelSingleWaveAssistantWidget::setFirstSample);
    connect(m_pAssistant, &ZelSingleWaveAssistantWidget::sigFirstSampleChanged, this, [this](int first) {
        updateScrollBar();
        emit sigFirstSampleChanged(first);
    });
}

void ZelSingleWaveWidget::updateScrollBar()
{
    const QSignalBlocker blocker(m_pScrollBar);
    const int n = m_pAssistant->shownCount();
    m_pScrollBar->setRange(0, m_pAssistant->maxFirstSample());
    m_pScrollBar->setPageStep(n);
    m_pScrollBar->setSingleStep(std::max(n / 10, 1));
    m_pScrollBar->setValue(m_pAssistant->firstSample());
    m_pScrollBar->setVisible(m_bOwnScrollBar && m_pAssistant->canPan());
}

int ZelSingleWaveWidget::firstSample() const
{
    return m_pAssistant->firstSample();
}

void ZelSingleWaveWidget::setFirstSample(int first)
{
    m_pAssistant->setFirstSample(first);
}

void ZelSingleWaveWidget::setPannable(bool on)
{
    m_pAssistant->setPannable(on);
    updateScrollBar();
}

void ZelSingleWaveWidget::setOwnScrollBar(bool on)
{
    m_bOwnScrollBar = on;
    updateScrollBar();
}

ZelSingleWaveWidget::~ZelSingleWaveWidget() = default;

void ZelSingleWaveWidget::setParams(const ModelRecord& record)
{
    m_pAssistant->setParams(record);
    updateScrollBar();
}
void ZelSingleWaveWidget::getParams(ModelRecord* record) const
{
    m_pAssistant->getParams(record);
}
void ZelSingleWaveWidget::setWaveData(const SharedWaveBlock& data)
{
    m_pAssistant->setWaveData(data);
    updateScrollBar();
}
SharedWaveBlock ZelSingleWaveWidget::getWaveData() const
{
    return m_pAssistant->getWaveData();
}
void ZelSingleWaveWidget::setFocused(bool bFocused)
{
    m_pAssistant->setFocused(bFocused);
}
void ZelSingleWaveWidget::setRole(int nRole)
{
    m_pAssistant->setRole(nRole);
    updateScrollBar();
}
void ZelSingleWaveWidget::setIndex(int nIndex)
{
    m_pAssistant->setIndex(nIndex);
}
void ZelSingleWaveWidget::clearData()
{
    m_pAssistant->clearData();
    updateScrollBar();
}
void ZelSingleWaveWidget::refresh()
{
    m_pAssistant->refresh();
}
int ZelSingleWaveWidget::shownCount() const
{
    return m_pAssistant->shownCount();
}
int ZelSingleWaveWidget::amplitudeAt(int x) const
{
    return m_pAssistant->amplitudeAt(x);
}
