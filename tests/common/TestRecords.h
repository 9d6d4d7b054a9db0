// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Model records and defects for the tests, built in one place: a test states only the fields it
// depends on and takes the rest from here.

#include "base/Gb18030.h"
#include "datafiles/ModelRecord.h"
#include "evaluation/FlawEntity.h"
#include "evaluation/FlawRecord.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <cstring>

namespace testrecords {

inline FlawEntity flaw(int start, int end, int type = 0, int level = 0)
{
    FlawEntity f;
    f.nStartPos = std::uint16_t(start);
    f.nEndPos = std::uint16_t(end);
    f.nFlawType = type;
    f.nFlawLevel = level;
    return f;
}

// Every byte zero: what no reader ever made, so a test sees exactly the fields it sets.
inline ModelRecord zeroRecord()
{
    ModelRecord rec;
    std::memset(&rec, 0, sizeof rec);
    return rec;
}

// 1024 samples at 500 kHz, V1 5180 and V2 4700 m/s, no marks, stretch 1.
inline ModelRecord blankRecord()
{
    ModelRecord rec = zeroRecord();
    rec.nSampleNum = 1024;
    rec.nSampleRate = 500000;
    rec.nFreeSegV = 5180;
    rec.nConcreteSegV = 4700;
    rec.dStretch = 1.0;
    return rec;
}

// A record reset as a data file reader resets it, for a bolt of designLenMm at 500 kHz.
inline ModelRecord resetRecord(quint32 designLenMm)
{
    ModelRecord rec = zeroRecord();
    resetModelRecord(rec, designLenMm);
    rec.nSampleRate = 500000;
    return rec;
}

// A 3.5 m bolt of 22 mm at 500 kHz (k1 = 0.00518, k2 = 0.0047 m per sample): head 40, free end 80,
// tail 740, ratio 0.25, test number T12, tested 2024-06-01 at K1+200.
inline ModelRecord sampleRecord()
{
    ModelRecord rec = resetRecord(3500);
    rec.nHeadPos = 40;
    rec.nFreePos = 80;
    rec.nTailPos = 740;
    rec.nDesignDiameter = 22;
    rec.dAmpRatio = 0.25;
    toGb18030(QStringLiteral("T12"), rec.szTestNo, 31);
    toGb18030(QStringLiteral("2024-06-01"), rec.szTestDate, 15);
    toGb18030(QStringLiteral("K1+200"), rec.szTestPos, 39);
    return rec;
}

// A 3 m bolt of 1024 samples (head 50, free end 100, tail 900) with flawCount defects of 20 samples
// every 50 samples from 200, types and levels cycling.
inline ModelRecord modelWith(int flawCount)
{
    ModelRecord rec = resetRecord(3000);
    rec.nSampleNum = 1024;
    rec.nHeadPos = 50;
    rec.nFreePos = 100;
    rec.nTailPos = 900;
    QVector<FlawEntity> flaws;
    for (int i = 0; i < flawCount; ++i)
        flaws << flaw(200 + 50 * i, 220 + 50 * i, i % 3, i % 4);
    flawsToRecord(rec, flaws);
    return rec;
}

} // namespace testrecords
