// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/ProjectInfoBlock.h"
#include "evaluation/ResultDescription.h"
#include "evaluation/ResultParams.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTextEdit;

// "测试结果及单体参数": the evaluation result of the model for the engineer to check and correct,
// and the description text the report prints. In computing mode it computes compactness and
// class from the picked ratio; in display mode it shows the stored ones. The main window owns
// one instance for its whole life: members that an opening does not fill keep their values.
//
// Use: setProjectType(), openFor() (or setParams() + fillControls()), exec(), and on Accepted
// confirmInto() the record and the project block.
class ZelResultAndReportDlg : public QDialog {
    Q_OBJECT
public:
    explicit ZelResultAndReportDlg(QWidget* parent = nullptr);

    // 0 bolt project: bolt-only controls shown; 1 cable project: hidden; others: unchanged.
    void setProjectType(int type);

    void setParams(const ResultParams& p); // keeps the rock class text, as openings do
    ResultParams params() const;

    // Takes the record and the block's switches into the members and fills the controls.
    void openFor(const ModelRecord& rec, const ProjectInfoBlock& block, bool bCalc);
    // Writes the confirmed values back (marks, classes, texts, design length, switches).
    MarkStatus confirmInto(ModelRecord& rec, ProjectInfoBlock& block) const;

    void fillControls();
    void updateDescription();
    void calcCompactness();

    // Why something will not be done as asked (shown in the dialog); empty when all is well.
    QString warningText() const;
    // A ratio outside 0 < R <= 1 or a compactness outside 0..100 %: the formula's values stand,
    // but they cannot be trusted; confirming asks first. Empty when both are within.
    QString rangeProblem() const;

    // How confirming with a range problem asks (true: store anyway). Tests answer without a box;
    // an empty hook asks with a message box.
    using ConfirmHook = std::function<bool(QWidget* parent, const QString& text)>;
    static void setConfirmHook(ConfirmHook hook);

private slots:
    void on_btnConfirm_clicked();
    void on_btnCancel_clicked();
    void on_checkBox_3_stateChanged(int arg1);
    void on_checkBox_5_toggled(bool checked);
    void on_lineEdit_5_textChanged(const QString& arg1);
    void on_lineEdit_6_textChanged(const QString& arg1);
    void on_lineEdit_7_textChanged(const QString& arg1);
    void on_lineEdit_9_textChanged(const QString& arg1);
    void on_comboBox_currentIndexChanged(int index);
    void on_comboBox_currentTextChanged(const QString& arg1);
    void on_comboBox_2_currentIndexChanged(int index);
    void on_comboBox_2_currentTextChanged(const QString& arg1);
    void on_comboBox_3_currentIndexChanged(int index);
    void on_pushButton_clicked();
    void on_textEdit_textChanged();

private:
    // The widgets, top to bottom (ZelResultAndReportDlgLayout.cpp).
    void buildLayout();
    QLayout* buildHead();
    void createFields();
    QLayout* buildParameterGrid();
    QLayout* buildDescriptionRow();
    QLayout* buildButtonRow();

    void fillBoltType();
    // What the description would be built from now: the members, the boxes and the combos' texts.
    DescriptionInput currentDescriptionInput() const;
    // The description kept (stored, or typed) was made from values that have changed since.
    bool descriptionIsStale() const;
    // A value the description or the warnings depend on changed: the warnings again.
    void valuesChanged();
    void updateWarning();
    void showRatioText();

    // The members the main window fills and takes back.
    float m_fCompactness = 0.0f;
    std::uint32_t m_nDiameter = 0;
    double m_dDesignLen = 0.0;
    QString m_strRatioText;
    QString m_strTestNo;
    QString m_strTestPos;
    QString m_strBoltType;
    double m_dExposedLen = 0.0;
    QString m_strDescription;
    QString m_strRockClass;
    double m_dAnchorLen = 0.0;
    double m_dReserved = 0.0;
    QString m_strInstallDate;
    QString m_strTestDate;
    std::array<std::uint8_t, 10> m_abItem{};
    std::uint8_t m_bInstallDate = 0;
    std::uint8_t m_bTestDate = 0;
    std::uint8_t m_bDateFlag3 = 0;
    std::uint8_t m_bCalc = 0;
    std::uint8_t m_nGrade = 3;
    std::uint8_t m_nRockClass = 0;
    std::uint8_t m_nBoltType = 0;
    float m_fRatio = 0.0f;
    float m_fMeasuredLen = 0.0f;
    std::uint8_t m_bCustomLen = 0;
    int m_nVoids = 0;
    std::int32_t m_nHeadPos = 0;
    double m_dK1 = 0.0;
    double m_dK2 = 0.0;
    EvaluationState m_evaluation = EvaluationState::None; // the record's, when opened

    // Whether the dialog shows a compactness and a class: one computed here, or one the record
    // holds. A model not evaluated, opened in display mode, shows neither.
    bool showsResult() const;

    // The values the description in the edit was made from: the record's at opening, the
    // dialog's at the last "刷新描述".
    DescriptionInput m_descBasis;

    // Set while fillControls writes the edits, so that their slots do not read back the
    // three-decimal texts over the exact values.
    bool m_bFilling = false;

    QTextEdit* m_textEdit2 = nullptr; // ratio text
    // The parameter grid; object names in brackets (the slots are connected by them).
    QLineEdit* m_editTestNo = nullptr; // lineEdit, read-only: it names the model
    QLineEdit* m_editTestPos = nullptr; // lineEdit_2
    QLineEdit* m_editInstallDate = nullptr; // lineEdit_3
    QLineEdit* m_editTestDate = nullptr; // lineEdit_4
    QLineEdit* m_editDesignLen = nullptr; // lineEdit_5, m
    QLineEdit* m_editMeasuredLen = nullptr; // lineEdit_6, m
    QLineEdit* m_editExposedLen = nullptr; // lineEdit_7, m
    QLineEdit* m_editAnchorLen = nullptr; // lineEdit_8, m, read-only
    QLineEdit* m_editDiameter = nullptr; // lineEdit_9, mm
    QLineEdit* m_editCompactness = nullptr; // lineEdit_10, %, read-only
    QCheckBox* m_checkInstallDate = nullptr; // checkBox_3
    QCheckBox* m_checkTestDate = nullptr; // checkBox_4
    QCheckBox* m_checkCustomLen = nullptr; // checkBox_14
    // The description items by DescriptionItem: checkBox_5 (设计长度) .. checkBox_13 (锚固等级).
    std::array<QCheckBox*, DescriptionItemCount> m_itemChecks{};
    QComboBox* m_comboBolt = nullptr; // comboBox
    QComboBox* m_comboRock = nullptr; // comboBox_2
    QComboBox* m_comboGrade = nullptr; // comboBox_3
    QLabel* m_labelDiameterUnit = nullptr;
    QTextEdit* m_textEdit = nullptr; // description
    QString m_strWarning; // shown in red under the ratio text
};
