// SPDX-License-Identifier: GPL-3.0-or-later
// The Model menu: what a click in the model page's wave view marks, the defect property pop-up,
// defect undo and redo, amplitude picking; and the velocities from the panel.
#include "mainwindow/MainWindow.h"

#include "base/SettingsStore.h"
#include "evaluation/ui/ZelFlawPropertyWidget.h"

#include <QAction>

namespace {

// Marks one of the mark commands and takes the check off the others.
void uncheckOthers(QAction* keep, std::initializer_list<QAction*> marks)
{
    // keep is only passed over, not checked here: its own state comes from the click. With nullptr
    // no entry matches, so the whole list is cleared. setChecked emits toggled but not triggered,
    // so the slots below do not run again and overwrite nMarkMode.
    for (QAction* a : marks)
        if (a != keep)
            a->setChecked(false);
}

} // namespace

void MainWindow::on_actionModelHead_triggered()
{
    // The click has already flipped a checkable action when triggered arrives, so isChecked() is
    // the new state. Modes 0 to 4 name the commands in this file; clicking the checked one off
    // stores 5.
    m_pSettings->nMarkMode = actionModelHead->isChecked() ? 0 : 5;
    uncheckOthers(actionModelHead, {actionModelTail, actionModelFree, actionModelTube});
}

void MainWindow::on_actionModelTail_triggered()
{
    m_pSettings->nMarkMode = actionModelTail->isChecked() ? 1 : 5;
    uncheckOthers(actionModelTail, {actionModelHead, actionModelFree, actionModelTube});
}

void MainWindow::on_actionModelFree_triggered()
{
    m_pSettings->nMarkMode = actionModelFree->isChecked() ? 2 : 5;
    uncheckOthers(actionModelFree, {actionModelHead, actionModelTail, actionModelTube});
}

void MainWindow::on_actionModelTube_triggered()
{
    m_pSettings->nMarkMode = actionModelTube->isChecked() ? 3 : 5;
    uncheckOthers(actionModelTube, {actionModelHead, actionModelTail, actionModelFree});
}

void MainWindow::on_actionModelFlawPos_triggered()
{
    // With no model the click leaves nMarkMode as it was.
    if (!m_session.hasModel())
        return;
    m_pSettings->nMarkMode = actionModelFlawPos->isChecked() ? 4 : 5;
    uncheckOthers(nullptr, {actionModelHead, actionModelTail, actionModelFree});
}

void MainWindow::on_actionModelFlawPro_triggered()
{
    if (!m_session.hasModel())
        return;
    if (actionModelFlawPro->isChecked()) {
        // Placed before it is shown, so that it does not appear at its old position first.
        placeFlawPropertyWidget();
        m_pFlawPropertyWidget->show();
    } else {
        m_pFlawPropertyWidget->hide();
    }
    uncheckOthers(nullptr, {actionModelHead, actionModelTail, actionModelFree});
}

void MainWindow::on_actionModelFlawUndo_triggered()
{
    viewUndoFlaw();
    viewRefresh();
}

void MainWindow::on_actionModelFlawRedo_triggered()
{
    viewRedoFlaw();
    viewRefresh();
}

void MainWindow::on_actionModelCalcRate_triggered()
{
    // The evaluation comes later, in onModelCalcRate, once sigCalcRate brings the amplitudes.
    m_pSettings->bPickAmplitude = true;
    viewRefresh();
}

void MainWindow::onEditFreeSegV(QString value)
{
    // toUInt gives 0 for text that is no unsigned number: "3800" stores 3800, an empty field 0.
    m_session.record().nFreeSegV = value.toUInt();
    pushRecord();
}

void MainWindow::onEditConcreteSegV(QString value)
{
    m_session.record().nConcreteSegV = value.toUInt();
    pushRecord();
}

void MainWindow::onDisableUndoRedo(bool bUndo, bool bRedo)
{
    // The flags say what to disable, hence the negation.
    actionModelFlawUndo->setEnabled(!bUndo);
    actionModelFlawRedo->setEnabled(!bRedo);
}

void MainWindow::onSetFocusIndex(int nIndex)
{
    m_nFocusIndex = nIndex;
}

void MainWindow::onMarkPos()
{
    viewRefresh();
}
