// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShowZelInfoWidget.h"

#include "lowstrain/ui/MiniSplitter.h"
#include "project/ui/ZelProjectInfoWidget.h"
#include "signal/ui/ZelSignalProcessingWidget.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

// Stacks two child panels in a splitter inside a scroll area and stands between them and the owner
// of the column. Calls travel down: each method after the constructor hands its arguments to one
// child and returns what that child answers, so no name, list or rate is stored here. Events
// travel up: the constructor ties child signals to signals of the same name in this class, with no
// slot in between. The children are created in the constructor before anything can call a
// forwarding method, which is why those methods use the pointers without a test.
ShowZelInfoWidget::ShowZelInfoWidget(QWidget* parent)
    : QWidget(parent)
{
    // On a short screen the column scrolls instead of cutting its lowest controls: the inner
    // widget never gets less than its parts' minimum heights, the lists take what is left.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("infoScrollArea"));
    // Lets the scroll area stretch the column to the viewport. Without it the inner widget would
    // stay at its own size and the lists could not grow with the window.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(scroll);
    inner->setObjectName(QStringLiteral("infoColumn"));

    m_pSplitter = new MiniSplitter(Qt::Vertical, inner);
    m_pSplitter->setHandleWidth(1);
    // Dragging the handle stops at a panel's minimum height, so neither panel can be squeezed
    // away.
    m_pSplitter->setChildrenCollapsible(false);
    m_pSplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pProjectInfo = new ZelProjectInfoWidget(m_pSplitter);
    m_pSignalProcessing = new ZelSignalProcessingWidget(m_pSplitter);
    // The lists get index 0 and the filter panel index 1; the stretch factors below count on this
    // order.
    m_pSplitter->addWidget(m_pProjectInfo);
    m_pSplitter->addWidget(m_pSignalProcessing);
    // The filter panel keeps the height it needs; the lists above take the rest.
    m_pSplitter->setStretchFactor(0, 1);
    m_pSplitter->setStretchFactor(1, 0);
    m_pProjectInfo->setMinimumHeight(m_pProjectInfo->minimumSizeHint().height());
    // Here the preferred height becomes the floor, not the smallest possible one as for the lists
    // above.
    m_pSignalProcessing->setMinimumHeight(m_pSignalProcessing->sizeHint().height());
    m_pSignalProcessing->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setSpacing(0);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    innerLayout->addWidget(m_pSplitter);
    // The inner layout has to be installed before this call, or the scroll area would not show the
    // widget. Ownership of inner passes to the scroll area.
    scroll->setWidget(inner);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    ZelProjectInfoWidget* info = m_pProjectInfo;
    connect(info, &ZelProjectInfoWidget::sigFileItemChanged, this, &ShowZelInfoWidget::sigFileItemChanged);
    connect(info, &ZelProjectInfoWidget::sigModTestData, this, &ShowZelInfoWidget::sigModTestData);
    connect(info, &ZelProjectInfoWidget::sigDelTestData, this, &ShowZelInfoWidget::sigDelTestData);
    connect(info, &ZelProjectInfoWidget::sigAddTestData, this, &ShowZelInfoWidget::sigAddTestData);
    connect(info, &ZelProjectInfoWidget::sigModelItemChanged, this, &ShowZelInfoWidget::sigModelItemChanged);
    connect(info, &ZelProjectInfoWidget::sigCreateModel, this, &ShowZelInfoWidget::sigCreateModel);
    connect(info, &ZelProjectInfoWidget::sigSaveModel, this, &ShowZelInfoWidget::sigSaveModel);
    connect(info, &ZelProjectInfoWidget::sigDeleteModel, this, &ShowZelInfoWidget::sigDeleteModel);
    connect(info, &ZelProjectInfoWidget::sigImportExcel, this, &ShowZelInfoWidget::sigImportExcel);

    ZelSignalProcessingWidget* sp = m_pSignalProcessing;
    connect(sp, &ZelSignalProcessingWidget::sigDoDigitalFilter, this, &ShowZelInfoWidget::sigDoDigitalFilter);
    connect(sp, &ZelSignalProcessingWidget::sigEditFreeSegV, this, &ShowZelInfoWidget::sigEditFreeSegV);
    connect(
        sp, &ZelSignalProcessingWidget::sigEditConcreteSegV, this, &ShowZelInfoWidget::sigEditConcreteSegV);
}

void ShowZelInfoWidget::setProjectName(const QString& name)
{
    m_pProjectInfo->setProjectName(name);
}

void ShowZelInfoWidget::setTestPoints(const QStringList& names)
{
    m_pProjectInfo->setTestPoints(names);
}

void ShowZelInfoWidget::addTestPoints(const QStringList& names)
{
    m_pProjectInfo->addTestPoints(names);
}

void ShowZelInfoWidget::setModelNames(const QStringList& names)
{
    m_pProjectInfo->setModelNames(names);
}

void ShowZelInfoWidget::removeSelectedTestPoint()
{
    m_pProjectInfo->removeSelectedTestPoint();
}

void ShowZelInfoWidget::removeSelectedModels()
{
    m_pProjectInfo->removeSelectedModels();
}

// The new name comes first. A null oldName leaves the model list alone.
void ShowZelInfoWidget::renameTestPoint(const QString& newName, const QString& oldName)
{
    m_pProjectInfo->renameTestPoint(newName, oldName);
}

QString ShowZelInfoWidget::currentTestPoint() const
{
    return m_pProjectInfo->currentTestPoint();
}

QStringList ShowZelInfoWidget::modelNames() const
{
    return m_pProjectInfo->modelNames();
}

QStringList ShowZelInfoWidget::selectedModelNames() const
{
    return m_pProjectInfo->selectedModelNames();
}

// The one call that goes to the lower panel; the others go to the lists.
void ShowZelInfoWidget::setSampleRate(double fs)
{
    m_pSignalProcessing->setSampleRate(fs);
}
