// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lowstrain/VynHeader.h"
#include "lowstrain/VynProcessing.h"
#include "lowstrain/VynSiteMean.h"
#include "lowstrain/VynSiteSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// The wave velocity a pile is drawn with: its own calibration, else the site's mean, else the
// header's.
struct VynVelocity {
    enum Source { None, Header, SiteMean, Calibrated };

    double dHeader = 0.0;
    double dCalibrated = 0.0; // 0: not calibrated
    VynSiteMean site;

    Source source() const;
    double inForce() const; // 0 for None
    QString sourceName() const; // "标定", "场地平均", "文件", or empty
};

// One pile as the views, the report and halvix-cli show it: the header, the processed blows, the
// velocity in force and the toe mark, on the time axis (ms from the record's start) and the depth
// axis (x = c t / 2, t from the head's onset).
struct VynPileTrace {
    QString fileName;
    VynHeader header;
    QVector<QVector<int>> raw; // the records' samples
    VynProcessOptions options;
    VynProcessed processed;
    VynVelocity velocity;
    double dCalibratedToeMillis = 0.0; // the calibration's toe time; 0: none
    QString calibrationNote; // a calibration that no longer fits the file, why it is not used

    // Reads the processing and the calibration of fileName from site; mean is the site's mean.
    static VynPileTrace make(const QString& fileName, const VynHeader& header,
        const QVector<QByteArray>& records, const VynSiteSettings& site, const VynSiteMean& mean);

    int samples() const { return processed.nSamples; }
    int onset() const { return processed.nOnset; }
    double sampleMillis() const { return processed.nIntervalMicros / 1000.0; }
    int pileLength() const { return header.pileLength(); }
    bool hasDepth() const { return velocity.inForce() > 0.0 && sampleMillis() > 0.0; }

    double timeAt(double sample) const; // ms from the record's start
    double depthAt(double sample) const; // m below the head; 0 without a velocity
    double sampleAtDepth(double metres) const;
    // The toe mark: the calibrated toe time after the onset, else 2 L / c; without a velocity
    // halfway between the onset and the end, for dragging. -1 without a pile length or samples.
    double toeSample() const;
    bool hasToe() const { return toeSample() >= 0.0; }
    // The toe time (ms after the onset) of a mark at sample, and the velocity 2 L / t that makes
    // it agree with the pile length (0 when the mark is not after the onset).
    double toeMillisAt(double sample) const;
    double velocityForToeAt(double sample) const;

    // What the view and the page say about the processing (filter, amplification, blows, a
    // dropped calibration), one line each.
    QStringList notes() const;
};
