// The windows of this process as the executor's clients look for them: the main window, and the thread
// that owns a window (or its nearest ancestor of this process, see ResolveProcessWindow).
//
// Threading: any thread. The main-window cache is one handle, read and written without a lock.
#pragma once

#include "wintypes.h"

// The cached main window while it exists and is visible; otherwise the first visible top-level window of
// this process that is not a pop-up (WS_POPUP), else the first visible one, which is cached. Null when
// no top-level window of this process is visible.
HWND FindProcessMainWindow();

// The thread of ResolveProcessWindow's window for hWnd; 0 when there is none.
DWORD GetWindowOwnerThreadId(HWND hWnd);
