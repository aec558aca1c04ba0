// The slot array behind the index maps of the member tables: 32-bit keys, each with a position in a table
// of the owner's, in open addressing with linear probing over a power-of-two array kept at most half full.
// A lookup is a multiplication, a shift and usually one compare, with no division and no node to follow.
// Keys are only ever added, or all cleared; one key may stand several times (the owner tells them apart).
//
// Threading: none of its own; the owner serialises additions against every other use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "wintypes.h"

namespace rkInprocHook {

class CProbeSlots {
public:
    static constexpr UINT kAbsent = ~0u;

    // The position of the first slot under key for which match(position) holds, or kAbsent.
    template <class Match>
    UINT Find(uint32_t key, Match&& match) const
    {
        if (m_slots.empty())
            return kAbsent;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = Home(key); ; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.position == kAbsent)
                return kAbsent;
            if (slot.key == key && match(slot.position))
                return slot.position;
        }
    }

    // Makes room for one more key beside the `count` there are, so that the next Place allocates nothing.
    // Throws std::bad_alloc and then leaves the slots as they were.
    void Reserve(size_t count)
    {
        if ((count + 1) * 2 > m_slots.size())
            Grow();
    }

    // Stores position (not kAbsent) under key. Reserve must have run since the last Place.
    void Place(uint32_t key, UINT position) noexcept
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = Home(key);
        while (m_slots[i].position != kAbsent)
            i = (i + 1) & mask;
        m_slots[i] = {key, position};
    }

    void Clear()
    {
        m_slots.clear();
        m_shift = kWordBits;
    }

private:
    struct Slot {
        uint32_t key = 0;
        UINT position = kAbsent;
    };
    static constexpr unsigned kWordBits = 32;
    static constexpr size_t kFirstCapacity = 16;

    // Fibonacci hashing: the top bits of the key times 2^32 / golden ratio, so that consecutive keys (the
    // DISPIDs of one type) spread over the whole array and the bits that pick the slot depend on all of it.
    size_t Home(uint32_t key) const { return static_cast<size_t>((key * 0x9E3779B9u) >> m_shift); }

    // Doubles the array. The new one is allocated before anything changes.
    void Grow()
    {
        std::vector<Slot> old(m_slots.empty() ? kFirstCapacity : m_slots.size() * 2);
        old.swap(m_slots);
        m_shift = kWordBits;
        for (size_t size = m_slots.size(); size > 1; size /= 2)
            --m_shift;
        for (const Slot& slot : old) {
            if (slot.position != kAbsent)
                Place(slot.key, slot.position);
        }
    }

    std::vector<Slot> m_slots;  // empty, or a power of two in size
    unsigned m_shift = kWordBits;  // 32 - log2(slot count)
};

}  // namespace rkInprocHook
