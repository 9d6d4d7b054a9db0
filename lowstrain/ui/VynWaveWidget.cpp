// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/VynWaveWidget.h"

#include "lowstrain/VynHeader.h"

#include <QLineEdit>

// Builds a form page of eight labelled line edits and fills the first four, the two filter limits
// and the two amplification settings, from a file header. As on the project page, finishRows()
// comes after the last row.
VynWaveWidget::VynWaveWidget(QWidget* parent)
    : VynFormPage(parent)
{
    m_pEdtLowPass = addEdit(tr("低通(Hz):"), QStringLiteral("edtLowPass"));
    m_pEdtHighPass = addEdit(tr("高通(Hz):"), QStringLiteral("edtHighPass"));
    m_pEdtExpAmp = addEdit(tr("指数放大:"), QStringLiteral("edtExpAmp"));
    m_pEdtAmpPos = addEdit(tr("放大位置:"), QStringLiteral("edtAmpPos"));
    m_pEdtPileHeadPos = addEdit(tr("桩头位置:"), QStringLiteral("edtPileHeadPos"));
    m_pEdtRange = addEdit(tr("应用范围:"), QStringLiteral("edtRange"));
    m_pEdtFreqLimit = addEdit(tr("频率上限(Hz):"), QStringLiteral("edtFreqLimit"));
    m_pEdtMainFreq = addEdit(tr("主频(Hz):"), QStringLiteral("edtMainFreq"));
    finishRows();
}

// Goes through setNumber() rather than setText(), since these header values are numbers. The other
// four edits are not touched.
void VynWaveWidget::setHeader(const VynHeader& header)
{
    setNumber(m_pEdtLowPass, header.lowPass());
    setNumber(m_pEdtHighPass, header.highPass());
    setNumber(m_pEdtExpAmp, header.expAmplification());
    setNumber(m_pEdtAmpPos, header.ampPosition());
}
