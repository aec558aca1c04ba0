// 64-bit integers through DECIMAL VARIANTs, and the normalisation of three VARIANT types.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "atl/atlbase.h"
#include "oleauto.h"
#include "support/variant_text.h"
#include "variantutils.h"

namespace test_variantutils {

VARIANT Decimal(BYTE sign, BYTE scale, ULONG hi32, ULONGLONG lo64)
{
    VARIANT v;
    VariantInit(&v);
    V_DECIMAL(&v).sign = sign;
    V_DECIMAL(&v).scale = scale;
    V_DECIMAL(&v).Hi32 = hi32;
    V_DECIMAL(&v).Lo64 = lo64;
    V_VT(&v) = VT_DECIMAL;
    return v;
}

VARIANT Double(double value)
{
    VARIANT v;
    V_VT(&v) = VT_R8;
    V_R8(&v) = value;
    return v;
}

TEST(DecimalVariants, SignedRoundTrips)
{
    const struct {
        LONGLONG value;
        BYTE sign;
        ULONGLONG lo64;
    } cases[] = {
        {-5, DECIMAL_NEG, 5},
        {0, 0, 0},
        {1, 0, 1},
        {std::numeric_limits<LONGLONG>::max(), 0, 0x7FFFFFFFFFFFFFFFull},
        {std::numeric_limits<LONGLONG>::min(), DECIMAL_NEG, 0x8000000000000000ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        VARIANT v;
        VariantInit(&v);
        ASSERT_EQ(Int64ToDecimalVariant(c.value, &v), S_OK);
        EXPECT_EQ(V_VT(&v), VT_DECIMAL);
        EXPECT_EQ(V_DECIMAL(&v).sign, c.sign);
        EXPECT_EQ(V_DECIMAL(&v).scale, 0);
        EXPECT_EQ(V_DECIMAL(&v).Hi32, 0u);
        EXPECT_EQ(V_DECIMAL(&v).Lo64, c.lo64);
        LONGLONG back = 99;
        EXPECT_EQ(VariantToInt64(&v, &back), S_OK);
        EXPECT_EQ(back, c.value);
    }
    VARIANT v;
    ASSERT_EQ(UInt64ToDecimalVariant(UINT64_MAX, &v), S_OK);
    ULONGLONG back = 0;
    EXPECT_EQ(VariantToUInt64(&v, &back), S_OK);
    EXPECT_EQ(back, UINT64_MAX);
    EXPECT_EQ(Int64ToDecimalVariant(1, nullptr), E_POINTER);
}

// The scale is applied before the range is checked: a scaled mantissa wider than 64 bits can still
// hold an in-range whole number, and the smallest 64-bit value is in range.
TEST(DecimalVariants, ToSignedAndUnsigned)
{
    ATL::CComVariant notANumber(u"abc");
    const struct {
        const char* name;
        VARIANT in;
        HRESULT signedResult;
        LONGLONG signedValue;
        HRESULT unsignedResult;
        ULONGLONG unsignedValue;
    } cases[] = {
        {"2.75", Double(2.75), S_OK, 2, S_OK, 2},
        {"-2.75", Double(-2.75), S_OK, -2, DISP_E_OVERFLOW, 0},
        {"2.5", Double(2.5), S_OK, 2, S_OK, 2},
        {"-1", Double(-1), S_OK, -1, DISP_E_OVERFLOW, 0},
        {"-0.5 (truncates to 0)", Double(-0.5), S_OK, 0, S_OK, 0},
        {"2^63", Decimal(0, 0, 0, 0x8000000000000000ull), DISP_E_OVERFLOW, 0, S_OK, 0x8000000000000000ull},
        {"-2^63", Decimal(DECIMAL_NEG, 0, 0, 0x8000000000000000ull), S_OK, INT64_MIN, DISP_E_OVERFLOW, 0},
        {"-(2^63 + 1)", Decimal(DECIMAL_NEG, 0, 0, 0x8000000000000001ull), DISP_E_OVERFLOW, 0, DISP_E_OVERFLOW, 0},
        {"2^64", Decimal(0, 0, 1, 0), DISP_E_OVERFLOW, 0, DISP_E_OVERFLOW, 0},
        {"2^64 / 10", Decimal(0, 1, 1, 0), S_OK, 1844674407370955161, S_OK, 1844674407370955161ull},
        {"(2^64 - 1).9", Decimal(0, 1, 9, 0xFFFFFFFFFFFFFFFFull), DISP_E_OVERFLOW, 0, S_OK, UINT64_MAX},
        {"-2^63 - 0.5", Decimal(DECIMAL_NEG, 1, 5, 5), S_OK, INT64_MIN, DISP_E_OVERFLOW, 0},
        {"(2^63 - 1).99", Decimal(0, 2, 0x31, 0xFFFFFFFFFFFFFFFFull), S_OK, INT64_MAX, S_OK, 0x7FFFFFFFFFFFFFFFull},
        {"largest decimal, scale 28", Decimal(0, 28, 0xFFFFFFFF, 0xFFFFFFFFFFFFFFFFull), S_OK, 7, S_OK, 7},
        {"not a number", notANumber, DISP_E_TYPEMISMATCH, 0, DISP_E_TYPEMISMATCH, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = VariantText(c.in);
        LONGLONG signedValue = 0;
        ULONGLONG unsignedValue = 0;
        EXPECT_EQ(VariantToInt64(&c.in, &signedValue), c.signedResult);
        EXPECT_EQ(signedValue, c.signedValue);  // untouched (0) on failure
        EXPECT_EQ(VariantToUInt64(&c.in, &unsignedValue), c.unsignedResult);
        EXPECT_EQ(unsignedValue, c.unsignedValue);
        EXPECT_EQ(VariantText(c.in), before) << "the input is not changed";
    }
    LONGLONG value = 0;
    EXPECT_EQ(VariantToInt64(nullptr, &value), E_POINTER);
    EXPECT_EQ(VariantToInt64(&cases[0].in, nullptr), E_POINTER);
}

TEST(DecimalVariants, NormalisedTypes)
{
    VARIANT decimal = Decimal(DECIMAL_NEG, 1, 0, 25);
    VARIANT integer;
    V_VT(&integer) = VT_INT;
    V_INT(&integer) = -7;
    VARIANT unsignedInteger;
    V_VT(&unsignedInteger) = VT_UINT;
    V_UINT(&unsignedInteger) = 7;
    ATL::CComVariant text(u"2.5");
    NormalizeVariantType(&decimal);
    NormalizeVariantType(&integer);
    NormalizeVariantType(&unsignedInteger);
    NormalizeVariantType(&text);
    NormalizeVariantType(nullptr);
    EXPECT_EQ(VariantText(decimal), "VT_R8(-2.5)");
    EXPECT_EQ(VariantText(integer), "VT_I4(-7)");
    EXPECT_EQ(VariantText(unsignedInteger), "VT_UI4(7)");
    EXPECT_EQ(VariantText(text), "VT_BSTR(\"2.5\")");
}

}  // namespace
