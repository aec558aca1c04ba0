// Probes of the generated chain tables: a name or a DISPID is hashed once, whatever the chain's length,
// and only a slot whose member has the same hash is compared in full.
#include "exposers/chainindex.h"

#include "dispatch/module_typelib.h"

namespace {

// The member a slot names: its index in the type library's functions.
const StaticFunc& MemberOf(const uint16_t* types, uint32_t slot)
{
    const StaticType& type = kWrappersTypeLib.types[types[slot >> 16]];
    return kWrappersTypeLib.funcs[type.firstFunc + (slot & 0xFFFFu) - 1];
}

}  // namespace

bool WrapperChainIndex::FindName(const char16_t* name, uint32_t* wrapper, DISPID* id) const
{
    const uint32_t hash = StaticNameHash(name);
    for (uint32_t k = 0;; ++k) {
        const uint32_t slot = nameSlots[StaticHashProbe(hash, k, nameMask)];
        if (slot == 0)
            return false;
        const StaticFunc& func = MemberOf(types, slot);
        const uint32_t index = static_cast<uint32_t>(&func - kWrappersTypeLib.funcs);
        if (kWrappersTypeLib.funcNameHashes[index] == hash &&
            StaticSameName(kWrappersTypeLib.strings + func.name, name)) {
            *wrapper = slot >> 16;
            *id = func.memid;
            return true;
        }
    }
}

bool WrapperChainIndex::FindId(DISPID id, uint32_t* wrapper) const
{
    const uint32_t hash = StaticIdHash(id);
    for (uint32_t k = 0;; ++k) {
        const uint32_t slot = idSlots[StaticHashProbe(hash, k, idMask)];
        if (slot == 0)
            return false;
        if (MemberOf(types, slot).memid == id) {
            *wrapper = slot >> 16;
            return true;
        }
    }
}
