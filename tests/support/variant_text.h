// Readable text for VARIANTs in test messages: "VT_I2(5)", "VT_BSTR(\"x\")", "VT_BYREF|VT_I4(->5)",
// "VT_DECIMAL(-1.25)". Including this header makes GoogleTest print VARIANTs that way. The text is built
// here, without the OLE Automation conversions, so a fault in them cannot hide in a message.
#pragma once

#include "oleauto.h"

#include <charconv>
#include <cstdio>
#include <ostream>
#include <string>

namespace variant_text {

inline std::string typeName(VARTYPE vt)
{
    static const char* const names[] = {
        "VT_EMPTY", "VT_NULL", "VT_I2", "VT_I4", "VT_R4", "VT_R8", "VT_CY", "VT_DATE", "VT_BSTR",
        "VT_DISPATCH", "VT_ERROR", "VT_BOOL", "VT_VARIANT", "VT_UNKNOWN", "VT_DECIMAL", "VT_15",
        "VT_I1", "VT_UI1", "VT_UI2", "VT_UI4", "VT_I8", "VT_UI8", "VT_INT", "VT_UINT"};
    std::string text;
    if (vt & VT_BYREF)
        text += "VT_BYREF|";
    if (vt & VT_ARRAY)
        text += "VT_ARRAY|";
    const VARTYPE base = vt & VT_TYPEMASK;
    if (base < sizeof names / sizeof names[0] && !(vt & ~(VT_TYPEMASK | VT_BYREF | VT_ARRAY)))
        return text + names[base];
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "VT_0x%04X", unsigned(vt));
    return text + buffer;
}

inline std::string bstrText(BSTR b)
{
    if (!b)
        return "null";
    const uint32_t bytes = reinterpret_cast<const uint32_t*>(b)[-1];
    std::string text = "\"";
    for (uint32_t i = 0; i < bytes / 2; ++i) {
        const char16_t c = b[i];
        char buffer[8];
        if (c == u'"' || c == u'\\')
            text += {'\\', char(c)};
        else if (c >= 0x20 && c < 0x7F)
            text += char(c);
        else if (c == 0)
            text += "\\0";
        else
            text.append(buffer, std::snprintf(buffer, sizeof buffer, "\\u%04X", unsigned(c)));
    }
    text += '"';
    if (bytes % 2)
        text += "+1 byte";
    return text;
}

// Magnitude digits of Hi32:Mid32:Lo32 / 10^scale, by long division in 32-bit steps.
inline std::string decimalText(const DECIMAL& d)
{
    uint32_t words[3] = {d.Hi32, d.Mid32, d.Lo32};
    std::string digits;
    do {
        uint64_t rest = 0;
        for (uint32_t& w : words) {
            const uint64_t x = (rest << 32) | w;
            w = uint32_t(x / 10);
            rest = x % 10;
        }
        digits.insert(digits.begin(), char('0' + rest));
    } while (words[0] || words[1] || words[2]);
    if (digits.size() <= d.scale)
        digits.insert(0, d.scale + 1 - digits.size(), '0');
    if (d.scale)
        digits.insert(digits.size() - d.scale, 1, '.');
    if (d.sign & DECIMAL_NEG)
        digits.insert(0, 1, '-');
    if (d.scale > 28 || (d.sign & ~DECIMAL_NEG))
        digits += " (malformed)";
    return digits;
}

template <typename T>
std::string numberText(T value)
{
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

inline std::string pointerText(const void* p)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", p);
    return buffer;
}

// The value of a scalar of type base stored at p.
inline std::string valueText(VARTYPE base, const void* p)
{
    switch (base) {
    case VT_I1: return numberText(int(*static_cast<const CHAR*>(p)));
    case VT_UI1: return numberText(unsigned(*static_cast<const BYTE*>(p)));
    case VT_I2: return numberText(*static_cast<const SHORT*>(p));
    case VT_BOOL: return numberText(*static_cast<const VARIANT_BOOL*>(p));
    case VT_UI2: return numberText(*static_cast<const USHORT*>(p));
    case VT_I4: case VT_INT: return numberText(*static_cast<const LONG*>(p));
    case VT_UI4: case VT_UINT: return numberText(*static_cast<const ULONG*>(p));
    case VT_I8: return numberText(*static_cast<const LONGLONG*>(p));
    case VT_UI8: return numberText(*static_cast<const ULONGLONG*>(p));
    case VT_R4: return numberText(*static_cast<const FLOAT*>(p));
    case VT_R8: case VT_DATE: return numberText(*static_cast<const DOUBLE*>(p));
    case VT_ERROR: {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0x%08X", unsigned(*static_cast<const SCODE*>(p)));
        return buffer;
    }
    case VT_CY: {
        DECIMAL d{};
        const LONGLONG units = static_cast<const CY*>(p)->int64;
        d.Lo64 = units < 0 ? 0 - ULONGLONG(units) : ULONGLONG(units);
        d.scale = 4;
        d.sign = units < 0 ? DECIMAL_NEG : 0;
        return decimalText(d);
    }
    case VT_DECIMAL: return decimalText(*static_cast<const DECIMAL*>(p));
    case VT_BSTR: return bstrText(*static_cast<const BSTR*>(p));
    default: return pointerText(*static_cast<void* const*>(p));  // interfaces, arrays
    }
}

}  // namespace variant_text

inline std::string VariantText(const VARIANT& v)
{
    using namespace variant_text;
    const VARTYPE base = v.vt & VT_TYPEMASK;
    const std::string name = typeName(v.vt);
    if (v.vt == VT_EMPTY || v.vt == VT_NULL)
        return name;
    if (v.vt & VT_BYREF) {
        if (!v.byref)
            return name + "(->null)";
        if (v.vt == (VT_BYREF | VT_VARIANT))
            return name + "(->" + VariantText(*v.pvarVal) + ")";
        return name + "(->" + ((v.vt & VT_ARRAY) ? pointerText(*v.pparray) : valueText(base, v.byref)) + ")";
    }
    if (v.vt & VT_ARRAY)
        return name + "(" + pointerText(v.parray) + ")";
    if (v.vt == VT_DECIMAL)
        return name + "(" + decimalText(v.decVal) + ")";
    return name + "(" + valueText(base, &v.llVal) + ")";
}

// GoogleTest finds this printer by argument-dependent lookup on the global VARIANT type.
inline void PrintTo(const VARIANT& v, std::ostream* os) { *os << VariantText(v); }
