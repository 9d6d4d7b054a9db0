// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ZelWaveListWidget.h"

#include "views/ZelSingleWaveWidget.h"

#include <QVBoxLayout>

ZelWaveListWidget::ZelWaveListWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (ZelSingleWaveWidget*& row : m_pWaveWidgets) {
        row = new ZelSingleWaveWidget(this);
        row->setStyleSheet(QStringLiteral("background-color: white;"));
        layout->addWidget(row);
        connect(row, &ZelSingleWaveWidget::sigSetFocusIndex, this, &ZelWaveListWidget::onSetFocusIndex);
    }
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
}

void ZelWaveListWidget::getWaveParams(ModelRecord* record, int i) const
{
    if (ZelSingleWaveWidget* w = row(i))
        w->getParams(record);
}

SharedWaveBlock ZelWaveListWidget::getWaveData(int i) const
{
    ZelSingleWaveWidget* w = row(i);
    return w ? w->getWaveData() : SharedWaveBlock();
}

void ZelWaveListWidget::setParams(const ModelRecord& record)
{
    for (ZelSingleWaveWidget* row : m_pWaveWidgets)
        row->setParams(record);
}

void ZelWaveListWidget::setWaveParams(const ModelRecord& record, int i)
{
    if (ZelSingleWaveWidget* w = row(i))
        w->setParams(record);
}

void ZelWaveListWidget::setWaveData(const SharedWaveBlock& data, int i)
{
    if (ZelSingleWaveWidget* w = row(i)) {
        w->setWaveData(data);
        w->setIndex(i);
    }
}

void ZelWaveListWidget::refresh()
{
    for (ZelSingleWaveWidget* row : m_pWaveWidgets)
        row->refresh();
}

void ZelWaveListWidget::onSetFocusIndex(int nIndex)
{
    for (int k = 0; k < kMaxWaves; ++k) {
        m_pWaveWidgets[k]->setFocused(k == nIndex);
        m_pWaveWidgets[k]->refresh();
    }
    emit sigSetFocusIndex(nIndex);
}
