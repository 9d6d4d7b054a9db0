// SPDX-License-Identifier: GPL-3.0-or-later
// The command table, the classic menus and the tool bar.
#include "mainwindow/MainWindow.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// Bit flags that a row combines with |. The enum is unscoped, so Checkable | Checked gives a plain
// unsigned, here 1 | 2 = 3, which is why CommandRow stores unsigned and not CommandFlag. Checked
// counts only together with Checkable, because a QAction that is not checkable has no visible
// check state.
enum CommandFlag : unsigned {
    Plain = 0,
    Checkable = 1u << 0,
    Checked = 1u << 1,
};

// One action described as constant data, with no window needed. createCommands turns each row into
// a QAction, and allCommands walks the same rows to find the actions again. The strings are
// literals in UTF-8, so they are converted with fromUtf8 or tr when used.
struct CommandRow {
    // Names a QAction* field of MainWindow rather than an object, so one static table serves
    // whichever window applies it with this->*row.member.
    QAction* MainWindow::*member;
    // Becomes the action's objectName. Handlers such as on_actionEditExp_triggered have the form
    // that Qt's connectSlotsByName looks for, so renaming a member changes the slot name that
    // would match it.
    const char* name;
    const char* text;
    const char* icon; // resource image, nullptr for none
    const char* theme; // theme icon name, nullptr for none
    const char* tip; // status tip, nullptr for none
    unsigned flags;
};

// Fills the first two fields of a row from a single identifier, so the pointer and the object name
// cannot drift apart: ROW(actionFileOpen) gives &MainWindow::actionFileOpen, "actionFileOpen".
#define ROW(member) &MainWindow::member, #member

// Order matters: the menus are filled from this table top to bottom.
const CommandRow kCommands[] = {
    {ROW(actionFileOpen), "打开工程", ":/Resources/png/open_ali.png", "file-open", "打开工程文件", Plain},
    {ROW(actionFileSave), "保存", ":/Resources/png/save_ali.png", "file-save", "保存", Plain},
    {ROW(actionFileExportToWord), "导出Word", ":/Resources/png/export_word_ali.png", "export-word",
        "输出到Word", Plain},
    {ROW(actionFileExportToImage), "导出图片", ":/Resources/png/export_image_ali.png", "export-image",
        "输出到图片", Plain},
    {ROW(actionFileExportToExcel), "导出Excel", ":/Resources/png/export_excel_ali.png", "export-excel",
        "输出到Excel", Plain},
    {ROW(actionFileExportToPdf), "导出PDF", ":/Resources/png/export_pdf_ali.png", "export-pdf",
        "输出报告到PDF文件", Plain},
    {ROW(actionFilePrintSetup), "打印设置", ":/Resources/png/print_setup_ali.png", "file-printsetup",
        "打印设置", Plain},
    {ROW(actionFilePrintPreview), "打印预览", ":/Resources/png/print_preview_ali.png", "file-printpreview",
        "打印预览", Plain},
    {ROW(actionFilePrint), "打印", ":/Resources/png/print_ali.png", "file-print", "打印", Plain},
    {ROW(actionFileExit), "退出", nullptr, nullptr, "退出", Plain},
    {ROW(actionFileBatchRead), "批量判读", ":/Resources/png/batch_read_ali.png", "file-batchread",
        "自动判读工程的全部测点，列出待复核的结果", Plain},

    {ROW(actionViewProperty), "显示属性", nullptr, "view-property", "显示属性", Plain},
    {ROW(actionViewSampleInfo), "采样信息", nullptr, "view-sampleinfo", "显示采样信息", Plain},
    {ROW(actionViewProjectParam), "工程参数", nullptr, "view-projectparam", "显示工程参数", Plain},
    {ROW(actionViewFillMode), "填充模式", nullptr, "view-fillmode", "填充模式", Plain},
    {ROW(actionViewFillUpper), "正向填充", nullptr, nullptr, nullptr, Checkable | Checked},
    {ROW(actionViewFillLower), "反向填充", nullptr, nullptr, nullptr, Plain},
    {ROW(actionViewFillAll), "全部填充", nullptr, nullptr, nullptr, Plain},
    {ROW(actionViewNoFill), "无填充", nullptr, nullptr, nullptr, Plain},
    {ROW(actionViewWaveMode), "波形图模式", ":/Resources/png/wavelist_ali.png", "view-wavemode", "波形图模式",
        Plain},
    {ROW(actionViewGrayMode), "灰度图模式", ":/Resources/png/wave_gray_ali.png", "view-graymode",
        "灰度图模式", Plain},
    {ROW(actionViewAxisMode), "时间/长度", ":/Resources/png/length_ali.png", "view-axismode",
        "切换时间/长度坐标轴模式", Plain},
    {ROW(actionViewAnalysisMode), "分析模式", ":/Resources/png/hdv.png", "view-analysismode", "分析模式",
        Plain},
    {ROW(actionViewMarkLine), "显示标记线", ":/Resources/png/markpos_hide_ali.png", "view-markline",
        "显示标记线", Plain},
    {ROW(actionViewReadLength), "显示读取长度", nullptr, "view-readlength", "显示读取长度", Plain},
    {ROW(actionViewToolBar), "显示工具栏", nullptr, "view-toolbar", "显示工具栏", Checkable | Checked},
    {ROW(actionViewStatusBar), "显示状态栏", nullptr, "view-statusbar", "显示状态栏", Checkable | Checked},
    {ROW(actionViewFileManager), "显示文件管理栏", nullptr, "view-filemanager", "显示文件管理栏",
        Checkable | Checked},
    {ROW(actionViewAnalysisBar), "显示分析建模栏", nullptr, "view-analysisbar", "显示分析建模栏",
        Checkable | Checked},
    {ROW(actionViewWaveletBar), "显示小波分析栏", nullptr, "view-waveletbar", "显示小波分析栏", Plain},

    {ROW(actionEditCopy), "复制", ":/Resources/png/copy_ali.png", "edit-copy", "复制选中的内容", Plain},
    {ROW(actionEditPaste), "粘贴", ":/Resources/png/paste_ali.png", "edit-paste", "粘贴剪贴板中的内容",
        Plain},
    {ROW(actionEditExpand), "拉伸", ":/Resources/png/expand_ali.png", "edit-expand", "拉伸信号数据", Plain},
    {ROW(actionEditCompress), "压缩", ":/Resources/png/compress_ali.png", "edit-compress", "压缩信号数据",
        Plain},
    {ROW(actionEditYExpand), "放大", ":/Resources/png/yexpand_ali.png", "edit-yexpand", "在Y轴上放大信号",
        Plain},
    {ROW(actionEditYCompress), "缩小", ":/Resources/png/ycompress_ali.png", "edit-ycompress",
        "在Y轴上缩小信号", Plain},
    {ROW(actionEditExp), "信号放大", ":/Resources/png/process_INT.ico", "edit-exp", "对信号进行指数放大",
        Plain},
    {ROW(actionEditSignalReverse), "信号反相", ":/Resources/png/reverse_ali.png", "edit-signalreverse",
        "反转信号", Checkable},

    {ROW(actionAnalysisFFT), "傅利叶变换", ":/Resources/png/process_FFT.ico", "analysis-fft",
        "进行傅利叶变换", Checkable},
    {ROW(actionAnalysisFilter), "数字滤波", ":/Resources/png/process_filter.ico", "analysis-filter",
        "应用数字滤波", Checkable},
    {ROW(actionAnalysisPhaseAna), "相位分析", ":/Resources/png/process_phase.ico", "analysis-phaseana",
        "进行相位分析", Checkable},
    {ROW(actionAnalysisReflectExt), "反射提取", ":/Resources/png/process_reflect.ico", "analysis-reflectext",
        "提取反射信号", Checkable},
    {ROW(actionAnalysisWaveletAna), "小波分析", ":/Resources/png/process_Wavelet.ico", "analysis-waveletana",
        "进行小波分析", Plain},
    {ROW(actionAnalysisIntegral), "积分", ":/Resources/png/process_INT.ico", "analysis-integral",
        "进行积分运算", Checkable},
    {ROW(actionAnalysisDifferential), "微分", ":/Resources/png/process_DIF.ico", "analysis-differential",
        "进行微分运算", Checkable},
    {ROW(actionAnalysisFilterRef), "批处理", ":/Resources/png/bat_ali.png", "analysis-filterref",
        "批处理: 应用数字滤波和反射提取", Checkable},

    {ROW(actionModelHead), "顶端", ":/Resources/png/head.png", "model-head", "设置模型顶端", Checkable},
    {ROW(actionModelTail), "底端", ":/Resources/png/tail.png", "model-tail", "设置模型底端", Checkable},
    {ROW(actionModelFree), "自由端", ":/Resources/png/free.png", "model-free", "设置模型自由端", Checkable},
    {ROW(actionModelTube), "固结起点", ":/Resources/png/tail.png", "model-tube", "设置模型固结起点",
        Checkable},
    {ROW(actionModelFlawPro), "缺陷属性", ":/Resources/png/flawpro_ali.png", "model-flawpro", "设置缺陷属性",
        Checkable},
    {ROW(actionModelFlawPos), "缺陷位置", ":/Resources/png/flawpos_ali.png", "model-flawpos", "设置缺陷位置",
        Checkable},
    {ROW(actionModelFlawUndo), "撤销缺陷", ":/Resources/png/undo_ali.png", "model-flawundo", "撤销缺陷",
        Plain},
    {ROW(actionModelFlawRedo), "重做缺陷", ":/Resources/png/redo_ali.png", "model-flawredo", "重做缺陷",
        Plain},
    {ROW(actionModelCalcRate), "计算密实度", ":/Resources/png/rate_ali.png", "model-calcrate",
        "计算模型密实度", Checkable},
    {ROW(actionModelModResult), "结果参数", ":/Resources/png/modresult_ali.png", "model-modresult",
        "修改模型结果参数", Plain},

    {ROW(actionHelpAbout), "关于", ":/Resources/png/about_ali.png", "help-about", "显示关于信息", Plain},
    {ROW(actionHelpUpgrade), "在线升级", ":/Resources/png/upgrade_ali.png", "help-upgrade", "检查软件更新",
        Plain},
};

#undef ROW

// The theme's icon wins and the bundled image is only the fallback. With a theme name but no
// resource, as for actionViewProperty, the icon is empty when the theme lacks that name; with
// neither, as for actionFileExit, it is always empty.
QIcon commandIcon(const char* theme, const char* resource)
{
    const QIcon fallback = resource ? QIcon(QString::fromUtf8(resource)) : QIcon();
    return theme ? QIcon::fromTheme(QString::fromUtf8(theme), fallback) : fallback;
}

} // namespace

// Creates the actions and stores them in the window's members. It has to run before createMenus,
// createToolBar and allCommands, which all read those members. Settings that the table cannot
// express, such as shortcuts, icons in menus and the PDF coupling, follow the loop because they
// need the finished actions.
void MainWindow::createCommands()
{
    for (const CommandRow& row : kCommands) {
        // The window is the parent and deletes the action; the member, the menus and the tool bar
        // only refer to it.
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(row.name));
        // The table's text is the lookup key for the translation, and it is shown as it stands
        // when no translation is installed. Changing it in the table therefore also orphans its
        // existing translations.
        action->setText(tr(row.text));
        action->setIcon(commandIcon(row.theme, row.icon));
        // The four fill choices have no tip, and their status tip stays empty.
        if (row.tip)
            action->setStatusTip(tr(row.tip));
        // Checkable is set before Checked, since a check state means something only on a checkable
        // action. With flags 3, 3 & 1 = 1 and 3 & 2 = 2 both convert to true; with Checkable
        // alone, 1 & 2 = 0, so the action starts unchecked.
        action->setCheckable(row.flags & Checkable);
        action->setChecked(row.flags & Checked);
        this->*row.member = action;
    }
    // This key is spelled out, while the three below take the platform's standard binding for
    // their function.
    actionFileOpen->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    actionFileSave->setShortcut(QKeySequence::Save);
    actionEditCopy->setShortcut(QKeySequence::Copy);
    actionEditPaste->setShortcut(QKeySequence::Paste);

    // Only the File menu shows its icons, and not for Exit.
    for (const CommandRow& row : kCommands)
        (this->*row.member)->setIconVisibleInMenu(false);
    // The setting belongs to the action and not to the menu, so another menu holding one of these
    // actions shows its icon as well. The loop above has to come first, or it would switch these
    // off again.
    for (QAction* a : {actionFileOpen, actionFileSave, actionFileBatchRead, actionFileExportToWord,
             actionFileExportToImage, actionFileExportToExcel, actionFileExportToPdf, actionFilePrintSetup,
             actionFilePrintPreview, actionFilePrint})
        a->setIconVisibleInMenu(true);

    // Menu and tool bar share this one action, so a single setVisible call hides or shows it in
    // both.
    actionModelTube->setVisible(false); // only anchor cable projects have a tube mark

    // 导出PDF is a report output like 导出Word: enabled and disabled with it.
    connect(actionFileExportToWord, &QAction::changed, actionFileExportToPdf,
        [this] { actionFileExportToPdf->setEnabled(actionFileExportToWord->isEnabled()); });
    // changed() reports only later changes, so the starting state is copied once by hand. The
    // signal also fires for text or icon changes; setting the same enabled state again then does
    // nothing. The coupling runs one way: disabling the PDF action leaves the Word action alone.
    actionFileExportToPdf->setEnabled(actionFileExportToWord->isEnabled());
}

// Returns the actions in the order of kCommands, which is not the order of the menus:
// actionFileBatchRead follows actionFileExit here but stands third in the File menu. Valid only
// after createCommands.
QList<QAction*> MainWindow::allCommands() const
{
    QList<QAction*> list;
    for (const CommandRow& row : kCommands)
        list.append(this->*row.member);
    return list;
}

// Places the existing actions in menus from the explicit lists below, so a new table row appears
// in a menu only once it is added to one of them. createDesktopIntegration inserts the recent
// files into menuFile and so has to run later.
void MainWindow::createMenus()
{
    // The menus exist in both builds: the command groups are taken from them, and only the
    // classic build shows them in a menu bar.
    const auto fill = [](QMenu* menu, std::initializer_list<QAction*> actions) {
        for (QAction* a : actions) {
            // A nullptr in a list stands for a separator. The three in the File list split its
            // eleven actions into groups of 3, 4, 3 and 1.
            if (a)
                menu->addAction(a);
            else
                menu->addSeparator();
        }
    };

    menuFile = new QMenu(tr("文件(&F)"), this);
    menuFile->setObjectName(QStringLiteral("menuFile"));
    fill(menuFile,
        {actionFileOpen, actionFileSave, actionFileBatchRead, nullptr, actionFileExportToWord,
            actionFileExportToImage, actionFileExportToExcel, actionFileExportToPdf, nullptr,
            actionFilePrintSetup, actionFilePrintPreview, actionFilePrint, nullptr, actionFileExit});

    menuView = new QMenu(tr("查看(&V)"), this);
    menuView->setObjectName(QStringLiteral("menuView"));
    // Parented to menuView because setMenu and addAction do not take ownership of a menu.
    menuFillMode = new QMenu(tr("填充模式"), menuView);
    menuFillMode->setObjectName(QStringLiteral("menuFillMode"));
    fill(menuFillMode, {actionViewFillUpper, actionViewFillLower, actionViewFillAll, actionViewNoFill});
    // Turns the plain command into the entry that opens the submenu; its place in the View menu
    // comes from the list below.
    actionViewFillMode->setMenu(menuFillMode);
    fill(menuView,
        {actionViewProperty, actionViewSampleInfo, actionViewProjectParam, nullptr, actionViewFillMode,
            actionViewWaveMode, actionViewGrayMode, actionViewAxisMode, actionViewAnalysisMode, nullptr,
            actionViewMarkLine, actionViewReadLength, nullptr, actionViewToolBar, actionViewStatusBar,
            actionViewFileManager, actionViewAnalysisBar, actionViewWaveletBar});

    menuEdit = new QMenu(tr("编辑(&E)"), this);
    menuEdit->setObjectName(QStringLiteral("menuEdit"));
    fill(menuEdit,
        {actionEditCopy, actionEditPaste, nullptr, actionEditExpand, actionEditCompress, nullptr,
            actionEditYExpand, actionEditYCompress, nullptr, actionEditExp, actionEditSignalReverse});

    menuAnalysis = new QMenu(tr("分析(&A)"), this);
    menuAnalysis->setObjectName(QStringLiteral("menuAnalysis"));
    fill(menuAnalysis,
        {actionAnalysisFFT, actionAnalysisFilter, actionAnalysisPhaseAna, nullptr, actionAnalysisReflectExt,
            actionAnalysisWaveletAna, nullptr, actionAnalysisIntegral, actionAnalysisDifferential, nullptr,
            actionAnalysisFilterRef});

    menuModel = new QMenu(tr("模型(&M)"), this);
    menuModel->setObjectName(QStringLiteral("menuModel"));
    fill(menuModel,
        {actionModelHead, actionModelTail, actionModelFree, actionModelTube, actionModelFlawPro,
            actionModelFlawPos, actionModelFlawUndo, actionModelFlawRedo, nullptr, actionModelCalcRate,
            actionModelModResult});

    menuHelp = new QMenu(tr("帮助(&H)"), this);
    menuHelp->setObjectName(QStringLiteral("menuHelp"));
    fill(menuHelp, {actionHelpAbout, actionHelpUpgrade});

    // Has to be tested before menuBar(), which creates an empty menu bar when the window has none.
    // The menus are complete by now, so the ribbon build can still take its groups from them.
    if (ribbonBar())
        return;
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    for (QMenu* menu : {menuFile, menuView, menuEdit, menuAnalysis, menuModel, menuHelp})
        bar->addMenu(menu);
}

// Shows the same QAction objects as the menus, so enabling, checking or hiding a command reaches
// both places without extra code.
void MainWindow::createToolBar()
{
    m_pToolBar = new QToolBar(tr("工具栏"), this);
    // QMainWindow's saveState and restoreState identify a tool bar by its object name, so changing
    // it would lose a stored position.
    m_pToolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_pToolBar->setIconSize(QSize(24, 24));
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const auto group = [this](std::initializer_list<QAction*> actions) {
        // A separator goes in front of every group except the first, so the bar neither starts nor
        // ends with one: six calls give five separators. Unlike fill in createMenus, the lists
        // here take no nullptr entries.
        if (!m_pToolBar->actions().isEmpty())
            m_pToolBar->addSeparator();
        for (QAction* a : actions)
            m_pToolBar->addAction(a);
    };
    group({actionFileOpen, actionFileSave, actionFilePrintSetup, actionFilePrintPreview, actionFilePrint,
        actionFileExportToImage, actionFileExportToWord, actionFileExportToExcel, actionFileExportToPdf});
    group({actionViewWaveMode, actionViewGrayMode, actionViewAnalysisMode, actionViewAxisMode});
    group({actionEditCopy, actionEditPaste, actionEditYExpand, actionEditYCompress, actionEditExpand,
        actionEditCompress, actionEditSignalReverse});
    group({actionAnalysisFFT, actionAnalysisFilter, actionAnalysisPhaseAna, actionAnalysisReflectExt,
        actionAnalysisWaveletAna, actionAnalysisIntegral, actionAnalysisDifferential});
    group({actionModelHead, actionModelTail, actionModelFree, actionModelTube, actionModelFlawPro,
        actionModelFlawPos, actionModelFlawUndo, actionModelFlawRedo, actionModelCalcRate,
        actionModelModResult});
    group({actionHelpAbout});
    // Without the ribbon the tool bar sits under the menu bar; with it, it is hidden once the
    // ribbon is built.
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
}
