// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "report/ExcelEngineNew.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The result table of the Excel export: one row per model, twelve columns from the number to the
// quality class. The numeric columns hold numbers (so that the client can sum and sort them) with
// a number format that shows the same digits the table has always shown as text:
//
//   col title           cell                                    format
//   A   序号            position in the list, from 1            0
//   B   测试编号        szTestNo                                text
//   C   测试位置        szTestPos                               text
//   D   设计直径(mm)    nDesignDiameter                         0
//   E   设计长度(m)     nDesignLen / 1000                       0.000
//   F   检测长度(m)     measured length of the marks            0.000
//   G   外露长度(m)     exposed length                          0.000
//   H   锚固长度(m)     float32(measured - exposed)             0.000
//   I   缺陷描述        one line per defect, or "未见明显缺陷"  text, wrapped
//   J   衰减系数        dAmpRatio                               0.00
//   K   砂浆饱满度(%)   fCompactness                            0
//   L   总体评价        gradeName(nQualityGrade), or "未评定"    text
//
// Each number is the value of the text it shows (4.4815 m is stored as 4.482), so that a sum
// adds what the reader sees. The design length is in metres with three decimals: whole metres
// made a 4.48 m bolt of a 4.5 m design look longer than designed. A model not evaluated (its
// record holds the 90 % and class Ⅰ that every data file read leaves) gets an empty K and
// "未评定" in L, and J only when a ratio was picked; a value that is not a finite number is an
// empty cell.
namespace excelresult {

enum Column {
    ColIndex = 0,
    ColTestNo,
    ColTestPos,
    ColDiameter,
    ColDesignLen,
    ColMeasuredLen,
    ColExposedLen,
    ColAnchoredLen,
    ColDefects,
    ColAmpRatio,
    ColCompactness,
    ColGrade,
    ColumnCount
};

// The twelve titles, translatable.
QStringList columnTitles();
// The number format of a column, empty for a text column.
QString numberFormat(int column);
// The decimals a numeric column shows.
int decimals(int column);

// The number as its column shows it: the value of the text with that many decimals; a null
// QVariant when v is not finite.
QVariant shownNumber(double v, int decimals);

// The 缺陷描述 lines of a record: "  i：d1~d2 m, type, degree", or "  i：d m处, type, degree" for a
// point defect, joined by line feeds; "未见明显缺陷" without defects. Depths are metres from the
// head; "—" stands for a depth that cannot be computed (a sampling rate of 0).
QString defectLines(const ModelRecord& rec);

// The row of record `rec` at position `index` (from 0) of the list; its 序号 is index + 1.
ExcelEngineNew::Row resultRow(const ModelRecord& rec, int index);

} // namespace excelresult
