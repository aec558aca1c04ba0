// Fire-and-forget execution: runs a function on a new thread of its own.
//
// The thread has an 8 MB stack reservation and is named "lvAsyncMethodExecutor" for debuggers (cut to
// the 15 characters Linux keeps). While it runs it holds a reference on the module that holds this code
// (PinThisModule), so that the module cannot be unloaded under it; it gives the reference back as its
// last act. An exception that leaves the function ends the function, not the process.
//
// Threading: any thread.
#pragma once

#include "wintypes.h"

typedef void (*AsyncFunction)(void* argument);

// Starts function(argument) on a new thread; its id, or 0 when no thread could be started (or the
// function is null). With thread given, *thread receives the thread's handle for the caller to close
// (null on failure).
DWORD RunAsync(AsyncFunction function, void* argument, HANDLE* thread = nullptr);

// A new reference on the module that holds this code, for FreeLibrary; null when that module is the
// program itself (which cannot go) or cannot be loaded again.
HMODULE PinThisModule();
