// SPDX-License-Identifier: GPL-3.0-or-later
// The low-strain files: File > Open of a .vyn or .vyp file, the picking of a pile in the file
// list (a press or the arrow keys), and what the user changes on the pile's views (the toe's
// calibration, the processing, the blows, the axis, the comparison). The state lives in
// m_vynSession; this file shows it (page 1 of the central area).
#include "mainwindow/MainWindow.h"

#include "base/SettingsStore.h"
#include "lowstrain/VynFile.h"
#include "lowstrain/ui/ShowVynDataWidget.h"
#include "lowstrain/ui/ShowVynInfoWidget.h"
#include "lowstrain/ui/VynCompareWidget.h"
#include "lowstrain/ui/VynFileListWidget.h"
#include "mainwindow/UserMessage.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QStackedWidget>

bool MainWindow::openVynFile(const QString& path)
{
    // The chosen file by its own name, so that a P1.VYN is selected and read as itself.
    return showOpenedLowStrain(m_vynSession.openDataFile(path), path, QFileInfo(path).fileName());
}

bool MainWindow::openVypFile(const QString& path)
{
    // The .vyp only marks the folder as low-strain data: the piles are its .vyn files, and the
    // first of them shows at once.
    return showOpenedLowStrain(m_vynSession.openProjectFile(path), path, QString());
}

bool MainWindow::showOpenedLowStrain(const FileResult& result, const QString& path, const QString& chosen)
{
    if (!result) {
        UserMessage::critical(this,
            result.message() + QLatin1Char('\n')
                + tr("未打开 %1，显示的内容未改变。").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    setProjectKind(3);
    m_strLowStrainFile = m_vynSession.projectFile();
    const QStringList piles = m_vynSession.fileNames();
    m_pShowVynInfoWidget->setFileList(piles);
    m_pShowVynDataWidget->compareWidget()->setPileNames(piles, piles.mid(0, 8));
    const QString pile = chosen.isEmpty() ? piles.value(0) : chosen;
    showVynCurrentFile(); // the last folder's pile goes
    // A named pile is read once its page shows: a message about the file shows over the page
    // that stays.
    m_pShowVynInfoWidget->selectFile(pile);
    showLowStrainPage();
    if (!m_vynSession.siteError().isEmpty())
        UserMessage::warning(this,
            m_vynSession.siteError() + QLatin1Char('\n')
                + tr("标定和处理设置未载入，各桩按文件的参数显示；为免丢失其中的内容，该文件不会被改写。"));
    if (!pile.isEmpty())
        onSelectedVynFile(pile);
    m_pSettings->strLastFilePath = m_vynSession.folder();
    saveSettings();
    return true;
}

void MainWindow::onSelectedVynFile(QString fileName)
{
    if (!m_vynSession.isOpen())
        return;
    const QString shown = m_vynSession.currentFile();
    const FileResult result = m_vynSession.selectFile(fileName);
    VynFileListWidget* list = m_pShowVynInfoWidget->fileListWidget();
    if (!result) {
        // The pile on screen stays, whole: its header, its waves and its name in the captions.
        list->markUnreadable(fileName, result.message());
        QString text = result.message();
        if (!shown.isEmpty() && shown != fileName)
            text += QLatin1Char('\n') + tr("未能读取 %1，仍显示 %2。").arg(fileName, shown);
        UserMessage::critical(this, text);
        return;
    }
    list->markUnreadable(fileName, QString());
    showVynCurrentFile();
    if (!m_vynSession.isHeaderComplete())
        UserMessage::warning(this,
            tr("%1 不完整：文件只有 %2 字节，在 1024 字节的文件头内就已结束，不含波形记录；"
               "文件头缺少的字段显示为 0。")
                .arg(fileName)
                .arg(m_vynSession.currentFileSize()));
}

void MainWindow::showVynCurrentFile()
{
    ShowVynDataWidget* view = m_pShowVynDataWidget;
    view->clearRecords();
    if (m_vynSession.hasCurrentFile()) {
        m_pShowVynInfoWidget->setHeader(m_vynSession.header());
        for (const QByteArray& record : m_vynSession.records())
            view->appendRecord(record);
        view->setHeader(m_vynSession.header(), m_vynSession.currentFile());
    } else {
        m_pShowVynInfoWidget->clearHeader();
        view->setHeader(VynHeader(), QString());
    }
    view->setSite(m_vynSession.siteSettings(), m_vynSession.siteMean(), m_vynSession.fileNames().size());
    view->refresh();
    if (m_vynSession.hasCurrentFile())
        m_pShowVynInfoWidget->setVelocity(view->trace().velocity);
    if (view->currentPage() == 2)
        showVynComparison(view->compareWidget()->checkedPiles());
}

void MainWindow::showLowStrainPage()
{
    m_pStackedWidget->setCurrentIndex(1);
    setWindowTitle(tr("Halvix 声波反射信号分析处理软件") + QStringLiteral("  ★") + m_strLowStrainFile);
    // The anchor commands act on an anchor project (saving a model would write into the .vyp):
    // off while the low-strain page shows, as before any project is open; opening an anchor
    // project turns them on again. 时间/长度 switches the pile's axis here.
    enableFileCommands(false);
    actionFileExit->setEnabled(true);
    actionViewAxisMode->setEnabled(true);
    actionViewAxisMode->setCheckable(true);
    actionViewAxisMode->setChecked(!m_pShowVynDataWidget->isDepthAxis());
    m_nViewState = 0;
}

void MainWindow::connectLowStrainView(ShowVynDataWidget* view)
{
    connect(view, &ShowVynDataWidget::sigToeMoved, this, &MainWindow::onVynToeMoved);
    connect(view, &ShowVynDataWidget::sigClearCalibration, this, &MainWindow::onVynClearCalibration);
    connect(view, &ShowVynDataWidget::sigSwitchesEdited, this, &MainWindow::onVynSwitches);
    connect(view, &ShowVynDataWidget::sigAmpFactorEdited, this, &MainWindow::onVynAmpFactor);
    connect(view, &ShowVynDataWidget::sigAmpStartEdited, this, &MainWindow::onVynAmpStart);
    connect(view, &ShowVynDataWidget::sigExcludedEdited, this, &MainWindow::onVynExcluded);
    connect(view, &ShowVynDataWidget::sigDepthAxisChanged, this, &MainWindow::onVynDepthAxis);
    connect(view, &ShowVynDataWidget::sigComparePiles, this, &MainWindow::showVynComparison);
    connect(view, &ShowVynDataWidget::sigPrint, this, &MainWindow::onVynPrint);
    connect(view, &ShowVynDataWidget::sigExportPdf, this, &MainWindow::onVynExportPdf);
}

void MainWindow::showVynSiteChange(const FileResult& result)
{
    // Shown first, then said: the box stands over what the change made (kept for this opening
    // even when it could not be saved).
    showVynCurrentFile();
    if (!result)
        UserMessage::critical(this, result.message());
}

void MainWindow::onVynToeMoved(double toeMillis)
{
    const QString why = VynSession::checkCalibration(m_vynSession.header().pileLength(), toeMillis);
    if (!why.isEmpty()) {
        showVynCurrentFile(); // the mark goes back
        UserMessage::warning(this, why);
        return;
    }
    showVynSiteChange(m_vynSession.calibrate(toeMillis));
}

void MainWindow::onVynClearCalibration()
{
    showVynSiteChange(m_vynSession.clearCalibration());
}

void MainWindow::onVynSwitches(bool filter, bool amplify, bool average)
{
    showVynSiteChange(m_vynSession.setSwitches(filter, amplify, average));
}

void MainWindow::onVynAmpFactor(const QString& text)
{
    bool ok = false;
    const double factor = text.trimmed().toDouble(&ok);
    const QString why = ok ? VynProcessing::checkAmpFactor(factor) : tr("指数放大系数须为数");
    if (!why.isEmpty()) {
        showVynCurrentFile(); // the factor in force again
        UserMessage::warning(this, why + tr("，未改动。"));
        return;
    }
    if (factor == m_pShowVynDataWidget->trace().options.dAmpFactor)
        return;
    showVynSiteChange(m_vynSession.setAmpFactor(factor));
}

void MainWindow::onVynAmpStart(const QString& text)
{
    bool ok = false;
    const int start = text.trimmed().toInt(&ok, 10);
    if (!ok || start < 0 || start > VynFile::kMaxRecordSamples) {
        showVynCurrentFile();
        UserMessage::warning(this, tr("放大起点须为 0 到 8192 的采样点序号，未改动。"));
        return;
    }
    if (start == m_pShowVynDataWidget->trace().options.nAmpStart)
        return;
    showVynSiteChange(m_vynSession.setAmpStart(start));
}

void MainWindow::onVynExcluded(const QVector<int>& blows)
{
    if (blows.size() >= m_vynSession.records().size()) {
        showVynCurrentFile();
        UserMessage::warning(this, tr("至少要保留一击参与平均，未改动。"));
        return;
    }
    showVynSiteChange(m_vynSession.setExcluded(blows));
}

void MainWindow::onVynDepthAxis(bool depth)
{
    actionViewAxisMode->setChecked(!depth);
}

void MainWindow::showVynComparison(const QStringList& names)
{
    QVector<VynPileTrace> piles;
    QStringList problems;
    for (const QString& name : names) {
        FileResult r;
        VynPileTrace t = m_vynSession.traceOf(name, &r);
        t.fileName = name;
        piles << t;
        problems << (r ? QString() : tr("%1：%2").arg(name, r.message()));
    }
    m_pShowVynDataWidget->compareWidget()->setPiles(piles, problems);
}
