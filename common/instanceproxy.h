// IrkInstanceProxy: answered by every exposer of the wrapper library, which the host passes back to the
// proxy as object arguments. GetInstance gives the native pointer the exposer stands for: the value itself
// for a value type, a slot holding the pointer for a pointer type. The wrapper library implements it; the
// proxy only calls it. Every method may be called from any thread.
#pragma once

#include "com.h"
#include "wintypes.h"

struct IrkInstanceProxy : IUnknown {
    static constexpr IID iid = rk::GuidFromText("5BC62750-0CD5-4E88-91DD-9E9A587CAD9F");
    // The native pointer given when the exposer was made (null included). E_POINTER for a null out.
    virtual HRESULT GetInstance(void** instance) = 0;

protected:
    ~IrkInstanceProxy() = default;
};
