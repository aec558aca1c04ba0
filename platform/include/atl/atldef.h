// Basic definitions shared by the ATL headers: assertions, the no-vtable marker and GUID comparisons.
#pragma once

#include <cassert>

#include "wintypes.h"

// Checks a programming invariant in debug builds; compiles to nothing in release builds.
#ifndef ATLASSERT
#ifdef NDEBUG
#define ATLASSERT(expr) ((void)0)
#else
#define ATLASSERT(expr) assert(expr)
#endif
#endif

// Marks classes that are never instantiated on their own; no compiler here needs the hint.
#define ATL_NO_VTABLE

namespace ATL {

inline bool InlineIsEqualGUID(REFGUID a, REFGUID b) { return a == b; }

inline bool InlineIsEqualUnknown(REFGUID riid) { return riid == IID_IUnknown; }

}  // namespace ATL
