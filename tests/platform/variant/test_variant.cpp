// VARIANT lifetime: what VariantClear releases, what VariantCopy and VariantCopyInd duplicate, and that
// reference counts return to where they started.
#include <gtest/gtest.h>

#include "oleauto.h"
#include "safearray.h"
#include "support/counting_dispatch.h"
#include "support/variant_text.h"

namespace test_variant {

// Builds an owned VT_BSTR. The caller must VariantClear the result to free the string.
VARIANT makeBstr(const char16_t* text)
{
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

TEST(Variant, InitAndClearOfEveryOwnedKind)
{
    VARIANT v;
    // vt is set to VT_I4 first so the check below shows that VariantInit overwrites whatever type
    // was there with VT_EMPTY.
    v.vt = VT_I4;
    VariantInit(&v);
    EXPECT_EQ(v.vt, VT_EMPTY);
    // A null argument must simply return. Nothing else is checked, only that the call does not
    // crash.
    VariantInit(nullptr);

    // The object starts with one reference of its own. Every check below expects the count to come
    // back to 1.
    CountingDispatch object;
    for (VARTYPE vt : {VT_DISPATCH, VT_UNKNOWN}) {
        // Each pass gives the VARIANT one reference of its own. VariantClear must release exactly
        // that one, for VT_DISPATCH and for VT_UNKNOWN alike, since pdispVal and punkVal share
        // storage in the union.
        object.AddRef();
        v.vt = vt;
        v.pdispVal = &object;
        EXPECT_EQ(VariantClear(&v), S_OK);
        EXPECT_EQ(v.vt, VT_EMPTY);
        EXPECT_EQ(object.refs(), 1u);
    }

    v.vt = VT_BYREF | VT_DISPATCH;  // a reference owns nothing
    IDispatch* referenced = &object;
    v.ppdispVal = &referenced;
    EXPECT_EQ(VariantClear(&v), S_OK);
    // An unchanged count shows that clearing the reference called no Release through the
    // pointed-to slot.
    EXPECT_EQ(object.refs(), 1u);

    // Plain assignment replaces the reference variant without clearing it. That is harmless
    // because the reference owned nothing.
    v = makeBstr(u"owned");
    EXPECT_EQ(VariantClear(&v), S_OK);
    EXPECT_EQ(v.vt, VT_EMPTY);

    v.vt = VT_ARRAY | VT_I4;
    // The array now belongs to the VARIANT, so the clear below is what destroys it.
    v.parray = SafeArrayCreateVector(VT_I4, 0, 3);
    EXPECT_EQ(VariantClear(&v), S_OK);
    EXPECT_EQ(v.vt, VT_EMPTY);
}

TEST(Variant, ClearRejectsBadInputWithoutTouchingIt)
{
    EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
    // Each type here must be refused. The loop also checks that a refused clear leaves vt exactly
    // as it was.
    for (VARTYPE vt : {VARTYPE(VT_VARIANT), VARTYPE(15), VARTYPE(VT_BYREF | VT_EMPTY), VARTYPE(VT_RECORD),
                       VARTYPE(VT_VECTOR | VT_I4), VARTYPE(VT_ILLEGAL)}) {
        VARIANT v;
        v.vt = vt;
        v.llVal = 42;
        // The streamed type name says which vt failed when an expectation breaks.
        EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE) << variant_text::typeName(vt);
        EXPECT_EQ(v.vt, vt);
    }

    VARIANT locked;
    locked.vt = VT_ARRAY | VT_I4;
    locked.parray = SafeArrayCreateVector(VT_I4, 0, 1);
    // While the array is locked, VariantClear must report DISP_E_ARRAYISLOCKED and keep the
    // VARIANT intact. Unlocking has to come before the second clear, which then frees it.
    ASSERT_EQ(SafeArrayLock(locked.parray), S_OK);
    EXPECT_EQ(VariantClear(&locked), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(locked.vt, VT_ARRAY | VT_I4);
    SafeArrayUnlock(locked.parray);
    EXPECT_EQ(VariantClear(&locked), S_OK);
}

TEST(Variant, CopyDuplicatesWhatTheSourceOwns)
{
    // An odd byte length and an embedded NUL must survive the copy.
    VARIANT text;
    text.vt = VT_BSTR;
    // Five bytes cannot be whole UTF-16 characters, so only an exact byte count can carry the
    // value through the copy.
    text.bstrVal = SysAllocStringByteLen("a\0bcd", 5);
    VARIANT copy;
    // VariantCopy releases what the destination holds before copying, so the destination must
    // already be a valid VARIANT. VariantInit makes it VT_EMPTY.
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &text), S_OK);
    ASSERT_EQ(copy.vt, VT_BSTR);
    // A different pointer shows that the string was duplicated, not shared.
    EXPECT_NE(copy.bstrVal, text.bstrVal);
    EXPECT_EQ(SysStringByteLen(copy.bstrVal), 5u);
    EXPECT_EQ(std::memcmp(copy.bstrVal, "a\0bcd", 5), 0);

    // A null BSTR copies as an empty one, as Windows copies it.
    VARIANT nullText;
    nullText.vt = VT_BSTR;
    nullText.bstrVal = nullptr;
    VARIANT emptyCopy;
    VariantInit(&emptyCopy);
    ASSERT_EQ(VariantCopy(&emptyCopy, &nullText), S_OK);
    ASSERT_EQ(emptyCopy.vt, VT_BSTR);
    ASSERT_NE(emptyCopy.bstrVal, nullptr);
    EXPECT_EQ(SysStringByteLen(emptyCopy.bstrVal), 0u);
    EXPECT_EQ(emptyCopy.bstrVal[0], u'\0');
    // The copy owns an allocated empty string, so it must be cleared.
    VariantClear(&emptyCopy);

    // Copying over a VARIANT releases what it held.
    CountingDispatch object;
    VARIANT held;
    held.vt = VT_DISPATCH;
    held.pdispVal = &object;
    // held now owns a reference (count 2). Copying it into copy adds a third.
    object.AddRef();
    ASSERT_EQ(VariantCopy(&copy, &held), S_OK);
    EXPECT_EQ(copy.pdispVal, &object);
    EXPECT_EQ(object.refs(), 3u);
    // Copying text over copy releases the dispatch reference, so the count goes from 3 to 2, and
    // copy now owns a new BSTR.
    ASSERT_EQ(VariantCopy(&copy, &text), S_OK);
    EXPECT_EQ(object.refs(), 2u);
    // Clearing held gives back its reference, returning the count to the object's own 1.
    VariantClear(&held);
    EXPECT_EQ(object.refs(), 1u);

    VARIANT decimal;
    ASSERT_EQ(VarDecFromStr(u"-1.2345678901234567890123456789", 0, 0, &decimal.decVal), S_OK);
    // vt is set after filling decVal because the first field of a DECIMAL shares storage with vt.
    decimal.vt = VT_DECIMAL;
    // The BSTR that copy held is freed first. All 28 fractional digits must then survive.
    ASSERT_EQ(VariantCopy(&copy, &decimal), S_OK);
    EXPECT_EQ(VariantText(copy), "VT_DECIMAL(-1.2345678901234567890123456789)");

    VARIANT array;
    array.vt = VT_ARRAY | VT_BSTR;
    // The lower bound is 1 and there are 2 elements, so the copy must report 1 + 2 - 1 = 2 as its
    // upper bound.
    array.parray = SafeArrayCreateVector(VT_BSTR, 1, 2);
    ASSERT_EQ(VariantCopy(&copy, &array), S_OK);
    EXPECT_EQ(copy.vt, VT_ARRAY | VT_BSTR);
    EXPECT_NE(copy.parray, array.parray);
    LONG upper = 0;
    EXPECT_EQ(SafeArrayGetUBound(copy.parray, 1, &upper), S_OK);
    EXPECT_EQ(upper, 2);

    // These three still own a string or an array. decimal and nullText own nothing, and held was
    // cleared above.
    for (VARIANT* v : {&text, &copy, &array})
        EXPECT_EQ(VariantClear(v), S_OK);
}

TEST(Variant, CopyOfAReferenceCopiesThePointer)
{
    LONG value = 5;
    VARIANT ref;
    ref.vt = VT_BYREF | VT_I4;
    ref.plVal = &value;
    VARIANT copy;
    VariantInit(&copy);
    // Copying a reference copies the pointer and does not read through it, so copy.plVal still
    // points at value.
    ASSERT_EQ(VariantCopy(&copy, &ref), S_OK);
    EXPECT_EQ(copy.vt, VT_BYREF | VT_I4);
    EXPECT_EQ(copy.plVal, &value);

    EXPECT_EQ(VariantCopy(&copy, &copy), S_OK);  // onto itself: nothing changes
    EXPECT_EQ(copy.plVal, &value);
}

TEST(Variant, CopyFailuresLeaveTheDestination)
{
    // dest owns "keep". Every failing call below must leave it readable and unchanged.
    VARIANT dest = makeBstr(u"keep");
    VARIANT bad;
    // VT_VARIANT is only meaningful with VT_BYREF, so on its own it is expected to be rejected as
    // a bad type.
    bad.vt = VT_VARIANT;
    EXPECT_EQ(VariantCopy(&dest, &bad), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantText(dest), "VT_BSTR(\"keep\")");
    EXPECT_EQ(VariantCopy(nullptr, &dest), E_INVALIDARG);
    EXPECT_EQ(VariantCopy(&dest, nullptr), E_INVALIDARG);

    VARIANT nullRef;
    nullRef.vt = VT_BYREF | VT_I4;
    nullRef.plVal = nullptr;
    // A reference with a null pointer has nothing to read. The call fails and dest stays as it
    // was.
    EXPECT_EQ(VariantCopyInd(&dest, &nullRef), E_INVALIDARG);
    EXPECT_EQ(VariantText(dest), "VT_BSTR(\"keep\")");
    VariantClear(&dest);
}

TEST(Variant, CopyIndReadsThroughEveryKindOfReference)
{
    CHAR i1 = -5;
    SHORT i2 = -300;
    LONGLONG i8 = -5000000000;
    ULONG ui4 = 4000000000u;
    FLOAT r4 = 1.5f;
    DOUBLE r8 = -2.25;
    VARIANT_BOOL yes = VARIANT_TRUE;
    CY cy;
    // Currency is stored scaled by 10000, so 15000 is 1.5, printed with four decimals as "1.5000".
    cy.int64 = 15000;
    DECIMAL dec;
    VarDecFromStr(u"-12.5", 0, 0, &dec);
    BSTR text = SysAllocString(u"by ref");
    BSTR nullText = nullptr;
    VARIANT inner;
    inner.vt = VT_I2;
    inner.iVal = 7;
    VARIANT innerRef;  // a variant reference to a reference is read through both
    innerRef.vt = VT_BYREF | VT_I4;
    LONG i4 = 9;
    innerRef.plVal = &i4;

    struct Case {
        // The line number feeds SCOPED_TRACE so that a failure points at its row in the table.
        int line;
        VARTYPE vt;
        void* pointer;
        const char* expected;
    } cases[] = {
        {__LINE__, VT_I1, &i1, "VT_I1(-5)"},
        {__LINE__, VT_I2, &i2, "VT_I2(-300)"},
        {__LINE__, VT_I8, &i8, "VT_I8(-5000000000)"},
        {__LINE__, VT_UI4, &ui4, "VT_UI4(4000000000)"},
        {__LINE__, VT_R4, &r4, "VT_R4(1.5)"},
        {__LINE__, VT_R8, &r8, "VT_R8(-2.25)"},
        {__LINE__, VT_BOOL, &yes, "VT_BOOL(-1)"},
        {__LINE__, VT_CY, &cy, "VT_CY(1.5000)"},
        {__LINE__, VT_DECIMAL, &dec, "VT_DECIMAL(-12.5)"},
        {__LINE__, VT_BSTR, &text, "VT_BSTR(\"by ref\")"},
        {__LINE__, VT_BSTR, &nullText, "VT_BSTR(\"\")"},  // a null BSTR is copied as an empty one
        {__LINE__, VT_VARIANT, &inner, "VT_I2(7)"},
        {__LINE__, VT_VARIANT, &innerRef, "VT_I4(9)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case at line " << c.line);
        VARIANT ref;
        // The byref member takes any pointer. The type bits alone tell VariantCopyInd what it
        // points at.
        ref.vt = VT_BYREF | c.vt;
        ref.byref = c.pointer;
        VARIANT copy;
        VariantInit(&copy);
        ASSERT_EQ(VariantCopyInd(&copy, &ref), S_OK);
        EXPECT_EQ(VariantText(copy), c.expected);
        // For strings the copy must be a new allocation, never text itself. A null source string
        // must come back as a non-null empty one.
        if (c.vt == VT_BSTR) {
            EXPECT_NE(copy.bstrVal, text) << "the string is duplicated";
            EXPECT_NE(copy.bstrVal, nullptr);
        }
        VariantClear(&copy);
        // In place: the reference becomes the value.
        ASSERT_EQ(VariantCopyInd(&ref, &ref), S_OK);
        EXPECT_EQ(VariantText(ref), c.expected);
        VariantClear(&ref);
    }
    // text is still owned here, because every copy made from it was independent.
    SysFreeString(text);

    VARIANT refToRef;
    refToRef.vt = VT_BYREF | VT_VARIANT;
    VARIANT innerVariantRef;
    innerVariantRef.vt = VT_BYREF | VT_VARIANT;
    innerVariantRef.pvarVal = &inner;
    refToRef.pvarVal = &innerVariantRef;
    VARIANT copy;
    VariantInit(&copy);
    // A VARIANT reference to a VARIANT that is itself a VARIANT reference is refused. A VARIANT
    // reference to a plain VT_BYREF | VT_I4 (innerRef above) is read through.
    EXPECT_EQ(VariantCopyInd(&copy, &refToRef), E_INVALIDARG);
}

TEST(Variant, CopyIndOfInterfaceAndArrayReferencesTakesOwnership)
{
    CountingDispatch object;
    IDispatch* slot = &object;
    VARIANT ref;
    ref.vt = VT_BYREF | VT_DISPATCH;
    ref.ppdispVal = &slot;
    VARIANT copy;
    VariantInit(&copy);
    // Reading through the reference drops VT_BYREF and AddRefs the object, so the count goes from
    // 1 to 2.
    ASSERT_EQ(VariantCopyInd(&copy, &ref), S_OK);
    EXPECT_EQ(copy.vt, VT_DISPATCH);
    EXPECT_EQ(object.refs(), 2u);
    VariantClear(&copy);
    EXPECT_EQ(object.refs(), 1u);

    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, 4);
    ref.vt = VT_BYREF | VT_ARRAY | VT_I4;
    ref.pparray = &array;
    // copy was cleared above before reuse. The copy gets its own new array, so the original must
    // still be destroyed separately, since no VARIANT owns it.
    ASSERT_EQ(VariantCopyInd(&copy, &ref), S_OK);
    EXPECT_EQ(copy.vt, VT_ARRAY | VT_I4);
    EXPECT_NE(copy.parray, array);
    VariantClear(&copy);
    SafeArrayDestroy(array);
}

}  // namespace
