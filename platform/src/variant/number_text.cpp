// Number text parsing and formatting. Neither depends on the C locale: the host application may have
// set LC_NUMERIC to a locale with a decimal comma, and the text here is always en-US.
#include "variant/number_text.h"

#include "oleauto.h"

#include <charconv>
#include <cmath>

namespace rk::oleauto {

namespace {

constexpr int kExponentLimit = 100000;  // far beyond any representable value, far from int overflow

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

bool isBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool parseNumberText(const OLECHAR* text, size_t length, NumberText& out)
{
    out = NumberText{};
    if (!text)
        return false;
    size_t i = 0;
    while (i < length && isBlank(text[i]))
        ++i;
    while (length > i && isBlank(text[length - 1]))
        --length;
    if (i < length && (text[i] == u'+' || text[i] == u'-'))
        out.negative = text[i++] == u'-';

    bool anyDigit = false;
    auto takeDigit = [&](char16_t c) {
        anyDigit = true;
        if (c != u'0' || !out.digits.empty())
            out.digits.push_back(char(c));
    };
    for (; i < length && (isDigit(text[i]) || (text[i] == u',' && anyDigit)); ++i) {
        if (text[i] != u',')
            takeDigit(text[i]);
    }
    if (i < length && text[i] == u'.') {
        for (++i; i < length && isDigit(text[i]); ++i) {
            takeDigit(text[i]);
            --out.exponent;
        }
    }
    if (!anyDigit)
        return false;
    if (i < length && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < length && (text[i] == u'+' || text[i] == u'-'))
            negativeExponent = text[i++] == u'-';
        if (i == length || !isDigit(text[i]))
            return false;
        int value = 0;
        for (; i < length && isDigit(text[i]); ++i)
            value = std::min(kExponentLimit, value * 10 + (text[i] - u'0'));
        out.exponent += negativeExponent ? -value : value;
    }
    if (i != length)
        return false;
    // Trailing zeros carry no digit: "1.50" is 15 tenths and "1.0" is 1, so a DECIMAL read from text
    // takes the smallest scale that holds the value.
    const size_t last = out.digits.find_last_not_of('0');
    out.exponent += int(out.digits.size() - (last == std::string::npos ? 0 : last + 1));
    out.digits.erase(last == std::string::npos ? 0 : last + 1);
    if (out.digits.empty())
        out.exponent = 0;
    return true;
}

HRESULT doubleFromNumberText(const NumberText& number, double& out)
{
    out = 0.0;
    if (number.digits.empty())
        return S_OK;
    // Position of the leading digit: decides overflow and underflow before the digits are read.
    const long magnitude = long(number.exponent) + long(number.digits.size()) - 1;
    if (magnitude > 309)
        return DISP_E_OVERFLOW;
    if (magnitude < -400)
        return S_OK;
    const std::string text = number.digits + "e" + std::to_string(number.exponent);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        value = magnitude > 0 ? HUGE_VAL : 0.0;
    if (std::isinf(value))
        return DISP_E_OVERFLOW;
    out = number.negative ? -value : value;
    return S_OK;
}

std::string formatReal(double value, int significantDigits)
{
    if (value == 0.0)
        return "0";
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
    // Every digit of the binary value (a double has at most 767 significant ones), so that the cut
    // below sees an exact half as a half.
    char buffer[800];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 780);
    const std::string exact(buffer, result.ptr);
    const size_t mark = exact.find('e');
    std::string digits = exact.substr(0, 1) + exact.substr(2, mark - 2);
    int exponent = std::stoi(exact.substr(mark + 1));

    // Keep significantDigits digits, a half rounding away from zero.
    const bool up = digits[size_t(significantDigits)] >= '5';
    digits.resize(size_t(significantDigits));
    if (up) {
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits.insert(0, 1, '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i - 1];
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);

    // Plain digits while they fit in significantDigits places (not counting the zero before the point
    // of a fraction), else one digit, the others after the point, and a signed exponent of two or more
    // digits.
    const int count = int(digits.size());
    const bool plain = exponent >= 0 ? exponent < significantDigits : -exponent - 1 + count <= significantDigits;
    std::string text = value < 0 ? "-" : "";
    if (!plain) {
        text += digits.substr(0, 1);
        if (count > 1)
            text += "." + digits.substr(1);
        const int magnitude = std::abs(exponent);
        text += exponent < 0 ? "E-" : "E+";
        text += (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
    } else if (exponent < 0) {
        text += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else if (count <= exponent + 1) {
        text += digits + std::string(size_t(exponent + 1 - count), '0');
    } else {
        text += digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
    }
    return text;
}

BSTR bstrFromAscii(const std::string& text)
{
    BSTR result = SysAllocStringLen(nullptr, UINT(text.size()));
    if (result) {
        for (size_t i = 0; i < text.size(); ++i)
            result[i] = char16_t(static_cast<unsigned char>(text[i]));
    }
    return result;
}

}  // namespace rk::oleauto
