// The module that holds the calling code. rkcommon is a static library built with hidden visibility, so
// every shared library that links it gets its own copy of this function and finds itself; a program that
// links it finds the program. Code that the host reaches through another library, which loaded it (the
// proxy's code, loaded by librkQtProxy.so), answers as that library once told so: the host knows the
// library it loaded, and the names, the trace file and the product folder follow it.
//
// Threading: any thread; ActAsModule before the library's first use of ThisModule.
#pragma once

#include "wintypes.h"

HMODULE ThisModule();
// From now on ThisModule answers `module` in the calling library.
void ActAsModule(HMODULE module);
