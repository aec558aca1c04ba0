// The out-of-line helpers of the member bodies: kept here so that thousands of bodies share one copy.
#include "bodies/member_support.h"

#include <exception>
#include <new>

#include "instanceproxy.h"

namespace rkw {

HRESULT ResolveObjectArgument(IDispatch* argument, bool pointer, void** instance, IUnknown** slot,
                              std::size_t* count, HRESULT* last)
{
    *instance = nullptr;
    IrkInstanceProxy* proxy = nullptr;
    if (argument)
        argument->QueryInterface(__uuidof(IrkInstanceProxy), reinterpret_cast<void**>(&proxy));
    if (!proxy)  // nothing that could name an object: only a pointer parameter can take that, as null
        return pointer ? S_OK : E_INVALIDARG;
    *slot = proxy;
    ++*count;
    *last = proxy->GetInstance(instance);
    if (FAILED(*last))
        return *last;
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
    IDispatch* probe = nullptr;
    HRESULT hr = BoxObject(manager, name, nullptr, &probe);
    if (SUCCEEDED(hr) && probe)
        probe->Release();
    return hr;
}

}  // namespace rkw
