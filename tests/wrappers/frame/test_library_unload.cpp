// The built wrapper library unloaded on one thread while a host thread lets go of its last manager or box
// on another, in either order: the unload's wait ends only once that release has ended, so the library's
// code and data outlive it (under ThreadSanitizer: without a race).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <QString>

#include <gtest/gtest.h>

#include "atl/atlbase.h"
#include "frame/wrappersinterfaces.h"
#include "hostinterfaces.h"
#include "hostmoduleloader.h"
#include "hostobject.h"
#include "moduleintf.h"

namespace test_library_unload {

using Clock = std::chrono::steady_clock;

// A one-way signal between two threads; a wait gives up after 5 s, so a fault fails the test instead of
// hanging it.
class CSignal {
public:
    void Set()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
        m_changed.notify_all();
    }
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_set; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
};

// Tells when the library's unload has begun: it tells its listeners first.
class CUnloadListener : public CHostObject<IlvModuleListener> {
public:
    explicit CUnloadListener(CSignal& begun) : m_begun(begun) {}
    HRESULT OnModuleUnload(BSTR, IlvModuleIntf*) override
    {
        m_begun.Set();
        return S_OK;
    }

private:
    CSignal& m_begun;
};

// The host's notificator for a manager, whose last release comes from inside the manager's destruction:
// it notes that, then holds the destruction until the unload has begun and a little longer, so that the
// rest of the manager's release runs while the unload goes on.
class CSlowNotificator : public CHostObject<IDispatchFactory> {
public:
    HRESULT CreateDispatch(void*, INT_PTR, LPCWSTR, VARIANT_BOOL, VARIANT_BOOL, VARIANT_BOOL, IDispatch**) override
    {
        return E_NOTIMPL;
    }
    CSlowNotificator(CSignal& releasing, CSignal& unloadBegun, Clock::time_point& released)
        : m_releasing(releasing), m_unloadBegun(unloadBegun), m_released(released)
    {
    }
    ~CSlowNotificator() override
    {
        m_releasing.Set();
        m_unloadBegun.Wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_released = Clock::now();
    }

private:
    CSignal& m_releasing;
    CSignal& m_unloadBegun;
    Clock::time_point& m_released;
};

TEST(LibraryUnload, WaitsForTheHostsLastReleaseWhicheverStartsFirst)
{
    const struct {
        const char* name;
        bool box;           // the last object is a box; else a manager with a slow notificator
        bool releaseFirst;  // the release begins first; else once the unload has begun
    } cases[] = {
        {"manager, release first", false, true},
        {"manager, unload first", false, false},
        {"box, release first", true, true},
        {"box, unload first", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CHostModuleLoader loader;
        ASSERT_TRUE(loader.Load(RK_WRAPPERS_LIBRARY)) << loader.Error();
        CSignal unloadBegun, releasing;
        Clock::time_point notificatorReleased{};
        IUnknown* last = nullptr;
        {
            ATL::CComPtr<IUnknown> module;
            ASSERT_EQ(loader.GetModuleIntf(&module), S_OK);
            ATL::CComPtr<IlvModuleListener> listener(new CUnloadListener(unloadBegun));
            ASSERT_EQ(ATL::CComQIPtr<IlvModuleIntf>(module)->AddListener(listener), S_OK);
            ATL::CComPtr<IUnknown> manager;
            ASSERT_EQ(ATL::CComQIPtr<IWrappersModule>(module)->CreateWrappersManager(&manager), S_OK);
            if (c.box) {
                static QString text;
                IDispatch* box = nullptr;
                ASSERT_EQ(ATL::CComQIPtr<IWrappersManager>(manager)->CreateStaticWrapper(u"QString", &text, &box),
                          S_OK);
                last = box;
            } else {
                ATL::CComPtr<IDispatchFactory> notificator(
                    new CSlowNotificator(releasing, unloadBegun, notificatorReleased));
                ASSERT_EQ(ATL::CComQIPtr<IrkQtDispatchNotificator>(manager)->SetNotificator(notificator), S_OK);
                last = manager.Detach();
            }
        }  // the host holds nothing else of the library

        std::atomic<ULONG> left{1};
        std::thread host([&] {
            if (!c.releaseFirst)
                unloadBegun.Wait();
            else if (c.box)
                releasing.Set();  // a manager's notificator says so itself, from inside the release
            left = last->Release();
        });
        if (c.releaseFirst) {
            EXPECT_TRUE(releasing.Wait());
        }
        loader.Unload();
        const Clock::time_point unloaded = Clock::now();
        host.join();
        EXPECT_EQ(left.load(), 0u);
        if (!c.box) {
            EXPECT_TRUE(notificatorReleased < unloaded)
                << "the unload ended while the manager's release was still under way";
        }
    }
}

}  // namespace
