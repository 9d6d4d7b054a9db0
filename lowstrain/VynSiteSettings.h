// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/FileResult.h"
#include "lowstrain/VynSiteMean.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

#include <functional>

// What the user decided about the piles of one folder: the toe calibrations, the amplification
// edits, the blows left out and the processing switches. The instrument's files (.vyn, .vyp) are
// never written for it: it is kept in a file of our own beside them, "halvix-lowstrain.json":
//
//   {"format": "halvix-lowstrain", "version": 1,
//    "filter": true, "amplify": true, "average": true,
//    "piles": {"P02.vyn": {"toeMillis": 6.575, "velocity": 3650.2, "pileLength": 12,
//                          "ampFactor": 4.5, "ampStart": 120, "excluded": [2]}}}
//
// Every key of a pile is optional. toeMillis is the toe's two-way time after the head's onset the
// user dragged the mark to, velocity = 2 pileLength / toeMillis at that moment, pileLength the
// header's length then (a file since replaced by one of another length drops the calibration).
struct VynPileSettings {
    double dToeMillis = 0.0; // 0: not calibrated
    double dVelocity = 0.0;
    int nPileLength = 0;
    bool bAmpFactorSet = false;
    double dAmpFactor = 0.0;
    int nAmpStart = -1; // -1: the header's
    QVector<int> excluded; // sorted, no repeats

    bool isCalibrated() const { return dToeMillis > 0.0 && dVelocity > 0.0; }
    bool isEmpty() const;
};

struct VynSiteSettings {
    bool bFilter = true;
    bool bAmplify = true;
    bool bAverage = true;
    QMap<QString, VynPileSettings> piles; // by data file name

    VynPileSettings pile(const QString& fileName) const { return piles.value(fileName); }
    // Stores s for fileName, or drops the entry when s holds nothing.
    void setPile(const QString& fileName, const VynPileSettings& s);
    // The mean of the calibrated velocities of the piles named (the folder's files).
    VynSiteMean siteMean(const QStringList& fileNames) const;
};

namespace VynSiteStore {

constexpr int kVersion = 1;

QString fileName(); // "halvix-lowstrain.json"
QString pathIn(const QString& folder);

QByteArray toJson(const VynSiteSettings& settings);
// The settings in bytes; false with the reason in *error when they are not ours, are of a newer
// version, or hold a value that cannot be (a negative time, a blow index below 0, ...).
bool fromJson(const QByteArray& bytes, VynSiteSettings* out, QString* error);

// The folder's settings: empty settings when there is no file yet. OpenFailed with the reason
// when the file cannot be read or is not valid; *out is then left alone.
FileResult load(const QString& folder, VynSiteSettings* out);

// Reads the file afresh (another program may have calibrated other piles meanwhile), applies
// change, and writes the result whole through a temporary file renamed over the old one (a link
// of that name is refused). On success *result holds what is now on disk. A file that cannot be
// read or is not valid is never written over (OpenFailed); WriteFailed when the file or its folder
// is marked read-only or the folder does not take the file. Either way the file is as it was.
FileResult modify(
    const QString& folder, const std::function<void(VynSiteSettings&)>& change, VynSiteSettings* result);

} // namespace VynSiteStore
