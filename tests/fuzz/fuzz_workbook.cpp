// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: see FuzzEntries.h.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::workbook(data, size);
}
