// Running a thread's hook chains.
#pragma once

#include "winuser.h"

namespace rk {

// Runs the calling thread's chain of one hook type from its newest hook, returning the first hook's
// result (0 for an empty chain). Hook procedures reach the rest of the chain through CallNextHookEx.
LRESULT RunHookChain(int idHook, int code, WPARAM wParam, LPARAM lParam);

}  // namespace rk
