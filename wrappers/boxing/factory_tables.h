// The static factory's table (generated from wrappers/typelib/factory.txt): every native type name the
// factory knows, in factory order, with its wrapper chain and the chain's index. The rows hold offsets
// into shared arrays rather than pointers, so the table needs no relocation when the library loads.
// Constant data, readable from any thread.
#pragma once

#include <cstdint>

#include "exposers/chainindex.h"
#include "exposers/creators.h"

struct WrapperFactoryEntry {
    uint32_t name;          // offset of the native type name (compared exactly) in kWrapperFactoryNames
    uint32_t nameLength;    // in UTF-16 code units
    uint32_t chain;         // offset of the chain in kWrapperChains and kWrapperChainTypes
    uint32_t chainLength;   // at least 1: the wrapped base classes first, its own class last
    StaticHashSlice names;  // the chain's name table: a slice of kChainNameSlots
    StaticHashSlice ids;    // the chain's DISPID table: a slice of kChainIdSlots
    bool qobject;           // the object is a QObject (see WrapperChainIndex)
};

extern const WrapperFactoryEntry kWrapperFactory[];
extern const uint32_t kWrapperFactorySize;
extern const char16_t kWrapperFactoryNames[];
extern const WrapperCreator kWrapperChains[];
extern const uint16_t kWrapperChainTypes[];  // the interface of each creator's wrapper in kWrappersTypeLib
extern const ChainNameSlot kChainNameSlots[];
extern const ChainIdSlot kChainIdSlots[];

inline const char16_t* FactoryName(const WrapperFactoryEntry& entry) { return kWrapperFactoryNames + entry.name; }
inline const WrapperCreator* FactoryChain(const WrapperFactoryEntry& entry) { return kWrapperChains + entry.chain; }

inline WrapperChainIndex FactoryChainIndex(const WrapperFactoryEntry& entry)
{
    WrapperChainIndex index;
    index.types = kWrapperChainTypes + entry.chain;
    index.nameSlots = kChainNameSlots + entry.names.first;
    index.nameMask = entry.names.mask;
    index.idSlots = kChainIdSlots + entry.ids.first;
    index.idMask = entry.ids.mask;
    index.qobject = entry.qobject;
    return index;
}
