// CSingleExposer<I, T>: the IUnknown and IDispatch of one wrapper object, answered entirely from the type information of
// its dual interface I (an Iwrp_<Class>) in the module's embedded type library. Names are resolved by
// ITypeInfo::GetIDsOfNames; calls go through ITypeInfo::Invoke, which converts the arguments and calls the
// wrapper class's own virtual member at the slot the library records. The template knows no member.
//
// Layout: I is the only base, so the object's start is at once its IUnknown, IDispatch and I pointer, and
// member i of I sits at virtual-table slot 7 + i as the library says.
//
// Ownership: m_pInstance (the native object) and m_pManager are borrowed and never touched by the
// template; m_spTypeInfo holds one reference, released with the object.
// Threading: free-threaded, without a lock. The type information is loaded on the first request that needs
// it; simultaneous first requests each load it, the first to finish installs its reference and the others
// release theirs.
#pragma once

#include <atomic>
#include <new>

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

// A wrapper object is the final class T (a wrp_<Class>) over CSingleExposer<I, T>: the template gives it
// its IUnknown and IDispatch, and T adds the members of I. Made by NewWrapperObject, it counts its own
// references and deletes itself as a T at zero; no base of T has a constructor or destructor that does
// anything, so the compiler keeps one virtual table per wrapper class, T's own, and the library's load
// relocates only that one.
template <class I, class T>
class CSingleExposer : public I {
public:
    // The object's one identity answers IUnknown, IDispatch and I.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (ppvObject == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, __uuidof(I))) {
            *ppvObject = static_cast<I*>(this);
            AddRef();
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_references); }

    // The last reference releases the type information, frees the object and then the module's lock.
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = static_cast<ULONG>(--m_references);
        if (left == 0) {
            ReleaseExposerTypeInfo(m_spTypeInfo);
            delete static_cast<T*>(this);
            ATL::_AtlModuleUnlock();
        }
        return left;
    }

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
    ~CSingleExposer() = default;

private:
    std::atomic<LONG> m_references{0};
};

// A new wrapper object of class T with no reference yet (the caller adds the first), holding a lock on
// the module while it lives; null without memory for it.
template <class T>
T* NewWrapperObject()
{
    T* object = new (std::nothrow) T;
    if (object != nullptr)
        ATL::_AtlModuleLock();
    return object;
}

// Makes a wrapper object of class T (a wrp_<Class>) bound to a native object and a manager, and hands out
// its IDispatch with the only reference. E_POINTER for a null out pointer; E_OUTOFMEMORY with *wrapper
// null when the object cannot be made.
template <class T>
HRESULT CreateWrapperObject(void* instance, CStaticWrappersManager* manager, IDispatch** wrapper)
{
    if (!wrapper)
        return E_POINTER;
    *wrapper = nullptr;
    T* object = NewWrapperObject<T>();
    if (object == nullptr)
        return E_OUTOFMEMORY;
    object->m_pInstance = instance;
    object->m_pManager = manager;
    object->AddRef();
    *wrapper = object;
    return S_OK;
}
