// Debugger output. Each message goes to standard error (as UTF-8) while a debugger is attached
// (IsDebuggerPresent), and always to the sink that a test may install. Thread-safe.
#pragma once

#include "wintypes.h"

extern "C" PLATFORM_API void OutputDebugStringW(LPCWSTR lpOutputString);
// Narrow text is Latin-1; the sink receives it converted to UTF-16.
extern "C" PLATFORM_API void OutputDebugStringA(LPCSTR lpOutputString);

// Receives each message exactly as given (no line end added), on the thread that output it.
typedef void (*DebugOutputSink)(const char16_t* text, void* context);

// Installs the sink, or removes it when null. Calls to the sink are serialised, and once this returns
// the previous sink is neither running nor called again. A sink may output or change the sink itself.
extern "C" PLATFORM_API void SetDebugOutputSink(DebugOutputSink sink, void* context);
