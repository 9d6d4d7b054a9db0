// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The small stay-on-top window an output job reports to: its percentage, a bar, and the outcome
// ("操作成功！" / "操作失败！").
class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr);

    void resetProgress();
    void setPrompt(const QString& text);
    void setProgress(int percent);

    QString promptText() const;
    int progressValue() const;

private slots:
    void on_btnExit_clicked();

private:
    QLabel* m_pProgress = nullptr;
    QLabel* m_pPrompt = nullptr;
    QProgressBar* m_pBar = nullptr;
};
