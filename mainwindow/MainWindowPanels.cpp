// SPDX-License-Identifier: GPL-3.0-or-later
// The panels' signals to the main window's slots.
#include "mainwindow/MainWindow.h"

#include "project/ui/ShowZelInfoWidget.h"
#include "views/ShowZelDataWidget.h"

#include <QStatusBar>

// Routes what the user does in the two panels to this window's slots. Both panels must exist
// before the call, and it must run once only: connect does not drop duplicates by default, so a
// second call would run each slot twice per signal, adding or deleting test data twice, for
// example.
void MainWindow::connectPanels()
{
    ShowZelInfoWidget* info = m_pShowZelInfoWidget;
    connect(info, &ShowZelInfoWidget::sigFileItemChanged, this, &MainWindow::onSelectedFile);
    connect(info, &ShowZelInfoWidget::sigAddTestData, this, &MainWindow::onAddTestData);
    connect(info, &ShowZelInfoWidget::sigModTestData, this, &MainWindow::onModTestData);
    connect(info, &ShowZelInfoWidget::sigDelTestData, this, &MainWindow::onDelTestData);
    connect(info, &ShowZelInfoWidget::sigModelItemChanged, this, &MainWindow::onSelectedModel);
    connect(info, &ShowZelInfoWidget::sigCreateModel, this, &MainWindow::onCreateModel);
    connect(info, &ShowZelInfoWidget::sigSaveModel, this, &MainWindow::onSaveModel);
    connect(info, &ShowZelInfoWidget::sigDeleteModel, this, &MainWindow::onDeleteModel);
    connect(info, &ShowZelInfoWidget::sigImportExcel, this, &MainWindow::onImportExcel);
    connect(info, &ShowZelInfoWidget::sigDoDigitalFilter, this, &MainWindow::onDoDigitalFilter);
    connect(info, &ShowZelInfoWidget::sigEditFreeSegV, this, &MainWindow::onEditFreeSegV);
    connect(info, &ShowZelInfoWidget::sigEditConcreteSegV, this, &MainWindow::onEditConcreteSegV);

    ShowZelDataWidget* data = m_pShowZelDataWidget;
    connect(data, &ShowZelDataWidget::sigDisableUndoRedo, this, &MainWindow::onDisableUndoRedo);
    // Carries a bare pointer to the two picks. Within one thread the slot runs inside the emit, so
    // the amplitudes need to live only until it returns; a queued connection would break that.
    connect(data, &ShowZelDataWidget::sigCalcRate, this, &MainWindow::onModelCalcRate);
    connect(data, &ShowZelDataWidget::sigSetFocusIndex, this, &MainWindow::onSetFocusIndex);
    // Naming this as context ends the connection with the window, so the lambda cannot outlive it.
    // The reason stays up for 8 seconds.
    connect(data, &ShowZelDataWidget::sigMarkRefused, this,
        [this](const QString& why) { statusBar()->showMessage(why, 8000); });
    // The low-strain panel's sigItemPressed is connected once that panel is built.
}
