// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

constexpr int kMaxSamples = 8192; // samples one wave can hold
constexpr int kWaveBlockValues = kMaxSamples + 2; // then the value 0 and the sampling frequency
constexpr int kMaxWaves = 6; // waves of one test point shown at once

// The samples of one wave as the views share them: up to 8192 values, then 0, then the
// sampling frequency in Hz. Edit commands change the values in place, so every view holding
// the block sees the change; the block goes when its last holder lets go.
struct WaveBlock {
    std::int32_t values[kWaveBlockValues];

    std::int32_t* data() { return values; }
    const std::int32_t* data() const { return values; }
};

using SharedWaveBlock = std::shared_ptr<WaveBlock>;

// A zero-filled block.
inline SharedWaveBlock makeWaveBlock()
{
    return std::make_shared<WaveBlock>();
}
