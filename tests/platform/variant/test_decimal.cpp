// DECIMAL helpers: text round trips at full precision, rounding half to even, range limits, comparison
// across scales, and malformed DECIMALs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "oleauto.h"
#include "support/variant_text.h"

namespace test_decimal {

// Widens byte by byte, which is right only for ASCII; every text in these tests is ASCII.
std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Parses with the user default locale; a parse failure is recorded but d is still returned, so the
// test goes on with it.
DECIMAL decimal(const char* text)
{
    DECIMAL d{};
    EXPECT_EQ(VarDecFromStr(wide(text).c_str(), LOCALE_USER_DEFAULT, 0, &d), S_OK) << text;
    return d;
}

// Narrows each UTF-16 character by truncation, which keeps digits, signs and the decimal separator
// these tests print.
std::string textOf(const DECIMAL& d)
{
    BSTR b = nullptr;
    EXPECT_EQ(VarBstrFromDec(&d, LOCALE_USER_DEFAULT, 0, &b), S_OK);
    std::string s;
    for (UINT i = 0; i < SysStringLen(b); ++i)
        s += char(b[i]);
    SysFreeString(b);
    return s;
}

TEST(Decimal, TextRoundTripsAtFullPrecision)
{
    // Covers the 96-bit limits: the largest magnitude at scale 0 and at scale 28, and the smallest
    // nonzero value at scale 28, each with both signs.
    for (const char* text : {"79228162514264337593543950335", "-79228162514264337593543950335",
                             "7.9228162514264337593543950335", "0.0000000000000000000000000001",
                             "-0.0000000000000000000000000001", "1234567890123456789012345678",
                             "0.1234567890123456789012345678", "0", "-12.5", "1"}) {
        EXPECT_EQ(textOf(decimal(text)), text);
    }
}

TEST(Decimal, TextIsRoundedHalfToEvenToWhatFits)
{
    struct Case {
        int line;
        const char* text;
        HRESULT hr;
        const char* value;  // as the test printer shows it: scale kept, trailing zeros included
    } cases[] = {
        {__LINE__, "1.50", S_OK, "1.5"},  // trailing zeros of the text carry no scale
        {__LINE__, "200.000", S_OK, "200"},
        {__LINE__, "  -1.5e2 ", S_OK, "-150"},
        {__LINE__, "1,234.5", S_OK, "1234.5"},
        {__LINE__, "0.00000000000000000000000000005", S_OK, "0.0000000000000000000000000000"},
        {__LINE__, "0.00000000000000000000000000015", S_OK, "0.0000000000000000000000000002"},
        {__LINE__, "0.000000000000000000000000000250001", S_OK, "0.0000000000000000000000000003"},
        {__LINE__, "1e-40", S_OK, "0.0000000000000000000000000000"},
        // 30 digits: the last fraction digit goes, and then 29 digits fit...
        {__LINE__, "1.00000000000000000000000000015", S_OK, "1.0000000000000000000000000002"},
        // ...or still exceed 96 bits, so one more goes, rounded from the text, not from the first rounding.
        {__LINE__, "7.92281625142643375935439503355", S_OK, "7.922816251426433759354395034"},
        {__LINE__, "7.92281625142643375935439503549", S_OK, "7.922816251426433759354395035"},
        {__LINE__, "9.99999999999999999999999999995", S_OK, "10.000000000000000000000000000"},
        {__LINE__, "79228162514264337593543950335.4", S_OK, "79228162514264337593543950335"},
        {__LINE__, "79228162514264337593543950335.5", DISP_E_OVERFLOW, nullptr},
        {__LINE__, "79228162514264337593543950336", DISP_E_OVERFLOW, nullptr},
        {__LINE__, "1e29", DISP_E_OVERFLOW, nullptr},
        {__LINE__, "1e28", S_OK, "10000000000000000000000000000"},
        {__LINE__, "abc", DISP_E_TYPEMISMATCH, nullptr},
        {__LINE__, "", DISP_E_TYPEMISMATCH, nullptr},
    };
    // Rounding is half to even: ...05 at the 29th fraction digit rounds down to 0, ...15 rounds up
    // to 2, and ...250001 is above half, so it gives 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case at line " << c.line << ": " << c.text);
        DECIMAL d{};
        // Parsed with locale 0 here, unlike the decimal() helper.
        EXPECT_EQ(VarDecFromStr(wide(c.text).c_str(), 0, 0, &d), c.hr);
        // Failing cases carry a null value, so only successful parses are printed and compared.
        if (c.value) {
            EXPECT_EQ(variant_text::decimalText(d), c.value);
        }
    }
}

TEST(Decimal, FromAndToOtherTypes)
{
    DECIMAL d;
    // The most negative 32- and 64-bit integers and the largest unsigned 64-bit value convert
    // exactly.
    ASSERT_EQ(VarDecFromI4(INT32_MIN, &d), S_OK);
    EXPECT_EQ(textOf(d), "-2147483648");
    ASSERT_EQ(VarDecFromI8(INT64_MIN, &d), S_OK);
    EXPECT_EQ(textOf(d), "-9223372036854775808");
    ASSERT_EQ(VarDecFromUI8(UINT64_MAX, &d), S_OK);
    EXPECT_EQ(textOf(d), "18446744073709551615");

    // A double gives its 15 significant digits, not its binary expansion.
    struct R8Case {
        double value;
        const char* text;
    } fromDouble[] = {{0.1, "0.1"}, {-2.5, "-2.5"}, {1.0 / 3, "0.333333333333333"}, {1e20, "100000000000000000000"},
                      {1e-30, "0"}, {123456789012345678.0, "123456789012346000"}};
    // 1e-30 lies below the smallest step at scale 28 and becomes 0; 123456789012345678 keeps 15
    // significant digits, so it reads 123456789012346000.
    for (const R8Case& c : fromDouble) {
        ASSERT_EQ(VarDecFromR8(c.value, &d), S_OK) << c.value;
        EXPECT_EQ(textOf(d), c.text);
    }
    // Values past the 96-bit range, NaN and infinity all report DISP_E_OVERFLOW.
    for (double bad : {1e29, -1e29, double(NAN), double(INFINITY)})
        EXPECT_EQ(VarDecFromR8(bad, &d), DISP_E_OVERFLOW) << bad;

    double r8 = 0;
    // Assigns the parsed value to d and passes its address in one expression.
    ASSERT_EQ(VarR8FromDec(&(d = decimal("0.1")), &r8), S_OK);
    EXPECT_EQ(r8, 0.1);
    ASSERT_EQ(VarR8FromDec(&(d = decimal("-79228162514264337593543950335")), &r8), S_OK);
    EXPECT_EQ(r8, -79228162514264337593543950335.0);

    // Rounds half to even: 2.5 gives 2, 3.5 gives 4, -0.5 gives 0, and anything above half rounds
    // away (2.5000000001 gives 3); INT64_MAX plus .5 rounds to 2^63 and overflows, while INT64_MIN
    // minus .5 rounds back to the even INT64_MIN.
    struct I8Case {
        const char* text;
        HRESULT hr;
        LONG64 value;
    } toI8[] = {{"2.5", S_OK, 2}, {"3.5", S_OK, 4}, {"-2.5", S_OK, -2}, {"-0.5", S_OK, 0},
                {"2.5000000001", S_OK, 3}, {"9223372036854775807.49", S_OK, INT64_MAX},
                {"9223372036854775807.5", DISP_E_OVERFLOW, 0}, {"-9223372036854775808.5", S_OK, INT64_MIN},
                {"-9223372036854775809", DISP_E_OVERFLOW, 0}};
    for (const I8Case& c : toI8) {
        // Reset each time so the overflow cases show that value is left at 0.
        LONG64 value = 0;
        d = decimal(c.text);
        EXPECT_EQ(VarI8FromDec(&d, &value), c.hr) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(Decimal, CompareAcrossScalesAndSigns)
{
    // Equal values at different scales compare equal, including -0 against 0.00.
    struct Case {
        const char* left;
        const char* right;
        HRESULT expected;
    } cases[] = {
        {"1", "1.000", VARCMP_EQ},
        {"-0", "0.00", VARCMP_EQ},
        {"-1", "1", VARCMP_LT},
        {"0.1", "0.09", VARCMP_GT},
        {"-0.1", "-0.09", VARCMP_LT},
        {"79228162514264337593543950335", "7.9228162514264337593543950335", VARCMP_GT},
        {"0.0000000000000000000000000001", "0", VARCMP_GT},
        {"-79228162514264337593543950335", "-79228162514264337593543950334", VARCMP_LT},
    };
    for (const Case& c : cases) {
        DECIMAL left = decimal(c.left);
        DECIMAL right = decimal(c.right);
        EXPECT_EQ(VarDecCmp(&left, &right), c.expected) << c.left << " vs " << c.right;
    }
}

TEST(Decimal, MalformedInputIsRejected)
{
    // Scale 29 is one past the 28 used by the smallest value above; every reader must reject it,
    // and the altered sign byte, with E_INVALIDARG.
    DECIMAL bad = decimal("1");
    bad.scale = 29;
    DECIMAL badSign = decimal("1");
    badSign.sign = 0x01;
    DECIMAL good = decimal("1");
    double r8;
    LONG64 i8;
    BSTR b = nullptr;
    for (DECIMAL* d : {&bad, &badSign}) {
        EXPECT_EQ(VarR8FromDec(d, &r8), E_INVALIDARG);
        EXPECT_EQ(VarI8FromDec(d, &i8), E_INVALIDARG);
        EXPECT_EQ(VarBstrFromDec(d, 0, 0, &b), E_INVALIDARG);
        EXPECT_EQ(VarDecCmp(d, &good), E_INVALIDARG);
    }
    EXPECT_EQ(VarDecCmp(&good, nullptr), E_INVALIDARG);
    EXPECT_EQ(VarDecFromI4(1, nullptr), E_INVALIDARG);
    EXPECT_EQ(VarDecFromStr(nullptr, 0, 0, &good), E_INVALIDARG);
    // None of the failed VarBstrFromDec calls wrote an output string.
    EXPECT_EQ(b, nullptr);
}

}  // namespace
