#pragma once

#include "wintypes.h"

// Waits on kernel handles (kernel.h) while the calling thread keeps serving work posted to it: a thread
// that runs a Qt event loop goes on processing its posted events during the wait.
#define COWAIT_DEFAULT 0
#define COWAIT_WAITALL 1
#define COWAIT_ALERTABLE 2
#define COWAIT_INPUTAVAILABLE 4
extern "C" PLATFORM_API HRESULT CoWaitForMultipleHandles(DWORD dwFlags, DWORD dwTimeout, ULONG cHandles,
                                                         HANDLE* pHandles, DWORD* lpdwindex);
