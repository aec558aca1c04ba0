// Running a control action on the GUI thread that owns a widget's native window.
//
// Threading: any thread. The caller waits until the callback has run on the owning thread (or runs it
// itself when it is that thread); the data record may live on the caller's stack.
#pragma once

#include <type_traits>
#include <utility>

#include <QObject>
#include <QPointer>

#include "windowcontext.h"
#include "wintypes.h"

class QEvent;
class QWidget;

// A call's hold on a widget for every step it runs on the widget's GUI thread. Made on the calling thread
// when the call starts, while the widget is alive: it takes a guard on the widget and finds the thread of
// its native window (of its nearest native ancestor) once. Every later step goes through these two and
// never reads the raw pointer on the calling thread again, so the application may delete the widget
// between or during the steps: each step runs only while the guard still holds, on the owning thread, the
// only one that deletes the widget. A step that needs the widget after the callback has returned copies
// what it needs inside the callback.
//
// Threading: made and used on one calling thread; the guard is read on the owning thread only.
class CWidgetGuard {
public:
    // A null widget stands for the main widget (FindMainWidget).
    explicit CWidgetGuard(QWidget* widget);
    // For a request about subject, an object of the widget's thread that may have no window of its own:
    // it goes to the widget's thread (null: the main widget's) and runs only while subject exists.
    CWidgetGuard(QObject* subject, QWidget* widget);
    CWidgetGuard(const CWidgetGuard&) = delete;
    CWidgetGuard& operator=(const CWidgetGuard&) = delete;

    // Runs callback(data) on the owning thread and waits for it. S_OK when the callback ran to its end;
    // E_FAIL when there is no window, the owning thread cannot be reached, the subject was gone when the
    // request ran or the callback threw; HRESULT_FROM_WIN32(ERROR_TIMEOUT) when the owning thread did not
    // take the call within the window context's start limit (the call is then withdrawn and never runs);
    // E_INVALIDARG for a null callback.
    HRESULT Run(WindowContextCallback callback, void* data);

    // The same for a callable, run as function(); it stays on the caller's stack for the call, so it may
    // capture the caller's arguments and results by reference. A callable that returns bool looks up what
    // it acts on (an item, a model index, a tab) again on the owning thread and returns false when that is
    // gone: the application may remove it while the request waits, as it may delete the widget. The call
    // then answers E_FAIL, as for a widget that was gone.
    template <class Function>
    HRESULT Run(Function&& function)
    {
        using Callable = std::remove_reference_t<Function>;
        if constexpr (std::is_same_v<std::invoke_result_t<Callable&>, bool>) {
            bool found = false;
            auto run = [&function, &found] { found = function(); };
            const HRESULT hr = Run(run);
            return FAILED(hr) || found ? hr : E_FAIL;
        } else {
            return Run([](void* data) { (*static_cast<Callable*>(data))(); }, &function);
        }
    }

private:
    void Take(QObject* subject, QWidget* target);

    QPointer<QObject> m_subject;
    DWORD m_threadId = 0;  // 0: no window, nothing can run
};

// One step through a guard of its own: for a call that goes to the GUI thread once.
HRESULT RunOnWidgetThread(QWidget* widget, WindowContextCallback callback, void* data);
HRESULT RunOnWidgetThreadFor(QObject* subject, QWidget* widget, WindowContextCallback callback, void* data);
template <class Function>
HRESULT RunOnWidgetThread(QWidget* widget, Function&& function)
{
    return CWidgetGuard(widget).Run(std::forward<Function>(function));
}

// The same call for callers that learn what happened from the data record itself: always true.
bool RunOnWidgetThreadChecked(QWidget* widget, WindowContextCallback callback, void* data);

// Delivers the event to the receiver on the GUI thread (the receiver's, when it is a widget; else the
// main widget's) as a sent event, its spontaneous flag cleared. The event stays the caller's. S_OK when
// it was delivered (handled says whether the receiver accepted it; may be null), else the failure of
// RunOnWidgetThreadFor with the receiver as the subject; E_INVALIDARG for a null receiver or event.
HRESULT SendEventOnGuiThread(QObject* receiver, QEvent* event, bool* handled);

// Lets the calling thread handle the events waiting for it (all kinds, without waiting for more).
void ProcessPendingEvents();
