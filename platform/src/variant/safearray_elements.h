// How a SAFEARRAY owns its elements: the element kind its feature flags give, and copying, storing and
// freeing elements of each kind. Callers hold the array steady (locked, or not shared) meanwhile.
#pragma once

#include <cstddef>

#include "safearray.h"

namespace rk::safearray {

// Plain elements are bytes; the others own a BSTR, an interface reference or a VARIANT's contents.
// Invalid: records, contradictory flags, or an element size that does not fit the kind.
enum class Kind { Plain, Bstr, Interface, Variant, Invalid };

Kind kindOf(const SAFEARRAY* psa);

inline char* elementAt(SAFEARRAY* psa, size_t i) { return static_cast<char*>(psa->pvData) + i * psa->cbElements; }

// Frees elements [from, to) and zeroes their slots.
void clearElements(SAFEARRAY* psa, Kind kind, size_t from, size_t to);

// Copies the element at src into the empty slot dst (get, and copies between arrays).
HRESULT copyElement(Kind kind, const void* src, void* dst, ULONG size);

// Stores a caller's value into an occupied slot, freeing what it held. For BSTR and interface kinds pv
// is the value itself; otherwise it points to the value.
HRESULT storeElement(Kind kind, void* slot, void* pv, ULONG size);

}  // namespace rk::safearray
