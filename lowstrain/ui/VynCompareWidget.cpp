// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/VynCompareWidget.h"

#include "lowstrain/ui/VynCompareAssistantWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

// Pairs a list of check boxes with a scrolled drawing and passes data both ways between them and
// the owner. A changed check box sends out the names now checked; the traces that come back
// through setPiles go on to the drawing, and no copy is kept here. setPileNames refills the list
// silently, so the owner must itself supply the traces for the names it passes as checked.
VynCompareWidget::VynCompareWidget(QWidget* parent)
    : QWidget(parent)
    , m_pList(new QListWidget(this))
    , m_pScrollArea(new QScrollArea(this))
    , m_pPainter(new VynCompareAssistantWidget)
{
    m_pList->setObjectName(QStringLiteral("lstVynCompare"));
    m_pList->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("P0000000.vyn")) + 40);
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    // The drawing was created without a parent; the scroll area takes ownership of it here.
    m_pScrollArea->setWidget(m_pPainter);
    m_pPainter->setNotice(tr("在左边勾选两根或更多的桩，按同一深度坐标上下对比。"));

    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(new QLabel(tr("对比的桩："), this));
    left->addWidget(m_pList, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->addLayout(left);
    layout->addWidget(m_pScrollArea, 1);

    connect(m_pList, &QListWidget::itemChanged, this, [this] { emit sigPilesChecked(checkedPiles()); });
}

void VynCompareWidget::setPileNames(const QStringList& names, const QStringList& checked)
{
    // Setting flags and check states raises itemChanged; unblocked, sigPilesChecked would go out
    // repeatedly with a half-filled list.
    const QSignalBlocker block(m_pList);
    m_pList->clear();
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, m_pList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(checked.contains(name) ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList VynCompareWidget::checkedPiles() const
{
    // Names come out in list order, not in the order they were checked.
    QStringList out;
    for (int i = 0; i < m_pList->count(); ++i)
        if (m_pList->item(i)->checkState() == Qt::Checked)
            out << m_pList->item(i)->text();
    return out;
}

void VynCompareWidget::setPiles(const QVector<VynPileTrace>& piles, const QStringList& problems)
{
    m_pPainter->setPiles(piles, problems);
}
