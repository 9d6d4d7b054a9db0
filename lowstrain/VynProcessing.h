// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lowstrain/VynHeader.h"

#include <QString>
#include <QVector>

// The processing of one pile's blows as the header asks for it, each step switchable:
//
//   1. band-pass between the header's high-pass (310, the lower cut-off) and low-pass (308, the
//      upper cut-off) frequencies, through the filter panel's filter (runDigitalFilter); a cut-off
//      of 0 or below leaves that side open;
//   2. the head's onset found in each blow (headOnset) and every blow shifted so that its onset
//      falls on the median onset: depth 0 of the pile;
//   3. every blow compared with the median of the blows, sample by sample: one that differs
//      strongly in shape (correlation) or in strength (peak) is named; it is not left out unless
//      the user says so;
//   4. exponential amplification from the header's position (314, a sample index) with its factor
//      (312): the signal layer's exponential curve over the samples from there on, 1 before;
//   5. the average of the blows kept, sample by sample.
//
// Plain functions on arrays; the signal layer is called with its caller-buffer forms, so this runs
// on any thread.
struct VynProcessOptions {
    bool bFilter = true;
    int nHighPassHz = 0; // lower cut-off; 0 or below: none
    int nLowPassHz = 0; // upper cut-off; 0 or below: none
    bool bAmplify = true;
    double dAmpFactor = 0.0;
    int nAmpStart = 0;
    bool bAverage = true;
    QVector<int> excluded; // blows left out of the average

    // The header's cut-offs, factor and position, everything on, nothing left out.
    static VynProcessOptions fromHeader(const VynHeader& header);
};

// What the comparison of one blow with the others found.
struct VynBlowCheck {
    int nOnset = -1; // in the blow's own samples; -1: no onset found
    double dSimilarity = 1.0; // correlation with the blows' median, from the onset on
    double dStrength = 1.0; // its peak over the median's
    bool bDeviating = false;
    QString reason; // why it is named, empty when it is not
};

struct VynProcessed {
    int nSamples = 0; // of every trace below
    int nIntervalMicros = 0;
    int nOnset = 0; // the sample of depth 0 in the aligned traces
    bool bOnsetFound = false; // false: no blow has a clear onset; depth 0 is then sample 0
    QVector<QVector<double>> blows; // processed and aligned, one per record
    QVector<double> average; // of the blows kept; empty when averaging is off or none is kept
    QVector<VynBlowCheck> checks; // one per blow
    QVector<int> kept; // the blows in the average
    bool bFiltered = false;
    bool bAmplified = false;
    QString filterNote; // why the filter asked for is not applied; empty otherwise
    QString ampNote; // why the amplification asked for is not applied; empty otherwise
    QString blowNote; // what the comparison of the blows found, for the pile as a whole

    // The average, else blow `current` (empty when there is neither).
    const QVector<double>& leading(int current) const;
    QVector<int> deviatingBlows() const;
};

namespace VynProcessing {

constexpr double kMinSimilarity = 0.9; // below: a different shape
constexpr double kMinStrength = 0.5; // outside [0.5, 2]: a much weaker or stronger blow
constexpr double kMaxStrength = 2.0;
constexpr double kMaxAmpFactor = 20.0; // exp(10) at the far end: more only lifts the noise

// The rise of the head's pulse: the first sample of at least 10 % of the largest magnitude gives
// the pulse and its sign; from there back to the last sample that is not clearly above the
// baseline (2 % of that magnitude, or three times the noise before the pulse). -1 for a blow
// without a pulse (flat, or fewer than 3 samples); 0 when the pulse starts the record.
int headOnset(const double* x, int n);

// The amplification curve: 1 before start, then the signal layer's exponential curve (type 2)
// over the n - start samples from start on. gain holds n values.
void amplificationCurve(double factor, int start, int n, double* gain);

// Why factor cannot be used (not a number, below 0 or above kMaxAmpFactor); empty when it can.
QString checkAmpFactor(double factor);

VynProcessed process(
    const QVector<QVector<int>>& blows, int intervalMicros, const VynProcessOptions& options);

} // namespace VynProcessing
