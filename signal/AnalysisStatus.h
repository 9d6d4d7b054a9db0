// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Return codes of our analysis layer (PowerSpectrum, Calculus, ButterworthFilter): 0 for success,
// a negative value when the arguments cannot give a result. A routine that fails writes nothing to
// its output, so a caller that zero-filled it draws a flat line.
enum AnalysisStatus : int {
    kAnalysisOk = 0,
    kAnalysisBadCount = -1, // count below 1
    kAnalysisBadSampling = -2, // dt or fs not a positive finite number
    kAnalysisBadCutoff = -3, // cut-off not inside (0, fs / 2), or lower not below upper
    kAnalysisBadOrder = -4, // order outside 1 .. kMaxFilterOrder
    kAnalysisNoMemory = -5 // FFTW could not give a plan or its buffers
};
