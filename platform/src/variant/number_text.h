// Number text in the en-US form, shared by the coercions: parsing into an exact digit string, and
// formatting doubles as OLE Automation prints them. Internal to the OLE Automation sources; no state.
#pragma once

#include "wintypes.h"

#include <string>

namespace rk::oleauto {

// value = (negative ? -1 : 1) × digits × 10^exponent, exactly as written.
struct NumberText {
    bool negative = false;
    std::string digits;  // ASCII digits without leading zeros; empty for zero
    int exponent = 0;
};

bool isBlank(char16_t c);

// Accepts blanks around the number, one leading sign, digits with ',' group separators in the integer
// part, one '.', and an exponent ("e5", "E-05"). False when the text is anything else.
bool parseNumberText(const OLECHAR* text, size_t length, NumberText& out);

// The nearest double; DISP_E_OVERFLOW beyond its range (values too small for it become 0).
HRESULT doubleFromNumberText(const NumberText& number, double& out);

// The value rounded to significantDigits digits (a half away from zero), trailing zeros dropped. Plain
// notation while the digits fit in that many places ("100000000000000", "0.00001"), otherwise one digit
// before the point and an exponent ("1E+15", "3.33333333333333E-02"); never "-0".
std::string formatReal(double value, int significantDigits);

BSTR bstrFromAscii(const std::string& text);

}  // namespace rk::oleauto
