// SPDX-License-Identifier: GPL-3.0-or-later
// The ribbon: application menu, categories, panels, and its three controls.
#include "mainwindow/MainWindow.h"

#include "base/SettingsStore.h"
#include "mainwindow/ribbon/RibbonBar.h"
#include "mainwindow/ribbon/RibbonButton.h"
#include "mainwindow/ribbon/RibbonCategory.h"
#include "mainwindow/ribbon/RibbonPanel.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

namespace {

// At least `width`, and wide enough for the longest item with the ribbon's drop-down arrow and
// padding ("指数放大" does not fit 70 pixels in the UI face).
void fitComboWidth(QComboBox* box, int width)
{
    // Measured in the box's own font, so the items must be added and the font set before the call.
    const QFontMetrics fm(box->font());
    int text = 0;
    for (int i = 0; i < box->count(); ++i)
        text = qMax(text, fm.horizontalAdvance(box->itemText(i)));
    // Padding 4 + 4, the 16-pixel drop-down, the border and a little air.
    box->setFixedWidth(qMax(width, text + 4 + 4 + 16 + 2 + 6));
}

} // namespace

// Fills the menu and the categories with the window's actions and makes the three controls that
// connectRibbonControls later wires up. The actions and m_pToolBar must exist already. The same
// action objects go into several places, so text, check and enabled state are kept once, in the
// action.
void MainWindow::createRibbon()
{
    RibbonBar* bar = ribbonBar();
    setWindowIcon(QIcon(QStringLiteral(":/app.ico")));
    bar->setStyleSheet(QStringLiteral("RibbonBar { border: 1px solid gray; }"));

    // The two-line label is kept as a property, which leaves the action's own text unchanged.
    actionModelCalcRate->setProperty(RibbonButton::kLineBreakProperty, tr("计算\n密实度"));

    bar->setApplicationButtonText(tr("  文件  "));
    QMenu* appMenu = bar->applicationMenu();
    appMenu->setTitle(tr("文件"));
    // Print and exit are offered in this menu alone; the categories below leave them out.
    for (QAction* a : {actionFileOpen, actionFileSave, actionFileBatchRead, actionFilePrintSetup,
             actionFilePrintPreview, actionFilePrint, actionFileExportToWord, actionFileExportToExcel,
             actionFileExportToPdf, actionFileExportToImage, actionFileExit})
        appMenu->addAction(a);

    // The panel receives its actions in list order, so the order of the calls below, mixed with
    // addSmallWidget, is the order in which a panel gets its contents.
    const auto large = [](RibbonPanel* panel, std::initializer_list<QAction*> actions) {
        for (QAction* a : actions)
            panel->addLargeAction(a);
    };
    const auto small = [](RibbonPanel* panel, std::initializer_list<QAction*> actions) {
        for (QAction* a : actions)
            panel->addSmallAction(a);
    };

    RibbonCategory* home = bar->addCategory(tr("主页"));
    RibbonPanel* panel = home->addPanel(tr("主页"));
    large(panel,
        {actionFileOpen, actionFileSave, actionFileBatchRead, actionFilePrintSetup, actionFilePrintPreview,
            actionFileExportToWord, actionFileExportToExcel, actionFileExportToPdf, actionFileExportToImage});

    panel = home->addPanel(tr("查看"));
    small(panel, {actionViewMarkLine});
    m_pFillComboBox = new QComboBox;
    m_pFillComboBox->setObjectName(QStringLiteral("cbbFillMode"));
    m_pFillComboBox->setToolTip(tr("填充模式"));
    const char* fillNames[] = {"正向填充", "反向填充", "双向填充", "不填充"};
    // The position is the mode: connectRibbonControls stores the index in nFillMode, so reordering
    // the names would change what a stored number means. The last, 3, is 不填充.
    for (int i = 0; i < 4; ++i)
        m_pFillComboBox->addItem(tr(fillNames[i]), i);
    fitComboWidth(m_pFillComboBox, 90);
    panel->addSmallWidget(m_pFillComboBox);
    small(panel, {actionViewAxisMode, actionEditSignalReverse});
    m_pAmpComboBox = new QComboBox;
    m_pAmpComboBox->setObjectName(QStringLiteral("cbbAmpType"));
    m_pAmpComboBox->setToolTip(tr("放大方式"));
    const char* ampNames[] = {"不放大", "线性放大", "指数放大", "对数放大"};
    // As with the fill modes, the index is what goes into nAmpType. Here 0 must remain 不放大,
    // because the factor field is locked on index 0.
    for (int i = 0; i < 4; ++i)
        m_pAmpComboBox->addItem(tr(ampNames[i]), i);
    fitComboWidth(m_pAmpComboBox, 70);
    panel->addSmallWidget(m_pAmpComboBox);
    m_pAmpFactorEdit = new QLineEdit(QStringLiteral("2.5"));
    m_pAmpFactorEdit->setObjectName(QStringLiteral("edtAmpFactor"));
    m_pAmpFactorEdit->setFixedWidth(70);
    m_pAmpFactorEdit->setToolTip(tr("放大系数"));
    // The box starts on its first item, 不放大, where a factor has no use. Choosing one of the types
    // 1 to 3 unlocks the field.
    m_pAmpFactorEdit->setReadOnly(true);
    panel->addSmallWidget(m_pAmpFactorEdit);
    large(panel, {actionEditExp});
    small(panel, {actionViewWaveMode, actionViewGrayMode, actionEditYExpand, actionEditYCompress});
    large(panel, {actionEditExpand, actionEditCompress});

    panel = home->addPanel(tr("分析"));
    small(panel,
        {actionAnalysisFFT, actionAnalysisFilter, actionAnalysisPhaseAna, actionAnalysisReflectExt,
            actionAnalysisIntegral, actionAnalysisDifferential});

    panel = home->addPanel(tr("模型"));
    large(panel,
        {actionModelHead, actionModelTail, actionModelFree, actionModelTube, actionModelFlawPro,
            actionModelFlawPos});
    small(panel, {actionModelFlawUndo, actionModelFlawRedo});
    large(panel, {actionModelCalcRate, actionModelModResult});

    panel = home->addPanel(tr("关于"));
    large(panel, {actionHelpAbout, actionHelpUpgrade});

    // The categories from here on repeat the home page's commands as large buttons; only
    // actionAnalysisFilterRef is new. The fill box, the amplification box and the factor field
    // stay on the home page, since a widget can have only one parent.
    RibbonCategory* category = bar->addCategory(tr("查看"));
    large(category->addPanel(tr("查看")),
        {actionEditYExpand, actionEditYCompress, actionEditExpand, actionEditCompress,
            actionEditSignalReverse, actionEditExp, actionViewAxisMode, actionViewWaveMode,
            actionViewGrayMode});

    category = bar->addCategory(tr("分析"));
    large(category->addPanel(tr("分析")),
        {actionAnalysisFFT, actionAnalysisFilter, actionAnalysisPhaseAna, actionAnalysisReflectExt,
            actionAnalysisIntegral, actionAnalysisDifferential, actionAnalysisFilterRef});

    category = bar->addCategory(tr("模型"));
    large(category->addPanel(tr("模型")),
        {actionModelHead, actionModelTail, actionModelFree, actionModelTube, actionModelFlawPro,
            actionModelFlawPos, actionModelFlawUndo, actionModelFlawRedo, actionModelCalcRate,
            actionModelModResult});

    category = bar->addCategory(tr("帮助"));
    large(category->addPanel(tr("帮助")), {actionHelpAbout, actionHelpUpgrade});

    bar->setRibbonStyle(RibbonBar::LooseTwoRowStyle);
    setRibbonTheme(RibbonTheme::Light);
    m_pToolBar->hide();
}

// Must follow createRibbon. Connecting only now also keeps the set-up quiet: adding the first item
// moves a box from index -1 to 0, which would otherwise already set a mode and amplify the waves.
void MainWindow::connectRibbonControls()
{
    // The fill box stands for all three controls, which createRibbon makes together.
    if (!m_pFillComboBox)
        return;
    connect(m_pFillComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        // A combo box reports -1 when nothing is selected; only the four modes 0 to 3 go further.
        if (index < 0 || index > 3)
            return;
        m_pSettings->nFillMode = index;
        setFillMode(index);
    });
    connect(m_pAmpComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        // Stored before the call below, which takes no argument and so is not told the new type.
        m_pSettings->nAmpType = index;
        m_pAmpFactorEdit->setReadOnly(index == 0);
        // The waves follow the type now chosen, 不放大 included: a model takes what is shown.
        on_actionEditExp_triggered();
    });
    connect(m_pAmpFactorEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // A field being typed ("", "-", "2.") holds no factor yet: the waves stay as they are.
        bool ok = false;
        // ok tells a typed 0 from a failed conversion, which also returns 0. The decimal sign is a
        // point whatever the system's language, so "2,5" is refused.
        const double factor = text.toDouble(&ok);
        if (!ok)
            return;
        // Each number on the way counts: typing 3.5 into an empty field amplifies with 3 first,
        // then with 3.5.
        m_pSettings->dAmpFactor = factor;
        on_actionEditExp_triggered();
    });
    connect(m_pAmpFactorEdit, &QLineEdit::editingFinished, this, [this] {
        // A field left without a number shows the factor the waves are amplified with.
        bool ok = false;
        m_pAmpFactorEdit->text().toDouble(&ok);
        // setText emits textChanged, so the slot above runs once more with the restored factor.
        // With 2.5 stored, a field left empty shows 2.5 again.
        if (!ok)
            m_pAmpFactorEdit->setText(QString::number(m_pSettings->dAmpFactor));
    });
}
