// A map from the upper-case form of a member name to its DISPID, for member tables that are filled once
// and then read on every lookup by name. Open addressing with linear probing over a power-of-two array of
// slots, at most half full; each slot keeps its name's hash, so that text is compared only where the
// hashes agree, and a lookup takes a view of the caller's storage, so it allocates nothing. Names are only
// ever added, or all cleared.
//
// Threading: none of its own; the owner serialises additions against every other use.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "wintypes.h"

namespace rkInprocHook {

class CNameIndex {
public:
    // FNV-1a over the UTF-16 code units.
    static uint32_t Hash(std::u16string_view name)
    {
        uint32_t hash = 2166136261u;
        for (const char16_t unit : name)
            hash = (hash ^ unit) * 16777619u;
        return hash;
    }

    // The DISPID stored under name, whose Hash is given; false when the name is absent.
    bool Find(std::u16string_view name, uint32_t hash, DISPID* dispid) const
    {
        if (m_names.empty())
            return false;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = Home(hash); ; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.position == kFree)
                return false;
            if (slot.hash == hash && m_names[slot.position].first == name) {
                *dispid = m_names[slot.position].second;
                return true;
            }
        }
    }

    // Makes room for one more name, so that the next Add allocates nothing. Throws std::bad_alloc and
    // then leaves the index as it was.
    void Reserve()
    {
        if (m_names.size() == m_names.capacity())
            m_names.reserve(std::max<size_t>(8, m_names.capacity() * 2));
        if ((m_names.size() + 1) * 2 > m_slots.size())
            Grow();
    }

    // Adds name under dispid, unless the name is there already (its first DISPID stays). Reserve must have
    // run since the last Add.
    void Add(std::u16string&& name, DISPID dispid) noexcept
    {
        const uint32_t hash = Hash(name);
        DISPID known = 0;
        if (Find(name, hash, &known))
            return;
        Place(hash, static_cast<UINT>(m_names.size()));
        m_names.emplace_back(std::move(name), dispid);
    }

    void Clear()
    {
        m_slots.clear();
        m_names.clear();
        m_shift = kWordBits;
    }

private:
    struct Slot {
        uint32_t hash = 0;
        UINT position = kFree;  // in m_names
    };
    static constexpr UINT kFree = ~0u;
    static constexpr unsigned kWordBits = 32;
    static constexpr size_t kFirstCapacity = 16;

    // Fibonacci hashing of the hash: its top bits, which pick the slot, then depend on all of it.
    size_t Home(uint32_t hash) const { return static_cast<size_t>((hash * 0x9E3779B9u) >> m_shift); }

    void Place(uint32_t hash, UINT position)
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = Home(hash);
        while (m_slots[i].position != kFree)
            i = (i + 1) & mask;
        m_slots[i] = {hash, position};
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
            if (slot.position != kFree)
                Place(slot.hash, slot.position);
        }
    }

    std::vector<Slot> m_slots;  // empty, or a power of two in size
    std::vector<std::pair<std::u16string, DISPID>> m_names;  // in the order added
    unsigned m_shift = kWordBits;  // 32 - log2(slot count)
};

}  // namespace rkInprocHook
