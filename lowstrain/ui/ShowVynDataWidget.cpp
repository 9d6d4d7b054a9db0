// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/ShowVynDataWidget.h"

#include "lowstrain/VynFile.h"
#include "lowstrain/ui/VynSpectrumWidget.h"
#include "lowstrain/ui/VynWaveListWidget.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

ShowVynDataWidget::ShowVynDataWidget(QWidget* parent)
    : QWidget(parent)
    , m_pBtnWave(new QToolButton(this))
    , m_pBtnSpectrum(new QToolButton(this))
    , m_pStackedWidget(new QStackedWidget(this))
    , m_pWaveListWidget(new VynWaveListWidget)
    , m_pSpectrumWidget(new VynSpectrumWidget)
{
    m_pBtnWave->setObjectName(QStringLiteral("btnVynWave"));
    m_pBtnWave->setText(tr("波形"));
    m_pBtnSpectrum->setObjectName(QStringLiteral("btnVynSpectrum"));
    m_pBtnSpectrum->setText(tr("频谱"));
    auto* group = new QButtonGroup(this);
    int id = 0;
    for (QToolButton* b : {m_pBtnWave, m_pBtnSpectrum}) {
        b->setCheckable(true);
        b->setAutoRaise(true);
        group->addButton(b, id++);
    }
    m_pBtnWave->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &ShowVynDataWidget::setCurrentPage);

    m_pStackedWidget->addWidget(m_pWaveListWidget);
    m_pStackedWidget->addWidget(m_pSpectrumWidget);
    m_pStackedWidget->setCurrentIndex(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 4, 0, 0);
    bar->setSpacing(2);
    bar->addWidget(m_pBtnWave);
    bar->addWidget(m_pBtnSpectrum);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 10, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_pStackedWidget, 1);

    connect(m_pWaveListWidget, &VynWaveListWidget::sigCurrentWaveChanged, this,
        &ShowVynDataWidget::showSpectrumOf);
}

void ShowVynDataWidget::appendRecord(const QByteArray& record)
{
    m_records.append(record);
}

void ShowVynDataWidget::clearRecords()
{
    m_records.clear();
}

void ShowVynDataWidget::setHeader(const VynHeader& header, const QString& fileName)
{
    m_header = header;
    m_strFileName = fileName;
}

void ShowVynDataWidget::refresh()
{
    m_waves.clear();
    QStringList captions;
    for (int i = 0; i < m_records.size(); ++i) {
        m_waves.append(VynFile::recordSamples(m_records[i], m_header.sampleNum()));
        captions << tr("%1  第%2条记录（共%3条）").arg(m_strFileName).arg(i + 1).arg(m_records.size());
    }
    m_pWaveListWidget->setWaves(m_waves, captions, m_header.sampleInterval(), emptyNotice());
    showSpectrumOf(m_pWaveListWidget->currentWave());
}

QString ShowVynDataWidget::emptyNotice() const
{
    if (!m_records.isEmpty() || m_strFileName.isEmpty())
        return QString();
    return tr("%1 不含波形记录，没有可显示的波形和频谱。").arg(m_strFileName);
}

void ShowVynDataWidget::showSpectrumOf(int wave)
{
    if (wave < 0 || wave >= m_waves.size()) {
        m_pSpectrumWidget->clear();
        m_pSpectrumWidget->setNotice(emptyNotice());
        return;
    }
    m_pSpectrumWidget->setWave(m_waves[wave], m_header.sampleInterval(),
        tr("%1  第%2条记录  幅值谱").arg(m_strFileName).arg(wave + 1));
}

void ShowVynDataWidget::setCurrentPage(int page)
{
    if (page < 0 || page >= m_pStackedWidget->count())
        return;
    m_pStackedWidget->setCurrentIndex(page);
    (page == 0 ? m_pBtnWave : m_pBtnSpectrum)->setChecked(true);
}

int ShowVynDataWidget::currentPage() const
{
    return m_pStackedWidget->currentIndex();
}
