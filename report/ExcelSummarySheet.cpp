// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ExcelSummarySheet.h"

#include <QCoreApplication>

#include <cmath>

namespace excelsummary {

namespace {

// Lays a site summary out as rows and appends them to a workbook as a sheet of their own. addTo
// drives the work: it adds and names the sheet, sets the column formats, then writes titles and
// rows and fits the widths. rows takes its first lines from summaryLines and adds three more for
// the rule, the short lengths and the failures.
QString tr(const char* text)
{
    return QCoreApplication::translate("ExcelSummarySheet", text);
}

QVariant number(double v)
{
    // A share that is not finite becomes a null value instead of a number.
    return std::isfinite(v) ? QVariant(v) : QVariant();
}

QString names(const QStringList& list)
{
    return list.join(QStringLiteral("、"));
}

} // namespace

QString sheetName()
{
    return tr("汇总");
}

QStringList columnTitles()
{
    return {tr("项目"), tr("数量"), tr("占比"), tr("测点")};
}

QString numberFormat(int column)
{
    switch (column) {
    case ColCount:
        return QStringLiteral("0");
    case ColShare:
        return QStringLiteral("0.0%");
    default:
        return QString();
    }
}

QVector<ExcelEngineNew::Row> rows(const SiteSummary& s)
{
    QVector<ExcelEngineNew::Row> out;
    const QVector<SummaryLine> lines = summaryLines(s);
    for (int i = 0; i < lines.size(); ++i) {
        ExcelEngineNew::Row row(ColumnCount);
        row[ColItem] = lines[i].strLabel;
        row[ColCount] = double(lines[i].nCount);
        row[ColShare] = number(lines[i].dShare);
        // Chosen by position: the fifth entry of summaryLines must stay this one, or the names
        // land beside another label.
        if (i == 4) // 未评定
            row[ColNames] = names(s.notEvaluated);
        out.append(row);
    }
    const QStringList shortNames = s.shortNames(), failing = s.failingNames();
    out.append({tr("合格标准"), QVariant(), QVariant(), s.rule.name()});
    out.append(
        {tr("长度不足"), double(shortNames.size()), number(s.share(shortNames.size())), names(shortNames)});
    out.append({tr("不合格"), double(failing.size()), number(s.share(failing.size())), names(failing)});
    return out;
}

bool addTo(ExcelEngineNew& engine, const SiteSummary& summary)
{
    if (engine.addSheet() <= 0 || !engine.setSheetName(sheetName()))
        return false;
    for (int c = 0; c < ColumnCount; ++c)
        engine.setColumnNumberFormat(c, numberFormat(c));
    // The chain stops at the first refusal; the widths come last, once the text they are fitted to
    // is written.
    return engine.writeSheetHeader(columnTitles()) && engine.writeRows(rows(summary))
        && engine.setColumnWidthAutoFit();
}

} // namespace excelsummary
