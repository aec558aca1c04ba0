// The out-of-line helpers of the member bodies: kept here so that thousands of bodies share one copy.
#include "bodies/helpers/member_support.h"

#include <exception>
#include <new>

#include "instanceargument.h"

namespace rkw {

HRESULT ResolveObjectArgument(IDispatch* argument, bool pointer, ArgClass cls, void** instance, IUnknown** slot,
                              std::size_t* count, HRESULT* last)
{
    *instance = nullptr;
    if (!argument)  // no object at all: only a pointer parameter takes that, as null
        return pointer ? S_OK : E_INVALIDARG;
    IrkInstanceProxy* proxy = nullptr;
    const HRESULT hr = rkInprocHook::ResolveObjectArgument(argument, cls, &proxy, instance);
    if (!proxy)  // an object that names no native object: a host's mistake, never a null
        return E_INVALIDARG;
    *slot = proxy;
    ++*count;
    *last = hr;
    if (FAILED(hr))  // GetInstance's failure, or a box of another class
        return hr;
    if (!*instance && !pointer)  // a reference or a copy of nothing
        return E_POINTER;
    return S_OK;
}

void ReleaseObjectArguments(IUnknown* const* proxies, std::size_t count) noexcept
{
    while (count)
        proxies[--count]->Release();
}

HRESULT BoxObject(CStaticWrappersManager* manager, const char16_t* name, void* object, IDispatch** result)
{
    return manager ? manager->CreateWrapper(name, object, result) : E_UNEXPECTED;
}

HRESULT BoxCopyObject(CStaticWrappersManager* manager, const char16_t* name, void* copy, NativeCopyDeleter deleter,
                      IDispatch** result)
{
    if (!manager) {
        deleter(copy);
        return E_UNEXPECTED;
    }
    return manager->CreateCopyWrapper(name, copy, deleter, result);
}

HRESULT CurrentExceptionResult() noexcept
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT ProbeBox(CStaticWrappersManager* manager, const char16_t* name)
{
    return manager ? manager->CanBox(name) : E_UNEXPECTED;
}

}  // namespace rkw
