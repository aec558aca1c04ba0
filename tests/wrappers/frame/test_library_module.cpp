// The built wrapper library loaded and unloaded with dlopen, as the host does: its module interface and
// managers, the listeners told at unload, and the unload's wait for exposers that the host still holds.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "atl/atlbase.h"
#include "frame/wrappersinterfaces.h"
#include "hostmodulelistener.h"
#include "hostmoduleloader.h"
#include "moduleintf.h"

namespace test_library_module {

std::string LibraryFileName()
{
    const std::string path = RK_WRAPPERS_LIBRARY;
    return path.substr(path.rfind('/') + 1);
}

// Each test gets a registry whose "DebugTraceFolder" names a fresh folder, so the library writes its trace.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/rkwrappers_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        ASSERT_EQ(system(("mkdir -p " + root + "/user " + root + "/trace").c_str()), 0);
        std::ofstream(root + "/user/registry.ini")
            << "[HKEY_CURRENT_USER\\SOFTWARE\\Norvane]\nDebugTraceFolder=sz:" << root << "/trace\n";
        setenv("RK_REGISTRY_ROOT", root.c_str(), 1);
        ASSERT_TRUE(loader.Load(RK_WRAPPERS_LIBRARY)) << loader.Error();
    }
    void TearDown() override
    {
        loader.Unload();
        unsetenv("RK_REGISTRY_ROOT");
        EXPECT_EQ(system(("rm -rf " + root).c_str()), 0);
    }

    // The library's trace file (the only file of the trace folder). Read through the shell: a 32-bit
    // readdir fails on file systems whose inode numbers do not fit 32 bits.
    std::string Trace()
    {
        std::string text;
        if (FILE* cat = popen(("cat " + root + "/trace/*.log 2>/dev/null").c_str(), "r")) {
            char buffer[4096];
            for (size_t n; (n = fread(buffer, 1, sizeof(buffer), cat)) > 0;)
                text.append(buffer, n);
            pclose(cat);
        }
        return text;
    }

    ATL::CComPtr<IWrappersManager> NewManager()
    {
        ATL::CComPtr<IUnknown> unknown;
        EXPECT_EQ(loader.GetModuleIntf(&unknown), S_OK);
        ATL::CComQIPtr<IWrappersModule> module(unknown);
        EXPECT_TRUE(module);
        ATL::CComPtr<IUnknown> manager;
        EXPECT_EQ(module->CreateWrappersManager(&manager), S_OK);
        return ATL::CComQIPtr<IWrappersManager>(manager);
    }

    // Unloads and tells how long the library's unload took.
    std::chrono::milliseconds TimedUnload()
    {
        const auto start = std::chrono::steady_clock::now();
        loader.Unload();
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    }

    std::string root;
    CHostModuleLoader loader;
};

constexpr char kWarning[] = "WARNING! 1 object are not removed from stub manager during 1000 ms!";

TEST_F(LibraryTest, ModuleInterfaceManagersAndListeners)
{
    EXPECT_EQ(loader.GetModuleIntf(nullptr), E_POINTER);
    ATL::CComPtr<IUnknown> first, second;
    ASSERT_EQ(loader.GetModuleIntf(&first), S_OK);
    ASSERT_EQ(loader.GetModuleIntf(&second), S_OK);
    EXPECT_EQ(first.p, second.p);
    ATL::CComQIPtr<IlvModuleIntf> module(first);
    ATL::CComQIPtr<IWrappersModule> wrappers(first);
    ASSERT_TRUE(module);
    ASSERT_TRUE(wrappers);
    EXPECT_EQ(wrappers->CreateWrappersManager(nullptr), E_POINTER);

    ATL::CComPtr<IUnknown> managerA, managerB;
    ASSERT_EQ(wrappers->CreateWrappersManager(&managerA), S_OK);
    ASSERT_EQ(wrappers->CreateWrappersManager(&managerB), S_OK);
    EXPECT_NE(managerA.p, managerB.p);
    ATL::CComQIPtr<IWrappersManager> manager(managerA);
    ASSERT_TRUE(manager);
    int native = 0;
    ATL::CComPtr<IDispatch> exposer;
    ASSERT_EQ(manager->CreateStaticWrapper(u"QString", &native, &exposer), S_OK);
    void* instance = nullptr;
    EXPECT_EQ(ATL::CComQIPtr<IrkInstanceProxy>(exposer)->GetInstance(&instance), S_OK);
    EXPECT_EQ(instance, &native);

    auto log = std::make_shared<CHostUnloadLog>();
    ATL::CComPtr<IUnknown> a(static_cast<IlvModuleListener*>(new CHostModuleListener("a", log)));
    ATL::CComPtr<IUnknown> b(static_cast<IlvModuleListener*>(new CHostModuleListener("b", log)));
    ASSERT_EQ(module->AddSecondaryListener(a), S_OK);
    ASSERT_EQ(module->AddListener(b), S_OK);
    EXPECT_EQ(module->AddListener(b), E_FAIL);
    IlvModuleIntf* told = module;
    exposer.Release();
    manager.Release();
    managerA.Release();
    managerB.Release();
    module.Release();
    wrappers.Release();
    first.Release();
    second.Release();

    EXPECT_LT(TimedUnload().count(), 500);  // nothing left to wait for
    const std::vector<ModuleUnloadRecord> records = log->Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].listener, "b");  // list 1 before list 2
    EXPECT_EQ(records[1].listener, "a");
    for (const ModuleUnloadRecord& record : records) {
        EXPECT_EQ(record.moduleName, LibraryFileName());
        EXPECT_EQ(record.module, told);
    }
    const std::string trace = Trace();
    EXPECT_FALSE(trace.empty());  // the trace was written, and it warns of nothing
    EXPECT_EQ(trace.find("WARNING!"), std::string::npos) << trace;
}

// The host never lets go of one exposer: the unload waits its 1000 ms, says so in the trace and goes on.
// The exposer is never touched again: its code is gone with the library.
TEST_F(LibraryTest, UnloadWithAnExposerStillHeld)
{
    IDispatch* held = nullptr;
    ASSERT_EQ(NewManager()->CreateStaticWrapper(u"QListWidget", nullptr, &held), S_OK);
    const auto waited = TimedUnload();
    EXPECT_GE(waited.count(), 1000);
    EXPECT_LT(waited.count(), 5000);
    EXPECT_NE(Trace().find(kWarning), std::string::npos) << Trace();
}

// An exposer released during the unload's wait shortens it; until it goes, its wrappers still find
// their type information, since the type library is released only after the wait.
TEST_F(LibraryTest, ExposerReleasedDuringTheWaitStillWorks)
{
    ATL::CComPtr<IWrappersManager> manager = NewManager();
    ATL::CComPtr<IDispatch> warmUp;
    IDispatch* held = nullptr;
    ASSERT_EQ(manager->CreateStaticWrapper(u"QWidget", nullptr, &warmUp), S_OK);
    ASSERT_EQ(manager->CreateStaticWrapper(u"QString", nullptr, &held), S_OK);
    // Loads the process-wide type library now; `held` has not asked for its type information yet.
    LPOLESTR show[] = {const_cast<LPOLESTR>(u"QWidget_show")};
    DISPID id = 0;
    ASSERT_EQ(warmUp->GetIDsOfNames(IID_NULL, show, 1, 0, &id), S_OK);
    warmUp.Release();
    manager.Release();

    HRESULT lateLookup = E_UNEXPECTED;
    std::thread client([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // well inside the 1000 ms wait
        LPOLESTR arg[] = {const_cast<LPOLESTR>(u"QString_arg")};
        DISPID argId = 0;
        lateLookup = held->GetIDsOfNames(IID_NULL, arg, 1, 0, &argId);
        held->Release();
    });
    const auto waited = TimedUnload();
    client.join();
    EXPECT_EQ(lateLookup, S_OK);
    EXPECT_LT(waited.count(), 1000);
    const std::string trace = Trace();
    EXPECT_FALSE(trace.empty());
    EXPECT_EQ(trace.find("WARNING!"), std::string::npos) << trace;
}

}  // namespace
