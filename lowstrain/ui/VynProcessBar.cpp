// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/VynProcessBar.h"

#include "lowstrain/VynPileTrace.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Makes a checkable button that belongs to no group yet; the constructor puts it in a
// QButtonGroup, which makes the choice exclusive.
QToolButton* pageButton(QWidget* parent, const QString& text, const QString& objectName)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setText(text);
    b->setCheckable(true);
    b->setAutoRaise(true);
    return b;
}

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// Builds the row and wires each control to a signal of the bar. The bar applies nothing itself:
// the owner takes the signals, works out the new state and hands it back through setPile, setPage,
// setDepthAxis and setPileCount, which are made not to echo those signals.
VynProcessBar::VynProcessBar(QWidget* parent)
    : QWidget(parent)
    , m_pBtnWave(pageButton(this, tr("波形"), QStringLiteral("btnVynWave")))
    , m_pBtnSpectrum(pageButton(this, tr("频谱"), QStringLiteral("btnVynSpectrum")))
    , m_pBtnCompare(pageButton(this, tr("对比"), QStringLiteral("btnVynCompare")))
    , m_pBtnTime(pageButton(this, tr("时间"), QStringLiteral("btnVynTime")))
    , m_pBtnDepth(pageButton(this, tr("长度"), QStringLiteral("btnVynDepth")))
    , m_pChkFilter(new QCheckBox(tr("滤波"), this))
    , m_pChkAmplify(new QCheckBox(tr("指数放大"), this))
    , m_pEdtAmpFactor(new QLineEdit(this))
    , m_pEdtAmpStart(new QLineEdit(this))
    , m_pChkAverage(new QCheckBox(tr("平均"), this))
    , m_pBtnBlows(new QToolButton(this))
    , m_pBlowsMenu(new QMenu(this))
{
    // Pages and axis have separate groups, so choosing one leaves the other alone. The ids 0, 1
    // and 2 are the page numbers that setPage takes.
    auto* pages = new QButtonGroup(this);
    pages->addButton(m_pBtnWave, 0);
    pages->addButton(m_pBtnSpectrum, 1);
    pages->addButton(m_pBtnCompare, 2);
    m_pBtnWave->setChecked(true);
    // idClicked follows a click but not setChecked, so setPage does not send sigPageChosen back to
    // its caller.
    connect(pages, &QButtonGroup::idClicked, this, &VynProcessBar::sigPageChosen);
    m_pBtnCompare->setToolTip(tr("文件夹中的几根桩上下排列，用同一深度坐标对比"));

    auto* axis = new QButtonGroup(this);
    axis->addButton(m_pBtnTime, 0);
    axis->addButton(m_pBtnDepth, 1);
    m_pBtnTime->setChecked(true);
    m_pBtnTime->setToolTip(tr("横轴为时间（ms，自记录起点）"));
    m_pBtnDepth->setToolTip(tr("横轴为深度（m）：x = c·t/2，t 自桩头起跳算起"));
    connect(axis, &QButtonGroup::idClicked, this, [this](int id) { emit sigDepthAxisChosen(id == 1); });

    m_pChkFilter->setObjectName(QStringLiteral("chkVynFilter"));
    m_pChkFilter->setToolTip(tr("按文件的高通、低通频率带通滤波"));
    m_pChkAmplify->setObjectName(QStringLiteral("chkVynAmplify"));
    m_pChkAmplify->setToolTip(tr("自放大位置起按指数放大，系数可改"));
    m_pChkAverage->setObjectName(QStringLiteral("chkVynAverage"));
    m_pChkAverage->setToolTip(tr("各击按桩头起跳对齐后的平均，画在各击之上"));
    // toggled also fires when code changes a box, which is why setPile has to block the boxes.
    for (QCheckBox* box : {m_pChkFilter, m_pChkAmplify, m_pChkAverage})
        connect(box, &QCheckBox::toggled, this, &VynProcessBar::emitSwitches);

    m_pEdtAmpFactor->setObjectName(QStringLiteral("edtVynAmpFactor"));
    m_pEdtAmpFactor->setToolTip(tr("指数放大系数（0 到 20），回车生效"));
    m_pEdtAmpFactor->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00")) + 14);
    m_pEdtAmpStart->setObjectName(QStringLiteral("edtVynAmpStart"));
    m_pEdtAmpStart->setToolTip(tr("放大起点：采样点序号，回车生效"));
    m_pEdtAmpStart->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 14);
    // editingFinished can come from losing focus as well as from Enter. The text goes out
    // unparsed; the receiver has to check it.
    connect(m_pEdtAmpFactor, &QLineEdit::editingFinished, this,
        [this] { emit sigAmpFactorEdited(m_pEdtAmpFactor->text()); });
    connect(m_pEdtAmpStart, &QLineEdit::editingFinished, this,
        [this] { emit sigAmpStartEdited(m_pEdtAmpStart->text()); });

    m_pBtnBlows->setObjectName(QStringLiteral("btnVynBlows"));
    m_pBtnBlows->setText(tr("击次"));
    m_pBtnBlows->setToolTip(tr("参与平均的各击；差异大的一击标有原因"));
    m_pBtnBlows->setPopupMode(QToolButton::InstantPopup);
    m_pBtnBlows->setMenu(m_pBlowsMenu);
    m_pBtnBlows->setAutoRaise(true);

    m_pBtnPrint = outputButton(tr("打印"), QStringLiteral("btnVynPrint"), &VynProcessBar::sigPrint);
    m_pBtnPdf = outputButton(tr("导出PDF"), QStringLiteral("btnVynPdf"), &VynProcessBar::sigExportPdf);

    auto* factorLabel = new QLabel(tr("系数"), this);
    auto* startLabel = new QLabel(tr("起点"), this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(4);
    // The order here is the order on screen, left to right. The list type is spelled out because
    // the elements are pointers to different widget classes.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pBtnWave, m_pBtnSpectrum, m_pBtnCompare,
             separator(this), m_pBtnTime, m_pBtnDepth, separator(this), m_pChkFilter, m_pChkAmplify,
             factorLabel, m_pEdtAmpFactor, startLabel, m_pEdtAmpStart, m_pChkAverage, m_pBtnBlows,
             separator(this), m_pBtnPrint, m_pBtnPdf})
        layout->addWidget(w);
    layout->addStretch(1);
}

// Builds a button whose menu offers the current pile or all piles. Print and PDF share it: the
// member pointer says which signal to emit, and its bool argument is false for the current pile
// and true for all.
QToolButton* VynProcessBar::outputButton(
    const QString& text, const QString& objectName, void (VynProcessBar::*signal)(bool))
{
    auto* b = new QToolButton(this);
    b->setObjectName(objectName);
    b->setText(text);
    b->setAutoRaise(true);
    b->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(b);
    QAction* one = menu->addAction(tr("当前桩"));
    one->setObjectName(objectName + QStringLiteral("One"));
    QAction* all = menu->addAction(tr("全部桩"));
    all->setObjectName(objectName + QStringLiteral("All"));
    connect(one, &QAction::triggered, this, [this, signal] { emit(this->*signal)(false); });
    connect(all, &QAction::triggered, this, [this, signal] { emit(this->*signal)(true); });
    // The text is made each time the menu opens, so it shows the latest count: with 12 piles,
    // 全部桩（12根，每桩一页）.
    connect(menu, &QMenu::aboutToShow, this,
        [this, all] { all->setText(tr("全部桩（%1根，每桩一页）").arg(m_nPileCount)); });
    b->setMenu(menu);
    return b;
}

// Sends all three states whichever box changed, so the receiver gets the complete set at once.
void VynProcessBar::emitSwitches()
{
    emit sigSwitchesEdited(m_pChkFilter->isChecked(), m_pChkAmplify->isChecked(), m_pChkAverage->isChecked());
}

void VynProcessBar::setPage(int page)
{
    // Any page other than 0 to 2 gives a null button and leaves the choice as it is.
    if (QToolButton* b = page == 0 ? m_pBtnWave
            : page == 1            ? m_pBtnSpectrum
            : page == 2            ? m_pBtnCompare
                                   : nullptr)
        b->setChecked(true);
}

// Checking one button makes the exclusive group uncheck the other. No click is involved, so
// sigDepthAxisChosen stays silent.
void VynProcessBar::setDepthAxis(bool depth)
{
    (depth ? m_pBtnDepth : m_pBtnTime)->setChecked(true);
}

void VynProcessBar::setPileCount(int count)
{
    m_nPileCount = count;
}

// Brings the switches, fields and blow menu in line with the trace. The menu is rebuilt from
// nothing on each call, so pointers to its earlier actions must not be kept.
void VynProcessBar::setPile(const VynPileTrace& trace)
{
    const VynProcessOptions& o = trace.options;
    {
        // Without the blockers, the first box to change would emit sigSwitchesEdited while the
        // others still showed the previous pile. They end with this scope, before the fields are
        // set.
        const QSignalBlocker a(m_pChkFilter), b(m_pChkAmplify), c(m_pChkAverage);
        m_pChkFilter->setChecked(o.bFilter);
        m_pChkAmplify->setChecked(o.bAmplify);
        m_pChkAverage->setChecked(o.bAverage);
    }
    // What is in force, so that a refused entry goes back to it.
    m_pEdtAmpFactor->setText(QString::number(o.dAmpFactor, 'g', 4));
    m_pEdtAmpStart->setText(QString::number(o.nAmpStart));
    // An empty file name means no pile: the two fields and the blow button are disabled, while the
    // check boxes stay usable.
    const bool pile = !trace.fileName.isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{m_pEdtAmpFactor, m_pEdtAmpStart, m_pBtnBlows})
        w->setEnabled(pile);

    m_pBlowsMenu->clear();
    const int blows = trace.raw.size();
    for (int b = 0; b < blows; ++b) {
        // value(b) gives a default check when there are fewer checks than raw blows, where at(b)
        // would be out of range.
        const VynBlowCheck& c = trace.processed.checks.value(b);
        QString text = tr("第%1击").arg(b + 1);
        if (c.bDeviating)
            text += tr("（%1）").arg(c.reason);
        QAction* a = m_pBlowsMenu->addAction(text);
        a->setCheckable(true);
        // Set before the connection below, so filling the menu emits no sigBlowKept. The box is
        // ticked for a kept blow, the reverse of the excluded list. The signal carries the index
        // from 0, while the label counts from 1: blow 0 reads 第1击.
        a->setChecked(!o.excluded.contains(b));
        connect(a, &QAction::toggled, this, [this, b](bool kept) { emit sigBlowKept(b, kept); });
    }
    // Excluded blows take precedence in the caption: 2 excluded and 1 deviating reads 击次（剔除2）;
    // with none excluded, the same pile reads 击次（1击差异大）.
    const int left = o.excluded.size();
    const int deviating = trace.processed.deviatingBlows().size();
    m_pBtnBlows->setText(left > 0 ? tr("击次（剔除%1）").arg(left)
            : deviating > 0       ? tr("击次（%1击差异大）").arg(deviating)
                                  : tr("击次"));
}
