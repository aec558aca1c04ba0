// DECIMAL arithmetic for the coercions: building DECIMALs from integers, text and doubles, rounding them
// to integers or to another scale, and printing them. Internal to the OLE Automation sources; no state.
// Every rounding is half to even.
#pragma once

#include "variant/number_text.h"

namespace rk::oleauto {

constexpr int kMaxDecimalScale = 28;

bool isValidDecimal(const DECIMAL& value);
bool isZeroDecimal(const DECIMAL& value);
DECIMAL decimalFromInteger(bool negative, uint64_t magnitude, int scale = 0);

// DISP_E_OVERFLOW when the integer part needs more than 96 bits; extra fraction digits are rounded off.
HRESULT decimalFromNumberText(const NumberText& number, DECIMAL& out);
// Through the double's first significantDigits digits, as OLE Automation converts R4 and R8.
HRESULT decimalFromDouble(double value, int significantDigits, DECIMAL& out);

// Rounds to the given scale; DISP_E_OVERFLOW when the result needs more than 96 bits.
HRESULT rescaleDecimal(const DECIMAL& value, int scale, DECIMAL& out);
// Rounds to an integer; DISP_E_OVERFLOW when its magnitude needs more than 64 bits.
HRESULT decimalToInteger(const DECIMAL& value, bool& negative, uint64_t& magnitude);

std::string decimalToText(const DECIMAL& value);  // no trailing fraction zeros
double decimalToDouble(const DECIMAL& value);

}  // namespace rk::oleauto
