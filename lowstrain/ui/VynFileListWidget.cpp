// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/VynFileListWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

// Shows file names and turns the user's movement through them into two signals, one for a mouse
// press and one for a move without a press. Both handlers share m_strMovedTo: a move notes its
// name there and waits for the event loop, and a press clears it so that the waiting move stays
// silent. m_bFilling mutes the move handler while setFileList or selectFile changes the list.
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
        m_strMovedTo.clear(); // the press made it current: the press is what is announced
        m_strFileName = item->text();
        emit sigItemPressed(m_strFileName);
    });
    connect(m_pFileListWidget, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (m_bFilling || !item)
            return;
        // A press moves the current item first and is announced right after, within the same
        // event; only a move without a press (the keyboard) is announced, once that event is over.
        const QString name = item->text();
        // The latest move wins: going to A and then B before the timers run leaves B here, so A's
        // callback returns and only B is announced.
        m_strMovedTo = name;
        QTimer::singleShot(0, this, [this, name] {
            if (m_strMovedTo != name)
                return;
            // Cleared before emitting, so a second waiting callback for the same name finds no
            // match and the name is not announced twice.
            m_strMovedTo.clear();
            emit sigCurrentFileChanged(name);
        });
    });
}

void VynFileListWidget::setFileList(const QStringList& names)
{
    // The rollback restores the flag's former value on leaving the function, early returns
    // included.
    const QScopedValueRollback<bool> filling(m_bFilling, true);
    m_pFileListWidget->clear();
    m_pFileListWidget->addItems(names);
}

void VynFileListWidget::selectFile(const QString& name)
{
    const QScopedValueRollback<bool> filling(m_bFilling, true);
    const QList<QListWidgetItem*> found
        = m_pFileListWidget->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty()) {
        m_pFileListWidget->clearSelection();
        // The current item is kept apart from the selection, so both have to be reset.
        m_pFileListWidget->setCurrentItem(nullptr);
        return;
    }
    m_pFileListWidget->setCurrentItem(found.first());
}

void VynFileListWidget::markUnreadable(const QString& name, const QString& reason)
{
    // Every item with this text is marked, whereas selectFile takes the first one.
    for (QListWidgetItem* item :
        m_pFileListWidget->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive)) {
        item->setForeground(reason.isEmpty() ? palette().text() : QBrush(QColor(0x99, 0x99, 0x99)));
        item->setToolTip(reason.isEmpty() ? QString() : tr("无法读取：%1").arg(reason));
    }
}
