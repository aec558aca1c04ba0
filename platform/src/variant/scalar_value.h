// The numeric value of a scalar VARIANT, read once and then delivered as whichever type a conversion
// targets. Internal to the OLE Automation sources; no state.
#pragma once

#include "variant/decimal_value.h"

namespace rk::oleauto {

struct ScalarValue {
    enum Kind { Exact, Real, Text };
    Kind kind = Exact;
    DECIMAL exact{};       // Exact: integers, VT_BOOL (as a 16-bit number), VT_EMPTY (0), VT_CY, VT_DECIMAL
    double real = 0.0;     // Real: VT_R4, VT_R8, VT_DATE
    int realDigits = 15;   // significant digits the real carries: 7 for VT_R4
    NumberText text;       // Text: VT_BSTR, kept as written so no digit is lost before the target
};

// DISP_E_TYPEMISMATCH for text that is not a number and for non-numeric types; E_INVALIDARG for a
// malformed DECIMAL.
HRESULT readScalar(const VARIANT& source, ScalarValue& out);

// Each rounds half to even where the target has fewer digits, and gives DISP_E_OVERFLOW out of range.
HRESULT integerOf(const ScalarValue& value, bool& negative, uint64_t& magnitude);
HRESULT doubleOf(const ScalarValue& value, double& out);
HRESULT decimalOf(const ScalarValue& value, DECIMAL& out);
HRESULT currencyOf(const ScalarValue& value, LONGLONG& out);
bool isNonZero(const ScalarValue& value);

}  // namespace rk::oleauto
