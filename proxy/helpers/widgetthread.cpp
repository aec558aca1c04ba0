#include "helpers/widgetthread.h"

#include <cxxabi.h>

#include <QCoreApplication>
#include <QWidget>

#include "helpers/nativewindow.h"
#include "kernel.h"
#include "objectmodel/qtapplication.h"

namespace {

// The window context waits this long for the owning thread to take a call before it withdraws it.
constexpr ULONGLONG kStartLimitMs = 3000;

// Wraps the caller's callback so that this side learns whether it started and whether it finished:
// the window context's single "false" does not say why a call did not run.
struct CWidgetCall {
    WindowContextCallback callback;
    void* data;
    bool started = false;
    bool finished = false;

    static void Run(void* record)
    {
        auto* call = static_cast<CWidgetCall*>(record);
        call->started = true;
        try {
            call->callback(call->data);
            call->finished = true;
        } catch (abi::__forced_unwind&) {
            throw;  // a thread being cancelled must be allowed to unwind
        } catch (...) {
        }
    }
};

}  // namespace

HRESULT RunOnWidgetThread(QWidget* widget, WindowContextCallback callback, void* data)
{
    if (callback == nullptr)
        return E_INVALIDARG;
    QWidget* target = widget != nullptr ? widget : FindMainWidget();
    if (target == nullptr)
        return E_FAIL;
    const HWND window = NativeWindowOf(target);
    if (window == nullptr)
        return E_FAIL;

    CWidgetCall call{callback, data};
    const ULONGLONG start = GetTickCount64();
    RunOnWindowThread(window, &CWidgetCall::Run, &call);
    if (call.finished)
        return S_OK;
    if (call.started)
        return E_FAIL;
    // Not taken: either refused at once (no such window or thread) or withdrawn after the start limit.
    return GetTickCount64() - start >= kStartLimitMs ? HRESULT_FROM_WIN32(ERROR_TIMEOUT) : E_FAIL;
}

bool RunOnWidgetThreadChecked(QWidget* widget, WindowContextCallback callback, void* data)
{
    RunOnWidgetThread(widget, callback, data);
    return true;
}

HRESULT SendEventOnGuiThread(QObject* receiver, QEvent* event, bool* handled)
{
    if (receiver == nullptr || event == nullptr)
        return E_INVALIDARG;
    QWidget* widget = receiver->isWidgetType() ? static_cast<QWidget*>(receiver) : nullptr;
    bool accepted = false;
    // sendEvent clears the spontaneous flag: to the receiver the event comes from the program.
    const HRESULT hr = RunOnWidgetThread(widget, [&] { accepted = QCoreApplication::sendEvent(receiver, event); });
    if (handled != nullptr)
        *handled = accepted;
    return hr;
}

void ProcessPendingEvents() { QCoreApplication::processEvents(); }
