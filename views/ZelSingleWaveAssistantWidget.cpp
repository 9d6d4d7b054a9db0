// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ZelSingleWaveAssistantWidget.h"

#include "signal/AnalysisMode.h"
#include "views/ReflectionTraceCache.h"
#include "views/WaveViewMath.h"
#include "views/ZelSingleWaveAssistantWidgetFrame.h"

#include "base/SettingsStore.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>
#include <cstring>

using namespace WaveViewMath;

ZelSingleWaveAssistantWidget::ZelSingleWaveAssistantWidget(QWidget* parent)
    : QWidget(parent)
{
    std::memset(&m_viewRecord, 0, sizeof m_viewRecord);
    setMouseTracking(true);
}

ZelSingleWaveAssistantWidget::~ZelSingleWaveAssistantWidget() = default;

void ZelSingleWaveAssistantWidget::setParams(const ModelRecord& record)
{
    m_viewRecord = record;
    // The window hands a row its samples before its record, so the smallest amplitude taken then
    // was measured over the previous record's span (one sample for a fresh row); a record that
    // changes the span (another data file, a stretch) would leave the labels wrong.
    updateMinAmp();
}

void ZelSingleWaveAssistantWidget::getParams(ModelRecord* record) const
{
    if (record)
        *record = m_viewRecord;
}

void ZelSingleWaveAssistantWidget::setWaveData(const SharedWaveBlock& data)
{
    m_waveData = data;
    updateMinAmp();
}

void ZelSingleWaveAssistantWidget::updateMinAmp()
{
    m_nMinAmp = m_waveData ? smallestSample(m_waveData->data(), shownCount()) : -1;
}

void ZelSingleWaveAssistantWidget::clearData()
{
    m_waveData.reset();
    m_bFocused = false;
    m_nPickAmp[0] = m_nPickAmp[1] = 0;
    m_ptPick[0] = m_ptPick[1] = QPoint();
    m_nPickCount = 0;
    m_bFlawStarted = false;
}

void ZelSingleWaveAssistantWidget::refresh()
{
    update();
}

int ZelSingleWaveAssistantWidget::shownCount() const
{
    return WaveViewMath::shownCount(m_viewRecord.nSampleNum, m_viewRecord.dStretch);
}

// The plot rectangle follows the widget's size; mouse handling uses the same rectangle as the
// last paint would, so clicks before the first paint land on the right sample too.
static QRectF plotRectFor(const QSize& size, const int* margins)
{
    return QRectF(margins[0], margins[1], size.width() - margins[2] - margins[0],
        size.height() - margins[3] - margins[1]);
}

int ZelSingleWaveAssistantWidget::amplitudeAt(int x) const
{
    if (!m_waveData)
        return 0;
    const QRectF rc = plotRectFor(size(), m_margins);
    const int i = amplitudeIndex(
        x, rc.left(), rc.width(), m_viewRecord.nSampleNum, m_viewRecord.dStretch, shownCount());
    return m_waveData->values[i];
}

LengthScale::Scale ZelSingleWaveAssistantWidget::lengthScale() const
{
    return LengthScale::Scale(m_viewRecord, m_nHeadPos, m_nFreePos, m_nTailPos);
}

int ZelSingleWaveAssistantWidget::indexAt(int x) const
{
    const QRectF rc = plotRectFor(size(), m_margins);
    return indexAtPixel(x, rc.left(), rc.width(), shownCount());
}

void ZelSingleWaveAssistantWidget::mousePressEvent(QMouseEvent* event)
{
    SettingsStore* st = SettingsStore::instance();
    const Qt::MouseButtons held = event->buttons();
    if (held == Qt::LeftButton) {
        if (m_nViewRole != 1) {
            m_bFocused = true;
            emit sigSetFocusIndex(m_nWaveIndex);
            return;
        }
        m_ptCursor = event->pos();
        const int i = indexAt(event->pos().x());
        Marks marks{m_nHeadPos, m_nTailPos, m_nFreePos, m_nTubePos};
        if (st->nMarkMode == 4) {
            // A press outside free end ... bottom starts no defect: its release must not take the
            // start of an earlier drag.
            const QString why = flawClickProblem(marks, i);
            m_bFlawStarted = why.isEmpty();
            if (m_bFlawStarted)
                m_flaw.nStartPos = std::uint16_t(i);
            else
                refuse(event->pos(), why);
            return;
        }
        const QString why = markClickProblem(marks, st->nMarkMode, i, m_flawSpan);
        if (!why.isEmpty()) {
            refuse(event->pos(), why);
            return;
        }
        applyMarkClick(marks, st->nMarkMode, i);
        m_nHeadPos = marks.head;
        m_nTailPos = marks.tail;
        m_nFreePos = marks.free;
        m_nTubePos = marks.tube;
        st->bMarksFromModel = false;
        emit sigMarkPos(m_nHeadPos, m_nFreePos, m_nTailPos, m_nTubePos);
        update();
    } else if (held == Qt::RightButton && st->bPickAmplitude) {
        // A third click before the pair went out has no slot: the pair already taken wins.
        if (m_nPickCount >= 2)
            return;
        m_ptPick[m_nPickCount] = event->pos();
        m_nPickAmp[m_nPickCount] = amplitudeAt(event->pos().x());
        ++m_nPickCount;
        if (m_nPickCount == 2) {
            // The pair goes out from the click, once the click is done: the receiver opens the
            // result dialog, which must not run inside a paint or inside this handler. The view
            // shows the pair at once.
            update();
            QMetaObject::invokeMethod(
                this, &ZelSingleWaveAssistantWidget::emitPickedPair, Qt::QueuedConnection);
        }
    }
}

void ZelSingleWaveAssistantWidget::mouseReleaseEvent(QMouseEvent* event)
{
    SettingsStore* st = SettingsStore::instance();
    if (m_nViewRole == 2 || st->nMarkMode != 4)
        return;
    const int i = indexAt(event->pos().x());
    if (!m_bFlawStarted)
        return;
    m_bFlawStarted = false;
    const QString why
        = flawClickProblem(Marks{m_nHeadPos, m_nTailPos, m_nFreePos, m_nTubePos}, i, m_flaw.nStartPos);
    if (!why.isEmpty()) {
        refuse(event->pos(), why);
        return;
    }
    m_flaw.nEndPos = std::uint16_t(i);
    m_flaw.nFlawType = st->nCurFlawType;
    m_flaw.nFlawLevel = st->nCurFlawLevel;
    emit sigMarkFlaw(m_flaw);
}

void ZelSingleWaveAssistantWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_nViewRole == 2)
        return;
    m_ptCursor = event->pos();
    update();
}

void ZelSingleWaveAssistantWidget::paintEvent(QPaintEvent*)
{
    if (!m_waveData)
        return;
    QPainter p(this);
    const QRect win = p.window();
    m_rcPlot = plotRectFor(win.size(), m_margins);

    SettingsStore* st = SettingsStore::instance();
    const int n = shownCount();
    const std::uint32_t fs = m_viewRecord.nSampleRate;
    m_fTimeStart = 0;
    m_fTimeEnd = timeEndMicros(n, fs);
    if (st->bMarksFromModel) {
        m_nHeadPos = m_viewRecord.nHeadPos;
        m_nTailPos = m_viewRecord.nTailPos;
        m_nFreePos = m_viewRecord.nFreePos;
        m_nTubePos = std::int16_t(m_viewRecord.nTubePos);
    }
    m_fLengthStart = 0;
    const double shownLength = LengthScale::shownLength(lengthScale(), 0, n);
    m_fLengthEnd = std::isfinite(shownLength) ? float(shownLength) : 0.0f;

    const Frame f = makeFrame();
    drawAxes(p, f);
    if (m_nViewRole == 2 && !st->bGrayMode)
        drawAnalysis(p, f);
    else
        drawTrace(p, f);
    drawMarks(p, f);
}

void ZelSingleWaveAssistantWidget::refuse(const QPoint& at, const QString& why)
{
    // Said where the click was, and to whoever shows it for longer (the status bar).
    QToolTip::showText(mapToGlobal(at), why, this);
    emit sigMarkRefused(why);
}

void ZelSingleWaveAssistantWidget::emitPickedPair()
{
    // Cleared in between (another wave loaded): no pair.
    if (m_nPickCount != 2)
        return;
    m_nPickCount = 0;
    SettingsStore::instance()->bPickAmplitude = false;
    emit sigCalcRate(m_nPickAmp);
}

ZelSingleWaveAssistantWidget::Frame ZelSingleWaveAssistantWidget::makeFrame() const
{
    Frame f;
    f.st = SettingsStore::instance();
    f.left = int(m_rcPlot.left());
    f.top = int(m_rcPlot.top());
    // A view smaller than its margins has no plot; it must not turn the clamps upside down.
    f.w = std::max(int(m_rcPlot.width()), 0);
    f.h = std::max(int(m_rcPlot.height()), 0);
    f.bottom = f.top + f.h;
    f.n = shownCount();
    f.dx = double(f.w) / f.n;
    f.s = m_waveData->data();
    f.raw = valueRange(f.s, f.n);
    f.yScale = effectiveYScale(m_viewRecord.fYScale);
    f.stretch = m_viewRecord.dStretch;
    if (!(std::isfinite(f.stretch) && f.stretch > 0.0))
        f.stretch = 1.0;
    return f;
}

void ZelSingleWaveAssistantWidget::drawMarks(QPainter& p, const Frame& f) const
{
    SettingsStore* st = f.st;
    const bool spectrumView = m_nViewRole == 2 && st->nAnalysisMode == kSpectrum;
    if (st->bShowMarkLine && !spectrumView) {
        p.save();
        const int headX = markPixel(m_nHeadPos, f.dx, f.left);
        const int tailX = markPixel(m_nTailPos, f.dx, f.left);
        const int freeX = markPixel(m_nFreePos, f.dx, f.left);
        const int tubeX = markPixel(m_nTubePos, f.dx, f.left);
        auto markLine = [&](int x, const QColor& c) {
            p.setPen(QPen(c, 2));
            p.drawLine(x, f.top, x, f.top + f.h);
        };
        markLine(headX, Qt::red);
        markLine(tailX, Qt::blue);
        if (freeX != headX)
            markLine(freeX, Qt::green);
        if (tubeX != freeX && tubeX != tailX && m_nTubePos != 0 && st->nProjectType == 1)
            markLine(tubeX, Qt::magenta);

        const int cx = std::min(std::max(m_ptCursor.x(), m_margins[0]), int(m_rcPlot.right()));
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(cx, f.top, cx, f.top + f.h);

        const Readout r = readoutValues(cx, f.left, f.w, m_viewRecord.nSampleNum, m_viewRecord.nSampleRate,
            m_viewRecord.dStretch, lengthScale(), amplitudeAt(cx));
        QFont font;
        font.setPixelSize(13);
        font.setWeight(75);
        p.setFont(font);
        const QString text = readoutText(r);
        // Measured and drawn without tab expansion: the tabs of the format then take about a
        // space each and the line stays short enough for the plot.
        const QRectF tb = p.boundingRect(QRectF(), 0, text);
        const int tw = int(tb.width());
        // Both texts sit on the top of the trace, where a tall wave or a filled analysis is
        // black: each gets a white ground just under its own letters.
        auto drawTextOnWhite = [&p](const QRect& box, int flags, const QString& t) {
            p.fillRect(p.boundingRect(box, flags, t), Qt::white);
            p.drawText(box, flags, t);
        };
        drawTextOnWhite(
            QRect(readoutBoxLeft(f.w, f.left, tw), int(m_rcPlot.top() + 2), 2 * tw, int(tb.height())),
            Qt::AlignHCenter, text);

        if (m_nPickAmp[0] > 0) {
            const QString pick = pickText(m_nPickAmp[0], m_nPickAmp[1]);
            const QRectF pb = p.boundingRect(QRectF(), 0, pick);
            drawTextOnWhite(QRect(int(pb.width() + f.left), f.top, int(2 * pb.width()), int(pb.height())),
                Qt::AlignCenter, pick);
        }
        p.restore();
    }
}
