// Windows and GUI threads over Qt.
//
// Windows: an HWND is the native id of a Qt window (QWindow::winId(), the same value as QWidget::winId()
// for a native widget), carried as a pointer-sized handle. Only windows that already have a native window
// count: nothing here makes a widget native. Every call is safe from any thread. The layer keeps a small
// table of the process's native windows that each window's own thread updates from the window's events
// (creation and destruction of its native surface, show, hide, move, resize, enable, reparent); a call on
// a window's own thread reads the window live, a call from another thread reads the table as of the
// window's last event. A window never outlives its entry, so a lookup never touches a destroyed window.
// A library loaded after windows exist learns of the GUI thread's windows as soon as that thread runs its
// event loop, and of other threads' windows at their next event.
//
// Threads: a thread is known to this layer, by its kernel thread id (GetCurrentThreadId), once it has
// called into it or handled an event of one of its windows; the application's thread is known from the
// application's start. A thread has a message queue when it has a Qt event dispatcher; for a thread
// without one, or one this layer does not know, hooks and thread messages fail as on Windows for a thread
// without a message queue. Hooks installed for a thread are dropped when the thread ends.
// Becoming known makes a thread a Qt thread: the layer asks Qt for its QThread (Qt adopts a thread that it
// did not start, and keeps data for it until it ends) and makes an object of its own in it. So a thread
// that calls these functions should end while the application exists. Qt takes the first thread it
// adopts as its main thread: one that calls in before the program has created its QApplication takes
// that place from the program's own thread.
//
// Messages: the only messages that exist are the thread messages posted by PostThreadMessageW. Each is a
// Qt event for a pump object that lives in the target thread; when the thread's event loop (or a nested
// one: modal dialogs, menus, QCoreApplication::processEvents) delivers it, the thread "retrieves" it and
// runs its WH_GETMESSAGE chain (HC_ACTION, PM_REMOVE, a MSG*) and then its WH_CALLWNDPROC chain (HC_ACTION,
// a CWPSTRUCT* built from the message as the WH_GETMESSAGE hooks left it). Qt's own input and window events
// are not messages and run no hooks. A hook procedure that throws is treated as one that returned 0
// without calling the next hook: the chain goes on with the next one and the pump lives on.
#pragma once

#include "wintypes.h"

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *LPPOINT;

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *LPRECT;

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
    DWORD lPrivate;
} MSG, *LPMSG;

typedef struct tagCWPSTRUCT {
    LPARAM lParam;
    WPARAM wParam;
    UINT message;
    HWND hwnd;
} CWPSTRUCT, *LPCWPSTRUCT;

typedef LRESULT (*HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
typedef BOOL (*WNDENUMPROC)(HWND hwnd, LPARAM lParam);

#define WM_NULL 0x0000
#define WM_USER 0x0400

#define WH_GETMESSAGE 3
#define WH_CALLWNDPROC 4
#define HC_ACTION 0

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)

#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_BORDER 0x00800000u
#define WS_DLGFRAME 0x00400000u
#define WS_CAPTION (WS_BORDER | WS_DLGFRAME)
#define WS_SYSMENU 0x00080000u
#define DS_MODALFRAME 0x80u
#define WS_EX_DLGMODALFRAME 0x00000001u

#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_HOOK_HANDLE 1404L
#define ERROR_INVALID_INDEX 1413L
#define ERROR_INVALID_HOOK_FILTER 1426L
#define ERROR_INVALID_FILTER_PROC 1427L

// ---- Windows ------------------------------------------------------------------------------------------
// Unknown windows give FALSE / 0 / null with ERROR_INVALID_WINDOW_HANDLE.

// TRUE for a live top-level or native child window of this process.
extern "C" PLATFORM_API BOOL IsWindow(HWND hWnd);
// A child window's nearest ancestor with a native window; for a top-level window its owner (the native
// parent of a widget's parent, or a QWindow's transient parent), or null.
extern "C" PLATFORM_API HWND GetParent(HWND hWnd);
// The kernel id of the thread the window belongs to, and the process id through lpdwProcessId if given.
extern "C" PLATFORM_API DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);
// The frame in screen coordinates. Every window coordinate here is in Qt's logical pixels (the unit of
// QWidget geometry), whatever the scale factor, so that it matches the rectangles Qt's widgets give. The
// frame is the one the platform plugin reports around a top-level window, but a pop-up widget's window
// (Qt::Popup: a combo box's list, a menu) has none, as QWidget::frameGeometry gives it none: its frame
// is its client area.
extern "C" PLATFORM_API BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
// The client area in client coordinates: left and top are 0.
extern "C" PLATFORM_API BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
// GWL_STYLE gives WS_VISIBLE, WS_CHILD, WS_POPUP and WS_DISABLED as they apply. A top-level modal QDialog
// is framed as a Windows modal dialog box: WS_POPUP, WS_CAPTION, WS_SYSMENU and DS_MODALFRAME, with
// WS_EX_DLGMODALFRAME under GWL_EXSTYLE, which is 0 for every other window. Any other index fails with
// ERROR_INVALID_INDEX.
extern "C" PLATFORM_API LONG GetWindowLongW(HWND hWnd, int nIndex);
extern "C" PLATFORM_API LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex);
// TRUE when the window and every ancestor up to its top-level window have WS_VISIBLE; FALSE for an
// unknown window.
extern "C" PLATFORM_API BOOL IsWindowVisible(HWND hWnd);
// The Qt class name of the window's widget (or of the QWindow itself), truncated to fit nMaxCount
// characters with the terminator; returns the characters copied, without the terminator.
extern "C" PLATFORM_API int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);
extern "C" PLATFORM_API int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount);
// Calls lpEnumFunc for each top-level window of the process (of one thread) in ascending handle order,
// until it returns FALSE. EnumWindows returns FALSE when the callback stopped it; EnumThreadWindows
// returns FALSE when the callback stopped it or the thread has no top-level window. The callback may
// create and destroy windows: the list is taken before the first call.
extern "C" PLATFORM_API BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
extern "C" PLATFORM_API BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam);

// ---- Hooks and thread messages ------------------------------------------------------------------------

// Installs a WH_GETMESSAGE or WH_CALLWNDPROC hook for one thread, ahead of that thread's earlier hooks;
// callable from any thread. hmod is ignored. Fails with null: ERROR_INVALID_HOOK_FILTER for another hook
// type, ERROR_INVALID_FILTER_PROC for a null procedure, ERROR_INVALID_PARAMETER for thread 0 (there are no
// global hooks) or a thread without a message queue.
extern "C" PLATFORM_API HHOOK SetWindowsHookExW(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
// Called from a hook procedure: runs the next hook of the chain being run on this thread and returns its
// result, or 0 at the end of the chain or outside a hook. hhk is ignored.
extern "C" PLATFORM_API LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);
// Removes a hook, from any thread, also while its chain runs (a running chain skips it from then on).
// It returns once no other thread is inside the hook's procedure: a call of it that has begun on another
// thread is waited for, however long it takes (a procedure that opens a modal dialog or a menu holds it
// until they close), so that the module holding the procedure may be unloaded as soon as this returns.
// The calling thread's own calls of the procedure (it may remove the hook from inside it) are not waited
// for. FALSE with ERROR_INVALID_HOOK_HANDLE for a handle that is not an installed hook.
extern "C" PLATFORM_API BOOL UnhookWindowsHookEx(HHOOK hhk);
// Posts a thread message, from any thread. FALSE with ERROR_INVALID_THREAD_ID when the thread has no
// message queue.
extern "C" PLATFORM_API BOOL PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);
