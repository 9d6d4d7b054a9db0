// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/VynPlot.h"

#include "lowstrain/VynPileTrace.h"
#include "lowstrain/VynPlotMath.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// Turns a pile trace into the plain data of one plot and answers the cursor's and the toe drag's
// questions about it. ofPile and ofBlow start from basePlot, which copies the scale, onset,
// velocity and toe mark, and then add traces whose roles tell them apart. The label and read-out
// methods use only these copies, so they do not need the pile trace any more.
QString tr(const char* text)
{
    return QCoreApplication::translate("VynPlot", text);
}

int clampIndex(double sample, int n)
{
    // With n of 0 the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. The result is then 0, so a caller must rule out an empty list before indexing.
    return std::clamp(int(std::lround(sample)), 0, std::max(0, n - 1));
}

} // namespace

namespace {

// What every view of the pile shares: the samples, the depth scale and the toe mark.
VynPlot basePlot(const VynPileTrace& trace, bool depthAxis)
{
    VynPlot plot;
    plot.nSamples = trace.processed.nSamples;
    plot.dSampleMillis = trace.sampleMillis();
    plot.nOnset = trace.onset();
    // Set to 0 when the trace has no depths, so that the plot's own hasDepth() gives the same
    // answer.
    plot.dVelocity = trace.hasDepth() ? trace.velocity.inForce() : 0.0;
    plot.bDepthAxis = depthAxis;
    plot.nPileLength = trace.pileLength();
    plot.dToeSample = trace.toeSample();
    if (plot.dToeSample >= 0.0) {
        plot.toeLabel = tr("桩底 %1 m").arg(trace.pileLength());
        // Without a velocity the mark is only a starting place for dragging, so the label gives
        // the length alone.
        if (plot.hasDepth())
            plot.toeLabel += tr("  波速 %1 m/s（%2）")
                                 .arg(trace.velocity.inForce(), 0, 'f', 0)
                                 .arg(trace.velocity.sourceName());
    }
    return plot;
}

} // namespace

VynPlot VynPlot::ofPile(const VynPileTrace& trace, int blow, bool average, bool depthAxis)
{
    VynPlot plot = basePlot(trace, depthAxis);
    const VynProcessed& pr = trace.processed;
    // If no average exists, the single-blow branches apply even when one was asked for. A blow out
    // of range, such as -1, then shows the first blow, and without blows the traces stay empty.
    if (average && !pr.average.isEmpty()) {
        for (int b = 0; b < pr.blows.size(); ++b) {
            // Exclusion is tested first, so a left-out blow keeps that role even when picked. A
            // lone blow is never marked as picked.
            const Role role = trace.options.excluded.contains(b) ? LeftOut
                : (b == blow && pr.blows.size() > 1)             ? Picked
                                                                 : Blow;
            plot.traces.append({pr.blows[b], role});
        }
        plot.traces.append({pr.average, Lead});
    } else if (blow >= 0 && blow < pr.blows.size())
        plot.traces.append({pr.blows[blow], Lead});
    else if (!pr.blows.isEmpty())
        plot.traces.append({pr.blows.first(), Lead});
    return plot;
}

VynPlot VynPlot::ofBlow(const VynPileTrace& trace, int blow, bool depthAxis)
{
    VynPlot plot = basePlot(trace, depthAxis);
    // Only the text goes; dToeSample keeps the mark itself.
    plot.toeLabel.clear();
    if (blow >= 0 && blow < trace.processed.blows.size())
        plot.traces.append(
            {trace.processed.blows[blow], trace.options.excluded.contains(blow) ? LeftOut : Lead});
    return plot;
}

QString VynPlot::dragLabelAt(double sample) const
{
    // The same 2 L / t as the pile trace uses: with onset 100 and 0.02 ms per sample, sample 420
    // is 6.4 ms, and 12 m gives 3750 m/s.
    const double t = (sample - nOnset) * dSampleMillis;
    if (!(t > 0.0) || nPileLength <= 0)
        return tr("桩底须在桩头起跳之后");
    return tr("桩底 %1 m → 波速 %2 m/s（%3 ms）")
        .arg(nPileLength)
        .arg(2000.0 * nPileLength / t, 0, 'f', 0)
        .arg(t, 0, 'f', 2);
}

double VynPlot::depthAt(double sample) const
{
    return VynPlotMath::depthMetres((sample - nOnset) * dSampleMillis, dVelocity);
}

double VynPlot::leadValueAt(double sample) const
{
    const Trace* lead = nullptr;
    // The first trace is a fallback that a Lead replaces. It matters for a left-out blow shown
    // alone, which has no Lead.
    for (const Trace& t : traces)
        if (t.role == Lead || !lead)
            lead = &t;
    if (!lead || lead->values.isEmpty())
        return 0.0;
    return lead->values[clampIndex(sample, lead->values.size())];
}

QString VynPlot::readoutAt(double sample) const
{
    // Snapping to a whole sample first makes time, depth and value belong to the same point.
    const int i = clampIndex(sample, nSamples);
    return VynPlotMath::readout(i * dSampleMillis, hasDepth() ? depthAt(i) : std::nan(""), leadValueAt(i));
}
