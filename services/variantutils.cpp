#include "variantutils.h"

#include "oleauto.h"

namespace {

constexpr ULONGLONG kInt64MinMagnitude = 0x8000000000000000ull;

// The whole part of a decimal's magnitude: the 96-bit mantissa divided by ten once per scale digit, in
// 32-bit steps (no 128-bit type on every target). False when it does not fit 64 bits.
bool WholeMagnitude(const DECIMAL& decimal, ULONGLONG* magnitude)
{
    ULONG words[3] = {decimal.Hi32, decimal.Mid32, decimal.Lo32};  // most significant first
    for (BYTE digit = 0; digit < decimal.scale; ++digit) {
        ULONGLONG remainder = 0;
        for (ULONG& word : words) {
            const ULONGLONG part = (remainder << 32) | word;
            word = static_cast<ULONG>(part / 10);
            remainder = part % 10;
        }
    }
    if (words[0] != 0)
        return false;
    *magnitude = (ULONGLONG(words[1]) << 32) | words[2];
    return true;
}

// The input converted to VT_DECIMAL, through a copy that is always cleared.
HRESULT ToDecimal(const VARIANT* in, DECIMAL* decimal)
{
    if (in == nullptr)
        return E_POINTER;
    VARIANT converted;
    VariantInit(&converted);
    const HRESULT hr = VariantChangeType(&converted, in, 0, VT_DECIMAL);
    if (SUCCEEDED(hr))
        *decimal = V_DECIMAL(&converted);
    VariantClear(&converted);
    return hr;
}

void SetDecimal(VARIANT* out, BYTE sign, ULONGLONG magnitude)
{
    DECIMAL& decimal = V_DECIMAL(out);
    decimal.scale = 0;
    decimal.sign = sign;
    decimal.Hi32 = 0;
    decimal.Lo64 = magnitude;
    V_VT(out) = VT_DECIMAL;  // after the value: the type shares its bytes with the decimal's first word
}

}  // namespace

HRESULT Int64ToDecimalVariant(LONGLONG value, VARIANT* out)
{
    if (out == nullptr)
        return E_POINTER;
    const ULONGLONG magnitude = value < 0 ? 0 - static_cast<ULONGLONG>(value) : static_cast<ULONGLONG>(value);
    SetDecimal(out, value < 0 ? DECIMAL_NEG : 0, magnitude);
    return S_OK;
}

HRESULT UInt64ToDecimalVariant(ULONGLONG value, VARIANT* out)
{
    if (out == nullptr)
        return E_POINTER;
    SetDecimal(out, 0, value);
    return S_OK;
}

HRESULT VariantToInt64(const VARIANT* in, LONGLONG* out)
{
    if (out == nullptr)
        return E_POINTER;
    DECIMAL decimal = {};
    const HRESULT hr = ToDecimal(in, &decimal);
    if (FAILED(hr))
        return hr;
    ULONGLONG magnitude = 0;
    const bool negative = (decimal.sign & DECIMAL_NEG) != 0;
    if (!WholeMagnitude(decimal, &magnitude) || magnitude > (negative ? kInt64MinMagnitude : kInt64MinMagnitude - 1))
        return DISP_E_OVERFLOW;
    *out = negative ? static_cast<LONGLONG>(0 - magnitude) : static_cast<LONGLONG>(magnitude);
    return S_OK;
}

HRESULT VariantToUInt64(const VARIANT* in, ULONGLONG* out)
{
    if (out == nullptr)
        return E_POINTER;
    DECIMAL decimal = {};
    const HRESULT hr = ToDecimal(in, &decimal);
    if (FAILED(hr))
        return hr;
    ULONGLONG magnitude = 0;
    if (!WholeMagnitude(decimal, &magnitude) || ((decimal.sign & DECIMAL_NEG) != 0 && magnitude != 0))
        return DISP_E_OVERFLOW;
    *out = magnitude;
    return S_OK;
}

void NormalizeVariantType(VARIANT* value)
{
    if (value == nullptr)
        return;
    VARTYPE target = VT_EMPTY;
    switch (V_VT(value)) {
    case VT_DECIMAL: target = VT_R8; break;
    case VT_INT: target = VT_I4; break;
    case VT_UINT: target = VT_UI4; break;
    default: return;
    }
    VariantChangeType(value, value, 0, target);
}
