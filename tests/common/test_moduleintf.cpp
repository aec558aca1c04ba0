// The listener lists of the module-interface template, in-process: references and changes made by a
// listener while the lists are being told. The rules as the host sees them at a real unload are tested
// with the proxy library (tests/proxy).
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "atl/atlcom.h"
#include "kernel.h"
#include "librarymodule.h"
#include "moduleintf.h"
#include "textconv.h"
#include "support/atl_test_module.h"

namespace test_moduleintf {

ATL::CComCriticalSection& TestModuleLock()
{
    static ATL::CComAutoCriticalSection lock;
    return lock;
}

class ATL_NO_VTABLE CTestModuleIntf : public ATL::CComObjectRootEx<ATL::CComMultiThreadModelNoCS>,
                                      public BaseMV::IlvModuleIntfImpl<CTestModuleIntf> {
public:
    BEGIN_COM_MAP(CTestModuleIntf)
    COM_INTERFACE_ENTRY(IlvModuleIntf)
    END_COM_MAP()

    static ATL::CComCriticalSection& ModuleLock() { return TestModuleLock(); }
    static std::u16string ModuleFileTitle() { return u"libtest.so"; }
};

// A listener on the test's stack that counts its references and runs an action when told.
class Listener final : public IlvModuleListener {
public:
    Listener(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG Release() override { return static_cast<ULONG>(--refs); }
    HRESULT OnModuleUnload(BSTR name, IlvModuleIntf* module) override
    {
        m_log.push_back(m_name + ":" + Utf16ToUtf8(name) + (module == expectedModule ? "" : ":wrong module"));
        if (action)
            action();
        return E_FAIL;  // ignored: the others are told all the same
    }

    LONG refs = 0;
    IlvModuleIntf* expectedModule = nullptr;
    std::function<void()> action;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

TEST(ModuleIntf, ListsHoldOneReferencePerEntryUntilRemovedOrDestroyed)
{
    std::vector<std::string> log;
    Listener a("a", log), b("b", log);
    {
        ATL::CComObject<CTestModuleIntf>* object = nullptr;
        ASSERT_EQ(ATL::CComObject<CTestModuleIntf>::CreateInstance(&object), S_OK);
        ATL::CComPtr<IlvModuleIntf> intf(object);
        EXPECT_EQ(intf->AddListener(&a), S_OK);
        EXPECT_EQ(intf->AddListener(&a), E_FAIL);
        EXPECT_EQ(intf->AddSecondaryListener(&a), S_OK);
        EXPECT_EQ(intf->AddSecondaryListener(&b), S_OK);
        EXPECT_EQ(intf->AddListener(nullptr), E_POINTER);
        EXPECT_EQ(a.refs, 2);
        EXPECT_EQ(intf->RemoveSecondaryListener(&b), S_OK);
        EXPECT_EQ(intf->RemoveSecondaryListener(&b), S_OK);
        EXPECT_EQ(intf->RemoveListener(nullptr), S_OK);
        EXPECT_EQ(b.refs, 0);
        EXPECT_EQ(a.refs, 2);
    }
    EXPECT_EQ(a.refs, 0);
    EXPECT_TRUE(log.empty());
}

TEST(ModuleIntf, ChangesDuringTheUnloadNoticeDoNotChangeWhoIsTold)
{
    std::vector<std::string> log;
    Listener a("a", log), b("b", log), c("c", log);
    ATL::CComObject<CTestModuleIntf>* object = nullptr;
    ASSERT_EQ(ATL::CComObject<CTestModuleIntf>::CreateInstance(&object), S_OK);
    ATL::CComPtr<IlvModuleIntf> intf(object);
    for (Listener* l : {&a, &b, &c})
        l->expectedModule = intf;
    ASSERT_EQ(intf->AddListener(&a), S_OK);
    ASSERT_EQ(intf->AddListener(&b), S_OK);
    ASSERT_EQ(intf->AddSecondaryListener(&b), S_OK);
    // a removes b from list 1 and itself, and adds c: b is still told in both lists and c in neither;
    // b, removed meanwhile, keeps a reference until list 1 has been told.
    a.action = [&] {
        EXPECT_EQ(intf->RemoveListener(&b), S_OK);
        EXPECT_EQ(intf->RemoveListener(&a), S_OK);
        EXPECT_EQ(intf->AddListener(&c), S_OK);
    };
    b.action = [&] { EXPECT_GE(b.refs, 2); };
    object->NotifyModuleUnload();
    EXPECT_EQ(log, (std::vector<std::string>{"a:libtest.so", "b:libtest.so", "b:libtest.so"}));
    EXPECT_EQ(a.refs, 0);
    EXPECT_EQ(b.refs, 1);
    EXPECT_EQ(c.refs, 1);
    intf.Release();
    EXPECT_EQ(b.refs + c.refs, 0);
}

class CTestLibraryModule : public CLibraryModule<CTestModuleIntf> {
public:
    using CLibraryModule::DetachWith;
};

// What an unload does between telling the listeners and dropping its reference (the objects manager waits
// there for the host's objects, serving calls meanwhile) holds no module lock: another thread that needs
// the lock then, to get the module interface or its name, goes on instead of waiting out the unload.
TEST(LibraryModule, TheUnloadWaitHoldsNoModuleLock)
{
    CTestLibraryModule module;
    ATL::CComPtr<IUnknown> intf;
    ASSERT_EQ(module.QueryModuleIntf(&intf), S_OK);
    intf.Release();
    bool otherThreadGotIn = false;
    module.DetachWith([&] {
        HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::thread other([&] {
            ATL::CComPtr<IUnknown> again;
            module.QueryModuleIntf(&again);
            module.FileTitle();
            SetEvent(done);
        });
        otherThreadGotIn = WaitForSingleObject(done, 5000) == WAIT_OBJECT_0;
        other.join();
        CloseHandle(done);
    });
    EXPECT_TRUE(otherThreadGotIn);
}

}  // namespace
