// ITypeInfo::Invoke on a dual interface: a C++ object whose members record what they receive is called
// late-bound through a static table that describes it, and every result is checked as an automation
// host sees it.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "oleauto.h"
#include "statictypelib.h"
#include "support/counting_dispatch.h"
#include "support/static_tables.h"
#include "support/variant_text.h"

namespace test_invoke {

// ---- The interface and an object that records its calls ---------------------------------------------------
struct ITest : IDispatch {
    // The interface id that the table's single type entry carries.
    static constexpr IID iid = {0x9C2D0E51, 0x0A0B, 0x4C0D, {0x8E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15}};
    // The declaration order fixes each member's vtable slot. kFuncs lists the members in the same
    // order, and TheTableMatchesTheCompiledVirtualTable checks each slot against it.
    virtual HRESULT Add(INT a, INT b, INT* sum) = 0;
    // Eighteen parameters mixing 32- and 64-bit integers with floats and doubles, so that some
    // arguments travel in registers and some on the stack.
    virtual HRESULT Many(LONG i0, DOUBLE d0, LONG i1, FLOAT f1, LONG i2, DOUBLE d2, LONG i3, DOUBLE d3, LONG i4,
                         DOUBLE d4, LONG i5, DOUBLE d5, LONG i6, DOUBLE d6, LONGLONG i7, DOUBLE d7, FLOAT f8,
                         DOUBLE d9) = 0;
    virtual HRESULT Narrow(CHAR a, SHORT b, BYTE c, USHORT d, VARIANT_BOOL e) = 0;
    virtual HRESULT Wide(LONGLONG a, FLOAT b, ULONGLONG c) = 0;
    virtual HRESULT Twice(LONG* value) = 0;
    virtual HRESULT Keep(IDispatch* object) = 0;
    virtual HRESULT Parent(IDispatch** result) = 0;
    virtual HRESULT Text(CHAR** result) = 0;
    virtual HRESULT Fail() = 0;
    virtual HRESULT Throw(INT kind) = 0;
    virtual HRESULT Echo(VARIANT value, VARIANT* result) = 0;
    virtual HRESULT Money(BSTR text, CY amount, DECIMAL exact, DATE when) = 0;
    virtual HRESULT Address(void* pointer, void** result) = 0;
};

// Text hands out the address of this array itself; PointerResultsAreByReference compares the
// result with it.
const char kMemberText[] = "text from a member";

// Every member adds one to calls and stores what it received in the public fields. Tests can then
// check both whether a member ran and what arrived.
class TestObject final : public UncountedDual<ITest> {
public:
    HRESULT Add(INT a, INT b, INT* sum) override
    {
        ++calls;
        *sum = a + b;
        return S_OK;
    }
    HRESULT Many(LONG i0, DOUBLE d0, LONG i1, FLOAT f1, LONG i2, DOUBLE d2, LONG i3, DOUBLE d3, LONG i4, DOUBLE d4,
                 LONG i5, DOUBLE d5, LONG i6, DOUBLE d6, LONGLONG i7, DOUBLE d7, FLOAT f8, DOUBLE d9) override
    {
        ++calls;
        // The integer parameters go to ints and the floating ones to floats in their order, with
        // f1 and f8 widened to double.
        ints = {i0, i1, i2, i3, i4, i5, i6, i7};
        floats = {d0, f1, d2, d3, d4, d5, d6, d7, f8, d9};
        return S_OK;
    }
    HRESULT Narrow(CHAR a, SHORT b, BYTE c, USHORT d, VARIANT_BOOL e) override
    {
        ++calls;
        // Each value is widened to int64_t according to its own type's signedness; the
        // expectations read VARIANT_TRUE back as -1.
        ints = {a, b, c, d, e};
        return S_OK;
    }
    HRESULT Wide(LONGLONG a, FLOAT b, ULONGLONG c) override
    {
        ++calls;
        // ints keeps c >> 1, which always fits int64_t, while the full unsigned value goes to
        // wide.
        ints = {a, static_cast<int64_t>(c >> 1)};
        floats = {b};
        wide = c;
        return S_OK;
    }
    HRESULT Twice(LONG* value) override
    {
        ++calls;
        *value *= 2;
        return S_OK;
    }
    HRESULT Keep(IDispatch* object) override
    {
        ++calls;
        kept = object;
        return S_OK;
    }
    HRESULT Parent(IDispatch** result) override
    {
        ++calls;
        *result = parent;
        if (parent)
            parent->AddRef();
        return S_OK;
    }
    HRESULT Text(CHAR** result) override
    {
        ++calls;
        *result = const_cast<CHAR*>(kMemberText);
        return S_OK;
    }
    HRESULT Fail() override
    {
        ++calls;
        return E_ACCESSDENIED;
    }
    HRESULT Throw(INT kind) override
    {
        ++calls;
        // kind 0 throws std::bad_alloc and any other value throws std::runtime_error. Invoke
        // reports the two with different scodes.
        if (kind == 0)
            throw std::bad_alloc();
        throw std::runtime_error("member failed");
    }
    HRESULT Echo(VARIANT value, VARIANT* result) override
    {
        ++calls;
        // value is the member's own copy; VariantCopy duplicates its contents, a BSTR included,
        // into result.
        return VariantCopy(result, &value);
    }
    HRESULT Money(BSTR text, CY amount, DECIMAL exact, DATE when) override
    {
        ++calls;
        // A null BSTR is recorded as "<null>" so it can be told apart from an empty one.
        this->text = text ? std::u16string(text) : u"<null>";
        // Records the currency's 64-bit value, then the decimal's low 64 bits, its scale and its
        // sign byte.
        ints = {amount.int64, static_cast<int64_t>(exact.Lo64), exact.scale, exact.sign};
        floats = {when};
        return S_OK;
    }
    HRESULT Address(void* pointer, void** result) override
    {
        ++calls;
        *result = pointer;
        return S_OK;
    }

    // calls stays 0 in the tests that check that no member was reached.
    int calls = 0;
    std::vector<int64_t> ints;
    std::vector<double> floats;
    uint64_t wide = 0;
    // Keep stores the pointer without adding a reference.
    IDispatch* kept = nullptr;
    // Set by the test and handed out by Parent, which adds a reference each time.
    IDispatch* parent = nullptr;
    std::u16string text;
};

// ---- Its table -----------------------------------------------------------------------------------------------
constexpr char16_t kStrings[] =
    u"\0Tests\0ITest\0Add\0Many\0Narrow\0Wide\0Twice\0Keep\0Parent\0Text\0Fail\0Throw\0Echo\0Money\0Address\0"
    u"Par0\0Par1\0Par2\0Par3\0Par4\0Par5\0Par6\0Par7\0Par8\0Par9\0Par10\0Par11\0Par12\0Par13\0Par14\0Par15\0"
    u"Par16\0Par17\0RetPar";

// Turns a word into the StaticStr for its place in kStrings, found through PoolOffset.
constexpr StaticStr S(const char16_t* word) { return PoolOffset(kStrings, word); }

// IN marks an input parameter, and RETVAL an output that becomes the call's result.
constexpr uint8_t IN = PARAMFLAG_FIN, RETVAL = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
// depth counts pointer levels: INT* sum is R(VT_INT) with depth 1, and CHAR** is R(VT_UI1, 2).
// Parameters are inputs by default.
constexpr StaticParam P(const char16_t* name, VARTYPE vt, uint8_t depth = 0, uint8_t flags = IN)
{
    return {S(name), vt, depth, flags};
}
constexpr StaticParam R(VARTYPE vt, uint8_t depth = 1) { return {S(u"RetPar"), vt, depth, RETVAL}; }

// The parameters of all members sit in one array, and each function names its first index and its
// count. Many starts at 3 with 18 entries, so the next member, Narrow, starts at 21. Fail has no
// parameters and shares index 33 with Throw.
constexpr StaticParam kParams[] = {
    P(u"Par0", VT_INT), P(u"Par1", VT_INT), R(VT_INT),                                             // 0 Add
    P(u"Par0", VT_I4), P(u"Par1", VT_R8), P(u"Par2", VT_I4), P(u"Par3", VT_R4), P(u"Par4", VT_I4),  // 3 Many
    P(u"Par5", VT_R8), P(u"Par6", VT_I4), P(u"Par7", VT_R8), P(u"Par8", VT_I4), P(u"Par9", VT_R8),
    P(u"Par10", VT_I4), P(u"Par11", VT_R8), P(u"Par12", VT_I4), P(u"Par13", VT_R8), P(u"Par14", VT_I8),
    P(u"Par15", VT_R8), P(u"Par16", VT_R4), P(u"Par17", VT_R8),
    P(u"Par0", VT_I1), P(u"Par1", VT_I2), P(u"Par2", VT_UI1), P(u"Par3", VT_UI2), P(u"Par4", VT_BOOL),  // 21
    P(u"Par0", VT_I8), P(u"Par1", VT_R4), P(u"Par2", VT_UI8),                                     // 26 Wide
    P(u"Par0", VT_I4, 1, PARAMFLAG_FIN | PARAMFLAG_FOUT),                                         // 29 Twice
    P(u"Par0", VT_DISPATCH),                                                                      // 30 Keep
    R(VT_DISPATCH),                                                                               // 31 Parent
    R(VT_UI1, 2),                                                                                 // 32 Text
    P(u"Par0", VT_INT),                                                                           // 33 Throw
    P(u"Par0", VT_VARIANT), R(VT_VARIANT),                                                        // 34 Echo
    P(u"Par0", VT_BSTR), P(u"Par1", VT_CY), P(u"Par2", VT_DECIMAL), P(u"Par3", VT_DATE),          // 36 Money
    P(u"Par0", VT_VOID, 1), R(VT_VOID, 2),                                                        // 40 Address
};

// Member ids run from 1 in declaration order, so ids such as 99 or DISPID_VALUE name no member.
enum : MEMBERID {
    kAdd = 1, kMany, kNarrow, kWide, kTwice, kKeep, kParent, kText, kFail, kThrow, kEcho, kMoney, kAddress
};

// Builds a function entry from its name, member id, first parameter index and parameter count; the
// remaining fields stay 0.
constexpr StaticFunc F(const char16_t* name, MEMBERID id, uint32_t firstParam, uint16_t count)
{
    return {S(name), 0, id, firstParam, count, 0, 0, 0};
}
// The entries follow ITest's declaration order, which the vtable-slot test relies on.
constexpr StaticFunc kFuncs[] = {
    F(u"Add", kAdd, 0, 3),          F(u"Many", kMany, 3, 18),     F(u"Narrow", kNarrow, 21, 5),
    F(u"Wide", kWide, 26, 3),       F(u"Twice", kTwice, 29, 1),   F(u"Keep", kKeep, 30, 1),
    F(u"Parent", kParent, 31, 1),   F(u"Text", kText, 32, 1),     F(u"Fail", kFail, 33, 0),
    F(u"Throw", kThrow, 33, 1),     F(u"Echo", kEcho, 34, 2),     F(u"Money", kMoney, 36, 4),
    F(u"Address", kAddress, 40, 2),
};
constexpr uint32_t kFuncCount = sizeof kFuncs / sizeof kFuncs[0];

// One dispatch type that holds all kFuncCount functions.
constexpr StaticType kTypes[] = {{ITest::iid, S(u"ITest"), 0, TKIND_DISPATCH, 0x1140, 0, kFuncCount, 0, 0}};
constexpr uint32_t kTypesByGuid[] = {0};
constexpr StaticNameEntry kNames[] = {{0, 0}};  // the library-wide index plays no part here
// add, address, echo, fail, keep, many, money, narrow, parent, text, throw, twice, wide
constexpr uint16_t kFuncsByName[] = {0, 12, 10, 8, 5, 1, 11, 2, 6, 7, 9, 4, 3};
// The ids rise from 1 in the same order as kFuncs, so the id index is the identity.
constexpr uint16_t kFuncsById[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Ties the string pool, type, function and parameter tables and both function indexes into one
// library named "Tests".
constexpr StaticTypeLibData kLibrary = {
    kStrings, S(u"Tests"), 0, {0x9C2D0E50, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}}, 1, 0, 0, 0, 0, 0,
    kTypes, 1, kFuncs, kFuncCount, kParams, nullptr, kTypesByGuid, kNames, 0, kFuncsByName, kFuncsById};

// ---- Helpers ---------------------------------------------------------------------------------------------
// A VARIANT of type vt whose pointer-sized value is `byref` (also used for BSTRs and objects).
VARIANT Of(VARTYPE vt, void* byref)
{
    VARIANT r;
    // VariantInit runs first, so the fields other than vt and the union start from a known state.
    VariantInit(&r);
    r.vt = vt;
    r.byref = byref;
    return r;
}
VARIANT I4(LONG v)
{
    VARIANT r = Of(VT_I4, nullptr);
    r.lVal = v;
    return r;
}
VARIANT R8(double v)
{
    VARIANT r = Of(VT_R8, nullptr);
    r.dblVal = v;
    return r;
}
// The BSTR becomes the fixture's to free once it is passed to call.
VARIANT Text(const char16_t* s) { return Of(VT_BSTR, SysAllocString(s)); }

class Invoke : public ::testing::Test {
protected:
    // The table is registered once for the suite under a path, and each test loads the library by
    // that path.
    static void SetUpTestSuite() { ASSERT_EQ(RegisterEmbeddedTypeLib(u"/opt/test/libinvoke.so", &kLibrary), S_OK); }
    static void TearDownTestSuite() { UnregisterEmbeddedTypeLib(u"/opt/test/libinvoke.so"); }

    void SetUp() override
    {
        // Each test takes its own ITypeInfo for type 0, ITest, and drops the library reference
        // straight away.
        ITypeLib* lib = nullptr;
        ASSERT_EQ(LoadTypeLib(u"/opt/test/libinvoke.so", &lib), S_OK);
        ASSERT_EQ(lib->GetTypeInfo(0, &info), S_OK);
        lib->Release();
        VariantInit(&result);
    }
    void TearDown() override
    {
        clear();
        info->Release();
    }

    void clear()
    {
        // Frees what the last call left behind: the result and every argument, with any BSTRs or
        // object references they hold.
        VariantClear(&result);
        for (VARIANT& v : args)
            VariantClear(&v);
        args.clear();
    }

    // Calls `id` with `in` in declaration order (first parameter first), as a host lays them out. The
    // fixture owns the arguments (and the result) from then on, until the next call.
    HRESULT call(MEMBERID id, std::vector<VARIANT> in, WORD flags = DISPATCH_METHOD, bool wantResult = true)
    {
        clear();
        // rgvarg holds the last argument first, so in is reversed: for {a, b}, b lands in args[0]
        // and a in args[1]. argErr therefore counts from the end; with two arguments, argErr 1
        // names the first parameter.
        args.assign(in.rbegin(), in.rend());
        DISPPARAMS params = {args.data(), nullptr, static_cast<UINT>(args.size()), 0};
        // excep is cleared and argErr is set to 12345, so a test can tell whether Invoke wrote
        // them.
        excep = {};
        argErr = 12345;
        // object is passed as ITest*, the pointer whose vtable the table describes.
        return info->Invoke(static_cast<ITest*>(&object), id, flags, &params, wantResult ? &result : nullptr,
                            &excep, &argErr);
    }

    ITypeInfo* info = nullptr;
    TestObject object;
    std::vector<VARIANT> args;  // rgvarg of the last call, cleared at the end
    VARIANT result;
    EXCEPINFO excep = {};
    UINT argErr = 0;
};

// ---- Calls that succeed --------------------------------------------------------------------------------------
TEST_F(Invoke, TheTableMatchesTheCompiledVirtualTable)
{
    // Each member's slot in kFuncs order; its FUNCDESC must give oVft as that slot times the
    // pointer size.
    const std::ptrdiff_t slots[] = {
        StaticVtableSlot(&ITest::Add),    StaticVtableSlot(&ITest::Many),   StaticVtableSlot(&ITest::Narrow),
        StaticVtableSlot(&ITest::Wide),   StaticVtableSlot(&ITest::Twice),  StaticVtableSlot(&ITest::Keep),
        StaticVtableSlot(&ITest::Parent), StaticVtableSlot(&ITest::Text),   StaticVtableSlot(&ITest::Fail),
        StaticVtableSlot(&ITest::Throw),  StaticVtableSlot(&ITest::Echo),   StaticVtableSlot(&ITest::Money),
        StaticVtableSlot(&ITest::Address)};
    for (UINT i = 0; i < kFuncCount; ++i) {
        FUNCDESC* desc = nullptr;
        ASSERT_EQ(info->GetFuncDesc(i, &desc), S_OK);
        EXPECT_EQ(desc->oVft, slots[i] * static_cast<std::ptrdiff_t>(sizeof(void*))) << "member " << i;
        info->ReleaseFuncDesc(desc);
    }
}

TEST_F(Invoke, IntegerArgumentsAndResult)
{
    ASSERT_EQ(call(kAdd, {I4(40), I4(2)}), S_OK);
    EXPECT_EQ(result.vt, VT_INT) << "a result keeps its declared type";
    EXPECT_EQ(result.intVal, 42);
    // METHOD together with PROPERTYGET, as script hosts ask, still calls the method.
    ASSERT_EQ(call(kAdd, {I4(-5), I4(3)}, DISPATCH_METHOD | DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(result.intVal, -2);
}

// Integer and boolean arguments for an INT parameter: a value the parameter's range holds arrives as it
// is (VARIANT_TRUE as -1), an unsigned one of the same width keeps its bits as the conversion does; one out
// of range is refused, naming the argument's place in rgvarg.
TEST_F(Invoke, IntegerArgumentsOfOtherIntegerTypes)
{
    struct Case {
        VARTYPE vt;
        int64_t value;  // written over the whole value field: each type reads its own low bytes
        HRESULT expected;
        int passed;
    };
    // VT_UI4 0x80000000 is out of INT's range but keeps its bits and arrives as INT32_MIN. VT_I8
    // 2^32 and VT_UI8 with every bit set do not fit and are refused.
    const Case cases[] = {
        {VT_BOOL, VARIANT_TRUE, S_OK, -1},        {VT_BOOL, VARIANT_FALSE, S_OK, 0},
        {VT_I1, -128, S_OK, -128},                {VT_UI1, 255, S_OK, 255},
        {VT_I2, -32768, S_OK, -32768},            {VT_UI2, 65535, S_OK, 65535},
        {VT_UI4, 0x7FFFFFFF, S_OK, 0x7FFFFFFF},   {VT_UINT, 7, S_OK, 7},
        {VT_I8, INT32_MIN, S_OK, INT32_MIN},      {VT_UI8, 12, S_OK, 12},
        {VT_UI4, 0x80000000, S_OK, INT32_MIN},
        {VT_I8, INT64_C(0x100000000), DISP_E_TYPEMISMATCH, 0},
        {VT_UI8, -1, DISP_E_TYPEMISMATCH, 0},
    };
    for (const Case& c : cases) {
        VARIANT arg = I4(0);
        arg.vt = c.vt;
        arg.llVal = c.value;
        EXPECT_EQ(call(kAdd, {arg, I4(1)}), c.expected) << "type " << c.vt << ", value " << c.value;
        if (c.expected == S_OK)
            EXPECT_EQ(result.intVal, c.passed + 1) << "type " << c.vt;
        else
            EXPECT_EQ(argErr, 1u) << "type " << c.vt;
    }
}

TEST_F(Invoke, RegisterAndStackArgumentsOfEveryWidth)
{
    std::vector<VARIANT> in;
    // An even i below 14 gives I4 -(i+1)×1000 (i = 0 gives -1000), i = 14 gives the 64-bit
    // integer, and every other i gives R8 i + 0.25 (i = 1 gives 1.25). Positions 3 and 16 are
    // FLOAT parameters, and 3.25 and 16.25 are exact in a float.
    for (int i = 0; i < 18; ++i) {
        if (i == 14) {  // the 64-bit integer, beyond 32 bits
            VARIANT v = I4(0);
            v.vt = VT_I8;
            v.llVal = -0x123456789LL;
            in.push_back(v);
        } else {
            in.push_back(i % 2 == 0 && i < 14 ? I4(-(i + 1) * 1000) : R8(i + 0.25));
        }
    }
    ASSERT_EQ(call(kMany, in), S_OK);
    EXPECT_EQ(object.ints, (std::vector<int64_t>{-1000, -3000, -5000, -7000, -9000, -11000, -13000, -0x123456789LL}));
    EXPECT_EQ(object.floats,
              (std::vector<double>{1.25, 3.25, 5.25, 7.25, 9.25, 11.25, 13.25, 15.25, 16.25, 17.25}));
}

TEST_F(Invoke, NarrowIntegersAreConvertedAndExtended)
{
    // The fifth parameter is VARIANT_BOOL, so I4(-1) arrives as VARIANT_TRUE.
    ASSERT_EQ(call(kNarrow, {I4(-1), I4(-32768), I4(255), I4(65535), I4(-1)}), S_OK);
    EXPECT_EQ(object.ints, (std::vector<int64_t>{-1, -32768, 255, 65535, -1}));
    ASSERT_EQ(call(kNarrow, {I4(127), I4(32767), I4(0), I4(0), I4(0)}), S_OK);
    EXPECT_EQ(object.ints, (std::vector<int64_t>{127, 32767, 0, 0, 0}));
}

TEST_F(Invoke, SixtyFourBitIntegersAndSingles)
{
    VARIANT big = I4(0), huge = I4(0);
    big.vt = VT_I8;
    big.llVal = INT64_MIN + 7;
    huge.vt = VT_UI8;
    huge.ullVal = UINT64_MAX - 1;
    VARIANT single = I4(0);
    single.vt = VT_R4;
    single.fltVal = -1.5f;
    // The arguments already have the exact declared types, so they pass without conversion.
    ASSERT_EQ(call(kWide, {big, single, huge}), S_OK);
    EXPECT_EQ(object.ints[0], INT64_MIN + 7);
    EXPECT_EQ(object.wide, UINT64_MAX - 1);
    EXPECT_EQ(object.floats, (std::vector<double>{-1.5}));
    // The same through conversion: text and a double.
    ASSERT_EQ(call(kWide, {Text(u"-8589934592"), R8(0.5), I4(6)}), S_OK);
    EXPECT_EQ(object.ints[0], -8589934592LL);
    EXPECT_EQ(object.floats, (std::vector<double>{0.5}));
    EXPECT_EQ(object.wide, 6u);
}

TEST_F(Invoke, ConversionsUseTemporariesAndLeaveTheCallersValues)
{
    // " 12" converts to 12 and 2.5 converts to 2, so the sum is 14. Afterwards args, in reversed
    // order, still hold the BSTR at [1] and the double at [0].
    ASSERT_EQ(call(kAdd, {Text(u" 12"), R8(2.5)}), S_OK);
    EXPECT_EQ(result.intVal, 14) << "2.5 rounds to even";
    EXPECT_EQ(args[1].vt, VT_BSTR);
    EXPECT_EQ(std::u16string(args[1].bstrVal), u" 12");
    EXPECT_EQ(args[0].vt, VT_R8);
    EXPECT_EQ(args[0].dblVal, 2.5);

    // A by-reference argument to a by-value parameter is read through.
    LONG value = 30;
    ASSERT_EQ(call(kAdd, {Of(VT_BYREF | VT_I4, &value), I4(1)}), S_OK);
    EXPECT_EQ(result.intVal, 31);
    EXPECT_EQ(value, 30);
}

TEST_F(Invoke, ByReferenceArgumentsAreWrittenThrough)
{
    LONG value = 21;
    // The [in, out] LONG* parameter receives the caller's LONG through VT_BYREF, so 21 becomes 42
    // in place.
    ASSERT_EQ(call(kTwice, {Of(VT_BYREF | VT_I4, &value)}), S_OK);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(result.vt, VT_EMPTY) << "no retval: an empty result";

    // Through a VARIANT passed by reference, the member writes into that VARIANT.
    VARIANT held = I4(5);
    // held already holds a VT_I4, so the member doubles its lVal in place.
    ASSERT_EQ(call(kTwice, {Of(VT_BYREF | VT_VARIANT, &held)}), S_OK);
    EXPECT_EQ(held.vt, VT_I4);
    EXPECT_EQ(held.lVal, 10);

    // A plain value goes through a temporary: the caller's VARIANT is not written.
    ASSERT_EQ(call(kTwice, {I4(7)}), S_OK);
    // args[0] still holds 7. calls is 3, one for each of the three calls.
    EXPECT_EQ(args[0].lVal, 7);
    EXPECT_EQ(object.calls, 3);
}

TEST_F(Invoke, ObjectArgumentsKeepTheirReferenceCounts)
{
    CountingDispatch target, notDispatch(false);
    // Each argument holds one reference of its own, which clear releases.
    auto object_ = [](VARTYPE vt, IDispatch* p) {
        VARIANT v = Of(vt, p);
        p->AddRef();  // the argument holds its own reference
        return v;
    };
    ASSERT_EQ(call(kKeep, {object_(VT_DISPATCH, &target)}), S_OK);
    EXPECT_EQ(object.kept, &target);
    // The count is 2, the test's and the argument's: neither Keep nor Invoke keeps a further one.
    EXPECT_EQ(target.refs(), 2u) << "the test's and the argument's";
    object.kept = nullptr;
    // For a VT_UNKNOWN argument, Invoke asks the object for IDispatch, passes that pointer, then
    // releases the reference the query added.
    ASSERT_EQ(call(kKeep, {object_(VT_UNKNOWN, &target)}), S_OK);
    EXPECT_EQ(object.kept, &target) << "asked for IDispatch";
    EXPECT_EQ(target.refs(), 2u) << "the temporary reference was released";
    // An object that yields no IDispatch is refused, naming argument 0. After clear, each count is
    // back to the test's own 1.
    EXPECT_EQ(call(kKeep, {object_(VT_UNKNOWN, &notDispatch)}), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 0u);
    clear();
    EXPECT_EQ(target.refs(), 1u);
    EXPECT_EQ(notDispatch.refs(), 1u);
}

TEST_F(Invoke, ObjectResultsHandOverTheirReference)
{
    CountingDispatch parent;
    object.parent = &parent;
    // The reference Parent adds moves into result, so the count is 2 until VariantClear drops it.
    ASSERT_EQ(call(kParent, {}), S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    EXPECT_EQ(result.pdispVal, &parent);
    EXPECT_EQ(parent.refs(), 2u);
    VariantClear(&result);
    EXPECT_EQ(parent.refs(), 1u);

    ASSERT_EQ(call(kParent, {}, DISPATCH_METHOD, false), S_OK);
    EXPECT_EQ(parent.refs(), 1u) << "with no result VARIANT the reference is released";
    EXPECT_EQ(object.calls, 2);
    clear();
}

TEST_F(Invoke, PointerResultsAreByReference)
{
    // The CHAR** result comes back as VT_BYREF | VT_UI1 holding the member's pointer unchanged.
    ASSERT_EQ(call(kText, {}), S_OK);
    EXPECT_EQ(result.vt, VT_BYREF | VT_UI1);
    EXPECT_EQ(result.pbVal, reinterpret_cast<const BYTE*>(kMemberText));

    // An untyped pointer takes any by-reference argument and comes back as a byte reference.
    double target = 0;
    ASSERT_EQ(call(kAddress, {Of(VT_BYREF | VT_R8, &target)}), S_OK);
    EXPECT_EQ(result.vt, VT_BYREF | VT_UI1);
    EXPECT_EQ(result.byref, &target);
    // A by-value I4 is no pointer, so the untyped pointer parameter refuses it.
    EXPECT_EQ(call(kAddress, {I4(1)}), DISP_E_TYPEMISMATCH);
}

TEST_F(Invoke, VariantsAndOtherAutomationValues)
{
    ASSERT_EQ(call(kEcho, {Text(u"round trip")}), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(result.bstrVal), u"round trip");

    VARIANT amount = I4(0), exact = I4(0), when = R8(45000.75);
    amount.vt = VT_CY;
    amount.cyVal.int64 = -123456789012345LL;
    // VarDecFromI8 stores the magnitude in Lo64 and the sign as DECIMAL_NEG; with scale 3 the
    // value is -987654321.012.
    VarDecFromI8(-987654321012LL, &exact.decVal);
    exact.decVal.scale = 3;
    exact.vt = VT_DECIMAL;
    when.vt = VT_DATE;
    ASSERT_EQ(call(kMoney, {Text(u"paid"), amount, exact, when}), S_OK);
    EXPECT_EQ(object.text, u"paid");
    EXPECT_EQ(object.ints, (std::vector<int64_t>{-123456789012345LL, 987654321012LL, 3, DECIMAL_NEG}));
    EXPECT_EQ(object.floats, (std::vector<double>{45000.75}));

    // Converted into the declared automation types.
    ASSERT_EQ(call(kMoney, {I4(5), I4(2), I4(-3), R8(1.5)}), S_OK);
    EXPECT_EQ(object.text, u"5");
    EXPECT_EQ(object.ints, (std::vector<int64_t>{20000, 3, 0, DECIMAL_NEG}));
    EXPECT_EQ(object.floats, (std::vector<double>{1.5}));
}

TEST_F(Invoke, NamedArgumentsArePlacedByParameterIndex)
{
    // Par1 named (rgvarg[0]), Par0 positional (last entry).
    VARIANT in[] = {I4(100), I4(7)};
    DISPID named[] = {1};
    // With one named argument, rgvarg[0] = 100 goes to Par1 and the remaining rgvarg[1] = 7 goes
    // to Par0, giving 107.
    DISPPARAMS params = {in, named, 2, 1};
    ASSERT_EQ(info->Invoke(static_cast<ITest*>(&object), kAdd, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(result.intVal, 107);

    DISPID both[] = {1, 0};
    params = {in, both, 2, 2};
    ASSERT_EQ(info->Invoke(static_cast<ITest*>(&object), kAdd, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(result.intVal, 107);

    UINT argErr = 99;
    // DISPID 2 is the retval's index, so it is refused and argErr 1 names rgvarg[1].
    DISPID wrong[] = {1, 2};
    params = {in, wrong, 2, 2};
    EXPECT_EQ(info->Invoke(static_cast<ITest*>(&object), kAdd, DISPATCH_METHOD, &params, &result, nullptr, &argErr),
              DISP_E_PARAMNOTFOUND) << "the retval cannot be named";
    EXPECT_EQ(argErr, 1u);
    // Naming one index twice is refused. calls is 2 because only the first two calls were
    // accepted.
    DISPID twice[] = {0, 0};
    params = {in, twice, 2, 2};
    EXPECT_EQ(info->Invoke(static_cast<ITest*>(&object), kAdd, DISPATCH_METHOD, &params, &result, nullptr, &argErr),
              DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(object.calls, 2);
}

// ---- Calls that fail ---------------------------------------------------------------------------------------
TEST_F(Invoke, RefusedCallsReachNoMember)
{
    struct Case {
        const char* what;
        MEMBERID id;
        WORD flags;
        std::vector<VARIANT> in;
        HRESULT hr;
        UINT argErr;  // 12345: left alone
    } cases[] = {
        {"unknown DISPID", 99, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND, 12345},
        {"DISPID of another interface's member", DISPID_VALUE, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND, 12345},
        {"property get", kAdd, DISPATCH_PROPERTYGET, {I4(1), I4(2)}, DISP_E_MEMBERNOTFOUND, 12345},
        {"property put", kAdd, DISPATCH_PROPERTYPUT, {I4(1), I4(2)}, DISP_E_MEMBERNOTFOUND, 12345},
        {"too few", kAdd, DISPATCH_METHOD, {I4(1)}, DISP_E_BADPARAMCOUNT, 12345},
        {"too many", kAdd, DISPATCH_METHOD, {I4(1), I4(2), I4(3)}, DISP_E_BADPARAMCOUNT, 12345},
        {"retval passed", kText, DISPATCH_METHOD, {I4(1)}, DISP_E_BADPARAMCOUNT, 12345},
        {"second argument not a number", kAdd, DISPATCH_METHOD, {I4(1), Text(u"abc")}, DISP_E_TYPEMISMATCH, 0},
        {"first argument not a number", kAdd, DISPATCH_METHOD, {Text(u"x"), I4(2)}, DISP_E_TYPEMISMATCH, 1},
        {"out of range", kNarrow, DISPATCH_METHOD, {I4(0), I4(0), I4(256), I4(0), I4(0)}, DISP_E_TYPEMISMATCH, 2},
        {"byref of another type", kTwice, DISPATCH_METHOD, {Text(u"2x")}, DISP_E_TYPEMISMATCH, 0},
        {"null by-reference value", kAdd, DISPATCH_METHOD, {Of(VT_BYREF | VT_I2, nullptr), I4(1)},
         DISP_E_TYPEMISMATCH, 1},
        {"null by-reference object", kKeep, DISPATCH_METHOD, {Of(VT_BYREF | VT_UNKNOWN, nullptr)},
         DISP_E_TYPEMISMATCH, 0},
    };
    // Every case must fail before a member runs and leave result empty. argErr counts in rgvarg
    // order: the second of two arguments is 0, and Narrow's third of five is 2.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(call(c.id, c.in, c.flags), c.hr);
        EXPECT_EQ(argErr, c.argErr);
        EXPECT_EQ(result.vt, VT_EMPTY);
    }
    EXPECT_EQ(object.calls, 0);
}

TEST_F(Invoke, InvalidCallsAreRejected)
{
    VARIANT in[] = {I4(1), I4(2)};
    // Three named DISPIDs for only two arguments.
    DISPID named[] = {0, 1, 2};
    DISPPARAMS params = {in, named, 2, 3};
    EXPECT_EQ(info->Invoke(static_cast<ITest*>(&object), kAdd, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
              E_INVALIDARG) << "more named than total arguments";
    // That check comes first: neither an unknown member nor a property access hides it.
    EXPECT_EQ(info->Invoke(static_cast<ITest*>(&object), 99, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(info->Invoke(static_cast<ITest*>(&object), kAdd, DISPATCH_PROPERTYGET, &params, &result, nullptr,
                           nullptr),
              E_INVALIDARG);
    // A null object, a null DISPPARAMS and a null rgvarg with a count of 2 are each refused.
    params = {in, nullptr, 2, 0};
    EXPECT_EQ(info->Invoke(nullptr, kAdd, DISPATCH_METHOD, &params, &result, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(info->Invoke(static_cast<ITest*>(&object), kAdd, DISPATCH_METHOD, nullptr, &result, nullptr, nullptr),
              E_INVALIDARG);
    params = {nullptr, nullptr, 2, 0};
    EXPECT_EQ(info->Invoke(static_cast<ITest*>(&object), kAdd, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(object.calls, 0);
}

TEST_F(Invoke, MemberFailuresAndExceptionsBecomeDispatchExceptions)
{
    // A failing HRESULT from the member becomes DISP_E_EXCEPTION, with the member's code in scode
    // and no description.
    EXPECT_EQ(call(kFail, {}), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, E_ACCESSDENIED);
    EXPECT_EQ(excep.bstrDescription, nullptr);
    EXPECT_EQ(call(kThrow, {I4(0)}), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, E_OUTOFMEMORY) << "std::bad_alloc";
    EXPECT_EQ(call(kThrow, {I4(1)}), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, E_FAIL) << "any other exception";
    EXPECT_EQ(result.vt, VT_EMPTY);

    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    // Without an EXCEPINFO the result is still DISP_E_EXCEPTION. calls is 4 because all four calls
    // reached a member.
    EXPECT_EQ(info->Invoke(static_cast<ITest*>(&object), kFail, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_EXCEPTION) << "without EXCEPINFO";
    EXPECT_EQ(object.calls, 4);
}

TEST(InvokeThreads, FirstCallsFromManyThreadsAtOnce)
{
    // A fresh library, so the threads race to prepare the same member.
    ASSERT_EQ(RegisterEmbeddedTypeLib(u"/opt/test/libinvoke-threads.so", &kLibrary), S_OK);
    ITypeLib* lib = nullptr;
    ASSERT_EQ(LoadTypeLib(u"/opt/test/libinvoke-threads.so", &lib), S_OK);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(lib->GetTypeInfo(0, &info), S_OK);
    // Each thread has its own object and counts any failed call or any sum other than t + i.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            TestObject object;
            for (int i = 0; i < 200; ++i) {
                VARIANT in[] = {I4(i), I4(t)};
                DISPPARAMS params = {in, nullptr, 2, 0};
                VARIANT result;
                VariantInit(&result);
                if (info->Invoke(static_cast<ITest*>(&object), kAdd, DISPATCH_METHOD, &params, &result, nullptr,
                                 nullptr) != S_OK ||
                    result.intVal != t + i)
                    ++wrong;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
    // Released only after every thread has joined, since all of them share info.
    info->Release();
    lib->Release();
    UnregisterEmbeddedTypeLib(u"/opt/test/libinvoke-threads.so");
}

}  // namespace
