// The host unloads librkQtProxy.so while it still holds objects of the proxy and goes on calling them:
// the proxy's code stays loaded, and a late call still does its widget work on the GUI thread, waiting
// for that thread when it is busy; it never runs that work on the host's own thread. Host threads that
// call across the unload all get their answers, and the application sees every change on its GUI thread.
#include <dlfcn.h>

#include <QLineEdit>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/helper_test.h"

#include "events/rkqtevents.h"
#include "hosteventsink.h"
#include "support/gui_blocker.h"

namespace test_latecalls {

using namespace std::chrono_literals;
using ATL::CComPtr;

// Whether librkQtProxy.so is still loaded in this process.
bool ShimLoaded()
{
    void* shim = dlopen(CHostProxySession::BuiltLibrary().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (shim != nullptr)
        dlclose(shim);
    return shim != nullptr;
}

struct Widgets {
    QSpinBox* spin;
    QLineEdit* edit;
};

// A shown window with a spin box and a line edit that counts their changes, and those made on a thread
// other than the GUI thread.
class LateCalls : public testing::Test {
protected:
    LateCalls()
        : m_window([this](QWidget* window) {
              auto* layout = new QVBoxLayout(window);
              Widgets widgets{new QSpinBox, new QLineEdit};
              widgets.spin->setRange(0, 1000);
              layout->addWidget(widgets.spin);
              layout->addWidget(widgets.edit);
              QObject::connect(widgets.spin, QOverload<int>::of(&QSpinBox::valueChanged), widgets.spin,
                               [this] { NoteChange(); }, Qt::DirectConnection);
              QObject::connect(widgets.edit, &QLineEdit::textChanged, widgets.edit, [this] { NoteChange(); },
                               Qt::DirectConnection);
              return widgets;
          })
    {
    }

    // The session's helpers as the host holds them; then the host unloads the library.
    template <class I>
    CComPtr<I> Held()
    {
        CComPtr<I> helper = HostHelper<I>();
        EXPECT_TRUE(helper);
        return helper;
    }
    static void UnloadTheLibrary()
    {
        ProxySession().Stop();
#if !defined(__SANITIZE_ADDRESS__)  // that harness keeps the library loaded for its leak check
        EXPECT_FALSE(ShimLoaded());
#endif
    }

    void NoteChange()
    {
        ++m_changes;
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++m_changesOffGuiThread;
    }

    CShownWindow<Widgets> m_window;
    std::atomic<int> m_changes{0};
    std::atomic<int> m_changesOffGuiThread{0};
};

TEST_F(LateCalls, AnActionAfterTheUnloadWaitsForTheBusyGuiThread)
{
    CComPtr<IrkQtSpinBoxHelper> helper = Held<IrkQtSpinBoxHelper>();
    ASSERT_TRUE(helper);
    UnloadTheLibrary();
    QSpinBox* spin = m_window->spin;

    HRESULT hr = E_UNEXPECTED;
    std::atomic<bool> returned{false};
    {
        CGuiThreadBlocker busy;
        std::thread host([&] {
            hr = helper->SetValue(spin, 42);
            returned = true;
        });
        std::this_thread::sleep_for(300ms);
        EXPECT_FALSE(returned) << "the action did not wait for the GUI thread";
        EXPECT_EQ(m_changes, 0);
        busy.Release();
        host.join();
    }
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(CallOnGuiThread([spin] { return spin->value(); }), 42);
    EXPECT_EQ(m_changes, 1);
    EXPECT_EQ(m_changesOffGuiThread, 0);
}

// The unload has shut the objects manager down. A host that still holds the manager and calls it late is
// refused, and the manager keeps nothing of the call: it takes no new factory and still describes no type.
TEST_F(LateCalls, TheObjectsManagerRefusesToStartAgainOrDescribeAfterTheUnload)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "that harness keeps the library loaded for its leak check, so no unload shuts the manager down";
#endif
    CComPtr<IrkQtObjectsManager> manager = Held<IrkQtObjectsManager>();
    ASSERT_TRUE(manager);
    UnloadTheLibrary();
    CComPtr<CHostDispatchFactory> factory(new CHostDispatchFactory);
    const auto references = [&factory] {
        factory->AddRef();
        return factory->Release();
    };
    const ULONG referencesBefore = references();

    EXPECT_EQ(manager->Initialize(static_cast<IDispatchFactory*>(factory)), E_UNEXPECTED);
    EXPECT_EQ(references(), referencesBefore);
    ITypeInfo* typeInfo = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(manager->GetObjectTypeInfo(m_window->spin, &typeInfo), E_UNEXPECTED);
    EXPECT_EQ(typeInfo, nullptr);
    EXPECT_TRUE(factory->Records().empty());
}

// Each host thread sets values and texts, moves the focus, lists the window's children and subscribes to
// and drops the spin box's events, before, during and after the unload. Every call answers S_OK.
TEST_F(LateCalls, HostThreadsCallingAcrossTheUnload)
{
    CComPtr<IrkQtSpinBoxHelper> spinHelper = Held<IrkQtSpinBoxHelper>();
    CComPtr<IrkQtLineEditHelper> editHelper = Held<IrkQtLineEditHelper>();
    CComPtr<IrkQtWidgetsHelper> widgets = Held<IrkQtWidgetsHelper>();
    CComPtr<IrkQtEventsNotifier> notifier = Held<IrkQtEventsNotifier>();
    ASSERT_TRUE(spinHelper && editHelper && widgets && notifier);
    CComPtr<CHostEventSink> sink(new CHostEventSink);
    ASSERT_EQ(notifier->SetSink(static_cast<IQtEventSink*>(sink)), S_OK);
    QWidget* window = m_window.window();
    QSpinBox* spin = m_window->spin;
    QLineEdit* edit = m_window->edit;
    const std::set<ULONGLONG> children{reinterpret_cast<uintptr_t>(spin), reinterpret_cast<uintptr_t>(edit)};

    constexpr int kThreads = 4;
    constexpr int kRoundsAfterUnload = 8;
    std::atomic<bool> unloaded{false};
    std::atomic<int> roundsBefore{0};
    std::vector<std::string> failures[kThreads];
    std::vector<std::thread> hosts;
    for (int t = 0; t < kThreads; ++t)
        hosts.emplace_back([&, t] {
            auto check = [&](const char* call, bool ok) {
                if (!ok)
                    failures[t].push_back(call);
            };
            int after = 0;
            for (int round = 0; after < kRoundsAfterUnload; ++round) {
                const bool late = unloaded;
                check("SetValue", spinHelper->SetValue(spin, t * 100 + round % 100) == S_OK);
                const std::u16string text = u"host " + std::u16string(1, u'0' + t);
                BSTR bstr = SysAllocString(text.c_str());
                check("SetText", editHelper->SetText(edit, bstr) == S_OK);
                SysFreeString(bstr);
                check("SetFocus", widgets->SetFocus(round % 2 == 0 ? static_cast<QWidget*>(spin) : edit,
                                                    VARIANT_TRUE) == S_OK);
                VARIANT listed;
                VariantInit(&listed);
                const bool gotChildren = widgets->GetChildWidgets(window, &listed) == kRkTrue16;
                std::set<ULONGLONG> found;
                if (gotChildren && listed.vt == (VT_ARRAY | VT_UI8)) {
                    for (LONG i = 0; i < static_cast<LONG>(listed.parray->rgsabound[0].cElements); ++i) {
                        ULONGLONG child = 0;
                        SafeArrayGetElement(listed.parray, &i, &child);
                        found.insert(child);
                    }
                }
                VariantClear(&listed);
                check("GetChildWidgets", found == children);
                const GUID kind = QtEventKind_SpinBox;
                check("Subscribe", notifier->Subscribe(spin, &kind) == S_OK);
                if (round % 2 == 1)
                    check("UnsubscribeAll", notifier->UnsubscribeAll() == S_OK);
                if (late)
                    ++after;
                else
                    ++roundsBefore;
            }
        });
    while (roundsBefore < 2 * kThreads)
        std::this_thread::sleep_for(1ms);
    UnloadTheLibrary();
    unloaded = true;
    for (std::thread& host : hosts)
        host.join();

    for (int t = 0; t < kThreads; ++t)
        EXPECT_TRUE(failures[t].empty()) << "thread " << t << ": " << failures[t].front() << " failed";
    EXPECT_GT(m_changes, 0);
    EXPECT_EQ(m_changesOffGuiThread, 0);
    const DWORD gui = CallOnGuiThread([] { return GetCurrentThreadId(); });
    for (const EventRecord& event : sink->Records())
        EXPECT_EQ(event.threadId, gui);
    EXPECT_EQ(notifier->UnsubscribeAll(), S_OK);
}

}  // namespace
