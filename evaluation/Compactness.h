// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Grouting compactness and quality class from the bottom-to-top amplitude ratio.
//
// The ratio is first corrected for the bolt length (a long bolt damps the bottom echo more), then
// mapped onto a three-piece line. The class follows the table of the result dialog; a bolt that
// falls short of its design length by more than 5 % is class Ⅳ whatever its compactness.

struct CompactnessResult {
    double dRc = 0.0; // length-corrected ratio
    float fCompactness = 0.0f; // percent, float32 as the record keeps it, not yet floored
    int nGrade = 3; // 0..3 for Ⅰ类..Ⅳ类
    bool bLengthOk = true; // measured / design >= 0.95
};

// The bottom-to-top ratio of two picked amplitudes: the first pick is the top. A top of 0 gives
// an infinite ratio (undefined when both are 0); the evaluation then refuses to compute.
double amplitudeRatio(int top, int bottom);

// The length-correction factor f of rc = r / f for a measured length in metres.
double lengthCorrectionFactor(float measuredLen);

// The three-piece line in double precision, not clamped: 90 at rc 0.2, 80 at 0.4, 75 at 0.6.
double compactnessFromRc(double rc);

// False only when measured / designLen (in double) is below 0.95; a design length of 0 passes.
bool lengthAcceptable(float measuredLen, double designLen);

// The class of a float32 compactness, before it is floored: Ⅰ from 90, Ⅱ from 80, Ⅲ from 75, Ⅳ
// below that, when undefined, or when the length is not acceptable.
int gradeFromCompactness(float compactness, bool lengthOk);

// The whole computation: ratio r as float32, measured length L as float32 (m), design length (m).
CompactnessResult computeCompactness(float ratio, float measuredLen, double designLen);

// The compactness as the dialog shows and stores it: floored to a whole number, still float32.
float floorCompactness(float compactness);
