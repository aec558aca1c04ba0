#include "dispatch/single_exposer.h"

ITypeInfo* BorrowExposerTypeInfo(std::atomic<ITypeInfo*>& cache, REFIID iid)
{
    ITypeInfo* info = cache.load(std::memory_order_acquire);
    if (info)
        return info;
    ITypeInfo* loaded = nullptr;
    LoadModuleTypeInfo(iid, &loaded);
    if (!loaded)
        return nullptr;
    if (cache.compare_exchange_strong(info, loaded, std::memory_order_acq_rel))
        return loaded;
    loaded->Release();  // another request installed its own first; `info` now holds that one
    return info;
}

void ReleaseExposerTypeInfo(std::atomic<ITypeInfo*>& cache)
{
    if (ITypeInfo* info = cache.load(std::memory_order_acquire))
        info->Release();
}

HRESULT ExposerTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 1;
    return S_OK;
}

HRESULT ExposerTypeInfo(std::atomic<ITypeInfo*>& cache, REFIID iid, ITypeInfo** ppTInfo)
{
    ITypeInfo* info = BorrowExposerTypeInfo(cache, iid);
    if (!info)
        return E_FAIL;
    if (!ppTInfo)
        return E_POINTER;
    info->AddRef();
    *ppTInfo = info;
    return S_OK;
}

HRESULT ExposerIDsOfNames(std::atomic<ITypeInfo*>& cache, REFIID iid, LPOLESTR* rgszNames, UINT cNames,
                          DISPID* rgDispId)
{
    ITypeInfo* info = BorrowExposerTypeInfo(cache, iid);
    return info ? info->GetIDsOfNames(rgszNames, cNames, rgDispId) : E_FAIL;
}

HRESULT ExposerInvoke(std::atomic<ITypeInfo*>& cache, REFIID iid, void* object, DISPID dispIdMember, WORD wFlags,
                      DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr)
{
    ITypeInfo* info = BorrowExposerTypeInfo(cache, iid);
    if (!info)
        return E_FAIL;
    return info->Invoke(object, dispIdMember, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
}
