// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/VynSingleWaveAssistantWidget.h"

#include "lowstrain/VynPlotPainter.h"
#include "lowstrain/ui/VynPlotPaint.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

// Shows one plot and handles the mouse on it: a cursor that follows the pointer and a toe mark
// that can be dragged. setWave() wraps raw samples into a plot and hands it to setPlot(), which
// replaces the state that painting and mouse handling share. A drag runs from press through move
// to release, changes the toe inside the stored plot, and ends in endDrag(), which keeps or takes
// back the new position.
VynSingleWaveAssistantWidget::VynSingleWaveAssistantWidget(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, move events come only while a button is held, and the cursor would not
    // follow a free mouse.
    setMouseTracking(true);
}

void VynSingleWaveAssistantWidget::setWave(
    const QVector<int>& samples, int intervalMicros, const QString& caption)
{
    VynPlot plot;
    plot.nSamples = samples.size();
    // Microseconds to milliseconds: an interval of 50 gives 0.05 ms per sample.
    plot.dSampleMillis = intervalMicros / 1000.0;
    plot.caption = caption;
    plot.traces.append({QVector<double>(samples.begin(), samples.end()), VynPlot::Lead});
    setPlot(plot, samples);
}

void VynSingleWaveAssistantWidget::setPlot(const VynPlot& plot, const QVector<int>& samples)
{
    const double cursor = m_plot.dCursorSample;
    // Before the plot is replaced: a drag left running would go on in the new plot with the old
    // plot's toe to fall back on.
    endDrag(false);
    m_plot = plot;
    // The cursor survives a redraw but stays inside the new samples: 900 becomes 511 in a plot of
    // 512. A hidden cursor (-1) stays hidden.
    m_plot.dCursorSample = plot.nSamples > 0 && cursor >= 0.0 ? std::min(cursor, plot.nSamples - 1.0) : -1.0;
    m_strToeLabel = plot.toeLabel;
    m_samples = samples;
    update();
}

void VynSingleWaveAssistantWidget::clear()
{
    endDrag(false);
    m_plot = VynPlot();
    m_samples.clear();
    update();
}

void VynSingleWaveAssistantWidget::setNotice(const QString& notice)
{
    m_strNotice = notice;
    update();
}

void VynSingleWaveAssistantWidget::setToeDraggable(bool on)
{
    m_bToeDraggable = on;
    if (!on)
        endDrag(false);
}

// Uses the same rectangle and font as paintEvent(), so that hits on the toe mark agree with what
// is on screen.
double VynSingleWaveAssistantWidget::xOfSample(double sample) const
{
    return VynPlotPainter(m_plot, QRectF(rect()), QFontMetricsF(font())).xOfSample(sample);
}

double VynSingleWaveAssistantWidget::sampleOfX(double x) const
{
    return VynPlotPainter(m_plot, QRectF(rect()), QFontMetricsF(font())).sampleOfX(x);
}

void VynSingleWaveAssistantWidget::paintEvent(QPaintEvent*)
{
    if (m_plot.nSamples < 1 || m_plot.traces.isEmpty()) {
        VynPlotPaint::drawNotice(this, m_strNotice);
        return;
    }
    QPainter p(this);
    VynPlotPainter(m_plot, QRectF(rect()), QFontMetricsF(p.font())).paint(p, true);
}

// A negative toe sample means no mark. With the mark at x = 200, positions from 195 to 205 take
// hold of it.
bool VynSingleWaveAssistantWidget::nearToe(double x) const
{
    return m_bToeDraggable && m_plot.dToeSample >= 0.0 && std::abs(x - xOfSample(m_plot.dToeSample)) <= kGrip;
}

void VynSingleWaveAssistantWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && nearToe(event->localPos().x())) {
        m_bDragging = true;
        m_dToeBeforeDrag = m_plot.dToeSample;
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    event->ignore(); // the wrapper makes its row current
}

void VynSingleWaveAssistantWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_plot.nSamples < 1) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const double sample = sampleOfX(event->localPos().x());
    if (m_bDragging) {
        // Never at or before the onset: the toe lies below the head.
        m_plot.dToeSample = std::clamp(sample, m_plot.nOnset + 1.0, m_plot.nSamples - 1.0);
        m_plot.toeLabel = m_plot.dragLabelAt(m_plot.dToeSample);
    }
    // The free cursor snaps to whole samples; during a drag it sits on the toe, which may lie
    // between two.
    m_plot.dCursorSample = m_bDragging ? m_plot.dToeSample : std::round(sample);
    setCursor(m_bDragging || nearToe(event->localPos().x()) ? Qt::SizeHorCursor : Qt::CrossCursor);
    update();
}

void VynSingleWaveAssistantWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bDragging && event->button() == Qt::LeftButton) {
        const double sample = m_plot.dToeSample;
        // The drag ends before the signal goes out, so a slot that calls setPlot() finds none in
        // progress.
        endDrag(true);
        emit sigToeMoved(sample);
        return;
    }
    event->ignore();
}

void VynSingleWaveAssistantWidget::leaveEvent(QEvent* event)
{
    if (!m_bDragging) {
        m_plot.dCursorSample = -1.0;
        update();
    }
    QWidget::leaveEvent(event);
}

void VynSingleWaveAssistantWidget::keyPressEvent(QKeyEvent* event)
{
    if (m_bDragging && event->key() == Qt::Key_Escape) {
        endDrag(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Does nothing without a drag, so setPlot() and clear() may call it at any time. The label from
// the last setPlot() comes back even when the new position is kept.
void VynSingleWaveAssistantWidget::endDrag(bool keep)
{
    if (!m_bDragging)
        return;
    m_bDragging = false;
    if (!keep)
        m_plot.dToeSample = m_dToeBeforeDrag;
    m_plot.toeLabel = m_strToeLabel;
    update();
}
