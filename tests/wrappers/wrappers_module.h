// The wrapper module object of a test program whose tests make exposers through the real manager: they
// register in its live-object registry. Defined after the program's ATL module, which counts the objects
// it creates, so include after wrapper_test_support.h.
#pragma once

#include "frame/wrappersmodule.h"

inline CWrappersModule g_wrappersModule;
