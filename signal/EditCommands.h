// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/WaveBlock.h"
#include "signal/SignalParams.h"

#include <QString>
#include <QVector>

class SettingsStore;

// The bodies of the six edit commands, for the main window's slots. The slot checks nothing more
// than what is named here, then hands its record to the views (setParams) where the command says
// so and refreshes the data view; the functions never talk to the views themselves.
namespace edit {

constexpr double kMinStretch = 1.0;
constexpr double kMaxStretch = 1024.0;
constexpr double kMinYScale = 0.003;
constexpr double kMaxYScale = 300.0;

// on_actionEditCompress_triggered: dStretch = max(1, dStretch * 0.5), copied into the store.
void compress(ModelRecord& record, SettingsStore& store);
// on_actionEditExpand_triggered: dStretch = min(1024, dStretch * 2), copied into the store.
void expand(ModelRecord& record, SettingsStore& store);
// on_actionEditYCompress_triggered: fYScale = max(0.003, fYScale / 1.5).
void yCompress(ModelRecord& record);
// on_actionEditYExpand_triggered: fYScale = min(300, fYScale * 1.5).
void yExpand(ModelRecord& record);

// on_actionEditSignalReverse_triggered runs only with a project open and a data file in the wave
// list (view state 1).
bool canReverse(const QString& projectFile, int viewState);
// Negates the first n samples of the block in place, n being the open data file's nSampleNum
// (kept within 0 .. 8192, so the 0 and the sampling frequency after the samples stay). The one
// value without a negative, INT32_MIN, becomes INT32_MAX. A null block is skipped.
void reverseWave(const SharedWaveBlock& block, int n);
// The six waves of the list.
void reverseWaves(const QVector<SharedWaveBlock>& waves, int n);

// on_actionEditExp_triggered runs only with a data file in the wave list (view state 1).
bool canAmplify(int viewState);
// Converts the first nSampleCount samples to float64, applies the amplification curve of p and
// writes the results back truncated toward zero. Never more than waveSamples values (the open data
// file's nSampleNum; a stale nSampleCount must not reach the 0 and the sampling frequency that
// follow the samples) and never more than 8192. A result outside the 32-bit range (repeated
// amplification) is held at its end, NaN becomes 0. Returns the number of samples written; the
// slot then gives each block back to its row (setListWaveData).
int amplifyWave(const SharedWaveBlock& block, int waveSamples, const SignalParams& p);
void amplifyWaves(const QVector<SharedWaveBlock>& waves, int waveSamples, const SignalParams& p);

} // namespace edit
