// The window calls, answered from the window table.
#include <algorithm>
#include <vector>

#include "kernel.h"
#include "kernel/thread_registry.h"
#include "user/window_registry.h"

namespace {

bool Lookup(HWND hwnd, rk::WindowInfo* info)
{
    rk::TouchCurrentThread();
    if (rk::FindWindowInfo(hwnd, info))
        return true;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

// Lookup for a call that writes an output: once the window is known, an unusable output (null, or no
// room) fails with ERROR_INVALID_PARAMETER.
bool LookupWithOutput(HWND hwnd, bool outputUsable, rk::WindowInfo* info)
{
    if (!Lookup(hwnd, info))
        return false;
    if (outputUsable)
        return true;
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

// The client area's top-left corner on screen: a child's origin is in its parent's client area.
POINT ScreenOrigin(const rk::WindowInfo& window)
{
    POINT origin = window.origin;
    rk::WindowInfo ancestor = window;
    while (ancestor.child && rk::FindWindowInfo(ancestor.parent, &ancestor)) {
        origin.x += ancestor.origin.x;
        origin.y += ancestor.origin.y;
    }
    return origin;
}

LONG_PTR WindowLong(HWND hwnd, int index)
{
    rk::WindowInfo info;
    if (!Lookup(hwnd, &info))
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(info.style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(info.exStyle);
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

// Class names are Latin-1 (ASCII in practice), so each byte is one UTF-16 unit.
template <class Char>
int CopyClassName(HWND hwnd, Char* buffer, int capacity)
{
    rk::WindowInfo info;
    if (!LookupWithOutput(hwnd, buffer && capacity > 0, &info))
        return 0;
    const size_t count = std::min(info.className.size(), static_cast<size_t>(capacity - 1));
    for (size_t i = 0; i < count; ++i)
        buffer[i] = static_cast<Char>(static_cast<unsigned char>(info.className[i]));
    buffer[count] = 0;
    return static_cast<int>(count);
}

// Windows destroyed by an earlier callback are skipped.
BOOL Enumerate(const std::vector<HWND>& windows, WNDENUMPROC callback, LPARAM lParam)
{
    for (HWND hwnd : windows)
        if (rk::IsKnownWindow(hwnd) && !callback(hwnd, lParam))
            return FALSE;
    return TRUE;
}

}  // namespace

BOOL IsWindow(HWND hWnd)
{
    rk::TouchCurrentThread();
    return rk::IsKnownWindow(hWnd) ? TRUE : FALSE;
}

HWND GetParent(HWND hWnd)
{
    rk::WindowInfo info;
    return Lookup(hWnd, &info) ? info.parent : nullptr;
}

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId)
{
    rk::TouchCurrentThread();
    DWORD tid = 0;
    if (!rk::FindWindowThread(hWnd, &tid)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (lpdwProcessId)
        *lpdwProcessId = GetCurrentProcessId();
    return tid;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    rk::WindowInfo info;
    if (!LookupWithOutput(hWnd, lpRect != nullptr, &info))
        return FALSE;
    const POINT origin = ScreenOrigin(info);
    *lpRect = {origin.x - info.frame.left, origin.y - info.frame.top, origin.x + info.width + info.frame.right,
               origin.y + info.height + info.frame.bottom};
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    rk::WindowInfo info;
    if (!LookupWithOutput(hWnd, lpRect != nullptr, &info))
        return FALSE;
    *lpRect = {0, 0, info.width, info.height};
    return TRUE;
}

BOOL IsWindowVisible(HWND hWnd)
{
    rk::WindowInfo info;
    if (!Lookup(hWnd, &info))
        return FALSE;
    for (;;) {
        if (!(info.style & WS_VISIBLE))
            return FALSE;
        if (!info.child)
            return TRUE;
        if (!rk::FindWindowInfo(info.parent, &info))
            return TRUE;  // the parent's window is gone; the window's own flag is all there is
    }
}

LONG GetWindowLongW(HWND hWnd, int nIndex) { return static_cast<LONG>(WindowLong(hWnd, nIndex)); }

LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex) { return WindowLong(hWnd, nIndex); }

int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    return CopyClassName(hWnd, lpClassName, nMaxCount);
}

int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount)
{
    return CopyClassName(hWnd, lpClassName, nMaxCount);
}

BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    rk::TouchCurrentThread();
    if (!lpEnumFunc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Enumerate(rk::TopLevelWindows(0), lpEnumFunc, lParam);
}

BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam)
{
    rk::TouchCurrentThread();
    if (!lpfn) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Thread 0 is no thread, while TopLevelWindows(0) means every thread.
    const std::vector<HWND> windows = dwThreadId ? rk::TopLevelWindows(dwThreadId) : std::vector<HWND>();
    return !windows.empty() && Enumerate(windows, lpfn, lParam) ? TRUE : FALSE;
}
