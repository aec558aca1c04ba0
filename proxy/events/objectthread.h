// Running work on the thread that owns a QObject, for the listeners, which Qt lets watch an object (and
// filter its events) only from that object's own thread.
//
// Threading: any thread; the caller waits until the callback has run there.
#pragma once

#include "windowcontext.h"
#include "wintypes.h"

class QObject;

// Runs callback(data) on the object's thread: directly when that is the calling thread; otherwise through
// the GUI-thread executor, on the thread of the object's native window (a widget's, or its nearest
// native ancestor's), or, for an object of the application's thread without such a window, on the
// thread of the main widget's window. S_OK when the callback ran to its end; E_INVALIDARG for a null
// object or callback; E_FAIL when no window leads to the object's thread, the object was deleted before
// the request ran there (the callback then does not run) or the callback threw there;
// the executor's HRESULT_FROM_WIN32(ERROR_TIMEOUT) when the thread did not take the call in time (it
// then never runs).
HRESULT RunOnObjectThread(QObject* object, WindowContextCallback callback, void* data);

// Runs callback(data) on the thread with the given id (directly when it is the calling thread). S_OK when
// it ran to its end, E_FAIL otherwise (the thread cannot be reached or did not take the call in time).
HRESULT RunOnListenerThread(DWORD threadId, WindowContextCallback callback, void* data);
