// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/VynProjectWidget.h"

#include "lowstrain/VynHeader.h"

#include <QLineEdit>

// Builds a form page of six labelled line edits and fills two of them from a file header. The
// constructor adds the rows and calls finishRows() last; setHeader() can then run as often as
// another header is picked.
VynProjectWidget::VynProjectWidget(QWidget* parent)
    : VynFormPage(parent)
{
    m_pEdtProjectName = addEdit(tr("工程名称:"), QStringLiteral("edtPileProjectName"));
    m_pEdtBuildUnit = addEdit(tr("施工单位:"), QStringLiteral("edtBuildUnit"));
    m_pEdtTestUnit = addEdit(tr("检测单位:"), QStringLiteral("edtTestUnit"));
    m_pEdtTester = addEdit(tr("检测人员:"), QStringLiteral("edtTester"));
    m_pEdtTestDate = addEdit(tr("检测日期:"), QStringLiteral("edtTestDate"));
    m_pEdtBuildDate = addEdit(tr("施工日期:"), QStringLiteral("edtBuildDate"));
    finishRows();
}

// Writes the name and the test date only; the other four edits are not touched here.
void VynProjectWidget::setHeader(const VynHeader& header)
{
    setText(m_pEdtProjectName, header.projectName());
    setText(m_pEdtTestDate, header.testDate());
}
