// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lowstrain/VynPlot.h"

#include <QString>
#include <QVector>
#include <QWidget>

// Draws one low-strain plot (VynPlotPainter): the traces, the amplitude scale, the time or depth
// axis, the toe mark and a caption. The cursor shows its read-out (time, depth, value) where the
// mouse is. Where the toe may be dragged, a press on its mark takes it and a release hands its new
// sample to sigToeMoved (Escape drops the drag). Other presses go to the wrapper. Without samples
// it draws only its notice (none unless set: the row shows its style-sheet background).
class VynSingleWaveAssistantWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLeft = 40;
    static constexpr int kTop = 2;
    static constexpr int kRight = 2;
    static constexpr int kBottom = 30;
    static constexpr int kGrip = 5; // pixels either side of the toe mark that take hold of it

    explicit VynSingleWaveAssistantWidget(QWidget* parent = nullptr);

    // A wave as the file holds it, on a time axis.
    void setWave(const QVector<int>& samples, int intervalMicros, const QString& caption);
    // A processed plot of a record whose samples are given.
    void setPlot(const VynPlot& plot, const QVector<int>& samples);
    void clear();
    // A line drawn in the middle while there are no samples (why there is no wave); empty for none.
    void setNotice(const QString& notice);
    void setToeDraggable(bool on);

    QString notice() const { return m_strNotice; }
    const QVector<int>& samples() const { return m_samples; }
    QString caption() const { return m_plot.caption; }
    const VynPlot& plot() const { return m_plot; }
    bool isDraggingToe() const { return m_bDragging; }
    // The x position of a sample and the sample under an x position, as painted now.
    double xOfSample(double sample) const;
    double sampleOfX(double x) const;

signals:
    void sigToeMoved(double sample);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool nearToe(double x) const;
    void endDrag(bool keep);

    VynPlot m_plot;
    QVector<int> m_samples;
    QString m_strNotice;
    bool m_bToeDraggable = false;
    bool m_bDragging = false;
    double m_dToeBeforeDrag = -1.0;
    QString m_strToeLabel; // the label while the toe is not dragged
};
