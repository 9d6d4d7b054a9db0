// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/VynWaveListWidget.h"

#include "lowstrain/ui/VynSingleWaveWidget.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

VynWaveListWidget::VynWaveListWidget(QWidget* parent)
    : QWidget(parent)
    , m_pCurrentView(new VynSingleWaveWidget(this))
    , m_pScrollArea(new QScrollArea(this))
{
    m_pCurrentView->setStyleSheet(QStringLiteral("background-color: #dbe9ff;"));
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setAlignment(Qt::AlignRight);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setFrameShadow(QFrame::Plain);
    m_pScrollArea->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { width: 6px; background: white;}QScrollBar::handle:vertical { background: "
        "#dbe9ff; }QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical { background: none; }"));
    auto* inner = new QWidget;
    m_pRowsLayout = new QVBoxLayout(inner);
    m_pRowsLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kMinRows; ++i)
        addRow();
    m_pScrollArea->setWidget(inner);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->addWidget(m_pCurrentView, 1);
    layout->addWidget(m_pScrollArea, 3);
}

VynSingleWaveWidget* VynWaveListWidget::addRow()
{
    auto* row = new VynSingleWaveWidget;
    row->setStyleSheet(QStringLiteral("background-color: white;"));
    row->setContentsMargins(0, 0, 0, 0);
    row->setFixedHeight(kRowHeight);
    const int index = m_rows.size();
    connect(row, &VynSingleWaveWidget::sigPressed, this, [this, index] { setCurrentWave(index); });
    m_pRowsLayout->addWidget(row);
    m_rows.append(row);
    return row;
}

void VynWaveListWidget::setWaves(const QVector<QVector<int>>& waves, const QStringList& captions,
    int intervalMicros, const QString& emptyNotice)
{
    m_waves = waves;
    m_captions = captions;
    m_nIntervalMicros = intervalMicros;
    while (m_rows.size() < m_waves.size())
        addRow();
    for (int i = 0; i < m_rows.size(); ++i) {
        VynSingleWaveWidget* row = m_rows[i];
        row->setVisible(i < std::max(int(kMinRows), int(m_waves.size())));
        if (i < m_waves.size())
            row->setWave(m_waves[i], m_nIntervalMicros, m_captions.value(i));
        else
            row->clear();
    }
    const bool notice = m_waves.isEmpty() && !emptyNotice.isEmpty();
    m_pCurrentView->setNotice(notice ? emptyNotice : QString());
    m_pScrollArea->setVisible(!notice);
    // Another file's rows start from its first record.
    m_pScrollArea->verticalScrollBar()->setValue(0);
    m_nCurrent = -1;
    setCurrentWave(m_waves.isEmpty() ? -1 : 0);
}

void VynWaveListWidget::clear()
{
    setWaves({}, {}, 0);
}

void VynWaveListWidget::setCurrentWave(int index)
{
    if (index < -1 || index >= m_waves.size())
        return;
    if (index == -1)
        m_pCurrentView->clear();
    else
        m_pCurrentView->setWave(m_waves[index], m_nIntervalMicros, m_captions.value(index));
    if (index != m_nCurrent) {
        m_nCurrent = index;
        emit sigCurrentWaveChanged(index);
    }
}
