// Lookups over the sorted indices of a StaticTypeLibData: binary searches only, no scans and no state.
#pragma once

#include <utility>

#include "statictypelib.h"

namespace rk {

inline const char16_t* text(const StaticTypeLibData& data, StaticStr offset) { return data.strings + offset; }

// Orders of the indices: GUID by its fields as unsigned numbers; names with ASCII letters folded.
int compareGuid(const GUID& a, const GUID& b);
int compareFolded(const char16_t* a, const char16_t* b);

// Index into data.types, or -1.
int32_t findTypeByGuid(const StaticTypeLibData& data, const GUID& guid);
// Local function index (0 .. type.funcCount - 1), or -1; `type` is an entry of data.types. Through the
// type's run table when it has one. Otherwise, as a type's DISPIDs are mostly one consecutive run, the
// position an id would have in such a run is tried first; gaps fall back to a binary search.
int32_t searchFuncById(const StaticTypeLibData& data, const StaticType& type, MEMBERID memid);
inline int32_t findFuncById(const StaticTypeLibData& data, const StaticType& type, MEMBERID memid)
{
    if (data.idRuns) {
        const StaticIdRun& run = data.idRuns[&type - data.types];
        if (run.count != 0) {
            const uint32_t at = static_cast<uint32_t>(memid) - static_cast<uint32_t>(run.lowest);
            return at < run.count ? static_cast<int32_t>(data.idRunSlots[run.first + at]) - 1 : -1;
        }
    }
    if (type.funcCount == 0)
        return -1;
    const uint16_t* byId = data.funcsById + type.firstFunc;
    const StaticFunc* funcs = data.funcs + type.firstFunc;
    const uint32_t guess = static_cast<uint32_t>(memid) - static_cast<uint32_t>(funcs[byId[0]].memid);
    if (guess < type.funcCount && funcs[byId[guess]].memid == memid)
        return byId[guess];
    return searchFuncById(data, type, memid);
}
// Through the type's name table when the library has one, else by binary search.
int32_t findFuncByName(const StaticTypeLibData& data, const StaticType& type, const char16_t* name);
// The entries of data.names whose folded name equals the folded `name`.
std::pair<const StaticNameEntry*, const StaticNameEntry*> findNames(const StaticTypeLibData& data,
                                                                   const char16_t* name);
// The entry for `guid` in the slice [first, first + count) of data.custData, or null.
const StaticCustData* findCustData(const StaticTypeLibData& data, uint32_t first, uint32_t count,
                                   const GUID& guid);

}  // namespace rk
