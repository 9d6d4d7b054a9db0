// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The cut-offs the filter panel may hand to the filter: each one -1 (that side open: a one-sided
// filter) or strictly between 0 and fs / 2, not both -1, and the lower one below the upper one.
// Anything else makes the filter refuse and leave the output alone, which on the analysis page
// reads as a flat line; the panel refuses such values before they go anywhere.
struct FilterCutoffs {
    int nLow = 0;
    int nHigh = 0;
};

// Reads the two edit texts (base-10 integers) and checks them against the sampling rate fs in Hz
// (0: not known yet, then only the sign and the order are checked). On success fills `out` and
// returns an empty text; otherwise returns what is wrong, as the panel shows it.
QString checkFilterCutoffs(const QString& lowText, const QString& highText, double fs, FilterCutoffs* out);
