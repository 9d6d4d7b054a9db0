// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "evaluation/LengthScale.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <limits>

// The arithmetic of the wave views, kept apart from the widgets so that tests can check it
// without painting: sample index <-> pixel, axis ticks and labels, value ranges, read-out text,
// and the rules by which a click moves the marks. Nothing here divides by zero: a record with a
// zero sampling rate, velocity, sample count or stretch gives empty axes and zero read-outs.
namespace WaveViewMath {

constexpr int kMarkFloor = 40; // a click never leaves a mark before this sample
constexpr int kMaxLengthLabels = LengthScale::kMaxTicks;

// Samples on screen: N / stretch, truncated, clamped to 1..8192. A stretch that is not a
// positive number counts as 1.
int shownCount(std::uint32_t sampleNum, double stretch);

// Smallest and largest of the first n samples; hi is lo + 1 for a flat wave so that the range is
// never 0 (a wave flat at the largest int32 keeps hi = lo, and its range counts as 1). n <= 0
// gives {0, 1}. Saved models and amplified waves may span the whole int32 range, so the range is
// taken in floating point.
struct ValueRange {
    int lo = 0;
    int hi = 1;
    double range() const { return hi > lo ? double(hi) - double(lo) : 1.0; }
};
// hi for a flat wave at lo, without overflow.
inline int flatHigh(int lo)
{
    return lo < std::numeric_limits<int>::max() ? lo + 1 : lo;
}
ValueRange valueRange(const std::int32_t* s, int n);
// Same rule for analysis output: the values are floored first, the range is never 0.
ValueRange valueRange(const double* s, int n);

// Smallest of the first n samples, the first on ties; -1 for n <= 0.
int smallestSample(const std::int32_t* s, int n);

// The record's vertical scale, 1.0 when it is (about) 0 or not a number.
double effectiveYScale(float fYScale);

// Sample under pixel column x: (x - floor(plotLeft)) * n / plotWidth, truncated toward zero.
int indexAtPixel(int x, double plotLeft, double plotWidth, int n);
// Pixel column of sample p: floor(p * dx + left).
int markPixel(int p, double dx, int left);
// Index behind amplitudeAt: floor((x - plotLeft + 0.5) / (stretch * plotWidth / N)), clamped into
// 0..count-1 so that a click left of the plot or past the last sample reads a real sample.
int amplitudeIndex(
    int x, double plotLeft, double plotWidth, std::uint32_t sampleNum, double stretch, int count);

// End of the time axis in microseconds (0 when fs is 0).
float timeEndMicros(int n, std::uint32_t fs);

struct AxisTick {
    int x = 0;
    bool major = false; // long tick with a label
    bool last = false; // length axis: the label at the rounded end, "(m)" appended
    QString label;
};

// Ticks of the time axis: a minor tick every span/16 microseconds, a major one with its label
// (milliseconds, "t(ms)" at the end) every 4 minor steps. A span below 16 us has no ticks.
struct TimeAxis {
    qint64 minor = 0;
    qint64 major = 0;
    QVector<AxisTick> ticks;
};
TimeAxis timeAxis(float start, float end, int left, int w);
// Left edge of the 50-pixel label box of a major time tick.
int timeLabelLeft(int x, int labelWidth, int left, int w);

// Ticks of the length axis of the n samples shown from sample `first`: metre k at the pixel of
// the sample k metres from the head on the bolt's scale (LengthScale: V1 to the free end, V2
// beyond), every metre, or every two metres beyond 40 m shown; the last tick drawn carries "(m)".
// No time base gives no ticks.
struct LengthAxis {
    int end = 0; // the length the shown samples span, rounded
    int step = 1;
    int x0 = 0; // the head mark's pixel
    QVector<AxisTick> ticks; // all labelled
};
LengthAxis lengthAxis(const LengthScale::Scale& scale, int first, int left, int w, int n);
// Left edge of a length label: it ends at its tick.
int lengthLabelLeft(int x, int labelWidth, bool last);

// The read-out line under the cursor.
struct Readout {
    int no = 0; // sample number
    double t = 0; // ms
    int a = 0; // amplitude
    double dL = 0; // metres from the head mark, on the bolt's scale
    int ex = 0; // stretch
};
Readout readoutValues(int cx, int left, int w, std::uint32_t sampleNum, std::uint32_t fs, double stretch,
    const LengthScale::Scale& scale, int amplitude);
QString readoutText(const Readout& r);
// Left edge of the read-out's box (2 * tw wide, text centred in it): w / 3 + left + tw, moved
// left where the text would run past the plot's right edge (views narrower than about 1500 px),
// but never so far that it starts left of the plot.
int readoutBoxLeft(int w, int left, int tw);
QString pickText(int maxAmp, int minAmp);

// The four marks of a view, -1 while unset.
struct Marks {
    int head = -1;
    int tail = -1;
    int free = -1;
    int tube = -1;
};
// The samples the model's defects cover, lo > hi while there is none.
struct FlawSpan {
    int lo = 1;
    int hi = 0;
    bool empty() const { return lo > hi; }
};
// Why a left click at sample i in mark mode `mode` (0 head, 1 tail, 2 free end, 3 tube) may not
// move that mark: it would pass another mark that is set (head <= free end <= bottom, the tube
// between free end and bottom) or leave a defect outside free end .. bottom. Empty when it may.
// The mark is taken where the click puts it, lifted to kMarkFloor.
QString markClickProblem(const Marks& m, int mode, int i, const FlawSpan& flaws);
// A left click at sample i in mark mode `mode` (anything but 0..3: no mark) that
// markClickProblem allows: set that mark, then lift every mark below kMarkFloor to it.
void applyMarkClick(Marks& m, int mode, int i);
// Why a defect may not start (end < 0) or end at sample i: outside free end .. bottom, or ending
// where it started. Empty when it may.
QString flawClickProblem(const Marks& m, int i, int start = -1);
// Grey value of sample s for the image mode: darker for larger values, with a gamma-like bend.
int grayLevel(int s, int lo, int hi);

// Y pixel of value s on a trace centred at yMid: yMid - s * h * yScale / range, clamped.
int traceY(double s, int yMid, int h, double yScale, double range, int top, int bottom);

} // namespace WaveViewMath
