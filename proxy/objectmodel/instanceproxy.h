// IrkInstanceProxy: answered by the wrapper library's exposers, which the host passes back to the proxy as
// object arguments. GetInstance gives the native pointer the exposer stands for: the value itself for a
// value type, a slot holding the pointer for a pointer type. The proxy only calls it.
#pragma once

#include "com.h"
#include "wintypes.h"

struct IrkInstanceProxy : IUnknown {
    static constexpr IID iid = rk::GuidFromText("5BC62750-0CD5-4E88-91DD-9E9A587CAD9F");
    virtual HRESULT GetInstance(void** instance) = 0;

protected:
    ~IrkInstanceProxy() = default;
};
