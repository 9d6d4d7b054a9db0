// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "samplegen/SampleDataFile.h"
#include "samplegen/SampleProject.h"

#include <QString>
#include <QVector>

namespace samplegen {

// A whole site as the instrument leaves it and the program then fills it: a folder named like the
// project, holding the project file (<name>.abp/.acp/.agp) and one data file per test point
// (<testNo>.abd/.acd/.agd), with some test points already modelled.
//
//   samplegen::SampleSite site = samplegen::SampleSite::anchorBoltExample();
//   site.write(tmp.path());           // tmp/<site.name>/<site.name>.abp and the .abd files
//
// A modelled point's model is made as creating and saving a model does: wave modelWave of the data
// file as the reader reads it, with the marks set on the synthetic pulse and echoes (head, free end,
// bottom; for anchor cables the tube mark on the free end), V1/V2 from the data file's velocities,
// the given defects and evaluation values.
struct SamplePoint {
    SampleDataFile data;
    bool modelled = false;
    int modelWave = 0;
    QVector<QVector<int>> flaws; // {start, end, type, level} each
    double ampRatio = 0.0;
    float compactness = 0.0f;
    int qualityGrade = 0; // 0..3 for Ⅰ类..Ⅳ类
    QString resultDesc;
    QString installDate;
};

struct SampleSite {
    QString name;
    int kind = 0; // 0 anchor bolt, 1 anchor cable, 2 column
    ProjectInfoBlock block = SampleProject::defaultBlock();
    QVector<SamplePoint> points;

    // Writes the folder parentDir/name. False (and *error) when a file cannot be written.
    bool write(const QString& parentDir, QString* error = nullptr) const;
    // The project as bytes, with the models made from the points' data files.
    SampleProject project() const;

    // The committed examples: eight anchor bolts (old layout) and eight anchor cables (new layout)
    // of a slope, with Chinese test positions.
    static SampleSite anchorBoltExample();
    static SampleSite anchorCableExample();
    // A large anchor bolt site for the benchmarks: points test points M001, M002, ... (at most the
    // 512 of a project), the first models of them modelled; the anchor bolt example's modelled
    // points in turn, the rest its other points, each with a data file of its own.
    static SampleSite largeBoltSite(int points, int models);

    // Every text of the report at the longest its field takes (gb18030 bytes): the twelve
    // project fields 39, the test numbers 31, the test positions 39, the descriptions 239, and
    // ten defects per model with two-digit depths. `latin`: the short texts of wide capitals
    // instead of ideographs (the widest a byte limit allows), the description a Latin sentence. Four modelled bolts, site
    // "long-texts" (or "long-texts-latin").
    static SampleSite longTextsSite(bool latin = false);
    // seed repeated (and then digits) up to exactly maxBytes bytes of gb18030.
    static QString textOfBytes(const QString& seed, int maxBytes);
};

} // namespace samplegen
