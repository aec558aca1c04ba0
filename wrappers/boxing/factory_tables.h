// The static factory's table (generated from wrappers/typelib/factory.txt): every native type name the
// factory knows, in factory order, with its wrapper chain. Constant data, readable from any thread.
#pragma once

#include <cstdint>

#include "exposers/creators.h"

struct WrapperFactoryEntry {
    const char16_t* name;        // the native type name, compared exactly
    const WrapperCreator* chain;  // the wrapper classes of its exposer: wrapped base classes first, its own last
    uint32_t chainLength;         // at least 1
};

extern const WrapperFactoryEntry kWrapperFactory[];
extern const uint32_t kWrapperFactorySize;
