// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/ProjectInfoBlock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <climits>
#include <cstdint>

namespace samplegen {

// A saved model for SampleProject: the record and its N+2 values (N = record.nSampleNum samples,
// then 0, then the sampling rate). modelFromWave() builds one from a wave as creating a model does.
struct SampleModel {
    QString name; // the test point it belongs to
    ModelRecord record;
    QVector<std::int32_t> values;
    std::int32_t offsetOverride = INT_MIN; // store this offset in the entry instead of the real one
};

// Writes a project file (.abp/.acp/.agp) byte by byte, independent of the reader, so that tests
// check the reader against the layout rather than against itself:
//
//   samplegen::SampleProject p;
//   p.testPoints = {"T1", "T2"};
//   p.models.append(samplegen::SampleProject::modelFromWave("T1", rec, block));
//   p.testedNumOverride = 600;          // a damaged count
//   p.write(dir.filePath("site.abp"));
//
// Entries are written in testPoints order (name cut to 32 bytes and a NUL); every model is appended
// from offset 21530 in models order and its entry gets bHasModel 1 and the offset (a model whose
// name is not among testPoints is written but no entry points at it).
struct SampleProject {
    int kind = 0; // 0 .abp, 1 .acp, 2 .agp: the header's kind tag
    // The 22 header bytes; empty gives "QUORVANE V5.0A   AABP " (AACP, AAGP by kind).
    QByteArray header;
    ProjectInfoBlock block = defaultBlock();
    QStringList testPoints;
    QVector<SampleModel> models;
    int testedNumOverride = INT_MIN; // write this nTestedNum instead of testPoints.size()
    int truncateTo = -1; // cut the file to this many bytes (-1: whole)

    static ProjectInfoBlock defaultBlock(); // the reset values and a few texts of a sample site
    // A model of one wave: rec is the record after reading the data file, values its block (N+2).
    static SampleModel modelFromWave(const QString& name, const ModelRecord& rec, const std::int32_t* values);

    QByteArray toBytes() const;
    bool write(const QString& path, QString* error = nullptr) const;
};

} // namespace samplegen
