#include "windowutils.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <vector>

#include "kernel.h"
#include "resources.h"
#include "thismodule.h"
#include "windowcontext.h"
#include "winuser.h"

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_BORDER | WS_DLGFRAME | WS_SYSMENU | DS_MODALFRAME;

std::atomic<DWORD> g_cachedProcessId{0};

struct DialogSearch {
    DWORD process;
    HWND start;
    std::vector<HWND> candidates;
};

bool IsStartOrAncestor(HWND window, HWND start)
{
    for (HWND chain = start; chain != nullptr; chain = GetParent(chain))
        if (chain == window)
            return true;
    return false;
}

BOOL ConsiderDialog(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<DialogSearch*>(lParam);
    DWORD process = 0;
    if (GetWindowThreadProcessId(window, &process) != 0 && process == search->process &&
        IsWindowVisible(window) && IsDialogWindow(window) && !IsStartOrAncestor(window, search->start))
        search->candidates.push_back(window);
    return TRUE;
}

// On the GUI thread: the native window of Qt's active modal widget, or null.
void AskActiveModalWindow(void* data)
{
    auto* answer = static_cast<HWND*>(data);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    if (QWidget* modal = QApplication::activeModalWidget())
        if (modal->internalWinId() != 0)
            *answer = reinterpret_cast<HWND>(static_cast<uintptr_t>(modal->internalWinId()));
}

HRESULT LastErrorResult()
{
    const DWORD error = GetLastError();
    return error == 0 ? E_FAIL : HRESULT_FROM_WIN32(error);
}

}  // namespace

bool IsDialogWindow(HWND window)
{
    if (!IsWindow(window))
        return false;
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    return (exStyle & WS_EX_DLGMODALFRAME) != 0 && (style & kDialogStyle) == kDialogStyle;
}

HWND FindModalDialog(HWND start)
{
    DialogSearch search{0, start, {}};
    if (start == nullptr)
        search.process = GetCachedProcessId();
    else
        GetWindowThreadProcessId(start, &search.process);
    if (search.process == 0)
        return nullptr;
    EnumWindows(ConsiderDialog, reinterpret_cast<LPARAM>(&search));
    if (search.candidates.empty())
        return nullptr;
    if (search.candidates.size() > 1) {
        HWND active = nullptr;
        if (RunOnWindowThread(search.candidates.front(), AskActiveModalWindow, &active) &&
            std::find(search.candidates.begin(), search.candidates.end(), active) != search.candidates.end())
            return active;
    }
    return search.candidates.front();
}

DWORD GetCachedProcessId() { return g_cachedProcessId; }

void SetCachedProcessId(DWORD processId) { g_cachedProcessId = processId; }

CCachedProcessId::CCachedProcessId() { SetCachedProcessId(GetCurrentProcessId()); }

HRESULT LoadResourceData(LPCWSTR type, UINT id, const void** data, DWORD* size)
{
    if (data == nullptr || size == nullptr)
        return E_POINTER;
    *data = nullptr;
    *size = 0;
    SetLastError(0);
    const HMODULE module = ThisModule();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id & 0xFFFF), type);
    if (found == nullptr)
        return LastErrorResult();
    HGLOBAL loaded = LoadResource(module, found);
    if (loaded == nullptr)
        return LastErrorResult();
    *size = SizeofResource(module, found);
    if (*size != 0)
        *data = LockResource(loaded);
    return *data != nullptr ? S_OK : LastErrorResult();
}
