// The classes that give an ATL object its IUnknown, and the creators that pick one.
//
// CComObject<Base>           a standalone object: counts its own references, deletes itself at zero.
// CComAggObject<Base>        an object aggregated by an outer object: its own IUnknown is the inner,
//                            non-delegating one, counting the outer's hold on it; every other interface
//                            (a CComContainedObject) passes AddRef, Release and QueryInterface to the outer.
// CComCreator and friends    create either kind from an optional outer unknown, for _CreatorClass.
//
// A new object from CreateInstance has no references: the caller adds the first. Every live object
// holds one lock count on its module (_pAtlModule), so the module knows objects are alive: from before
// its construction to after the rest of its destruction, so that a module that sees its count at zero
// knows that no object's release is still running its code. FinalRelease runs exactly once, in the
// destructor, also when FinalConstruct failed.
#pragma once

#include <new>

#include "atl/atlcomroot.h"
#include "atl/atlmodule.h"

namespace ATL {

inline void _AtlModuleLock()
{
    ATLASSERT(_pAtlModule != nullptr && "no module object is defined in this module");
    if (_pAtlModule != nullptr)
        _pAtlModule->Lock();
}

// The module object may already be gone when objects die during static destruction.
inline void _AtlModuleUnlock()
{
    if (_pAtlModule != nullptr)
        _pAtlModule->Unlock();
}

// The first base of an object class: built before, and destroyed after, everything else of the object.
// Empty, so it changes no layout.
class _AtlModuleLockHolder {
protected:
    _AtlModuleLockHolder() { _AtlModuleLock(); }
    ~_AtlModuleLockHolder() { _AtlModuleUnlock(); }
};

// Parks a dying object's count far below zero, so that AddRef/Release pairs made while it runs
// FinalRelease never bring it back to zero and delete it a second time.
constexpr LONG _AtlDestroyingRefCount = -(0x7FFFFFFF / 2);

// Allocates T(pv) and runs FinalConstruct under a temporary reference (count 1, then back to 0 without
// destroying), so that the object survives handing itself out. On failure it is deleted and *pp stays null.
template <class T>
HRESULT _AtlCreateObject(void* pv, T** pp)
{
    if (pp == nullptr)
        return E_POINTER;
    *pp = nullptr;
    T* p = new (std::nothrow) T(pv);
    if (p == nullptr)
        return E_OUTOFMEMORY;
    p->InternalAddRef();
    HRESULT hr = p->FinalConstruct();
    p->InternalRelease();
    if (FAILED(hr)) {
        delete p;
        return hr;
    }
    *pp = p;
    return hr;
}

template <class Base>
class CComObject : private _AtlModuleLockHolder, public Base {
public:
    typedef Base _BaseClass;

    explicit CComObject(void* = nullptr) {}
    virtual ~CComObject()
    {
        this->m_dwRef = _AtlDestroyingRefCount;
        this->FinalRelease();
    }
    CComObject(const CComObject&) = delete;
    CComObject& operator=(const CComObject&) = delete;

    ULONG AddRef() override { return this->InternalAddRef(); }
    ULONG Release() override
    {
        ULONG l = this->InternalRelease();
        if (l == 0)
            delete this;
        return l;
    }
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override
    {
        return this->_InternalQueryInterface(iid, ppvObject);
    }
    template <class Q>
    HRESULT QueryInterface(Q** pp)
    {
        return QueryInterface(__uuidof(Q), reinterpret_cast<void**>(pp));
    }

    static HRESULT CreateInstance(CComObject<Base>** pp) { return _AtlCreateObject(nullptr, pp); }
};

// Base as the part of an aggregated object that the outer object's clients see.
template <class Base>
class CComContainedObject : public Base {
public:
    typedef Base _BaseClass;

    explicit CComContainedObject(void* pv) { this->m_pOuterUnknown = static_cast<IUnknown*>(pv); }
    CComContainedObject(const CComContainedObject&) = delete;
    CComContainedObject& operator=(const CComContainedObject&) = delete;

    ULONG AddRef() override { return this->OuterAddRef(); }
    ULONG Release() override { return this->OuterRelease(); }
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override
    {
        return this->OuterQueryInterface(iid, ppvObject);
    }
    template <class Q>
    HRESULT QueryInterface(Q** pp)
    {
        return QueryInterface(__uuidof(Q), reinterpret_cast<void**>(pp));
    }
    IUnknown* GetControllingUnknown() { return this->m_pOuterUnknown; }
};

// The count is the aggregated object's own and needs no critical section: the contained object keeps
// the critical section of its own model.
template <class contained>
class CComAggObject : private _AtlModuleLockHolder,
                      public IUnknown,
                      public CComObjectRootEx<typename contained::_ThreadModel::ThreadModelNoCS> {
public:
    typedef contained _BaseClass;

    explicit CComAggObject(void* pv) : m_contained(pv) {}
    virtual ~CComAggObject()
    {
        this->m_dwRef = _AtlDestroyingRefCount;
        FinalRelease();
    }
    CComAggObject(const CComAggObject&) = delete;
    CComAggObject& operator=(const CComAggObject&) = delete;

    HRESULT FinalConstruct() { return m_contained.FinalConstruct(); }
    void FinalRelease() { m_contained.FinalRelease(); }

    ULONG AddRef() override { return this->InternalAddRef(); }
    ULONG Release() override
    {
        ULONG l = this->InternalRelease();
        if (l == 0)
            delete this;
        return l;
    }
    // Non-delegating: IUnknown is this object itself, everything else the contained object's.
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override
    {
        if (ppvObject == nullptr)
            return E_POINTER;
        *ppvObject = nullptr;
        if (InlineIsEqualUnknown(iid)) {
            *ppvObject = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        return m_contained._InternalQueryInterface(iid, ppvObject);
    }

    // pUnkOuter is the controlling unknown; an aggregated object cannot exist without one.
    static HRESULT CreateInstance(IUnknown* pUnkOuter, CComAggObject<contained>** pp)
    {
        if (pp != nullptr)
            *pp = nullptr;
        if (pUnkOuter == nullptr)
            return E_INVALIDARG;
        return _AtlCreateObject(pUnkOuter, pp);
    }

    CComContainedObject<contained> m_contained;
};

// ---- Creators -----------------------------------------------------------------------------------------
// CreateInstance(pv, riid, ppv): pv is the outer unknown (null for a standalone object). An outer object
// must ask for IUnknown, the only interface of an aggregated object that it may hold.

template <class T1>
class CComCreator {
public:
    static HRESULT CreateInstance(void* pv, REFIID riid, void** ppv)
    {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        if (pv != nullptr && !InlineIsEqualUnknown(riid))
            return CLASS_E_NOAGGREGATION;
        T1* p = nullptr;
        HRESULT hr = _AtlCreateObject(pv, &p);
        if (FAILED(hr))
            return hr;
        hr = p->QueryInterface(riid, ppv);
        if (FAILED(hr))
            delete p;
        return hr;
    }
};

// T1 creates standalone objects, T2 aggregated ones.
template <class T1, class T2>
class CComCreator2 {
public:
    static HRESULT CreateInstance(void* pv, REFIID riid, void** ppv)
    {
        return pv == nullptr ? T1::CreateInstance(nullptr, riid, ppv) : T2::CreateInstance(pv, riid, ppv);
    }
};

template <HRESULT hr>
class CComFailCreator {
public:
    static HRESULT CreateInstance(void*, REFIID, void** ppv)
    {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        return hr;
    }
};

}  // namespace ATL

#define DECLARE_AGGREGATABLE(x)                                                                          \
public:                                                                                                  \
    typedef ATL::CComCreator2<ATL::CComCreator<ATL::CComObject<x>>,                                      \
                              ATL::CComCreator<ATL::CComAggObject<x>>>                                   \
        _CreatorClass;
#define DECLARE_NOT_AGGREGATABLE(x)                                                                      \
public:                                                                                                  \
    typedef ATL::CComCreator2<ATL::CComCreator<ATL::CComObject<x>>,                                      \
                              ATL::CComFailCreator<CLASS_E_NOAGGREGATION>>                               \
        _CreatorClass;
#define DECLARE_ONLY_AGGREGATABLE(x)                                                                     \
public:                                                                                                  \
    typedef ATL::CComCreator2<ATL::CComFailCreator<E_FAIL>, ATL::CComCreator<ATL::CComAggObject<x>>>     \
        _CreatorClass;
