// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportParams.h"

#include "base/SettingsStore.h"

#include <QFontDatabase>

#include <algorithm>
#include <cstring>

// Builds the values one rendering pass draws from, either fresh defaults or a copy of the settings
// store, and maps font families to one the report can print. Each builder returns its own object,
// so a later change in the store does not reach a pass. The fonts keep the family the settings
// name; printFamily has to be applied where a text is drawn.
ReportParams ReportParams::defaults()
{
    ReportParams p;
    for (qint16 key = 0; key <= 4; ++key)
        p.fonts.insert(key, qMakePair(QString::fromUtf8("微软雅黑"), qint16(10)));
    std::memset(&p.block, 0, sizeof p.block);
    return p;
}

ReportParams ReportParams::fromSettings()
{
    const SettingsStore* st = SettingsStore::instance();
    ReportParams p;
    p.fonts = st->printFonts;
    // Only 1 and 2 are offered; anything else would divide the page into nothing.
    p.rows = std::clamp(int(st->nPrintRows), 1, 2);
    p.cols = std::clamp(int(st->nPrintCols), 1, 2);
    // Raw byte copy: the store's projectBlock must hold at least sizeof p.block bytes in the same
    // layout.
    std::memcpy(&p.block, st->projectBlock, sizeof p.block);
    p.fillMode = st->nFillMode;
    p.axisMode = st->nAxisMode;
    p.showMarkLine = st->bShowMarkLine;
    p.summaryPage = st->bPrintSummary;
    p.passRule = st->nPassRule;
    return p;
}

QString ReportParams::cjkPrintFace()
{
    return QStringLiteral("WenQuanYi Micro Hei");
}

QString ReportParams::printFamily(const QString& family)
{
    static const QStringList windowsFaces = {QString::fromUtf8("微软雅黑"), QStringLiteral("Microsoft Yahei"),
        QStringLiteral("Microsoft YaHei"), QString()};
    for (const QString& face : windowsFaces)
        if (family.compare(face, Qt::CaseInsensitive) == 0)
            return cjkPrintFace();
    return family;
}
