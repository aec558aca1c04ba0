// A map from DISPID to a position in a table of the caller's, for member tables that are filled once and
// then read on every call. Open addressing with linear probing over a power-of-two array of slots, at most
// half full: a lookup is a multiplication, a shift and usually one compare, with no division and no node
// to follow. Keys are only ever added (a type's members are never removed one by one), or all cleared.
//
// Threading: none of its own; the owner serialises additions against every other use.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "wintypes.h"

namespace rkInprocHook {

class CDispidIndex {
public:
    static constexpr UINT kAbsent = ~0u;

    // The position stored under key, or kAbsent.
    UINT Find(DISPID key) const
    {
        if (m_count == 0)
            return kAbsent;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = Home(key); ; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.position == kAbsent)
                return kAbsent;
            if (slot.key == key)
                return slot.position;
        }
    }

    // Makes room for one more key, so that the next Add allocates nothing. Throws std::bad_alloc and then
    // leaves the index as it was.
    void Reserve()
    {
        if ((m_count + 1) * 2 > m_slots.size())
            Grow();
    }

    // Stores position (not kAbsent) under key, which must not be present yet. Reserve must have run since
    // the last Add.
    void Add(DISPID key, UINT position) noexcept
    {
        Place(key, position);
        ++m_count;
    }

    void Clear()
    {
        m_slots.clear();
        m_count = 0;
        m_shift = kWordBits;
    }

private:
    struct Slot {
        DISPID key = 0;
        UINT position = kAbsent;
    };
    static constexpr unsigned kWordBits = 32;
    static constexpr size_t kFirstCapacity = 16;

    // Fibonacci hashing: the top bits of the key times 2^32 / golden ratio, so that the consecutive DISPIDs
    // of one type spread over the whole array.
    size_t Home(DISPID key) const
    {
        return static_cast<size_t>((static_cast<uint32_t>(key) * 0x9E3779B9u) >> m_shift);
    }

    void Place(DISPID key, UINT position)
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = Home(key);
        while (m_slots[i].position != kAbsent)
            i = (i + 1) & mask;
        m_slots[i] = {key, position};
    }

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
    size_t m_count = 0;
    unsigned m_shift = kWordBits;  // 32 - log2(slot count)
};

}  // namespace rkInprocHook
