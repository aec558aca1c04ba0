// Emptying the result VARIANTs on the call paths. Most of them hold nothing yet, and an empty VARIANT
// needs no call into the OLE library: VariantClear would only set VT_EMPTY again.
//
// Threading: pure functions, any thread.
#pragma once

#include "oleauto.h"

namespace rkInprocHook {

// VariantClear's answer for v (never null).
inline HRESULT ClearResult(VARIANT* v) { return v->vt == VT_EMPTY ? S_OK : VariantClear(v); }

}  // namespace rkInprocHook
