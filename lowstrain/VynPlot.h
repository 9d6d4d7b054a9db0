// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVector>

struct VynPileTrace;

// What one low-strain plot shows: the traces over the samples, the toe mark, the cursor, and
// whether the bottom axis is in milliseconds or metres. VynPlotPainter draws it.
struct VynPlot {
    enum Role {
        Lead, // the trace read: the average, or the one blow shown
        Blow, // a single blow under the average
        Picked, // the blow picked in the list, under the average
        LeftOut // a blow left out of the average
    };
    struct Trace {
        QVector<double> values;
        Role role = Lead;
    };

    QVector<Trace> traces;
    int nSamples = 0;
    double dSampleMillis = 0.0;
    int nOnset = 0; // depth 0
    double dVelocity = 0.0; // m/s; 0: no depths
    bool bDepthAxis = false; // the bottom axis in metres rather than milliseconds
    int nPileLength = 0; // m; while the toe is dragged its label gives the velocity 2 L / t
    double dToeSample = -1.0; // the toe mark; below 0 none
    QString toeLabel;
    QString caption;
    double dCursorSample = -1.0; // the cursor line and its read-out; below 0 none
    // A fixed depth window across the plot (several piles on one scale); the samples outside it
    // are not drawn. Unset (from >= to): the samples span the plot.
    double dDepthFrom = 0.0;
    double dDepthTo = 0.0;
    bool bAxisLabels = true; // false: the bottom axis without its labels (a plot above another)

    // The current view of a pile: blow `blow` alone; or, with an average, the average drawn over
    // the blows (blow, when given, picked out among them); or the first blow.
    static VynPlot ofPile(const VynPileTrace& trace, int blow, bool average, bool depthAxis);
    // The same for one blow as its row shows it (drawn dashed when it is left out).
    static VynPlot ofBlow(const VynPileTrace& trace, int blow, bool depthAxis);

    bool hasDepthWindow() const { return dDepthTo > dDepthFrom; }
    // The label the toe mark gets at sample: "桩底 12 m → 3650 m/s" while dragged.
    QString dragLabelAt(double sample) const;

    bool hasDepth() const { return dVelocity > 0.0 && dSampleMillis > 0.0; }
    bool showsDepth() const { return bDepthAxis && hasDepth(); }
    double depthAt(double sample) const;
    // The value of the lead trace (else the first) at the nearest sample; 0 without one.
    double leadValueAt(double sample) const;
    QString readoutAt(double sample) const;
};
