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

    auto* head = new QHBoxLayout;
    m_textEdit2 = named(new QTextEdit, "textEdit_2");
    m_textEdit2->setReadOnly(true);
    // as tall as the grading table beside it; room to spare goes to the description
    m_textEdit2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    head->addWidget(m_textEdit2, 1);

    // The grading table is fixed text: it is the standard the class follows.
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
    top->addLayout(head);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    static const char* const editNames[] = {nullptr, "lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4",
        "lineEdit_5", "lineEdit_6", "lineEdit_7", "lineEdit_8", "lineEdit_9", "lineEdit_10"};
    for (int i = 1; i <= 10; ++i)
        m_edits[i] = named(new QLineEdit, editNames[i]);
    static const char* const checkNames[] = {nullptr, nullptr, nullptr, "checkBox_3", "checkBox_4",
        "checkBox_5", "checkBox_6", "checkBox_7", "checkBox_8", "checkBox_9", "checkBox_10", "checkBox_11",
        "checkBox_12", "checkBox_13", "checkBox_14"};
    static const char* const checkTexts[] = {
        nullptr,
        nullptr,
        nullptr,
        QT_TR_NOOP("安装日期"),
        QT_TR_NOOP("检测日期"),
        QT_TR_NOOP("设计长度"),
        QT_TR_NOOP("实测长度"),
        QT_TR_NOOP("外露长度"),
        QT_TR_NOOP("锚固长度"),
        QT_TR_NOOP("杆体直径"),
        QT_TR_NOOP("饱满度"),
        QT_TR_NOOP("锚杆类型"),
        QT_TR_NOOP("围岩等级"),
        QT_TR_NOOP("锚固等级"),
        QT_TR_NOOP("自定义长度"),
    };
    for (int i = 3; i <= 14; ++i)
        m_checks[i] = named(new QCheckBox(tr(checkTexts[i])), checkNames[i]);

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

    m_edits[1]->setText(QStringLiteral("BQ001"));
    m_edits[4]->setText(QStringLiteral("20160101"));
    m_edits[5]->setText(QStringLiteral("4"));
    m_edits[6]->setText(QStringLiteral("0.000"));
    m_edits[7]->setText(QStringLiteral("0.000"));
    m_edits[8]->setText(QStringLiteral("0.000"));
    m_edits[9]->setText(QStringLiteral("0"));
    m_edits[10]->setText(QStringLiteral("90"));
    // The test number names the model; anchored length and compactness are results that no
    // step reads back, so typing there would be silently lost.
    m_edits[1]->setReadOnly(true);
    m_edits[8]->setReadOnly(true);
    m_edits[10]->setReadOnly(true);

    auto unit = [](const char* text) { return new QLabel(QString::fromUtf8(text)); };
    auto put = [grid](int row, int col, QWidget* label, QWidget* edit, QWidget* unitLabel) {
        grid->addWidget(label, row, col);
        if (edit)
            grid->addWidget(edit, row, col + 1);
        if (unitLabel)
            grid->addWidget(unitLabel, row, col + 2);
    };
    put(0, 0, new QLabel(tr("测试编号")), m_edits[1], nullptr);
    put(0, 4, new QLabel(tr("测试位置")), m_edits[2], nullptr);
    put(1, 0, m_checks[3], m_edits[3], nullptr);
    put(1, 4, m_checks[4], m_edits[4], nullptr);
    put(2, 0, m_checks[5], m_edits[5], unit("m"));
    put(2, 4, m_checks[6], m_edits[6], unit("m"));
    put(3, 0, m_checks[7], m_edits[7], unit("m"));
    put(3, 4, m_checks[8], m_edits[8], unit("m"));
    m_labelDiameterUnit = unit("mm");
    put(4, 0, m_checks[9], m_edits[9], m_labelDiameterUnit);
    put(4, 4, m_checks[10], m_edits[10], unit("%"));
    put(5, 0, m_checks[11], m_comboBolt, nullptr);
    put(5, 4, m_checks[12], m_comboRock, nullptr);
    put(6, 0, m_checks[13], m_comboGrade, nullptr);
    put(6, 4, m_checks[14], nullptr, nullptr);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(5, 1);
    grid->setColumnMinimumWidth(2, 24);
    grid->setColumnMinimumWidth(3, 30);
    grid->setColumnMinimumWidth(6, 24);
    top->addLayout(grid);

    auto* descRow = new QHBoxLayout;
    descRow->addWidget(new QLabel(tr("检测结果描述 (描述长度限于240个字符)")));
    descRow->addStretch(1);
    descRow->addWidget(named(new QPushButton(tr("刷新描述")), "pushButton"));
    top->addLayout(descRow);

    m_textEdit = named(new QTextEdit, "textEdit");
    m_textEdit->setAcceptRichText(false);
    m_textEdit->setMinimumHeight(2 * fontMetrics().lineSpacing() + 8);
    top->addWidget(m_textEdit, 1);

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
    top->addLayout(buttons);
}
