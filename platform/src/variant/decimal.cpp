// DECIMAL arithmetic over 32-bit words, so that the 32-bit build (which has no 128-bit integer type)
// runs the same code as the 64-bit one.
#include "variant/decimal_value.h"

#include "oleauto.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace rk::oleauto {

namespace {

constexpr int kMaxDecimalDigits = 29;  // 2^96 - 1 has 29 digits

// Unsigned integer of N 32-bit words, least significant first.
template <int N>
struct Magnitude {
    uint32_t w[N] = {};

    bool isZero() const
    {
        return std::all_of(w, w + N, [](uint32_t x) { return x == 0; });
    }
    // this = this * factor + addend; false (and the value garbage) when it needs more than N words.
    bool mulAdd(uint32_t factor, uint32_t addend)
    {
        uint64_t carry = addend;
        for (uint32_t& word : w) {
            const uint64_t x = uint64_t(word) * factor + carry;
            word = uint32_t(x);
            carry = x >> 32;
        }
        return carry == 0;
    }
    uint32_t divMod(uint32_t divisor)
    {
        uint64_t rest = 0;
        for (int i = N - 1; i >= 0; --i) {
            const uint64_t x = (rest << 32) | w[i];
            w[i] = uint32_t(x / divisor);
            rest = x % divisor;
        }
        return uint32_t(rest);
    }
    int compare(const Magnitude& other) const
    {
        for (int i = N - 1; i >= 0; --i) {
            if (w[i] != other.w[i])
                return w[i] < other.w[i] ? -1 : 1;
        }
        return 0;
    }
};
using Mag96 = Magnitude<3>;

template <int N = 3>
Magnitude<N> magnitudeOf(const DECIMAL& value)
{
    Magnitude<N> m;
    m.w[0] = value.Lo32;
    m.w[1] = value.Mid32;
    m.w[2] = value.Hi32;
    return m;
}

DECIMAL decimalOf(const Mag96& m, bool negative, int scale)
{
    DECIMAL d{};
    d.Lo32 = m.w[0];
    d.Mid32 = m.w[1];
    d.Hi32 = m.w[2];
    d.scale = BYTE(scale);
    d.sign = (negative && !m.isZero()) ? DECIMAL_NEG : 0;
    return d;
}

// Divides by 10^count, rounding half to even.
void roundOffDigits(Mag96& m, int count)
{
    if (count <= 0)
        return;
    bool sticky = false;
    uint32_t roundDigit = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t digit = m.divMod(10);
        if (i + 1 == count)
            roundDigit = digit;
        else
            sticky |= digit != 0;
    }
    if (roundDigit > 5 || (roundDigit == 5 && (sticky || (m.w[0] & 1))))
        m.mulAdd(1, 1);  // cannot overflow: the value was just divided by at least 10
}

// The digit string without its last `drop` digits, rounded half to even; false when it needs more than
// 96 bits.
bool roundedDigits(const std::string& digits, size_t drop, Mag96& out)
{
    out = Mag96{};
    const size_t keep = drop < digits.size() ? digits.size() - drop : 0;
    for (size_t i = 0; i < keep; ++i) {
        if (!out.mulAdd(10, uint32_t(digits[i] - '0')))
            return false;
    }
    if (drop == 0 || drop > digits.size())
        return true;  // nothing dropped, or everything dropped lies below half a unit
    const int roundDigit = digits[keep] - '0';
    const bool sticky = digits.find_first_not_of('0', keep + 1) != std::string::npos;
    const bool odd = keep > 0 && ((digits[keep - 1] - '0') & 1);
    if (roundDigit > 5 || (roundDigit == 5 && (sticky || odd)))
        return out.mulAdd(1, 1);
    return true;
}

}  // namespace

bool isValidDecimal(const DECIMAL& value)
{
    return value.scale <= kMaxDecimalScale && (value.sign == 0 || value.sign == DECIMAL_NEG);
}

bool isZeroDecimal(const DECIMAL& value)
{
    return value.Lo64 == 0 && value.Hi32 == 0;
}

DECIMAL decimalFromInteger(bool negative, uint64_t magnitude, int scale)
{
    Mag96 m;
    m.w[0] = uint32_t(magnitude);
    m.w[1] = uint32_t(magnitude >> 32);
    return decimalOf(m, negative, scale);
}

HRESULT decimalFromNumberText(const NumberText& number, DECIMAL& out)
{
    Mag96 m;
    const long count = long(number.digits.size());
    if (count == 0) {
        out = decimalFromInteger(false, 0);
        return S_OK;
    }
    if (number.exponent >= 0) {
        if (count + number.exponent > kMaxDecimalDigits || !roundedDigits(number.digits, 0, m))
            return DISP_E_OVERFLOW;
        for (int i = 0; i < number.exponent; ++i) {
            if (!m.mulAdd(10, 0))
                return DISP_E_OVERFLOW;
        }
        out = decimalOf(m, number.negative, 0);
        return S_OK;
    }
    // Drop the fraction digits beyond the scale limit, or beyond what 96 bits hold. When exactly 29
    // digits remain they may still be too many; then one more goes (and 28 digits always fit).
    const long scale = -long(number.exponent);
    for (long drop = std::max({0L, scale - kMaxDecimalScale, count - kMaxDecimalDigits}); drop <= scale;
         ++drop) {
        if (roundedDigits(number.digits, size_t(drop), m)) {
            out = decimalOf(m, number.negative, int(scale - drop));
            return S_OK;
        }
    }
    return DISP_E_OVERFLOW;
}

HRESULT decimalFromDouble(double value, int significantDigits, DECIMAL& out)
{
    if (!std::isfinite(value))
        return DISP_E_OVERFLOW;
    const std::string text = formatReal(value, significantDigits);
    const std::u16string wide(text.begin(), text.end());
    NumberText number;
    parseNumberText(wide.data(), wide.size(), number);
    return decimalFromNumberText(number, out);
}

HRESULT rescaleDecimal(const DECIMAL& value, int scale, DECIMAL& out)
{
    Mag96 m = magnitudeOf(value);
    for (int s = value.scale; s < scale; ++s) {
        if (!m.mulAdd(10, 0))
            return DISP_E_OVERFLOW;
    }
    roundOffDigits(m, value.scale - scale);
    out = decimalOf(m, value.sign & DECIMAL_NEG, scale);
    return S_OK;
}

HRESULT decimalToInteger(const DECIMAL& value, bool& negative, uint64_t& magnitude)
{
    DECIMAL whole;
    rescaleDecimal(value, 0, whole);
    if (whole.Hi32 != 0)
        return DISP_E_OVERFLOW;
    negative = whole.sign & DECIMAL_NEG;
    magnitude = whole.Lo64;
    return S_OK;
}

std::string decimalToText(const DECIMAL& value)
{
    Mag96 m = magnitudeOf(value);
    std::string digits;
    do
        digits.push_back(char('0' + m.divMod(10)));
    while (!m.isZero());
    const size_t scale = value.scale;
    if (digits.size() <= scale)
        digits.append(scale + 1 - digits.size(), '0');
    std::reverse(digits.begin(), digits.end());
    if (scale > 0) {
        digits.insert(digits.size() - scale, 1, '.');
        digits.erase(digits.find_last_not_of('0') + 1);
        if (digits.back() == '.')
            digits.pop_back();
    }
    if ((value.sign & DECIMAL_NEG) && !isZeroDecimal(value))
        digits.insert(0, 1, '-');
    return digits;
}

double decimalToDouble(const DECIMAL& value)
{
    const std::string text = decimalToText(value);
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

}  // namespace rk::oleauto

using namespace rk::oleauto;

extern "C" PLATFORM_API HRESULT VarDecFromI4(LONG lIn, DECIMAL* pdecOut)
{
    return VarDecFromI8(lIn, pdecOut);
}

extern "C" PLATFORM_API HRESULT VarDecFromI8(LONG64 i64In, DECIMAL* pdecOut)
{
    if (!pdecOut)
        return E_INVALIDARG;
    // Negate in unsigned arithmetic so that the most negative value has a magnitude too.
    const uint64_t magnitude = i64In < 0 ? 0 - uint64_t(i64In) : uint64_t(i64In);
    *pdecOut = decimalFromInteger(i64In < 0, magnitude);
    return S_OK;
}

extern "C" PLATFORM_API HRESULT VarDecFromUI8(ULONG64 ui64In, DECIMAL* pdecOut)
{
    if (!pdecOut)
        return E_INVALIDARG;
    *pdecOut = decimalFromInteger(false, ui64In);
    return S_OK;
}

extern "C" PLATFORM_API HRESULT VarDecFromR8(DOUBLE dblIn, DECIMAL* pdecOut)
{
    if (!pdecOut)
        return E_INVALIDARG;
    return decimalFromDouble(dblIn, 15, *pdecOut);
}

extern "C" PLATFORM_API HRESULT VarDecFromStr(LPCOLESTR strIn, LCID, ULONG, DECIMAL* pdecOut)
{
    if (!strIn || !pdecOut)
        return E_INVALIDARG;
    NumberText number;
    if (!parseNumberText(strIn, std::char_traits<char16_t>::length(strIn), number))
        return DISP_E_TYPEMISMATCH;
    return decimalFromNumberText(number, *pdecOut);
}

extern "C" PLATFORM_API HRESULT VarR8FromDec(const DECIMAL* pdecIn, DOUBLE* pdblOut)
{
    if (!pdecIn || !pdblOut || !isValidDecimal(*pdecIn))
        return E_INVALIDARG;
    *pdblOut = decimalToDouble(*pdecIn);
    return S_OK;
}

extern "C" PLATFORM_API HRESULT VarI8FromDec(const DECIMAL* pdecIn, LONG64* pi64Out)
{
    if (!pdecIn || !pi64Out || !isValidDecimal(*pdecIn))
        return E_INVALIDARG;
    bool negative = false;
    uint64_t magnitude = 0;
    const HRESULT hr = decimalToInteger(*pdecIn, negative, magnitude);
    if (FAILED(hr))
        return hr;
    const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
    if (magnitude > limit)
        return DISP_E_OVERFLOW;
    *pi64Out = negative ? LONG64(0 - magnitude) : LONG64(magnitude);
    return S_OK;
}

extern "C" PLATFORM_API HRESULT VarBstrFromDec(const DECIMAL* pdecIn, LCID, ULONG, BSTR* pbstrOut)
{
    if (!pdecIn || !pbstrOut || !isValidDecimal(*pdecIn))
        return E_INVALIDARG;
    *pbstrOut = bstrFromAscii(decimalToText(*pdecIn));
    return *pbstrOut ? S_OK : E_OUTOFMEMORY;
}

extern "C" PLATFORM_API HRESULT VarDecCmp(LPDECIMAL pdecLeft, LPDECIMAL pdecRight)
{
    if (!pdecLeft || !pdecRight || !isValidDecimal(*pdecLeft) || !isValidDecimal(*pdecRight))
        return E_INVALIDARG;
    const bool leftNegative = (pdecLeft->sign & DECIMAL_NEG) && !isZeroDecimal(*pdecLeft);
    const bool rightNegative = (pdecRight->sign & DECIMAL_NEG) && !isZeroDecimal(*pdecRight);
    if (leftNegative != rightNegative)
        return leftNegative ? VARCMP_LT : VARCMP_GT;
    // Bring both to the larger scale: 96 bits times 10^28 needs 190 bits, so seven words hold it.
    Magnitude<7> left = magnitudeOf<7>(*pdecLeft);
    Magnitude<7> right = magnitudeOf<7>(*pdecRight);
    for (int s = pdecLeft->scale; s < pdecRight->scale; ++s)
        left.mulAdd(10, 0);
    for (int s = pdecRight->scale; s < pdecLeft->scale; ++s)
        right.mulAdd(10, 0);
    int order = left.compare(right);
    if (leftNegative)
        order = -order;
    return order < 0 ? VARCMP_LT : order > 0 ? VARCMP_GT : VARCMP_EQ;
}
