// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ZelSingleWaveWidget.h"

#include "views/ZelSingleWaveAssistantWidget.h"

#include <QGridLayout>
#include <QScrollArea>

// Hosts a painter inside a scroll area and links it to the outside by signal-to-signal
// connections. The wrapper keeps no wave, parameters, role or focus of its own: setters write into
// the painter and getters read from it, so the two cannot disagree. setFocused, setRole and
// setIndex just store a value there, so a caller that wants the change on screen calls refresh
// afterwards.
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
    // The painter is created without a parent; setWidget makes the scroll area its owner, so it is
    // destroyed with the area and must not be deleted here.
    m_pScrollArea->setWidget(m_pAssistant);

    connect(m_pAssistant, &ZelSingleWaveAssistantWidget::sigMarkPos, this, &ZelSingleWaveWidget::sigMarkPos);
    // The FlawEntity travels by reference, so a directly connected receiver works on the emitter's
    // object, not on a copy.
    connect(
        m_pAssistant, &ZelSingleWaveAssistantWidget::sigMarkFlaw, this, &ZelSingleWaveWidget::sigMarkFlaw);
    connect(m_pAssistant, &ZelSingleWaveAssistantWidget::sigSetFocusIndex, this,
        &ZelSingleWaveWidget::sigSetFocusIndex);
    connect(
        m_pAssistant, &ZelSingleWaveAssistantWidget::sigCalcRate, this, &ZelSingleWaveWidget::sigCalcRate);
    connect(m_pAssistant, &ZelSingleWaveAssistantWidget::sigMarkRefused, this,
        &ZelSingleWaveWidget::sigMarkRefused);
}

ZelSingleWaveWidget::~ZelSingleWaveWidget() = default;

void ZelSingleWaveWidget::setParams(const ModelRecord& record)
{
    m_pAssistant->setParams(record);
}
void ZelSingleWaveWidget::getParams(ModelRecord* record) const
{
    m_pAssistant->getParams(record);
}
void ZelSingleWaveWidget::setWaveData(const SharedWaveBlock& data)
{
    m_pAssistant->setWaveData(data);
}
SharedWaveBlock ZelSingleWaveWidget::getWaveData() const
{
    return m_pAssistant->getWaveData();
}
void ZelSingleWaveWidget::setFocused(bool bFocused)
{
    m_pAssistant->setFocused(bFocused);
}
// The painter starts in role 0, so a view that never gets this call is drawn as a list row.
void ZelSingleWaveWidget::setRole(int nRole)
{
    m_pAssistant->setRole(nRole);
}
void ZelSingleWaveWidget::setIndex(int nIndex)
{
    m_pAssistant->setIndex(nIndex);
}
void ZelSingleWaveWidget::clearData()
{
    m_pAssistant->clearData();
}
void ZelSingleWaveWidget::refresh()
{
    m_pAssistant->refresh();
}
int ZelSingleWaveWidget::shownCount() const
{
    return m_pAssistant->shownCount();
}
// x goes on untranslated: with zero margins and no frame, the painter's left edge is also the
// wrapper's.
int ZelSingleWaveWidget::amplitudeAt(int x) const
{
    return m_pAssistant->amplitudeAt(x);
}
