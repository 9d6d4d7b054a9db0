// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the analysis page shows, as the settings store's nAnalysisMode numbers it: one command of
// the Analysis menu each.
enum AnalysisMode {
    kSpectrum = 100,
    kPhase = 101,
    kFilter = 102,
    kReflection = 103,
    kDifferential = 104,
    kIntegral = 105,
    kFilteredReflection = 106,
};
