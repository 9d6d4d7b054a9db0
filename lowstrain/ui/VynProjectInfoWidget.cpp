// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/VynProjectInfoWidget.h"

#include "lowstrain/ui/VynPileWidget.h"
#include "lowstrain/ui/VynProjectWidget.h"
#include "lowstrain/ui/VynWaveWidget.h"

#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

VynProjectInfoWidget::VynProjectInfoWidget(QWidget* parent)
    : QWidget(parent)
    , m_pTabWidget(new QTabWidget(this))
    , m_pProjectWidget(new VynProjectWidget)
    , m_pPileWidget(new VynPileWidget)
    , m_pWaveWidget(new VynWaveWidget)
{
    m_pTabWidget->setObjectName(QStringLiteral("tabWidget"));
    // Each page scrolls, so that the tabs take no more height than the splitter gives them: the
    // pile page's fifteen rows would otherwise squeeze the file list to a few lines.
    const auto scrolled = [](QWidget* page) {
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidget(page);
        return area;
    };
    m_pTabWidget->addTab(scrolled(m_pProjectWidget), tr("工程信息"));
    m_pTabWidget->addTab(scrolled(m_pPileWidget), tr("桩信息"));
    m_pTabWidget->addTab(scrolled(m_pWaveWidget), tr("波形信息"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pTabWidget);
}

void VynProjectInfoWidget::setHeader(const VynHeader& header)
{
    m_pProjectWidget->setHeader(header);
    m_pPileWidget->setHeader(header);
    m_pWaveWidget->setHeader(header);
}

void VynProjectInfoWidget::setVelocity(const VynVelocity& velocity)
{
    m_pPileWidget->setVelocity(velocity);
}

void VynProjectInfoWidget::clear()
{
    m_pProjectWidget->clear();
    m_pPileWidget->clear();
    m_pWaveWidget->clear();
}
