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

// The work of CSingleExposer's IDispatch, the same for every interface: each instantiation passes its
// cache and its IID, so the hundreds of wrapper classes share one copy of it. `cache` holds the loaded
// type information (one reference) or null. The object's own reference lasts as long as the object, and
// so outlasts a call: name lookups and calls borrow it without counting a reference of their own.
ITypeInfo* BorrowExposerTypeInfo(std::atomic<ITypeInfo*>& cache, REFIID iid);  // borrowed, or null
void ReleaseExposerTypeInfo(std::atomic<ITypeInfo*>& cache);
HRESULT ExposerTypeInfoCount(UINT* pctinfo);
HRESULT ExposerTypeInfo(std::atomic<ITypeInfo*>& cache, REFIID iid, ITypeInfo** ppTInfo);
HRESULT ExposerIDsOfNames(std::atomic<ITypeInfo*>& cache, REFIID iid, LPOLESTR* rgszNames, UINT cNames,
                          DISPID* rgDispId);
HRESULT ExposerInvoke(std::atomic<ITypeInfo*>& cache, REFIID iid, void* object, DISPID dispIdMember, WORD wFlags,
                      DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr);

template <class I>
class CSingleExposer : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public I {
public:
    BEGIN_COM_MAP(CSingleExposer)
        COM_INTERFACE_ENTRY(IDispatch)
        COM_INTERFACE_ENTRY(I)
    END_COM_MAP()

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override { return ExposerTypeInfoCount(pctinfo); }

    // Every index and locale gives the same type information.
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override
    {
        return ExposerTypeInfo(m_spTypeInfo, __uuidof(I), ppTInfo);
    }

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID,
                                            DISPID* rgDispId) override
    {
        return ExposerIDsOfNames(m_spTypeInfo, __uuidof(I), rgszNames, cNames, rgDispId);
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                                     VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override
    {
        return ExposerInvoke(m_spTypeInfo, __uuidof(I), static_cast<I*>(this), dispIdMember, wFlags, pDispParams,
                             pVarResult, pExcepInfo, puArgErr);
    }

    void* m_pInstance = nullptr;
    std::atomic<ITypeInfo*> m_spTypeInfo{nullptr};
    CStaticWrappersManager* m_pManager = nullptr;

protected:
    CSingleExposer() = default;
    ~CSingleExposer() { ReleaseExposerTypeInfo(m_spTypeInfo); }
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
