// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "evaluation/SiteSummary.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// The report's first page "检测结果汇总", drawn in the place of the test point grid, between the
// head block and the footer band:
//
//   title        "检测结果汇总"                                  2u
//   table        项目 / 数量 / 占比: test points, modelled,       one u per row
//                reviewed, proposed, not evaluated, Ⅰ类..Ⅳ类,
//                the rule and the pass rate            |  bar chart of the class counts
//   lists        the short bolts, the failing ones, those not evaluated (cut with "等共N个"
//                where they do not fit), and a note on how the shares are counted
//
// Shares and the rate are of all test points (SiteSummary). The page takes its fonts from the
// renderer, so image mode doubles them as on the other pages.
namespace SiteSummaryPage {

struct Fonts {
    QFont title;
    QFont table;
    QFont text;
};

void draw(QPainter* painter, const QRectF& area, double u, const SiteSummary& summary, const Fonts& fonts,
    int penWidth);

// The rows of the table: label, count text, share text (empty where a share means nothing).
struct TableRow {
    QString label, count, share;
    bool bWide = false; // count spans both number columns (the rule's text)
};
QVector<TableRow> tableRows(const SiteSummary& summary);

// "M03、M07、M11": as many names as fit the width in lines of font, then "等共N个" when some
// were left out.
QString fittedNames(
    const QStringList& names, const QFont& font, QPaintDevice* device, double width, int lines);

} // namespace SiteSummaryPage
