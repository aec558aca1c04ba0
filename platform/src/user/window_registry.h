// The table of the process's native Qt windows, keyed by HWND. Each window's own thread writes its entry
// from the window's events (see window_registry.cpp); any thread reads it. A read on the window's own
// thread takes the window's live state; a read from another thread gets the state of the last event.
#pragma once

#include <string>
#include <vector>

#include "winuser.h"

namespace rk {

struct WindowInfo {
    DWORD tid = 0;       // the kernel id of the window's thread
    HWND parent = nullptr;  // GetParent's answer
    bool child = false;  // a child window: `origin` is in its parent's client area, else on screen
    DWORD style = 0;
    DWORD exStyle = 0;
    POINT origin = {0, 0};  // top-left corner of the client area, in Qt's logical pixels
    LONG width = 0;         // client area, in logical pixels
    LONG height = 0;
    RECT frame = {0, 0, 0, 0};  // frame widths around the client area, in logical pixels
    std::string className;
};

// Returns once the application thread has registered itself and taken in its windows. That is at once
// unless this library was loaded into a running program from another thread and the application thread
// has not run its event loop since; then it waits up to 3000 ms for it (on the application thread it
// does the work itself). The lookups below call it; so do the calls that reach a thread's queue.
void AwaitApplicationStart();

// The window's state; false for an unknown window.
bool FindWindowInfo(HWND hwnd, WindowInfo* info);
// The window's thread alone, which never changes for a window: no state is taken or copied.
bool FindWindowThread(HWND hwnd, DWORD* tid);
bool IsKnownWindow(HWND hwnd);

// The top-level windows of one thread, or of every thread for tid 0, in ascending handle order.
std::vector<HWND> TopLevelWindows(DWORD tid);

}  // namespace rk
