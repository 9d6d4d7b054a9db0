// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/ModelRecord.h"

#include "datafiles/EvaluationState.h"

#include <cstring>

// Fills a record with the start values in force before a data file is read, taking the design
// length from the caller. Numbers are stored through little-endian fields and texts are zeroed
// over their whole length, so no tail of an older text remains.
void resetModelRecord(ModelRecord& rec, std::uint32_t designLen)
{
    rec.nSampleNum = 1024;
    rec.nWaveNum = 6;
    rec.nHeaderWord27 = -1;
    rec.nDesignLen = designLen;
    rec.nDesignDiameter = 0;
    rec.nHeadPos = 0;
    rec.nTailPos = 0;
    rec.nFreePos = 0;
    rec.nFileParam = 0;
    rec.nFreeSegV = 5180;
    rec.nSampleRate = 333333;
    rec.nReserved44 = 0;
    rec.nFlawNum = 0;
    std::memset(rec.szTestNo, 0, sizeof rec.szTestNo);
    std::memset(rec.szInstallDate, 0, sizeof rec.szInstallDate);
    std::memset(rec.szTestDate, 0, sizeof rec.szTestDate);
    // The ratio must be 0 for the record to read as None once clearEvaluationTag below has removed
    // the tag.
    rec.dAmpRatio = 0.0;
    rec.fCompactness = 0.0f;
    rec.nQualityGrade = 1;
    rec.nRockGrade = 2;
    rec.nBoltType = 0;
    rec.fYScale = 1.0f;
    std::memset(rec.szResultDesc, 0, sizeof rec.szResultDesc);
    rec.nReserved575 = 0;
    std::memset(rec.szTestPos, 0, sizeof rec.szTestPos);
    rec.nConcreteSegV = 4700;
    rec.nReserved639 = 1;
    rec.nFreqHigh = 6000;
    rec.nFreqLow = 2500;
    rec.nReserved648 = 0;
    rec.nReserved649 = 0;
    rec.nTubePos = 0;
    rec.dStretch = 1.0;
    // A record read afresh was evaluated by nobody; a state left from the last model must not stick.
    clearEvaluationTag(rec);
}
