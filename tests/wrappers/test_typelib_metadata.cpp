// The metadata of ZaRaviriZuva as a host reads it through ITypeLib and ITypeInfo2: the library's
// attributes and documentation, the form of every interface and member, the custom data they carry, and
// the lookups by IID and by name.
#include <algorithm>
#include <map>
#include <vector>

#include "wrappers/wrapper_test_support.h"

namespace test_typelib_metadata {

constexpr GUID kLibid = {0x92F9C2B3, 0x370B, 0x4B5C, {0x99, 0x98, 0xD3, 0x72, 0xC7, 0xBF, 0xDF, 0x08}};
constexpr GUID kQtData = {0x94E37ED7, 0x36B9, 0x4AE8, {0xB4, 0x49, 0xAC, 0xD0, 0x01, 0x3A, 0xB5, 0x6A}};

std::string CustomText(HRESULT hr, VARIANT& value)
{
    EXPECT_EQ(hr, S_OK);
    std::string text = value.vt != VT_BSTR ? "<vt " + std::to_string(value.vt) + ">"
                                           : std::string(value.bstrVal, value.bstrVal + SysStringLen(value.bstrVal));
    VariantClear(&value);
    return text;
}

ATL::CComPtr<ITypeInfo2> InfoOf(ITypeLib* lib, UINT index)
{
    ATL::CComPtr<ITypeInfo> info;
    EXPECT_EQ(lib->GetTypeInfo(index, &info), S_OK);
    ATL::CComPtr<ITypeInfo2> info2;
    EXPECT_EQ(info.QueryInterface(&info2), S_OK);
    return info2;
}

TEST(TypeLibMetadata, LibraryAttributesAndDocumentation)
{
    ATL::CComPtr<ITypeLib> lib = ModuleTypeLib();
    ASSERT_TRUE(lib);
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
    EXPECT_TRUE(IsEqualGUID(attr->guid, kLibid));
    EXPECT_EQ(attr->lcid, 0x409u);
    EXPECT_EQ(attr->syskind, sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32);
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 0);
    EXPECT_EQ(attr->wLibFlags, 0);
    lib->ReleaseTLibAttr(attr);

    BSTR name = nullptr, doc = nullptr;
    ASSERT_EQ(lib->GetDocumentation(-1, &name, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(Ascii(name), "ZaRaviriZuva");
    EXPECT_EQ(Ascii(doc), "Static wrappers support library");
    EXPECT_EQ(lib->GetTypeInfoCount(), 643u);

    // Library order, with the boundary between the two DISPID runs.
    const std::pair<UINT, const char*> order[] = {
        {0, "Iwrp_QGenericArgument"},
        {372, "Iwrp_std_basic_string_char_std_char_traits_char__std_allocator_char____DTOR_basic_string_char_"
              "std_char_traits_char__std"},
        {373, "Iwrp_QColor"},
        {642, "Iwrp_QActionGroup"}};
    for (auto [index, expected] : order) {
        BSTR typeName = nullptr;
        ASSERT_EQ(lib->GetDocumentation(static_cast<INT>(index), &typeName, nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(Ascii(typeName), expected) << index;
    }
}

// Every interface: a dual interface deriving from IDispatch, version 0.0, no documentation, the Qt
// custom data; every member: a method returning HRESULT at slot 7 + i, with the Qt custom data and
// parameters named Par0, Par1, ... and RetPar.
TEST(TypeLibMetadata, EveryInterfaceAndMemberHasTheLibrarysForm)
{
    ATL::CComPtr<ITypeLib> lib = ModuleTypeLib();
    ASSERT_TRUE(lib);
    UINT members = 0, empty = 0;
    for (UINT t = 0; t < lib->GetTypeInfoCount(); ++t) {
        ATL::CComPtr<ITypeInfo2> info = InfoOf(lib, t);
        ASSERT_TRUE(info);
        TYPEATTR* attr = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
        const std::string typeName = NameOf(info);
        SCOPED_TRACE(typeName);
        EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
        EXPECT_EQ(attr->wTypeFlags, 0x1140);
        EXPECT_EQ(attr->wMajorVerNum, 0);
        EXPECT_EQ(attr->wMinorVerNum, 0);
        EXPECT_EQ(attr->cbSizeVft, (7 + attr->cFuncs) * sizeof(void*));
        EXPECT_EQ(attr->cImplTypes, 1);
        BSTR doc = nullptr;
        EXPECT_EQ(info->GetDocumentation(MEMBERID_NIL, nullptr, &doc, nullptr, nullptr), S_OK);
        EXPECT_EQ(doc, nullptr);
        SysFreeString(doc);
        VARIANT value;
        VariantInit(&value);
        EXPECT_EQ(CustomText(info->GetCustData(kQtData, &value), value), "Qt");

        HREFTYPE base = 0;
        ATL::CComPtr<ITypeInfo> baseInfo;
        ASSERT_EQ(info->GetRefTypeOfImplType(0, &base), S_OK);
        ASSERT_EQ(info->GetRefTypeInfo(base, &baseInfo), S_OK);
        EXPECT_EQ(NameOf(baseInfo), "IDispatch");

        const std::string prefix = typeName.substr(5) + "_";  // members are <Class>_<method>
        std::map<MEMBERID, UINT> indexById;
        for (UINT f = 0; f < attr->cFuncs; ++f) {
            FUNCDESC* desc = nullptr;
            ASSERT_EQ(info->GetFuncDesc(f, &desc), S_OK);
            indexById[desc->memid] = f;
            info->ReleaseFuncDesc(desc);
        }
        // Every DISPID finds its member; a DISPID beside one, in a gap or past either end, finds only its own.
        for (const auto& [id, f] : indexById) {
            for (const MEMBERID probe : {id - 1, id, id + 1}) {
                const auto owner = indexById.find(probe);
                UINT index = ~0u;
                const HRESULT hr = info->GetFuncIndexOfMemId(probe, INVOKE_FUNC, &index);
                EXPECT_EQ(hr, owner != indexById.end() ? S_OK : TYPE_E_ELEMENTNOTFOUND) << typeName << " " << probe;
                if (owner != indexById.end()) {
                    EXPECT_EQ(index, owner->second) << typeName << " " << probe;
                }
            }
        }
        for (UINT f = 0; f < attr->cFuncs; ++f) {
            FUNCDESC* desc = nullptr;
            ASSERT_EQ(info->GetFuncDesc(f, &desc), S_OK);
            const std::string name = NameOf(info, desc->memid);
            EXPECT_EQ(name.compare(0, prefix.size(), prefix), 0) << name;
            EXPECT_EQ(desc->invkind, INVOKE_FUNC) << name;
            EXPECT_EQ(desc->callconv, CC_STDCALL) << name;
            EXPECT_EQ(desc->wFuncFlags, 0) << name;
            EXPECT_EQ(desc->cParamsOpt, 0) << name;
            EXPECT_EQ(desc->elemdescFunc.tdesc.vt, VT_HRESULT) << name;
            EXPECT_EQ(desc->oVft, static_cast<SHORT>((7 + f) * sizeof(void*))) << name;
            EXPECT_EQ(CustomText(info->GetFuncCustData(f, kQtData, &value), value), "Qt") << name;

            BSTR names[16] = {};
            UINT count = 0;
            ASSERT_EQ(info->GetNames(desc->memid, names, 16, &count), S_OK);
            EXPECT_EQ(count, 1u + desc->cParams);
            SysFreeString(names[0]);
            for (UINT p = 1; p < count; ++p) {
                const bool retval = desc->lprgelemdescParam[p - 1].paramdesc.wParamFlags & PARAMFLAG_FRETVAL;
                EXPECT_EQ(Ascii(names[p]), retval ? "RetPar" : "Par" + std::to_string(p - 1)) << name;
            }
            info->ReleaseFuncDesc(desc);
            ++members;
        }
        empty += attr->cFuncs == 0;
        info->ReleaseTypeAttr(attr);
    }
    EXPECT_EQ(members, 8031u);
    EXPECT_EQ(empty, 113u);
}

TEST(TypeLibMetadata, TypeInfoOfGuid)
{
    ATL::CComPtr<ITypeLib> lib = ModuleTypeLib();
    ASSERT_TRUE(lib);
    const std::pair<GUID, const char*> known[] = {
        {{0xC21E0570, 0xF488, 0x4459, {0x87, 0x94, 0x87, 0x94, 0xE2, 0xA4, 0x10, 0xE2}}, "Iwrp_QGenericArgument"},
        {{0x5275BEEF, 0x0E9D, 0x45A1, {0x88, 0xC5, 0x35, 0x5C, 0xA9, 0xA5, 0x0F, 0x78}},
         "Iwrp_QGenericReturnArgument"},
        {{0xB43C12FB, 0xCA11, 0x4846, {0x83, 0x81, 0x92, 0x1A, 0x1B, 0x13, 0xE0, 0x3B}}, "Iwrp_QMetaObject"},
        {{0x562BC544, 0x7B64, 0x4D29, {0xA6, 0x9F, 0x61, 0x4F, 0x7D, 0x90, 0xF1, 0x2F}}, "Iwrp_QString"},
        {{0x7FCD2E5B, 0x9669, 0x4D60, {0x98, 0x55, 0xD2, 0x74, 0x0E, 0x4C, 0xC5, 0x1D}},
         "Iwrp_QHash_QObject___int_"},
        {{0xC0092B1E, 0xC6B3, 0x4C43, {0x94, 0x42, 0x97, 0x02, 0x63, 0x2D, 0x19, 0xBA}}, "Iwrp_QWidget"},
        {{0x3AA49D8D, 0xC420, 0x446C, {0x9B, 0x67, 0xE0, 0xC9, 0xFA, 0xAA, 0x52, 0x0D}}, "Iwrp_QActionGroup"},
    };
    for (const auto& [iid, name] : known) {
        ATL::CComPtr<ITypeInfo> info;
        ASSERT_EQ(lib->GetTypeInfoOfGuid(iid, &info), S_OK) << name;
        EXPECT_EQ(NameOf(info), name);
        TYPEATTR* attr = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
        EXPECT_TRUE(IsEqualGUID(attr->guid, iid)) << name;
        info->ReleaseTypeAttr(attr);
    }

    const GUID unknown = {0xC0092B1E, 0xC6B3, 0x4C43, {0x94, 0x42, 0x97, 0x02, 0x63, 0x2D, 0x19, 0xBB}};
    ITypeInfo* none = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(lib->GetTypeInfoOfGuid(unknown, &none), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(none, nullptr);
}

// Names resolve case-insensitively within one interface only; DISPIDs and member counts are the data's.
TEST(TypeLibMetadata, NamesAndDispids)
{
    ATL::CComPtr<ITypeInfo> string, widget, first, last;
    ASSERT_EQ(LoadModuleTypeInfo(__uuidof(Iwrp_QString), &string), S_OK);
    ASSERT_EQ(LoadModuleTypeInfo(__uuidof(Iwrp_QWidget), &widget), S_OK);
    ASSERT_EQ(LoadModuleTypeInfo(__uuidof(Iwrp_QGenericArgument), &first), S_OK);
    ASSERT_EQ(LoadModuleTypeInfo(__uuidof(Iwrp_QActionGroup), &last), S_OK);

    auto id = [](ITypeInfo* info, const std::u16string& name, MEMBERID* memid) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
        return info->GetIDsOfNames(names, 1, memid);
    };
    MEMBERID memid = 0;
    std::vector<MEMBERID> overloads;
    for (int n = 1; n <= 20; ++n) {
        std::string suffix = n == 1 ? "" : "_" + std::to_string(n);
        std::u16string name = u"QString_arg" + std::u16string(suffix.begin(), suffix.end());
        ASSERT_EQ(id(string, name, &memid), S_OK) << n;
        overloads.push_back(memid);
    }
    EXPECT_TRUE(std::is_sorted(overloads.begin(), overloads.end()));
    EXPECT_EQ(id(string, u"QString_arg_21", &memid), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id(string, u"qstring_ARG_2", &memid), S_OK);
    EXPECT_EQ(memid, overloads[1]);
    EXPECT_EQ(id(string, u"QWidget_show", &memid), DISP_E_UNKNOWNNAME);
    ASSERT_EQ(id(widget, u"QWidget_show", &memid), S_OK);

    EXPECT_EQ(id(first, u"QGenericArgument_data", &memid), S_OK);
    EXPECT_EQ(memid, 0x0D001000);
    EXPECT_EQ(id(first, u"QGenericArgument_name", &memid), S_OK);
    EXPECT_EQ(memid, 0x0D001001);
    EXPECT_EQ(id(last, u"QActionGroup_trUtf8_2", &memid), S_OK);
    EXPECT_EQ(memid, 0x0D00294D);

    const std::pair<ITypeInfo*, WORD> counts[] = {{string, 201}, {widget, 220}, {first, 2}, {last, 20}};
    for (auto [info, count] : counts) {
        TYPEATTR* attr = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
        EXPECT_EQ(attr->cFuncs, count) << NameOf(info);
        info->ReleaseTypeAttr(attr);
    }
}

}  // namespace
