// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/Compactness.h"

#include <cmath>

// Computes the compactness and class from an amplitude ratio and a length. computeCompactness
// divides the ratio by the length factor, maps the quotient onto the line and grades the result;
// flooring is left to the caller. A ratio of 0.3 at 5.5 m has factor 0.8, so rc is 0.375, the
// compactness 81.25 and the grade 1 if the length is acceptable.
double amplitudeRatio(int top, int bottom)
{
    return double(bottom) / double(top);
}

double lengthCorrectionFactor(float measuredLen)
{
    const double L = measuredLen;
    // The bounds are strict: exactly 10 m fails here and gets 0.4 from the next test. An undefined
    // length fails them all and gets 1.5.
    if (L > 10)
        return 0.3;
    if (L > 9)
        return 0.4;
    if (L > 8)
        return 0.5;
    if (L > 7)
        return 0.6;
    if (L > 6)
        return 0.7;
    if (L > 5)
        return 0.8;
    if (L > 4)
        return 0.9;
    if (L > 3)
        return 1.0;
    if (L > 2)
        return 1.2;
    return 1.5;
}

double compactnessFromRc(double rc)
{
    if (rc >= 0.4)
        return 75.0 - (rc - 0.6) * 25.0;
    if (rc >= 0.2)
        return 80.0 - (rc - 0.4) * 50.0;
    // also an undefined rc: the result stays undefined
    return 90.0 - (rc - 0.2) * 50.0;
}

bool lengthAcceptable(float measuredLen, double designLen)
{
    // Negated so that an undefined quotient, 0 / 0, passes; a plain >= 0.95 would reject it.
    return !(double(measuredLen) / designLen < 0.95);
}

int gradeFromCompactness(float compactness, bool lengthOk)
{
    if (!lengthOk)
        return 3;
    if (compactness >= 90.0f)
        return 0;
    if (compactness >= 80.0f)
        return 1;
    if (compactness >= 75.0f)
        return 2;
    return 3;
}

CompactnessResult computeCompactness(float ratio, float measuredLen, double designLen)
{
    CompactnessResult out;
    out.bLengthOk = lengthAcceptable(measuredLen, designLen);
    // Division by 0.5 and by 1 is exact, so these rows give r + r and r as the table says.
    out.dRc = double(ratio) / lengthCorrectionFactor(measuredLen);
    out.fCompactness = float(compactnessFromRc(out.dRc));
    out.nGrade = gradeFromCompactness(out.fCompactness, out.bLengthOk);
    return out;
}

float floorCompactness(float compactness)
{
    return float(std::floor(double(compactness)));
}
