// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ProjectInfoBlock.h"

#include <QFont>
#include <QMap>
#include <QPair>
#include <QString>

// What decides the look of the report, copied once per rendering pass so that a pass never sees
// a change made while it draws: the five print fonts, the grid, the project block of the head
// block and footer, and the view modes the cells follow.
struct ReportParams {
    enum FontKey { HeaderFont = 0, FooterFont = 1, AxisFont = 2, ProjectFont = 3, ResultFont = 4 };

    QMap<qint16, QPair<QString, qint16>> fonts; // key -> family, point size
    int rows = 1; // 1 or 2
    int cols = 1; // 1 or 2
    ProjectInfoBlock block{};
    int fillMode = 0; // 0 above, 1 below, 2 both, other none
    int axisMode = 0; // 0 time, otherwise length
    bool showMarkLine = true;
    bool summaryPage = false; // the first page "检测结果汇总"
    int passRule = 0; // PassRule::atIndex of the summary's pass rate

    // The settings store's print fonts, grid, project block and view modes.
    static ReportParams fromSettings();
    // Defaults of a fresh start: five fonts "微软雅黑" 10, a 1 x 1 grid, an empty block.
    static ReportParams defaults();

    int cellsPerPage() const { return rows * cols; }

    // The family a report text is drawn in. The Windows face the settings name is not here; its
    // stand-in must be a TrueType CJK face, since Qt's PDF writer loses digits and writes some
    // ideographs as radicals with the OpenType (CFF) one the screen uses.
    static QString printFamily(const QString& family);
    static QString cjkPrintFace(); // "WenQuanYi Micro Hei"
};
