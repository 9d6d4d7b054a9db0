// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lowstrain/ui/VynFormPage.h"

class VynHeader;

// The "工程信息" tab: project name and test date from the header; the other rows have no source
// in the file and stay empty.
class VynProjectWidget : public VynFormPage {
    Q_OBJECT

public:
    explicit VynProjectWidget(QWidget* parent = nullptr);
    void setHeader(const VynHeader& header);

private:
    QLineEdit* m_pEdtProjectName;
    QLineEdit* m_pEdtBuildUnit;
    QLineEdit* m_pEdtTestUnit;
    QLineEdit* m_pEdtTester;
    QLineEdit* m_pEdtTestDate;
    QLineEdit* m_pEdtBuildDate;
};
