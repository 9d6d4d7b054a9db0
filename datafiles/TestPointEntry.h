// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/LittleEndian.h"

#include <cstddef>
#include <cstdint>

// One entry of a project's test point table (512 of them from offset 1050): whether a model is
// saved, the test point's name (the data file's base name; writers put at most 32 bytes and a
// NUL), and the file offset of the saved model block, 0 when there is none.
struct TestPointEntry {
    std::uint8_t bHasModel; //  0
    char szName[35]; //  1
    le_int32 nModelOffset; // 36
};
static_assert(offsetof(TestPointEntry, bHasModel) == 0, "TestPointEntry::bHasModel at 0");
static_assert(offsetof(TestPointEntry, szName) == 1, "TestPointEntry::szName at 1");
static_assert(offsetof(TestPointEntry, nModelOffset) == 36, "TestPointEntry::nModelOffset at 36");
static_assert(sizeof(TestPointEntry) == 40, "TestPointEntry is 40 bytes");

constexpr int kMaxTestPoints = 512;
