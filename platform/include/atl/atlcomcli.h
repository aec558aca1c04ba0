// Interface smart pointers: CComPtr holds one reference to an interface; CComQIPtr also acquires its
// interface from any other by QueryInterface.
//
// A smart pointer is not synchronised: share the object between threads, not the smart pointer.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "atl/atldef.h"

namespace ATL {

// Stores lp into *pp with a reference of its own and releases what *pp held. Returns lp.
inline IUnknown* AtlComPtrAssign(IUnknown** pp, IUnknown* lp)
{
    if (pp == nullptr)
        return nullptr;
    if (lp != nullptr)
        lp->AddRef();  // before the release, so assigning a pointer to itself keeps it alive
    if (*pp != nullptr)
        (*pp)->Release();
    *pp = lp;
    return lp;
}

// Stores into *pp lp's riid interface (null when lp is null or lacks it) and releases what *pp held.
inline IUnknown* AtlComQIPtrAssign(IUnknown** pp, IUnknown* lp, REFIID riid)
{
    if (pp == nullptr)
        return nullptr;
    IUnknown* pOld = *pp;
    *pp = nullptr;
    if (lp != nullptr)
        lp->QueryInterface(riid, reinterpret_cast<void**>(pp));
    if (pOld != nullptr)
        pOld->Release();
    return *pp;
}

template <class T>
class CComPtr {
public:
    CComPtr() = default;
    CComPtr(T* lp) : p(lp)
    {
        if (p != nullptr)
            p->AddRef();
    }
    CComPtr(const CComPtr& lp) : CComPtr(lp.p) {}
    CComPtr(CComPtr&& lp) noexcept : p(lp.p) { lp.p = nullptr; }
    ~CComPtr() { Release(); }

    T* operator=(T* lp)
    {
        if (p != lp)
            CComPtr(lp).Swap(*this);
        return p;
    }
    T* operator=(const CComPtr& lp) { return *this = lp.p; }
    CComPtr& operator=(CComPtr&& lp) noexcept
    {
        if (this != std::addressof(lp))  // operator& is the out-parameter accessor
            CComPtr(std::move(lp)).Swap(*this);
        return *this;
    }

    operator T*() const { return p; }
    T& operator*() const
    {
        ATLASSERT(p != nullptr);
        return *p;
    }
    T* operator->() const
    {
        ATLASSERT(p != nullptr);
        return p;
    }
    // For out parameters: the pointer must be empty, or its reference would be overwritten.
    T** operator&()
    {
        ATLASSERT(p == nullptr);
        return &p;
    }

    void Release()
    {
        T* pOld = p;
        p = nullptr;  // cleared first: the release may reach code that looks at this pointer
        if (pOld != nullptr)
            pOld->Release();
    }
    // Takes over the caller's reference.
    void Attach(T* p2)
    {
        T* pOld = p;
        p = p2;
        if (pOld != nullptr)
            pOld->Release();
    }
    // Hands the reference to the caller.
    T* Detach()
    {
        T* pt = p;
        p = nullptr;
        return pt;
    }
    HRESULT CopyTo(T** ppT) const
    {
        if (ppT == nullptr)
            return E_POINTER;
        *ppT = p;
        if (p != nullptr)
            p->AddRef();
        return S_OK;
    }
    template <class Q>
    HRESULT QueryInterface(Q** pp) const
    {
        if (pp == nullptr)
            return E_POINTER;
        *pp = nullptr;
        if (p == nullptr)
            return E_POINTER;
        return p->QueryInterface(__uuidof(Q), reinterpret_cast<void**>(pp));
    }
    // Both pointers belong to one object when their IUnknown interfaces are the same pointer.
    bool IsEqualObject(IUnknown* pOther) const
    {
        if (p == nullptr || pOther == nullptr)
            return p == nullptr && pOther == nullptr;
        CComPtr<IUnknown> punk1, punk2;
        p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&punk1));
        pOther->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&punk2));
        return punk1 != nullptr && punk1 == punk2;
    }
    void Swap(CComPtr& other) noexcept { std::swap(p, other.p); }

    // Late-bound calls, for pointers to IDispatch and dual interfaces.
    HRESULT GetIDOfName(LPCOLESTR lpsz, DISPID* pdispid) const
    {
        if (p == nullptr)
            return E_POINTER;
        return p->GetIDsOfNames(IID_NULL, const_cast<LPOLESTR*>(&lpsz), 1, LOCALE_USER_DEFAULT, pdispid);
    }
    HRESULT GetProperty(DISPID dispid, VARIANT* pVar) const
    {
        DISPPARAMS params = {nullptr, nullptr, 0, 0};
        return InvokeWith(dispid, DISPATCH_PROPERTYGET, &params, pVar);
    }
    HRESULT PutProperty(DISPID dispid, VARIANT* pVar) const
    {
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params = {pVar, &named, 1, 1};
        return InvokeWith(dispid, DISPATCH_PROPERTYPUT, &params, nullptr);
    }
    HRESULT Invoke0(DISPID dispid, VARIANT* pvarRet = nullptr) const
    {
        return InvokeN(dispid, nullptr, 0, pvarRet);
    }
    HRESULT Invoke1(DISPID dispid, VARIANT* pvarParam1, VARIANT* pvarRet = nullptr) const
    {
        return InvokeN(dispid, pvarParam1, 1, pvarRet);
    }
    // pvarParams lists the arguments last to first, as IDispatch::Invoke takes them.
    HRESULT InvokeN(DISPID dispid, VARIANT* pvarParams, int nParams, VARIANT* pvarRet = nullptr) const
    {
        if (nParams < 0 || (nParams > 0 && pvarParams == nullptr))
            return E_INVALIDARG;
        DISPPARAMS params = {pvarParams, nullptr, static_cast<UINT>(nParams), 0};
        return InvokeWith(dispid, DISPATCH_METHOD, &params, pvarRet);
    }

    T* p = nullptr;

private:
    HRESULT InvokeWith(DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* pvarRet) const
    {
        if (p == nullptr)
            return E_POINTER;
        return p->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, params, pvarRet, nullptr, nullptr);
    }
};

// CComQIPtr<T> is a CComPtr<T> that, given any other interface, asks it for T. Given a T* it only adds a
// reference. CComQIPtr<IUnknown> always asks, so it holds the object's identity.
template <class T, const IID* piid = &__uuidof(T)>
class CComQIPtr : public CComPtr<T> {
    struct NoDirectPointer;
    // For T = IUnknown this is an unusable type, leaving the querying constructor as the only one.
    typedef std::conditional_t<std::is_same_v<T, IUnknown>, NoDirectPointer, T>* DirectPointer;

public:
    CComQIPtr() = default;
    CComQIPtr(DirectPointer lp) : CComPtr<T>(lp) {}
    CComQIPtr(IUnknown* lp) { *this = lp; }
    CComQIPtr(const CComQIPtr& lp) : CComPtr<T>(lp.p) {}
    CComQIPtr(CComQIPtr&& lp) noexcept : CComPtr<T>(std::move(lp)) {}

    T* operator=(DirectPointer lp) { return CComPtr<T>::operator=(lp); }
    T* operator=(IUnknown* lp)
    {
        return static_cast<T*>(AtlComQIPtrAssign(reinterpret_cast<IUnknown**>(&this->p), lp, *piid));
    }
    T* operator=(const CComQIPtr& lp) { return CComPtr<T>::operator=(lp.p); }
    CComQIPtr& operator=(CComQIPtr&& lp) noexcept
    {
        CComPtr<T>::operator=(std::move(lp));
        return *this;
    }
};

}  // namespace ATL
