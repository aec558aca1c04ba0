// The task allocator and object disconnection. Nothing here crosses a process or apartment boundary.
#include <cstdlib>

#include "com.h"

extern "C" {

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
