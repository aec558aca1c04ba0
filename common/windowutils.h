// Modal dialog boxes among a process's windows, the cached process id, and the resources of the module
// that holds this code.
//
// A dialog box here is a top-level modal QDialog: the platform frames exactly those as Windows frames a
// modal dialog box (WS_EX_DLGMODALFRAME with WS_POPUP, WS_CAPTION, WS_SYSMENU and DS_MODALFRAME).
//
// Threading: any thread. FindModalDialog asks the windows' own thread which modal window Qt has on top
// (the executor, windowcontext.h), so that thread must be able to run a request. The cached process id is
// a plain value without a lock.
#pragma once

#include "wintypes.h"

// Whether the window exists and has the frame of a modal dialog box.
bool IsDialogWindow(HWND window);

// The modal dialog box that the process of `start` (the cached process id for null) shows: a visible
// dialog box of that process that is neither `start` nor one of its ancestors; Qt's active modal window
// when it is one of several such, else the first in window order. Null when there is none.
HWND FindModalDialog(HWND start);

DWORD GetCachedProcessId();
void SetCachedProcessId(DWORD processId);

// Caches GetCurrentProcessId when constructed: the library's load does it.
struct CCachedProcessId {
    CCachedProcessId();
};

// The bytes of resource `id` (its low 16 bits, an integer name) of the given type in the module that holds
// this code. *data and *size are set to null and 0 first; S_OK only when data was obtained (a resource of
// no bytes included in the failures). A failure gives the last error's HRESULT (E_FAIL when there is
// none); E_POINTER for a null output.
HRESULT LoadResourceData(LPCWSTR type, UINT id, const void** data, DWORD* size);
