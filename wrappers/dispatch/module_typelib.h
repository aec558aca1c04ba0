// The embedded type library ZaRaviriZuva of the module that links this code (the wrapper library, or a
// test program): its tables are registered under the module's own file path when the module is loaded and
// unregistered when it unloads; the first request loads the library once for the process.
//
// Threading: every function may be called from any thread. The process-wide library reference is
// installed without a lock: simultaneous first loads each load it, the first to finish installs its
// reference and the others release theirs.
#pragma once

#include "statictypelib.h"

// The constant tables of ZaRaviriZuva (generated from wrappers/typelib).
extern const StaticTypeLibData kWrappersTypeLib;

// The type information of one interface of the module's type library, with a reference for the caller.
// E_POINTER for a null out pointer. E_FAIL while the library cannot be loaded (the module's path is not
// known or does not fit 260 characters, nothing is registered under it, or the module is unloading);
// *ppTInfo is left untouched then, and the next call tries again. Otherwise the result of
// ITypeLib::GetTypeInfoOfGuid: TYPE_E_ELEMENTNOTFOUND with *ppTInfo null for an IID not in the library.
HRESULT LoadModuleTypeInfo(REFGUID iid, ITypeInfo** ppTInfo);
