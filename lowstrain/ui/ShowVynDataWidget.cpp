// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/ShowVynDataWidget.h"

#include "lowstrain/ui/VynCompareWidget.h"
#include "lowstrain/ui/VynProcessBar.h"
#include "lowstrain/ui/VynSpectrumWidget.h"
#include "lowstrain/ui/VynWaveListWidget.h"

#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Gathers a file's records, header and site settings, and turns them into one trace that the wave
// list, the bar, the spectrum and the info line all read. The setters for those inputs do not
// redraw the waves, so refresh() has to follow once they are all in. Edits to the blows, the
// amplification or the calibration are only emitted: they show after the owner has passed new
// settings to setSite() and called refresh() again. The page and the depth axis are the
// exceptions, being kept and applied here.
ShowVynDataWidget::ShowVynDataWidget(QWidget* parent)
    : QWidget(parent)
    , m_pBar(new VynProcessBar(this))
    , m_pInfo(new QLabel(this))
    , m_pStackedWidget(new QStackedWidget(this))
    , m_pWaveListWidget(new VynWaveListWidget)
    , m_pSpectrumWidget(new VynSpectrumWidget)
    , m_pCompareWidget(new VynCompareWidget)
{
    // The order of these calls fixes the page numbers: setCurrentPage() relies on 0 being the
    // waves and 2 the comparison.
    m_pStackedWidget->addWidget(m_pWaveListWidget);
    m_pStackedWidget->addWidget(m_pSpectrumWidget);
    m_pStackedWidget->addWidget(m_pCompareWidget);
    m_pStackedWidget->setCurrentIndex(0);
    m_pInfo->setObjectName(QStringLiteral("lblVynInfo"));
    m_pInfo->setWordWrap(true);
    m_pInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 10, 0);
    layout->setSpacing(2);
    layout->addWidget(m_pBar);
    layout->addWidget(m_pInfo);
    layout->addWidget(m_pStackedWidget, 1);

    connect(m_pBar, &VynProcessBar::sigPageChosen, this, &ShowVynDataWidget::setCurrentPage);
    // The signal goes out only for a choice made in the bar; a direct call of setDepthAxis()
    // redraws without it.
    connect(m_pBar, &VynProcessBar::sigDepthAxisChosen, this, [this](bool depth) {
        setDepthAxis(depth);
        emit sigDepthAxisChanged(depth);
    });
    connect(m_pBar, &VynProcessBar::sigSwitchesEdited, this, &ShowVynDataWidget::sigSwitchesEdited);
    connect(m_pBar, &VynProcessBar::sigAmpFactorEdited, this, &ShowVynDataWidget::sigAmpFactorEdited);
    connect(m_pBar, &VynProcessBar::sigAmpStartEdited, this, &ShowVynDataWidget::sigAmpStartEdited);
    connect(m_pBar, &VynProcessBar::sigBlowKept, this, &ShowVynDataWidget::setBlowKept);
    connect(m_pBar, &VynProcessBar::sigPrint, this, &ShowVynDataWidget::sigPrint);
    connect(m_pBar, &VynProcessBar::sigExportPdf, this, &ShowVynDataWidget::sigExportPdf);
    connect(m_pWaveListWidget, &VynWaveListWidget::sigCurrentWaveChanged, this,
        &ShowVynDataWidget::showSpectrumOf);
    connect(m_pWaveListWidget, &VynWaveListWidget::sigBlowMenu, this, &ShowVynDataWidget::blowMenu);
    // The list reports a sample position, which is turned into milliseconds with the trace being
    // drawn at that moment.
    connect(m_pWaveListWidget, &VynWaveListWidget::sigToeMoved, this,
        [this](double sample) { emit sigToeMoved(m_trace.toeMillisAt(sample)); });
    connect(m_pCompareWidget, &VynCompareWidget::sigPilesChecked, this, &ShowVynDataWidget::sigComparePiles);
}

QToolButton* ShowVynDataWidget::waveButton() const
{
    return m_pBar->waveButton();
}

QToolButton* ShowVynDataWidget::spectrumButton() const
{
    return m_pBar->spectrumButton();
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

void ShowVynDataWidget::setSite(const VynSiteSettings& site, const VynSiteMean& mean, int pileCount)
{
    m_site = site;
    m_siteMean = mean;
    m_pBar->setPileCount(pileCount);
}

void ShowVynDataWidget::refresh()
{
    // Must be worked out before the next line overwrites m_strDrawnFile, or each refresh would
    // count as the same pile. An empty name never does.
    const bool samePile = !m_strFileName.isEmpty() && m_strFileName == m_strDrawnFile;
    m_strDrawnFile = m_strFileName;
    m_trace = m_strFileName.isEmpty() && m_records.isEmpty()
        ? VynPileTrace()
        : VynPileTrace::make(m_strFileName, m_header, m_records, m_site, m_siteMean);
    const VynProcessed& pr = m_trace.processed;
    QStringList rows, top;
    const int count = m_records.size();
    QStringList leftOut;
    // Blow indices start at 0 but are shown from 1, so index 1 reads 第2击.
    for (int b : m_trace.options.excluded)
        leftOut << tr("第%1击").arg(b + 1);
    for (int i = 0; i < count; ++i) {
        QString caption = tr("%1  第%2条记录（共%3条）").arg(m_strFileName).arg(i + 1).arg(count);
        // value() yields a default check when there are fewer checks than records, so the loop can
        // run over all the records.
        const VynBlowCheck c = pr.checks.value(i);
        if (c.bDeviating)
            caption += tr("  %1").arg(c.reason);
        if (m_trace.options.excluded.contains(i))
            caption += tr("  已剔除");
        rows << caption;
        // Without an average the top caption repeats the blow's own. With one, each entry gets the
        // same text: four kept blows and index 1 excluded give "4击平均（剔除第2击）" after the file name.
        if (pr.average.isEmpty())
            top << caption;
        else
            top << tr("%1  %2击平均%3")
                       .arg(m_strFileName)
                       .arg(pr.kept.size())
                       .arg(leftOut.isEmpty() ? QString()
                                              : tr("（剔除%1）").arg(leftOut.join(QStringLiteral("、"))));
    }
    m_pWaveListWidget->setPile(
        m_trace, rows, top, m_trace.options.bAverage, m_bDepthAxis, samePile, emptyNotice());
    m_pBar->setPile(m_trace);
    // Comes after the list's setPile(), because the current wave is asked of the list and has to
    // belong to the new trace.
    showSpectrumOf(m_pWaveListWidget->currentWave());
    showInfo();
}

QString ShowVynDataWidget::emptyNotice() const
{
    // No notice while there are records, nor when no file is named: an empty view then needs no
    // explanation.
    if (!m_records.isEmpty() || m_strFileName.isEmpty())
        return QString();
    return tr("%1 不含波形记录，没有可显示的波形和频谱。").arg(m_strFileName);
}

QString ShowVynDataWidget::infoText() const
{
    return m_pInfo->text();
}

void ShowVynDataWidget::showInfo()
{
    if (m_strFileName.isEmpty()) {
        m_pInfo->clear();
        return;
    }
    const VynVelocity& v = m_trace.velocity;
    // A velocity of 0 or below is shown as a dash, which is why an invalid site mean is passed on
    // as 0.0.
    auto speed = [this](double value) { return value > 0.0 ? tr("%1 m/s").arg(value, 0, 'f', 0) : tr("—"); };
    QString line = tr("波速：文件 %1，标定 %2，场地平均 %3")
                       .arg(speed(v.dHeader), speed(v.dCalibrated),
                           v.site.isValid() ? tr("%1（%2根桩）").arg(speed(v.site.dMean)).arg(v.site.count())
                                            : speed(0.0));
    if (!v.site.outliers.isEmpty())
        line += tr("，超出平均值5%%未计：%1").arg(v.site.outliers.join(QStringLiteral("、")));
    if (v.source() != VynVelocity::None)
        line += tr("；按%1波速 %2 画深度").arg(v.sourceName(), speed(v.inForce()));
    const QStringList notes = m_trace.notes();
    if (!notes.isEmpty())
        line += QLatin1Char('\n') + notes.join(QLatin1Char('\n'));
    m_pInfo->setText(line);
}

void ShowVynDataWidget::showSpectrumOf(int wave)
{
    // Also covers a negative index and a trace without waves; the spectrum of the previous file
    // must not stay on view.
    if (wave < 0 || wave >= m_trace.raw.size()) {
        m_pSpectrumWidget->clear();
        m_pSpectrumWidget->setNotice(emptyNotice());
        return;
    }
    // The wave comes from raw, not from the processed data that the captions and the average are
    // taken from.
    m_pSpectrumWidget->setWave(m_trace.raw[wave], m_header.sampleInterval(),
        tr("%1  第%2条记录  幅值谱").arg(m_strFileName).arg(wave + 1));
}

void ShowVynDataWidget::setBlowKept(int blow, bool kept)
{
    // Works on a copy, so m_trace keeps the old list until the next refresh(). Removing the blow
    // first prevents a repeat, and sorting keeps the order VynPileSettings::excluded promises: {1,
    // 4} with blow 2 left out becomes {1, 2, 4}.
    QVector<int> excluded = m_trace.options.excluded;
    excluded.removeAll(blow);
    if (!kept)
        excluded << blow;
    std::sort(excluded.begin(), excluded.end());
    emit sigExcludedEdited(excluded);
}

void ShowVynDataWidget::blowMenu(int blow, QPoint at)
{
    if (m_trace.raw.isEmpty())
        return;
    QMenu menu(this);
    const bool out = m_trace.options.excluded.contains(blow);
    // Stays null for a negative blow, when the menu offers only the calibration entry.
    QAction* toggle = nullptr;
    if (blow >= 0)
        toggle = menu.addAction(out ? tr("第%1击参与平均").arg(blow + 1) : tr("剔除第%1击").arg(blow + 1));
    QAction* clear = menu.addAction(tr("取消本桩的波速标定"));
    // Without a calibration there is nothing to cancel, so the entry turns into a disabled hint on
    // how to calibrate.
    if (m_trace.dCalibratedToeMillis <= 0.0) {
        clear->setText(tr("本桩未标定波速：把红色桩底线拖到桩底反射处即可标定"));
        clear->setEnabled(false);
    }
    QAction* chosen = menu.exec(at);
    // This test has to come before the comparison with toggle: both pointers are null when a menu
    // without a blow is dismissed, and setBlowKept() would then run with a negative index.
    if (!chosen)
        return;
    // out doubles as the new kept state: a blow that was left out is taken back in, and one that
    // was in is left out.
    if (chosen == toggle)
        setBlowKept(blow, out);
    else if (chosen == clear)
        emit sigClearCalibration();
}

void ShowVynDataWidget::setCurrentPage(int page)
{
    if (page < 0 || page >= m_pStackedWidget->count())
        return;
    m_pStackedWidget->setCurrentIndex(page);
    m_pBar->setPage(page);
    // The spectrum has its frequency axis and the comparison is always in depth.
    m_pBar->timeButton()->setEnabled(page == 0);
    m_pBar->depthButton()->setEnabled(page == 0);
    // Emitted on each switch to the comparison, even if it is already shown, so the owner is asked
    // again for the piles ticked now.
    if (page == 2)
        emit sigComparePiles(m_pCompareWidget->checkedPiles());
}

int ShowVynDataWidget::currentPage() const
{
    return m_pStackedWidget->currentIndex();
}

void ShowVynDataWidget::setDepthAxis(bool depth)
{
    if (depth == m_bDepthAxis)
        return;
    // Set before refresh(), which passes the flag on to the wave list.
    m_bDepthAxis = depth;
    m_pBar->setDepthAxis(depth);
    refresh();
}
