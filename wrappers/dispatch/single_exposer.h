// CSingleExposer<I>: the IDispatch of one wrapper object, answered entirely from the type information of
// its dual interface I (an Iwrp_<Class>) in the module's embedded type library. Names are resolved by
// ITypeInfo::GetIDsOfNames; calls go through ITypeInfo::Invoke, which converts the arguments and calls the
// wrapper class's own virtual member at the slot the library records. The template knows no member.
//
// Layout: I is the only polymorphic base, so the object's start is at once its IUnknown, IDispatch and I
// pointer, and member i of I sits at virtual-table slot 7 + i as the library says.
//
// Ownership: m_pInstance (the native object) and m_pManager are borrowed and never touched by the
// template; m_spTypeInfo holds one reference, released with the object.
// Threading: free-threaded, without a lock. The type information is loaded on the first request that needs
// it; simultaneous first requests each load it, the first to finish installs its reference and the others
// release theirs.
#pragma once

#include <atomic>

#include "atl/atlbase.h"
#include "atl/atlcom.h"
#include "dispatch/module_typelib.h"

class CStaticWrappersManager;

template <class I>
class CSingleExposer : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public I {
public:
    BEGIN_COM_MAP(CSingleExposer)
        COM_INTERFACE_ENTRY(IDispatch)
        COM_INTERFACE_ENTRY(I)
    END_COM_MAP()

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override
    {
        if (!pctinfo)
            return E_POINTER;
        *pctinfo = 1;
        return S_OK;
    }

    // Every index and locale gives the same type information.
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override
    {
        ATL::CComPtr<ITypeInfo> info = GetCachedTypeInfo();
        if (!info)
            return E_FAIL;
        if (!ppTInfo)
            return E_POINTER;
        *ppTInfo = info.Detach();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID,
                                            DISPID* rgDispId) override
    {
        ATL::CComPtr<ITypeInfo> info = GetCachedTypeInfo();
        return info ? info->GetIDsOfNames(rgszNames, cNames, rgDispId) : E_FAIL;
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                                     VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override
    {
        ATL::CComPtr<ITypeInfo> info = GetCachedTypeInfo();
        if (!info)
            return E_FAIL;
        return info->Invoke(static_cast<I*>(this), dispIdMember, wFlags, pDispParams, pVarResult, pExcepInfo,
                            puArgErr);
    }

    // The type information of I with a reference for the caller, or null while none can be had (nothing
    // is remembered of a failure: the next request tries again).
    ATL::CComPtr<ITypeInfo> GetCachedTypeInfo()
    {
        ITypeInfo* info = m_spTypeInfo.load(std::memory_order_acquire);
        if (!info) {
            ITypeInfo* loaded = nullptr;
            LoadModuleTypeInfo(__uuidof(I), &loaded);
            if (!loaded)
                return nullptr;
            if (m_spTypeInfo.compare_exchange_strong(info, loaded, std::memory_order_acq_rel))
                info = loaded;
            else
                loaded->Release();  // another request installed its own first; `info` now holds that one
        }
        return info;
    }

    void* m_pInstance = nullptr;
    std::atomic<ITypeInfo*> m_spTypeInfo{nullptr};
    CStaticWrappersManager* m_pManager = nullptr;

protected:
    CSingleExposer() = default;
    ~CSingleExposer()
    {
        if (ITypeInfo* info = m_spTypeInfo.load(std::memory_order_acquire))
            info->Release();
    }
};

// Makes a wrapper object of class T (a wrp_<Class>) bound to a native object and a manager, and hands out
// its IDispatch with the only reference. E_POINTER for a null out pointer; a creation failure is returned
// with *wrapper null.
template <class T>
HRESULT CreateWrapperObject(void* instance, CStaticWrappersManager* manager, IDispatch** wrapper)
{
    if (!wrapper)
        return E_POINTER;
    *wrapper = nullptr;
    ATL::CComObject<T>* object = nullptr;
    HRESULT hr = ATL::CComObject<T>::CreateInstance(&object);
    if (FAILED(hr))
        return hr;
    object->AddRef();
    object->m_pInstance = instance;
    object->m_pManager = manager;
    hr = object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(wrapper));
    object->Release();
    return hr;
}
