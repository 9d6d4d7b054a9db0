// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lowstrain/VynSpectrum.h"

#include <QString>
#include <QVector>
#include <QWidget>

// The amplitude spectrum of the current low-strain wave up to kMaxHz: the square root of its power
// spectrum, so that a peak reads in sample units, on an amplitude scale at the left; the caption
// stands above the plot. Empty (or its notice) until a wave is given.
class VynSpectrumWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr double kMaxHz = 2500.0; // pile echoes lie far below this
    static constexpr int kLeft = 40;
    static constexpr int kTop = 2; // the caption; the plot starts below it
    static constexpr int kRight = 12;
    static constexpr int kBottom = 30;

    explicit VynSpectrumWidget(QWidget* parent = nullptr);

    void setWave(const QVector<int>& samples, int intervalMicros, const QString& caption);
    // Clears the wave, its caption and the notice.
    void clear();
    // Drawn in the middle while there is no wave; empty for none.
    void setNotice(const QString& notice);
    QString notice() const { return m_strNotice; }
    const VynSpectrum& spectrum() const { return m_spectrum; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VynSpectrum m_spectrum;
    QString m_strCaption;
    QString m_strNotice;
};
