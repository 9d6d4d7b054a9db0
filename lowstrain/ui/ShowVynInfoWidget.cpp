// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/ShowVynInfoWidget.h"

#include "lowstrain/ui/MiniSplitter.h"
#include "lowstrain/ui/VynFileListWidget.h"
#include "lowstrain/ui/VynProjectInfoWidget.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

ShowVynInfoWidget::ShowVynInfoWidget(QWidget* parent)
    : QWidget(parent)
    , m_pSplitter(new MiniSplitter(Qt::Vertical, this))
    , m_pFileListWidget(new VynFileListWidget)
    , m_pProjectInfoWidget(new VynProjectInfoWidget)
{
    m_pSplitter->setHandleWidth(1);
    m_pSplitter->setChildrenCollapsible(false);
    m_pSplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pSplitter->addWidget(m_pFileListWidget);
    m_pSplitter->addWidget(m_pProjectInfoWidget);
    m_pSplitter->setStretchFactor(0, 1);
    m_pSplitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pSplitter);

    // Wide enough for the three tabs and a field beside its label: the views on the right would
    // otherwise take the width their tool row asks for.
    setMinimumWidth(std::max(230, m_pProjectInfoWidget->tabWidget()->tabBar()->sizeHint().width() + 12));

    connect(m_pFileListWidget, &VynFileListWidget::sigItemPressed, this, &ShowVynInfoWidget::sigItemPressed);
    connect(m_pFileListWidget, &VynFileListWidget::sigCurrentFileChanged, this,
        &ShowVynInfoWidget::sigCurrentFileChanged);
    connect(m_pSplitter, &QSplitter::splitterMoved, this, [this] { m_bHandleMoved = true; });
}

void ShowVynInfoWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Equal halves, as the stretch factors ask: the splitter itself would share the height by the
    // children's size hints, which leave the list a few lines. Once the user has moved the
    // handle, the splitter keeps the user's share.
    if (!m_bHandleMoved) {
        const int half = std::max(1, (m_pSplitter->height() - m_pSplitter->handleWidth()) / 2);
        m_pSplitter->setSizes({half, half});
    }
}

void ShowVynInfoWidget::setFileList(const QStringList& names)
{
    m_pFileListWidget->setFileList(names);
}

void ShowVynInfoWidget::selectFile(const QString& name)
{
    m_pFileListWidget->selectFile(name);
}

void ShowVynInfoWidget::setHeader(const VynHeader& header)
{
    m_pProjectInfoWidget->setHeader(header);
}

void ShowVynInfoWidget::setVelocity(const VynVelocity& velocity)
{
    m_pProjectInfoWidget->setVelocity(velocity);
}

void ShowVynInfoWidget::clearHeader()
{
    m_pProjectInfoWidget->clear();
}
