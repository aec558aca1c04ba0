// Thread markers: a named event "LVMRK<pid>P<tid>" (process id and thread id in decimal) marks a thread
// as unable to run the executor's queued requests for now. While one exists, the executor runs nothing
// on that thread and its callers keep waiting (windowcontext.h). The host's modules create such events;
// this module makes its own through the executor (CThreadMarkerScope, windowcontext.h).
//
// Threading: any thread.
#pragma once

#include <cstddef>

#include "wintypes.h"

// Room for the longest marker name with its terminator.
constexpr size_t kThreadMarkerNameSize = 32;

// The marker name of a thread of this process, cut to fit size characters with the terminator.
void FormatThreadMarkerName(DWORD threadId, LPWSTR buffer, size_t size);

// Whether the thread's marker event exists (can be opened), whoever made it.
bool ThreadMarkerEventExists(DWORD threadId);
