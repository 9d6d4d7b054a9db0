// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/ProjectInfoBlock.h"

#include "base/Gb18030.h"

#include <cstring>

// Moves texts between QString and the fixed gb18030 slots, takes a whole block from raw bytes and
// sets the reset values, each working straight on the struct's own 1024 bytes.
QString ProjectInfoBlock::text(Slot slot) const
{
    return fromGb18030(szSlots[slot], kSlotSize);
}

void ProjectInfoBlock::setText(Slot slot, const QString& value)
{
    toGb18030Whole(value, szSlots[slot], kSlotSize - 1);
}

bool ProjectInfoBlock::fromFileBytes(const QByteArray& bytes, ProjectInfoBlock& out)
{
    if (bytes.size() != int(sizeof(ProjectInfoBlock)))
        return false;
    // The size test above keeps this copy from reading past a shorter array.
    std::memcpy(&out, bytes.constData(), sizeof out);
    return true;
}

void ProjectInfoBlock::reset()
{
    // Offsets count from the block's start; fill includes both ends, so fill(560, 567, 0) clears
    // eight bytes.
    auto* bytes = reinterpret_cast<std::uint8_t*>(this);
    auto fill = [bytes](int from, int to, std::uint8_t value) {
        std::memset(bytes + from, value, size_t(to - from + 1));
    };
    // Some slots are cleared whole, the others only lose their first byte (an empty text).
    for (int from : {0, 80, 160, 240, 320, 480})
        fill(from, from + 39, 0);
    // Offset / 40 is the slot: 40 is ItemName, whose bytes 41 to 79 stay.
    for (int from : {40, 120, 200, 280, 360, 400, 440, 520})
        bytes[from] = 0;
    fill(560, 567, 0);
    fill(568, 577, 1);
    bytes[578] = 90;
    bytes[579] = 0;
    bytes[580] = 80;
    bytes[581] = 0;
    bytes[582] = 75;
    bytes[583] = 0;
    fill(584, 588, 1);
    fill(589, 593, 0);
    fill(594, 596, 1);
    fill(597, 598, 0);
    bytes[599] = 1;
}
