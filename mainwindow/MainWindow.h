// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RecentFiles.h"
#include "datafiles/ModelRecord.h"
#include "datafiles/ProjectInfoBlock.h"
#include "datafiles/TestDataFile.h"
#include "datafiles/TestPointEntry.h"
#include "datafiles/WaveBlock.h"
#include "lowstrain/VynSession.h"
#include "mainwindow/ribbon/RibbonMainWindow.h"
#include "project/ProjectSession.h"
#include "project/ProposedModel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class BatchReading;
class QAction;
class QDockWidget;
class QFileSystemWatcher;
class QTimer;
class StartPage;
class ZelReviewWidget;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QLineEdit;
class QMenu;
class QMimeData;
class QSplitter;
class QStackedWidget;
class QToolBar;
class SettingsStore;
class ShowVynDataWidget;
class ShowVynInfoWidget;
class ShowZelDataWidget;
class ShowZelInfoWidget;
class ZelFlawPropertyWidget;
class ZelResultAndReportDlg;
class PrinterOperation;
class QFileSystemWatcher;
class QTimer;
class QPrinter;
struct VynPileTrace;

// The program's only top-level window: the commands (ribbon or classic menus and tool bar) and the
// central pages. The open project, its test point and model are the session's (ProjectSession): a
// handler asks it, shows what it says and refreshes the views from it, so that a failed operation
// leaves the window as it was.
//
// The implementation is split by concern: MainWindow.cpp (building, central area, command
// states), MainWindowCommands.cpp (the command table, menus, tool bar), MainWindowRibbon.cpp,
// MainWindowHandlers.cpp (the few command slots of no group: exit, save, about, upgrade), and one
// file per command group: MainWindowFile.cpp (File > Open, reading the project),
// MainWindowData.cpp (test points and models), MainWindowView.cpp, MainWindowEdit.cpp,
// MainWindowAnalysis.cpp, MainWindowModel.cpp, MainWindowReport.cpp, MainWindowPanels.cpp (the panels'
// signals), MainWindowDataView.cpp (every call into the data view), MainWindowManage.cpp (saving and deleting
// models, adding, renaming and deleting test points), MainWindowResult.cpp (the evaluation and the result
// dialog), MainWindowLowStrain.cpp (the low-strain files, page 1), MainWindowWatch.cpp (another
// program's writes to the open project), MainWindowReview.cpp (a site read in one go, its review
// table and summary), MainWindowStart.cpp (the start page).
class MainWindow : public RibbonMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void enableFileCommands(bool on);
    void enableDataCommands(bool on);
    // The three command states.
    void setProjectOpenedCommands(); // file commands on, data commands off
    void setDataFileOpenedCommands(); // data commands off but signal reverse and amplification
    void setModelLoadedCommands(); // data commands on but signal reverse and amplification

    // Where the defect property pop-up goes: centred under the ribbon, 2 pixels below it (screen
    // coordinates). Does nothing without a ribbon.
    void placeFlawPropertyWidget();

    // File > Open after its dialog: a project, a test data file (the project beside it, or one
    // made from its directory) or a low-strain file, by the suffix. False when nothing was opened.
    bool openFile(const QString& path);
    // The dialog's filter text.
    static QString openFileFilter();

    // The state the handlers work on, for tests and the screenshot program: the session's.
    const ProjectSession& session() const { return m_session; }
    const ModelRecord& record() const { return m_session.record(); }
    const SharedWaveBlock& modelWave() const { return m_session.modelWave(); }
    // The open project, or the low-strain project file while that page is shown.
    QString projectFile() const
    {
        return m_strLowStrainFile.isEmpty() ? m_session.projectFile() : m_strLowStrainFile;
    }
    QString dataFile() const { return m_session.dataFile(); }
    QString currentModel() const { return m_session.currentModel(); }
    int projectKind() const { return m_nProjectKind; }
    int viewState() const { return m_nViewState; }
    int focusIndex() const { return m_nFocusIndex; }
    int testedNum() const { return m_session.testedNum(); }
    const TestPointEntry& testPoint(int i) const { return m_session.entry(i); }
    const ProjectInfoBlock& projectBlock() const { return m_session.block(); }
    ZelResultAndReportDlg* resultDialog() const { return m_pResultDlg; }
    const TestDataFile& dataFileContents() const;
    // Model work (marks, defects, result) not yet saved.
    bool hasUnsavedWork();
    // Where the picture of the current model goes ("导出图片" beside the project).
    QString exportImagePath() const;
    // What the report commands hand to the report controller (see MainWindowReport.cpp).
    const QList<ModelRecord>& reportRecords() const { return m_reportRecords; }
    const QList<SharedWaveBlock>& reportWaves() const { return m_reportWaves; }
    // The report controller, made on first use (MainWindowReport.cpp).
    PrinterOperation* printerOperation();

    // Every command, in the order of the command table (for tests and the screenshot program).
    QList<QAction*> allCommands() const;
    QMenu* fileMenu() const { return menuFile; }
    QMenu* viewMenu() const { return menuView; }
    QMenu* editMenu() const { return menuEdit; }
    QMenu* analysisMenu() const { return menuAnalysis; }
    QMenu* modelMenu() const { return menuModel; }
    QMenu* helpMenu() const { return menuHelp; }
    QToolBar* toolBar() const { return m_pToolBar; }
    QStackedWidget* stackedWidget() const { return m_pStackedWidget; }
    ZelFlawPropertyWidget* flawPropertyWidget() const { return m_pFlawPropertyWidget; }
    ShowZelInfoWidget* showZelInfoWidget() const { return m_pShowZelInfoWidget; }
    ShowZelDataWidget* showZelDataWidget() const { return m_pShowZelDataWidget; }
    QComboBox* fillComboBox() const { return m_pFillComboBox; }
    QComboBox* ampComboBox() const { return m_pAmpComboBox; }
    QLineEdit* ampFactorEdit() const { return m_pAmpFactorEdit; }
    // The low-strain panel, views and state (page 1).
    ShowVynInfoWidget* showVynInfoWidget() const { return m_pShowVynInfoWidget; }
    ShowVynDataWidget* showVynDataWidget() const { return m_pShowVynDataWidget; }
    const VynSession& vynSession() const { return m_vynSession; }

protected:
    // File > Open's dialog; an empty text when it was cancelled. Tests replace it.
    virtual QString askOpenFileName();
    // "添加测点"'s dialog; an empty list when it was cancelled. Tests replace it.
    virtual QStringList askOpenFileNames();
    // The result dialog run modally; tests answer it without a user.
    virtual int execResultDialog();
    // A save dialog (title, proposed path, filter); an empty text when it was cancelled. Tests
    // replace it.
    virtual QString askSaveFileName(const QString& title, const QString& proposed, const QString& filter);
    // The print dialog for printer; false when it was cancelled. Tests replace it.
    virtual bool askPrinter(QPrinter* printer);

    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // Connected by name to the commands.
    void on_actionFileOpen_triggered();
    void on_actionFileSave_triggered();
    void on_actionFileExportToWord_triggered();
    void on_actionFileExportToImage_triggered();
    void on_actionFileExportToExcel_triggered();
    void on_actionFilePrintSetup_triggered();
    void on_actionFilePrintPreview_triggered();
    void on_actionFilePrint_triggered();
    void on_actionFileExportToPdf_triggered();
    void on_actionFileExit_triggered();
    void on_actionFileBatchRead_triggered();

    void on_actionViewFillUpper_triggered();
    void on_actionViewFillLower_triggered();
    void on_actionViewFillAll_triggered();
    void on_actionViewNoFill_triggered();
    void on_actionViewWaveMode_triggered();
    void on_actionViewGrayMode_triggered();
    void on_actionViewAxisMode_triggered();
    void on_actionViewMarkLine_triggered();

    void on_actionEditExpand_triggered();
    void on_actionEditCompress_triggered();
    void on_actionEditYExpand_triggered();
    void on_actionEditYCompress_triggered();
    void on_actionEditSignalReverse_triggered();
    void on_actionEditExp_triggered();

    void on_actionAnalysisFFT_triggered();
    void on_actionAnalysisFilter_triggered();
    void on_actionAnalysisPhaseAna_triggered();
    void on_actionAnalysisReflectExt_triggered();
    void on_actionAnalysisIntegral_triggered();
    void on_actionAnalysisDifferential_triggered();
    void on_actionAnalysisFilterRef_triggered();

    void on_actionModelHead_triggered();
    void on_actionModelTail_triggered();
    void on_actionModelFree_triggered();
    void on_actionModelTube_triggered();
    void on_actionModelFlawPro_triggered();
    void on_actionModelFlawPos_triggered();
    void on_actionModelFlawUndo_triggered();
    void on_actionModelFlawRedo_triggered();
    void on_actionModelCalcRate_triggered();
    void on_actionModelModResult_triggered();

    void on_actionHelpAbout_triggered();
    void on_actionHelpUpgrade_triggered();

    // The panels' signals (connected once the panels exist).
    void onSelectedFile(QString fileName);
    void onAddTestData();
    void onModTestData(QString fileName);
    void onDelTestData(QString fileName);
    void onSelectedModel(QString modelName);
    void onCreateModel(QString fileName);
    void onSaveModel(QString modelName);
    void onDeleteModel(QString modelName);
    void onImportExcel(QString fileName);
    void onDoDigitalFilter(int nFreqLow, int nFreqHigh, int nMode);
    void onEditFreeSegV(QString value);
    void onEditConcreteSegV(QString value);
    void onDisableUndoRedo(bool bUndo, bool bRedo);
    void onModelCalcRate(int* amp);
    void onSetFocusIndex(int nIndex);
    void onSelectedVynFile(QString fileName);
    void onMarkPos();

private:
    void createCommands();
    void createMenus();
    void createToolBar();
    void createRibbon();
    void createStatusBar();
    void createCentralArea();
    void connectRibbonControls();
    void setFillMode(int type);
    void startAnalysis();
    // The result dialog in computing (after the amplitude picks) or display mode on record (the
    // session's, or a copy with the ratio just picked); on confirmation the session's record and
    // the project block take its values, otherwise nothing changes (MainWindowResult.cpp).
    void showResultDialog(const ModelRecord& record, bool bCalc);
    ZelResultAndReportDlg* createResultDialog();
    void connectPanels();

    // File > Open and the project (MainWindowFile.cpp).
    bool openProjectFile(const QString& path);
    bool openDataFile(const QString& path);
    // The low-strain files (MainWindowLowStrain.cpp).
    bool openVynFile(const QString& path);
    bool openVypFile(const QString& path);
    void showVynCurrentFile(); // the session's current file into the tabs and the views
    void showLowStrainPage();
    // The outcome of a .vyn or .vyp open: a failure shown, or page 1 with the folder's files and
    // pile (the current file when empty) in the tabs.
    bool showOpenedLowStrain(const FileResult& result, const QString& path, const QString& pile);
    void connectLowStrainView(ShowVynDataWidget* view);
    // What the user changed on the low-strain page (MainWindowLowStrain.cpp): kept by the
    // session, shown again, a refusal or a failure to save said.
    void onVynToeMoved(double toeMillis);
    void onVynClearCalibration();
    void onVynSwitches(bool filter, bool amplify, bool average);
    void onVynAmpFactor(const QString& text);
    void onVynAmpStart(const QString& text);
    void onVynExcluded(const QVector<int>& blows);
    void onVynDepthAxis(bool depth);
    void showVynSiteChange(const FileResult& result);
    void showVynComparison(const QStringList& names);
    // The pile page printed or written to PDF (MainWindowLowStrainOutput.cpp): the current pile,
    // or every pile of the folder.
    void onVynPrint(bool allPiles);
    void onVynExportPdf(bool allPiles);
    // The piles to print; the names of those that could not be read go to problems. None: the
    // user is told and nothing is put out.
    QVector<VynPileTrace> vynOutputPiles(bool allPiles, QStringList* problems);
    void reportVynLeftOut(const QStringList& problems);
    void setProjectKind(int kind);
    // After the session opened a project: title, settings, lists, commands, an empty data view.
    void showOpenedProject();
    // The panel's lists from the session, without the panel telling us about it.
    void refreshPanelLists();
    // Unsaved model work is saved, discarded or kept (cancel: false, nothing changes).
    bool settleUnsavedWork();
    // Before a write: false (and the lists refreshed, the user told) when the project changed on
    // disk since it was read.
    bool tableStillOnDisk();
    // The last open's recovery of an operation cut short, when there was one.
    void reportRecovery();
    // Saves the settings store; a failure is shown (what was opened stays open).
    void saveSettings();
    // The data view and the commands as after opening a project: nothing shown.
    void showNothing();
    // The wave list from the session's test point.
    void showTestPoint();
    // The model page from the session's model.
    void showModel();
    // The model on screen into the project; false when it was not saved (the user was told).
    bool saveCurrentModel();
    static QString recordTestNo(const ModelRecord& record);
    // The panel's test point list shows name as current (none for an empty name), silently.
    void selectTestPointItem(const QString& name);
    // These items of the panel's model list selected again (after it was filled anew).
    void selectModelItems(const QStringList& names);
    // Both lists of the panel show the test point and the model on screen again (after a refused
    // or failed switch), silently.
    void showCurrentInLists();
    // A management result's boxes: its message, and the notes of a partial outcome.
    void report(const ManagementResult& r);
    // The parts of a successful operation that went wrong, in one warning box.
    void reportPartial(const QStringList& problems);
    // After a data file or model is loaded: analysis and model commands unchecked, wave and axis
    // mode checked, grey mode off.
    void resetViewCommands();

    // Analysis commands (MainWindowAnalysis.cpp).
    QAction* analysisAction(int mode) const;
    void analysisCommand(QAction* action, int mode);

    // Report data (MainWindowReport.cpp).
    bool prepareReportData(const QStringList& names, bool withWaves);

    // Every call into the data view goes through these (MainWindowDataView.cpp).
    void pushRecord(); // setParams(m_record), refresh()
    void viewClearData();
    void viewSetListWaveData(const SharedWaveBlock& data, int i);
    void viewSetWaveParams(const ModelRecord& record, int i);
    void viewSetParams(const ModelRecord& record);
    void viewSetWaveData(const SharedWaveBlock& data);
    void viewSetCurrentPage(int page);
    void viewRefresh();
    void viewGetWaveParams(ModelRecord* record, int i);
    SharedWaveBlock viewGetWaveData(int i);
    void viewGetFlawList(ModelRecord* record); // marks and defects of the model page into record
    void viewUndoFlaw();
    void viewRedoFlaw();

    // Central area: each factory makes the panel or view that sits in its place, and createPage
    // puts a panel and a view side by side on a splitter.
    ShowZelInfoWidget* createZelInfoWidget();
    ShowZelDataWidget* createZelDataWidget();
    ZelFlawPropertyWidget* createFlawPropertyWidget();
    ShowVynInfoWidget* createVynInfoWidget();
    ShowVynDataWidget* createVynDataWidget();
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
    QAction* actionFileExportToPdf = nullptr;
    QAction* actionFileExit = nullptr;
    QAction* actionFileBatchRead = nullptr;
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

    // The desktop's ways in and the recent files (MainWindowDesktop.cpp).
public:
    // A file named on the command line (a path or a file:// URL, as a file manager passes it) or
    // dropped on the window, opened as File > Open opens the dialog's choice; false when nothing
    // was opened. isOpenableFile: the suffixes the window opens.
    bool openFromDesktop(const QString& pathOrUrl);
    static bool isOpenableFile(const QString& path);
    // "最近打开的文件", in the File menu and the ribbon's application menu.
    QMenu* recentFilesMenu() const { return m_pRecentMenu; }
    const RecentFiles& recentFiles() const { return m_recentFiles; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createDesktopIntegration();
    void rememberOpenedFile(const QString& path);
    void refreshRecentFilesMenu();
    void openRecentFile(const QString& path);
    static QString droppedFile(const QMimeData* data);
    QMenu* m_pRecentMenu = nullptr;
    RecentFiles m_recentFiles;

    // Another program's writes to the open project (MainWindowWatch.cpp).
    void createProjectWatcher();
    // Watches the open project's file and folder (nothing while none is open).
    void watchProjectFile();
    // The table on disk into the session and the lists, when another program changed it.
    void refreshFromDisk();
    QFileSystemWatcher* m_pProjectWatcher = nullptr;
    QTimer* m_pProjectChangeTimer = nullptr;

    // Only with the ribbon.
    QComboBox* m_pFillComboBox = nullptr;
    QComboBox* m_pAmpComboBox = nullptr;
    QLineEdit* m_pAmpFactorEdit = nullptr;

    QStackedWidget* m_pStackedWidget = nullptr;
    QSplitter* m_pZelSplitter = nullptr;
    QSplitter* m_pVynSplitter = nullptr;
    ShowZelInfoWidget* m_pShowZelInfoWidget = nullptr;
    ShowZelDataWidget* m_pShowZelDataWidget = nullptr;
    // A parentless tool window (it floats over the ribbon); deleted with the window.
    ZelFlawPropertyWidget* m_pFlawPropertyWidget = nullptr;
    // Parentless too, and one for the window's life: what an opening does not fill it keeps.
    ZelResultAndReportDlg* m_pResultDlg = nullptr;
    ShowVynInfoWidget* m_pShowVynInfoWidget = nullptr; // the low-strain file panel
    ShowVynDataWidget* m_pShowVynDataWidget = nullptr; // the low-strain views
    VynSession m_vynSession; // the open low-strain folder and file

    // The open project, its test point and model.
    ProjectSession m_session;
    int m_nProjectKind = 0; // the session's kind, or 3 while a low-strain file is shown
    QString m_strLowStrainFile; // the low-strain project on page 1, empty while an anchor one is open
    int m_nFocusIndex = -1;
    int m_nViewState = 0; // 0 nothing shown, 1 data file, 2 model, 3 analysis page
    bool m_bWavesReversed = false; // the wave list's samples are the negated ones as read

    QList<ModelRecord> m_reportRecords;
    QList<SharedWaveBlock> m_reportWaves;
    PrinterOperation* m_pPrinterOperation = nullptr;

    // A site read in one go and reviewed (MainWindowReview.cpp).
public:
    ZelReviewWidget* reviewWidget() const { return m_pReviewWidget; }
    QDockWidget* reviewDock() const { return m_pReviewDock; }
    bool isBatchReading() const;
    // Waits for the reading to end and shows what came in (tests, the screenshot program).
    void finishBatchReading();
    // The reading of one test point the batch uses (the automatic reading unless a test gives
    // another).
    void setPointReader(PointReader reader) { m_pointReader = std::move(reader); }

private:
    void createReviewDock();
    void pollBatchReading();
    void onReviewAcceptSelected(const QStringList& names);
    void onReviewOpenTestPoint(const QString& name);
    // The table over the whole window (the central pages hidden), or back under the views.
    void expandReview(bool expanded);
    // The review's rows and summary from the saved models as they are on disk now.
    void refreshReview();
    // A project opened: the review of another one is dropped (a reading of it stops).
    void showReviewOf(const QString& projectFile);
    // The project changed on disk (another program, or a write of ours): the review follows what
    // is saved, also a model saved over its old block, which leaves the table as it was.
    void onProjectFileChanged();
    ZelReviewWidget* m_pReviewWidget = nullptr;
    QDockWidget* m_pReviewDock = nullptr;
    std::unique_ptr<BatchReading> m_pBatch;
    QTimer* m_pReviewTimer = nullptr;
    PointReader m_pointReader;
    QString m_strReviewProject; // the project the review's rows are of
    qint64 m_nBatchStartMs = 0;

    // The start page (MainWindowStart.cpp), page 2 of the central stack while no file is open.
public:
    StartPage* startPage() const { return m_pStartPage; }

private:
    void createStartPage();
    void refreshStartPage();
    void openSample(const QString& path);
    StartPage* m_pStartPage = nullptr;
};
