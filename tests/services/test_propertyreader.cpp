// Several properties of an object read in one call, the values and results in parallel arrays; and the
// bound callback and change watch that sit beside them.
#include <gtest/gtest.h>

#include <string>

#include "atl/atlbase.h"
#include "boundcallback.h"
#include "changewatch.h"
#include "oleauto.h"
#include "propertyreader.h"
#include "safearray.h"
#include "support/variant_text.h"

namespace test_propertyreader {

// An object with a few properties: 1 "Name" (a text), 2 "Count" (VT_I4 7), 3 "Broken" (fails with an
// exception described as "broken"), 4 "Price" (VT_DECIMAL 2.5), 5 "Shared" (a reference to VT_I4 11).
class PropertyObject final : public IDispatch {
public:
    // Offers no interfaces; the reader uses the object only through the IDispatch pointer it is
    // given.
    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The object lives on the stack, so its reference counts are fixed numbers and never free it.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Uses only the first name and compares it with case; the identifier is the name's position in
    // known plus one.
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) override
    {
        static const char16_t* const known[] = {u"Name", u"Count", u"Broken", u"Price", u"Shared"};
        for (DISPID i = 0; i < 5; ++i)
            if (std::u16string(names[0]) == known[i]) {
                *id = i + 1;
                return S_OK;
            }
        *id = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                   UINT*) override
    {
        // Answers only property gets that have no arguments.
        if (flags != DISPATCH_PROPERTYGET || params == nullptr || params->cArgs != 0)
            return DISP_E_BADPARAMCOUNT;
        switch (id) {
        case 1:
            V_VT(result) = VT_BSTR;
            V_BSTR(result) = SysAllocString(u"widget");
            return S_OK;
        case 2:
            V_VT(result) = VT_I4;
            V_I4(result) = 7;
            return S_OK;
        case 3:
            excepInfo->bstrDescription = SysAllocString(u"broken");
            excepInfo->bstrSource = SysAllocString(u"test");
            return DISP_E_EXCEPTION;
        case 4:
            // A DECIMAL covers the whole VARIANT, its reserved field sharing the place of vt, so
            // vt is set last. Lo64 25 at scale 1 is 2.5.
            V_DECIMAL(result).scale = 1;
            V_DECIMAL(result).Lo64 = 25;
            V_VT(result) = VT_DECIMAL;
            return S_OK;
        case 5:
            V_VT(result) = VT_BYREF | VT_I4;
            // A by-reference result points at m_shared, which stays alive as long as the object.
            V_I4REF(result) = &m_shared;
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    LONG m_shared = 11;
};

// The bounds of the values array, which the results array must share, and each element in order as
// text and as an HRESULT.
struct Read {
    LONG lower = 0, upper = 0;
    std::vector<std::string> values;
    std::vector<HRESULT> results;
};

// Expects GetPropertyValues to succeed and return a VARIANT array of values and an I4 array of
// results with the same bounds. It then walks both arrays in step from lower to upper.
Read ReadAll(IDispatch* object, const VARIANT& names)
{
    Read read;
    ATL::CComVariant values, results;
    EXPECT_TRUE(GetPropertyValues(object, &names, &values, &results));
    EXPECT_EQ(V_VT(&values), VT_ARRAY | VT_VARIANT);
    EXPECT_EQ(V_VT(&results), VT_ARRAY | VT_I4);
    SafeArrayGetLBound(V_ARRAY(&values), 1, &read.lower);
    SafeArrayGetUBound(V_ARRAY(&values), 1, &read.upper);
    LONG resultLower = 0, resultUpper = 0;
    SafeArrayGetLBound(V_ARRAY(&results), 1, &resultLower);
    SafeArrayGetUBound(V_ARRAY(&results), 1, &resultUpper);
    EXPECT_EQ(resultLower, read.lower);
    EXPECT_EQ(resultUpper, read.upper);
    for (LONG i = read.lower; i <= read.upper; ++i) {
        ATL::CComVariant value;
        LONG result = 0;
        SafeArrayGetElement(V_ARRAY(&values), &i, &value);
        SafeArrayGetElement(V_ARRAY(&results), &i, &result);
        read.values.push_back(VariantText(value));
        read.results.push_back(result);
    }
    return read;
}

TEST(PropertyReader, ByNameIdentifiersAndNumber)
{
    PropertyObject object;

    // An unknown name gives one element at index 0: the error text "Error: " plus the system
    // message in the value, and DISP_E_MEMBERNOTFOUND in the result.
    const Read unknown = ReadAll(&object, ATL::CComVariant(u"Missing"));
    EXPECT_EQ(unknown.lower, 0);
    EXPECT_EQ(unknown.values, std::vector<std::string>{"VT_BSTR(\"Error: Member not found.\\u000D\\u000A\")"});
    EXPECT_EQ(unknown.results, std::vector<HRESULT>{DISP_E_MEMBERNOTFOUND});

    const Read name = ReadAll(&object, ATL::CComVariant(u"Name"));
    EXPECT_EQ(name.values, std::vector<std::string>{"VT_BSTR(\"widget\")"});
    EXPECT_EQ(name.results, std::vector<HRESULT>{S_OK});

    // Identifiers with bounds 1 to 5: element k belongs to the identifier at index k.
    SAFEARRAY* ids = SafeArrayCreateVector(VT_I4, 1, 5);
    // 99 is no identifier of the object, so the last element fails while the others still succeed.
    const DISPID order[] = {2, 3, 4, 5, 99};
    for (LONG k = 1; k <= 5; ++k)
        SafeArrayPutElement(ids, &k, const_cast<DISPID*>(&order[k - 1]));
    ATL::CComVariant idArray;
    V_VT(&idArray) = VT_ARRAY | VT_I4;
    V_ARRAY(&idArray) = ids;
    const Read byIds = ReadAll(&object, idArray);
    EXPECT_EQ(byIds.lower, 1);
    EXPECT_EQ(byIds.upper, 5);
    // The decimal comes back as the double 2.5, the reference comes back as its VT_I4 target, and
    // the exception yields "Error: " plus its description.
    EXPECT_EQ(byIds.values, (std::vector<std::string>{"VT_I4(7)", "VT_BSTR(\"Error: broken\")", "VT_R8(2.5)",
                                                      "VT_I4(11)", "VT_BSTR(\"Error: Member not found.\\u000D\\u000A\")"}));
    EXPECT_EQ(byIds.results, (std::vector<HRESULT>{S_OK, DISP_E_EXCEPTION, S_OK, S_OK, DISP_E_MEMBERNOTFOUND}));

    // A single number is taken as one identifier: 2 reads Count.
    ATL::CComVariant number(static_cast<SHORT>(2));
    EXPECT_EQ(ReadAll(&object, number).values, std::vector<std::string>{"VT_I4(7)"});
    ATL::CComVariant numberText(u"Count");
    // A null object fails each element with DISP_E_MEMBERNOTFOUND, yet the call as a whole still
    // succeeds.
    EXPECT_EQ(ReadAll(nullptr, numberText).results, std::vector<HRESULT>{DISP_E_MEMBERNOTFOUND});
}

TEST(PropertyReader, RefusedInput)
{
    PropertyObject object;
    ATL::CComVariant values(5), results(6);
    const ATL::CComVariant name(u"Name");
    // A missing output pointer refuses the call and leaves the other output untouched.
    EXPECT_FALSE(GetPropertyValues(&object, &name, nullptr, &results));
    EXPECT_FALSE(GetPropertyValues(&object, &name, &values, nullptr));
    EXPECT_EQ(VariantText(values), "VT_I4(5)");
    EXPECT_EQ(VariantText(results), "VT_I4(6)");

    ATL::CComVariant empty;
    V_VT(&empty) = VT_DISPATCH;
    V_DISPATCH(&empty) = nullptr;
    VARIANT out1, out2;
    EXPECT_FALSE(GetPropertyValues(&object, &empty, &out1, &out2)) << "no number in it";

    // Two dimensions are refused, and GetDispIdsFromVariant clears the identifiers it was given.
    SAFEARRAYBOUND square[2] = {{2, 0}, {2, 0}};
    ATL::CComVariant twoDimensions;
    V_VT(&twoDimensions) = VT_ARRAY | VT_I4;
    V_ARRAY(&twoDimensions) = SafeArrayCreate(VT_I4, 2, square);
    std::vector<DISPID> ids = {1};
    LONG lower = 9;
    EXPECT_FALSE(GetDispIdsFromVariant(&object, &twoDimensions, ids, &lower));
    EXPECT_TRUE(ids.empty());
    // An empty list of identifiers with no values pointer is refused.
    EXPECT_FALSE(GetPropertyValuesIntoArrays(&object, ids, 0, nullptr, &out2));
}

struct CallRecord {
    void* context = nullptr;
    ULONG_PTR arguments[3] = {};
};

TEST(BoundCallback, CallsWithItsContext)
{
    CallRecord record;
    // Call passes the bound context first and then its three arguments unchanged; the all-ones
    // value checks that no bits are lost.
    CBoundCallback callback(
        [](void* context, ULONG_PTR a, ULONG_PTR b, ULONG_PTR c) {
            auto* r = static_cast<CallRecord*>(context);
            r->context = context;
            r->arguments[0] = a;
            r->arguments[1] = b;
            r->arguments[2] = c;
        },
        &record);
    EXPECT_EQ(callback.Call(1, 2, ~ULONG_PTR(0)), S_OK);
    EXPECT_EQ(record.context, &record);
    EXPECT_EQ(record.arguments[2], ~ULONG_PTR(0));
    // Without a function, Call returns E_POINTER.
    EXPECT_EQ(CBoundCallback(nullptr, &record).Call(1, 2, 3), E_POINTER);
}

// Counts references for real, so the test can see how many the watch takes and gives back.
class Counter final : public IChangeCounterSource {
public:
    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG Release() override { return static_cast<ULONG>(--refs); }
    LONG GetChangeCounter() override { return counter; }

    LONG refs = 0;
    LONG counter = 3;
};

TEST(ChangeWatch, ChangeStaysSeen)
{
    Counter source;
    {
        // The watch holds one reference and starts from the counter's current value, 3.
        CChangeWatch watch(&source);
        EXPECT_EQ(source.refs, 1);
        EXPECT_FALSE(watch.HasChanged());
        source.counter = 4;
        EXPECT_TRUE(watch.HasChanged());
        source.counter = 3;
        EXPECT_TRUE(watch.HasChanged()) << "back at the start, but a change was seen";
        IChangeCounterSource* held = nullptr;
        // GetSource hands out an added reference, which the caller releases.
        watch.GetSource(&held);
        EXPECT_EQ(held, &source);
        EXPECT_EQ(source.refs, 2);
        held->Release();
    }
    // Destroying the watch gives back its reference.
    EXPECT_EQ(source.refs, 0);
    // Without a source the watch never reports a change, and GetSource writes null over the old
    // pointer.
    CChangeWatch none(nullptr);
    EXPECT_FALSE(none.HasChanged());
    IChangeCounterSource* held = &source;
    none.GetSource(&held);
    EXPECT_EQ(held, nullptr);
}

}  // namespace
