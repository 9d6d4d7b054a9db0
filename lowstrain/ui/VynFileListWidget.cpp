// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/VynFileListWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

VynFileListWidget::VynFileListWidget(QWidget* parent)
    : QWidget(parent)
    , m_pFileListWidget(new QListWidget(this))
    , m_pEdtProjectName(new QLineEdit(this))
{
    m_pFileListWidget->setObjectName(QStringLiteral("fileListWidget"));
    m_pEdtProjectName->setObjectName(QStringLiteral("edtVynProject"));
    m_pEdtProjectName->setReadOnly(true);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("工程名："), this));
    row->addWidget(m_pEdtProjectName);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_pFileListWidget);

    connect(m_pFileListWidget, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) {
        m_strFileName = item->text();
        emit sigItemPressed(m_strFileName);
    });
}

void VynFileListWidget::setFileList(const QStringList& names)
{
    m_pFileListWidget->clear();
    m_pFileListWidget->addItems(names);
}

void VynFileListWidget::selectFile(const QString& name)
{
    const QList<QListWidgetItem*> found
        = m_pFileListWidget->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty()) {
        m_pFileListWidget->clearSelection();
        m_pFileListWidget->setCurrentItem(nullptr);
        return;
    }
    m_pFileListWidget->setCurrentItem(found.first());
}
