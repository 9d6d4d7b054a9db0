// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ui/PrinterSetupDialog.h"

#include "base/SettingsStore.h"
#include "datafiles/ProjectInfoBlock.h"
#include "report/ReportParams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <cstring>

namespace {

// Builds the print settings dialog in code and moves its values between the widgets, the settings
// store and a parameter file. The small helpers give each widget an object name, and the
// constructor connects the slots by those names once the groups exist. Project texts live in one
// fixed-size block inside the store: loading copies it into the edits, confirming copies the edits
// back and writes the block to the file, and importing reads such a file into the block and
// refills the edits. Font choices stay in their row until they are confirmed.
QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* text, bool checked = true)
{
    auto* c = new QCheckBox(QObject::tr(text), parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(checked);
    return c;
}

QComboBox* comboBox(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

// A view of the store's raw bytes, not a copy: writing through the reference changes the settings
// at once. Confirm writes the same bytes to the parameter file, so the layout of ProjectInfoBlock
// is also the file format.
ProjectInfoBlock& storeBlock()
{
    return *reinterpret_cast<ProjectInfoBlock*>(SettingsStore::instance()->projectBlock);
}

} // namespace

PrinterSetupDialog::PrinterSetupDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("打印参数设置"));
    resize(635, 395);
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left, 1);
    left->addLayout(buildHeaderFooterRows());
    left->addWidget(buildFontGroup());
    left->addWidget(buildSummaryGroup());
    left->addWidget(buildGridGroup());
    top->addWidget(buildProjectGroup(), 1);

    m_pHeaderText->setFocus();
    // Has to stay after the groups are built: it searches the existing children for object names
    // that match the on_name_signal slots. A widget created later, or renamed without its slot,
    // would silently stay unconnected.
    QMetaObject::connectSlotsByName(this);
}

QLayout* PrinterSetupDialog::buildHeaderFooterRows()
{
    auto* hf = new QGridLayout;
    auto* cbHeader = checkBox(this, "checkBox", "打印页眉", false);
    m_pHeaderText = lineEdit(this, "lineEdit");
    // Set by hand to agree with the unticked box, since the slot that follows the box is connected
    // only at the end of the constructor.
    m_pHeaderText->setEnabled(false);
    auto* cbbHeader = comboBox(this, "comboBox", {tr("左侧"), tr("居中"), tr("右侧")});
    cbbHeader->setCurrentIndex(1);
    auto* cbFooter = checkBox(this, "checkBox_2", "打印页脚", false);
    m_pFooterText = lineEdit(this, "lineEdit_2");
    m_pFooterText->setEnabled(false);
    auto* cbbFooter = comboBox(this, "comboBox_2", {tr("左侧"), tr("居中"), tr("右侧")});
    hf->addWidget(cbHeader, 0, 0);
    hf->addWidget(m_pHeaderText, 0, 1);
    hf->addWidget(cbbHeader, 0, 2);
    hf->addWidget(cbFooter, 1, 0);
    hf->addWidget(m_pFooterText, 1, 1);
    hf->addWidget(cbbFooter, 1, 2);
    return hf;
}

QGroupBox* PrinterSetupDialog::buildFontGroup()
{
    auto* fonts = new QGroupBox(tr("字体设置"), this);
    fonts->setObjectName(QStringLiteral("groupBox"));
    auto* fg = new QGridLayout(fonts);
    auto* l1 = new QLabel(tr("字体名称"), fonts);
    l1->setObjectName(QStringLiteral("label"));
    auto* l2 = new QLabel(tr("字体高度"), fonts);
    l2->setObjectName(QStringLiteral("label_2"));
    fg->addWidget(l1, 0, 1);
    fg->addWidget(l2, 0, 2);
    fg->setColumnStretch(1, 1);
    // Both arrays, the rows of m_fontRows and the keys of printFonts share one index, 0 to 4.
    // Reordering one of them alone would attach a font to the wrong part of the report.
    const char* rowTexts[] = {"页眉字体", "页脚字体", "坐标字体", "工程参数字体", "结果描述字体"};
    const char* buttonNames[]
        = {"pushButton", "pushButton_2", "pushButton_3", "pushButton_4", "pushButton_5"};
    const SettingsStore* st = SettingsStore::instance();
    for (int i = 0; i < 5; ++i) {
        FontRow& row = m_fontRows[i];
        row.button = new QPushButton(tr(rowTexts[i]), fonts);
        row.button->setObjectName(QLatin1String(buttonNames[i]));
        // Name and size edits alternate in the numbering: row 0 gets lineEdit_3 and lineEdit_4,
        // row 4 gets lineEdit_11 and lineEdit_12. The layout group continues at lineEdit_13, so a
        // further row here would clash with it.
        row.name = lineEdit(fonts, QStringLiteral("lineEdit_%1").arg(3 + 2 * i).toLatin1().constData());
        row.size = lineEdit(fonts, QStringLiteral("lineEdit_%1").arg(4 + 2 * i).toLatin1().constData());
        // Read-only, so the texts change only through chooseFont and confirm can read them back as
        // a face name and a number.
        row.name->setReadOnly(true);
        row.size->setReadOnly(true);
        // A row with no stored entry falls back to this face at 10 points.
        const auto entry
            = st->printFonts.value(qint16(i), qMakePair(QString::fromUtf8("微软雅黑"), qint16(10)));
        // The face the report really prints in: the Windows face the settings start with is not
        // on this machine, and naming it here would show a font nobody gets.
        const QString family = ReportParams::printFamily(entry.first);
        // Confirm saves this text, so the resolved face, not the stored name it came from, is what
        // goes back to the settings.
        row.name->setText(family);
        row.name->setCursorPosition(0); // the face's name from its start, whole in its tip
        row.name->setToolTip(family);
        row.size->setText(QString::number(entry.second));
        // A point size is two digits: the name gets the room.
        row.size->setMaximumWidth(row.size->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
        QFont f(family);
        // QFont accepts only point sizes above zero; for other values the sample keeps its default
        // size.
        if (entry.second > 0)
            f.setPointSize(entry.second);
        row.name->setFont(f);
        fg->addWidget(row.button, i + 1, 0);
        fg->addWidget(row.name, i + 1, 1);
        fg->addWidget(row.size, i + 1, 2);
    }
    return fonts;
}

QGroupBox* PrinterSetupDialog::buildGridGroup()
{
    auto* grid = new QGroupBox(tr("图像布局"), this);
    grid->setObjectName(QStringLiteral("groupBox_2"));
    auto* gg = new QGridLayout(grid);
    // Listed in grid order, each count followed by its gap, which is why the label numbers run 3,
    // 5, 4, 6.
    const struct {
        const char* name;
        const char* text;
    } labels[]
        = {{"label_3", "每页行数"}, {"label_5", "行间距"}, {"label_4", "每页列数"}, {"label_6", "列间距"}};
    QLabel* gl[4];
    for (int i = 0; i < 4; ++i) {
        gl[i] = new QLabel(tr(labels[i].text), grid);
        gl[i]->setObjectName(QLatin1String(labels[i].name));
    }
    // Confirm turns the chosen text itself into the number, so the items here and in the next box
    // must stay plain digits.
    m_pRows = comboBox(grid, "comboBox_3", {QStringLiteral("1"), QStringLiteral("2")});
    m_pCols = comboBox(grid, "comboBox_4", {QStringLiteral("1"), QStringLiteral("2")});
    auto* rowGap = lineEdit(grid, "lineEdit_13");
    auto* colGap = lineEdit(grid, "lineEdit_14");
    rowGap->setText(QStringLiteral("0"));
    colGap->setText(QStringLiteral("0"));
    gg->addWidget(gl[0], 0, 0);
    gg->addWidget(m_pRows, 0, 1);
    gg->addWidget(gl[1], 0, 2);
    gg->addWidget(rowGap, 0, 3);
    gg->addWidget(gl[2], 1, 0);
    gg->addWidget(m_pCols, 1, 1);
    gg->addWidget(gl[3], 1, 2);
    gg->addWidget(colGap, 1, 3);
    auto* confirm = new QPushButton(tr("确定"), grid);
    confirm->setObjectName(QStringLiteral("btnConfirm"));
    // Enter in the dialog confirms it.
    confirm->setDefault(true);
    auto* cancel = new QPushButton(tr("取消"), grid);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    gg->addWidget(confirm, 2, 1);
    gg->addWidget(cancel, 2, 3);
    return grid;
}

QGroupBox* PrinterSetupDialog::buildProjectGroup()
{
    auto* project = new QGroupBox(tr("工程参数"), this);
    project->setObjectName(QStringLiteral("groupBox_3"));
    auto* pg = new QGridLayout(project);
    auto* import = new QPushButton(tr("导入此前参数"), project);
    import->setObjectName(QStringLiteral("pushButton_6"));
    pg->addWidget(import, 0, 0);
    pg->addWidget(checkBox(project, "checkBox_3", "打印工程参数"), 0, 1);
    pg->addWidget(checkBox(project, "checkBox_4", "全选"), 0, 2);
    pg->addWidget(checkBox(project, "checkBox_5", "检测依据"), 1, 0);
    m_pStandard = comboBox(project, "comboBox_5",
        {QStringLiteral("DL/T 5424-2009"), QStringLiteral("JGJ/T 182-2009"),
            QStringLiteral("JTG/T 3671-2021")});
    // Editable, so that a standard outside the list can be typed, and so that loadProjectFields
    // can show any stored text: setCurrentText on a fixed list would ignore a text that is not
    // among the items.
    m_pStandard->setEditable(true);
    pg->addWidget(m_pStandard, 1, 1, 1, 2);
    using S = ProjectInfoBlock;
    // One line per project text: its tick box, caption, edit and the slot of the block that holds
    // it. A new field needs only a line here, because loading and saving both walk the list built
    // from this table.
    const struct {
        const char* check;
        const char* text;
        const char* edit;
        int slot;
    } fields[] = {
        {"checkBox_6", "工程名称", "lineEdit_15", S::ProjectName},
        {"checkBox_7", "项目名称", "lineEdit_16", S::ItemName},
        {"checkBox_8", "单元名称", "lineEdit_17", S::UnitName},
        {"checkBox_9", "仪器型号", "lineEdit_18", S::Instrument},
        {"checkBox_10", "施工单位", "lineEdit_19", S::Constructor},
        {"checkBox_11", "监理单位", "lineEdit_20", S::Supervisor},
        {"checkBox_12", "检测单位", "lineEdit_21", S::TestingOrg},
        {"checkBox_13", "报告编号", "lineEdit_22", S::ReportNo},
        {"checkBox_14", "检测人员", "lineEdit_23", S::Tester},
        {"checkBox_15", "解释人员", "lineEdit_24", S::Interpreter},
        {"checkBox_16", "校准人员", "lineEdit_25", S::Checker},
    };
    // Rows 0 and 1 are taken by the import line and the standard; the eleven fields fill rows 2 to
    // 12.
    int r = 2;
    for (const auto& f : fields) {
        pg->addWidget(checkBox(project, f.check, f.text), r, 0);
        QLineEdit* e = lineEdit(project, f.edit);
        pg->addWidget(e, r, 1, 1, 2);
        // The slot travels with its edit as a plain integer and is cast back to Slot when the text
        // is loaded or saved.
        m_projectEdits.append({f.slot, e});
        ++r;
    }
    return project;
}

// A path set on the dialog wins over the store's own; confirm and import both ask here, so they
// use the same file.
QString PrinterSetupDialog::paramFilePath() const
{
    return m_paramPath.isEmpty() ? SettingsStore::projectParamFilePath() : m_paramPath;
}

void PrinterSetupDialog::showMessage(MessageKind kind, const QString& title, const QString& text)
{
    ReportMessage::show(this, m_message, kind, title, text);
}

// Copies one way, from the store to the widgets, and overwrites whatever was typed but not
// confirmed.
void PrinterSetupDialog::loadProjectFields()
{
    const ProjectInfoBlock& b = storeBlock();
    m_pStandard->setCurrentText(b.text(ProjectInfoBlock::Standard));
    for (const auto& e : m_projectEdits)
        e.second->setText(b.text(ProjectInfoBlock::Slot(e.first)));
}

// Takes effect in two steps: first the settings in memory, which the next print or preview reads,
// then the parameter file for later imports. A failed write does not undo the first step.
void PrinterSetupDialog::on_btnConfirm_clicked()
{
    SettingsStore* st = SettingsStore::instance();
    st->nPrintRows = qint16(m_pRows->currentText().toShort());
    st->nPrintCols = qint16(m_pCols->currentText().toShort());
    for (int i = 0; i < 5; ++i)
        st->printFonts[qint16(i)]
            = qMakePair(m_fontRows[i].name->text(), qint16(m_fontRows[i].size->text().toShort()));
    // Cut between characters: a slot never ends in half an ideograph.
    ProjectInfoBlock& b = storeBlock();
    b.setText(ProjectInfoBlock::Standard, m_pStandard->currentText());
    for (const auto& e : m_projectEdits)
        b.setText(ProjectInfoBlock::Slot(e.first), e.second->text());
    applySummaryChoice();

    // Written beside and renamed, so that a failed write never leaves half a file behind.
    const QString path = paramFilePath();
    QSaveFile file(path);
    // The order matters: the folder must exist before the file can be opened, and commit is
    // reached only after the whole block was written. If an earlier step fails, the chain stops
    // and QSaveFile drops its temporary file, leaving an existing parameter file as it was.
    const bool ok = QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
        && file.write(reinterpret_cast<const char*>(&b), sizeof b) == qint64(sizeof b) && file.commit();
    if (!ok) {
        showMessage(ReportMessage::Critical, tr("错误"),
            tr("参数文件保存失败：%1\n本次设置已在打印和预览中生效，但下次无法导入。")
                .arg(QDir::toNativeSeparators(path)));
        // The dialog stays open, so the user can try again or cancel.
        return;
    }
    accept();
}

void PrinterSetupDialog::on_btnCancel_clicked()
{
    reject();
}

// Changes only what the given row, 0 to 4, displays; the settings follow on confirm. A cancelled
// choice leaves the row as it was.
void PrinterSetupDialog::chooseFont(int row)
{
    // From the print face: the font dialog lists only the faces this machine has.
    QFont initial(ReportParams::cjkPrintFace(), 12);
    QFont font;
    bool ok = false;
    // A chooser that has been set replaces the font dialog; both report through ok and font, so
    // the code below treats them alike.
    if (m_chooseFont) {
        ok = m_chooseFont(this, initial, font);
    } else {
        font = QFontDialog::getFont(&ok, initial, this, tr("选择字体"));
    }
    if (!ok)
        return;
    // The edit is drawn in the chosen face as a sample, while its text is the value that confirm
    // stores.
    m_fontRows[row].name->setFont(font);
    m_fontRows[row].name->setText(font.family());
    m_fontRows[row].name->setCursorPosition(0);
    m_fontRows[row].name->setToolTip(font.family());
    m_fontRows[row].size->setText(QString::number(font.pointSize()));
}

// This slot and the next four each pass the row their button was given in buildFontGroup:
// pushButton is row 0, pushButton_5 is row 4.
void PrinterSetupDialog::on_pushButton_clicked()
{
    chooseFont(0);
}
void PrinterSetupDialog::on_pushButton_2_clicked()
{
    chooseFont(1);
}
void PrinterSetupDialog::on_pushButton_3_clicked()
{
    chooseFont(2);
}
void PrinterSetupDialog::on_pushButton_4_clicked()
{
    chooseFont(3);
}
void PrinterSetupDialog::on_pushButton_5_clicked()
{
    chooseFont(4);
}

void PrinterSetupDialog::on_pushButton_6_clicked()
{
    // Exactly one project block: a shorter or longer file is not ours, and nothing changes.
    QFile file(paramFilePath());
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(sizeof(ProjectInfoBlock) + 1);
    if (!ProjectInfoBlock::fromFileBytes(bytes, storeBlock())) {
        showMessage(ReportMessage::Critical, tr("错误"), tr("参数导入失败，请重试！"));
        return;
    }
    // The block in the store has been replaced by now; the edits must follow, or the next confirm
    // would write their old texts over the import.
    loadProjectFields();
}

void PrinterSetupDialog::on_checkBox_stateChanged(int arg1)
{
    // The text can be edited only while its box is ticked; unticking disables the edit but keeps
    // what was typed.
    m_pHeaderText->setEnabled(arg1 == Qt::Checked);
}

void PrinterSetupDialog::on_checkBox_2_stateChanged(int arg1)
{
    m_pFooterText->setEnabled(arg1 == Qt::Checked);
}

void PrinterSetupDialog::on_checkBox_3_stateChanged(int) { }

void PrinterSetupDialog::on_checkBox_4_stateChanged(int) { }
