// Reading scalar VARIANTs as numbers. Integers, currency and decimals travel as an exact DECIMAL (which
// holds every 64-bit integer); doubles stay doubles so that their range is not cut; text stays as its
// digit string until the target type decides how to round it.
#include "variant/scalar_value.h"

#include "oleauto.h"

#include <cmath>

namespace rk::oleauto {

namespace {

constexpr double kTwoTo64 = 18446744073709551616.0;

DECIMAL exactSigned(int64_t value)
{
    return decimalFromInteger(value < 0, value < 0 ? 0 - uint64_t(value) : uint64_t(value));
}

// Does not depend on the floating-point rounding mode, which the host process may have changed.
double roundHalfEven(double x)
{
    double whole = std::floor(x);
    const double fraction = x - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return whole;
}

}  // namespace

HRESULT readScalar(const VARIANT& source, ScalarValue& out)
{
    out = ScalarValue{};
    switch (source.vt) {
    case VT_EMPTY: out.exact = exactSigned(0); return S_OK;
    case VT_I1: out.exact = exactSigned(source.cVal); return S_OK;
    case VT_I2: out.exact = exactSigned(source.iVal); return S_OK;
    case VT_I4: out.exact = exactSigned(source.lVal); return S_OK;
    case VT_INT: out.exact = exactSigned(source.intVal); return S_OK;
    case VT_I8: out.exact = exactSigned(source.llVal); return S_OK;
    case VT_UI1: out.exact = decimalFromInteger(false, source.bVal); return S_OK;
    case VT_UI2: out.exact = decimalFromInteger(false, source.uiVal); return S_OK;
    case VT_UI4: out.exact = decimalFromInteger(false, source.ulVal); return S_OK;
    case VT_UINT: out.exact = decimalFromInteger(false, source.uintVal); return S_OK;
    case VT_UI8: out.exact = decimalFromInteger(false, source.ullVal); return S_OK;
    case VT_BOOL: out.exact = exactSigned(source.boolVal); return S_OK;  // the number held, not just -1
    case VT_CY: {
        const int64_t units = source.cyVal.int64;
        out.exact = decimalFromInteger(units < 0, units < 0 ? 0 - uint64_t(units) : uint64_t(units), 4);
        return S_OK;
    }
    case VT_DECIMAL:
        if (!isValidDecimal(source.decVal))
            return E_INVALIDARG;
        out.exact = source.decVal;
        out.exact.wReserved = 0;  // the VARIANT's type shares this field
        return S_OK;
    case VT_R4:
        out.kind = ScalarValue::Real;
        out.real = source.fltVal;
        out.realDigits = 7;
        return S_OK;
    case VT_R8:
    case VT_DATE:
        out.kind = ScalarValue::Real;
        out.real = source.vt == VT_R8 ? source.dblVal : source.date;
        return S_OK;
    case VT_BSTR:
        out.kind = ScalarValue::Text;
        return parseNumberText(source.bstrVal, SysStringLen(source.bstrVal), out.text) ? S_OK
                                                                                     : DISP_E_TYPEMISMATCH;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

HRESULT integerOf(const ScalarValue& value, bool& negative, uint64_t& magnitude)
{
    switch (value.kind) {
    case ScalarValue::Exact:
        return decimalToInteger(value.exact, negative, magnitude);
    case ScalarValue::Real: {
        const double whole = roundHalfEven(value.real);
        if (!(whole > -kTwoTo64 && whole < kTwoTo64))  // NaN fails too
            return DISP_E_OVERFLOW;
        negative = whole < 0;
        magnitude = uint64_t(std::fabs(whole));
        return S_OK;
    }
    case ScalarValue::Text: {
        DECIMAL exact;
        const HRESULT hr = decimalFromNumberText(value.text, exact);
        return FAILED(hr) ? hr : decimalToInteger(exact, negative, magnitude);
    }
    }
    return E_UNEXPECTED;
}

HRESULT doubleOf(const ScalarValue& value, double& out)
{
    switch (value.kind) {
    case ScalarValue::Exact: out = decimalToDouble(value.exact); return S_OK;
    case ScalarValue::Real: out = value.real; return S_OK;
    case ScalarValue::Text: return doubleFromNumberText(value.text, out);
    }
    return E_UNEXPECTED;
}

HRESULT decimalOf(const ScalarValue& value, DECIMAL& out)
{
    switch (value.kind) {
    case ScalarValue::Exact: out = value.exact; return S_OK;
    case ScalarValue::Real: return decimalFromDouble(value.real, value.realDigits, out);
    case ScalarValue::Text: return decimalFromNumberText(value.text, out);
    }
    return E_UNEXPECTED;
}

HRESULT currencyOf(const ScalarValue& value, LONGLONG& out)
{
    bool negative = false;
    uint64_t magnitude = 0;
    if (value.kind == ScalarValue::Real) {
        // Scaled in floating point: the double's own value decides which way a half rounds.
        const double units = roundHalfEven(value.real * 10000.0);
        if (!(units > -kTwoTo64 && units < kTwoTo64))
            return DISP_E_OVERFLOW;
        negative = units < 0;
        magnitude = uint64_t(std::fabs(units));
    } else {
        DECIMAL exact;
        HRESULT hr = decimalOf(value, exact);
        if (SUCCEEDED(hr))
            hr = rescaleDecimal(exact, 4, exact);
        if (FAILED(hr))
            return hr;
        if (exact.Hi32 != 0)
            return DISP_E_OVERFLOW;
        negative = exact.sign & DECIMAL_NEG;
        magnitude = exact.Lo64;
    }
    const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
    if (magnitude > limit)
        return DISP_E_OVERFLOW;
    out = negative ? LONGLONG(0 - magnitude) : LONGLONG(magnitude);
    return S_OK;
}

bool isNonZero(const ScalarValue& value)
{
    switch (value.kind) {
    case ScalarValue::Exact: return !isZeroDecimal(value.exact);
    case ScalarValue::Real: return value.real != 0.0;
    case ScalarValue::Text: return !value.text.digits.empty();
    }
    return false;
}

}  // namespace rk::oleauto
