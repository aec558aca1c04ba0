// A static type library over a small hand-written table, read through every ITypeLib and ITypeInfo2 call
// a host makes, and found by LoadTypeLib through the path it was registered under.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "com.h"
#include "oleauto.h"
#include "statictypelib.h"
#include "support/static_tables.h"

namespace test_typelib {

// ---- The table: two dual interfaces, twelve members ----------------------------------------------------
constexpr char16_t kStrings[] =
    u"\0TestLib\0Types for the tests\0IFirst\0ISecond\0Count\0SetName\0Parent\0data\0Move\0Swap\0Value\0"
    u"Name\0Clear\0Add\0Ready\0Par0\0Par1\0RetPar\0Qt\0first\0Moves it";

// Turns a word into its position in kStrings, so every name and doc field in the tables below is
// an offset into that one pool. A word given here is meant to occur in kStrings with the same
// spelling.
constexpr StaticStr S(const char16_t* word) { return PoolOffset(kStrings, word); }

constexpr GUID kLibid = {0x5E3C1B20, 0x4A11, 0x4B2C, {0x9D, 0x01, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};
constexpr GUID kFirstIid = {0xAAAA0001, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};
// kSecondIid's first field, 0x11110002, is below kFirstIid's 0xAAAA0001, which is why kTypesByGuid
// lists ISecond before IFirst.
constexpr GUID kSecondIid = {0x11110002, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x02}};
// kUnknownIid differs from kFirstIid only in its last byte, so the failing lookup in
// FindsTypesByGuid shows that a GUID must match in full.
constexpr GUID kUnknownIid = {0xAAAA0001, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x03}};
// kQtData's first field, 0x2E1F0A10, orders it before kOtherData's 0x7A000000, giving the
// Qt-then-other order of IFirst's two custom data rows.
constexpr GUID kQtData = {0x2E1F0A10, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66}};
constexpr GUID kOtherData = {0x7A000000, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 0x07}};

// Short aliases for the parameter flag column. RETVAL carries both FOUT and FRETVAL.
constexpr uint8_t IN = PARAMFLAG_FIN, OUT = PARAMFLAG_FOUT, RETVAL = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;

// Each row holds a name, a base type, a pointer depth and flags. The depth is the number of VT_PTR
// levels around the base type: row 3 (UI1, depth 2) reads back as "PTR PTR UI1", and row 1 (BSTR,
// depth 0) as plain "BSTR". A function takes a run of consecutive rows, so its parameters must be
// adjacent and in order.
constexpr StaticParam kParams[] = {
    {S(u"RetPar"), VT_I4, 1, RETVAL},        // 0  IFirst.Count
    {S(u"Par0"), VT_BSTR, 0, IN},            // 1  IFirst.SetName
    {S(u"RetPar"), VT_DISPATCH, 1, RETVAL},  // 2  IFirst.Parent
    {S(u"RetPar"), VT_UI1, 2, RETVAL},       // 3  IFirst.data
    {S(u"Par0"), VT_I4, 0, IN},              // 4  IFirst.Move
    {S(u"Par1"), VT_I4, 0, IN},              // 5
    {S(u"Par0"), VT_I4, 1, IN | OUT},        // 6  IFirst.Swap
    {S(u"RetPar"), VT_VARIANT, 1, RETVAL},   // 7  IFirst.Value
    {S(u"RetPar"), VT_BSTR, 1, RETVAL},      // 8  ISecond.Name
    {S(u"RetPar"), VT_I4, 1, RETVAL},        // 9  ISecond.Count
    {S(u"Par0"), VT_DISPATCH, 0, IN},        // 10 ISecond.Add
    {S(u"Par1"), VT_I2, 0, IN},              // 11
    {S(u"RetPar"), VT_BOOL, 1, RETVAL},      // 12 ISecond.Ready
};

// kRun is a base for member ids. Ids are unique only within one interface, so IFirst and ISecond
// both use kRun + 0 to kRun + 4 for different members.
constexpr MEMBERID kRun = 0x0D001000;
// Each row holds a name, a doc, a member id, the first row in kParams, a parameter count, function
// flags, the first row in kCustData and a custom data count. IFirst's Count points at
// kCustData[3], its Qt entry. ISecond's Clear starts at row 10 with zero parameters, so it shares
// that start with Add without owning any rows. Each type's functions are a contiguous slice of
// this array, given by kTypes.
constexpr StaticFunc kFuncs[] = {
    // IFirst
    {S(u"Count"), 0, kRun + 0, 0, 1, 0, 3, 1},
    {S(u"SetName"), 0, kRun + 1, 1, 1, 0, 0, 0},
    {S(u"Parent"), 0, kRun + 2, 2, 1, FUNCFLAG_FHIDDEN, 0, 0},
    {S(u"data"), 0, kRun + 3, 3, 1, 0, 0, 0},
    {S(u"Move"), S(u"Moves it"), kRun + 4, 4, 2, 0, 0, 0},
    {S(u"Swap"), 0, kRun + 5, 6, 1, 0, 0, 0},
    {S(u"Value"), 0, DISPID_VALUE, 7, 1, 0, 0, 0},
    // ISecond
    {S(u"Name"), 0, kRun + 4, 8, 1, 0, 0, 0},
    {S(u"Count"), 0, kRun + 1, 9, 1, 0, 0, 0},
    {S(u"Clear"), 0, kRun + 2, 10, 0, 0, 0, 0},
    {S(u"Add"), 0, kRun + 0, 10, 2, 0, 0, 0},
    {S(u"Ready"), 0, kRun + 3, 12, 1, 0, 0, 0},
};

// Library: Qt. IFirst: Qt, other (sorted by GUID). IFirst.Count: Qt.
constexpr StaticCustData kCustData[] = {
    {kQtData, S(u"Qt")}, {kQtData, S(u"Qt")}, {kOtherData, S(u"first")}, {kQtData, S(u"Qt")}};

// Each row holds a GUID, a name, a doc, a kind, type flags, the first function, a function count,
// the first custom data row and a custom data count. 0x1140 is TYPEFLAG_FDISPATCHABLE (0x1000),
// TYPEFLAG_FOLEAUTOMATION (0x100) and TYPEFLAG_FDUAL (0x40) together. IFirst's custom data is rows
// 1 and 2, since the library's own data is row 0.
constexpr StaticType kTypes[] = {
    {kFirstIid, S(u"IFirst"), S(u"Types for the tests"), TKIND_DISPATCH, 0x1140, 0, 7, 1, 2},
    {kSecondIid, S(u"ISecond"), 0, TKIND_DISPATCH, 0x1140, 7, 5, 0, 0},
};

// Type indexes ordered by GUID, for GetTypeInfoOfGuid. The order of kTypes itself is what
// GetTypeInfo indexes and what GetContainingTypeLib reports.
constexpr uint32_t kTypesByGuid[] = {1, 0};
// Every type and function name, sorted without regard to case, as (type, kFuncs row) pairs;
// kStaticNoFunc marks a type's own name. The function column is a global kFuncs row, so ISecond's
// Add is 10, not its local 3. The two Count entries sit side by side, which is how FindName
// reports both. Parameter names are absent, so IsName and FindName do not find Par0 or RetPar.
constexpr StaticNameEntry kNames[] = {
    {1, 10}, {1, 9}, {0, 0}, {1, 8}, {0, 3}, {0, kStaticNoFunc}, {1, kStaticNoFunc},
    {0, 4},  {1, 7}, {0, 2}, {1, 11}, {0, 1}, {0, 5}, {0, 6},
};
// Per type, local function indexes sorted by name. IFirst's Count, data, Move, Parent, SetName,
// Swap and Value are 0, 3, 4, 2, 1, 5, 6. ISecond's Add, Clear, Count, Name and Ready are 3, 2, 1,
// 0, 4.
constexpr uint16_t kFuncsByName[] = {0, 3, 4, 2, 1, 5, 6, /* ISecond */ 3, 2, 1, 0, 4};
// Per type, local function indexes sorted by member id. DISPID_VALUE is 0, below kRun, so IFirst's
// Value (6) comes first. In ISecond, Add has kRun + 0 and Name has kRun + 4, giving 3, 1, 2, 4, 0,
// so GetFuncIndexOfMemId(kRun + 0) returns 3.
constexpr uint16_t kFuncsById[] = {6, 0, 1, 2, 3, 4, 5, /* ISecond */ 3, 1, 2, 4, 0};

// Ties the tables together: the pool, name, doc, GUID, version 1.2, lcid and flags, then the
// library's custom data slice (starting at row 0, one row), then each table with its count. The
// counts 2, 12 and 14 must match the sizes of kTypes, kFuncs and kNames.
constexpr StaticTypeLibData kLibrary = {
    kStrings, S(u"TestLib"), S(u"Types for the tests"), kLibid, 1, 2, 0x0409, LIBFLAG_FHASDISKIMAGE, 0, 1,
    kTypes, 2, kFuncs, 12, kParams, kCustData, kTypesByGuid, kNames, 14, kFuncsByName, kFuncsById};

// A registration key only. LoadTypeLib matches this exact string, and a path that differs only in
// case fails.
constexpr char16_t kPath[] = u"/opt/test/libtypes.so";

// ---- Helpers ---------------------------------------------------------------------------------------------
std::u16string take(BSTR s)
{
    // Takes ownership of the BSTR. It copies the string by its stored length, frees it, and turns
    // a null BSTR into "<null>" so a null result fails a string comparison instead of matching
    // empty text.
    std::u16string text = s ? std::u16string(s, SysStringLen(s)) : u"<null>";
    SysFreeString(s);
    return text;
}

// Narrows each UTF-16 unit to a char. It is used only to label failures with the ASCII names the
// tests use.
std::string ascii(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// "PTR PTR UI1" for VT_PTR -> VT_PTR -> VT_UI1.
std::string chain(const TYPEDESC& desc)
{
    // Names for the vartypes these tables use. Any other vartype prints as its number.
    static const std::pair<VARTYPE, const char*> names[] = {
        {VT_PTR, "PTR"}, {VT_I2, "I2"}, {VT_I4, "I4"}, {VT_UI1, "UI1"}, {VT_BSTR, "BSTR"},
        {VT_DISPATCH, "DISPATCH"}, {VT_VARIANT, "VARIANT"}, {VT_BOOL, "BOOL"}, {VT_HRESULT, "HRESULT"}};
    std::string text;
    // Follows lptdesc only while the current node is VT_PTR, so the walk stops after the first
    // non-pointer type.
    for (const TYPEDESC* d = &desc; d; d = d->vt == VT_PTR ? d->lptdesc : nullptr) {
        std::string name = std::to_string(d->vt);
        for (auto& [vt, n] : names)
            if (vt == d->vt)
                name = n;
        // VT_PTR over VT_I4 builds "PTR" and then "PTR I4".
        text += (text.empty() ? "" : " ") + name;
    }
    return text;
}

// Registers the library once for the suite and loads it again for each test, so each test starts
// with its own references to the library and both type infos.
class TypeLib : public ::testing::Test {
protected:
    // Runs before any SetUp, so the path is registered before it is loaded. TearDownTestSuite
    // unregisters it after the last test.
    static void SetUpTestSuite() { ASSERT_EQ(RegisterEmbeddedTypeLib(kPath, &kLibrary), S_OK); }
    static void TearDownTestSuite() { ASSERT_EQ(UnregisterEmbeddedTypeLib(kPath), S_OK); }

    void SetUp() override
    {
        ASSERT_EQ(LoadTypeLib(kPath, &lib), S_OK);
        // These casts rely on the returned object answering ITypeInfo2 on its ITypeInfo pointer.
        // TypeInfosShareTheLibrarysReferenceCount checks this with QueryInterface.
        ASSERT_EQ(lib->GetTypeInfo(0, reinterpret_cast<ITypeInfo**>(&first)), S_OK);
        ASSERT_EQ(lib->GetTypeInfo(1, reinterpret_cast<ITypeInfo**>(&second)), S_OK);
    }
    void TearDown() override
    {
        // Releases in the reverse order of acquisition.
        second->Release();
        first->Release();
        lib->Release();
    }

    ITypeLib* lib = nullptr;
    ITypeInfo2* first = nullptr;  // the library's objects answer ITypeInfo2 on their ITypeInfo pointer
    ITypeInfo2* second = nullptr;
};

// ---- Finding the library -----------------------------------------------------------------------------------
TEST_F(TypeLib, LoadsOnlyByTheRegisteredPath)
{
    ITypeLib* again = nullptr;
    // A second load of the same path, through LoadTypeLibEx without registration, returns the
    // object already loaded in SetUp.
    ASSERT_EQ(LoadTypeLibEx(kPath, REGKIND_NONE, &again), S_OK);
    EXPECT_EQ(again, lib) << "one library object per registration";
    again->Release();

    // Seeded with a non-null value to show that a failed load writes nullptr to the out parameter.
    ITypeLib* other = reinterpret_cast<ITypeLib*>(1);
    EXPECT_EQ(LoadTypeLib(u"/opt/test/libother.so", &other), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(LoadTypeLib(u"/opt/test/LIBTYPES.so", &other), TYPE_E_CANTLOADLIBRARY) << "paths keep case";
    EXPECT_EQ(LoadTypeLib(nullptr, &other), E_INVALIDARG);
    EXPECT_EQ(LoadTypeLib(kPath, nullptr), E_INVALIDARG);
}

// A plain TEST on its own path, so registering and unregistering here leaves the fixture's
// registration of kPath alone.
TEST(TypeLibRegistry, RegistrationIsKeyedByPathAndOutlivedByReferences)
{
    const char16_t* path = u"/opt/test/libshortlived.so";
    ASSERT_EQ(RegisterEmbeddedTypeLib(path, &kLibrary), S_OK);
    // A path can be registered only once. The second attempt fails with ERROR_ALREADY_EXISTS
    // wrapped as an HRESULT.
    EXPECT_EQ(RegisterEmbeddedTypeLib(path, &kLibrary), HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(RegisterEmbeddedTypeLib(nullptr, &kLibrary), E_INVALIDARG);
    EXPECT_EQ(RegisterEmbeddedTypeLib(path, nullptr), E_INVALIDARG);

    ITypeLib* held = nullptr;
    ASSERT_EQ(LoadTypeLib(path, &held), S_OK);
    // Unregistering while held is outstanding removes the path from lookup but leaves the loaded
    // object alive.
    ASSERT_EQ(UnregisterEmbeddedTypeLib(path), S_OK);
    EXPECT_EQ(UnregisterEmbeddedTypeLib(path), TYPE_E_LIBNOTREGISTERED);
    ITypeLib* gone = nullptr;
    EXPECT_EQ(LoadTypeLib(path, &gone), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(held->GetTypeInfoCount(), 2u) << "a held library stays usable after unregistration";
    // held is the last reference, so its release returns 0.
    EXPECT_EQ(held->Release(), 0u);
}

// ---- ITypeLib -------------------------------------------------------------------------------------------
TEST_F(TypeLib, DescribesTheLibrary)
{
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, kLibid);
    EXPECT_EQ(attr->lcid, 0x0409u);
    // Syskind follows the pointer size of the build: SYS_WIN64 for 8-byte pointers, SYS_WIN32
    // otherwise.
    EXPECT_EQ(attr->syskind, sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32);
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 2);
    EXPECT_EQ(attr->wLibFlags, LIBFLAG_FHASDISKIMAGE);
    lib->ReleaseTLibAttr(attr);

    EXPECT_EQ(lib->GetTypeInfoCount(), 2u);
    TYPEKIND kind = TKIND_MAX;
    EXPECT_EQ(lib->GetTypeInfoType(1, &kind), S_OK);
    EXPECT_EQ(kind, TKIND_DISPATCH);
    // Index 2 is one past the library's two types.
    EXPECT_EQ(lib->GetTypeInfoType(2, &kind), TYPE_E_ELEMENTNOTFOUND);
    ITypeInfo* none = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(lib->GetTypeInfo(2, &none), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(none, nullptr);

    BSTR name = nullptr, doc = nullptr, helpFile = nullptr;
    // Seeded with 7 so the zero written by GetDocumentation is visible.
    DWORD context = 7;
    // Index -1 asks for the library's own documentation rather than a type's.
    ASSERT_EQ(lib->GetDocumentation(-1, &name, &doc, &context, &helpFile), S_OK);
    EXPECT_EQ(take(name), u"TestLib");
    EXPECT_EQ(take(doc), u"Types for the tests");
    EXPECT_EQ(context, 0u);
    EXPECT_EQ(helpFile, nullptr);
    // Null context and help file pointers are accepted and skipped.
    ASSERT_EQ(lib->GetDocumentation(1, &name, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(take(name), u"ISecond");
    EXPECT_EQ(doc, nullptr) << "a type without documentation";
    EXPECT_EQ(lib->GetDocumentation(2, &name, nullptr, nullptr, nullptr), TYPE_E_ELEMENTNOTFOUND);
    // -2 is rejected as out of range, while -1 is accepted above.
    EXPECT_EQ(lib->GetDocumentation(-2, &name, nullptr, nullptr, nullptr), TYPE_E_ELEMENTNOTFOUND);
}

TEST_F(TypeLib, FindsTypesByGuid)
{
    // The indexes follow library order, not GUID order. ISecond sorts first in kTypesByGuid but is
    // still reported at index 1.
    for (auto [iid, index] : {std::pair{kFirstIid, 0u}, std::pair{kSecondIid, 1u}}) {
        ITypeInfo* info = nullptr;
        ASSERT_EQ(lib->GetTypeInfoOfGuid(iid, &info), S_OK);
        ITypeLib* container = nullptr;
        UINT at = 99;
        ASSERT_EQ(info->GetContainingTypeLib(&container, &at), S_OK);
        EXPECT_EQ(container, lib);
        EXPECT_EQ(at, index);
        container->Release();
        info->Release();
    }
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(lib->GetTypeInfoOfGuid(kUnknownIid, &info), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(lib->GetTypeInfoOfGuid(kFirstIid, nullptr), E_INVALIDARG);
}

// When IsName finds a name, it rewrites the caller's buffer with the stored spelling. That is why
// asked is passed as a mutable buffer and compared with spelled afterwards.
TEST_F(TypeLib, IsNameMatchesTypeAndMemberNamesIgnoringCaseAndGivesTheStoredSpelling)
{
    struct Case {
        std::u16string asked;
        BOOL found;
        std::u16string spelled;
    } cases[] = {
        {u"ifirst", TRUE, u"IFirst"}, {u"SETNAME", TRUE, u"SetName"}, {u"DATA", TRUE, u"data"},
        {u"Par0", FALSE, u"Par0"},    {u"Sett", FALSE, u"Sett"},      {u"", FALSE, u""},
    };
    // Par0 is a parameter name, which kNames leaves out, and Sett is only a prefix of SetName.
    // Neither matches, and both buffers stay unchanged.
    for (Case& c : cases) {
        // 2 is neither TRUE nor FALSE, so the check proves that IsName wrote the result.
        BOOL found = 2;
        ASSERT_EQ(lib->IsName(c.asked.data(), 0, &found), S_OK);
        EXPECT_EQ(found, c.found) << ascii(c.asked);
        EXPECT_EQ(c.asked, c.spelled);
    }
}

TEST_F(TypeLib, FindNameGivesEveryTypeWithTheName)
{
    ITypeInfo* infos[4] = {};
    MEMBERID ids[4] = {};
    // found goes in as the capacity of infos and ids and comes back as the number of hits.
    USHORT found = 4;
    std::u16string name = u"COUNT";
    // COUNT matches the kNames entries {0, 0} and {1, 8}: IFirst's Count (kRun + 0) and ISecond's
    // Count (kRun + 1).
    ASSERT_EQ(lib->FindName(name.data(), 0, infos, ids, &found), S_OK);
    ASSERT_EQ(found, 2);
    // Both interfaces have a Count member, with their own ids.
    std::vector<std::pair<ITypeInfo*, MEMBERID>> hits = {{infos[0], ids[0]}, {infos[1], ids[1]}};
    // The order of the hits is not fixed, so both sides are sorted before comparing.
    std::sort(hits.begin(), hits.end());
    std::vector<std::pair<ITypeInfo*, MEMBERID>> expected = {{first, kRun + 0}, {second, kRun + 1}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(hits, expected);
    infos[0]->Release();
    infos[1]->Release();

    // A capacity of 1 caps the result at one hit even though two exist, so only one info is
    // released.
    found = 1;
    ASSERT_EQ(lib->FindName(name.data(), 0, infos, ids, &found), S_OK);
    EXPECT_EQ(found, 1) << "no more than asked for";
    infos[0]->Release();

    name = u"isecond";
    found = 4;
    ASSERT_EQ(lib->FindName(name.data(), 0, infos, ids, &found), S_OK);
    ASSERT_EQ(found, 1);
    EXPECT_EQ(infos[0], second);
    // A hit on a type name carries MEMBERID_NIL in place of a member id.
    EXPECT_EQ(ids[0], MEMBERID_NIL);
    infos[0]->Release();

    // Parameter names are not in kNames, so nothing is found, yet the call still returns S_OK.
    name = u"RetPar";
    found = 4;
    ASSERT_EQ(lib->FindName(name.data(), 0, infos, ids, &found), S_OK);
    EXPECT_EQ(found, 0);
}

TEST_F(TypeLib, LibraryCustomData)
{
    ITypeLib2* lib2 = nullptr;
    // Custom data is reached through ITypeLib2, obtained with QueryInterface.
    ASSERT_EQ(lib->QueryInterface(IID_PPV_ARGS(&lib2)), S_OK);
    VARIANT v;
    ASSERT_EQ(lib2->GetCustData(kQtData, &v), S_OK);
    ASSERT_EQ(v.vt, VT_BSTR);
    EXPECT_EQ(take(v.bstrVal), u"Qt");
    // An absent GUID is not an error. The call returns S_OK with a VT_EMPTY variant.
    ASSERT_EQ(lib2->GetCustData(kOtherData, &v), S_OK);
    EXPECT_EQ(v.vt, VT_EMPTY) << "no data for that GUID";

    CUSTDATA all = {};
    // The library's slice is kCustData[0] only. IFirst's rows and Count's row are not counted
    // here.
    ASSERT_EQ(lib2->GetAllCustData(&all), S_OK);
    ASSERT_EQ(all.cCustData, 1u);
    EXPECT_EQ(all.prgCustData[0].guid, kQtData);
    // ClearCustData frees the entries and resets both the count and the pointer, so all can be
    // reused.
    ClearCustData(&all);
    EXPECT_EQ(all.cCustData, 0u);
    EXPECT_EQ(all.prgCustData, nullptr);
    lib2->Release();
}

// ---- ITypeInfo --------------------------------------------------------------------------------------------
TEST_F(TypeLib, TypeAttributesOfADualInterface)
{
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(first->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, kFirstIid);
    EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
    EXPECT_EQ(attr->cFuncs, 7);
    EXPECT_EQ(attr->cVars, 0);
    EXPECT_EQ(attr->cImplTypes, 1);
    // The seven IDispatch slots come first, followed by IFirst's seven functions. ISecond would
    // have 7 + 5.
    EXPECT_EQ(attr->cbSizeVft, (7 + 7) * sizeof(void*));
    EXPECT_EQ(attr->cbAlignment, sizeof(void*));
    EXPECT_EQ(attr->wTypeFlags, TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE);
    // IFirst has no constructor member, so the field is MEMBERID_NIL.
    EXPECT_EQ(attr->memidConstructor, MEMBERID_NIL);
    EXPECT_EQ(attr->lcid, 0x0409u);
    first->ReleaseTypeAttr(attr);

    TYPEKIND kind = TKIND_MAX;
    ULONG flags = 0;
    EXPECT_EQ(second->GetTypeKind(&kind), S_OK);
    EXPECT_EQ(kind, TKIND_DISPATCH);
    EXPECT_EQ(second->GetTypeFlags(&flags), S_OK);
    // Compared with the raw table value; 0x1140 is the same dual, automation and dispatchable set
    // checked for IFirst.
    EXPECT_EQ(flags, 0x1140u);
}

TEST_F(TypeLib, FunctionDescriptions)
{
    struct Case {
        ITypeInfo2* info;
        UINT index;
        MEMBERID memid;
        std::vector<std::pair<std::string, USHORT>> params;  // type chain and flags
        WORD flags;
    } cases[] = {
        {first, 0, kRun + 0, {{"PTR I4", RETVAL}}, 0},
        {first, 1, kRun + 1, {{"BSTR", IN}}, 0},
        {first, 2, kRun + 2, {{"PTR DISPATCH", RETVAL}}, FUNCFLAG_FHIDDEN},
        {first, 3, kRun + 3, {{"PTR PTR UI1", RETVAL}}, 0},
        {first, 4, kRun + 4, {{"I4", IN}, {"I4", IN}}, 0},
        {first, 5, kRun + 5, {{"PTR I4", IN | OUT}}, 0},
        {first, 6, DISPID_VALUE, {{"PTR VARIANT", RETVAL}}, 0},
        {second, 2, kRun + 2, {}, 0},
        {second, 3, kRun + 0, {{"DISPATCH", IN}, {"I2", IN}}, 0},
        {second, 4, kRun + 3, {{"PTR BOOL", RETVAL}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.info == first ? "IFirst " : "ISecond ") << c.index);
        FUNCDESC* desc = nullptr;
        // GetFuncDesc takes a position within the type, not a member id.
        ASSERT_EQ(c.info->GetFuncDesc(c.index, &desc), S_OK);
        EXPECT_EQ(desc->memid, c.memid);
        EXPECT_EQ(desc->funckind, FUNC_PUREVIRTUAL);
        EXPECT_EQ(desc->invkind, INVOKE_FUNC);
        EXPECT_EQ(desc->callconv, CC_STDCALL);
        // Each function's slot follows IDispatch's seven, so index 4 with 8-byte pointers sits at
        // (7 + 4) * 8 = 88.
        EXPECT_EQ(desc->oVft, static_cast<SHORT>((7 + c.index) * sizeof(void*)));
        EXPECT_EQ(desc->cParamsOpt, 0);
        EXPECT_EQ(desc->wFuncFlags, c.flags);
        // Each function here returns HRESULT, and a retval appears as a pointer parameter instead.
        EXPECT_EQ(chain(desc->elemdescFunc.tdesc), "HRESULT");
        ASSERT_EQ(desc->cParams, static_cast<SHORT>(c.params.size()));
        for (size_t i = 0; i < c.params.size(); ++i) {
            // The number of PTRs equals the depth column of the kParams row. For example, Swap's
            // row 6 (depth 1, IN | OUT) gives "PTR I4".
            EXPECT_EQ(chain(desc->lprgelemdescParam[i].tdesc), c.params[i].first) << "parameter " << i;
            EXPECT_EQ(desc->lprgelemdescParam[i].paramdesc.wParamFlags, c.params[i].second) << "parameter " << i;
        }
        c.info->ReleaseFuncDesc(desc);
    }
    FUNCDESC* desc = reinterpret_cast<FUNCDESC*>(1);
    // ISecond has five functions, indexes 0 to 4.
    EXPECT_EQ(second->GetFuncDesc(5, &desc), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(desc, nullptr);
    VARDESC* var = reinterpret_cast<VARDESC*>(1);
    // IFirst has no variables, so index 0 already fails.
    EXPECT_EQ(first->GetVarDesc(0, &var), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(var, nullptr);
}

TEST_F(TypeLib, GetIDsOfNamesIgnoresCaseAndGivesParameterIndexes)
{
    struct Case {
        ITypeInfo2* info;
        std::vector<std::u16string> names;
        HRESULT hr;
        std::vector<MEMBERID> ids;
    } cases[] = {
        {first, {u"move"}, S_OK, {kRun + 4}},
        {first, {u"MOVE", u"par1", u"PAR0"}, S_OK, {kRun + 4, 1, 0}},
        {first, {u"Value"}, S_OK, {DISPID_VALUE}},
        {first, {u"Count", u"RetPar"}, S_OK, {kRun + 0, 0}},
        {second, {u"count"}, S_OK, {kRun + 1}},
        {second, {u"Move", u"Par0"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN, DISPID_UNKNOWN}},
        {first, {u"Move", u"Par0", u"Par2"}, DISP_E_UNKNOWNNAME, {kRun + 4, 0, DISPID_UNKNOWN}},
        {first, {u"Mov"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
    };
    // The first name is the member, and later names are its parameters, mapped to their positions:
    // MOVE, par1, PAR0 give kRun + 4, 1, 0. If the member is unknown, every slot gets
    // DISPID_UNKNOWN. If only a parameter is unknown, the other slots are still filled and the
    // call returns DISP_E_UNKNOWNNAME.
    for (Case& c : cases) {
        SCOPED_TRACE(ascii(c.names[0]));
        std::vector<LPOLESTR> names;
        for (auto& n : c.names)
            names.push_back(n.data());
        // Prefilled with 12345 so each expected value proves its slot was written.
        std::vector<MEMBERID> ids(names.size(), 12345);
        EXPECT_EQ(c.info->GetIDsOfNames(names.data(), static_cast<UINT>(names.size()), ids.data()), c.hr);
        EXPECT_EQ(ids, c.ids);
    }
    MEMBERID id;
    EXPECT_EQ(first->GetIDsOfNames(nullptr, 1, &id), E_INVALIDARG);
}

TEST_F(TypeLib, NamesAndDocumentationOfMembers)
{
    BSTR names[4] = {};
    UINT count = 0;
    // GetNames takes a member id, not an index, and returns the function name followed by its
    // parameter names.
    ASSERT_EQ(first->GetNames(kRun + 4, names, 4, &count), S_OK);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(take(names[0]), u"Move");
    EXPECT_EQ(take(names[1]), u"Par0");
    EXPECT_EQ(take(names[2]), u"Par1");
    // A cMaxNames of 2 truncates the result to Move and Par0. Both strings are still owned by the
    // caller and are freed through take.
    ASSERT_EQ(first->GetNames(kRun + 4, names, 2, &count), S_OK);
    EXPECT_EQ(count, 2u) << "no more than room for";
    take(names[0]);
    take(names[1]);
    // Count's retval parameter has a name too, so two names come back.
    ASSERT_EQ(first->GetNames(kRun + 0, names, 4, &count), S_OK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(take(names[0]), u"Count");
    EXPECT_EQ(take(names[1]), u"RetPar");
    // kRun + 6 is not an IFirst member id; Value uses DISPID_VALUE.
    EXPECT_EQ(first->GetNames(kRun + 6, names, 4, &count), TYPE_E_ELEMENTNOTFOUND);

    BSTR name = nullptr, doc = nullptr;
    ASSERT_EQ(first->GetDocumentation(kRun + 4, &name, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(take(name), u"Move");
    EXPECT_EQ(take(doc), u"Moves it");
    // MEMBERID_NIL documents the type itself, from its kTypes row.
    ASSERT_EQ(first->GetDocumentation(MEMBERID_NIL, &name, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(take(name), u"IFirst");
    EXPECT_EQ(take(doc), u"Types for the tests");
    // ISecond's ids run only from kRun + 0 to kRun + 4.
    EXPECT_EQ(second->GetDocumentation(kRun + 5, &name, nullptr, nullptr, nullptr), TYPE_E_ELEMENTNOTFOUND);

    UINT index = 99;
    EXPECT_EQ(first->GetFuncIndexOfMemId(DISPID_VALUE, INVOKE_FUNC, &index), S_OK);
    EXPECT_EQ(index, 6u);
    EXPECT_EQ(second->GetFuncIndexOfMemId(kRun + 0, INVOKE_FUNC, &index), S_OK);
    EXPECT_EQ(index, 3u);
    // The member exists but is found only as INVOKE_FUNC, so asking for a property getter fails.
    EXPECT_EQ(second->GetFuncIndexOfMemId(kRun + 0, INVOKE_PROPERTYGET, &index), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(second->GetFuncIndexOfMemId(kRun + 5, INVOKE_FUNC, &index), TYPE_E_ELEMENTNOTFOUND);
}

TEST_F(TypeLib, DerivesFromADescriptionOfIDispatch)
{
    HREFTYPE ref = 0;
    // IFirst has one implemented type (cImplTypes 1), so only index 0 is valid.
    ASSERT_EQ(first->GetRefTypeOfImplType(0, &ref), S_OK);
    EXPECT_EQ(first->GetRefTypeOfImplType(1, &ref), TYPE_E_ELEMENTNOTFOUND);
    INT implFlags = -1;
    EXPECT_EQ(first->GetImplTypeFlags(0, &implFlags), S_OK);
    EXPECT_EQ(implFlags, 0);
    ASSERT_EQ(first->GetRefTypeOfImplType(0, &ref), S_OK);
    ITypeInfo* base = nullptr;
    // The href resolves to a description of IDispatch, a type that is not a row in kTypes.
    ASSERT_EQ(first->GetRefTypeInfo(ref, &base), S_OK);

    TYPEATTR* attr = nullptr;
    ASSERT_EQ(base->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, IID_IDispatch);
    EXPECT_EQ(attr->typekind, TKIND_INTERFACE);
    // Seven slots, matching the offset where IFirst's own functions begin.
    EXPECT_EQ(attr->cbSizeVft, 7 * sizeof(void*));
    EXPECT_EQ(attr->cImplTypes, 0);
    base->ReleaseTypeAttr(attr);
    BSTR name = nullptr;
    ASSERT_EQ(base->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(take(name), u"IDispatch");
    base->Release();

    ITypeInfo* none = reinterpret_cast<ITypeInfo*>(1);
    // ref + 1 is not a handle the library issued.
    EXPECT_EQ(first->GetRefTypeInfo(ref + 1, &none), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(none, nullptr);
}

TEST_F(TypeLib, TypeAndMemberCustomData)
{
    VARIANT v;
    // IFirst's type-level data is kCustData[1..2], and kOtherData finds the "first" row.
    ASSERT_EQ(first->GetCustData(kOtherData, &v), S_OK);
    ASSERT_EQ(v.vt, VT_BSTR);
    EXPECT_EQ(take(v.bstrVal), u"first");
    ASSERT_EQ(second->GetCustData(kQtData, &v), S_OK);
    EXPECT_EQ(v.vt, VT_EMPTY);
    // GetFuncCustData takes a function index. Index 0 is Count, whose row points at kCustData[3].
    ASSERT_EQ(first->GetFuncCustData(0, kQtData, &v), S_OK);
    ASSERT_EQ(v.vt, VT_BSTR);
    EXPECT_EQ(take(v.bstrVal), u"Qt");
    ASSERT_EQ(first->GetFuncCustData(1, kQtData, &v), S_OK);
    EXPECT_EQ(v.vt, VT_EMPTY);
    // IFirst has functions 0 to 6, so index 7 is out of range.
    EXPECT_EQ(first->GetFuncCustData(7, kQtData, &v), TYPE_E_ELEMENTNOTFOUND);

    CUSTDATA all = {};
    ASSERT_EQ(first->GetAllCustData(&all), S_OK);
    ASSERT_EQ(all.cCustData, 2u);
    // Entries come back in table order, Qt then other, which is also GUID order.
    EXPECT_EQ(all.prgCustData[0].guid, kQtData);
    EXPECT_EQ(take(all.prgCustData[0].varValue.bstrVal), u"Qt");
    EXPECT_EQ(all.prgCustData[1].guid, kOtherData);
    // take has already freed this string, so marking the variant empty keeps ClearCustData from
    // freeing it again.
    all.prgCustData[0].varValue.vt = VT_EMPTY;  // taken above
    ClearCustData(&all);
    ASSERT_EQ(first->GetAllFuncCustData(0, &all), S_OK);
    EXPECT_EQ(all.cCustData, 1u);
    ClearCustData(&all);
    // Move (index 4) has no custom data, which gives a count of 0 and a null array rather than an
    // error.
    ASSERT_EQ(first->GetAllFuncCustData(4, &all), S_OK);
    EXPECT_EQ(all.cCustData, 0u);
    EXPECT_EQ(all.prgCustData, nullptr);
    EXPECT_EQ(first->GetAllFuncCustData(7, &all), TYPE_E_ELEMENTNOTFOUND);
}

TEST_F(TypeLib, TypeInfosShareTheLibrarysReferenceCount)
{
    // AddRef returns the new count, so subtracting one gives the count before the call. For
    // example, if AddRef returns 4, libraryRefs is 3.
    ULONG libraryRefs = lib->AddRef() - 1;
    lib->Release();
    // A reference added on a type info raises the library's count, so the next lib->AddRef sees
    // both increments: libraryRefs + 2.
    EXPECT_EQ(first->AddRef(), libraryRefs + 1);
    EXPECT_EQ(lib->AddRef(), libraryRefs + 2);
    lib->Release();
    first->Release();

    ITypeInfo* plain = first;
    ITypeInfo2* info2 = nullptr;
    ASSERT_EQ(plain->QueryInterface(IID_PPV_ARGS(&info2)), S_OK);
    // QueryInterface for ITypeInfo2 returns the same pointer the fixture already holds.
    EXPECT_EQ(info2, first) << "one object per type";
    info2->Release();
    IMarshal* marshal = nullptr;
    // IMarshal is refused with E_NOINTERFACE, and the out pointer is set to null.
    EXPECT_EQ(plain->QueryInterface(IID_PPV_ARGS(&marshal)), E_NOINTERFACE);
    EXPECT_EQ(marshal, nullptr);
}

// Each of these calls returns E_NOTIMPL, on the library as well as on a type info.
TEST_F(TypeLib, WhatStaticLibrariesDoNotProvide)
{
    ITypeComp* comp = nullptr;
    EXPECT_EQ(lib->GetTypeComp(&comp), E_NOTIMPL);
    EXPECT_EQ(first->GetTypeComp(&comp), E_NOTIMPL);
    PVOID address = nullptr;
    EXPECT_EQ(first->AddressOfMember(kRun, INVOKE_FUNC, &address), E_NOTIMPL);
    EXPECT_EQ(first->CreateInstance(nullptr, IID_IDispatch, &address), E_NOTIMPL);
    BSTR text = nullptr;
    EXPECT_EQ(first->GetMops(kRun, &text), E_NOTIMPL);
    EXPECT_EQ(first->GetDllEntry(kRun, INVOKE_FUNC, &text, &text, nullptr), E_NOTIMPL);
}

}  // namespace
