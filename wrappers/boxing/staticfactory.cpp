// A binary search over the generated name index: a name costs about ten comparisons, a name the factory
// does not know included, where a scan in factory order would cost up to 570.
#include "boxing/staticfactory.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "boxing/factory_index.h"

namespace {

// Pointer values below this are resource numbers, not strings.
constexpr uintptr_t kFirstStringAddress = 0x10000;

std::u16string_view NameOf(uint16_t row) { return kWrapperFactory[row].name; }

}  // namespace

const WrapperFactoryEntry* FindWrapperFactoryEntry(LPCWSTR typeName)
{
    if (reinterpret_cast<uintptr_t>(typeName) < kFirstStringAddress)
        return nullptr;
    const std::u16string_view name(typeName);
    const uint16_t* first = kWrapperFactoryByName;
    const uint16_t* last = kWrapperFactoryByName + kWrapperFactorySize;
    // u16string_view compares code unit by code unit, the order the index was sorted in.
    const uint16_t* found = std::lower_bound(
        first, last, name, [](uint16_t row, std::u16string_view key) { return NameOf(row) < key; });
    if (found == last || NameOf(*found) != name)
        return nullptr;
    return &kWrapperFactory[*found];
}
