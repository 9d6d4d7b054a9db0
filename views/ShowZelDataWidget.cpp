// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ShowZelDataWidget.h"

#include "views/ZelAnalysisWidget.h"
#include "views/ZelModelInfoWidget.h"
#include "views/ZelWaveListWidget.h"

#include <QStackedWidget>
#include <QVBoxLayout>

// Stacks three pages and passes calls and signals between them and the owner of this widget. A
// record goes to all three pages, while samples take two routes: one wave for the model and
// analysis pages, and indexed waves for the list. Reading parameters or samples back goes to the
// page that holds them. The pages are Qt children, so they are deleted along with this widget.
ShowZelDataWidget::ShowZelDataWidget(QWidget* parent)
    : QWidget(parent)
{
    m_pPageStack = new QStackedWidget(this);
    m_pWaveListWidget = new ZelWaveListWidget(this);
    m_pModelInfoWidget = new ZelModelInfoWidget(this);
    m_pAnalysisWidget = new ZelAnalysisWidget(this);
    // The order of these calls fixes the page numbers that setCurrentPage() takes and
    // currentPage() returns.
    m_pPageStack->addWidget(m_pWaveListWidget);
    m_pPageStack->addWidget(m_pModelInfoWidget);
    m_pPageStack->addWidget(m_pAnalysisWidget);
    m_pPageStack->setCurrentIndex(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 10, 0);
    layout->addWidget(m_pPageStack, 0);

    // Signals are connected straight to signals of this class, so the owner can listen here
    // without knowing the pages.
    connect(m_pModelInfoWidget, &ZelModelInfoWidget::sigDisableUndoRedo, this,
        &ShowZelDataWidget::sigDisableUndoRedo);
    connect(m_pModelInfoWidget, &ZelModelInfoWidget::sigCalcRate, this, &ShowZelDataWidget::sigCalcRate);
    connect(
        m_pModelInfoWidget, &ZelModelInfoWidget::sigMarkRefused, this, &ShowZelDataWidget::sigMarkRefused);
    connect(
        m_pWaveListWidget, &ZelWaveListWidget::sigSetFocusIndex, this, &ShowZelDataWidget::sigSetFocusIndex);
}

ShowZelDataWidget::~ShowZelDataWidget() = default;

void ShowZelDataWidget::clearData()
{
    m_pWaveListWidget->clearData();
    m_pModelInfoWidget->clearData();
}

void ShowZelDataWidget::undoFlaw()
{
    m_pModelInfoWidget->undoFlaw();
}

void ShowZelDataWidget::redoFlaw()
{
    m_pModelInfoWidget->redoFlaw();
}

void ShowZelDataWidget::getFlawList(ModelRecord* record)
{
    m_pModelInfoWidget->getFlawList(record);
}

void ShowZelDataWidget::getWaveParams(ModelRecord* record, int i)
{
    m_pWaveListWidget->getWaveParams(record, i);
}

SharedWaveBlock ShowZelDataWidget::getWaveData(int i)
{
    return m_pWaveListWidget->getWaveData(i);
}

// Hidden pages get the record too, so switching pages needs no reload.
void ShowZelDataWidget::setParams(const ModelRecord& record)
{
    m_pWaveListWidget->setParams(record);
    m_pModelInfoWidget->setParams(record);
    m_pAnalysisWidget->setParams(record);
}

void ShowZelDataWidget::setWaveParams(const ModelRecord& record, int i)
{
    m_pWaveListWidget->setWaveParams(record, i);
}

void ShowZelDataWidget::setCurrentPage(int i)
{
    m_pPageStack->setCurrentIndex(i);
    // The lower analysis view is only seen on page 2, where its role is
    // therefore 2.
    m_pAnalysisWidget->setLowerRole(i);
}

int ShowZelDataWidget::currentPage() const
{
    return m_pPageStack->currentIndex();
}

// The wave list is not touched here; its samples arrive by index through setListWaveData(), so a
// caller that changes a wave shown in both places has to make both calls.
void ShowZelDataWidget::setWaveData(const SharedWaveBlock& data)
{
    m_pModelInfoWidget->setWaveData(data);
    m_pAnalysisWidget->setWaveData(data);
}

void ShowZelDataWidget::setListWaveData(const SharedWaveBlock& data, int i)
{
    m_pWaveListWidget->setWaveData(data, i);
}

// Works on all three pages, whichever is showing.
void ShowZelDataWidget::refresh()
{
    m_pWaveListWidget->refresh();
    m_pModelInfoWidget->relayoutModelView();
    m_pAnalysisWidget->refresh();
}
