// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lowstrain/ui/VynFormPage.h"

class VynHeader;

// The "波形信息" tab: the filter and amplification settings of the test; the last four rows have
// no source in the file and stay empty.
class VynWaveWidget : public VynFormPage {
    Q_OBJECT

public:
    explicit VynWaveWidget(QWidget* parent = nullptr);
    void setHeader(const VynHeader& header);

private:
    QLineEdit* m_pEdtLowPass;
    QLineEdit* m_pEdtHighPass;
    QLineEdit* m_pEdtExpAmp;
    QLineEdit* m_pEdtAmpPos;
    QLineEdit* m_pEdtPileHeadPos;
    QLineEdit* m_pEdtRange;
    QLineEdit* m_pEdtFreqLimit;
    QLineEdit* m_pEdtMainFreq;
};
