// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzEntries.h"

#include "base/Gb18030.h"
#include "datafiles/ProjectInfoBlock.h"

#include <QByteArray>

#include <cstdlib>
#include <cstring>

namespace fuzz {

int projectParam(const std::uint8_t* data, std::size_t size)
{
    const QByteArray raw(reinterpret_cast<const char*>(data), int(size));
    ProjectInfoBlock block;
    std::memset(&block, 0x5a, sizeof block);
    if (!ProjectInfoBlock::fromFileBytes(raw, block)) {
        // refused whole: nothing of the file reached the block
        for (std::size_t i = 0; i < sizeof block; ++i)
            if (block.byteAt(int(i)) != 0x5a)
                std::abort();
        return 0;
    }
    const ProjectInfoBlock before = block;
    for (int slot = 0; slot < ProjectInfoBlock::TextSlotCount; ++slot) {
        const auto s = ProjectInfoBlock::Slot(slot);
        // decoded within its own 40 bytes, whatever they hold
        const QString text = block.text(s);
        block.setText(s, text);
        // stored back: NUL-ended inside the slot, cut between characters, the next slot untouched
        const QByteArray stored = fieldBytes(block.szSlots[slot], ProjectInfoBlock::kSlotSize);
        if (stored.size() > ProjectInfoBlock::kSlotSize - 1)
            std::abort();
        if (!text.startsWith(block.text(s)))
            std::abort();
        if (slot + 1 < ProjectInfoBlock::TextSlotCount
            && std::memcmp(block.szSlots[slot + 1], before.szSlots[slot + 1], ProjectInfoBlock::kSlotSize)
                != 0)
            std::abort();
    }
    if (std::memcmp(block.switches, before.switches, sizeof block.switches) != 0
        || std::memcmp(block.reserved, before.reserved, sizeof block.reserved) != 0)
        std::abort();
    return 0;
}

} // namespace fuzz
