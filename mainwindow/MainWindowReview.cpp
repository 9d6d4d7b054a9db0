// SPDX-License-Identifier: GPL-3.0-or-later
// 批量判读: every test point of the open project read on worker threads, the review table filled as
// the outcomes come in, the accepted proposals saved in one write, a double click that opens a
// test point with its proposal applied, and the summary of the saved models under the table.
#include "mainwindow/MainWindow.h"

#include "base/SettingsStore.h"
#include "base/UsableCpus.h"
#include "mainwindow/UserMessage.h"
#include "mainwindow/UserQuestion.h"
#include "project/BatchReading.h"
#include "project/SiteReview.h"
#include "project/ui/ReviewTableModel.h"
#include "project/ui/ShowZelInfoWidget.h"
#include "project/ui/ZelReviewWidget.h"

#include <QAction>
#include <QDateTime>
#include <QDebug>
#include <QDockWidget>
#include <QFileInfo>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace {
// How often the table takes in what the workers read: often enough to look live, seldom enough
// that a tick never holds the screen.
constexpr int kPollMs = 40;
constexpr int kNoteMs = 8000;
} // namespace

void MainWindow::createReviewDock()
{
    m_pReviewWidget = new ZelReviewWidget;
    m_pReviewDock = new QDockWidget(tr("批量判读"), this);
    m_pReviewDock->setObjectName(QStringLiteral("dockReview"));
    m_pReviewDock->setWidget(m_pReviewWidget);
    m_pReviewDock->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea);
    m_pReviewDock->setFeatures(
        QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::BottomDockWidgetArea, m_pReviewDock);
    m_pReviewDock->hide();

    m_pReviewTimer = new QTimer(this);
    m_pReviewTimer->setInterval(kPollMs);
    connect(m_pReviewTimer, &QTimer::timeout, this, &MainWindow::pollBatchReading);
    connect(m_pReviewWidget, &ZelReviewWidget::sigAcceptSelected, this, &MainWindow::onReviewAcceptSelected);
    connect(m_pReviewWidget, &ZelReviewWidget::sigOpenTestPoint, this, &MainWindow::onReviewOpenTestPoint);
    connect(m_pReviewWidget, &ZelReviewWidget::sigExpand, this, &MainWindow::expandReview);
    // Closed, the table gives the views their place back.
    connect(m_pReviewDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (!visible && m_pReviewDock->isHidden())
            expandReview(false);
    });
    connect(m_pReviewWidget, &ZelReviewWidget::sigCancelReading, this, [this] {
        if (m_pBatch)
            m_pBatch->cancel();
    });
}

bool MainWindow::isBatchReading() const
{
    return m_pBatch && m_pBatch->isRunning();
}

void MainWindow::finishBatchReading()
{
    if (!m_pBatch)
        return;
    m_pBatch->wait();
    pollBatchReading();
}

void MainWindow::on_actionFileBatchRead_triggered()
{
    if (!m_session.isOpen() || !m_strLowStrainFile.isEmpty())
        return;
    m_pReviewDock->show();
    m_pReviewDock->raise();
    if (isBatchReading())
        return; // the one running goes on
    if (!m_pointReader) {
        UserMessage::warning(this, tr("本程序未包含自动判读功能，无法批量判读。未读取任何测点。"));
        return;
    }
    // The table as it is on disk now: points another program added are read too.
    if (!m_session.checkTableOnDisk().ok())
        refreshPanelLists();
    const QStringList names = m_session.testPointNames();
    ZelReviewWidget* review = m_pReviewWidget;
    review->model()->clear();
    refreshReview();
    if (names.isEmpty()) {
        review->setProgress(0, 0, false);
        review->setStatusText(tr("工程中没有测点。"));
        return;
    }
    m_pBatch.reset(new BatchReading(m_session.projectFile(), m_session.kind(), m_session.block()));
    // One CPU stays with the window, so that it paints and answers while the others read.
    m_pBatch->start(names, m_pointReader, std::max(1, usablecpus::count() - 1));
    m_nBatchStartMs = QDateTime::currentMSecsSinceEpoch();
    review->setProgress(0, names.size(), true);
    review->setStatusText(tr("正在读取……"));
    review->sortForReview();
    m_pReviewTimer->start();
}

void MainWindow::pollBatchReading()
{
    if (!m_pBatch)
        return;
    const QVector<BatchReading::Outcome> outcomes = m_pBatch->takeOutcomes();
    if (!outcomes.isEmpty())
        m_pReviewWidget->model()->addOutcomes(outcomes);
    const bool running = m_pBatch->isRunning();
    const int total = m_pBatch->total();
    const int read = m_pReviewWidget->model()->rowCount();
    m_pReviewWidget->setProgress(running ? m_pBatch->done() : read, total, running);
    if (running)
        return;
    m_pReviewTimer->stop();
    int unreadable = 0, noEcho = 0;
    for (const ReviewRow& row : m_pReviewWidget->model()->rows()) {
        unreadable += row.bRead ? 0 : 1;
        noEcho += row.bRead && !row.bProposal ? 1 : 0;
    }
    const double seconds = (QDateTime::currentMSecsSinceEpoch() - m_nBatchStartMs) / 1000.0;
    QString text = m_pBatch->isCancelled() ? tr("已取消：读取了%1个测点中的%2个。").arg(total).arg(read)
                                           : tr("已读取%1个测点（%2秒）。").arg(read).arg(seconds, 0, 'f', 1);
    if (noEcho > 0)
        text += tr("%1个测点无清晰的底端反射。").arg(noEcho);
    if (unreadable > 0)
        text += tr("%1个测点的数据文件无法读取（见“说明”列）。").arg(unreadable);
    m_pReviewWidget->setStatusText(text);
    m_pBatch->wait();
}

void MainWindow::showReviewOf(const QString& projectFile)
{
    if (projectFile != m_strReviewProject) {
        m_pBatch.reset(); // cancels and waits
        m_pReviewTimer->stop();
        m_pReviewWidget->model()->clear();
        m_pReviewWidget->setProgress(0, 0, false);
        m_pReviewWidget->setStatusText(QString());
        m_strReviewProject = projectFile;
        expandReview(false);
    }
    refreshReview();
}

void MainWindow::refreshReview()
{
    if (!m_pReviewWidget || !m_session.isOpen())
        return;
    const QHash<QString, ModelRecord> saved = readSavedRecords(m_session.project());
    m_pReviewWidget->model()->setSite(m_session.testPointNames(), saved);
    m_pReviewWidget->setSummary(
        summariseSite(summaryPoints(m_session.project(), saved), PassRule::atIndex(m_pSettings->nPassRule)));
}

void MainWindow::onProjectFileChanged()
{
    if (m_session.isOpen() && !m_pReviewDock->isHidden())
        refreshReview();
}

void MainWindow::onReviewAcceptSelected(const QStringList& names)
{
    ReviewTableModel* model = m_pReviewWidget->model();
    QStringList noProposal, engineer;
    QVector<ModelManager::NewModel> models;
    for (const QString& name : names) {
        const BatchReading::Outcome* o = model->outcome(name);
        const int row = model->rowOf(name);
        if (!o || !o->bModel || row < 0) {
            noProposal << name;
            continue;
        }
        const ReviewRow& r = model->reviewRow(row);
        if (r.bModelled && r.state != EvaluationState::Automatic)
            engineer << name;
        models.append({name, o->model.record, o->model.wave, false});
    }
    if (models.isEmpty()) {
        UserMessage::information(this,
            tr("所选测点都没有可接受的自动判读结果（无清晰的底端反射或数据文件无法读取），未保存任何模型。"));
        return;
    }
    // An engineer's model is replaced only when the engineer says so.
    if (!engineer.isEmpty()
        && UserQuestion::confirm(this, tr("覆盖确认"),
            tr("以下测点已有保存的模型（工程师的或手工保存的）：%1\n是否用自动判读结果替换它们？\n"
               "选“否”则保留这些模型，只保存其余测点。")
                .arg(engineer.join(QStringLiteral("、"))))) {
        for (ModelManager::NewModel& m : models)
            m.bReplace = engineer.contains(m.name);
    }
    // The model on screen is one of them: its unsaved work first.
    const QString onScreen = m_session.currentModel();
    if (!onScreen.isEmpty() && names.contains(onScreen, Qt::CaseInsensitive) && !settleUnsavedWork())
        return;
    if (!tableStillOnDisk()) {
        refreshReview();
        return;
    }
    const bool hadModel = m_session.hasModel();
    const QStringList before = m_session.modelNames();
    const ModelManager::SaveManyResult r = m_session.saveModels(models);
    if (!r.status.ok()) {
        report(r.status);
        refreshReview();
        return;
    }
    const QStringList selected = m_pShowZelInfoWidget->selectedModelNames();
    refreshPanelLists();
    selectModelItems(selected);
    // The model on screen was replaced by the one saved now: show what is stored.
    if (hadModel && !m_session.hasModel()) {
        if (m_session.selectModel(onScreen).ok())
            showModel();
        else
            showNothing();
    }
    refreshReview();
    QStringList problems;
    if (!noProposal.isEmpty())
        problems << tr("无可接受的判读结果，未保存：%1").arg(noProposal.join(QStringLiteral("、")));
    if (!r.kept.isEmpty())
        problems << tr("已有保存的模型，未替换：%1").arg(r.kept.join(QStringLiteral("、")));
    if (!r.missing.isEmpty())
        problems << tr("工程中已没有这些测点：%1").arg(r.missing.join(QStringLiteral("、")));
    // A block that could not be read is not copied by the rewrite: that model is gone.
    for (const QString& name : before)
        if (!m_session.hasSavedModel(name))
            problems << tr("模型【%1】的数据已损坏，保存时被移除").arg(name);
    const QString done = tr("已保存%1个模型（状态：自动判读）：%2")
                             .arg(r.saved.size())
                             .arg(r.saved.join(QStringLiteral("、")));
    if (problems.isEmpty())
        statusBar()->showMessage(done, kNoteMs);
    else
        UserMessage::warning(this, done + QStringLiteral("\n") + problems.join(QLatin1Char('\n')));
}

void MainWindow::expandReview(bool expanded)
{
    m_pStackedWidget->setVisible(!expanded);
    QPushButton* button = m_pReviewWidget->expandButton();
    if (button->isChecked() != expanded)
        button->setChecked(expanded);
}

void MainWindow::onReviewOpenTestPoint(const QString& name)
{
    // The test point opens on the views, which the table may be covering.
    expandReview(false);
    const int row = m_pReviewWidget->model()->rowOf(name);
    if (row < 0)
        return;
    const ReviewRow review = m_pReviewWidget->model()->reviewRow(row);
    // The engineer's decision is what stands: its model is opened, not the proposal.
    if (review.state == EvaluationState::Engineer && review.bModelled) {
        onSelectedModel(name);
        showCurrentInLists();
        statusBar()->showMessage(tr("测点【%1】已由工程师复核，显示保存的模型。").arg(name), kNoteMs);
        return;
    }
    onSelectedFile(name);
    if (m_session.testPointName().compare(name, Qt::CaseInsensitive) != 0 || m_nViewState != 1)
        return; // not opened (the user was told, or kept unsaved work)
    selectTestPointItem(name);
    const BatchReading::Outcome* o = m_pReviewWidget->model()->outcome(name);
    if (!o || !o->bModel) {
        statusBar()->showMessage(
            tr("测点【%1】没有可用的自动判读结果：%2").arg(name, review.strReason), kNoteMs);
        return;
    }
    // The wave as the wave list holds it, so that the views share one block; the record is the
    // proposal's, evaluated and marked as proposed.
    const SharedWaveBlock wave = viewGetWaveData(o->proposal.wave);
    if (!wave)
        return;
    m_pSettings->dStretch = m_session.record().dStretch;
    const ManagementResult r = m_session.createModel(o->model.record, wave);
    if (!r) {
        report(r);
        return;
    }
    m_nFocusIndex = o->proposal.wave;
    showModel();
    // Not saved yet: the engineer confirms (结果参数) or corrects the marks, then saves.
    m_session.markDirty();
    statusBar()->showMessage(tr("测点【%1】：已套用自动判读结果（置信度%2%），请确认或修改后保存。")
                                 .arg(name)
                                 .arg(qRound(o->proposal.confidence * 100)),
        kNoteMs);
}
