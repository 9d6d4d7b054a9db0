// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "evaluation/SiteSummary.h"
#include "report/ExcelEngineNew.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The workbook's second sheet "汇总": the site summary with numbers the client can compute with.
//
//   col title   cell                                              format
//   A   项目    测点总数, 已建模, …, Ⅰ类..Ⅳ类, 合格, 合格标准,      text
//               长度不足, 不合格
//   B   数量    the count                                         0
//   C   占比    its share of all test points (a fraction)         0.0%
//   D   测点    the names (未评定, 长度不足, 不合格), the rule's text
namespace excelsummary {

enum Column { ColItem = 0, ColCount, ColShare, ColNames, ColumnCount };

QString sheetName();
QStringList columnTitles();
QString numberFormat(int column);
QVector<ExcelEngineNew::Row> rows(const SiteSummary& summary);

// Appends the sheet to an open workbook; false when the engine refuses a step.
bool addTo(ExcelEngineNew& engine, const SiteSummary& summary);

} // namespace excelsummary
