// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation: the ratio of the two picked amplitudes, and the result dialog in computing or
// display mode with what its confirmation writes back.
#include "mainwindow/MainWindow.h"

#include "evaluation/Compactness.h"
#include "evaluation/MarksFromLengths.h"
#include "evaluation/ui/ZelResultAndReportDlg.h"

#include <QAction>
#include <QDebug>

ZelResultAndReportDlg* MainWindow::createResultDialog()
{
    auto* dlg = new ZelResultAndReportDlg;
    dlg->setObjectName(QStringLiteral("ZelResultAndReportDlg"));
    return dlg;
}

int MainWindow::execResultDialog()
{
    return m_pResultDlg->exec();
}

void MainWindow::on_actionModelModResult_triggered()
{
    // As before an evaluation: marks set and defects dragged since the model was loaded live in
    // the model page; confirming hands the record back there, so it must carry them.
    viewGetFlawList(&m_session.record());
    showResultDialog(m_session.record(), false);
}

void MainWindow::onModelCalcRate(int* amp)
{
    actionModelCalcRate->setChecked(false);
    if (!amp) {
        qDebug() << "onModelCalcRate: no amplitudes";
        return;
    }
    // The record must hold the marks and defects as they are on screen before it is evaluated.
    viewGetFlawList(&m_session.record());
    // The first pick is the top; a top of 0 gives no finite ratio, and the dialog then says why it
    // computes nothing. The ratio reaches the model only with the result confirmed: a cancelled
    // or refused evaluation leaves the model exactly as it was.
    ModelRecord trial = m_session.record();
    trial.dAmpRatio = amplitudeRatio(amp[0], amp[1]);
    showResultDialog(trial, true);
}

void MainWindow::showResultDialog(const ModelRecord& record, bool bCalc)
{
    m_pResultDlg->setProjectType(m_nProjectKind);
    m_pResultDlg->openFor(record, m_session.block(), bCalc);
    if (execResultDialog() != QDialog::Accepted)
        return;
    // In the dialog's order: marks, classes, compactness and diameter, texts, design length,
    // block switches, custom length, exposed length, evaluation state.
    ModelRecord confirmed = record;
    const MarkStatus marks = m_pResultDlg->confirmInto(confirmed, m_session.block());
    m_session.record() = confirmed;
    m_session.markDirty(); // a result confirmed is model work to save
    if (marks != MarkStatus::Moved)
        qDebug() << "showResultDialog: marks kept:" << markStatusText(marks);
    viewSetParams(m_session.record());
    viewRefresh();
}
