// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

// The small floating editor where the engineer picks the type and the degree of the next
// defects. The choice goes straight into the settings store; defects already made keep theirs.
class ZelFlawPropertyWidget : public QWidget {
    Q_OBJECT

public:
    // Deliberately parentless: a tool window that the main window places over its ribbon.
    ZelFlawPropertyWidget();
    ~ZelFlawPropertyWidget() override;

private slots:
    void on_cbbFlawType_currentIndexChanged(int index);
    void on_cbbFlawLevel_currentIndexChanged(int index);

private:
    QLabel* m_pTypeLabel = nullptr;
    QComboBox* m_pFlawType = nullptr;
    QLabel* m_pLevelLabel = nullptr;
    QComboBox* m_pFlawLevel = nullptr;
};
