// 64-bit integers to and from VARIANTs through the DECIMAL type, and the normalisation of three VARIANT
// types to more common ones. Stateless and thread-safe; nothing here raises.
#pragma once

#include "wintypes.h"

// *out becomes VT_DECIMAL holding the value (scale 0); its earlier content is overwritten, not cleared.
// E_POINTER for a null out pointer.
HRESULT Int64ToDecimalVariant(LONGLONG value, VARIANT* out);
HRESULT UInt64ToDecimalVariant(ULONGLONG value, VARIANT* out);

// The value of any VARIANT that converts to VT_DECIMAL, its fraction dropped (toward zero): the
// conversion's failure, or DISP_E_OVERFLOW when the whole number does not fit. The input is not changed.
HRESULT VariantToInt64(const VARIANT* in, LONGLONG* out);
HRESULT VariantToUInt64(const VARIANT* in, ULONGLONG* out);

// VT_DECIMAL becomes VT_R8, VT_INT VT_I4 and VT_UINT VT_UI4, in place; other types, and a value that
// does not convert, stay as they are.
void NormalizeVariantType(VARIANT* value);
