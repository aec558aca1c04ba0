// A map from DISPID to a position in a table of the caller's, for member tables that are filled once and
// then read on every call (probeslots.h holds the lookup). Keys are only ever added (a type's members are
// never removed one by one), or all cleared.
//
// Threading: none of its own; the owner serialises additions against every other use.
#pragma once

#include <cstdint>

#include "probeslots.h"
#include "wintypes.h"

namespace rkInprocHook {

class CDispidIndex {
public:
    static constexpr UINT kAbsent = CProbeSlots::kAbsent;

    // The position stored under key, or kAbsent.
    UINT Find(DISPID key) const
    {
        return m_slots.Find(static_cast<uint32_t>(key), [](UINT) { return true; });
    }

    // Makes room for one more key, so that the next Add allocates nothing. Throws std::bad_alloc and then
    // leaves the index as it was.
    void Reserve() { m_slots.Reserve(m_count); }

    // Stores position (not kAbsent) under key, which must not be present yet. Reserve must have run since
    // the last Add.
    void Add(DISPID key, UINT position) noexcept
    {
        m_slots.Place(static_cast<uint32_t>(key), position);
        ++m_count;
    }

    void Clear()
    {
        m_slots.Clear();
        m_count = 0;
    }

private:
    CProbeSlots m_slots;
    size_t m_count = 0;
};

}  // namespace rkInprocHook
