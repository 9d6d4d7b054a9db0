// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/ui/ReportMessage.h"

#include <QDialog>
#include <QFont>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLayout;
class QLineEdit;
class QPushButton;

// File > Print setup: the five report fonts, the grid of cells per page and the twelve project
// fields of the head block and footer. "确定" puts them into the settings store and saves the
// project block to "projectparam.abc"; "导入此前参数" loads that file back. Built once and reused,
// so its widgets keep their state between runs; the project fields are reloaded before each run.
class PrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrinterSetupDialog(QWidget* parent = nullptr);

    // Fills the twelve project fields from the settings store's project block.
    void loadProjectFields();

    // Message boxes and the font dialog go through these, so that tests can answer them.
    using MessageKind = ReportMessage::Kind;
    void setMessageSink(ReportMessage::Sink sink) { m_message = std::move(sink); }
    // Returns true and sets font when the user picks one, starting from `initial`.
    using FontChooser = std::function<bool(QWidget* parent, const QFont& initial, QFont& font)>;
    void setFontChooser(FontChooser chooser) { m_chooseFont = std::move(chooser); }

    // Where "projectparam.abc" is read and written (the settings folder by default).
    void setParamFilePath(const QString& path) { m_paramPath = path; }
    QString paramFilePath() const;

private slots:
    void on_btnConfirm_clicked();
    void on_btnCancel_clicked();
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_5_clicked();
    void on_pushButton_6_clicked();
    void on_checkBox_stateChanged(int arg1);
    void on_checkBox_2_stateChanged(int arg1);
    void on_checkBox_3_stateChanged(int arg1);
    void on_checkBox_4_stateChanged(int arg1);

private:
    struct FontRow {
        QPushButton* button;
        QLineEdit* name;
        QLineEdit* size;
    };
    FontRow m_fontRows[5];
    QCheckBox* m_pSummaryPage = nullptr;
    QComboBox* m_pPassRule = nullptr;
    QComboBox* m_pRows = nullptr;
    QComboBox* m_pCols = nullptr;
    QComboBox* m_pStandard = nullptr;
    QLineEdit* m_pHeaderText = nullptr;
    QLineEdit* m_pFooterText = nullptr;
    // The eleven line-edit project fields by their slot in the block.
    QList<QPair<int, QLineEdit*>> m_projectEdits;
    ReportMessage::Sink m_message;
    FontChooser m_chooseFont;
    QString m_paramPath;

    // The construction's steps, top left to right.
    QLayout* buildHeaderFooterRows();
    QGroupBox* buildFontGroup();
    QGroupBox* buildGridGroup();
    // The report's first page 检测结果汇总 and the pass rule (PrinterSetupDialogSummary.cpp).
    QGroupBox* buildSummaryGroup();
    void applySummaryChoice();
    QGroupBox* buildProjectGroup();

    void chooseFont(int row);
    void showMessage(MessageKind kind, const QString& title, const QString& text);
};
