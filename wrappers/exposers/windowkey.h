// Keys of names for the generated hash tables, computed from a fixed number of code units whatever the
// name's length: the length, then the first, the last and the middle four units (one 64-bit word each,
// the first unit in the low bits), mixed into a 64-bit state as StaticNameHash mixes its words; a name
// shorter than four units has one word, padded with zeros. Each word may be transformed first (letters
// folded, for names looked up in any case). The generator (tools/wrappergen/hash_tables.py) computes the
// same keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "statictypelib.h"

// The units [0, count) of a text, count < 4, as a word whose other units are zero.
inline uint64_t PartialTextWord(const char16_t* units, size_t count)
{
    uint64_t word = 0;
    for (size_t k = 0; k < count; ++k)
        word |= static_cast<uint64_t>(units[k]) << (16 * k);
    return word;
}

// Four units of a text as one word.
inline uint64_t TextWord(const char16_t* units)
{
    uint64_t word;
    std::memcpy(&word, units, sizeof word);
    return word;
}

template <class Transform>
uint32_t WindowKey(const char16_t* name, size_t length, Transform transform)
{
    auto mix = [](uint64_t state, uint64_t word) { return (state ^ word) * kStaticHashMultiplier; };
    uint64_t state = mix(0, length);
    if (length < 4)
        state = mix(state, transform(PartialTextWord(name, length)));
    else
        state = mix(mix(mix(state, transform(TextWord(name))), transform(TextWord(name + length - 4))),
                    transform(TextWord(name + length / 2 - 2)));
    return static_cast<uint32_t>(state >> 32);
}
