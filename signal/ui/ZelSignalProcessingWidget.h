// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QRadioButton;

// The filter and velocity panel under the project lists: the velocities V1 and V2 of the bolt's
// free and anchored segments, and the cut-offs and mode of the digital filter. It keeps nothing but
// its widgets; every value leaves by signal and the main window decides what to do with it.
class ZelSignalProcessingWidget : public QWidget {
    Q_OBJECT

public:
    explicit ZelSignalProcessingWidget(QWidget* parent = nullptr);

    // The sampling rate of the wave on screen, against which the cut-offs are checked (0: none
    // known yet, only the sign and the order are checked).
    void setSampleRate(double fs) { m_dSampleRate = fs; }
    // What the last refused click said (in a warning box); empty after a click that went out.
    QString filterMessage() const { return m_strFilterMessage; }

signals:
    void sigEditFreeSegV(QString value);
    void sigEditConcreteSegV(QString value);
    void sigDoDigitalFilter(int nFreqLow, int nFreqHigh, int nMode);

private slots:
    void on_rbtnWaveSpeed_clicked();
    void on_rbtnLength_clicked();
    void on_btnFilter_clicked();

private:
    QLayout* buildVelocityGrid();
    QLayout* buildFilterGrid();

    QRadioButton* rbtnWaveSpeed = nullptr;
    QRadioButton* rbtnLength = nullptr;
    QLineEdit* edtFreeSegV = nullptr;
    QLineEdit* edtL1 = nullptr;
    QLineEdit* edtConcreteSegV = nullptr;
    QLineEdit* edtL2 = nullptr;
    QPushButton* btnFilter = nullptr;
    QPushButton* btnSetting = nullptr;
    QRadioButton* rbtnBandPass = nullptr;
    QRadioButton* rbtnBandStop = nullptr;
    QLineEdit* edtFreqLow = nullptr;
    QLineEdit* edtFreqHigh = nullptr;

    double m_dSampleRate = 0.0;
    // The cut-offs of the last click that went out, put back when a click is refused.
    QString m_strGoodLow;
    QString m_strGoodHigh;
    QString m_strFilterMessage;
};
