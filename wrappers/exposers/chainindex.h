// WrapperChainIndex: what the generator knows about an exposer's chain, so that the exposer finds the
// wrapper that owns a member name or a DISPID without asking the wrappers in turn: the interface of each
// wrapper (its index in the embedded type library) and two open-addressed tables whose slots hold
// wrapper << 16 | (local member index + 1), one hashed by member name (StaticNameHash), one by DISPID
// (StaticIdHash). Within a chain every name and every DISPID belongs to one wrapper, so each is in its
// table once.
//
// Constant data, readable from any thread. A default-constructed index has no tables: the exposer then
// walks its chain.
#pragma once

#include <cstdint>

#include "statictypelib.h"

// The hash of a DISPID in the chains' DISPID tables.
inline uint32_t StaticIdHash(DISPID id)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(static_cast<uint32_t>(id)) * kStaticHashMultiplier) >> 32);
}

struct WrapperChainIndex {
    const uint16_t* types = nullptr;  // one per wrapper; null: no index
    const uint32_t* nameSlots = nullptr;
    uint32_t nameMask = 0;
    const uint32_t* idSlots = nullptr;
    uint32_t idMask = 0;

    explicit operator bool() const { return types != nullptr; }
    // The wrapper whose interface has a member of this name (ASCII letters folded) and the member's
    // DISPID; false when no wrapper of the chain has one.
    bool FindName(const char16_t* name, uint32_t* wrapper, DISPID* id) const;
    // The wrapper whose interface has a member with this DISPID; false when none has.
    bool FindId(DISPID id, uint32_t* wrapper) const;
};
