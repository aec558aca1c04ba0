// The IDispatch of generated wrapper objects (CSingleExposer over the embedded type library): identity,
// type information and its per-object cache, name lookup and calls, whose failing members report their
// HRESULT through the exception information.
#include <atomic>
#include <thread>
#include <vector>

#include "boxing/factory_tables.h"
#include "generated/wrappers_core.h"
#include "generated/wrappers_text.h"
#include "generated/wrappers_widgets.h"
#include "wrappers/wrapper_test_support.h"

namespace test_single_exposer {

constexpr IID kUnknownIid = {0x0BADF00D, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};

CStaticWrappersManager* const kManager = reinterpret_cast<CStaticWrappersManager*>(0x1230);

ATL::CComPtr<IDispatch> Wrap(WrapperCreator create, void* instance = nullptr)
{
    ATL::CComPtr<IDispatch> wrapper;
    EXPECT_EQ(create(instance, kManager, &wrapper), S_OK);
    return wrapper;
}

DISPID IdOf(IDispatch* wrapper, const char16_t* name, HRESULT expected = S_OK)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = 0;
    EXPECT_EQ(wrapper->GetIDsOfNames(IID_NULL, names, 1, 0x409, &id), expected);
    return id;
}

// An interface the type library does not hold: its wrapper can never get type information.
struct IUnlisted : IDispatch {
    static constexpr IID iid = kUnknownIid;

protected:
    ~IUnlisted() = default;
};
class Unlisted final : public CSingleExposer<IUnlisted, Unlisted> {};

TEST(SingleExposer, CreatorBindsTheNativeObjectAndManager)
{
    int native = 0;
    ATL::CComPtr<IDispatch> wrapper = Wrap(Create_wrp_QString, &native);
    ASSERT_TRUE(wrapper);
    auto* object = static_cast<wrp_QString*>(static_cast<Iwrp_QString*>(wrapper.p));
    EXPECT_EQ(object->m_pInstance, &native);
    EXPECT_EQ(object->m_pManager, kManager);
    EXPECT_EQ(object->m_spTypeInfo.load(), nullptr);  // loaded on the first request that needs it
    EXPECT_EQ(Create_wrp_QString(&native, kManager, nullptr), E_POINTER);
}

TEST(SingleExposer, QueryInterfaceAnswersOneIdentity)
{
    ATL::CComPtr<IDispatch> wrapper = Wrap(Create_wrp_QString);
    ASSERT_TRUE(wrapper);
    for (const IID* iid : {&IID_IUnknown, &IID_IDispatch, &__uuidof(Iwrp_QString)}) {
        void* answer = nullptr;
        ASSERT_EQ(wrapper->QueryInterface(*iid, &answer), S_OK);
        EXPECT_EQ(answer, static_cast<void*>(wrapper.p));
        static_cast<IUnknown*>(answer)->Release();
    }
    for (const IID* iid : {&IID_IMarshal, &__uuidof(Iwrp_QWidget), &kUnknownIid}) {
        void* answer = reinterpret_cast<void*>(1);
        EXPECT_EQ(wrapper->QueryInterface(*iid, &answer), E_NOINTERFACE);
        EXPECT_EQ(answer, nullptr);
    }
    EXPECT_EQ(wrapper->QueryInterface(IID_IDispatch, nullptr), E_POINTER);
}

TEST(SingleExposer, TypeInfoCountIsOneForEveryWrapper)
{
    const ATL::CComPtr<IDispatch> wrappers[] = {Wrap(Create_wrp_QString), Wrap(Create_wrp_type_info),
                                                Wrap(Create_wrp_QGenericReturnArgument),
                                                Wrap(CreateWrapperObject<Unlisted>)};
    for (IDispatch* wrapper : wrappers) {
        UINT count = 0;
        EXPECT_EQ(wrapper->GetTypeInfoCount(&count), S_OK);
        EXPECT_EQ(count, 1u);
        EXPECT_EQ(wrapper->GetTypeInfoCount(nullptr), E_POINTER);
    }
}

TEST(SingleExposer, GetTypeInfoGivesItsInterfaceForEveryIndex)
{
    ATL::CComPtr<IDispatch> wrapper = Wrap(Create_wrp_QWidget);
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->GetTypeInfo(0, 0, nullptr), E_POINTER);  // loads and keeps the type information
    ITypeInfo* cached = static_cast<wrp_QWidget*>(static_cast<Iwrp_QWidget*>(wrapper.p))->m_spTypeInfo.load();
    ASSERT_NE(cached, nullptr);
    for (UINT index : {0u, 1u, 7u}) {
        ATL::CComPtr<ITypeInfo> info;
        ASSERT_EQ(wrapper->GetTypeInfo(index, 0x409, &info), S_OK);
        EXPECT_EQ(info.p, cached);
        TYPEATTR* attr = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
        EXPECT_TRUE(IsEqualGUID(attr->guid, __uuidof(Iwrp_QWidget)));
        info->ReleaseTypeAttr(attr);
    }
}

TEST(SingleExposer, NamesResolveInTheWrappersOwnInterfaceOnly)
{
    ATL::CComPtr<IDispatch> string = Wrap(Create_wrp_QString), empty = Wrap(Create_wrp_type_info);
    ASSERT_TRUE(string && empty);
    EXPECT_EQ(IdOf(string, u"QString_capacity"), 0x0D001117);
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"qstring_COUNT")};
    DISPID id = 0;
    EXPECT_EQ(string->GetIDsOfNames(kUnknownIid, names, 1, 0, &id), S_OK);  // the IID is not looked at
    EXPECT_EQ(id, 0x0D001171);
    IdOf(string, u"QWidget_show", DISP_E_UNKNOWNNAME);
    IdOf(string, u"QString_nothing", DISP_E_UNKNOWNNAME);
    IdOf(empty, u"type_info_name", DISP_E_UNKNOWNNAME);
}

TEST(SingleExposer, InvokeReportsTheMembersFailureAndPassesTypeInfoErrorsOn)
{
    ATL::CComPtr<IDispatch> string = Wrap(Create_wrp_QString);
    ASSERT_TRUE(string);
    DISPPARAMS none = {};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO error = {};
    UINT argError = 0;
    EXPECT_EQ(string->Invoke(0x0D001117, IID_NULL, 0, DISPATCH_METHOD, &none, &result, &error, &argError),
              DISP_E_EXCEPTION);
    EXPECT_EQ(error.scode, E_POINTER);  // the box is over null
    EXPECT_EQ(result.vt, VT_EMPTY);

    VARIANT position;
    position.vt = VT_I4;
    position.lVal = 3;
    DISPPARAMS one = {&position, nullptr, 1, 0};
    error = {};
    EXPECT_EQ(string->Invoke(IdOf(string, u"QString_truncate"), IID_NULL, 0, DISPATCH_METHOD, &one, nullptr,
                             &error, nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(error.scode, E_POINTER);  // a member that reads its object refuses a box over null
    EXPECT_EQ(string->Invoke(0x0D001117, IID_NULL, 0, DISPATCH_METHOD, &one, nullptr, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);

    // 0x0D0019E4 lies beyond run 1; the wrapper of an interface without members knows no DISPID.
    EXPECT_EQ(string->Invoke(0x0D0019E4, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    ATL::CComPtr<IDispatch> empty = Wrap(Create_wrp_type_info);
    EXPECT_EQ(empty->Invoke(0x0D001117, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
}

TEST(SingleExposer, WithoutTypeInformationEveryRequestFails)
{
    ATL::CComPtr<IDispatch> wrapper = Wrap(CreateWrapperObject<Unlisted>);
    auto* object = static_cast<Unlisted*>(static_cast<IUnlisted*>(wrapper.p));
    ITypeInfo* untouched = reinterpret_cast<ITypeInfo*>(0x10);
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"QString_count")};
    DISPID id = 7;
    DISPPARAMS none = {};
    for (int attempt = 0; attempt < 2; ++attempt) {  // a failure is not remembered: each request tries again
        EXPECT_EQ(wrapper->GetTypeInfo(0, 0, &untouched), E_FAIL);
        EXPECT_EQ(untouched, reinterpret_cast<ITypeInfo*>(0x10));
        EXPECT_EQ(wrapper->GetTypeInfo(0, 0, nullptr), E_FAIL);
        EXPECT_EQ(wrapper->GetIDsOfNames(IID_NULL, names, 1, 0, &id), E_FAIL);
        EXPECT_EQ(id, 7);
        EXPECT_EQ(wrapper->Invoke(0x0D001171, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
                  E_FAIL);
        EXPECT_EQ(object->m_spTypeInfo.load(), nullptr);
    }
}

// Each wrapper object holds one reference to its type information from its first request until it dies,
// and one ATL module lock while it lives.
TEST(SingleExposer, EachObjectCachesItsOwnReference)
{
    ATL::CComPtr<ITypeInfo> warm;
    ASSERT_EQ(LoadModuleTypeInfo(__uuidof(Iwrp_QString), &warm), S_OK);  // the process holds the library
    const ULONG references = LibraryReferences();
    const LONG locks = _AtlModule.GetLockCount();

    ATL::CComPtr<IDispatch> first = Wrap(Create_wrp_QString), second = Wrap(Create_wrp_QString);
    EXPECT_EQ(_AtlModule.GetLockCount(), locks + 2);
    IdOf(first, u"QString_count");
    IdOf(first, u"QString_count");
    EXPECT_EQ(LibraryReferences(), references + 1);
    IdOf(second, u"QString_count");
    EXPECT_EQ(LibraryReferences(), references + 2);

    first.Release();
    EXPECT_EQ(LibraryReferences(), references + 1);
    IdOf(second, u"QString_length");
    second.Release();
    EXPECT_EQ(LibraryReferences(), references);
    EXPECT_EQ(_AtlModule.GetLockCount(), locks);
}

// Eight threads make a fresh wrapper object's first request at once: all are served, one reference stays.
TEST(SingleExposer, RacingFirstRequestsInstallOneReference)
{
    ATL::CComPtr<ITypeInfo> warm;
    ASSERT_EQ(LoadModuleTypeInfo(__uuidof(Iwrp_QWidget), &warm), S_OK);
    const ULONG references = LibraryReferences();
    for (int round = 0; round < 20; ++round) {
        ATL::CComPtr<IDispatch> wrapper = Wrap(Create_wrp_QWidget);
        std::atomic<int> ready{0};
        std::vector<ITypeInfo*> seen(8, nullptr);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&, t] {
                ready.fetch_add(1);
                while (ready.load() < 8) {
                }
                EXPECT_EQ(wrapper->GetTypeInfo(0, 0, &seen[t]), S_OK);
            });
        for (std::thread& thread : threads)
            thread.join();
        for (ITypeInfo* info : seen) {
            EXPECT_EQ(info, seen[0]);
            if (info)
                info->Release();
        }
        EXPECT_EQ(LibraryReferences(), references + 1);
    }
    EXPECT_EQ(LibraryReferences(), references);
}

}  // namespace
