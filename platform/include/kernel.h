#pragma once

#include "wintypes.h"

// Thread and process identities: a thread id is the kernel's thread id (gettid).
extern "C" PLATFORM_API DWORD GetCurrentThreadId();
extern "C" PLATFORM_API DWORD GetCurrentProcessId();
