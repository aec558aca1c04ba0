// The root of every ATL object: its reference count (or, when aggregated, its controlling outer
// unknown), its critical section, the FinalConstruct/FinalRelease hooks and the interface-map lookup.
//
// A class lists its interfaces between BEGIN_COM_MAP and END_COM_MAP; the first entry must be a plain
// interface (COM_INTERFACE_ENTRY, _IID or 2): its pointer is the object's IUnknown, its identity.
// Lookup goes through the entries in order; the first whose IID matches answers. A blind entry (no IID:
// a blind aggregate or a chained base map) is tried for every IID that reaches it and passes the query
// on when it cannot answer; a named aggregate entry answers with whatever its inner object answers.
//
// The class itself stays abstract: CComObject, CComAggObject or CComContainedObject (atlcomobj.h)
// supply IUnknown. Threading is the model's: CComMultiThreadModel counts with interlocked operations and
// gives each object a critical section for Lock/Unlock.
#pragma once

#include "atl/atldef.h"
#include "atl/atlthreadmodel.h"

namespace ATL {

// One row of an interface map. Plain entries give the interface's pointer through pfnCast; the others
// answer through pfnQuery. The map ends with a row that has neither.
struct _ATL_INTMAP_ENTRY {
    const IID* piid;                                          // null: tried for every IID
    IUnknown* (*pfnCast)(void* pThis);                        // plain entries
    HRESULT (*pfnQuery)(void* pThis, REFIID riid, void** ppv);  // aggregate and chain entries
};

class CComObjectRootBase {
public:
    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease() {}

    static HRESULT InternalQueryInterface(void* pThis, const _ATL_INTMAP_ENTRY* pEntries, REFIID riid,
                                          void** ppvObject)
    {
        if (ppvObject == nullptr)
            return E_POINTER;
        *ppvObject = nullptr;
        ATLASSERT(pThis != nullptr && pEntries != nullptr && pEntries->pfnCast != nullptr);
        if (pThis == nullptr || pEntries == nullptr)
            return E_NOINTERFACE;
        if (InlineIsEqualUnknown(riid))
            return pEntries->pfnCast != nullptr ? Answer(pEntries->pfnCast(pThis), ppvObject) : E_NOINTERFACE;
        for (const _ATL_INTMAP_ENTRY* e = pEntries; e->pfnCast != nullptr || e->pfnQuery != nullptr; ++e) {
            const bool blind = e->piid == nullptr;
            if (!blind && !InlineIsEqualGUID(*e->piid, riid))
                continue;
            if (e->pfnCast != nullptr)
                return Answer(e->pfnCast(pThis), ppvObject);
            HRESULT hr = e->pfnQuery(pThis, riid, ppvObject);
            if (hr == S_OK || !blind)
                return hr;
            *ppvObject = nullptr;
        }
        return E_NOINTERFACE;
    }

    // Asks an inner object (the member named by an aggregate entry) for riid.
    static HRESULT _Delegate(IUnknown* pInner, REFIID riid, void** ppv)
    {
        return pInner != nullptr ? pInner->QueryInterface(riid, ppv) : E_NOINTERFACE;
    }

    // The controlling unknown's IUnknown, for an object that is aggregated.
    ULONG OuterAddRef() { return m_pOuterUnknown->AddRef(); }
    ULONG OuterRelease() { return m_pOuterUnknown->Release(); }
    HRESULT OuterQueryInterface(REFIID riid, void** ppvObject)
    {
        return m_pOuterUnknown->QueryInterface(riid, ppvObject);
    }

    LONG m_dwRef = 0;
    IUnknown* m_pOuterUnknown = nullptr;

private:
    static HRESULT Answer(IUnknown* punk, void** ppv)
    {
        punk->AddRef();
        *ppv = punk;
        return S_OK;
    }
};

template <class ThreadModel>
class CComObjectRootEx;

// Holds an object's critical section for a scope.
template <class ThreadModel>
class CComObjectLockT {
public:
    explicit CComObjectLockT(CComObjectRootEx<ThreadModel>* p) : m_p(p)
    {
        if (m_p != nullptr)
            m_p->Lock();
    }
    ~CComObjectLockT()
    {
        if (m_p != nullptr)
            m_p->Unlock();
    }
    CComObjectLockT(const CComObjectLockT&) = delete;
    CComObjectLockT& operator=(const CComObjectLockT&) = delete;

private:
    CComObjectRootEx<ThreadModel>* m_p;
};

template <class ThreadModel>
class CComObjectRootEx : public CComObjectRootBase {
public:
    typedef ThreadModel _ThreadModel;
    typedef typename ThreadModel::AutoCriticalSection _CritSec;
    typedef CComObjectLockT<ThreadModel> ObjectLock;

    ULONG InternalAddRef() { return ThreadModel::Increment(&m_dwRef); }
    ULONG InternalRelease() { return ThreadModel::Decrement(&m_dwRef); }

    void Lock() { m_critsec.Lock(); }
    void Unlock() { m_critsec.Unlock(); }

private:
    _CritSec m_critsec;
};

}  // namespace ATL

// ---- Interface maps -----------------------------------------------------------------------------------
// The map's functions take the object as void*; it is always the map class's own `this`.
#define BEGIN_COM_MAP(x)                                                                                    \
public:                                                                                                     \
    typedef x _ComMapClass;                                                                                 \
    IUnknown* _GetRawUnknown()                                                                              \
    {                                                                                                       \
        ATLASSERT(_GetEntries()->pfnCast != nullptr);                                                       \
        return _GetEntries()->pfnCast(this);                                                                \
    }                                                                                                       \
    IUnknown* GetUnknown() { return _GetRawUnknown(); }                                                     \
    HRESULT _InternalQueryInterface(REFIID iid, void** ppvObject)                                           \
    {                                                                                                       \
        return this->InternalQueryInterface(this, _GetEntries(), iid, ppvObject);                           \
    }                                                                                                       \
    static const ATL::_ATL_INTMAP_ENTRY* _GetEntries()                                                      \
    {                                                                                                       \
        static const ATL::_ATL_INTMAP_ENTRY _entries[] = {

// Interface I of the class, under I's own IID.
#define COM_INTERFACE_ENTRY(I) COM_INTERFACE_ENTRY_IID(__uuidof(I), I)

// Interface I of the class, under the IID iid.
#define COM_INTERFACE_ENTRY_IID(iid, I)                                                                     \
    {&(iid),                                                                                                \
     [](void* pThis) -> IUnknown* { return static_cast<I*>(static_cast<_ComMapClass*>(pThis)); },           \
     nullptr},

// Interface I reached through the base Via, for an I that the class inherits more than once.
#define COM_INTERFACE_ENTRY2(I, Via)                                                                        \
    {&__uuidof(I),                                                                                          \
     [](void* pThis) -> IUnknown* {                                                                         \
         return static_cast<I*>(static_cast<Via*>(static_cast<_ComMapClass*>(pThis)));                      \
     },                                                                                                     \
     nullptr},

// iid is answered by the inner object held (as its non-delegating IUnknown) in member punk.
#define COM_INTERFACE_ENTRY_AGGREGATE(iid, punk)                                                            \
    {&(iid), nullptr, [](void* pThis, REFIID riid, void** ppv) -> HRESULT {                                 \
         return ATL::CComObjectRootBase::_Delegate(static_cast<_ComMapClass*>(pThis)->punk, riid, ppv);     \
     }},

// iid is answered by the class's static function func(pThis, riid, ppv, dw), where pThis is the object;
// its failure is the query's answer.
#define COM_INTERFACE_ENTRY_FUNC(iid, dw, func)                                                             \
    {&(iid), nullptr, [](void* pThis, REFIID riid, void** ppv) -> HRESULT {                                 \
         return _ComMapClass::func(pThis, riid, ppv, (dw));                                                 \
     }},

// Every IID not answered by an earlier entry is offered to the inner object in member punk.
#define COM_INTERFACE_ENTRY_AGGREGATE_BLIND(punk)                                                           \
    {nullptr, nullptr, [](void* pThis, REFIID riid, void** ppv) -> HRESULT {                                \
         return ATL::CComObjectRootBase::_Delegate(static_cast<_ComMapClass*>(pThis)->punk, riid, ppv);     \
     }},

// Every IID not answered by an earlier entry is looked up in the map of the base class Base.
#define COM_INTERFACE_ENTRY_CHAIN(Base)                                                                     \
    {nullptr, nullptr, [](void* pThis, REFIID riid, void** ppv) -> HRESULT {                                \
         Base* pBase = static_cast<_ComMapClass*>(pThis);                                                   \
         return ATL::CComObjectRootBase::InternalQueryInterface(pBase, Base::_GetEntries(), riid, ppv);     \
     }},

#define END_COM_MAP()                                                                                       \
    {nullptr, nullptr, nullptr}};                                                                           \
        return _entries;                                                                                    \
    }                                                                                                       \
    virtual ULONG AddRef() = 0;                                                                             \
    virtual ULONG Release() = 0;                                                                            \
    virtual HRESULT QueryInterface(REFIID, void**) = 0;

// ---- Class declarations -------------------------------------------------------------------------------
// CreateInstance always holds a temporary reference around FinalConstruct, so an object that hands
// itself out and gets released during FinalConstruct survives; the declaration is accepted for classes
// that spell it out.
#define DECLARE_PROTECT_FINAL_CONSTRUCT()

// The object that receives this object's IUnknown calls: the outer object when aggregated, else itself.
#define DECLARE_GET_CONTROLLING_UNKNOWN()                                                                   \
public:                                                                                                     \
    virtual IUnknown* GetControllingUnknown() { return this->GetUnknown(); }
