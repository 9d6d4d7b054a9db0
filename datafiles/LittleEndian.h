// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

// A number stored as its little-endian bytes, with alignment 1. The file structures are built
// from these so that they have exactly the on-disk layout on every host (no padding, no packing
// pragmas) and can be copied byte for byte between a file and memory.
template <typename T> class LittleEndian {
    static_assert(std::is_arithmetic<T>::value, "numbers only");

    using Bits = std::conditional_t<sizeof(T) == 1, std::uint8_t,
        std::conditional_t<sizeof(T) == 2, std::uint16_t,
            std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;

public:
    LittleEndian() = default;
    LittleEndian(T v) { set(v); }

    operator T() const { return get(); }
    LittleEndian& operator=(T v)
    {
        set(v);
        return *this;
    }
    LittleEndian& operator+=(T v) { return *this = T(get() + v); }
    LittleEndian& operator-=(T v) { return *this = T(get() - v); }

    T get() const
    {
        Bits bits = 0;
        for (unsigned i = 0; i < sizeof(T); ++i)
            bits = Bits(bits | Bits(Bits(m_bytes[i]) << (8 * i)));
        T v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    void set(T v)
    {
        Bits bits;
        std::memcpy(&bits, &v, sizeof v);
        for (unsigned i = 0; i < sizeof(T); ++i)
            m_bytes[i] = std::uint8_t(bits >> (8 * i));
    }

private:
    std::uint8_t m_bytes[sizeof(T)];
};

using le_int16 = LittleEndian<std::int16_t>;
using le_uint16 = LittleEndian<std::uint16_t>;
using le_int32 = LittleEndian<std::int32_t>;
using le_uint32 = LittleEndian<std::uint32_t>;
using le_float32 = LittleEndian<float>;
using le_float64 = LittleEndian<double>;

static_assert(sizeof(le_float64) == 8 && alignof(le_float64) == 1, "unaligned storage");
