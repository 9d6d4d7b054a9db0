// SPDX-License-Identifier: GPL-3.0-or-later
// The command slots. Those whose work comes with the data views, the project handling and the
// report are empty for now; their names are fixed by the connect-by-name rule.
#include "mainwindow/MainWindow.h"

#include "mainwindow/ShowAboutDialog.h"

#include <QAction>
#include <QMessageBox>

void MainWindow::on_actionFileExit_triggered()
{
    close();
}

void MainWindow::on_actionHelpAbout_triggered()
{
    ShowAboutDialog dialog;
    dialog.exec();
}

void MainWindow::on_actionHelpUpgrade_triggered()
{
    QMessageBox::information(this, tr("提示"), tr("本功能正在开发中......\n敬请期待！"));
}

void MainWindow::setFillMode(int type)
{
    QAction* const fills[] = {actionViewFillUpper, actionViewFillLower, actionViewFillAll, actionViewNoFill};
    for (QAction* a : fills) {
        a->setCheckable(true);
        a->setChecked(false);
    }
    if (type >= 0 && type < 4)
        fills[type]->setChecked(true);
}

// Not yet: they need the data view, the project handling or the report controller.
void MainWindow::on_actionFileOpen_triggered() { }
void MainWindow::on_actionFileSave_triggered() { }
void MainWindow::on_actionFileExportToWord_triggered() { }
void MainWindow::on_actionFileExportToImage_triggered() { }
void MainWindow::on_actionFileExportToExcel_triggered() { }
void MainWindow::on_actionFilePrintSetup_triggered() { }
void MainWindow::on_actionFilePrintPreview_triggered() { }
void MainWindow::on_actionFilePrint_triggered() { }
void MainWindow::on_actionViewFillUpper_triggered() { }
void MainWindow::on_actionViewFillLower_triggered() { }
void MainWindow::on_actionViewFillAll_triggered() { }
void MainWindow::on_actionViewNoFill_triggered() { }
void MainWindow::on_actionViewWaveMode_triggered() { }
void MainWindow::on_actionViewGrayMode_triggered() { }
void MainWindow::on_actionViewAxisMode_triggered() { }
void MainWindow::on_actionViewMarkLine_triggered() { }
void MainWindow::on_actionEditExpand_triggered() { }
void MainWindow::on_actionEditCompress_triggered() { }
void MainWindow::on_actionEditYExpand_triggered() { }
void MainWindow::on_actionEditYCompress_triggered() { }
void MainWindow::on_actionEditSignalReverse_triggered() { }
void MainWindow::on_actionEditExp_triggered() { }
void MainWindow::on_actionAnalysisFFT_triggered() { }
void MainWindow::on_actionAnalysisFilter_triggered() { }
void MainWindow::on_actionAnalysisPhaseAna_triggered() { }
void MainWindow::on_actionAnalysisReflectExt_triggered() { }
void MainWindow::on_actionAnalysisIntegral_triggered() { }
void MainWindow::on_actionAnalysisDifferential_triggered() { }
void MainWindow::on_actionAnalysisFilterRef_triggered() { }
void MainWindow::on_actionModelHead_triggered() { }
void MainWindow::on_actionModelTail_triggered() { }
void MainWindow::on_actionModelFree_triggered() { }
void MainWindow::on_actionModelTube_triggered() { }
void MainWindow::on_actionModelFlawPro_triggered() { }
void MainWindow::on_actionModelFlawPos_triggered() { }
void MainWindow::on_actionModelFlawUndo_triggered() { }
void MainWindow::on_actionModelFlawRedo_triggered() { }
void MainWindow::on_actionModelCalcRate_triggered() { }
void MainWindow::on_actionModelModResult_triggered() { }
void MainWindow::startAnalysis() { }
void MainWindow::onSelectedFile(QString) { }
void MainWindow::onAddTestData() { }
void MainWindow::onModTestData(QString) { }
void MainWindow::onDelTestData(QString) { }
void MainWindow::onSelectedModel(QString) { }
void MainWindow::onCreateModel(QString) { }
void MainWindow::onSaveModel(QString) { }
void MainWindow::onDeleteModel(QString) { }
void MainWindow::onDoDigitalFilter(int, int, int) { }
void MainWindow::onEditFreeSegV(QString) { }
void MainWindow::onEditConcreteSegV(QString) { }
void MainWindow::onDisableUndoRedo(bool, bool) { }
void MainWindow::onModelCalcRate(int*) { }
void MainWindow::onSetFocusIndex(int) { }
void MainWindow::onSelectedVynFile(QString) { }
void MainWindow::onMarkPos() { }
