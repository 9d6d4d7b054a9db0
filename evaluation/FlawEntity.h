// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// One defect as the views pass it around: the sample where the drag began and where it ended
// (start may lie after end: a right-to-left drag; equal: a point defect), and the indexes of
// its type and degree.
struct FlawEntity {
    std::uint16_t nStartPos = 0;
    std::uint16_t nEndPos = 0;
    std::int32_t nFlawType = 0;
    std::int32_t nFlawLevel = 0;

    bool operator==(const FlawEntity& o) const
    {
        return nStartPos == o.nStartPos && nEndPos == o.nEndPos && nFlawType == o.nFlawType
            && nFlawLevel == o.nFlawLevel;
    }

    // Names used in every text; an index outside the lists gives an empty string.
    static QString typeName(int type); // 0 不密实, 1 空浆, 2 接缝
    static QString levelName(int level); // 0 轻微, 1 较严重, 2 严重, 3 很严重
};
