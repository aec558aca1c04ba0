/*
 * Trivial value helpers; the process-wide value sits in an anonymous namespace, nothing here
 * assigns it, so it reads 0.
 */
#include "valuehelpers.h"

#include <atomic>

namespace {

std::atomic<LONG> g_processValue{0};

}  // namespace

LONGLONG WidenToInt64(LONG value) { return value; }

ULONG IdentityValue(ULONG value) { return value; }

LONG QueryOne() { return 1; }

LONG QueryProcessValue() { return g_processValue; }
