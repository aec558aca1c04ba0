// WrapperChainIndex: what the generator knows about an exposer's chain, so that the exposer finds the
// wrapper that owns a member name or a DISPID without asking the wrappers in turn: the interface of each
// wrapper (its index in the embedded type library) and two open-addressed tables, one hashed by member
// name (ChainNameKey), one by DISPID (StaticIdHash). A name slot carries the name's key and length,
// its function in the type library and its wrapper, so that a probe rejects another name without leaving
// the slot and a hit reads the name once to confirm it; a DISPID slot carries the DISPID and its wrapper.
// Within a chain every name and every DISPID belongs to one wrapper, so each is in its table once.
//
// Constant data, readable from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "statictypelib.h"

// The key of a member name of `length` code units in the chains' name tables: its WindowKey
// (exposers/windowkey.h) with ASCII letters folded to lower case.
uint32_t ChainNameKey(const char16_t* name, size_t length);

// The hash of a DISPID in the chains' DISPID tables.
inline uint32_t StaticIdHash(DISPID id)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(static_cast<uint32_t>(id)) * kStaticHashMultiplier) >> 32);
}

struct ChainNameSlot {
    uint32_t key;     // ChainNameKey of the member's name
    uint16_t func;    // 0: an empty slot; else the member's index in the type library's functions + 1
    uint8_t length;   // of the name, in code units
    uint8_t wrapper;  // the owner's position in the chain
};

struct ChainIdSlot {
    DISPID id;
    uint32_t wrapper;  // 0: an empty slot; else the owner's position in the chain + 1
};

struct WrapperChainIndex {
    const uint16_t* types = nullptr;  // one per wrapper
    const ChainNameSlot* nameSlots = nullptr;
    const ChainIdSlot* idSlots = nullptr;
    uint32_t nameMask = 0;
    uint32_t idMask = 0;
    bool qobject = false;  // the object is a QObject: a class of the chain is one (it has qt_metacall)

    // The wrapper whose interface has a member of this name (ASCII letters folded) and the member's
    // DISPID; false when no wrapper of the chain has one.
    bool FindName(const char16_t* name, uint32_t* wrapper, DISPID* id) const;
    // The wrapper whose interface has a member with this DISPID; false when none has.
    bool FindId(DISPID id, uint32_t* wrapper) const;
};
