// The serialising type-info wrapper, aggregated by the type info it wraps: calls reach the outer object,
// references count on the outer object, and calls from several threads never overlap.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/customtypeinfo_fixture.h"
#include "threadsafetypeinfo.h"

namespace test_threadsafetypeinfo {

using rkInprocHook::CreateThreadSafeTypeInfo;

// Reads a reference count without changing it: AddRef raises it by one and Release returns the
// lowered value, so a count of 3 goes to 4 and back, and 3 is returned.
ULONG RefCount(IUnknown* unknown)
{
    unknown->AddRef();
    return unknown->Release();
}

TEST(ThreadSafeTypeInfo, RefusesBadArguments)
{
    // A non-null value beforehand shows that a refused call still clears the output pointer; a
    // null output pointer itself gives E_POINTER instead.
    IUnknown* wrapper = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(CreateThreadSafeTypeInfo(nullptr, &wrapper), E_INVALIDARG);
    EXPECT_EQ(wrapper, nullptr);
    auto ti = CTestTypeInfo::Create(u"T", nullptr);
    ASSERT_TRUE(ti);
    EXPECT_EQ(CreateThreadSafeTypeInfo(ti, nullptr), E_POINTER);
}

TEST(ThreadSafeTypeInfo, ForwardsToTheOuterObjectAndCountsOnIt)
{
    auto ti = CTestTypeInfo::Create(u"Outer", nullptr);
    ASSERT_TRUE(ti);
    ITypeInfo* outer = ti;
    ATL::CComPtr<IUnknown> wrapper;
    ASSERT_EQ(CreateThreadSafeTypeInfo(outer, &wrapper), S_OK);
    // Baseline taken with the wrapper alive; it is compared after the wrapper hands out and drops
    // its ITypeInfo.
    const ULONG outerRefs = RefCount(outer);

    ITypeInfo* serialised = nullptr;
    ASSERT_EQ(wrapper->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(&serialised)), S_OK);
    // The wrapper answers with an interface of its own, not the outer one, though its reference
    // counting lands on the outer object.
    EXPECT_NE(serialised, outer);
    EXPECT_EQ(RefCount(outer), outerRefs + 1) << "the wrapper's interface counts on the outer object";
    ATL::CComBSTR name;
    EXPECT_EQ(serialised->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::u16string(name.m_str), u"Outer");
    serialised->Release();
    EXPECT_EQ(RefCount(outer), outerRefs);

    wrapper.Release();
    EXPECT_EQ(RefCount(outer), outerRefs) << "the wrapper held no reference on the outer object";
}

TEST(ThreadSafeTypeInfo, SerialisesCallersAndLetsOneThreadReenter)
{
    DISPID method = 0;
    auto ti = CTestTypeInfo::Create(u"T", [&](CTestTypeInfo& t) {
        method = t.Add(u"method", MakeFuncDesc(INVOKE_FUNC));
        return S_OK;
    });
    ASSERT_TRUE(ti);
    ATL::CComPtr<IUnknown> wrapper;
    ASSERT_EQ(CreateThreadSafeTypeInfo(ti, &wrapper), S_OK);
    ATL::CComQIPtr<ITypeInfo> serialised(wrapper);
    ASSERT_TRUE(serialised);
    ASSERT_NE(ti->DispidOf(u"method"), DISPID_UNKNOWN);

    // inside counts the threads now in the hook and mostInside keeps the highest value seen; a
    // peak of 1 shows that no two calls overlapped.
    std::atomic<int> inside{0}, mostInside{0};
    std::atomic<int> reentered{0};
    ti->duringHook = [&] {
        const int now = inside.fetch_add(1) + 1;
        int seen = mostInside.load();
        // On failure compare_exchange_weak reloads seen, so the loop only ever raises the peak and
        // stops once another thread has stored a value at least as high.
        while (now > seen && !mostInside.compare_exchange_weak(seen, now)) {
        }
        TYPEATTR* attr = nullptr;
        if (SUCCEEDED(serialised->GetTypeAttr(&attr))) {  // same thread, same lock: no deadlock
            reentered.fetch_add(1);
            serialised->ReleaseTypeAttr(attr);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        inside.fetch_sub(1);
    };

    // Four threads of ten calls give 40 invocations, and each hook reenters once, so reentered
    // must reach 40 too.
    constexpr int kThreads = 4, kCalls = 10;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            for (int call = 0; call < kCalls; ++call) {
                DISPPARAMS params = {nullptr, nullptr, 0, 0};
                serialised->Invoke(ti.p, method, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mostInside.load(), 1);
    EXPECT_EQ(reentered.load(), kThreads * kCalls);
    EXPECT_EQ(ti->calls.size(), static_cast<size_t>(kThreads * kCalls));
}

}  // namespace
