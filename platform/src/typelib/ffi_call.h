// Calling a member at its virtual-table slot from its declared signature: through the library's call
// thunk for the signature when it has one, else through libffi.
//
// A MemberCall is prepared once per member (ffi_prep_cif is not cheap) and is read-only afterwards, so
// any number of threads may call through it at once.
#pragma once

#include <vector>

#include <ffi.h>

#include "statictypelib.h"

namespace rk {

struct MemberCall {
    ffi_cif cif;
    uint16_t inputCount;  // parameters the caller passes: all but the [out, retval] one
    bool hasRetval;       // the last parameter is [out, retval]
    std::vector<ffi_type*> types;  // `this`, then each parameter
    StaticCallThunk thunk;         // the library's compiled call of this signature, or null
};

// Null when a parameter's declared type cannot be passed or the retval is misplaced.
MemberCall* newMemberCall(const StaticTypeLibData& data, uint32_t func);
void deleteMemberCall(MemberCall* call);

// Calls slot `slot` of `instance`'s virtual table with `args` (the address of each argument's value,
// `this` first). Returns the member's HRESULT; a C++ exception thrown by the member stops here and gives
// E_OUTOFMEMORY for std::bad_alloc and E_FAIL for anything else.
HRESULT callMember(const MemberCall& call, void* instance, unsigned slot, void** args);

}  // namespace rk
