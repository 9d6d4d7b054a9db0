// SPDX-License-Identifier: GPL-3.0-or-later
// The print setup's choice of the report's first page 检测结果汇总 and of the rule its pass rate
// counts by. Like the grid and the fonts it reaches the settings store on 确定 and lasts until the
// program ends.
#include "report/ui/PrinterSetupDialog.h"

#include "base/SettingsStore.h"
#include "evaluation/SiteSummary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

QGroupBox* PrinterSetupDialog::buildSummaryGroup()
{
    const SettingsStore* st = SettingsStore::instance();
    auto* group = new QGroupBox(tr("检测结果汇总"), this);
    group->setObjectName(QStringLiteral("groupSummary"));
    auto* layout = new QGridLayout(group);
    m_pSummaryPage = new QCheckBox(tr("报告首页打印检测结果汇总"), group);
    m_pSummaryPage->setObjectName(QStringLiteral("chkSummaryPage"));
    m_pSummaryPage->setChecked(st->bPrintSummary);
    m_pPassRule = new QComboBox(group);
    m_pPassRule->setObjectName(QStringLiteral("cbbPassRule"));
    for (int i = 0; i < PassRule::kRuleCount; ++i)
        m_pPassRule->addItem(PassRule::atIndex(i).name(), i);
    m_pPassRule->setCurrentIndex(PassRule::atIndex(st->nPassRule).index());
    m_pPassRule->setToolTip(tr("合格率按测点总数计，未评定的测点不计为合格"));
    auto* label = new QLabel(tr("合格标准"), group);
    label->setObjectName(QStringLiteral("labelPassRule"));
    layout->addWidget(m_pSummaryPage, 0, 0, 1, 2);
    layout->addWidget(label, 1, 0);
    layout->addWidget(m_pPassRule, 1, 1);
    layout->setColumnStretch(1, 1);
    return group;
}

void PrinterSetupDialog::applySummaryChoice()
{
    SettingsStore* st = SettingsStore::instance();
    st->bPrintSummary = m_pSummaryPage->isChecked();
    st->nPassRule = m_pPassRule->currentData().toInt();
}
