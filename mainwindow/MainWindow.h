// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/ProjectInfoBlock.h"
#include "datafiles/TestPointEntry.h"
#include "datafiles/WaveBlock.h"
#include "mainwindow/ribbon/RibbonMainWindow.h"

#include <QString>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolBar;
class SettingsStore;

// The program's only top-level window: the commands (ribbon or classic menus and tool bar), the
// central pages, and the data of the open project.
//
// The implementation is split by concern: MainWindow.cpp (building, central area, command
// states), MainWindowCommands.cpp (the command table, menus, tool bar), MainWindowRibbon.cpp,
// MainWindowHandlers.cpp (the command slots, connected by name).
class MainWindow : public RibbonMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void enableFileCommands(bool on);
    void enableDataCommands(bool on);
    // The three command states.
    void setProjectOpenedCommands();  // file commands on, data commands off
    void setDataFileOpenedCommands(); // data commands off but signal reverse and amplification
    void setModelLoadedCommands();    // data commands on but signal reverse and amplification

    // Where the defect property pop-up goes: centred under the ribbon, 2 pixels below it (screen
    // coordinates). Does nothing without a ribbon.
    void placeFlawPropertyWidget();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_actionFileExit_triggered();
    void on_actionHelpAbout_triggered();
    void on_actionHelpUpgrade_triggered();

private:
    void createCommands();
    void createMenus();
    void createToolBar();
    void createRibbon();
    void createStatusBar();
    void createCentralArea();
    void connectRibbonControls();
    void initData();
    void setFillMode(int type);

    // Central area. Each factory makes the widget that sits in its place; the panels and views of
    // the later parts of the program replace the placeholders there.
    QWidget* createZelInfoWidget();
    QWidget* createZelDataWidget();
    QWidget* createFlawPropertyWidget();
    QWidget* createVynInfoWidget();
    QWidget* createVynDataWidget();
    QWidget* createPage(QWidget* left, QWidget* right, QSplitter** splitter);

    SettingsStore* m_pSettings;

public:
    // The commands, named as their object names. Public so that panels' tests and the screenshot
    // program can reach them; nothing else should.
    QAction* actionFileOpen = nullptr;
    QAction* actionFileSave = nullptr;
    QAction* actionFileExportToWord = nullptr;
    QAction* actionFileExportToImage = nullptr;
    QAction* actionFileExportToExcel = nullptr;
    QAction* actionFilePrintSetup = nullptr;
    QAction* actionFilePrintPreview = nullptr;
    QAction* actionFilePrint = nullptr;
    QAction* actionFileExit = nullptr;
    QAction* actionViewProperty = nullptr;
    QAction* actionViewSampleInfo = nullptr;
    QAction* actionViewProjectParam = nullptr;
    QAction* actionViewFillMode = nullptr;
    QAction* actionViewFillUpper = nullptr;
    QAction* actionViewFillLower = nullptr;
    QAction* actionViewFillAll = nullptr;
    QAction* actionViewNoFill = nullptr;
    QAction* actionViewWaveMode = nullptr;
    QAction* actionViewGrayMode = nullptr;
    QAction* actionViewAxisMode = nullptr;
    QAction* actionViewAnalysisMode = nullptr;
    QAction* actionViewMarkLine = nullptr;
    QAction* actionViewReadLength = nullptr;
    QAction* actionViewToolBar = nullptr;
    QAction* actionViewStatusBar = nullptr;
    QAction* actionViewFileManager = nullptr;
    QAction* actionViewAnalysisBar = nullptr;
    QAction* actionViewWaveletBar = nullptr;
    QAction* actionEditCopy = nullptr;
    QAction* actionEditPaste = nullptr;
    QAction* actionEditExpand = nullptr;
    QAction* actionEditCompress = nullptr;
    QAction* actionEditYExpand = nullptr;
    QAction* actionEditYCompress = nullptr;
    QAction* actionEditExp = nullptr;
    QAction* actionEditSignalReverse = nullptr;
    QAction* actionAnalysisFFT = nullptr;
    QAction* actionAnalysisFilter = nullptr;
    QAction* actionAnalysisPhaseAna = nullptr;
    QAction* actionAnalysisReflectExt = nullptr;
    QAction* actionAnalysisWaveletAna = nullptr;
    QAction* actionAnalysisIntegral = nullptr;
    QAction* actionAnalysisDifferential = nullptr;
    QAction* actionAnalysisFilterRef = nullptr;
    QAction* actionModelHead = nullptr;
    QAction* actionModelTail = nullptr;
    QAction* actionModelFree = nullptr;
    QAction* actionModelTube = nullptr;
    QAction* actionModelFlawPro = nullptr;
    QAction* actionModelFlawPos = nullptr;
    QAction* actionModelFlawUndo = nullptr;
    QAction* actionModelFlawRedo = nullptr;
    QAction* actionModelCalcRate = nullptr;
    QAction* actionModelModResult = nullptr;
    QAction* actionHelpAbout = nullptr;
    QAction* actionHelpUpgrade = nullptr;

private:
    QMenu* menuFile = nullptr;
    QMenu* menuView = nullptr;
    QMenu* menuFillMode = nullptr;
    QMenu* menuEdit = nullptr;
    QMenu* menuAnalysis = nullptr;
    QMenu* menuModel = nullptr;
    QMenu* menuHelp = nullptr;
    QToolBar* m_pToolBar = nullptr;

    // Only with the ribbon.
    QComboBox* m_pFillComboBox = nullptr;
    QComboBox* m_pAmpComboBox = nullptr;
    QLineEdit* m_pAmpFactorEdit = nullptr;

    QStackedWidget* m_pStackedWidget = nullptr;
    QSplitter* m_pZelSplitter = nullptr;
    QSplitter* m_pVynSplitter = nullptr;
    QWidget* m_pShowZelInfoWidget = nullptr;   // ShowZelInfoWidget: the project panel
    QWidget* m_pShowZelDataWidget = nullptr;   // ShowZelDataWidget: the wave views
    QWidget* m_pFlawPropertyWidget = nullptr;  // ZelFlawPropertyWidget: the defect property pop-up
    QWidget* m_pShowVynInfoWidget = nullptr;   // ShowVynInfoWidget: the low-strain file panel
    QWidget* m_pShowVynDataWidget = nullptr;   // ShowVynDataWidget: the low-strain views

    // The open project and test point.
    QString m_strProjectFile;
    QString m_strDataFile;
    QString m_strCurModel; // empty when no model is current
    ProjectInfoBlock m_projectBlock{};
    TestPointEntry m_testPoints[kMaxTestPoints]{};
    int m_nTestedNum = 0;
    int m_nProjectKind = 0;
    ModelRecord m_record{};
    SharedWaveBlock m_modelWave;
    bool m_bNewDataFormat = false;
    int m_nFocusIndex = -1;
    int m_nViewState = 0; // 0 nothing shown, 1 data file, 2 model, 3 analysis page
};
