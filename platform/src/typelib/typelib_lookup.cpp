// Binary searches over the generator's sorted indices. Names are identifiers, so folding ASCII letters
// is all the case-insensitivity that GetIDsOfNames and FindName need; it also keeps the order the same
// as the generator's (Python's str.lower on ASCII).
#include "typelib/typelib_lookup.h"

#include <algorithm>

namespace rk {

namespace {

char16_t fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

template <class T>
int threeWay(T a, T b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace

int compareGuid(const GUID& a, const GUID& b)
{
    if (int c = threeWay(a.Data1, b.Data1))
        return c;
    if (int c = threeWay(a.Data2, b.Data2))
        return c;
    if (int c = threeWay(a.Data3, b.Data3))
        return c;
    return std::memcmp(a.Data4, b.Data4, sizeof a.Data4);
}

int compareFolded(const char16_t* a, const char16_t* b)
{
    for (;; ++a, ++b) {
        char16_t x = fold(*a), y = fold(*b);
        if (x != y)
            return x < y ? -1 : 1;
        if (!x)
            return 0;
    }
}

int32_t findTypeByGuid(const StaticTypeLibData& data, const GUID& guid)
{
    const uint32_t* end = data.typesByGuid + data.typeCount;
    const uint32_t* it = std::lower_bound(data.typesByGuid, end, guid, [&](uint32_t t, const GUID& g) {
        return compareGuid(data.types[t].guid, g) < 0;
    });
    return it != end && data.types[*it].guid == guid ? static_cast<int32_t>(*it) : -1;
}

int32_t searchFuncById(const StaticTypeLibData& data, const StaticType& type, MEMBERID memid)
{
    const uint16_t* begin = data.funcsById + type.firstFunc;
    const uint16_t* end = begin + type.funcCount;
    const StaticFunc* funcs = data.funcs + type.firstFunc;
    const uint16_t* it =
        std::lower_bound(begin, end, memid, [&](uint16_t f, MEMBERID id) { return funcs[f].memid < id; });
    return it != end && funcs[*it].memid == memid ? *it : -1;
}

int32_t findFuncByName(const StaticTypeLibData& data, const StaticType& type, const char16_t* name)
{
    if (data.nameSlices && type.funcCount != 0) {
        const uint32_t hash = StaticNameHash(name);
        const StaticHashSlice& slice = data.nameSlices[&type - data.types];
        const uint32_t* slots = data.nameSlots + slice.first;
        for (uint32_t k = 0;; ++k) {
            const uint32_t slot = slots[StaticHashProbe(hash, k, slice.mask)];
            if (slot == 0)
                return -1;
            const uint32_t func = type.firstFunc + slot - 1;
            if (data.funcNameHashes[func] == hash && StaticSameName(text(data, data.funcs[func].name), name))
                return static_cast<int32_t>(slot - 1);
        }
    }
    const uint16_t* begin = data.funcsByName + type.firstFunc;
    const uint16_t* end = begin + type.funcCount;
    const StaticFunc* funcs = data.funcs + type.firstFunc;
    const uint16_t* it = std::lower_bound(begin, end, name, [&](uint16_t f, const char16_t* n) {
        return compareFolded(text(data, funcs[f].name), n) < 0;
    });
    return it != end && compareFolded(text(data, funcs[*it].name), name) == 0 ? *it : -1;
}

std::pair<const StaticNameEntry*, const StaticNameEntry*> findNames(const StaticTypeLibData& data,
                                                                   const char16_t* name)
{
    auto nameOf = [&](const StaticNameEntry& e) {
        return text(data, e.func == kStaticNoFunc ? data.types[e.type].name : data.funcs[e.func].name);
    };
    const StaticNameEntry* end = data.names + data.nameCount;
    const StaticNameEntry* lo = std::lower_bound(data.names, end, name, [&](const StaticNameEntry& e,
                                                                           const char16_t* n) {
        return compareFolded(nameOf(e), n) < 0;
    });
    const StaticNameEntry* hi = std::upper_bound(lo, end, name, [&](const char16_t* n,
                                                                   const StaticNameEntry& e) {
        return compareFolded(n, nameOf(e)) < 0;
    });
    return {lo, hi};
}

const StaticCustData* findCustData(const StaticTypeLibData& data, uint32_t first, uint32_t count,
                                   const GUID& guid)
{
    const StaticCustData* begin = data.custData + first;
    const StaticCustData* end = begin + count;
    const StaticCustData* it = std::lower_bound(begin, end, guid, [](const StaticCustData& c, const GUID& g) {
        return compareGuid(c.guid, g) < 0;
    });
    return it != end && it->guid == guid ? it : nullptr;
}

}  // namespace rk
