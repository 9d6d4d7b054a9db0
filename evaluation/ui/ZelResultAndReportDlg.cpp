// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/ui/ZelResultAndReportDlg.h"

#include "evaluation/Compactness.h"
#include "evaluation/QualityGrade.h"
#include "evaluation/ResultDescription.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

#include <QTextCodec>
#include <QTextCursor>

#include <cmath>

namespace {
// Keeps a model's result in members, mirrors them in the controls and hands them back as
// ResultParams. openFor loads the members and fillControls writes them to the widgets with
// m_bFilling set; after that, slots carry edits into the members and rebuild the warnings. The
// check boxes and some edits have no such slot and are collected only when the engineer confirms,
// so confirmInto must follow an accepted dialog. The description remembers the values it was built
// from, which lets the warnings tell when it no longer fits.
int gb18030Size(const QString& text)
{
    static QTextCodec* codec = QTextCodec::codecForName("GB18030");
    // The storage limit is in bytes, not characters: 121 common Chinese characters take two bytes
    // each, 242 in all.
    return int(codec->fromUnicode(text).size());
}
} // namespace

ZelResultAndReportDlg::ZelResultAndReportDlg(QWidget* parent)
    : QDialog(parent)
    , m_strRockClass(rockClassName(0))
{
    // The widgets must exist before connectSlotsByName looks for them. The item boxes are
    // connected by hand because valuesChanged does not follow the naming pattern.
    buildLayout();
    QMetaObject::connectSlotsByName(this);
    for (QCheckBox* item : m_itemChecks)
        connect(item, &QCheckBox::toggled, this, &ZelResultAndReportDlg::valuesChanged);
    fillControls();
}

void ZelResultAndReportDlg::setProjectType(int type)
{
    if (type != 0 && type != 1)
        return;
    const bool show = type == 0;
    const QList<QWidget*> boltOnly
        = {m_comboBolt, m_checkCustomLen, m_itemChecks[ItemBoltType], m_itemChecks[ItemDiameter],
            m_editDiameter, m_itemChecks[ItemRockClass], m_comboRock, m_labelDiameterUnit};
    // Hiding a box does not untick it; confirming still reads the hidden items.
    for (QWidget* w : boltOnly)
        w->setVisible(show);
}

// Changes members only. The widgets show the previous opening until fillControls runs.
void ZelResultAndReportDlg::setParams(const ResultParams& p)
{
    m_fCompactness = p.fCompactness;
    m_nDiameter = p.nDiameter;
    m_dDesignLen = p.dDesignLen;
    m_strTestNo = p.strTestNo;
    m_strTestPos = p.strTestPos;
    m_strBoltType = p.strBoltType;
    m_dExposedLen = p.dExposedLen;
    m_strDescription = p.strDescription;
    m_dAnchorLen = p.dAnchorLen;
    m_dReserved = p.dReserved;
    m_strInstallDate = p.strInstallDate;
    m_strTestDate = p.strTestDate;
    m_abItem = p.abItem;
    m_bInstallDate = p.bInstallDate;
    m_bTestDate = p.bTestDate;
    m_bDateFlag3 = p.bDateFlag3;
    m_bCalc = p.bCalc ? 1 : 0;
    m_nGrade = p.nGrade;
    m_nRockClass = p.nRockClass;
    m_nBoltType = p.nBoltType;
    m_fRatio = p.fRatio;
    m_fMeasuredLen = p.fMeasuredLen;
    m_bCustomLen = p.bCustomLen;
    m_nVoids = p.nVoids;
    m_nHeadPos = p.nHeadPos;
    m_dK1 = p.dK1;
    m_dK2 = p.dK2;
    m_evaluation = p.state;
}

ResultParams ZelResultAndReportDlg::params() const
{
    ResultParams p;
    p.fCompactness = m_fCompactness;
    p.nDiameter = m_nDiameter;
    p.dDesignLen = m_dDesignLen;
    p.strTestNo = m_strTestNo;
    p.strTestPos = m_strTestPos;
    p.strBoltType = m_strBoltType;
    p.dExposedLen = m_dExposedLen;
    p.strDescription = m_strDescription;
    p.strRockClass = m_strRockClass;
    p.dAnchorLen = m_dAnchorLen;
    p.dReserved = m_dReserved;
    p.strInstallDate = m_strInstallDate;
    p.strTestDate = m_strTestDate;
    p.abItem = m_abItem;
    p.bInstallDate = m_bInstallDate;
    p.bTestDate = m_bTestDate;
    p.bDateFlag3 = m_bDateFlag3;
    p.bCalc = m_bCalc != 0;
    p.nGrade = m_nGrade;
    p.nRockClass = m_nRockClass;
    p.nBoltType = m_nBoltType;
    p.fRatio = m_fRatio;
    p.fMeasuredLen = m_fMeasuredLen;
    p.bCustomLen = m_bCustomLen;
    p.nVoids = m_nVoids;
    p.nHeadPos = m_nHeadPos;
    p.dK1 = m_dK1;
    p.dK2 = m_dK2;
    p.state = m_evaluation;
    return p;
}

void ZelResultAndReportDlg::openFor(const ModelRecord& rec, const ProjectInfoBlock& block, bool bCalc)
{
    // The stored values as the edits show them, so that rounding alone never reads as a change.
    ResultParams stored = resultParamsFromRecord(rec, block, false);
    // Both lengths reach a description by way of their edits: the exposed length through its slot,
    // the measured one in currentDescriptionInput. The basis is rounded alike.
    stored.dExposedLen = throughEdit(stored.dExposedLen);
    stored.fMeasuredLen = throughEdit(stored.fMeasuredLen);
    // Taken with bCalc false, so it reflects what the record held. It has to be set before
    // fillControls, which keeps it beside a stored description.
    m_descBasis = descriptionInput(stored);
    setParams(resultParamsFromRecord(rec, block, bCalc));
    qDebug() << "bCustomLen:" << m_bCustomLen;
    fillControls();
}

MarkStatus ZelResultAndReportDlg::confirmInto(ModelRecord& rec, ProjectInfoBlock& block) const
{
    // Reads members, not widgets, so whatever on_btnConfirm_clicked has not collected would be
    // missing here.
    return writeBackResult(params(), rec, block);
}

void ZelResultAndReportDlg::fillBoltType()
{
    if (m_nBoltType == kCustomBoltType) {
        // Choosing index 6 shows its item text first; the stored name goes over it.
        const QString custom = m_strBoltType;
        // This fires on_comboBox_currentTextChanged, which overwrites m_strBoltType with the
        // item's text; the copy taken above survives.
        m_comboBolt->setCurrentIndex(kCustomBoltType);
        m_comboBolt->setEditText(custom);
    } else if (m_nBoltType < kBoltTypeCount) {
        m_comboBolt->setCurrentIndex(m_nBoltType);
        // a text typed at the last opening must not linger over the item
        m_comboBolt->setEditText(m_comboBolt->itemText(m_nBoltType));
    }
    // An unknown stored index selects nothing and passes through unchanged.
}

void ZelResultAndReportDlg::fillControls()
{
    // Changing the flags re-creates the window and forgets its size; keep the one it has.
    const QSize keep = size();
    setWindowFlags(Qt::Tool);
    resize(keep);
    m_bFilling = true;

    // A class beyond the list leaves the combo box alone, and the member keeps the unknown value
    // for the way back.
    if (m_nRockClass < kRockClassCount)
        m_comboRock->setCurrentIndex(m_nRockClass);
    if (m_nGrade < kGradeCount)
        m_comboGrade->setCurrentIndex(m_nGrade);
    fillBoltType();
    // Unchanged indexes emit nothing, so take the shown texts over here.
    if (m_nBoltType < kBoltTypeCount)
        m_strBoltType = m_comboBolt->currentText();
    if (m_nRockClass < kRockClassCount)
        m_strRockClass = m_comboRock->currentText();

    m_strRatioText = tr("锚杆底端与顶端的声幅比值为: ")
        + QStringLiteral("%1\n").arg(double(m_fRatio), 0, 'f', 3)
        + tr("请根据顶端与底端声幅比值，并结合围岩类型及其他条件确定锚固密实度及锚固等级!");
    if (!showsResult())
        m_strRatioText += tr("\n此模型未评定：请用“计算密实度”拾取顶端与底端声幅后计算饱满度及锚固等级。");

    // Runs before the length edits are written. Their slots call it again during filling, but with
    // m_bFilling set they leave the exact members in place.
    calcCompactness();

    m_editTestNo->setText(m_strTestNo);
    m_editTestPos->setText(m_strTestPos);
    m_editInstallDate->setText(m_strInstallDate);
    m_editTestDate->setText(m_strTestDate);
    m_editDesignLen->setText(QString::number(m_dDesignLen, 'f', 3));
    m_editDiameter->setText(QString::number(m_nDiameter));
    m_editExposedLen->setText(QString::number(m_dExposedLen, 'f', 3));
    m_editAnchorLen->setText(QString::number(m_dAnchorLen, 'f', 3));
    m_editMeasuredLen->setText(QString::number(double(m_fMeasuredLen), 'f', 3));

    // The boxes first: the description is built from what they show.
    for (int i = 0; i < DescriptionItemCount; ++i)
        m_itemChecks[size_t(i)]->setChecked(m_abItem[size_t(i)] != 0);
    m_checkInstallDate->setChecked(m_bInstallDate != 0);
    m_checkTestDate->setChecked(m_bTestDate != 0);
    m_checkCustomLen->setChecked(m_bCustomLen != 0);
    // A stored description, perhaps written by hand, is shown as it is; "刷新描述" rebuilds it.
    // It was made from the values the record held (openFor), not from a result computed now.
    const QString stored = m_strDescription;
    // updateDescription replaces both m_strDescription and m_descBasis, hence the two copies. It
    // runs even when a stored text will be put back, because it also settles m_fCompactness and,
    // if that item is ticked, the anchor length edit.
    const DescriptionInput basis = m_descBasis;
    updateDescription();
    if (!stored.isEmpty()) {
        m_textEdit->setPlainText(stored);
        m_descBasis = basis;
    }

    m_bFilling = false;
    m_strWarning.clear();
    // An empty edit gets updateWarning past its early return, so the new ratio text appears even
    // when there is no warning.
    m_textEdit2->clear();
    updateWarning();
}

bool ZelResultAndReportDlg::showsResult() const
{
    return confirmedState(params()) != EvaluationState::None;
}

void ZelResultAndReportDlg::calcCompactness()
{
    // In display mode, or with a ratio that is not finite, the stored figures stay. In computing
    // mode each edit of the design or measured length comes through here, so a class chosen by
    // hand lasts only until the next such edit.
    if (m_bCalc && std::isfinite(m_fRatio)) {
        const CompactnessResult r = computeCompactness(m_fRatio, m_fMeasuredLen, m_dDesignLen);
        m_fCompactness = r.fCompactness;
        m_nGrade = std::uint8_t(r.nGrade);
    }
    if (!showsResult()) {
        // The record's figures are what reading the data file left (90 %, Ⅰ类): nobody's result.
        // They pass through unchanged; the dialog shows none.
        m_comboGrade->setCurrentIndex(-1);
        m_editCompactness->clear();
        return;
    }
    if (m_nGrade < kGradeCount)
        m_comboGrade->setCurrentIndex(m_nGrade);
    // Formatting without decimals rounds: unfloored, 89.6 would be shown as 90.
    m_fCompactness = floorCompactness(m_fCompactness);
    m_editCompactness->setText(QString::number(double(m_fCompactness), 'f', 0));
}

DescriptionInput ZelResultAndReportDlg::currentDescriptionInput() const
{
    ResultParams p = params();
    // p is a copy, so the member keeps its value. Text that is not a number reads as 0.
    p.fMeasuredLen = m_editMeasuredLen->text().toFloat();
    DescriptionInput in = descriptionInput(p);
    // m_abItem is brought up to date only on confirming; until then the boxes hold the current
    // choice.
    for (int i = 0; i < DescriptionItemCount; ++i)
        in.items[size_t(i)] = m_itemChecks[size_t(i)]->isChecked();
    // The names as the combo boxes show them.
    in.strBoltType = m_strBoltType;
    in.strRockClass = m_strRockClass;
    in.strGrade = m_comboGrade->currentText();
    return in;
}

bool ZelResultAndReportDlg::descriptionIsStale() const
{
    if (m_strDescription.isEmpty())
        return false;
    const DescriptionInput now = currentDescriptionInput();
    DescriptionInput basis = m_descBasis;
    // With the same items on both sides, ticking or unticking a box does not by itself make the
    // text stale.
    basis.items = now.items;
    // Comparing the built texts instead of the values ignores changes that leave no trace in the
    // wording, such as one lost in rounding.
    return buildDescription(basis).strText != buildDescription(now).strText;
}

void ZelResultAndReportDlg::updateDescription()
{
    // From here on the member holds the three-decimal value of the edit: 2.49871 becomes 2.499.
    m_fMeasuredLen = m_editMeasuredLen->text().toFloat();
    const DescriptionInput in = currentDescriptionInput();
    const Description d = buildDescription(in);
    if (in.items[ItemAnchorLen])
        m_editAnchorLen->setText(QString::number(double(d.fAnchorLen), 'f', 3));
    m_fCompactness = d.fCompactness;
    // Set before the text: setPlainText triggers on_textEdit_textChanged, whose staleness check
    // would otherwise compare against the old basis.
    m_descBasis = in;
    m_textEdit->setPlainText(d.strText); // through on_textEdit_textChanged into m_strDescription
}

QString ZelResultAndReportDlg::warningText() const
{
    return m_strWarning;
}

static ZelResultAndReportDlg::ConfirmHook& confirmHook()
{
    // One hook shared by all instances, created on first use.
    static ZelResultAndReportDlg::ConfirmHook hook;
    return hook;
}

void ZelResultAndReportDlg::setConfirmHook(ConfirmHook hook)
{
    confirmHook() = std::move(hook);
}

QString ZelResultAndReportDlg::rangeProblem() const
{
    QStringList why;
    // A ratio that is no number is said by ratioProblem: nothing was computed from it.
    if (m_bCalc && std::isfinite(m_fRatio) && !(m_fRatio > 0.0f && m_fRatio <= 1.0f))
        why << tr("声幅比%1不在 0 < R ≤ 1 范围内，").arg(double(m_fRatio), 0, 'f', 3);
    if (showsResult() && (!std::isfinite(m_fCompactness) || m_fCompactness < 0.0f || m_fCompactness > 100.0f))
        why << tr("密实度%1%不在0～100%范围内，").arg(double(m_fCompactness), 0, 'f', 1);
    if (why.isEmpty())
        return QString();
    // Each fragment above ends in a comma, so joining them without a separator and adding this
    // ending gives one sentence.
    return why.join(QString()) + tr("计算结果不可信，请检查拾取的声幅。");
}

void ZelResultAndReportDlg::showRatioText()
{
    // Replaces the whole document, which also removes the red warning of the previous call.
    m_textEdit2->setPlainText(m_strRatioText);
    if (m_strWarning.isEmpty())
        return;
    QTextCursor cursor(m_textEdit2->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat red;
    red.setForeground(QColor(0xc0, 0, 0));
    cursor.insertText(QStringLiteral("\n") + m_strWarning, red);
}

void ZelResultAndReportDlg::updateWarning()
{
    QStringList why;
    if (m_bCalc)
        why << ratioProblem(m_fRatio);
    why << rangeProblem();
    ResultParams p = params();
    p.fMeasuredLen = m_editMeasuredLen->text().toFloat(); // what confirming will read
    MarkPositions pos;
    why << markStatusText(previewMarks(p, pos));
    if (descriptionIsStale())
        why << tr("检测结果描述仍按原来的数值写成，与现在的结果不符：请点“刷新描述”更新。");
    // Only warns; the text stays as typed in the dialog.
    if (gb18030Size(m_strDescription) > kDescriptionBytes)
        why << tr("描述超过240字节，保存时超出部分将被截去。");
    // Checks that found nothing contribute empty strings. Dropping them avoids stray spaces and
    // leaves the text empty when all is well.
    why.removeAll(QString());
    const QString text = why.join(QLatin1Char(' '));
    // Skips rewriting the edit when an input changed but the warning did not. The second condition
    // lets the first display after an opening through.
    if (text == m_strWarning && !m_textEdit2->toPlainText().isEmpty())
        return;
    m_strWarning = text;
    showRatioText();
}

void ZelResultAndReportDlg::on_btnConfirm_clicked()
{
    // No slot carries these boxes, the test position or the dates into the members, so they are
    // collected here.
    for (int i = 0; i < DescriptionItemCount; ++i)
        m_abItem[size_t(i)] = m_itemChecks[size_t(i)]->isChecked() ? 1 : 0;
    m_bInstallDate = m_checkInstallDate->isChecked() ? 1 : 0;
    m_bTestDate = m_checkTestDate->isChecked() ? 1 : 0;
    m_bCustomLen = m_checkCustomLen->isChecked() ? 1 : 0;
    m_strTestPos = m_editTestPos->text();
    m_strInstallDate = m_editInstallDate->text();
    m_strTestDate = m_editTestDate->text();
    m_fMeasuredLen = m_editMeasuredLen->text().toFloat();
    // Checked only after the edits are collected. The members keep those values if the engineer
    // declines, but the record is untouched.
    const QString problem = rangeProblem();
    if (!problem.isEmpty()) {
        const QString text = problem + tr("\n仍然确认并写入这些结果吗？");
        bool go = false;
        if (confirmHook()) {
            go = confirmHook()(this, text);
        } else {
            QMessageBox box(QMessageBox::Warning, tr("确认结果"), text, QMessageBox::NoButton, this);
            QPushButton* yes = box.addButton(tr("是"), QMessageBox::YesRole);
            QPushButton* no = box.addButton(tr("否"), QMessageBox::NoRole);
            // Enter picks "no", and closing the box without a choice counts as "no" too, since
            // only the yes button sets go.
            box.setDefaultButton(no);
            box.exec();
            go = box.clickedButton() == yes;
        }
        if (!go)
            return; // the dialog stays open; the record takes nothing until it is accepted
    }
    accept();
}

void ZelResultAndReportDlg::on_btnCancel_clicked()
{
    reject();
}

void ZelResultAndReportDlg::on_checkBox_3_stateChanged(int) { }

void ZelResultAndReportDlg::on_checkBox_5_toggled(bool) { }

void ZelResultAndReportDlg::on_lineEdit_5_textChanged(const QString& arg1)
{
    // Text that is not a number gives 0, so an emptied edit means a design length of 0.
    if (!m_bFilling)
        m_dDesignLen = arg1.toDouble();
    calcCompactness();
    valuesChanged();
}

void ZelResultAndReportDlg::on_lineEdit_6_textChanged(const QString& arg1)
{
    if (!m_bFilling)
        m_fMeasuredLen = arg1.toFloat();
    calcCompactness();
    valuesChanged();
}

void ZelResultAndReportDlg::on_lineEdit_7_textChanged(const QString& arg1)
{
    // Unlike the other lengths this one is also taken while filling, so a changed text leaves the
    // three-decimal value in the member: 0.12345 becomes 0.123.
    m_dExposedLen = arg1.toDouble();
    valuesChanged();
}

void ZelResultAndReportDlg::on_lineEdit_9_textChanged(const QString& arg1)
{
    if (!m_bFilling)
        m_nDiameter = arg1.toUInt();
    valuesChanged();
}

void ZelResultAndReportDlg::on_comboBox_currentIndexChanged(int index)
{
    // -1 means no selection; cast to uint8 it would become 255.
    if (index >= 0)
        m_nBoltType = std::uint8_t(index);
}

void ZelResultAndReportDlg::on_comboBox_currentTextChanged(const QString& arg1)
{
    // Receives typed names as well as chosen items, which is how a custom bolt name gets into the
    // member.
    m_strBoltType = arg1;
    valuesChanged();
}

void ZelResultAndReportDlg::on_comboBox_2_currentIndexChanged(int index)
{
    if (index >= 0)
        m_nRockClass = std::uint8_t(index);
}

void ZelResultAndReportDlg::on_comboBox_2_currentTextChanged(const QString& arg1)
{
    m_strRockClass = arg1;
    valuesChanged();
}

void ZelResultAndReportDlg::on_comboBox_3_currentIndexChanged(int index)
{
    // calcCompactness sets -1 to show that there is no result; the record's class must survive
    // that.
    if (index >= 0)
        m_nGrade = std::uint8_t(index);
    valuesChanged();
}

void ZelResultAndReportDlg::valuesChanged()
{
    // While the dialog fills itself the values are the opening's; fillControls ends with a check.
    if (!m_bFilling && m_textEdit)
        updateWarning();
}

void ZelResultAndReportDlg::on_pushButton_clicked()
{
    updateDescription();
}

void ZelResultAndReportDlg::on_textEdit_textChanged()
{
    // Typed, rebuilt and restored texts all arrive here, during filling as well. updateWarning
    // writes only to m_textEdit2, so it does not trigger this slot again.
    m_strDescription = m_textEdit->toPlainText();
    if (!m_bFilling)
        updateWarning();
}
