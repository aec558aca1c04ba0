// The module's type library: registered under the program's path at load, loaded once per process on the
// first request, retried while it cannot be loaded. Each test runs in a fresh process under ctest; run
// together, the first one below must stay first, since it needs a process that has not loaded the library.
#include <atomic>
#include <thread>
#include <vector>

#include "dispatch/single_exposer.h"
#include "generated/wrappers_text.h"
#include "wrappers/wrapper_test_support.h"

namespace test_module_typelib {

TEST(ModuleTypeLib, UnavailableUntilRegisteredThenLoaded)
{
    const std::u16string path = ModulePath();
    ASSERT_EQ(UnregisterEmbeddedTypeLib(path.c_str()), S_OK);  // as if the module had no type library

    ITypeInfo* untouched = reinterpret_cast<ITypeInfo*>(0x10);
    ATL::CComPtr<IDispatch> wrapper;
    ASSERT_EQ(Create_wrp_QString(nullptr, nullptr, &wrapper), S_OK);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(LoadModuleTypeInfo(__uuidof(Iwrp_QString), &untouched), E_FAIL);
        EXPECT_EQ(untouched, reinterpret_cast<ITypeInfo*>(0x10));
        EXPECT_EQ(wrapper->GetTypeInfo(0, 0, &untouched), E_FAIL);
    }

    ASSERT_EQ(RegisterEmbeddedTypeLib(path.c_str(), &kWrappersTypeLib), S_OK);
    ATL::CComPtr<ITypeInfo> info;
    EXPECT_EQ(LoadModuleTypeInfo(__uuidof(Iwrp_QString), &info), S_OK);
    ATL::CComPtr<ITypeInfo> fromWrapper;
    EXPECT_EQ(wrapper->GetTypeInfo(0, 0, &fromWrapper), S_OK);
    EXPECT_EQ(NameOf(fromWrapper), "Iwrp_QString");
}

// Eight threads make the process's first request at once: every one is served, and the process keeps one
// reference besides the registration's.
TEST(ModuleTypeLib, RacingFirstLoadsKeepOneReference)
{
    std::atomic<int> ready{0};
    std::vector<ITypeInfo*> infos(8, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < 8) {
            }
            EXPECT_EQ(LoadModuleTypeInfo(__uuidof(Iwrp_QString), &infos[t]), S_OK);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (ITypeInfo* info : infos) {
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info, infos[0]);
        info->Release();
    }
    EXPECT_EQ(LibraryReferences(), 2u);
}

TEST(ModuleTypeLib, BadRequests)
{
    EXPECT_EQ(LoadModuleTypeInfo(__uuidof(Iwrp_QString), nullptr), E_POINTER);
    const GUID unknown = {0x562BC544, 0x7B64, 0x4D29, {0xA6, 0x9F, 0x61, 0x4F, 0x7D, 0x90, 0xF1, 0x30}};
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(0x10);
    EXPECT_EQ(LoadModuleTypeInfo(unknown, &info), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(info, nullptr);
}

}  // namespace
