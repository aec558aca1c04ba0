// The factory finds a name by one probe of a hash table whose key reads a fixed number of code units,
// then one comparison of the whole name with the row's: measuring the name and comparing it are the only
// costs that grow with its length, and both go sixteen bytes at a step where the processor allows.
#include "boxing/staticfactory.h"

#include <cstdint>
#include <cstring>

#include "boxing/factory_index.h"
#include "exposers/windowkey.h"
#include "statictypelib.h"
#include "textlength.h"

namespace {

// Pointer values below this are resource numbers, not strings.
constexpr uintptr_t kFirstStringAddress = 0x10000;

}  // namespace

uint32_t FactoryNameKey(const char16_t* name, size_t length)
{
    return WindowKey(name, length, [](uint64_t word) { return word; });
}

const WrapperFactoryEntry* FindWrapperFactoryEntry(LPCWSTR typeName)
{
    if (reinterpret_cast<uintptr_t>(typeName) < kFirstStringAddress)
        return nullptr;
    const size_t length = TextLength(typeName);
    const uint32_t key = FactoryNameKey(typeName, length);
    for (uint32_t k = 0;; ++k) {
        const uint16_t slot = kWrapperFactoryByKey[StaticHashProbe(key, k, kWrapperFactoryKeyMask)];
        if (slot == 0)
            return nullptr;
        const WrapperFactoryEntry& entry = kWrapperFactory[slot - 1];
        if (kWrapperFactoryKeys[slot - 1] == key && entry.nameLength == length &&
            std::memcmp(FactoryName(entry), typeName, length * sizeof(char16_t)) == 0)
            return &entry;
    }
}
