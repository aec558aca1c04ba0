// The live-object registry, with test objects that register themselves as the libraries' objects do:
// in FinalConstruct, and out again in FinalRelease.
#include <sys/mman.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "atl/atlbase.h"
#include "atl/atlcom.h"
#include "support/countedunknown.h"
#include "debugtrace.h"
#include "objectprobe.h"
#include "stubmanager.h"
#include "support/atl_test_module.h"

namespace test_stubmanager {

using rkInprocHook::CStubManager;

CStubManager* g_registry = nullptr;  // the registry the test objects join

class ATL_NO_VTABLE CTrackedObject : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IUnknown {
public:
    BEGIN_COM_MAP(CTrackedObject)
    COM_INTERFACE_ENTRY(IUnknown)
    END_COM_MAP()

    HRESULT FinalConstruct() { return g_registry->AddStub(GetUnknown()); }
    void FinalRelease() { g_registry->RemoveStub(GetUnknown()); }
};

// A held reference to a new tracked object.
ATL::CComPtr<IUnknown> NewTrackedObject()
{
    ATL::CComObject<CTrackedObject>* object = nullptr;
    EXPECT_EQ(ATL::CComObject<CTrackedObject>::CreateInstance(&object), S_OK);
    return ATL::CComPtr<IUnknown>(object->GetUnknown());
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A registry held for the test, and this program's trace file opened in a folder of the test's own.
class StubManager : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/rkstubsXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        s_root = pattern;
        mkdir((s_root + "/user").c_str(), 0700);
        std::ofstream(s_root + "/user/registry.ini")
            << "[HKEY_CURRENT_USER\\SOFTWARE\\Norvane]\nDebugTraceFolder=sz:" << s_root << "/trace\n";
        setenv("RK_REGISTRY_ROOT", s_root.c_str(), 1);
        OpenTraceFile();
        unsetenv("RK_REGISTRY_ROOT");
    }
    static void TearDownTestSuite() { std::system(("rm -rf '" + s_root + "'").c_str()); }

    void SetUp() override
    {
        ASSERT_TRUE(ModuleTrace().IsOpen());
        ATL::CComObject<CStubManager>* registry = nullptr;
        ASSERT_EQ(ATL::CComObject<CStubManager>::CreateInstance(&registry), S_OK);
        m_registry = registry->GetUnknown();
        g_registry = registry;
        m_traceBefore = ReadFile(ModuleTrace().Path());
    }
    void TearDown() override
    {
        m_registry.Release();
        g_registry = nullptr;
    }

    // What the trace file gained during the test.
    std::string NewTrace() const { return ReadFile(ModuleTrace().Path()).substr(m_traceBefore.size()); }

    static std::string s_root;
    ATL::CComPtr<IUnknown> m_registry;
    std::string m_traceBefore;
};

std::string StubManager::s_root;

const char kWarningOneIn1000[] = "WARNING! 1 object are not removed from stub manager during 1000 ms!\r\n";

TEST_F(StubManager, HeldObjectIsReportedAndForgotten)
{
    ATL::CComPtr<IUnknown> held = NewTrackedObject();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(g_registry->WaitForStubs(1000), 1u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(CountOf(NewTrace(), kWarningOneIn1000), 1u) << NewTrace();

    // Drained: a second wait has nothing to wait for and writes nothing.
    EXPECT_EQ(g_registry->WaitForStubs(1000), 0u);
    EXPECT_EQ(CountOf(NewTrace(), "WARNING!"), 1u);
    held.Release();  // its RemoveStub finds nothing
    EXPECT_EQ(g_registry->WaitForStubs(0), 0u);
}

TEST_F(StubManager, WaitEndsWhenTheLastObjectGoes)
{
    ATL::CComPtr<IUnknown> first = NewTrackedObject();
    ATL::CComPtr<IUnknown> second = NewTrackedObject();
    first.Release();
    std::thread client([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        second.Release();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(g_registry->WaitForStubs(5000), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000));
    client.join();
    EXPECT_EQ(CountOf(NewTrace(), "WARNING!"), 0u);
}

TEST_F(StubManager, KeepsOneEntryPerObject)
{
    CountedUnknown twice, once, stranger;
    EXPECT_EQ(g_registry->AddStub(nullptr), E_POINTER);
    EXPECT_EQ(g_registry->AddStub(&twice), S_OK);
    EXPECT_EQ(g_registry->AddStub(&twice), S_OK);
    EXPECT_EQ(g_registry->AddStub(&once), S_OK);
    g_registry->RemoveStub(&twice);     // one removal undoes both registrations
    g_registry->RemoveStub(&stranger);  // never registered: ignored
    g_registry->RemoveStub(nullptr);
    g_registry->DisconnectAll();        // disconnected objects stay until they remove themselves

    EXPECT_EQ(g_registry->WaitForStubs(0), 1u);
    EXPECT_EQ(g_registry->WaitForStubs(0), 0u);
    for (const CountedUnknown* object : {&twice, &once, &stranger})
        EXPECT_EQ(object->refs(), 0);
    EXPECT_EQ(CountOf(NewTrace(), "WARNING! 1 object are not removed from stub manager during 0 ms!\r\n"), 1u);
}

// Objects that come and go in numbers grow and shrink the table and move entries within it; every one
// registered is still found, once, by the removal that follows. The objects lie at random places in a
// larger pool, so that some share their first slot in the table.
TEST_F(StubManager, ManyObjectsComeAndGo)
{
    constexpr size_t kObjects = 3000;
    std::vector<CountedUnknown> pool(size_t{1} << 20);
    std::vector<CountedUnknown*> objects;
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> anywhere(0, pool.size() - 1);
    while (objects.size() < kObjects) {
        CountedUnknown* object = &pool[anywhere(random)];
        if (std::find(objects.begin(), objects.end(), object) == objects.end())
            objects.push_back(object);
    }
    // Registers all, forgets the odd ones, registers all again and forgets every third from the end: the
    // objects left registered are the ones `kept` names.
    const auto churn = [&](std::vector<IUnknown*>& kept) {
        for (CountedUnknown* object : objects)
            ASSERT_EQ(g_registry->AddStub(object), S_OK);
        for (size_t i = 1; i < kObjects; i += 2)
            g_registry->RemoveStub(objects[i]);
        for (CountedUnknown* object : objects)
            ASSERT_EQ(g_registry->AddStub(object), S_OK);
        for (size_t i = kObjects; i-- > 0;)
            if (i % 3 == 0)
                g_registry->RemoveStub(objects[i]);
        for (size_t i = 0; i < kObjects; ++i)
            if (i % 3 != 0)
                kept.push_back(objects[i]);
    };
    std::vector<IUnknown*> kept;
    churn(kept);
    EXPECT_EQ(g_registry->WaitForStubs(0), kept.size());

    kept.clear();
    churn(kept);
    for (IUnknown* object : kept)
        g_registry->RemoveStub(object);
    EXPECT_EQ(g_registry->WaitForStubs(0), 0u);
    for (const CountedUnknown* object : objects)
        EXPECT_EQ(object->refs(), 0);
}

// Objects made and released on many threads at once, some held across the others' churn. Meant to run
// under ThreadSanitizer too.
TEST_F(StubManager, ObjectsOfManyThreads)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([] {
            std::vector<ATL::CComPtr<IUnknown>> held;
            for (int i = 0; i < 500; ++i) {
                held.push_back(NewTrackedObject());
                if (i % 3 == 0)
                    held.erase(held.begin() + (i % static_cast<int>(held.size())));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(g_registry->WaitForStubs(0), 0u);
}

// Counts every call made on it.
class CallSpy final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        ++calls;
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++calls); }
    ULONG Release() override { return static_cast<ULONG>(++calls); }

    static inline std::atomic<int> calls{0};
};

void* FirstWord(const void* object)
{
    void* word = nullptr;
    std::memcpy(&word, object, sizeof word);
    return word;
}

// An object destroyed without leaving the registry leaves memory behind that now holds something else,
// or nothing at all. DisconnectAll drops such an entry without a call, so the wait that follows does not
// wait for it; an object that still looks like itself is kept.
TEST_F(StubManager, EntriesWhoseObjectIsGoneAreDroppedWithoutACall)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    CountedUnknown live;
    CallSpy spy;
    const int data = 0;
    void* const liveVtable = FirstWord(&live);
    enum class Fate { Kept, Overwritten, OverwrittenWithData, Unmapped, NoAccess };
    const struct {
        const char* name;
        Fate fate;
        ULONG left;
    } cases[] = {
        {"object as it was", Fate::Kept, 1},
        {"another object's virtual table", Fate::Overwritten, 0},
        {"a pointer to data", Fate::OverwrittenWithData, 0},
        {"memory unmapped", Fate::Unmapped, 0},
        {"memory without access", Fate::NoAccess, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        void* mapped = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(mapped, MAP_FAILED);
        std::memcpy(mapped, &liveVtable, sizeof liveVtable);  // an object as its class built it
        auto* object = static_cast<IUnknown*>(mapped);
        ASSERT_EQ(g_registry->AddStub(object), S_OK);

        void* const spyVtable = FirstWord(&spy);
        const void* const dataPointer = &data;
        switch (c.fate) {
        case Fate::Kept:
            break;
        case Fate::Overwritten:
            std::memcpy(mapped, &spyVtable, sizeof spyVtable);
            break;
        case Fate::OverwrittenWithData:
            std::memcpy(mapped, &dataPointer, sizeof dataPointer);
            break;
        case Fate::Unmapped:
            munmap(mapped, page);
            break;
        case Fate::NoAccess:
            mprotect(mapped, page, PROT_NONE);
            break;
        }
        const std::string before = ReadFile(ModuleTrace().Path());
        EXPECT_EQ(g_registry->WaitForStubs(c.left ? 0 : 1000), c.left);
        EXPECT_EQ(CountOf(ReadFile(ModuleTrace().Path()).substr(before.size()), "WARNING!"), c.left);
        if (c.fate != Fate::Unmapped)
            munmap(mapped, page);
    }
    EXPECT_EQ(CallSpy::calls, 0);
    EXPECT_EQ(live.refs(), 0);
}

// The probes themselves, on a live object and on memory that is not one.
TEST(ObjectProbe, VtablesAndValidity)
{
    CountedUnknown live;
    const int data = 7;
    struct {
        const void* vtable;
    } fakeWithDataTable = {&data};
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    auto* fake = reinterpret_cast<IUnknown*>(&fakeWithDataTable);
    auto* unreadable = static_cast<IUnknown*>(page);

    EXPECT_EQ(rkInprocHook::GetObjectVtable(&live), FirstWord(&live));
    EXPECT_EQ(rkInprocHook::GetObjectVtable(fake), &data);
    EXPECT_EQ(rkInprocHook::GetObjectVtable(unreadable), nullptr);
    EXPECT_EQ(rkInprocHook::GetObjectVtable(nullptr), nullptr);

    EXPECT_TRUE(rkInprocHook::IsObjectValid(&live));
    EXPECT_FALSE(rkInprocHook::IsObjectValid(fake));  // its "slots" are not code
    EXPECT_FALSE(rkInprocHook::IsObjectValid(unreadable));
    EXPECT_FALSE(rkInprocHook::IsObjectValid(nullptr));

    EXPECT_EQ(rkInprocHook::SafeCoDisconnectObject(&live), S_OK);
    EXPECT_EQ(rkInprocHook::SafeCoDisconnectObject(fake), E_POINTER);
    EXPECT_EQ(rkInprocHook::SafeCoDisconnectObject(unreadable), E_POINTER);
    EXPECT_EQ(live.refs(), 0);
    munmap(page, 4096);
}

}  // namespace
