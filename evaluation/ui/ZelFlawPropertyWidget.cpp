// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/ui/ZelFlawPropertyWidget.h"

#include "base/SettingsStore.h"
#include "evaluation/FlawEntity.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>

// Builds a frameless tool window with two combo boxes, one for the defect type and one for its
// degree, and writes each new selection to the shared settings store. The slots are connected by
// object name once the boxes are filled, and nothing is read back from the store here.
ZelFlawPropertyWidget::ZelFlawPropertyWidget()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    auto* layout = new QHBoxLayout(this);

    m_pTypeLabel = new QLabel(tr("缺陷类型"), this);
    m_pFlawType = new QComboBox(this);
    // Must match the middle part of on_cbbFlawType_currentIndexChanged; otherwise
    // connectSlotsByName finds no sender and choices stop reaching the store.
    m_pFlawType->setObjectName(QStringLiteral("cbbFlawType"));
    m_pFlawType->setEditable(true);
    for (int i = 0; i < 3; ++i)
        m_pFlawType->addItem(FlawEntity::typeName(i));

    m_pLevelLabel = new QLabel(tr("缺陷程度"), this);
    m_pFlawLevel = new QComboBox(this);
    m_pFlawLevel->setObjectName(QStringLiteral("cbbFlawLevel"));
    m_pFlawLevel->setEditable(true);
    m_pFlawLevel->addItems({tr("1. 轻微"), tr("2. 较严重"), tr("3. 严重"), tr("4. 很严重")});

    layout->addWidget(m_pTypeLabel);
    layout->addWidget(m_pFlawType);
    layout->addWidget(m_pLevelLabel);
    layout->addWidget(m_pFlawLevel);

    resize(300, 20);
    // Only after the boxes are filled: building the editor writes nothing into the settings.
    QMetaObject::connectSlotsByName(this);
}

ZelFlawPropertyWidget::~ZelFlawPropertyWidget() = default;

void ZelFlawPropertyWidget::on_cbbFlawType_currentIndexChanged(int index)
{
    SettingsStore::instance()->nCurFlawType = index;
}

void ZelFlawPropertyWidget::on_cbbFlawLevel_currentIndexChanged(int index)
{
    // The index is zero-based while the labels count from 1, so "3. 严重" is stored as 2.
    SettingsStore::instance()->nCurFlawLevel = index;
}
