// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

// Draws one low-strain wave: the trace across the plot, its zero line, the time axis under it and
// a caption above the trace. Without samples it draws only its notice (none unless set: the row
// shows its style-sheet background).
class VynSingleWaveAssistantWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLeft = 40;
    static constexpr int kTop = 2;
    static constexpr int kRight = 2;
    static constexpr int kBottom = 30;

    explicit VynSingleWaveAssistantWidget(QWidget* parent = nullptr);

    void setWave(const QVector<int>& samples, int intervalMicros, const QString& caption);
    void clear();
    // A line drawn in the middle while there are no samples (why there is no wave); empty for none.
    void setNotice(const QString& notice);
    QString notice() const { return m_strNotice; }
    const QVector<int>& samples() const { return m_samples; }
    QString caption() const { return m_strCaption; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<int> m_samples;
    int m_nIntervalMicros = 0;
    QString m_strCaption;
    QString m_strNotice;
};
