// SPDX-License-Identifier: GPL-3.0-or-later
// The widgets of the result dialog, top to bottom: ratio text with the grading table beside it,
// parameter grid, description with its refresh button, hint and buttons. Side by side the two
// top blocks and the last two rows leave the description room at 820 × 503 even with a 12 pt
// font. Object names are the ones the slots are connected by.
#include "evaluation/ui/ZelResultAndReportDlg.h"

#include "evaluation/QualityGrade.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

template <typename W> W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QLabel* cell(const QString& text, bool header = false)
{
    auto* l = new QLabel(text);
    l->setAlignment(Qt::AlignCenter);
    // a little smaller than the form: the table is a reference, not an input
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    f.setBold(header);
    l->setFont(f);
    return l;
}

} // namespace

void ZelResultAndReportDlg::buildLayout()
{
    setWindowTitle(tr("测试结果及单体参数"));
    resize(820, 503);
    setMaximumSize(1000, 550);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(9, 4, 9, 4);
    top->setSpacing(3);
    top->addLayout(buildHead());
    createFields();
    top->addLayout(buildParameterGrid());
    top->addLayout(buildDescriptionRow());

    m_textEdit = named(new QTextEdit, "textEdit");
    m_textEdit->setAcceptRichText(false);
    m_textEdit->setMinimumHeight(2 * fontMetrics().lineSpacing() + 8);
    top->addWidget(m_textEdit, 1);

    top->addLayout(buildButtonRow());
}

// The ratio text, and beside it the grading table the class follows (fixed text).
QLayout* ZelResultAndReportDlg::buildHead()
{
    auto* head = new QHBoxLayout;
    m_textEdit2 = named(new QTextEdit, "textEdit_2");
    m_textEdit2->setReadOnly(true);
    // as tall as the grading table beside it; room to spare goes to the description
    m_textEdit2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    head->addWidget(m_textEdit2, 1);

    auto* group = named(new QGroupBox(tr("质量评价标准")), "groupBox");
    auto* table = new QGridLayout(group);
    table->setContentsMargins(6, 0, 6, 2);
    table->setVerticalSpacing(0);
    static const char* const cells[5][3] = {
        {QT_TR_NOOP("质量分级"), QT_TR_NOOP("饱满度标准"), QT_TR_NOOP("长度标准")},
        {QT_TR_NOOP("Ⅰ类"), QT_TR_NOOP(">=90%"), QT_TR_NOOP(">95%")},
        {QT_TR_NOOP("Ⅱ类"), QT_TR_NOOP("80--90%"), QT_TR_NOOP(">95%")},
        {QT_TR_NOOP("Ⅲ类"), QT_TR_NOOP("75--80%"), QT_TR_NOOP(">95%")},
        {QT_TR_NOOP("Ⅳ类"), QT_TR_NOOP("<75%"), QT_TR_NOOP("或<95%")},
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            table->addWidget(cell(tr(cells[r][c]), r == 0), r, c);
    group->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    table->setHorizontalSpacing(18);
    head->addWidget(group);
    return head;
}

// The edits, check boxes and combo boxes of the parameter grid, with their initial texts.
void ZelResultAndReportDlg::createFields()
{
    const struct {
        QLineEdit** edit;
        const char* name;
        const char* text;
        bool readOnly;
    } edits[] = {
        // The test number names the model; anchored length and compactness are results that no
        // step reads back, so typing there would be silently lost.
        {&m_editTestNo, "lineEdit", "BQ001", true},
        {&m_editTestPos, "lineEdit_2", "", false},
        {&m_editInstallDate, "lineEdit_3", "", false},
        {&m_editTestDate, "lineEdit_4", "20160101", false},
        {&m_editDesignLen, "lineEdit_5", "4", false},
        {&m_editMeasuredLen, "lineEdit_6", "0.000", false},
        {&m_editExposedLen, "lineEdit_7", "0.000", false},
        {&m_editAnchorLen, "lineEdit_8", "0.000", true},
        {&m_editDiameter, "lineEdit_9", "0", false},
        {&m_editCompactness, "lineEdit_10", "90", true},
    };
    for (const auto& e : edits) {
        *e.edit = named(new QLineEdit(QString::fromUtf8(e.text)), e.name);
        (*e.edit)->setReadOnly(e.readOnly);
    }

    const struct {
        QCheckBox** box;
        const char* name;
        const char* text;
    } checks[] = {
        {&m_checkInstallDate, "checkBox_3", QT_TR_NOOP("安装日期")},
        {&m_checkTestDate, "checkBox_4", QT_TR_NOOP("检测日期")},
        {&m_itemChecks[ItemDesignLen], "checkBox_5", QT_TR_NOOP("设计长度")},
        {&m_itemChecks[ItemMeasuredLen], "checkBox_6", QT_TR_NOOP("实测长度")},
        {&m_itemChecks[ItemExposedLen], "checkBox_7", QT_TR_NOOP("外露长度")},
        {&m_itemChecks[ItemAnchorLen], "checkBox_8", QT_TR_NOOP("锚固长度")},
        {&m_itemChecks[ItemDiameter], "checkBox_9", QT_TR_NOOP("杆体直径")},
        {&m_itemChecks[ItemCompactness], "checkBox_10", QT_TR_NOOP("饱满度")},
        {&m_itemChecks[ItemBoltType], "checkBox_11", QT_TR_NOOP("锚杆类型")},
        {&m_itemChecks[ItemRockClass], "checkBox_12", QT_TR_NOOP("围岩等级")},
        {&m_itemChecks[ItemGrade], "checkBox_13", QT_TR_NOOP("锚固等级")},
        {&m_checkCustomLen, "checkBox_14", QT_TR_NOOP("自定义长度")},
    };
    for (const auto& c : checks)
        *c.box = named(new QCheckBox(tr(c.text)), c.name);

    m_comboBolt = named(new QComboBox, "comboBox");
    m_comboBolt->setEditable(true);
    // A typed text is the custom type's name, never a new item (its index would pass 6).
    m_comboBolt->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 0; i < kBoltTypeCount; ++i)
        m_comboBolt->addItem(boltTypeName(i));
    m_comboRock = named(new QComboBox, "comboBox_2");
    for (int i = 0; i < kRockClassCount; ++i)
        m_comboRock->addItem(rockClassName(i));
    m_comboGrade = named(new QComboBox, "comboBox_3");
    for (int i = 0; i < kGradeCount; ++i)
        m_comboGrade->addItem(gradeName(i));
}

// Seven rows: columns 0 to 2 the left item (control, edit, unit), 4 to 6 the right one.
QLayout* ZelResultAndReportDlg::buildParameterGrid()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    auto unit = [](const char* text) { return new QLabel(QString::fromUtf8(text)); };
    auto put = [grid](int row, int col, QWidget* label, QWidget* edit, QWidget* unitLabel) {
        grid->addWidget(label, row, col);
        if (edit)
            grid->addWidget(edit, row, col + 1);
        if (unitLabel)
            grid->addWidget(unitLabel, row, col + 2);
    };
    put(0, 0, new QLabel(tr("测试编号")), m_editTestNo, nullptr);
    put(0, 4, new QLabel(tr("测试位置")), m_editTestPos, nullptr);
    put(1, 0, m_checkInstallDate, m_editInstallDate, nullptr);
    put(1, 4, m_checkTestDate, m_editTestDate, nullptr);
    put(2, 0, m_itemChecks[ItemDesignLen], m_editDesignLen, unit("m"));
    put(2, 4, m_itemChecks[ItemMeasuredLen], m_editMeasuredLen, unit("m"));
    put(3, 0, m_itemChecks[ItemExposedLen], m_editExposedLen, unit("m"));
    put(3, 4, m_itemChecks[ItemAnchorLen], m_editAnchorLen, unit("m"));
    m_labelDiameterUnit = unit("mm");
    put(4, 0, m_itemChecks[ItemDiameter], m_editDiameter, m_labelDiameterUnit);
    put(4, 4, m_itemChecks[ItemCompactness], m_editCompactness, unit("%"));
    put(5, 0, m_itemChecks[ItemBoltType], m_comboBolt, nullptr);
    put(5, 4, m_itemChecks[ItemRockClass], m_comboRock, nullptr);
    put(6, 0, m_itemChecks[ItemGrade], m_comboGrade, nullptr);
    put(6, 4, m_checkCustomLen, nullptr, nullptr);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(5, 1);
    grid->setColumnMinimumWidth(2, 24);
    grid->setColumnMinimumWidth(3, 30);
    grid->setColumnMinimumWidth(6, 24);
    return grid;
}

QLayout* ZelResultAndReportDlg::buildDescriptionRow()
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("检测结果描述 (描述长度限于240个字符)")));
    row->addStretch(1);
    row->addWidget(named(new QPushButton(tr("刷新描述")), "pushButton"));
    return row;
}

// The hint shares the buttons' row.
QLayout* ZelResultAndReportDlg::buildButtonRow()
{
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(
        new QLabel(tr("评价内容可编辑修改，回车表示换行，要恢复点“刷新描述”。此内容在打印时有效。")), 1);
    // Return belongs to the edits (a new line in the description): confirming moves the marks,
    // so it takes a click, never a stray Return.
    for (auto [text, name] :
        {std::pair{QT_TR_NOOP("取消"), "btnCancel"}, std::pair{QT_TR_NOOP("确认"), "btnConfirm"}}) {
        auto* b = named(new QPushButton(tr(text)), name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    return buttons;
}
