// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The acquisition parameters of the open data file, as its header words give them; the reading
// and the automatic marks use them. reset() runs before every read and keeps nDesignLen, which
// survives from one data file to the next (0 before the first).
struct AcqParams {
    std::uint32_t nSampleRate = 333333; // Hz
    std::uint32_t nSampleNum = 1024; // samples per wave
    std::uint32_t nFreqHigh = 6000; // filter upper cut-off, Hz
    std::uint32_t nFreqLow = 2500; // filter lower cut-off, Hz
    std::uint32_t nDesignLen = 0; // mm
    std::uint32_t nFreeSegVFile = 5180; // m/s, header word 21
    std::uint32_t nWaveVelocity = 4700; // m/s, header word 22: the automatic tail mark uses it

    void reset()
    {
        const std::uint32_t designLen = nDesignLen;
        *this = AcqParams();
        nDesignLen = designLen;
    }
};
