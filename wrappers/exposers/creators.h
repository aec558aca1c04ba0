// How an exposer's chain makes its wrapper objects, and how it frees a native copy that it owns. The
// static factory's tables (boxing/factory_tables.h) list creators; the bodies make the copies.
#pragma once

#include "wintypes.h"

class CStaticWrappersManager;

// Makes one wrapper object wrp_<Class> bound to a native object and a manager and hands out its IDispatch
// with the only reference (see CreateWrapperObject).
typedef HRESULT (*WrapperCreator)(void* instance, CStaticWrappersManager* manager, IDispatch** wrapper);

// Frees a heap copy with the destructor of the type it was made as.
typedef void (*NativeCopyDeleter)(void* copy);

template <class T>
void DeleteNativeCopy(void* copy)
{
    delete static_cast<T*>(copy);
}
