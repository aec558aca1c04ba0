// Running a control action on the GUI thread that owns a widget's native window.
//
// Threading: any thread. The caller waits until the callback has run on the owning thread (or runs it
// itself when it is that thread); the data record may live on the caller's stack.
#pragma once

#include <type_traits>

#include "windowcontext.h"
#include "wintypes.h"

class QEvent;
class QObject;
class QWidget;

// Runs callback(data) on the thread of the widget's native window (of its nearest native ancestor);
// a null widget stands for the main widget (FindMainWidget). The widget must be alive when this is
// called; the request holds it through a guard, and when the application deletes the widget before the
// owning thread takes the request, the callback does not run. S_OK when the callback ran to its end;
// E_FAIL when there is no window, the owning thread cannot be reached, the widget was gone when the
// request ran or the callback threw; HRESULT_FROM_WIN32(ERROR_TIMEOUT) when the owning thread did not
// take the call within the window context's start limit (the call is then withdrawn and never runs).
HRESULT RunOnWidgetThread(QWidget* widget, WindowContextCallback callback, void* data);
// The same for a request about subject, an object of the widget's thread that may have no window of its
// own: it goes to the widget's thread (null: the main widget's) and runs only while subject still exists
// there (else E_FAIL). The subject must be alive when this is called.
HRESULT RunOnWidgetThreadFor(QObject* subject, QWidget* widget, WindowContextCallback callback, void* data);

// The same for a callable, run as function(); it stays on the caller's stack for the call, so it may
// capture the caller's arguments and results by reference. A callable that returns bool looks up what
// it acts on (an item, a model index) again on the owning thread and returns false when that is gone:
// the application may remove it while the request waits, as it may delete the widget. The call then
// answers E_FAIL, as for a widget that was gone.
template <class Function>
HRESULT RunOnWidgetThread(QWidget* widget, Function&& function)
{
    using Callable = std::remove_reference_t<Function>;
    if constexpr (std::is_same_v<std::invoke_result_t<Callable&>, bool>) {
        bool found = false;
        auto run = [&function, &found] { found = function(); };
        const HRESULT hr = RunOnWidgetThread(widget, run);
        return FAILED(hr) || found ? hr : E_FAIL;
    } else {
        return RunOnWidgetThread(widget, [](void* data) { (*static_cast<Callable*>(data))(); }, &function);
    }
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
