// The native object behind an object argument: the one rule by which the wrapper members and the proxy's
// type descriptions take the objects a host passes them. A box of the wrapper library answers
// IrkInstanceClass, and its object must be of the class the parameter names (or derived from it): Qt would
// read an object of another class as one of its own. Any other object that answers IrkInstanceProxy, such as
// one the host's factory made for a result, is taken with the pointer it gives: its class cannot be asked,
// so the host answers for it, as it does for the raw pointer it gives CreateStaticWrapper. An object that
// answers neither names no native object.
//
// Threading: any thread; nothing is kept.
#pragma once

#include "instanceproxy.h"

namespace rkInprocHook {

// The class an object parameter names, as IrkInstanceClass::IsOfClass takes it; `any` for a parameter that
// takes an object of any class (an address it only prints), whose box is not asked.
struct ObjectClass {
    LPCWSTR name;
    const QMetaObject* meta;
    bool any = false;
};

// Resolves a (non-null) object argument. *proxy receives the interface that was asked, with a reference for
// the caller, or null for an object that answers neither interface (E_NOINTERFACE); *libraryBox, when asked
// for, tells whether it is a box of the wrapper library. Then GetInstance's HRESULT, with *instance the native
// pointer: null when the object holds none (a box's class is asked only of an object). A failing
// GetInstance, and E_INVALIDARG for a box whose object is of another class, leave *instance null.
HRESULT ResolveObjectArgument(IUnknown* argument, const ObjectClass& cls, IrkInstanceProxy** proxy, void** instance,
                              bool* libraryBox = nullptr);

}  // namespace rkInprocHook
