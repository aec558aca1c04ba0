// The records that hosts and stored data rely on keep the Windows layout for the word size in use.
#include <gtest/gtest.h>

#include "platform.h"

// Compile-time checks: a record's size, or a field's offset, must equal the 64-bit value when
// pointers are 8 bytes and the 32-bit value otherwise. A mismatch stops the build and names the
// type or field.
#define EXPECT_LAYOUT(type, size64, size32) \
    static_assert(sizeof(type) == (sizeof(void*) == 8 ? (size64) : (size32)), #type " size")
#define EXPECT_OFFSET(type, field, off64, off32) \
    static_assert(offsetof(type, field) == (sizeof(void*) == 8 ? (off64) : (off32)), #type "." #field)

EXPECT_LAYOUT(GUID, 16, 16);
EXPECT_OFFSET(GUID, Data2, 4, 4);
EXPECT_OFFSET(GUID, Data3, 6, 6);
EXPECT_OFFSET(GUID, Data4, 8, 8);

EXPECT_LAYOUT(DECIMAL, 16, 16);
EXPECT_OFFSET(DECIMAL, scale, 2, 2);
EXPECT_OFFSET(DECIMAL, sign, 3, 3);
EXPECT_OFFSET(DECIMAL, Hi32, 4, 4);
EXPECT_OFFSET(DECIMAL, Lo64, 8, 8);
EXPECT_OFFSET(DECIMAL, Lo32, 8, 8);
EXPECT_OFFSET(DECIMAL, Mid32, 12, 12);

EXPECT_LAYOUT(CY, 8, 8);
// VARIANT takes 24 bytes with 64-bit pointers and 16 with 32-bit ones. decVal overlays it from
// offset 0, while lVal starts after the first 8 bytes.
EXPECT_LAYOUT(VARIANT, 24, 16);
EXPECT_OFFSET(VARIANT, vt, 0, 0);
EXPECT_OFFSET(VARIANT, lVal, 8, 8);
EXPECT_OFFSET(VARIANT, pRecInfo, 16, 12);
EXPECT_OFFSET(VARIANT, decVal, 0, 0);
// The alignment is 8 bytes for both word sizes.
static_assert(alignof(VARIANT) == 8, "VARIANT alignment");

EXPECT_LAYOUT(SAFEARRAYBOUND, 8, 8);
// pvData and rgsabound move with the pointer size: 16 and 24 on 64-bit, 12 and 16 on 32-bit.
EXPECT_LAYOUT(SAFEARRAY, 32, 24);
EXPECT_OFFSET(SAFEARRAY, cbElements, 4, 4);
EXPECT_OFFSET(SAFEARRAY, cLocks, 8, 8);
EXPECT_OFFSET(SAFEARRAY, pvData, 16, 12);
EXPECT_OFFSET(SAFEARRAY, rgsabound, 24, 16);

EXPECT_LAYOUT(DISPPARAMS, 24, 16);
EXPECT_LAYOUT(EXCEPINFO, 64, 32);
EXPECT_OFFSET(EXCEPINFO, scode, 56, 28);

static_assert(sizeof(OLECHAR) == 2 && sizeof(HRESULT) == 4 && sizeof(LONG) == 4 && sizeof(ULONG) == 4 &&
                  sizeof(VARIANT_BOOL) == 2 && sizeof(HWND) == sizeof(void*),
              "scalar sizes");

TEST(Layout, ResultCodesKeepTheirBits)
{
    // HRESULT_FROM_WIN32 keeps the code in the low 16 bits and adds facility 7 and the failure
    // bit: ERROR_TIMEOUT, 0x5B4, becomes 0x800705B4. ERROR_SUCCESS maps to S_OK.
    EXPECT_EQ(static_cast<uint32_t>(HRESULT_FROM_WIN32(ERROR_TIMEOUT)), 0x800705B4u);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_SUCCESS), S_OK);
    // FAILED looks at the sign bit only, so S_FALSE counts as success.
    EXPECT_TRUE(FAILED(DISP_E_EXCEPTION));
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
}

TEST(Layout, InterfacesNameTheirIids)
{
    EXPECT_EQ(__uuidof(IDispatch), IID_IDispatch);
    EXPECT_NE(__uuidof(IUnknown), __uuidof(IDispatch));
}
