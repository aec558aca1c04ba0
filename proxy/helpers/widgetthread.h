// Running a control action on the GUI thread that owns a widget's native window.
//
// Threading: any thread. The caller waits until the callback has run on the owning thread (or runs it
// itself when it is that thread); the data record may live on the caller's stack.
#pragma once

#include "windowcontext.h"
#include "wintypes.h"

class QWidget;

// Runs callback(data) on the thread of the widget's native window (of its nearest native ancestor);
// a null widget stands for the main widget (FindMainWidget). S_OK when the callback ran to its end;
// E_FAIL when there is no window, the owning thread cannot be reached or the callback threw;
// HRESULT_FROM_WIN32(ERROR_TIMEOUT) when the owning thread did not take the call within the window
// context's start limit (the call is then withdrawn and never runs).
HRESULT RunOnWidgetThread(QWidget* widget, WindowContextCallback callback, void* data);
