#include "qtutils/widgetthread.h"

#include <cxxabi.h>

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include "qtutils/nativewindow.h"
#include "kernel.h"
#include "qtutils/qtapplication.h"

namespace {

// The window context waits this long for the owning thread to take a call before it withdraws it.
constexpr ULONGLONG kStartLimitMs = 3000;

// Wraps the caller's callback so that this side learns whether it started and whether it finished:
// the window context's single "false" does not say why a call did not run. The guard is read on the
// owning thread, the only one that deletes the subject, so its answer there holds for the length of the
// callback.
struct CWidgetCall {
    const QPointer<QObject>& subject;
    WindowContextCallback callback;
    void* data;
    bool started = false;
    bool finished = false;

    static void Run(void* record)
    {
        auto* call = static_cast<CWidgetCall*>(record);
        call->started = true;
        if (call->subject.isNull())
            return;  // deleted while the request waited: nothing of it may be touched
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

CWidgetGuard::CWidgetGuard(QWidget* widget)
{
    QWidget* target = widget != nullptr ? widget : FindMainWidget();
    Take(target, target);
}

CWidgetGuard::CWidgetGuard(QObject* subject, QWidget* widget)
{
    Take(subject, widget != nullptr ? widget : FindMainWidget());
}

void CWidgetGuard::Take(QObject* subject, QWidget* target)
{
    if (subject == nullptr || target == nullptr)
        return;
    m_subject = subject;
    m_threadId = ResolveWindowThread(NativeWindowOf(target));
}

HRESULT CWidgetGuard::Run(WindowContextCallback callback, void* data)
{
    if (callback == nullptr)
        return E_INVALIDARG;
    if (m_threadId == 0)
        return E_FAIL;
    CWidgetCall call{m_subject, callback, data};
    const ULONGLONG start = GetTickCount64();
    RunOnThreadId(m_threadId, &CWidgetCall::Run, &call);
    if (call.finished)
        return S_OK;
    if (call.started)
        return E_FAIL;
    // Not taken: either refused at once (the thread has gone) or withdrawn after the start limit.
    return GetTickCount64() - start >= kStartLimitMs ? HRESULT_FROM_WIN32(ERROR_TIMEOUT) : E_FAIL;
}

HRESULT RunOnWidgetThread(QWidget* widget, WindowContextCallback callback, void* data)
{
    return CWidgetGuard(widget).Run(callback, data);
}

HRESULT RunOnWidgetThreadFor(QObject* subject, QWidget* widget, WindowContextCallback callback, void* data)
{
    return CWidgetGuard(subject, widget).Run(callback, data);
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
    auto send = [&] { accepted = QCoreApplication::sendEvent(receiver, event); };
    using Send = decltype(send);
    const HRESULT hr = RunOnWidgetThreadFor(receiver, widget, [](void* data) { (*static_cast<Send*>(data))(); }, &send);
    if (handled != nullptr)
        *handled = accepted;
    return hr;
}

void ProcessPendingEvents() { QCoreApplication::processEvents(); }
