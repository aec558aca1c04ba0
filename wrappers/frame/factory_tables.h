// The static factory's table (generated from wrappers/typelib/factory.txt): every native type name the
// factory knows, in factory order, with its wrapper chain. Constant data, readable from any thread.
#pragma once

#include <cstdint>

#include "wintypes.h"

class CStaticWrappersManager;

// Makes one wrapper object wrp_<Class> bound to a native object and a manager and hands out its IDispatch
// with the only reference (see CreateWrapperObject).
typedef HRESULT (*WrapperCreator)(void* instance, CStaticWrappersManager* manager, IDispatch** wrapper);

struct WrapperFactoryEntry {
    const char16_t* name;        // the native type name, compared exactly
    const WrapperCreator* chain;  // the wrapper classes of its exposer: wrapped base classes first, its own last
    uint32_t chainLength;         // at least 1
};

extern const WrapperFactoryEntry kWrapperFactory[];
extern const uint32_t kWrapperFactorySize;
