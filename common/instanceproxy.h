// IrkInstanceProxy: answered by every exposer of the wrapper library, which the host passes back to the
// proxy as object arguments. GetInstance gives the native pointer the exposer stands for: the value itself
// for a value type, a slot holding the pointer for a pointer type. IrkInstanceClass adds what class that
// object is, so that a call refuses a box of another class before the object reaches Qt. The wrapper library
// implements both; the proxy and the member bodies only call them. Every method may be called from any
// thread.
#pragma once

#include "com.h"
#include "wintypes.h"

struct QMetaObject;

struct IrkInstanceProxy : IUnknown {
    static constexpr IID iid = rk::GuidFromText("5BC62750-0CD5-4E88-91DD-9E9A587CAD9F");
    // The native pointer given when the exposer was made (null included). E_POINTER for a null out.
    virtual HRESULT GetInstance(void** instance) = 0;

protected:
    ~IrkInstanceProxy() = default;
};

struct IrkInstanceClass : IrkInstanceProxy {
    static constexpr IID iid = rk::GuidFromText("3EB12494-2432-4B77-8294-0D0F238EA0B2");
    // S_OK when the boxed object is of the class a parameter names, or of a class derived from it; S_FALSE
    // when it is not (a box over no object included). For a QObject class `meta` is its meta-object, and the
    // object's own meta-object decides (QMetaObject::inherits), so that a box made under a base class's
    // name passes for the class its object is. For any other class `meta` is null and `name` is its native
    // type name as the wrapper library's factory spells it ("QString"; null for a class that the factory
    // does not know, which no box is of): it must be the box's own class or one of its chain's, the
    // classes whose wrappers read the object at the same address.
    virtual HRESULT IsOfClass(LPCWSTR name, const QMetaObject* meta) = 0;

protected:
    ~IrkInstanceClass() = default;
};
