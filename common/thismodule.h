// The module that holds the calling code. rkcommon is a static library built with hidden visibility, so
// every shared library that links it gets its own copy of this function and finds itself; a program that
// links it finds the program. Threading: any thread.
#pragma once

#include "wintypes.h"

HMODULE ThisModule();
