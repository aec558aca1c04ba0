// The one-time member build: it runs once, announces itself in the debugger output, lets the building
// thread read its own partial tables, reports a failure once, and holds every other thread back until the
// tables are complete. The racing test is meant to run under ThreadSanitizer as well.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/customtypeinfo_fixture.h"
#include "debugout.h"

namespace test_customtypeinfo_build {

const FUNCDESC kMethod = MakeFuncDesc(INVOKE_FUNC);

// Collects the debugger output while installed.
class DebugOutputLog {
public:
    DebugOutputLog() { SetDebugOutputSink(&DebugOutputLog::Sink, this); }
    ~DebugOutputLog() { SetDebugOutputSink(nullptr, nullptr); }

    std::vector<std::u16string> Lines()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }

private:
    static void Sink(const char16_t* text, void* self)
    {
        auto* log = static_cast<DebugOutputLog*>(self);
        std::lock_guard<std::mutex> guard(log->m_lock);
        log->m_lines.emplace_back(text);
    }

    std::mutex m_lock;
    std::vector<std::u16string> m_lines;
};

const std::u16string kDisable = u"KEV_INTERNAL_DISABLE_EXCEPTION";
const std::u16string kEnable = u"KEV_INTERNAL_ENABLE_EXCEPTION";

TEST(CustomTypeInfoBuild, RunsOnceBetweenTheDebuggerMarkersAndMaySeeItsOwnTables)
{
    DebugOutputLog log;
    std::vector<std::u16string> outputDuringBuild;
    WORD funcsSeenDuringBuild = 0;
    DISPID first = 0;
    auto ti = CTestTypeInfo::Create(u"T", [&](CTestTypeInfo& t) {
        first = t.Add(u"first", kMethod);
        outputDuringBuild = log.Lines();
        // Re-entering from the build sees what is registered so far.
        TYPEATTR* attr = nullptr;
        if (SUCCEEDED(t.GetTypeAttr(&attr))) {
            funcsSeenDuringBuild = attr->cFuncs;
            t.ReleaseTypeAttr(attr);
        }
        t.Add(u"second", kMethod);
        return S_OK;
    });
    ASSERT_TRUE(ti);
    EXPECT_TRUE(log.Lines().empty()) << "nothing is built before the first query";

    EXPECT_EQ(ti->DispidOf(u"first"), first);
    EXPECT_EQ(ti->DispidOf(u"second"), first + 1);
    EXPECT_EQ(ti->builds, 1);
    EXPECT_EQ(funcsSeenDuringBuild, 1);
    EXPECT_EQ(outputDuringBuild, std::vector<std::u16string>({kDisable}));
    EXPECT_EQ(log.Lines(), std::vector<std::u16string>({kDisable, kEnable}));
}

TEST(CustomTypeInfoBuild, AFailureIsReportedOnceAndWhatWasRegisteredStays)
{
    DISPID registered = 0;
    auto ti = CTestTypeInfo::Create(u"T", [&](CTestTypeInfo& t) {
        registered = t.Add(u"registered", kMethod);
        return E_ACCESSDENIED;
    });
    ASSERT_TRUE(ti);
    TYPEATTR* attr = nullptr;
    EXPECT_EQ(ti->GetTypeAttr(&attr), E_ACCESSDENIED);
    EXPECT_EQ(attr, nullptr);
    ASSERT_EQ(ti->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->cFuncs, 1);
    ti->ReleaseTypeAttr(attr);
    EXPECT_EQ(ti->DispidOf(u"registered"), registered);
    EXPECT_EQ(ti->builds, 1);
}

TEST(CustomTypeInfoBuild, AFailedBuildReachesInvokeThroughTheTranslation)
{
    auto ti = CTestTypeInfo::Create(u"T", [](CTestTypeInfo&) { return E_ACCESSDENIED; });
    ASSERT_TRUE(ti);
    DISPPARAMS params = {nullptr, nullptr, 0, 0};
    EXPECT_EQ(ti->Invoke(&params, 0x0F000001, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
              E_ACCESSDENIED);
    EXPECT_EQ(ti->translated, std::vector<HRESULT>({E_ACCESSDENIED}));
}

// Readers arrive while the build is halfway through. Each must see the complete tables (the last member
// by name, the full count); none may run a build of its own or see a partial one.
TEST(CustomTypeInfoBuild, OtherThreadsWaitForTheCompleteTables)
{
    constexpr int kReaders = 6;
    constexpr int kMembers = 200;
    DebugOutputLog log;
    std::atomic<bool> buildStarted{false};
    std::atomic<int> readersArrived{0};
    DISPID lastDispid = DISPID_UNKNOWN;

    auto ti = CTestTypeInfo::Create(u"Raced", [&](CTestTypeInfo& t) {
        for (int i = 0; i < kMembers; ++i) {
            if (i == kMembers / 2) {
                buildStarted = true;
                while (readersArrived.load() < kReaders)
                    std::this_thread::yield();
                // Give the readers time to reach the lock; the outcome does not depend on it.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            const std::u16string name = u"m" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                        std::u16string(1, static_cast<char16_t>(u'a' + i / 26));
            const DISPID dispid = t.Add(name.c_str(), kMethod);
            if (dispid == DISPID_UNKNOWN)
                return E_FAIL;
            if (i == kMembers - 1)
                lastDispid = dispid;
        }
        return S_OK;
    });
    ASSERT_TRUE(ti);
    ITypeInfo* shared = ti;

    std::atomic<HRESULT> builderResult{E_UNEXPECTED};
    std::thread builder([&] {
        TYPEATTR* attr = nullptr;
        builderResult = shared->GetTypeAttr(&attr);
        shared->ReleaseTypeAttr(attr);
    });
    while (!buildStarted.load())
        std::this_thread::yield();

    struct ReaderResult {
        DISPID last = DISPID_UNKNOWN;
        int funcs = -1;
    };
    std::vector<ReaderResult> results(kReaders);
    std::vector<std::thread> readers;
    const std::u16string lastName = u"mRh";  // member 199: 'A' + 199 % 26, 'a' + 199 / 26
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&, r] {
            readersArrived.fetch_add(1);
            if (r % 2 == 0) {
                LPOLESTR names[] = {const_cast<LPOLESTR>(lastName.c_str())};
                MEMBERID memid = DISPID_UNKNOWN;
                if (SUCCEEDED(shared->GetIDsOfNames(names, 1, &memid)))
                    results[r].last = memid;
            } else {
                TYPEATTR* attr = nullptr;
                if (SUCCEEDED(shared->GetTypeAttr(&attr))) {
                    results[r].funcs = attr->cFuncs;
                    shared->ReleaseTypeAttr(attr);
                }
            }
        });
    }
    for (auto& reader : readers)
        reader.join();
    builder.join();

    EXPECT_EQ(builderResult.load(), S_OK);
    EXPECT_EQ(ti->builds, 1);
    ASSERT_NE(lastDispid, DISPID_UNKNOWN);
    for (int r = 0; r < kReaders; ++r) {
        SCOPED_TRACE(r);
        if (r % 2 == 0)
            EXPECT_EQ(results[r].last, lastDispid);
        else
            EXPECT_EQ(results[r].funcs, kMembers);
    }
    EXPECT_EQ(log.Lines(), std::vector<std::u16string>({kDisable, kEnable}));
}

}  // namespace
