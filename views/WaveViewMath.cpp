// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/WaveViewMath.h"

#include "datafiles/WaveBlock.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace WaveViewMath {

namespace {

// Converts between sample indices, pixel columns and axis values, builds tick lists and read-out
// texts, and decides whether a click may move a mark. The functions keep no state between calls;
// callers pass in the plot geometry and, for applyMarkClick, the marks to change. A press in the
// wave view goes through indexAtPixel and markClickProblem, and reaches applyMarkClick only when
// the returned text is empty. The helpers at the top guard the arithmetic: an unusable scale
// becomes 1 and conversions to int saturate.
double sanePositive(double v)
{
    return (std::isfinite(v) && v > 0.0) ? v : 1.0;
}

int truncToInt(double v)
{
    // Converting NaN or an out-of-range double to int is undefined, so non-finite values become 0
    // and the rest are clamped first.
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

int floorToInt(double v)
{
    // Flooring keeps positions left of zero apart from column 0: -0.5 becomes -1, where plain
    // truncation would give 0.
    return truncToInt(std::floor(v));
}

} // namespace

int shownCount(std::uint32_t sampleNum, double stretch)
{
    // 8192 samples at stretch 2 show 4096. An empty record, or a stretch above the sample count,
    // truncates to 0 and is lifted to 1, so callers may divide by the result.
    const double shown = std::trunc(double(sampleNum) / sanePositive(stretch));
    return int(std::clamp(shown, 1.0, double(kMaxSamples)));
}

ValueRange valueRange(const std::int32_t* s, int n)
{
    ValueRange r;
    if (!s || n <= 0)
        return r;
    const auto mm = std::minmax_element(s, s + n);
    r.lo = *mm.first;
    r.hi = *mm.second;
    if (r.hi == r.lo)
        r.hi = flatHigh(r.lo);
    return r;
}

ValueRange valueRange(const double* s, int n)
{
    ValueRange r;
    if (!s || n <= 0)
        return r;
    const auto mm = std::minmax_element(s, s + n);
    // Flooring can make a wave flat that was not: 0.2 to 0.9 becomes 0 to 0, and hi is then raised
    // to 1.
    r.lo = floorToInt(*mm.first);
    r.hi = floorToInt(*mm.second);
    if (r.hi == r.lo)
        r.hi = flatHigh(r.lo);
    return r;
}

int smallestSample(const std::int32_t* s, int n)
{
    if (!s || n <= 0)
        return -1;
    return *std::min_element(s, s + n);
}

double effectiveYScale(float fYScale)
{
    // Only the magnitude is tested, so a negative scale passes through and turns the trace upside
    // down in traceY.
    if (!std::isfinite(fYScale) || std::fabs(fYScale) <= 1e-5f)
        return 1.0;
    return fYScale;
}

int indexAtPixel(int x, double plotLeft, double plotWidth, int n)
{
    // Written as a negated comparison so that a NaN width is caught along with zero and negative
    // ones.
    if (!(plotWidth > 0.0))
        return 0;
    // The product is taken in 64 bits. With plotLeft 10, width 400 and n 800, x = 110 gives 100 *
    // 800 / 400 = 200. The result is not clamped: a column outside the plot can give a negative
    // index or one past n.
    const qint64 num = qint64(x - int(std::floor(plotLeft))) * n;
    return truncToInt(double(num) / plotWidth);
}

int markPixel(int p, double dx, int left)
{
    return floorToInt(p * dx + left);
}

int amplitudeIndex(
    int x, double plotLeft, double plotWidth, std::uint32_t sampleNum, double stretch, int count)
{
    // The clamp below needs its upper bound at or above 0, which a count of 0 would break.
    if (count <= 0)
        return 0;
    // Pixels per sample: N 8192, stretch 2 and width 1024 give 0.25, so 10 pixels into the plot
    // reads sample 10.5 / 0.25 = 42. The added 0.5 aims at the middle of the pixel column.
    const double perSample = sampleNum ? sanePositive(stretch) * plotWidth / double(sampleNum) : 0.0;
    const int i = perSample > 0.0 ? floorToInt((x - plotLeft + 0.5) / perSample) : 0;
    return std::clamp(i, 0, count - 1);
}

float timeEndMicros(int n, std::uint32_t fs)
{
    if (fs == 0)
        return 0.0f;
    return float((1000.0 / fs * n) * 1000.0);
}

TimeAxis timeAxis(float start, float end, int left, int w)
{
    TimeAxis a;
    const double span = double(end) - double(start);
    a.minor = qint64(std::floor(span * 0.0625));
    a.major = 4 * a.minor;
    // A zero step would divide by zero below, and the loop would never advance.
    if (a.minor <= 0)
        return a;
    // Only multiples of the minor step carry a tick, so walk those rather than every microsecond:
    // the same ticks, and a record with an absurdly low sampling rate cannot stall the paint.
    const qint64 first = qint64(std::floor(double(start) + 1.0));
    const qint64 last = qint64(std::floor(double(end)));
    // Rounds up to the first multiple of the minor step after start. A span of 1000 from 0 has
    // minor 62, so ticks begin at 62 and none is drawn at 0.
    qint64 t = ((first + a.minor - 1) / a.minor) * a.minor;
    for (; t <= last; t += a.minor) {
        AxisTick tick;
        tick.x = floorToInt((double(t) - start) * w / span + left);
        // Tested on the time itself, not on a tick counter, so major ticks stay at multiples of
        // the major step when start is not 0.
        tick.major = t % a.major == 0;
        if (tick.major) {
            // The unit replaces the number only if the end falls exactly on a major tick, as with
            // end 1024: minor 64, major 256.
            tick.label = double(t) == double(end) ? QStringLiteral("t(ms)")
                                                  : QString::asprintf("%.3f", double(t) / 1000.0);
        }
        a.ticks.append(tick);
    }
    return a;
}

int timeLabelLeft(int x, int labelWidth, int left, int w)
{
    // Near the right edge the box moves to x - 50, so that its 50 pixels end at the tick instead
    // of running out of the plot.
    return x + labelWidth + 20 < left + w ? x - 20 : x - 50;
}

LengthAxis lengthAxis(const LengthScale::Scale& scale, int first, int left, int w, int n)
{
    LengthAxis a;
    const double shown = LengthScale::shownLength(scale, first, n);
    a.end = std::isfinite(shown) ? truncToInt(std::round(shown)) : 0;
    // Counted from the first shown sample, so a head mark before it gives a pixel left of the
    // plot.
    a.x0 = floorToInt((scale.headPos() - first) * (double(w) / std::max(n, 1)) + left);
    a.step = LengthScale::stepFor(scale, first, n, 40);
    const QVector<LengthScale::Tick> ticks = LengthScale::ticks(scale, first, n, left, w, a.step);
    // Read back from the first two ticks so that step matches the list; with fewer than two, the
    // value from stepFor stays.
    if (ticks.size() > 1)
        a.step = ticks.at(1).metres - ticks.at(0).metres;
    for (const LengthScale::Tick& t : ticks) {
        AxisTick tick;
        tick.x = floorToInt(t.x);
        tick.major = true;
        tick.last = t.last;
        tick.label = LengthScale::label(t);
        a.ticks.append(tick);
    }
    return a;
}

int lengthLabelLeft(int x, int labelWidth, bool last)
{
    // Every label ends at its tick, so the last one, with "(m)", stays inside the plot.
    Q_UNUSED(last)
    return x - labelWidth;
}

Readout readoutValues(int cx, int left, int w, std::uint32_t sampleNum, std::uint32_t fs, double stretch,
    const LengthScale::Scale& scale, int amplitude)
{
    Readout r;
    const double perSample = sampleNum ? double(w) / sampleNum * stretch : 0.0;
    // Unlike amplitudeIndex this is not clamped to the samples. The test also turns a zero,
    // negative or NaN width per sample into sample 0.
    r.no = perSample > 0.0 ? floorToInt((cx - left + 0.5) / perSample) : 0;
    const double dt = fs ? 1.0 / fs : 0.0;
    r.t = r.no * dt * 1000.0;
    r.a = amplitude;
    const double dL = scale.metresAt(r.no);
    r.dL = std::isfinite(dL) ? dL : 0.0;
    r.ex = truncToInt(stretch);
    return r;
}

QString readoutText(const Readout& r)
{
    return QString::asprintf(
        "No:%4d,\tT:%6.3f ms,\tA:%5d mv,\tdL:%6.3f m,\t Ex:%d x", r.no, r.t, r.a, r.dL, r.ex);
}

int readoutBoxLeft(int w, int left, int tw)
{
    int x = floorToInt(w / 3.0 + left + tw);
    // The text covers [x + tw / 2, x + 3 tw / 2] of its box.
    const int textRight = x + tw + tw / 2;
    // With w 900, left 50 and tw 400, x starts at 750 and the text would end at 1350. The limit is
    // 946, so x moves to 346 and the text covers 546 to 946.
    const int limit = left + w - 4;
    if (textRight > limit)
        x -= textRight - limit;
    return std::max(x, left - tw / 2);
}

QString pickText(int maxAmp, int minAmp)
{
    return QString::asprintf("max: %5d\t min: %5d", maxAmp, minAmp);
}

QString markClickProblem(const Marks& m, int mode, int i, const FlawSpan& flaws)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("WaveViewMath", text); };
    auto set = [](int v) { return v != -1; };
    // Compared at the position applyMarkClick will store: with the free end at 30, a head click at
    // 10 counts as 40 and is refused. The comparisons are strict, so marks may coincide.
    const int at = std::max(i, kMarkFloor);
    switch (mode) {
    case 0:
        if ((set(m.free) && at > m.free) || (set(m.tail) && at > m.tail))
            return tr("头部不能设在自由端或底端之后：标记须满足 头部 ≤ 自由端 ≤ 底端。");
        break;
    case 1:
        if ((set(m.free) && at < m.free) || (set(m.head) && at < m.head))
            return tr("底端不能设在头部或自由端之前：标记须满足 头部 ≤ 自由端 ≤ 底端。");
        if (!flaws.empty() && at < flaws.hi)
            return tr("底端不能设在缺陷之前：缺陷须位于自由端与底端之间。");
        break;
    case 2:
        if ((set(m.head) && at < m.head) || (set(m.tail) && at > m.tail))
            return tr("自由端须在头部与底端之间：标记须满足 头部 ≤ 自由端 ≤ 底端。");
        if (!flaws.empty() && at > flaws.lo)
            return tr("自由端不能设在缺陷之后：缺陷须位于自由端与底端之间。");
        break;
    case 3:
        if ((set(m.free) && at < m.free) || (set(m.tail) && at > m.tail))
            return tr("固结起点须在自由端与底端之间。");
        break;
    default:
        break;
    }
    return QString();
}

void applyMarkClick(Marks& m, int mode, int i)
{
    switch (mode) {
    case 0:
        m.head = i;
        break;
    case 1:
        m.tail = i;
        break;
    case 2:
        m.free = i;
        break;
    case 3:
        m.tube = i;
        break;
    default:
        break;
    }
    // All four marks are lifted, whatever the mode, so an unset -1 becomes 40 and counts as set
    // from then on.
    for (int* p : {&m.free, &m.head, &m.tail, &m.tube})
        *p = std::max(*p, kMarkFloor);
}

QString flawClickProblem(const Marks& m, int i, int start)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("WaveViewMath", text); };
    // With the tail unset at -1, every index from 0 up is refused, so a defect needs a tail mark
    // first.
    if (i < m.free || i > m.tail)
        return tr("缺陷须位于自由端与底端之间。");
    if (start >= 0 && i == start)
        return tr("缺陷的起点与终点相同：请按住鼠标拖出缺陷的范围。");
    return QString();
}

int grayLevel(int s, int lo, int hi)
{
    // The difference of two ints may not fit an int, hence 64 bits. For lo 0, hi 100 and s 50, g
    // is 127 and the bend lowers it to 101.
    const qint64 range = std::max<qint64>(qint64(hi) - lo, 1);
    const int g = std::max<qint64>((qint64(hi) - s) * 255 / range, 0);
    const double gf = g / 255.0;
    return std::max(int(std::floor(gf * gf * 0.4 * 255.0 + g * 0.6)), 0);
}

int traceY(double s, int yMid, int h, double yScale, double range, int top, int bottom)
{
    // With yMid 100, h 200, yScale 1 and range 1000, s = 250 lands at 50. The clamp requires top
    // <= bottom.
    const double y = yMid - s * h * yScale / (range ? range : 1);
    return truncToInt(std::clamp(y, double(top), double(bottom)));
}

} // namespace WaveViewMath
