// CComVariant: the type tag and value each constructor makes, ownership of strings and interface
// references across copies, moves and hand-overs, conversion and equality.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "atl/atlbase.h"
#include "support/countedunknown.h"
#include "support/atl_test_module.h"

namespace test_atl_variant {

// Counts references; the IDispatch members are never called here.
class CountedDispatch final : public IDispatch {
public:
    // Refuses every interface; the object exists only to count references held by variants.
    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG Release() override { return static_cast<ULONG>(--refs); }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    LONG refs = 0;
};

// Uses SysStringLen, so the length comes from the BSTR prefix and a null BSTR gives an empty
// string.
std::u16string Text(BSTR s) { return std::u16string(s, SysStringLen(s)); }

TEST(ComVariant, ConstructorsMakeTheirTypeAndValue)
{
    using V = const VARIANT&;
    // A constructor given a tag that does not fit its value type produces VT_ERROR holding
    // E_INVALIDARG.
    auto invalid = [](V v) { return v.scode == E_INVALIDARG; };
    CY cy;
    cy.int64 = 12345;
    struct Case {
        const char* name;
        CComVariant v;
        VARTYPE vt;
        // Each predicate reads the union member that matches the expected tag.
        std::function<bool(V)> holds;
    };
    // The optional tag picks among types of the same kind: an int may become VT_INT or VT_ERROR,
    // and a double may become VT_DATE. A tag of another kind is refused: 5 with VT_I2, 5u with
    // VT_I4, 1.0 with VT_R4. A null string still gives VT_BSTR, with a null bstrVal.
    const Case cases[] = {
        {"empty", CComVariant(), VT_EMPTY, [](V) { return true; }},
        {"true", CComVariant(true), VT_BOOL, [](V v) { return v.boolVal == VARIANT_TRUE; }},
        {"false", CComVariant(false), VT_BOOL, [](V v) { return v.boolVal == VARIANT_FALSE; }},
        {"int", CComVariant(-7), VT_I4, [](V v) { return v.lVal == -7; }},
        {"int as VT_INT", CComVariant(-7, VT_INT), VT_INT, [](V v) { return v.intVal == -7; }},
        {"int as VT_ERROR", CComVariant(E_FAIL, VT_ERROR), VT_ERROR, [](V v) { return v.scode == E_FAIL; }},
        {"unsigned", CComVariant(4000000000u), VT_UI4, [](V v) { return v.ulVal == 4000000000u; }},
        {"unsigned as VT_UINT", CComVariant(9u, VT_UINT), VT_UINT, [](V v) { return v.uintVal == 9u; }},
        {"char", CComVariant('x'), VT_I1, [](V v) { return v.cVal == 'x'; }},
        {"byte", CComVariant(BYTE{200}), VT_UI1, [](V v) { return v.bVal == 200; }},
        {"short", CComVariant(short{-300}), VT_I2, [](V v) { return v.iVal == -300; }},
        {"unsigned short", CComVariant(USHORT{60000}), VT_UI2, [](V v) { return v.uiVal == 60000; }},
        {"64-bit", CComVariant(LONGLONG{-(1LL << 40)}), VT_I8, [](V v) { return v.llVal == -(1LL << 40); }},
        {"unsigned 64-bit", CComVariant(ULONGLONG{1} << 63), VT_UI8, [](V v) { return v.ullVal >> 63 == 1; }},
        {"float", CComVariant(1.5f), VT_R4, [](V v) { return v.fltVal == 1.5f; }},
        {"double", CComVariant(2.25), VT_R8, [](V v) { return v.dblVal == 2.25; }},
        {"date", CComVariant(45000.5, VT_DATE), VT_DATE, [](V v) { return v.date == 45000.5; }},
        {"currency", CComVariant(cy), VT_CY, [](V v) { return v.cyVal.int64 == 12345; }},
        {"text", CComVariant(u"text"), VT_BSTR, [](V v) { return Text(v.bstrVal) == u"text"; }},
        {"null text", CComVariant(static_cast<LPCOLESTR>(nullptr)), VT_BSTR, [](V v) { return !v.bstrVal; }},
        {"int with a non-integer tag", CComVariant(5, VT_I2), VT_ERROR, invalid},
        {"unsigned with a signed tag", CComVariant(5u, VT_I4), VT_ERROR, invalid},
        {"double with a float tag", CComVariant(1.0, VT_R4), VT_ERROR, invalid},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.v.vt, k.vt);
        EXPECT_TRUE(k.holds(k.v));
    }
}

// Count trace: a takes unk (1), the copy b adds (2), and moving b into c keeps 2 and empties b. d
// takes disp (1). c = d drops unk to 1 and raises disp to 2. Moving a into d releases one disp (1)
// and hands a's unk over without AddRef (still 1). Clear drops disp to 0, assigning 5 drops unk to
// 0, and the last assignment's reference goes on scope exit.
TEST(ComVariant, InterfaceReferencesFollowTheValue)
{
    CountedUnknown unk;
    CountedDispatch disp;
    {
        CComVariant a(static_cast<IUnknown*>(&unk));
        EXPECT_EQ(a.vt, VT_UNKNOWN);
        EXPECT_EQ(unk.refs(), 1);
        CComVariant b(a);
        EXPECT_EQ(unk.refs(), 2);
        CComVariant c(std::move(b));
        EXPECT_EQ(b.vt, VT_EMPTY);
        EXPECT_EQ(unk.refs(), 2);

        CComVariant d(static_cast<IDispatch*>(&disp));
        EXPECT_EQ(d.vt, VT_DISPATCH);
        EXPECT_EQ(disp.refs, 1);
        c = d;  // the old value's reference goes, the new one's is added
        EXPECT_EQ(unk.refs(), 1);
        EXPECT_EQ(disp.refs, 2);
        d = std::move(a);
        EXPECT_EQ(unk.refs(), 1);
        EXPECT_EQ(disp.refs, 1);
        EXPECT_EQ(c.Clear(), S_OK);
        EXPECT_EQ(c.vt, VT_EMPTY);
        EXPECT_EQ(disp.refs, 0);
        d = 5;  // assigning a scalar releases the interface
        EXPECT_EQ(d.vt, VT_I4);
        EXPECT_EQ(unk.refs(), 0);
        d = static_cast<IUnknown*>(&unk);
        EXPECT_EQ(unk.refs(), 1);
    }
    // Exactly 0 shows the moved-from a released nothing when it was destroyed.
    EXPECT_EQ(unk.refs(), 0);
    EXPECT_EQ(disp.refs, 0);
}

TEST(ComVariant, StringCopiesAreSeparateAllocations)
{
    // BSTR values are duplicated on copy, so each variant frees only its own string.
    CComVariant a(u"shared?");
    CComVariant b(a);
    EXPECT_NE(b.bstrVal, a.bstrVal);
    EXPECT_EQ(Text(b.bstrVal), u"shared?");
    CComVariant c;
    EXPECT_EQ(c.Copy(&a), S_OK);
    EXPECT_NE(c.bstrVal, a.bstrVal);
    // Copying onto itself must not free the string before reading it.
    EXPECT_EQ(c.Copy(&c), S_OK);  // copying onto itself keeps the value
    EXPECT_EQ(Text(c.bstrVal), u"shared?");
    EXPECT_EQ(c.Copy(nullptr), E_POINTER);
}

TEST(ComVariant, AttachAndDetachMoveTheValueWithoutCopying)
{
    CountedUnknown held, replaced;
    {
        // raw holds held with one hand-taken reference, which Attach takes over.
        VARIANT raw;
        VariantInit(&raw);
        raw.vt = VT_UNKNOWN;
        raw.punkVal = &held;
        held.AddRef();

        CComVariant v(static_cast<IUnknown*>(&replaced));
        // Attach clears v's old value first (replaced drops to 0), then moves raw's value in
        // without AddRef and leaves raw VT_EMPTY.
        EXPECT_EQ(v.Attach(&raw), S_OK);
        EXPECT_EQ(raw.vt, VT_EMPTY);
        EXPECT_EQ(v.punkVal, &held);
        EXPECT_EQ(held.refs(), 1);
        EXPECT_EQ(replaced.refs(), 0);

        VARIANT out;
        VariantInit(&out);
        out.vt = VT_UNKNOWN;
        out.punkVal = &replaced;  // Detach clears what the destination held
        replaced.AddRef();
        // Detach clears out first, releasing the hand-taken reference on replaced (0), then moves
        // held across with its one reference and leaves v empty.
        EXPECT_EQ(v.Detach(&out), S_OK);
        EXPECT_EQ(v.vt, VT_EMPTY);
        EXPECT_EQ(out.punkVal, &held);
        EXPECT_EQ(replaced.refs(), 0);
        EXPECT_EQ(held.refs(), 1);
        // Releases held's only reference, so it is already 0 before the scope ends.
        EXPECT_EQ(VariantClear(&out), S_OK);

        EXPECT_EQ(v.Attach(nullptr), E_POINTER);
        EXPECT_EQ(v.Detach(nullptr), E_POINTER);
    }
    EXPECT_EQ(held.refs(), 0);
}

TEST(ComVariant, ChangeTypeConvertsInPlaceOrFromASource)
{
    // With no source the variant converts itself: 42 becomes the text "42".
    CComVariant v(42);
    EXPECT_EQ(v.ChangeType(VT_BSTR), S_OK);
    EXPECT_EQ(v.vt, VT_BSTR);
    EXPECT_EQ(Text(v.bstrVal), u"42");

    CComVariant source(u"17");
    CComVariant target;
    // With a source, the result lands in the target and the source keeps its type and value; "17"
    // becomes the VT_I2 value 17.
    EXPECT_EQ(target.ChangeType(VT_I2, &source), S_OK);
    EXPECT_EQ(target.vt, VT_I2);
    EXPECT_EQ(target.iVal, 17);
    EXPECT_EQ(source.vt, VT_BSTR);

    CComVariant word(u"not a number");
    // A failed conversion returns the conversion error and leaves the variant as it was.
    EXPECT_EQ(word.ChangeType(VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(word.vt, VT_BSTR);
}

TEST(ComVariant, EqualityNeedsTheSameTypeAndValue)
{
    CountedUnknown a, b;
    IUnknown* const pa = &a;
    IUnknown* const pb = &b;
    // one is 10 with scale 1, i.e. 1.0; oneScaled is 100 with scale 2, i.e. 1.00.
    DECIMAL one = {};
    one.Lo64 = 10;
    one.scale = 1;
    DECIMAL oneScaled = one;
    oneScaled.Lo64 = 100;
    oneScaled.scale = 2;
    // decVal overlays the whole VARIANT, including vt, so the tag must be written after the value.
    auto dec = [](const DECIMAL& d) {
        CComVariant v;
        v.decVal = d;
        v.vt = VT_DECIMAL;
        return v;
    };
    struct Case {
        const char* name;
        CComVariant left, right;
        bool equal;
    };
    // Equality needs the same tag: 3 as VT_I4 and 3 as VT_I2 differ. Text compares by content and
    // case, with null equal to empty. Interfaces compare by pointer, and doubles numerically, so
    // 0.0 equals -0.0. Decimals compare by stored fields, so 1.0 and 1.00 differ.
    const Case cases[] = {
        {"empty", CComVariant(), CComVariant(), true},
        {"same int", CComVariant(3), CComVariant(3), true},
        {"different int", CComVariant(3), CComVariant(4), false},
        {"same value, other type", CComVariant(3), CComVariant(short{3}), false},
        {"equal text, separate strings", CComVariant(u"abc"), CComVariant(u"abc"), true},
        {"text differs in case", CComVariant(u"abc"), CComVariant(u"ABC"), false},
        {"null and empty text", CComVariant(static_cast<LPCOLESTR>(nullptr)), CComVariant(u""), true},
        {"same interface", CComVariant(pa), CComVariant(pa), true},
        {"other interface", CComVariant(pa), CComVariant(pb), false},
        {"zero and negative zero", CComVariant(0.0), CComVariant(-0.0), true},
        {"same decimal", dec(one), dec(one), true},
        {"decimal with another scale", dec(one), dec(oneScaled), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.left == k.right, k.equal);
        EXPECT_EQ(k.left != k.right, !k.equal);
    }
}

}  // namespace
