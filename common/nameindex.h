// A map from the upper-case form of a member name to its DISPID, for member tables that are filled once
// and then read on every lookup by name. The slots (probeslots.h) are keyed by the name's hash, so that text
// is compared only where the hashes agree, and a lookup takes a view of the caller's storage, so it
// allocates nothing. Names are only ever added, or all cleared.
//
// Threading: none of its own; the owner serialises additions against every other use.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "probeslots.h"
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
        const UINT position = m_slots.Find(hash, [&](UINT at) { return m_names[at].first == name; });
        if (position == CProbeSlots::kAbsent)
            return false;
        *dispid = m_names[position].second;
        return true;
    }

    // Makes room for one more name, so that the next Add allocates nothing. Throws std::bad_alloc and
    // then leaves the index as it was.
    void Reserve()
    {
        if (m_names.size() == m_names.capacity())
            m_names.reserve(std::max<size_t>(8, m_names.capacity() * 2));
        m_slots.Reserve(m_names.size());
    }

    // Adds name under dispid, unless the name is there already (its first DISPID stays). Reserve must have
    // run since the last Add.
    void Add(std::u16string&& name, DISPID dispid) noexcept
    {
        const uint32_t hash = Hash(name);
        DISPID known = 0;
        if (Find(name, hash, &known))
            return;
        m_slots.Place(hash, static_cast<UINT>(m_names.size()));
        m_names.emplace_back(std::move(name), dispid);
    }

    void Clear()
    {
        m_slots.Clear();
        m_names.clear();
    }

private:
    CProbeSlots m_slots;  // each name's hash, at its position in m_names
    std::vector<std::pair<std::u16string, DISPID>> m_names;  // in the order added
};

}  // namespace rkInprocHook
