// VariantChangeType: the conversion matrix, integer ranges, rounding half to even, number text both
// ways, booleans, references, byte arrays, in-place conversion and objects converted through their
// default member.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "oleauto.h"
#include "safearray.h"
#include "support/counting_dispatch.h"
#include "support/variant_text.h"

namespace test_variant_change_type {

// ---- Source values ------------------------------------------------------------------------------------
VARIANT make(VARTYPE vt)
{
    // Zero-initialising the whole VARIANT leaves the bytes beyond each narrower member at zero.
    // With VT_BSTR it also gives a null bstrVal.
    VARIANT v{};
    v.vt = vt;
    return v;
}
// Each helper writes only the union member of its own type.
VARIANT i1(CHAR x) { VARIANT v = make(VT_I1); v.cVal = x; return v; }
VARIANT i2(SHORT x) { VARIANT v = make(VT_I2); v.iVal = x; return v; }
VARIANT i4(LONG x) { VARIANT v = make(VT_I4); v.lVal = x; return v; }
VARIANT i8(LONGLONG x) { VARIANT v = make(VT_I8); v.llVal = x; return v; }
VARIANT ui1(BYTE x) { VARIANT v = make(VT_UI1); v.bVal = x; return v; }
VARIANT ui2(USHORT x) { VARIANT v = make(VT_UI2); v.uiVal = x; return v; }
VARIANT ui4(ULONG x) { VARIANT v = make(VT_UI4); v.ulVal = x; return v; }
VARIANT int_(INT x) { VARIANT v = make(VT_INT); v.intVal = x; return v; }
VARIANT uint_(UINT x) { VARIANT v = make(VT_UINT); v.uintVal = x; return v; }
VARIANT ui8(ULONGLONG x) { VARIANT v = make(VT_UI8); v.ullVal = x; return v; }
VARIANT r4(FLOAT x) { VARIANT v = make(VT_R4); v.fltVal = x; return v; }
VARIANT r8(DOUBLE x) { VARIANT v = make(VT_R8); v.dblVal = x; return v; }
VARIANT date(DATE x) { VARIANT v = make(VT_DATE); v.date = x; return v; }
// units is the raw scaled value, so cy(15000) is 1.5 and cy(1) is 0.0001.
VARIANT cy(LONGLONG units) { VARIANT v = make(VT_CY); v.cyVal.int64 = units; return v; }
// VARIANT_TRUE is -1, which is why a true boolean converts to -1 throughout.
VARIANT boolean(bool x) { VARIANT v = make(VT_BOOL); v.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE; return v; }
// Any short is stored, not only VARIANT_TRUE or VARIANT_FALSE, so values such as 1, 300 and -2 can
// be tested.
VARIANT boolHolding(SHORT x) { VARIANT v = make(VT_BOOL); v.boolVal = x; return v; }  // as hosts pass them
VARIANT error(SCODE x) { VARIANT v = make(VT_ERROR); v.scode = x; return v; }
VARIANT str(const std::string& text)
{
    VARIANT v = make(VT_BSTR);
    // Each char is widened by value, so only plain ASCII text gives the intended characters. The
    // explicit length keeps embedded NULs.
    const std::u16string wide(text.begin(), text.end());
    v.bstrVal = SysAllocStringLen(wide.data(), UINT(wide.size()));
    return v;
}
// The characters of text and then one more byte: a BSTR of odd byte length.
VARIANT strWithOddByte(const std::string& text, char last)
{
    std::string bytes;
    // Each ASCII character becomes its byte followed by a zero byte, which reads as that UTF-16
    // character on a little-endian layout. With the extra byte, "1/1/2000" plus ' ' gives 17
    // bytes.
    for (char c : text)
        bytes += {c, '\0'};
    bytes += last;
    VARIANT v = make(VT_BSTR);
    v.bstrVal = SysAllocStringByteLen(bytes.data(), UINT(bytes.size()));
    return v;
}
VARIANT dec(const std::string& text)
{
    VARIANT v{};
    const std::u16string wide(text.begin(), text.end());
    // The EXPECT reports a bad literal at the caller's case. vt is set afterwards because the
    // DECIMAL's first field shares storage with vt.
    EXPECT_EQ(VarDecFromStr(wide.c_str(), 0, 0, &v.decVal), S_OK) << text;
    v.vt = VT_DECIMAL;
    return v;
}

// A conversion and what it must give. `result` is the VariantText of the destination on success.
struct Case {
    int line;
    // The source is owned by the Case and freed by checkAll after checking.
    VARIANT source;
    VARTYPE vt;
    HRESULT hr;
    std::string result;
    // Passed as the wFlags of the conversion, for example VARIANT_ALPHABOOL. The default is 0.
    USHORT flags = 0;
};

// Converts into a separate destination and in place. Either way the source must stay as it was, a
// failure must leave the destination untouched, and both ways must agree.
void check(const Case& c)
{
    SCOPED_TRACE(testing::Message() << "case at line " << c.line << ": " << VariantText(c.source) << " to "
                                    << variant_text::typeName(c.vt));
    // Snapshot of the source text, compared after the conversion to prove the source was only
    // read.
    const std::string before = VariantText(c.source);
    // The destination starts as an owned BSTR, so a failed call that wrote anything shows up. A
    // successful conversion replaces it.
    VARIANT dest = str("untouched");
    // LOCALE_USER_DEFAULT governs how dates and grouped numbers are read and written, so the
    // expected texts depend on that locale.
    EXPECT_EQ(VariantChangeTypeEx(&dest, &c.source, LOCALE_USER_DEFAULT, c.flags, c.vt), c.hr);
    EXPECT_EQ(VariantText(dest), SUCCEEDED(c.hr) ? c.result : "VT_BSTR(\"untouched\")");
    EXPECT_EQ(VariantText(c.source), before) << "the source changed";
    VariantClear(&dest);

    VARIANT inPlace;
    VariantInit(&inPlace);
    // In place works on a copy, so c.source stays intact for the caller.
    ASSERT_EQ(VariantCopy(&inPlace, &c.source), S_OK);
    // The snapshot is taken after the copy, so a failed in-place conversion is compared with what
    // the copy really held.
    const std::string copied = VariantText(inPlace);  // a null BSTR copies as an empty one
    EXPECT_EQ(VariantChangeType(&inPlace, &inPlace, c.flags, c.vt), c.hr) << "in place";
    EXPECT_EQ(VariantText(inPlace), SUCCEEDED(c.hr) ? c.result : copied) << "in place";
    VariantClear(&inPlace);
}

void checkAll(std::vector<Case>& cases)
{
    // The vector is non-const because each source is cleared after its check, releasing owned
    // strings and object references.
    for (Case& c : cases) {
        check(c);
        VariantClear(&c.source);
    }
}

constexpr HRESULT OK = S_OK;
constexpr HRESULT MISMATCH = DISP_E_TYPEMISMATCH;
constexpr HRESULT OVERFLOW_ = DISP_E_OVERFLOW;

// ---- Integer targets at their limits ------------------------------------------------------------------
TEST(VariantChangeType, IntegerTargetsAtTheirLimits)
{
    struct Bounds {
        VARTYPE vt;
        const char* belowMin;
        const char* min;
        const char* max;
        const char* aboveMax;
    } bounds[] = {
        {VT_I1, "-129", "-128", "127", "128"},
        {VT_UI1, "-1", "0", "255", "256"},
        {VT_I2, "-32769", "-32768", "32767", "32768"},
        {VT_UI2, "-1", "0", "65535", "65536"},
        {VT_I4, "-2147483649", "-2147483648", "2147483647", "2147483648"},
        {VT_INT, "-2147483649", "-2147483648", "2147483647", "2147483648"},
        {VT_UI4, "-1", "0", "4294967295", "4294967296"},
        {VT_UINT, "-1", "0", "4294967295", "4294967296"},
        {VT_I8, "-9223372036854775809", "-9223372036854775808", "9223372036854775807", "9223372036854775808"},
        {VT_UI8, "-1", "0", "18446744073709551615", "18446744073709551616"},
    };
    std::vector<Case> cases;
    for (const Bounds& b : bounds) {
        const std::string name = variant_text::typeName(b.vt);
        // Text and DECIMAL carry every limit exactly.
        for (VARIANT (*source)(const std::string&) : {str, dec}) {
            cases.push_back({__LINE__, source(b.min), b.vt, OK, name + "(" + b.min + ")"});
            cases.push_back({__LINE__, source(b.max), b.vt, OK, name + "(" + b.max + ")"});
            cases.push_back({__LINE__, source(b.belowMin), b.vt, OVERFLOW_, ""});
            cases.push_back({__LINE__, source(b.aboveMax), b.vt, OVERFLOW_, ""});
        }
        // The 64-bit limits are not exact doubles, and LONGLONG(max) + 1 would overflow for VT_I8,
        // so those two types get their own cases below.
        if (b.vt != VT_I8 && b.vt != VT_UI8) {
            // A double half-way past the maximum rounds up, out of range (every maximum is odd);
            // half-way below an even minimum rounds back to it.
            const double max = std::stod(b.max), min = std::stod(b.min);
            // For VT_I1, 127.5 rounds half to even to 128 (overflow) and 127.25 rounds to 127.
            // -128.5 rounds to the even -128 (fits), and -128.75 rounds to -129 (overflow).
            cases.push_back({__LINE__, r8(max + 0.5), b.vt, OVERFLOW_, ""});
            cases.push_back({__LINE__, r8(max + 0.25), b.vt, OK, name + "(" + b.max + ")"});
            cases.push_back({__LINE__, r8(min - 0.5), b.vt, OK, name + "(" + b.min + ")"});
            cases.push_back({__LINE__, r8(min - 0.75), b.vt, OVERFLOW_, ""});
            // One past each limit as a VT_I8, which holds every one of these values exactly. For
            // VT_UI4, 4294967295 + 1 = 4294967296.
            cases.push_back({__LINE__, i8(LONGLONG(max) + 1), b.vt, OVERFLOW_, ""});
            cases.push_back({__LINE__, i8(LONGLONG(min) - 1), b.vt, OVERFLOW_, ""});
        }
    }
    // 2^63 as an unsigned value is one above the largest VT_I8.
    cases.push_back({__LINE__, ui8(uint64_t(1) << 63), VT_I8, OVERFLOW_, ""});
    cases.push_back({__LINE__, i8(INT64_MIN), VT_UI8, OVERFLOW_, ""});
    // INT64_MIN is -2^63, which a double holds exactly.
    cases.push_back({__LINE__, i8(INT64_MIN), VT_R8, OK, "VT_R8(-9223372036854775808)"});
    // 9223372036854775808.0 is 2^63, one past the VT_I8 maximum, while -2^63 below is exactly the
    // minimum.
    cases.push_back({__LINE__, r8(9223372036854775808.0), VT_I8, OVERFLOW_, ""});
    cases.push_back({__LINE__, r8(-9223372036854775808.0), VT_I8, OK, "VT_I8(-9223372036854775808)"});
    cases.push_back({__LINE__, r8(18446744073709551616.0), VT_UI8, OVERFLOW_, ""});
    // INT64_MIN currency units are -922337203685477.5808. The fraction .5808 is more than a half,
    // so it rounds to -922337203685478.
    cases.push_back({__LINE__, cy(INT64_MIN), VT_I8, OK, "VT_I8(-922337203685478)"});
    cases.push_back({__LINE__, i2(-1), VT_UI1, OVERFLOW_, ""});  // a narrower type of the other sign
    cases.push_back({__LINE__, ui2(65535), VT_I1, OVERFLOW_, ""});
    cases.push_back({__LINE__, i4(-1), VT_UI2, OVERFLOW_, ""});
    cases.push_back({__LINE__, i2(-129), VT_I1, OVERFLOW_, ""});
    // A negative value never fits an unsigned 64-bit target. The same-width bit sharing does not
    // apply to a wider target.
    cases.push_back({__LINE__, i1(-128), VT_UI8, OVERFLOW_, ""});
    // NaN and the infinities have no integer value, so each overflows.
    for (double bad : {double(NAN), double(INFINITY), -double(INFINITY)})
        cases.push_back({__LINE__, r8(bad), VT_I4, OVERFLOW_, ""});
    checkAll(cases);
}

// Signed and unsigned types of one width below 64 bits read each other's bits, never overflowing.
TEST(VariantChangeType, SameWidthSignedAndUnsignedKeepTheBits)
{
    // Same width means the bits carry over. -1 as VT_I1 is 0xFF, read as 255, and 200 as VT_UI1
    // reads as 200 - 256 = -56. VT_INT and VT_I4 are both 32 bits and mix with either unsigned
    // type.
    std::vector<Case> cases = {
        {__LINE__, i1(-1), VT_UI1, OK, "VT_UI1(255)"},
        {__LINE__, ui1(200), VT_I1, OK, "VT_I1(-56)"},
        {__LINE__, i2(-2), VT_UI2, OK, "VT_UI2(65534)"},
        {__LINE__, ui2(32768), VT_I2, OK, "VT_I2(-32768)"},
        {__LINE__, i4(-1), VT_UI4, OK, "VT_UI4(4294967295)"},
        {__LINE__, ui4(2147483648u), VT_I4, OK, "VT_I4(-2147483648)"},
        {__LINE__, int_(-3), VT_UINT, OK, "VT_UINT(4294967293)"},
        {__LINE__, uint_(4294967295u), VT_INT, OK, "VT_INT(-1)"},
        {__LINE__, i4(-1), VT_UINT, OK, "VT_UINT(4294967295)"},
        {__LINE__, uint_(4294967295u), VT_I4, OK, "VT_I4(-1)"},
        {__LINE__, int_(-1), VT_UI4, OK, "VT_UI4(4294967295)"},
        {__LINE__, ui4(4294967295u), VT_INT, OK, "VT_INT(-1)"},
        {__LINE__, ui1(7), VT_I1, OK, "VT_I1(7)"},  // in range the value is the same either way
        // 64 bits do not share: the value must fit.
        {__LINE__, i8(-1), VT_UI8, OVERFLOW_, ""},
        {__LINE__, ui8(UINT64_MAX), VT_I8, OVERFLOW_, ""},
    };
    checkAll(cases);

    // The DECIMAL functions convert values and keep reporting what does not fit.
    DECIMAL big{};
    ASSERT_EQ(VarDecFromUI8(UINT64_MAX, &big), S_OK);
    LONG64 out = 7;
    // VarI8FromDec reports the overflow and must leave out as it was (7).
    EXPECT_EQ(VarI8FromDec(&big, &out), DISP_E_OVERFLOW);
    EXPECT_EQ(out, 7);
}

// ---- Rounding -----------------------------------------------------------------------------------------
TEST(VariantChangeType, RoundsHalfToEvenFromEveryFractionalType)
{
    struct Half {
        // Text feeds the DECIMAL and BSTR sources, value the binary ones. rounded is the
        // half-to-even result.
        const char* text;
        double value;
        LONG rounded;
    } halves[] = {{"0.5", 0.5, 0},   {"1.5", 1.5, 2},   {"2.5", 2.5, 2},     {"-0.5", -0.5, 0},
                  {"-1.5", -1.5, -2}, {"-2.5", -2.5, -2}, {"2.5001", 2.5001, 3}, {"-1.4999", -1.4999, -1}};
    std::vector<Case> cases;
    for (const Half& h : halves) {
        const std::string expected = "VT_I4(" + std::to_string(h.rounded) + ")";
        cases.push_back({__LINE__, r4(FLOAT(h.value)), VT_I4, OK, expected});
        cases.push_back({__LINE__, r8(h.value), VT_I4, OK, expected});
        cases.push_back({__LINE__, date(h.value), VT_I4, OK, expected});
        // The halves have at most four decimals, so the units are exact. 2.5001 gives 25001 units.
        cases.push_back({__LINE__, cy(std::llround(h.value * 10000)), VT_I4, OK, expected});
        cases.push_back({__LINE__, dec(h.text), VT_I4, OK, expected});
        cases.push_back({__LINE__, str(h.text), VT_I4, OK, expected});
    }
    // Currency keeps four decimals, rounding the fifth.
    cases.push_back({__LINE__, dec("1.23445"), VT_CY, OK, "VT_CY(1.2344)"});
    cases.push_back({__LINE__, dec("1.23455"), VT_CY, OK, "VT_CY(1.2346)"});
    cases.push_back({__LINE__, str("-0.00015"), VT_CY, OK, "VT_CY(-0.0002)"});
    cases.push_back({__LINE__, r8(2.5), VT_UI1, OK, "VT_UI1(2)"});
    // -0.5 rounds to zero and fits VT_UI1. -0.51 rounds to -1 and overflows.
    cases.push_back({__LINE__, r8(-0.5), VT_UI1, OK, "VT_UI1(0)"});
    cases.push_back({__LINE__, r8(-0.51), VT_UI1, OVERFLOW_, ""});
    checkAll(cases);
}

// ---- Text to numbers ----------------------------------------------------------------------------------
TEST(VariantChangeType, NumberTextWithBlanksSignsAndBadText)
{
    // Blanks around the number, one sign, thousands separators and exponents are accepted.
    // Anything else left over is a mismatch, not a partial read.
    std::vector<Case> cases = {
        {__LINE__, str("42"), VT_I4, OK, "VT_I4(42)"},
        {__LINE__, str("  42  "), VT_I4, OK, "VT_I4(42)"},
        {__LINE__, str("\t-42\r\n"), VT_I4, OK, "VT_I4(-42)"},
        {__LINE__, str("+7"), VT_I2, OK, "VT_I2(7)"},
        {__LINE__, str("1,000"), VT_I4, OK, "VT_I4(1000)"},
        {__LINE__, str("1.5E+2"), VT_I4, OK, "VT_I4(150)"},
        {__LINE__, str("1e3"), VT_UI2, OK, "VT_UI2(1000)"},
        {__LINE__, str("000012"), VT_I4, OK, "VT_I4(12)"},
        {__LINE__, str("-0"), VT_UI4, OK, "VT_UI4(0)"},
        {__LINE__, str("1e40"), VT_I4, OVERFLOW_, ""},
        {__LINE__, str("1e-40"), VT_I4, OK, "VT_I4(0)"},
        {__LINE__, str(""), VT_I4, MISMATCH, ""},
        {__LINE__, str("   "), VT_I4, MISMATCH, ""},
        {__LINE__, str("abc"), VT_I4, MISMATCH, ""},
        {__LINE__, str("12abc"), VT_I4, MISMATCH, ""},
        {__LINE__, str("1 2"), VT_I4, MISMATCH, ""},
        {__LINE__, str("--1"), VT_I4, MISMATCH, ""},
        {__LINE__, str("- 1"), VT_I4, MISMATCH, ""},
        {__LINE__, str("0x10"), VT_I4, MISMATCH, ""},
        {__LINE__, str("1e"), VT_I4, MISMATCH, ""},
        {__LINE__, str(",5"), VT_I4, MISMATCH, ""},
        {__LINE__, str("."), VT_R8, MISMATCH, ""},
        {__LINE__, str("1.5"), VT_R8, OK, "VT_R8(1.5)"},
        {__LINE__, str(" -.1 "), VT_R8, OK, "VT_R8(-0.1)"},
        {__LINE__, str("1e308"), VT_R8, OK, "VT_R8(1e+308)"},
        {__LINE__, str("1e309"), VT_R8, OVERFLOW_, ""},
        {__LINE__, str("1e-400"), VT_R8, OK, "VT_R8(0)"},
        {__LINE__, str("0.1"), VT_R4, OK, "VT_R4(0.1)"},
        {__LINE__, str("3.5e38"), VT_R4, OVERFLOW_, ""},
        {__LINE__, str("922337203685477.5807"), VT_CY, OK, "VT_CY(922337203685477.5807)"},
        {__LINE__, str("-922337203685477.5808"), VT_CY, OK, "VT_CY(-922337203685477.5808)"},
        {__LINE__, str("922337203685477.5808"), VT_CY, OVERFLOW_, ""},
        {__LINE__, str("0.1234567890123456789012345678"), VT_DECIMAL, OK,
         "VT_DECIMAL(0.1234567890123456789012345678)"},
        // Trailing zeros carry no scale: text gives the DECIMAL with the smallest scale.
        {__LINE__, str("1.0"), VT_DECIMAL, OK, "VT_DECIMAL(1)"},
        {__LINE__, str("-12.500"), VT_DECIMAL, OK, "VT_DECIMAL(-12.5)"},
        {__LINE__, str("100.00"), VT_DECIMAL, OK, "VT_DECIMAL(100)"},
        {__LINE__, str("0.000"), VT_DECIMAL, OK, "VT_DECIMAL(0)"},
        {__LINE__, str("abc"), VT_DECIMAL, MISMATCH, ""},
    };
    // From make, bstrVal is null.
    VARIANT nullText = make(VT_BSTR);  // a null BSTR is the empty string
    cases.push_back({__LINE__, nullText, VT_I4, MISMATCH, ""});
    checkAll(cases);
}

// ---- Numbers to text ----------------------------------------------------------------------------------
TEST(VariantChangeType, NumbersAsText)
{
    // Doubles print with up to 15 significant digits. 1234567890123456 has 16, so it switches to
    // exponent form rounded to 15 digits, while 1e14 (15 digits) stays plain and 1e15 (16 digits)
    // does not.
    std::vector<Case> cases = {
        {__LINE__, i1(-5), VT_BSTR, OK, "VT_BSTR(\"-5\")"},
        {__LINE__, i8(INT64_MIN), VT_BSTR, OK, "VT_BSTR(\"-9223372036854775808\")"},
        {__LINE__, ui8(UINT64_MAX), VT_BSTR, OK, "VT_BSTR(\"18446744073709551615\")"},
        {__LINE__, r8(1.5), VT_BSTR, OK, "VT_BSTR(\"1.5\")"},
        {__LINE__, r8(0.1), VT_BSTR, OK, "VT_BSTR(\"0.1\")"},
        {__LINE__, r8(1.0 / 3), VT_BSTR, OK, "VT_BSTR(\"0.333333333333333\")"},
        {__LINE__, r8(123456789012345.0), VT_BSTR, OK, "VT_BSTR(\"123456789012345\")"},
        {__LINE__, r8(1234567890123456.0), VT_BSTR, OK, "VT_BSTR(\"1.23456789012346E+15\")"},
        {__LINE__, r8(1e20), VT_BSTR, OK, "VT_BSTR(\"1E+20\")"},
        {__LINE__, r8(1e15), VT_BSTR, OK, "VT_BSTR(\"1E+15\")"},
        {__LINE__, r8(1e14), VT_BSTR, OK, "VT_BSTR(\"100000000000000\")"},
        {__LINE__, r8(1e308), VT_BSTR, OK, "VT_BSTR(\"1E+308\")"},
        // Fractions stay plain while their digits fit in 15 places after the point.
        {__LINE__, r8(0.0001), VT_BSTR, OK, "VT_BSTR(\"0.0001\")"},
        {__LINE__, r8(0.00001), VT_BSTR, OK, "VT_BSTR(\"0.00001\")"},
        {__LINE__, r8(-1.5e-7), VT_BSTR, OK, "VT_BSTR(\"-0.00000015\")"},
        {__LINE__, r8(1e-15), VT_BSTR, OK, "VT_BSTR(\"0.000000000000001\")"},
        {__LINE__, r8(1.5e-15), VT_BSTR, OK, "VT_BSTR(\"1.5E-15\")"},
        {__LINE__, r8(1.0 / 30), VT_BSTR, OK, "VT_BSTR(\"3.33333333333333E-02\")"},
        {__LINE__, r8(1e-300), VT_BSTR, OK, "VT_BSTR(\"1E-300\")"},
        {__LINE__, r8(-0.0), VT_BSTR, OK, "VT_BSTR(\"0\")"},
        // A half at the last digit rounds away from zero (the value is exact in binary).
        {__LINE__, r8(10000000000000.25), VT_BSTR, OK, "VT_BSTR(\"10000000000000.3\")"},
        {__LINE__, r8(-10000000000000.25), VT_BSTR, OK, "VT_BSTR(\"-10000000000000.3\")"},
        {__LINE__, r8(0.99999999999999995), VT_BSTR, OK, "VT_BSTR(\"1\")"},
        {__LINE__, r4(1.1f), VT_BSTR, OK, "VT_BSTR(\"1.1\")"},
        {__LINE__, r4(654322.25f), VT_BSTR, OK, "VT_BSTR(\"654322.3\")"},
        {__LINE__, r4(1234567.0f), VT_BSTR, OK, "VT_BSTR(\"1234567\")"},
        {__LINE__, r4(16777216.0f), VT_BSTR, OK, "VT_BSTR(\"1.677722E+07\")"},
        {__LINE__, r4(123456789.0f), VT_BSTR, OK, "VT_BSTR(\"1.234568E+08\")"},
        {__LINE__, r4(0.0000001f), VT_BSTR, OK, "VT_BSTR(\"0.0000001\")"},
        {__LINE__, r4(0.00000001f), VT_BSTR, OK, "VT_BSTR(\"1E-08\")"},
        {__LINE__, r4(0.07055475f), VT_BSTR, OK, "VT_BSTR(\"7.055475E-02\")"},
        {__LINE__, cy(15000), VT_BSTR, OK, "VT_BSTR(\"1.5\")"},
        {__LINE__, cy(12345), VT_BSTR, OK, "VT_BSTR(\"1.2345\")"},
        {__LINE__, cy(-1), VT_BSTR, OK, "VT_BSTR(\"-0.0001\")"},
        {__LINE__, cy(10000), VT_BSTR, OK, "VT_BSTR(\"1\")"},
        {__LINE__, dec("1.50"), VT_BSTR, OK, "VT_BSTR(\"1.5\")"},
        {__LINE__, dec("-7.9228162514264337593543950335"), VT_BSTR, OK,
         "VT_BSTR(\"-7.9228162514264337593543950335\")"},
        {__LINE__, date(36526.5), VT_BSTR, OK, "VT_BSTR(\"1/1/2000 12:00:00 PM\")"},
        {__LINE__, date(36526.0), VT_BSTR, OK, "VT_BSTR(\"1/1/2000\")"},
        {__LINE__, date(0.25), VT_BSTR, OK, "VT_BSTR(\"6:00:00 AM\")"},
        // VARIANT_USE_NLS writes the date and the time always.
        {__LINE__, date(36526.0), VT_BSTR, OK, "VT_BSTR(\"1/1/2000 12:00:00 AM\")", VARIANT_USE_NLS},
        {__LINE__, date(0.25), VT_BSTR, OK, "VT_BSTR(\"12/30/1899 6:00:00 AM\")", VARIANT_USE_NLS},
        {__LINE__, date(1e10), VT_BSTR, E_INVALIDARG, ""},
    };
    checkAll(cases);
}

// ---- Between the numeric types ------------------------------------------------------------------------
TEST(VariantChangeType, BetweenNumericTypes)
{
    std::vector<Case> cases = {
        {__LINE__, r8(0.1), VT_DECIMAL, OK, "VT_DECIMAL(0.1)"},  // the double's 15 digits
        {__LINE__, r4(0.1f), VT_DECIMAL, OK, "VT_DECIMAL(0.1)"},  // the float's 7 digits
        {__LINE__, r8(1e29), VT_DECIMAL, OVERFLOW_, ""},
        {__LINE__, r8(NAN), VT_DECIMAL, OVERFLOW_, ""},
        {__LINE__, dec("0.1"), VT_R8, OK, "VT_R8(0.1)"},
        {__LINE__, dec("79228162514264337593543950335"), VT_R4, OK, "VT_R4(7.9228163e+28)"},
        {__LINE__, r8(1e39), VT_R4, OVERFLOW_, ""},
        {__LINE__, r8(-1e39), VT_R4, OVERFLOW_, ""},
        {__LINE__, r8(1.5), VT_CY, OK, "VT_CY(1.5000)"},
        {__LINE__, r8(1e15), VT_CY, OVERFLOW_, ""},
        // From a VT_I8 the bounds themselves overflow, though their currency value would fit; from a
        // VT_UI8 or text it fits.
        {__LINE__, i8(922337203685477), VT_CY, OVERFLOW_, ""},
        {__LINE__, i8(-922337203685477), VT_CY, OVERFLOW_, ""},
        {__LINE__, i8(922337203685476), VT_CY, OK, "VT_CY(922337203685476.0000)"},
        {__LINE__, i8(-922337203685476), VT_CY, OK, "VT_CY(-922337203685476.0000)"},
        {__LINE__, ui8(922337203685477), VT_CY, OK, "VT_CY(922337203685477.0000)"},
        {__LINE__, str("922337203685477"), VT_CY, OK, "VT_CY(922337203685477.0000)"},
        {__LINE__, cy(-15000), VT_R8, OK, "VT_R8(-1.5)"},
        {__LINE__, cy(12345), VT_DECIMAL, OK, "VT_DECIMAL(1.2345)"},
        {__LINE__, i4(5), VT_DATE, OK, "VT_DATE(5)"},
        {__LINE__, r8(2958465.5), VT_DATE, OK, "VT_DATE(2958465.5)"},
        {__LINE__, r8(2958466.0), VT_DATE, OVERFLOW_, ""},
        {__LINE__, r8(-657434.5), VT_DATE, OK, "VT_DATE(-657434.5)"},
        {__LINE__, r8(-657435.0), VT_DATE, OVERFLOW_, ""},
        {__LINE__, i8(3000000), VT_DATE, OVERFLOW_, ""},
        {__LINE__, date(-1.25), VT_R8, OK, "VT_R8(-1.25)"},
        {__LINE__, str("1/1/2000 6:00 PM"), VT_DATE, OK, "VT_DATE(36526.75)"},
        {__LINE__, str("36526"), VT_DATE, MISMATCH, ""},  // text becomes a date only in a date form
        {__LINE__, str(std::string("1/1/2000\0 junk", 14)), VT_DATE, MISMATCH, ""},
        {__LINE__, str("2 January, 1970 1 pm"), VT_DATE, OK, "VT_DATE(25570.541666666668)"},
        // Date text reads up to the NUL character that ends the BSTR: an odd last byte is a character.
        {__LINE__, strWithOddByte("1/1/2000", ' '), VT_DATE, OK, "VT_DATE(36526)"},
        {__LINE__, strWithOddByte("1/1/200", '0'), VT_DATE, OK, "VT_DATE(36526)"},
        {__LINE__, strWithOddByte("1/1/2000", '5'), VT_DATE, MISMATCH, ""},
        {__LINE__, ui4(4000000000u), VT_I8, OK, "VT_I8(4000000000)"},
    };
    checkAll(cases);
}

// ---- Booleans -----------------------------------------------------------------------------------------
TEST(VariantChangeType, BooleansBothWays)
{
    // By default true prints as "-1". VARIANT_ALPHABOOL and VARIANT_LOCALBOOL print the word
    // instead.
    std::vector<Case> cases = {
        {__LINE__, boolean(true), VT_BSTR, OK, "VT_BSTR(\"-1\")"},
        {__LINE__, boolean(false), VT_BSTR, OK, "VT_BSTR(\"0\")"},
        {__LINE__, boolean(true), VT_BSTR, OK, "VT_BSTR(\"True\")", VARIANT_ALPHABOOL},
        {__LINE__, boolean(false), VT_BSTR, OK, "VT_BSTR(\"False\")", VARIANT_ALPHABOOL},
        {__LINE__, boolean(true), VT_BSTR, OK, "VT_BSTR(\"True\")", VARIANT_LOCALBOOL},
        {__LINE__, str("True"), VT_BOOL, OK, "VT_BOOL(-1)"},
        {__LINE__, str("  fALSE "), VT_BOOL, OK, "VT_BOOL(0)"},
        {__LINE__, str("TRUE"), VT_BOOL, OK, "VT_BOOL(-1)", VARIANT_ALPHABOOL},
        {__LINE__, str("5"), VT_BOOL, OK, "VT_BOOL(-1)"},
        {__LINE__, str("0.0"), VT_BOOL, OK, "VT_BOOL(0)"},
        {__LINE__, str("-1"), VT_BOOL, OK, "VT_BOOL(-1)"},
        {__LINE__, str("yes"), VT_BOOL, MISMATCH, ""},
        // The file forms only in upper case.
        {__LINE__, str("#TRUE#"), VT_BOOL, OK, "VT_BOOL(-1)"},
        {__LINE__, str(" #FALSE# "), VT_BOOL, OK, "VT_BOOL(0)"},
        {__LINE__, str("#false#"), VT_BOOL, MISMATCH, ""},
        {__LINE__, str("#False#"), VT_BOOL, MISMATCH, ""},
        {__LINE__, str("#True#"), VT_BOOL, MISMATCH, "", VARIANT_LOCALBOOL},
        {__LINE__, str("#FALSE#"), VT_BOOL, OK, "VT_BOOL(0)", VARIANT_LOCALBOOL},
        {__LINE__, str("#TRUE"), VT_BOOL, MISMATCH, ""},
        {__LINE__, str("Truer"), VT_BOOL, MISMATCH, ""},
        {__LINE__, i4(5), VT_BOOL, OK, "VT_BOOL(-1)"},
        {__LINE__, r8(0.1), VT_BOOL, OK, "VT_BOOL(-1)"},
        {__LINE__, r8(0.0), VT_BOOL, OK, "VT_BOOL(0)"},
        {__LINE__, cy(1), VT_BOOL, OK, "VT_BOOL(-1)"},
        {__LINE__, dec("-0.0000000000000000000000000001"), VT_BOOL, OK, "VT_BOOL(-1)"},
        {__LINE__, boolean(true), VT_I2, OK, "VT_I2(-1)"},
        {__LINE__, boolean(true), VT_I8, OK, "VT_I8(-1)"},
        {__LINE__, boolean(true), VT_R8, OK, "VT_R8(-1)"},
        {__LINE__, boolean(true), VT_CY, OK, "VT_CY(-1.0000)"},
        {__LINE__, boolean(true), VT_DECIMAL, OK, "VT_DECIMAL(-1)"},
        {__LINE__, boolean(true), VT_DATE, OK, "VT_DATE(-1)"},
        // True keeps all bits set in an unsigned type.
        {__LINE__, boolean(true), VT_UI1, OK, "VT_UI1(255)"},
        {__LINE__, boolean(true), VT_UI2, OK, "VT_UI2(65535)"},
        {__LINE__, boolean(true), VT_UI4, OK, "VT_UI4(4294967295)"},
        {__LINE__, boolean(true), VT_UI8, OK, "VT_UI8(18446744073709551615)"},
        {__LINE__, boolean(false), VT_UI1, OK, "VT_UI1(0)"},
        // A VT_BOOL converts as the number it holds, whatever that is: a host's VT_BOOL 1 is 1.
        {__LINE__, boolHolding(1), VT_I4, OK, "VT_I4(1)"},
        {__LINE__, boolHolding(1), VT_UI1, OK, "VT_UI1(1)"},
        {__LINE__, boolHolding(1), VT_R8, OK, "VT_R8(1)"},
        {__LINE__, boolHolding(1), VT_R4, OK, "VT_R4(1)"},
        {__LINE__, boolHolding(1), VT_CY, OK, "VT_CY(1.0000)"},
        {__LINE__, boolHolding(1), VT_DECIMAL, OK, "VT_DECIMAL(-1)"},  // but a DECIMAL is -1 for any true
        {__LINE__, boolHolding(300), VT_DECIMAL, OK, "VT_DECIMAL(-1)"},
        {__LINE__, boolHolding(-2), VT_DECIMAL, OK, "VT_DECIMAL(-1)"},
        {__LINE__, boolean(false), VT_DECIMAL, OK, "VT_DECIMAL(0)"},
        {__LINE__, boolHolding(1), VT_DATE, OK, "VT_DATE(1)"},
        {__LINE__, boolHolding(1), VT_BSTR, OK, "VT_BSTR(\"1\")"},
        {__LINE__, boolHolding(1), VT_BSTR, OK, "VT_BSTR(\"True\")", VARIANT_ALPHABOOL},
        {__LINE__, boolHolding(1), VT_BOOL, OK, "VT_BOOL(1)"},  // the same type is copied
        {__LINE__, boolHolding(128), VT_I1, OK, "VT_I1(-128)"},  // cut to the target's width
        {__LINE__, boolHolding(256), VT_UI1, OK, "VT_UI1(0)"},
        {__LINE__, boolHolding(-2), VT_UI2, OK, "VT_UI2(65534)"},
        {__LINE__, boolHolding(-2), VT_I8, OK, "VT_I8(-2)"},
        {__LINE__, boolHolding(300), VT_BSTR, OK, "VT_BSTR(\"300\")"},
    };
    checkAll(cases);
}

// ---- Empty, null, errors and invalid types ------------------------------------------------------------
TEST(VariantChangeType, EmptyNullErrorAndInvalidTypes)
{
    const std::string nullPointer = variant_text::pointerText(nullptr);
    // VT_EMPTY converts to the zero of each value type and to VT_NULL. VT_NULL and VT_ERROR
    // convert only to themselves, and any other value can become VT_EMPTY or VT_NULL.
    std::vector<Case> cases = {
        {__LINE__, make(VT_EMPTY), VT_I4, OK, "VT_I4(0)"},
        {__LINE__, make(VT_EMPTY), VT_UI8, OK, "VT_UI8(0)"},
        {__LINE__, make(VT_EMPTY), VT_R8, OK, "VT_R8(0)"},
        {__LINE__, make(VT_EMPTY), VT_CY, OK, "VT_CY(0.0000)"},
        {__LINE__, make(VT_EMPTY), VT_DECIMAL, OK, "VT_DECIMAL(0)"},
        {__LINE__, make(VT_EMPTY), VT_DATE, OK, "VT_DATE(0)"},
        {__LINE__, make(VT_EMPTY), VT_BOOL, OK, "VT_BOOL(0)"},
        {__LINE__, make(VT_EMPTY), VT_BSTR, OK, "VT_BSTR(\"\")"},  // empty, not null
        {__LINE__, make(VT_EMPTY), VT_NULL, OK, "VT_NULL"},
        {__LINE__, make(VT_EMPTY), VT_DISPATCH, MISMATCH, ""},
        {__LINE__, make(VT_EMPTY), VT_UNKNOWN, MISMATCH, ""},
        {__LINE__, make(VT_EMPTY), VT_ERROR, MISMATCH, ""},
        {__LINE__, make(VT_NULL), VT_NULL, OK, "VT_NULL"},
        {__LINE__, make(VT_NULL), VT_I4, MISMATCH, ""},
        {__LINE__, make(VT_NULL), VT_BSTR, MISMATCH, ""},
        {__LINE__, make(VT_NULL), VT_EMPTY, MISMATCH, ""},
        {__LINE__, i4(5), VT_EMPTY, OK, "VT_EMPTY"},
        {__LINE__, i4(5), VT_NULL, OK, "VT_NULL"},
        {__LINE__, str("x"), VT_NULL, OK, "VT_NULL"},
        {__LINE__, error(DISP_E_PARAMNOTFOUND), VT_ERROR, OK, "VT_ERROR(0x80020004)"},
        {__LINE__, error(DISP_E_PARAMNOTFOUND), VT_I4, MISMATCH, ""},
        {__LINE__, error(DISP_E_PARAMNOTFOUND), VT_EMPTY, MISMATCH, ""},
        {__LINE__, error(DISP_E_PARAMNOTFOUND), VT_NULL, MISMATCH, ""},
        {__LINE__, i4(5), VT_ERROR, MISMATCH, ""},
        {__LINE__, make(VT_ARRAY | VT_I4), VT_I4, MISMATCH, ""},
        {__LINE__, i4(5), VT_ARRAY | VT_I4, MISMATCH, ""},
    };
    // VT_VARIANT and VT_RECORD are types, just not ones a value becomes; the others are no types at all.
    for (VARTYPE valid : {VARTYPE(VT_VARIANT), VARTYPE(VT_RECORD), VARTYPE(VT_BYREF | VT_VARIANT)})
        cases.push_back({__LINE__, i4(5), valid, MISMATCH, ""});
    // Each of these must be named a bad type rather than a mismatch.
    for (VARTYPE bad : {VARTYPE(15), VARTYPE(VT_VOID), VARTYPE(VT_CLSID), VARTYPE(VT_ILLEGAL),
                        VARTYPE(VT_BYREF | VT_EMPTY), VARTYPE(VT_VECTOR | VT_I4), VARTYPE(VT_VECTOR | VT_RECORD)})
        cases.push_back({__LINE__, i4(5), bad, DISP_E_BADVARTYPE, ""});
    checkAll(cases);

    VARIANT dest = i4(1);
    VARIANT badSource = make(15);
    // A bad source type is refused like a bad target type.
    EXPECT_EQ(VariantChangeType(&dest, &badSource, 0, VT_I4), DISP_E_BADVARTYPE);
    VARIANT malformed = dec("1");
    // A DECIMAL scale may be at most 28, so scale 40 makes the value malformed and the call
    // returns E_INVALIDARG.
    malformed.decVal.scale = 40;
    malformed.vt = VT_DECIMAL;
    EXPECT_EQ(VariantChangeType(&dest, &malformed, 0, VT_I4), E_INVALIDARG);
    EXPECT_EQ(VariantChangeType(nullptr, &dest, 0, VT_I4), E_INVALIDARG);
    EXPECT_EQ(VariantChangeType(&dest, nullptr, 0, VT_I4), E_INVALIDARG);
    // None of the failing calls above touched dest.
    EXPECT_EQ(VariantText(dest), "VT_I4(1)");
}

// ---- The matrix ---------------------------------------------------------------------------------------
// Which pairs fail with DISP_E_TYPEMISMATCH whatever the value, stated as the rules the matrix follows.
bool pairMismatches(VARTYPE from, VARTYPE to)
{
    const auto isOneOf = [](VARTYPE vt, std::initializer_list<VARTYPE> set) {
        return std::find(set.begin(), set.end(), vt) != set.end();
    };
    // Same type always succeeds by copying.
    if (from == to)
        return false;
    switch (from) {
    // These convert only to themselves, which the check above already allowed.
    case VT_NULL: case VT_ERROR: return true;
    // An unknown pointer can only become VT_EMPTY, VT_NULL or VT_DISPATCH.
    case VT_UNKNOWN: return !isOneOf(to, {VT_EMPTY, VT_NULL, VT_DISPATCH});
    // An object converts as its value (VT_I4 in the test below), except to VT_EMPTY, VT_NULL and VT_UNKNOWN.
    case VT_DISPATCH: return !isOneOf(to, {VT_EMPTY, VT_NULL, VT_UNKNOWN}) && pairMismatches(VT_I4, to);
    // A plain value never becomes an error code or an object.
    default: return isOneOf(to, {VT_ERROR, VT_DISPATCH, VT_UNKNOWN});
    }
}

// What a successful conversion of the test's source (the value 1, or nothing for VT_EMPTY) gives.
std::string convertedText(const VARIANT& source, VARTYPE to, const std::string& object)
{
    // Same type is copied as it is, so VT_BOOL 1 stays 1.
    if (source.vt == to)
        return VariantText(source);  // copied as it is: VT_BOOL 1 stays 1
    const std::string name = variant_text::typeName(to);
    // Every source except VT_EMPTY holds the value 1.
    const bool one = source.vt != VT_EMPTY;
    switch (to) {
    case VT_EMPTY: case VT_NULL: return name;
    case VT_CY: return name + (one ? "(1.0000)" : "(0.0000)");
    case VT_DECIMAL:  // currency keeps its scale; any true VT_BOOL is -1
        // A currency source keeps its four decimals (1.0000). Any true VT_BOOL becomes -1, even
        // the 1 held here.
        return name + (source.vt == VT_CY ? "(1.0000)" : source.vt == VT_BOOL ? "(-1)" : one ? "(1)" : "(0)");
    case VT_BOOL: return name + (one ? "(-1)" : "(0)");
    // DATE 1 prints as date text. It is a whole day, so no time is printed.
    case VT_BSTR: return name + (!one ? "(\"\")" : source.vt == VT_DATE ? "(\"12/31/1899\")" : "(\"1\")");
    // Only the object sources reach these targets, and the result shows the same object pointer.
    case VT_DISPATCH: case VT_UNKNOWN: return name + "(" + object + ")";
    default: return name + (one ? "(1)" : "(0)");
    }
}

TEST(VariantChangeType, EveryPairOfTypesFollowsTheMatrix)
{
    CountingDispatch object;  // its value, VT_I4(1), converts to every value type
    VARIANT one = i4(1);
    // The value the object reports when a conversion asks it for one.
    object.setValue(one);
    const std::string objectText = variant_text::pointerText(static_cast<IDispatch*>(&object));
    const VARTYPE types[] = {VT_EMPTY, VT_NULL, VT_I1, VT_I2, VT_I4, VT_I8, VT_UI1, VT_UI2, VT_UI4, VT_UI8,
                             VT_INT, VT_UINT, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BSTR, VT_BOOL, VT_DECIMAL,
                             VT_ERROR, VT_DISPATCH, VT_UNKNOWN};
    for (VARTYPE from : types) {
        VARIANT source;
        switch (from) {
        case VT_BSTR: source = str("1"); break;
        case VT_DECIMAL: source = dec("1"); break;
        case VT_CY: source = cy(10000); break;
        case VT_R4: source = r4(1); break;
        // DATE and VT_R8 share one double representation, so retagging the double 1 gives DATE 1.
        case VT_R8: case VT_DATE: source = r8(1); source.vt = from; break;
        case VT_ERROR: source = error(DISP_E_PARAMNOTFOUND); break;
        // Each object source holds its own reference, released by VariantClear at the end of the
        // pass.
        case VT_DISPATCH: case VT_UNKNOWN: source = make(from); source.pdispVal = &object; object.AddRef(); break;
        // On a little-endian layout, writing 1 to the whole 8 bytes makes every narrower integer
        // read 1, and VT_BOOL holds 1 rather than VARIANT_TRUE.
        default: source = make(from); source.llVal = 1; break;  // the integers and VT_BOOL
        }
        for (VARTYPE to : types) {
            SCOPED_TRACE(VariantText(source) + " to " + variant_text::typeName(to));
            VARIANT dest;
            // An initialised destination makes a failed conversion show as VT_EMPTY in the check
            // below.
            VariantInit(&dest);
            const HRESULT hr = VariantChangeType(&dest, &source, 0, to);
            // VT_BSTR to VT_DATE is allowed, but "1" is no date text.
            const bool mismatch = pairMismatches(from, to) || (from == VT_BSTR && to == VT_DATE);
            EXPECT_EQ(hr, mismatch ? DISP_E_TYPEMISMATCH : S_OK);
            EXPECT_EQ(VariantText(dest), mismatch ? "VT_EMPTY" : convertedText(source, to, objectText));
            // Clearing also releases any object reference the conversion put into dest.
            EXPECT_EQ(VariantClear(&dest), S_OK);
        }
        VariantClear(&source);
    }
    // A count back at 1 proves that no conversion kept or lost a reference.
    EXPECT_EQ(object.refs(), 1u);
}

// ---- References ---------------------------------------------------------------------------------------
TEST(VariantChangeType, ReferencesAreReadAndNeverChanged)
{
    LONG number = 42;
    DOUBLE half = 2.5;
    BSTR text = SysAllocString(u" 17 ");
    VARIANT inner = str("5");
    std::vector<Case> cases = {
        {__LINE__, make(VT_BYREF | VT_I4), VT_BSTR, OK, "VT_BSTR(\"42\")"},
        {__LINE__, make(VT_BYREF | VT_R8), VT_I4, OK, "VT_I4(2)"},
        {__LINE__, make(VT_BYREF | VT_BSTR), VT_I4, OK, "VT_I4(17)"},
        {__LINE__, make(VT_BYREF | VT_VARIANT), VT_I2, OK, "VT_I2(5)"},
        {__LINE__, make(VT_BYREF | VT_I4), VT_BYREF | VT_I4, OK, "VT_BYREF|VT_I4(->42)"},  // same type: copied
        {__LINE__, make(VT_BYREF | VT_I4), VT_BYREF | VT_I2, MISMATCH, ""},
        {__LINE__, i4(42), VT_BYREF | VT_I4, MISMATCH, ""},
    };
    cases[0].source.plVal = &number;
    cases[1].source.pdblVal = &half;
    cases[2].source.pbstrVal = &text;
    cases[3].source.pvarVal = &inner;
    cases[4].source.plVal = &number;
    cases[5].source.plVal = &number;
    // A reference to nothing has no value to convert, nor to copy; an invalid type is named first.
    for (VARTYPE vt : {VARTYPE(VT_I4), VARTYPE(VT_VARIANT), VARTYPE(VT_BYREF | VT_I4), VARTYPE(VT_BYREF | VT_VARIANT)})
        cases.push_back({__LINE__, make(VT_BYREF | VT_VARIANT), vt, MISMATCH, ""});
    cases.push_back({__LINE__, make(VT_BYREF | VT_BSTR), VT_BSTR, MISMATCH, ""});
    cases.push_back({__LINE__, make(VT_BYREF | VT_VARIANT), 0x3847, DISP_E_BADVARTYPE, ""});
    checkAll(cases);
    EXPECT_EQ(number, 42);
    EXPECT_EQ(half, 2.5);
    EXPECT_EQ(VariantText(inner), "VT_BSTR(\"5\")");
    SysFreeString(text);
    VariantClear(&inner);
}

// ---- Objects ------------------------------------------------------------------------------------------
TEST(VariantChangeType, ObjectsConvertThroughTheirDefaultMember)
{
    CountingDispatch object;
    // The test clears its own copy of the value next, so later conversions depend on what setValue
    // kept.
    VARIANT value = str("12");
    object.setValue(value);
    VariantClear(&value);
    // Each call gives a VARIANT with its own reference, which checkAll releases.
    auto dispatch = [&object] {
        VARIANT v = make(VT_DISPATCH);
        v.pdispVal = &object;
        object.AddRef();
        return v;
    };
    IDispatch* referenced = &object;
    // byRef owns nothing, so clearing it after a check releases no reference.
    VARIANT byRef = make(VT_BYREF | VT_DISPATCH);
    byRef.ppdispVal = &referenced;

    std::vector<Case> cases = {
        {__LINE__, dispatch(), VT_I4, OK, "VT_I4(12)"},
        {__LINE__, dispatch(), VT_BSTR, OK, "VT_BSTR(\"12\")"},
        {__LINE__, dispatch(), VT_BOOL, OK, "VT_BOOL(-1)"},
        {__LINE__, dispatch(), VT_UI1, OK, "VT_UI1(12)"},
        {__LINE__, byRef, VT_R8, OK, "VT_R8(12)"},
    };
    checkAll(cases);
    // Five cases, each converted twice by check (separately and in place), ask the object for its
    // value 10 times.
    EXPECT_EQ(object.invokes(), 2 * 5);
    EXPECT_EQ(object.refs(), 1u);

    // VARIANT_NOVALUEPROP forbids asking for the value. The other targets need no value, and a
    // null object converts only to a null VT_UNKNOWN.
    cases = {
        {__LINE__, dispatch(), VT_I4, MISMATCH, "", VARIANT_NOVALUEPROP},
        {__LINE__, dispatch(), VT_NULL, OK, "VT_NULL"},
        {__LINE__, dispatch(), VT_EMPTY, OK, "VT_EMPTY"},
        {__LINE__, dispatch(), VT_UNKNOWN, OK, "VT_UNKNOWN(" + variant_text::pointerText(&object) + ")"},
        {__LINE__, make(VT_DISPATCH), VT_I4, MISMATCH, ""},  // a null object has no value
        {__LINE__, make(VT_DISPATCH), VT_UNKNOWN, OK, "VT_UNKNOWN(" + variant_text::pointerText(nullptr) + ")"},
    };
    checkAll(cases);
    // Still 10 shows that none of these six conversions asked for the value.
    EXPECT_EQ(object.invokes(), 2 * 5) << "no value asked for";
    EXPECT_EQ(object.refs(), 1u);
}

TEST(VariantChangeType, ObjectsWithoutAUsableValueDoNotConvert)
{
    CountingDispatch failing;
    // Every request for this object's value fails.
    failing.failInvoke(DISP_E_MEMBERNOTFOUND);
    CountingDispatch nested;  // its value is an object again: only one level is followed
    VARIANT inner = make(VT_DISPATCH);
    inner.pdispVal = &failing;
    nested.setValue(inner);
    // nested's stored value holds a reference to failing, on top of failing's own.
    EXPECT_EQ(failing.refs(), 2u);
    // Converting this object to VT_DISPATCH is expected to fail.
    CountingDispatch unknownOnly(false);

    std::vector<Case> cases;
    for (CountingDispatch* object : {&failing, &nested}) {
        VARIANT v = make(VT_DISPATCH);
        v.pdispVal = object;
        object->AddRef();
        cases.push_back({__LINE__, v, VT_I4, MISMATCH, ""});
    }
    VARIANT unknown = make(VT_UNKNOWN);
    unknown.punkVal = &unknownOnly;
    unknownOnly.AddRef();
    cases.push_back({__LINE__, unknown, VT_DISPATCH, MISMATCH, ""});
    // Each source's reference is released by checkAll, which the counts below confirm.
    checkAll(cases);

    EXPECT_EQ(nested.refs(), 1u);
    EXPECT_EQ(unknownOnly.refs(), 1u);
    // Replacing nested's value releases its hold on failing, so failing's count goes from 2 to 1.
    nested.setValue(make(VT_EMPTY));
    EXPECT_EQ(failing.refs(), 1u);
}

// ---- Byte arrays -------------------------------------------------------------------------------------
// A VT_ARRAY|VT_UI1 and a VT_BSTR convert into each other byte for byte; no other array converts.
TEST(VariantChangeType, ByteArraysAndTextShareTheirBytes)
{
    VARIANT text = str("ab");
    VARIANT bytes;
    VariantInit(&bytes);
    // "ab" is two UTF-16 characters, four bytes, so the vector runs from 0 to 3 and holds a, 0, b,
    // 0 on a little-endian layout.
    ASSERT_EQ(VariantChangeType(&bytes, &text, 0, VT_ARRAY | VT_UI1), S_OK);
    ASSERT_EQ(bytes.vt, VT_ARRAY | VT_UI1);
    ASSERT_EQ(SafeArrayGetDim(bytes.parray), 1u);
    LONG lower = -1, upper = -1;
    SafeArrayGetLBound(bytes.parray, 1, &lower);
    SafeArrayGetUBound(bytes.parray, 1, &upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 3);
    EXPECT_EQ(std::string(static_cast<const char*>(bytes.parray->pvData), 4), std::string("a\0b\0", 4));

    // Three bytes give a BSTR of odd byte length; through a reference as well.
    SAFEARRAY* odd = SafeArrayCreateVector(VT_UI1, 5, 3);
    std::memcpy(odd->pvData, "xyz", 3);
    VARIANT array = make(VT_ARRAY | VT_UI1);
    array.parray = odd;
    VARIANT reference = make(VT_BYREF | VT_ARRAY | VT_UI1);
    // The reference points at the same array that array owns, so the array is freed once, through
    // array.
    reference.pparray = &odd;
    VARIANT back;
    VariantInit(&back);
    for (const VARIANT* source : {&array, &reference}) {
        SCOPED_TRACE(VariantText(*source));
        ASSERT_EQ(VariantChangeType(&back, source, 0, VT_BSTR), S_OK);
        ASSERT_EQ(back.vt, VT_BSTR);
        ASSERT_EQ(SysStringByteLen(back.bstrVal), 3u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.bstrVal), 3), "xyz");
        VariantClear(&back);
    }
    // Converting the four bytes back gives the original "ab".
    ASSERT_EQ(VariantChangeType(&back, &bytes, 0, VT_BSTR), S_OK);
    EXPECT_EQ(VariantText(back), "VT_BSTR(\"ab\")");
    VariantClear(&back);

    // Not a byte vector, or not those two types.
    SAFEARRAYBOUND square[] = {{2, 0}, {2, 0}};
    VARIANT matrix = make(VT_ARRAY | VT_UI1);
    matrix.parray = SafeArrayCreate(VT_UI1, 2, square);
    VARIANT numbers = make(VT_ARRAY | VT_I4);
    numbers.parray = SafeArrayCreateVector(VT_I4, 0, 1);
    // make leaves parray null, an array with no data.
    VARIANT none = make(VT_ARRAY | VT_UI1);
    struct Refused {
        int line;
        const VARIANT* source;
        VARTYPE vt;
        HRESULT hr;
    } refused[] = {
        {__LINE__, &matrix, VT_BSTR, E_INVALIDARG},
        {__LINE__, &none, VT_BSTR, E_INVALIDARG},
        {__LINE__, &numbers, VT_BSTR, MISMATCH},
        {__LINE__, &text, VT_ARRAY | VT_I2, MISMATCH},
        {__LINE__, &array, VT_I4, MISMATCH},
        {__LINE__, &array, VT_ARRAY | VT_I1, MISMATCH},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(testing::Message() << "case at line " << r.line);
        // Each refused conversion must leave dest as VT_I4(9).
        VARIANT dest = i4(9);
        EXPECT_EQ(VariantChangeType(&dest, r.source, 0, r.vt), r.hr);
        EXPECT_EQ(VariantText(dest), "VT_I4(9)");
    }
    // reference is not cleared, since it owns nothing. odd is freed through array.
    for (VARIANT* v : {&text, &bytes, &array, &matrix, &numbers})
        VariantClear(v);
}

}  // namespace
