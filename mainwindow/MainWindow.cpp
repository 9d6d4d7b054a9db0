// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/MainWindow.h"

#include "base/SettingsStore.h"
#include "evaluation/ui/ZelFlawPropertyWidget.h"
#include "evaluation/ui/ZelResultAndReportDlg.h"
#include "lowstrain/ui/ShowVynDataWidget.h"
#include "lowstrain/ui/ShowVynInfoWidget.h"
#include "mainwindow/FlawPopupPlacement.h"
#include "mainwindow/HalvixResources.h"
#include "mainwindow/StartPage.h"
#include "mainwindow/ribbon/RibbonBar.h"
#include "project/BatchReading.h"
#include "project/ui/ShowZelInfoWidget.h"
#include "views/ShowZelDataWidget.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMetaObject>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

// Assembles the main window and decides which commands can be used in each state of the work. The
// constructor creates the commands first, then the menus, bars and central pages that use them,
// and connects signals once the widgets exist. The central stack holds a page for each of the two
// kinds of data and a start page. The defect pop-up is a window of its own that is placed again
// whenever it is shown or this window moves or changes size. The command setters at the end build
// on one another, from file commands down to single actions.
MainWindow::MainWindow(QWidget* parent)
    : RibbonMainWindow(parent, SettingsStore::instance()->bUseRibbon)
    , m_pSettings(SettingsStore::instance())
{
    // A repeated call does nothing, so this does no harm where setupApplicationLook() has already
    // run.
    initHalvixResources();

    setWindowTitle(tr("Halvix 声波反射信号分析处理软件"));
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZelAnalysisMainDlg"));
    setMinimumSize(800, 600);
    // Without a window manager (a bare X server, some kiosk set-ups) nobody honours the maximise
    // request and the window would come up at its 800 x 600 minimum, too narrow for the ribbon;
    // start from the whole available screen so that it looks the same either way.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size());
    setWindowState(Qt::WindowMaximized);

    // Before the menus and the tool bar, and before addActions(), which needs the finished list.
    createCommands();
    // Shortcuts must work whichever ribbon page shows and with the tool bar hidden.
    addActions(allCommands());
    createMenus();
    createToolBar();
    // There is no ribbon bar when the setting passed to the base class turns it off.
    if (ribbonBar())
        createRibbon();
    createStatusBar();
    createCentralArea();
    createReviewDock();
    m_pointReader = automaticReader();
    // Nothing is open yet. This walks the edit, analysis and model menus, so they must have been
    // created.
    enableFileCommands(false);

    // Connects slots to child objects by object name, so it has to follow the creation and naming
    // of the widgets; children added later are not covered.
    QMetaObject::connectSlotsByName(this);
    connectRibbonControls();
    connectPanels();
    createDesktopIntegration();
    createProjectWatcher();
    // After the watcher's own refresh of the table: the review then reads what is saved.
    connect(m_pProjectChangeTimer, &QTimer::timeout, this, &MainWindow::onProjectFileChanged);
}

// The pop-up is created without a parent, so it has to be deleted by hand.
MainWindow::~MainWindow()
{
    delete m_pFlawPropertyWidget;
    delete m_pResultDlg;
}

// Without an open data file it returns a shared empty object, so callers need no null check.
// Otherwise the reference lasts no longer than the data the session holds.
const TestDataFile& MainWindow::dataFileContents() const
{
    static const TestDataFile none;
    return m_session.data() ? *m_session.data() : none;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Unsaved model work is not dropped without a word.
    if (!settleUnsavedWork()) {
        event->ignore();
        return;
    }
    RibbonMainWindow::closeEvent(event);
}

void MainWindow::createStatusBar()
{
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setFixedHeight(20);
    bar->setSizeGripEnabled(false);
    bar->setStyleSheet(QStringLiteral("QStatusBar#statusBar{border: 1px solid #CDCDCD;\nborder-radius: 0px;\n"
                                      "margin-left:   0px;\nmargin-top:    0px;\nmargin-right:  0px;\n"
                                      "margin-bottom: 0px;};"));
    setStatusBar(bar);
}

// Puts two panes side by side in a splitter, which becomes their parent, and hands the splitter
// back through the third argument, which must not be null. The stretch factors 1 and 7 give most
// of the extra width to the right pane, and the left one stops at 320 pixels.
QWidget* MainWindow::createPage(QWidget* left, QWidget* right, QSplitter** splitter)
{
    auto* page = new QWidget(m_pStackedWidget);
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, page);
    split->setHandleWidth(1);
    // Dragging the handle cannot shrink a pane to nothing.
    split->setChildrenCollapsible(false);
    split->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    left->setMaximumWidth(320);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 7);
    layout->addWidget(split);
    *splitter = split;
    return page;
}

// The page numbers follow from the order of the addWidget() calls, 0 for the Zel page and 1 for
// the Vyn page, so a page put in earlier would shift the index set at the end. The stack comes
// first because createPage() uses it as parent.
void MainWindow::createCentralArea()
{
    m_pStackedWidget = new QStackedWidget(this);
    m_pStackedWidget->setObjectName(QStringLiteral("stackedWidget"));

    m_pShowZelInfoWidget = createZelInfoWidget();
    m_pShowZelDataWidget = createZelDataWidget();
    m_pShowZelDataWidget->setMinimumWidth(500);
    m_pStackedWidget->addWidget(createPage(m_pShowZelInfoWidget, m_pShowZelDataWidget, &m_pZelSplitter));

    m_pFlawPropertyWidget = createFlawPropertyWidget();
    m_pFlawPropertyWidget->hide();
    // Lets eventFilter() see the pop-up being shown.
    m_pFlawPropertyWidget->installEventFilter(this);
    m_pResultDlg = createResultDialog();
    // The report controller is created here, once it exists.

    m_pShowVynInfoWidget = createVynInfoWidget();
    m_pShowVynDataWidget = createVynDataWidget();
    m_pStackedWidget->addWidget(createPage(m_pShowVynInfoWidget, m_pShowVynDataWidget, &m_pVynSplitter));

    // Page 2: what shows until a file is opened.
    createStartPage();
    m_pStackedWidget->setCurrentIndex(2);
    setCentralWidget(m_pStackedWidget);
}

// Like the other create functions for panes, it returns a widget without a parent; createPage()
// gives it one.
ShowZelInfoWidget* MainWindow::createZelInfoWidget()
{
    auto* w = new ShowZelInfoWidget;
    w->setObjectName(QStringLiteral("ShowZelInfoWidget"));
    return w;
}

ShowZelDataWidget* MainWindow::createZelDataWidget()
{
    auto* w = new ShowZelDataWidget;
    w->setObjectName(QStringLiteral("ShowZelDataWidget"));
    return w;
}

ZelFlawPropertyWidget* MainWindow::createFlawPropertyWidget()
{
    auto* w = new ZelFlawPropertyWidget;
    w->setObjectName(QStringLiteral("ZelFlawPropertyWidget"));
    return w;
}

ShowVynInfoWidget* MainWindow::createVynInfoWidget()
{
    auto* w = new ShowVynInfoWidget;
    w->setObjectName(QStringLiteral("ShowVynInfoWidget"));
    connect(w, &ShowVynInfoWidget::sigItemPressed, this, &MainWindow::onSelectedVynFile);
    connect(w, &ShowVynInfoWidget::sigCurrentFileChanged, this, &MainWindow::onSelectedVynFile);
    return w;
}

ShowVynDataWidget* MainWindow::createVynDataWidget()
{
    auto* w = new ShowVynDataWidget;
    w->setObjectName(QStringLiteral("ShowVynDataWidget"));
    connectLowStrainView(w);
    return w;
}

// Does nothing without a ribbon or before the pop-up exists, as move and resize events may call it
// at any time. A ribbon at (100, 50), 1000 wide and 120 high, puts a pop-up 300 wide at (450,
// 172).
void MainWindow::placeFlawPropertyWidget()
{
    RibbonBar* bar = ribbonBar();
    if (!bar || !m_pFlawPropertyWidget)
        return;
    const QRect ribbon(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    m_pFlawPropertyWidget->move(flawPopupTopLeft(ribbon, m_pFlawPropertyWidget->width()));
}

// The show event comes just before the pop-up appears, so it does not flash up in an old place.
// The event is only watched and still passed on.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pFlawPropertyWidget && event->type() == QEvent::Show)
        placeFlawPropertyWidget();
    return RibbonMainWindow::eventFilter(watched, event);
}

// The pop-up is placed in screen coordinates and does not travel with this window, so it has to be
// moved after it.
void MainWindow::moveEvent(QMoveEvent* event)
{
    RibbonMainWindow::moveEvent(event);
    placeFlawPropertyWidget();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    RibbonMainWindow::resizeEvent(event);
    placeFlawPropertyWidget();
}

// Switches everything that needs an open file, including the data commands through
// enableDataCommands(). Callers that want those off must say so afterwards.
void MainWindow::enableFileCommands(bool on)
{
    for (QAction* a : {actionFileSave, actionFileBatchRead, actionFileExportToWord, actionFileExportToImage,
             actionFileExportToExcel, actionFilePrintSetup, actionFilePrintPreview, actionFilePrint,
             actionViewProperty, actionViewSampleInfo, actionViewProjectParam, actionViewFillMode,
             actionViewFillUpper, actionViewFillLower, actionViewFillAll, actionViewNoFill,
             actionViewWaveMode, actionViewGrayMode, actionViewAxisMode, actionViewAnalysisMode,
             actionViewMarkLine, actionViewReadLength, actionViewToolBar, actionViewStatusBar,
             actionViewFileManager, actionViewAnalysisBar, actionViewWaveletBar})
        a->setEnabled(on);
    if (m_pFillComboBox)
        m_pFillComboBox->setEnabled(on);
    for (QAction* a : menuEdit->actions())
        if (!a->isSeparator())
            a->setEnabled(on);
    for (QAction* a : {actionViewMarkLine, actionViewAxisMode, actionViewWaveMode}) {
        // Checkable comes first, since only a checkable action can be checked. Each call with true
        // turns these three view options on again, even if the user had switched one off.
        a->setCheckable(on);
        a->setChecked(on);
    }
    enableDataCommands(on);
}

// Switches the two signal edits and the whole analysis and model menus together; the state
// functions below then correct single actions.
void MainWindow::enableDataCommands(bool on)
{
    for (QAction* a : {actionEditSignalReverse, actionEditExp})
        a->setEnabled(on);
    for (QMenu* menu : {menuAnalysis, menuModel})
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                a->setEnabled(on);
}

// The order matters: the first call also turns the data commands on, and the second takes them
// back until there is data to work on.
void MainWindow::setProjectOpenedCommands()
{
    enableFileCommands(true);
    enableDataCommands(false);
}

// Turns all data commands off and then the two signal edits on, which leaves the analysis and
// model menus disabled. The file commands stay as they were.
void MainWindow::setDataFileOpenedCommands()
{
    enableDataCommands(false);
    actionEditSignalReverse->setEnabled(true);
    actionEditExp->setEnabled(true);
}

// The reverse of the data file state: the analysis and model menus are open, while the two signal
// edits are locked.
void MainWindow::setModelLoadedCommands()
{
    enableDataCommands(true);
    actionEditSignalReverse->setEnabled(false);
    actionEditExp->setEnabled(false);
}
