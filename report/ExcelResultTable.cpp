// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ExcelResultTable.h"

#include "base/Gb18030.h"
#include "datafiles/EvaluationState.h"
#include "evaluation/EvaluationText.h"
#include "evaluation/FlawEntity.h"
#include "evaluation/LengthScale.h"
#include "evaluation/SegmentLengths.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace excelresult {

namespace {

// Builds the cells of the result table: one record becomes one row of typed values, with titles
// and number formats to match. resultRow takes the lengths from computeSegmentLengths, rounds its
// decimal figures through shownNumber and gets the defect text from defectLines, while
// numberFormat draws its zeros from decimals. Nothing is shared between calls, so the functions
// can be used in any order.
QString tr(const char* text)
{
    return QCoreApplication::translate("ExcelResultTable", text);
}

QString depthText(float depth)
{
    return std::isfinite(depth) ? QString::number(double(depth), 'f', 3) : QStringLiteral("—");
}

} // namespace

QStringList columnTitles()
{
    // The titles meet their columns by position alone, so their order must stay that of the Column
    // enum.
    QStringList titles;
    for (const char* title : {"序号", "测试编号", "测试位置", "设计直径(mm)", "设计长度(m)", "检测长度(m)",
             "外露长度(m)", "锚固长度(m)", "缺陷描述", "衰减系数", "砂浆饱满度(%)", "总体评价"})
        titles << tr(title);
    return titles;
}

// resultRow passes its own digit counts to shownNumber, so a change here has to be made there too,
// or the stored value and its format disagree.
int decimals(int column)
{
    switch (column) {
    case ColDesignLen:
    case ColMeasuredLen:
    case ColExposedLen:
    case ColAnchoredLen:
        return 3;
    case ColAmpRatio:
        return 2;
    default:
        return 0;
    }
}

QString numberFormat(int column)
{
    switch (column) {
    case ColIndex:
    case ColDiameter:
    case ColDesignLen:
    case ColMeasuredLen:
    case ColExposedLen:
    case ColAnchoredLen:
    case ColAmpRatio:
    case ColCompactness: {
        const int n = decimals(column);
        // Three decimals give "0." plus "000"; without decimals the format is a plain "0", with no
        // trailing point.
        return n == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(n, QLatin1Char('0'));
    }
    default:
        return QString();
    }
}

QVariant shownNumber(double v, int decimals)
{
    if (!std::isfinite(v))
        return QVariant();
    // The detour through text does the rounding: 2.34567 with three decimals becomes "2.346", then
    // the number 2.346.
    return QString::number(v, 'f', decimals).toDouble();
}

QString defectLines(const ModelRecord& rec)
{
    // A negative count becomes 0 and a too large one stops at kMaxFlaws, which bounds the index
    // into rec.flaws below.
    const int count = std::clamp<int>(rec.nFlawNum, 0, kMaxFlaws);
    if (count == 0)
        return tr("未见明显缺陷");
    // Depths on the bolt's length scale, the one the axis and the lengths use; NaN (printed "—")
    // without a sampling rate.
    const LengthScale::Scale scale(rec);
    const auto depth = [&](std::int32_t s) { return float(scale.metresAt(s)); };
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        const FlawSlot& f = rec.flaws[i];
        // Depths of 1.2341 and 1.2344 both print as 1.234 and give a single depth; two NaN depths
        // both print "—" and do the same.
        const float d1 = depth(f.nStart), d2 = depth(f.nEnd);
        const QString type = FlawEntity::typeName(f.nType), level = FlawEntity::levelName(f.nLevel);
        // Compared as the texts they print, so that "m处" never shows two equal depths apart.
        if (depthText(d1) != depthText(d2))
            lines << tr("  %1：%2~%3 m, %4, %5").arg(i + 1).arg(depthText(d1), depthText(d2), type, level);
        else
            lines << tr("  %1：%2 m处, %3, %4").arg(i + 1).arg(depthText(d1), type, level);
    }
    return lines.join(QLatin1Char('\n'));
}

ExcelEngineNew::Row resultRow(const ModelRecord& rec, int index)
{
    const SegmentLengths lengths = computeSegmentLengths(rec);
    // Made at full width first, so a cell skipped below stays empty and the later columns keep
    // their places.
    ExcelEngineNew::Row row(ColumnCount);
    row[ColIndex] = index + 1; // a serial number, as the reader counts
    row[ColTestNo] = fromGb18030(rec.szTestNo, int(sizeof rec.szTestNo));
    row[ColTestPos] = fromGb18030(rec.szTestPos, int(sizeof rec.szTestPos));
    row[ColDiameter] = double(std::uint32_t(rec.nDesignDiameter));
    row[ColDesignLen] = shownNumber(double(std::uint32_t(rec.nDesignLen)) / 1000.0, 3);
    row[ColMeasuredLen] = shownNumber(double(lengths.fMeasured), 3);
    row[ColExposedLen] = shownNumber(double(lengths.fExposed), 3);
    row[ColAnchoredLen] = shownNumber(double(lengths.fAnchored), 3);
    row[ColDefects] = defectLines(rec);
    // A ratio picked but never evaluated is still what was measured; the compactness and class
    // are results only once the model is evaluated.
    const double ratio = rec.dAmpRatio;
    const bool evaluated = isEvaluated(rec);
    // Without an evaluation a ratio of 0 leaves the cell unset. NaN differs from 0 and gets past
    // this test, but shownNumber then returns a null value.
    if (evaluated || ratio != 0.0)
        row[ColAmpRatio] = shownNumber(ratio, 2);
    if (evaluated)
        row[ColCompactness] = shownNumber(double(float(rec.fCompactness)), 0);
    row[ColGrade] = gradeText(rec);
    return row;
}

} // namespace excelresult
