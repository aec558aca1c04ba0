// The executor's companions: thread markers made by this module, cookies revoked on the thread that
// registered them, the window resolver and the two-argument calls. The GUI thread (the tests' own) and a
// second Qt thread are the targets; worker threads call as a host does.
#include <QWidget>

#include <atomic>

#include "com.h"
#include "processwindows.h"
#include "support/qt_test_app.h"
#include "threadmarker.h"
#include "common/window_threads.h"
#include "windowcontext.h"

namespace test_windowcontext_extras {

HWND Hwnd(QWidget& widget) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(widget.winId())); }

// The first message after the marker went runs the held request: someone else's message, or a wake-up
// of the context's own that comes late (a caller that queued its request earlier may post its wake-up
// after the held request's; this one stands for the earliest request).
TEST(ThreadMarkers, OwnMarkerHoldsTheExecutorOffUntilRemoved)
{
    EventThread target;
    ClvWindowContext& context = ClvWindowContext::Instance();
    const struct {
        const char* message;
        LPARAM lParam;
    } cases[] = {
        {"someone else's WM_NULL", 0},
        {"a late wake-up", reinterpret_cast<LPARAM>(&context)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_FALSE(ThreadMarkerEventExists(target.id()));
        ASSERT_TRUE(context.CreateThreadMarker(target.id()));
        EXPECT_TRUE(ThreadMarkerEventExists(target.id()));
        EXPECT_FALSE(context.CreateThreadMarker(target.id()));  // one marker per thread

        CallRecord record;
        std::atomic<int> result{-1};
        std::thread caller([&] { result = RunOnThreadId(target.id(), Record, &record); });
        // The thread keeps retrieving messages for a while after the request was queued: nothing runs.
        ProcessEventsUntil([&] {
            LetRetrieveAMessage(target);
            return false;
        }, 300);
        ASSERT_EQ(record.runs, 0);
        ASSERT_EQ(result, -1);
        context.RemoveThreadMarker(target.id());
        EXPECT_FALSE(ThreadMarkerEventExists(target.id()));
        PostThreadMessageW(target.id(), WM_NULL, 0, c.lParam);
        target.Invoke([] {});
        EXPECT_EQ(record.runs, 1);  // before any further message
        LetRetrieveAMessage(target);  // the caller returns even when the late wake-up ran nothing
        caller.join();
        EXPECT_EQ(result, 1);
        EXPECT_EQ(record.runs, 1);
        EXPECT_EQ(record.thread, target.id());
        context.RemoveThreadMarker(target.id());  // none left: nothing happens
    }
}

TEST(ThreadMarkers, AForeignMarkerIsLeftAlone)
{
    EventThread target;
    HANDLE foreign = CreateEventW(nullptr, TRUE, FALSE, MarkerName(target.id()).c_str());
    ASSERT_NE(foreign, nullptr);
    EXPECT_FALSE(ClvWindowContext::Instance().CreateThreadMarker(target.id()));
    ClvWindowContext::Instance().RemoveThreadMarker(target.id());  // not ours to close
    EXPECT_TRUE(ThreadMarkerEventExists(target.id()));
    CloseHandle(foreign);
    EXPECT_FALSE(ThreadMarkerEventExists(target.id()));
}

TEST(ThreadMarkers, ScopeMarksTheCurrentThreadOnce)
{
    std::thread([] {
        {
            CThreadMarkerScope outer;
            EXPECT_TRUE(outer.CreatedMarker());
            EXPECT_TRUE(ThreadMarkerEventExists(GetCurrentThreadId()));
            {
                CThreadMarkerScope inner;  // already marked: makes and removes nothing
                EXPECT_FALSE(inner.CreatedMarker());
            }
            EXPECT_TRUE(ThreadMarkerEventExists(GetCurrentThreadId()));
        }
        EXPECT_FALSE(ThreadMarkerEventExists(GetCurrentThreadId()));
    }).join();

    WCHAR name[kThreadMarkerNameSize];
    FormatThreadMarkerName(42, name, kThreadMarkerNameSize);
    EXPECT_EQ(std::u16string(name), MarkerName(42));
    WCHAR shortBuffer[6];
    FormatThreadMarkerName(42, shortBuffer, 6);
    EXPECT_EQ(std::u16string(shortBuffer), u"LVMRK");
}

// An object that remembers the thread of its last Release.
class ReleaseWitness final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid != IID_IUnknown) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = this;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG Release() override
    {
        releasedOn = GetCurrentThreadId();
        return static_cast<ULONG>(--refs);
    }

    std::atomic<LONG> refs{0};
    std::atomic<DWORD> releasedOn{0};
};

DWORD Register(IUnknown* object)
{
    IGlobalInterfaceTable* table = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IGlobalInterfaceTable, reinterpret_cast<void**>(&table)),
              S_OK);
    DWORD cookie = 0;
    EXPECT_EQ(table->RegisterInterfaceInGlobal(object, IID_IUnknown, &cookie), S_OK);
    table->Release();
    return cookie;
}

TEST(CookieRevocation, RevokedOnTheTargetThreadOrAtOnce)
{
    EventThread target;
    ClvWindowContext& context = ClvWindowContext::Instance();
    const DWORD self = GetCurrentThreadId();

    ReleaseWitness queued;
    context.PostRevokeCookie(target.id(), Register(&queued));
    LetRetrieveAMessage(target);
    EXPECT_EQ(queued.refs, 0);
    EXPECT_EQ(queued.releasedOn, target.id());
    // The cookie's use of the thread's hooks went with it: a call still goes through and leaves none.
    CallRecord after;
    EXPECT_TRUE(FromWorker([&] { return RunOnThreadId(target.id(), Record, &after); }));
    EXPECT_EQ(after.thread, target.id());

    ReleaseWitness own, toNobody, toMarked;
    context.PostRevokeCookie(self, Register(&own));
    context.PostRevokeCookie(0, Register(&toNobody));
    ASSERT_TRUE(context.CreateThreadMarker(target.id()));
    context.PostRevokeCookie(target.id(), Register(&toMarked));
    context.RemoveThreadMarker(target.id());
    for (const ReleaseWitness* witness : {&own, &toNobody, &toMarked}) {
        EXPECT_EQ(witness->refs, 0);
        EXPECT_EQ(witness->releasedOn, self);
    }
    context.PostRevokeCookie(target.id(), 0);  // nothing to revoke
}

HWND g_resolved = nullptr;
HWND ResolveToKnownWindow(HWND) { return g_resolved; }

void RecordPair(void* first, void* second)
{
    Record(first);
    *static_cast<int*>(second) += 1;
}

TEST(WindowResolver, AnswersWhenNoWindowOfThisProcessIsFound)
{
    QWidget window;
    auto* child = new QWidget(&window);
    g_resolved = Hwnd(window);
    const HWND unknown = reinterpret_cast<HWND>(0x7654321);

    EXPECT_EQ(CallWindowResolver(unknown), nullptr);
    EXPECT_EQ(ResolveProcessWindow(unknown), nullptr);
    SetWindowResolver(ResolveToKnownWindow);
    EXPECT_EQ(CallWindowResolver(unknown), g_resolved);
    EXPECT_EQ(ResolveProcessWindow(unknown), g_resolved);
    EXPECT_EQ(ResolveProcessWindow(nullptr), g_resolved);
    EXPECT_EQ(ResolveProcessWindow(Hwnd(*child)), Hwnd(*child));  // a window of this process is its own answer

    CallRecord record;
    int second = 0;
    EXPECT_TRUE(FromWorker([&] { return RunOnWindowThreadEx(unknown, RecordPair, &record, &second); }));
    EXPECT_EQ(record.thread, GetCurrentThreadId());
    EXPECT_EQ(second, 1);
    EXPECT_EQ(GetWindowOwnerThreadId(unknown), GetCurrentThreadId());
    SetWindowResolver(nullptr);
    EXPECT_EQ(GetWindowOwnerThreadId(unknown), 0u);
    EXPECT_EQ(GetWindowOwnerThreadId(Hwnd(*child)), GetCurrentThreadId());
    EXPECT_FALSE(RunOnWindowThreadEx(unknown, RecordPair, &record, &second));
    EXPECT_EQ(second, 1);
}

TEST(TwoArgumentCalls, RunOnTheTargetThreadWithBothArguments)
{
    EventThread target;
    CallRecord record;
    int second = 0;
    EXPECT_TRUE(FromWorker([&] { return RunOnThreadIdEx(target.id(), RecordPair, &record, &second); }));
    EXPECT_EQ(record.thread, target.id());
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(RunOnThreadIdEx(target.id(), nullptr, nullptr, nullptr));  // a null function is skipped
}

}  // namespace
