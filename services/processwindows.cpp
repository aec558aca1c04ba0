/*
 * Finds the process's main window by enumerating top-level windows with EnumWindows, caching the
 * answer in g_mainWindow, and maps a window to the thread that owns it.
 */
#include "processwindows.h"

#include <atomic>

#include "kernel.h"
#include "windowcontext.h"
#include "winuser.h"

namespace {

std::atomic<HWND> g_mainWindow{nullptr};

struct MainWindowSearch {
    DWORD process;
    HWND firstVisible = nullptr;
    HWND firstOverlapped = nullptr;
};

BOOL ConsiderWindow(HWND hwnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<MainWindowSearch*>(lParam);
    DWORD process = 0;
    if (GetWindowThreadProcessId(hwnd, &process) == 0 || process != search->process || !IsWindowVisible(hwnd))
        return TRUE;
    if (search->firstVisible == nullptr)
        search->firstVisible = hwnd;
    // A non-negative style lacks WS_POPUP; the first such window ends the enumeration by returning
    // FALSE.
    if (GetWindowLongW(hwnd, GWL_STYLE) >= 0) {  // WS_POPUP is the sign bit
        search->firstOverlapped = hwnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindProcessMainWindow()
{
    const HWND cached = g_mainWindow;
    // The cached handle is checked again on each call because the window may have been destroyed
    // or hidden since.
    if (cached != nullptr && IsWindow(cached) && IsWindowVisible(cached))
        return cached;
    MainWindowSearch search{GetCurrentProcessId()};
    EnumWindows(ConsiderWindow, reinterpret_cast<LPARAM>(&search));
    const HWND found = search.firstOverlapped != nullptr ? search.firstOverlapped : search.firstVisible;
    g_mainWindow = found;
    return found;
}

DWORD GetWindowOwnerThreadId(HWND hWnd)
{
    const HWND window = ResolveProcessWindow(hWnd);
    return window != nullptr ? GetWindowThreadProcessId(window, nullptr) : 0;
}
