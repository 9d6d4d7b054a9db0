// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/FlawRecord.h"

#include <algorithm>

// Converts between a record's fixed defect slots and the views' list. Both directions are bounded
// by kMaxFlaws, so neither loop leaves rec.flaws.
int storedFlawCount(const ModelRecord& rec)
{
    return std::clamp<int>(rec.nFlawNum, 0, kMaxFlaws);
}

QVector<FlawEntity> flawsFromRecord(const ModelRecord& rec)
{
    const int n = storedFlawCount(rec);
    QVector<FlawEntity> flaws;
    flaws.reserve(n);
    for (int i = 0; i < n; ++i) {
        const FlawSlot& slot = rec.flaws[i];
        FlawEntity f;
        // Positions outside 0..65535 wrap: a stored 65541 reads as 5 and -1 as 65535. Writing the
        // list back stores the wrapped value.
        f.nStartPos = std::uint16_t(std::uint32_t(std::int32_t(slot.nStart)) & 0xFFFFu);
        f.nEndPos = std::uint16_t(std::uint32_t(std::int32_t(slot.nEnd)) & 0xFFFFu);
        f.nFlawType = slot.nType;
        f.nFlawLevel = slot.nLevel;
        flaws.append(f);
    }
    return flaws;
}

void flawsToRecord(ModelRecord& rec, const QVector<FlawEntity>& flaws)
{
    const int n = std::min(int(flaws.size()), kMaxFlaws);
    for (int i = 0; i < n; ++i) {
        FlawSlot& slot = rec.flaws[i];
        slot.nStart = std::int32_t(flaws[i].nStartPos);
        slot.nEnd = std::int32_t(flaws[i].nEndPos);
        slot.nType = flaws[i].nFlawType;
        slot.nLevel = flaws[i].nFlawLevel;
    }
    // Stores the capped n, not flaws.size(), so the count matches the slots filled above.
    rec.nFlawNum = n;
}
