// Which types a VARIANT can hold, and the size of the value behind a VT_BYREF pointer. Internal to the
// OLE Automation sources.
#pragma once

#include "wintypes.h"

namespace rk::oleauto {

// Scalar types that a VARIANT holds by value (and, with VT_BYREF, through a pointer).
inline bool isScalarType(VARTYPE base)
{
    switch (base) {
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8:
    case VT_INT: case VT_UINT: case VT_R4: case VT_R8: case VT_CY: case VT_DATE: case VT_BSTR:
    case VT_BOOL: case VT_DECIMAL: case VT_ERROR: case VT_DISPATCH: case VT_UNKNOWN:
        return true;
    default:
        return false;
    }
}

// VT_EMPTY and VT_NULL stand alone; VT_VARIANT only behind VT_BYREF or as an array element. Records
// are not supported by this layer.
inline bool isValidVariantType(VARTYPE vt)
{
    if (vt & (VT_VECTOR | VT_RESERVED))
        return false;
    const VARTYPE base = vt & VT_TYPEMASK;
    const bool modified = vt & (VT_BYREF | VT_ARRAY);
    if (base == VT_EMPTY || base == VT_NULL)
        return !modified;
    if (base == VT_VARIANT)
        return modified;
    return isScalarType(base);
}

// Bytes of a scalar value held by value or behind VT_BYREF; 0 for types that are not plain bytes.
inline size_t scalarSize(VARTYPE base)
{
    switch (base) {
    case VT_I1: case VT_UI1:
        return 1;
    case VT_I2: case VT_UI2: case VT_BOOL:
        return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR:
        return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_CY: case VT_DATE:
        return 8;
    case VT_DECIMAL:
        return sizeof(DECIMAL);
    default:
        return 0;
    }
}

}  // namespace rk::oleauto
