// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lowstrain/ui/VynFormPage.h"

class VynHeader;
struct VynVelocity;

// The "桩信息" tab: the pile and the acquisition settings, each row from its header field; the
// index fields as combo boxes of their names. Below the header's wave velocity, the velocity
// calibrated on the pile's toe echo and the site's mean of the calibrated piles.
class VynPileWidget : public VynFormPage {
    Q_OBJECT

public:
    explicit VynPileWidget(QWidget* parent = nullptr);
    void setHeader(const VynHeader& header);
    void setVelocity(const VynVelocity& velocity);

private:
    QLineEdit* m_pEdtPileNo;
    QComboBox* m_pCbbPileShape;
    QLineEdit* m_pEdtDiameter;
    QLineEdit* m_pEdtLength;
    QComboBox* m_pCbbConcrete;
    QLineEdit* m_pEdtVelocity;
    QLineEdit* m_pEdtCalibrated;
    QLineEdit* m_pEdtSiteVelocity;
    QLineEdit* m_pEdtSampleNum;
    QLineEdit* m_pEdtSampleInterval;
    QLineEdit* m_pEdtTrigger;
    QLineEdit* m_pEdtPointSource;
    QComboBox* m_pCbbSensor;
    QLineEdit* m_pEdtSensitivity;
    QComboBox* m_pCbbPileClass;
    QLineEdit* m_pEdtResultDesc;
    QLineEdit* m_pEdtRemarks;
};
