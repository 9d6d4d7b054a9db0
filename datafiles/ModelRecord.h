// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// One stored defect inside a model record: start and end sample (zero-extended from 16 bits
// when written), type index, degree index.
struct FlawSlot {
    le_int32 nStart;
    le_int32 nEnd;
    le_int32 nType;
    le_int32 nLevel;
};
static_assert(sizeof(FlawSlot) == 16, "FlawSlot is 16 bytes");

constexpr int kMaxFlaws = 10;

// The 680-byte record of one test point. The reader of a data file fills it, the views get
// copies of it, the result dialog edits it, and it is stored unchanged at the head of every
// model block of a project file. Fields follow each other without padding, so some floats sit
// at odd offsets; all numbers are little-endian, texts gb18030 ended by a NUL in their field.
// (The field table keeps its offset column aligned.)
// clang-format off
struct ModelRecord
{
    le_uint32 nSampleNum;          //   0 samples per wave
    le_uint32 nWaveNum;            //   4 waves in the data file
    le_int32 nHeaderWord27;        //   8 header word 27, carried unchanged
    le_uint32 nDesignLen;          //  12 design rod length, mm
    le_uint32 nDesignDiameter;     //  16 design diameter, mm
    le_int32 nHeadPos;             //  20 head mark (sample index)
    le_int32 nTailPos;             //  24 tail (bottom) mark
    le_int32 nFreePos;             //  28 free-end mark
    le_uint32 nFileParam;          //  32 first float of the data file, truncated; nothing uses it
    le_uint32 nFreeSegV;           //  36 V1, velocity in the free segment, m/s
    le_uint32 nSampleRate;         //  40 sampling frequency, Hz
    le_int32 nReserved44;          //  44 always 0
    le_int32 nFlawNum;             //  48 number of defects, 0..10
    FlawSlot flaws[kMaxFlaws];     //  52 defect slots; those at or past nFlawNum are stale
    char szTestNo[32];             // 212 test number (the test point's name)
    char szInstallDate[16];        // 244
    char szTestDate[16];           // 260
    std::uint8_t unused276[4];     // 276
    le_float64 dAmpRatio;          // 280 bottom-to-top amplitude ratio
    le_float32 fCompactness;       // 288 grouting compactness, percent
    std::uint8_t nQualityGrade;    // 292 0..3 for Ⅰ类..Ⅳ类
    std::uint8_t nRockGrade;       // 293 0..4 for Ⅰ级围岩..Ⅴ级围岩
    std::uint8_t nBoltType;        // 294 0..6, 6 = custom
    le_float32 fExposedLen;        // 295 exposed length, m
    le_float32 fReserved299;       // 299
    std::uint8_t bCustomLen;       // 303
    std::uint8_t unused304[3];     // 304
    le_float32 fYScale;            // 307 vertical scale of the views
    std::uint8_t unused311[24];    // 311
    char szResultDesc[240];        // 335 result description
    std::uint8_t nReserved575;     // 575 always 0
    char szTestPos[40];            // 576 test position
    le_uint32 nConcreteSegV;       // 616 V2, velocity in the grouted segment, m/s
    char szBoltTypeName[19];       // 620 name of a custom bolt type
    std::uint8_t nReserved639;     // 639
    le_uint32 nFreqHigh;           // 640 filter upper cut-off, Hz
    le_uint32 nFreqLow;            // 644 filter lower cut-off, Hz
    std::uint8_t nReserved648;     // 648
    std::uint8_t nReserved649;     // 649
    le_int16 nTubePos;             // 650 tube mark
    std::uint8_t unused652[4];     // 652
    le_float64 dStretch;           // 656 horizontal stretch of the views
    std::uint8_t unused664[16];    // 664
};
// clang-format on

#define HALVIX_CHECK_OFFSET(type, field, offset)                                                             \
    static_assert(offsetof(type, field) == (offset), #type "::" #field " must be at " #offset)

HALVIX_CHECK_OFFSET(ModelRecord, nSampleNum, 0);
HALVIX_CHECK_OFFSET(ModelRecord, nWaveNum, 4);
HALVIX_CHECK_OFFSET(ModelRecord, nHeaderWord27, 8);
HALVIX_CHECK_OFFSET(ModelRecord, nDesignLen, 12);
HALVIX_CHECK_OFFSET(ModelRecord, nDesignDiameter, 16);
HALVIX_CHECK_OFFSET(ModelRecord, nHeadPos, 20);
HALVIX_CHECK_OFFSET(ModelRecord, nTailPos, 24);
HALVIX_CHECK_OFFSET(ModelRecord, nFreePos, 28);
HALVIX_CHECK_OFFSET(ModelRecord, nFileParam, 32);
HALVIX_CHECK_OFFSET(ModelRecord, nFreeSegV, 36);
HALVIX_CHECK_OFFSET(ModelRecord, nSampleRate, 40);
HALVIX_CHECK_OFFSET(ModelRecord, nReserved44, 44);
HALVIX_CHECK_OFFSET(ModelRecord, nFlawNum, 48);
HALVIX_CHECK_OFFSET(ModelRecord, flaws, 52);
HALVIX_CHECK_OFFSET(ModelRecord, szTestNo, 212);
HALVIX_CHECK_OFFSET(ModelRecord, szInstallDate, 244);
HALVIX_CHECK_OFFSET(ModelRecord, szTestDate, 260);
HALVIX_CHECK_OFFSET(ModelRecord, unused276, 276);
HALVIX_CHECK_OFFSET(ModelRecord, dAmpRatio, 280);
HALVIX_CHECK_OFFSET(ModelRecord, fCompactness, 288);
HALVIX_CHECK_OFFSET(ModelRecord, nQualityGrade, 292);
HALVIX_CHECK_OFFSET(ModelRecord, nRockGrade, 293);
HALVIX_CHECK_OFFSET(ModelRecord, nBoltType, 294);
HALVIX_CHECK_OFFSET(ModelRecord, fExposedLen, 295);
HALVIX_CHECK_OFFSET(ModelRecord, fReserved299, 299);
HALVIX_CHECK_OFFSET(ModelRecord, bCustomLen, 303);
HALVIX_CHECK_OFFSET(ModelRecord, unused304, 304);
HALVIX_CHECK_OFFSET(ModelRecord, fYScale, 307);
HALVIX_CHECK_OFFSET(ModelRecord, unused311, 311);
HALVIX_CHECK_OFFSET(ModelRecord, szResultDesc, 335);
HALVIX_CHECK_OFFSET(ModelRecord, nReserved575, 575);
HALVIX_CHECK_OFFSET(ModelRecord, szTestPos, 576);
HALVIX_CHECK_OFFSET(ModelRecord, nConcreteSegV, 616);
HALVIX_CHECK_OFFSET(ModelRecord, szBoltTypeName, 620);
HALVIX_CHECK_OFFSET(ModelRecord, nReserved639, 639);
HALVIX_CHECK_OFFSET(ModelRecord, nFreqHigh, 640);
HALVIX_CHECK_OFFSET(ModelRecord, nFreqLow, 644);
HALVIX_CHECK_OFFSET(ModelRecord, nReserved648, 648);
HALVIX_CHECK_OFFSET(ModelRecord, nReserved649, 649);
HALVIX_CHECK_OFFSET(ModelRecord, nTubePos, 650);
HALVIX_CHECK_OFFSET(ModelRecord, unused652, 652);
HALVIX_CHECK_OFFSET(ModelRecord, dStretch, 656);
HALVIX_CHECK_OFFSET(ModelRecord, unused664, 664);
static_assert(sizeof(ModelRecord) == 680, "ModelRecord is 680 bytes");
static_assert(alignof(ModelRecord) == 1, "ModelRecord has no padding");
static_assert(std::is_trivially_copyable<ModelRecord>::value, "copied byte for byte");

// Puts back what the reset of the main window's data stores; fields the reset does not touch
// (defect slots, fExposedLen, fReserved299, bCustomLen, szBoltTypeName) keep their bytes. designLen is the
// acquisition parameters' design length, which survives from one data file to the next.
void resetModelRecord(ModelRecord& rec, std::uint32_t designLen);
