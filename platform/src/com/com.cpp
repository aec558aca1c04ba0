// Apartments, the task allocator and object disconnection. Nothing here crosses a process or apartment
// boundary, so an apartment is only a per-thread initialisation count.
#include <cstdlib>

#include "com.h"

namespace {

constexpr DWORD kKnownCoInitFlags = COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;

thread_local ULONG t_initCount = 0;

}  // namespace

extern "C" {

PLATFORM_API HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit)
{
    if (pvReserved || (dwCoInit & ~kKnownCoInitFlags))
        return E_INVALIDARG;
    return t_initCount++ == 0 ? S_OK : S_FALSE;
}

PLATFORM_API HRESULT CoInitialize(LPVOID pvReserved) { return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED); }

// An unbalanced call is ignored rather than letting the count wrap.
PLATFORM_API void CoUninitialize()
{
    if (t_initCount > 0)
        --t_initCount;
}

PLATFORM_API LPVOID CoTaskMemAlloc(SIZE_T cb) { return std::malloc(cb); }

// A zero size frees the block and gives null; a null block allocates.
PLATFORM_API LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb)
{
    if (pv && cb == 0) {
        std::free(pv);
        return nullptr;
    }
    return std::realloc(pv, cb);
}

PLATFORM_API void CoTaskMemFree(LPVOID pv) { std::free(pv); }

PLATFORM_API HRESULT CoDisconnectObject(LPUNKNOWN pUnk, DWORD)
{
    return pUnk ? S_OK : E_INVALIDARG;
}

}  // extern "C"
