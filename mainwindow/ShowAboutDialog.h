// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;

// Help > About: product name, version and the maker, centred in a column. No buttons; it closes
// through the title bar or Escape.
class ShowAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit ShowAboutDialog(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_pProductLabel;
    QLabel* m_pVersionLabel;
    QLabel* m_pWebLabel;
    QLabel* m_pCompanyLabel;
};
