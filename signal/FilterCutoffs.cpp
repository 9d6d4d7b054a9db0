// SPDX-License-Identifier: GPL-3.0-or-later
#include "signal/FilterCutoffs.h"

#include <QCoreApplication>

namespace {

// Checks the two cut-off texts one rule at a time and returns the message for the first rule
// broken. Parsing comes first because the later checks need both numbers, and the result is stored
// only after every check has passed.
QString tr(const char* text)
{
    return QCoreApplication::translate("FilterCutoffs", text);
}

// -1, or inside (0, fs / 2); fs 0 checks only the sign.
bool inBand(int v, double fs)
{
    if (v == -1)
        return true;
    // Both ends are excluded: at fs 1000, 499 passes and 500 does not.
    return v > 0 && (fs <= 0.0 || v < fs / 2.0);
}

} // namespace

QString checkFilterCutoffs(const QString& lowText, const QString& highText, double fs, FilterCutoffs* out)
{
    bool lowOk = false;
    bool highOk = false;
    const int low = lowText.trimmed().toInt(&lowOk, 10);
    const int high = highText.trimmed().toInt(&highOk, 10);
    if (!lowOk)
        return tr("截止低频须为整数（Hz），-1 表示不设下限");
    if (!highOk)
        return tr("截止高频须为整数（Hz），-1 表示不设上限");
    if (low == -1 && high == -1)
        return tr("截止低频和截止高频不能都为 -1");
    const QString range = fs > 0.0
        ? tr("须大于 0 且小于采样频率的一半（%1 Hz），或为 -1").arg(fs / 2.0, 0, 'f', 0)
        : tr("须大于 0，或为 -1");
    if (!inBand(low, fs))
        return tr("截止低频") + range;
    if (!inBand(high, fs))
        return tr("截止高频") + range;
    // Order matters only when both sides are set; equal values such as 50 and 50 are refused.
    if (low != -1 && high != -1 && high <= low)
        return tr("截止高频必须大于截止低频");
    if (out) {
        out->nLow = low;
        out->nHigh = high;
    }
    return QString();
}
