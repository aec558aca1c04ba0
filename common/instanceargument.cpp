#include "instanceargument.h"

namespace rkInprocHook {

namespace {

// The interface I of `argument`, or null: a query that fails gives no interface, whatever it wrote.
template <class I>
I* Query(IUnknown* argument)
{
    I* found = nullptr;
    if (FAILED(argument->QueryInterface(__uuidof(I), reinterpret_cast<void**>(&found))))
        return nullptr;
    return found;
}

}  // namespace

HRESULT ResolveObjectArgument(IUnknown* argument, const ObjectClass& cls, IrkInstanceProxy** proxy, void** instance,
                              bool* libraryBox)
{
    *instance = nullptr;
    IrkInstanceClass* box = Query<IrkInstanceClass>(argument);
    if (libraryBox != nullptr)
        *libraryBox = box != nullptr;
    *proxy = box != nullptr ? box : Query<IrkInstanceProxy>(argument);
    if (*proxy == nullptr)
        return E_NOINTERFACE;
    const HRESULT hr = (*proxy)->GetInstance(instance);
    if (FAILED(hr)) {
        *instance = nullptr;
        return hr;
    }
    if (box != nullptr && *instance != nullptr && !cls.any && box->IsOfClass(cls.name, cls.meta) != S_OK) {
        *instance = nullptr;
        return E_INVALIDARG;
    }
    return hr;
}

}  // namespace rkInprocHook
