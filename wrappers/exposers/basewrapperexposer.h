// CBaseWrapperExposer: the IDispatch that the host receives for one native object. It stands for a chain
// of wrapper objects (wrp_<Class>, one per wrapped class of the object's type, base classes first) and
// presents their members as one late-bound object. A chain the factory made comes with its generated
// index (exposers/chainindex.h), which names the wrapper that owns a member name or DISPID at once; a
// chain without one resolves a name or DISPID by asking the wrappers in chain order, and the wrapper that
// answered a DISPID is remembered. IrkInstanceProxy gives the native pointer back, so an exposer passed
// as an argument turns back into its object.
//
// Ownership: the chain holds the only reference to each wrapper object. The native object is borrowed,
// unless the exposer boxes a heap copy: then it owns the copy and frees it with its deleter after the
// wrappers are gone. A destructor member leaves the object destroyed: from then on only a constructor
// member of the chain runs (it builds the object again in place), every other member answers E_POINTER
// and GetInstance gives null; an owned copy that is destroyed when the exposer goes has only its storage
// freed. The manager is borrowed without a reference. The aggregated free-threaded marshaler
// is owned.
// Threading: free-threaded (the marshaler hands the same pointer to every apartment). The chain is built
// by Init before the exposer is handed out and never changes afterwards; so does the index, which takes
// no lock. The DISPID cache of a chain without an index has its own lock, which is never held across a
// call into a wrapper. While it lives the exposer is listed in the
// library's live-object registry.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "atl/atlbase.h"
#include "atl/atlcom.h"
#include "exposers/chainindex.h"
#include "exposers/creators.h"
#include "instanceproxy.h"

class ATL_NO_VTABLE CBaseWrapperExposer : public ATL::CComObjectRootEx<ATL::CComMultiThreadModelNoCS>,
                                          public IDispatch,
                                          public IrkInstanceProxy {
public:
    BEGIN_COM_MAP(CBaseWrapperExposer)
    COM_INTERFACE_ENTRY(IDispatch)
    COM_INTERFACE_ENTRY(IrkInstanceProxy)
    COM_INTERFACE_ENTRY_AGGREGATE(IID_IMarshal, m_pUnkMarshaler.p)
    END_COM_MAP()

    // Listed in the live-object registry from creation to destruction.
    HRESULT FinalConstruct();
    void FinalRelease();

    // Binds the native object and the manager, aggregates the free-threaded marshaler (without it the
    // exposer works but answers no IMarshal) and creates one wrapper object per creator, in order.
    // E_OUTOFMEMORY when a wrapper cannot be created or kept: the exposer is then unusable and the
    // factory discards it. Called once, before the exposer is handed out.
    HRESULT Init(void* instance, CStaticWrappersManager* manager, const WrapperCreator* chain, uint32_t length,
                 const WrapperChainIndex& index);
    // From now on m_pInstance is a heap copy that this exposer frees with `deleter`. Its storage comes
    // from the global operator new, so that a copy that a destructor member destroyed is freed without it.
    void OwnInstance(NativeCopyDeleter deleter) { m_pfnDeleteInstance = deleter; }

    // IDispatch: one type description per wrapper, names and DISPIDs resolved along the chain.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                            DISPID* rgDispId) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                     UINT* puArgErr) override;

    // IrkInstanceProxy
    HRESULT STDMETHODCALLTYPE GetInstance(void** instance) override;

protected:
    CBaseWrapperExposer() = default;
    ~CBaseWrapperExposer();

private:
    // The wrapper at the index cached for a DISPID, or null when none is cached.
    IDispatch* CachedWrapper(DISPID dispid);
    // Remembers the wrapper that answers a DISPID; without memory for it the next call walks the chain.
    void Remember(DISPID dispid, uint32_t index);
    // Through the chain's index: a name of the chain's members, and a DISPID that no wrapper owns.
    HRESULT IndexedIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId);
    HRESULT UnownedDispid();
    // The index of the wrapper whose interface has the DISPID (the first of the chain), found from the
    // type information without calling a member; DISP_E_MEMBERNOTFOUND when none has it.
    HRESULT AnsweringWrapper(DISPID dispid, uint32_t* index);
    // A call of a member that may change the object's life, or any call once it was destroyed: only a
    // constructor member runs on a destroyed object, and a destructor or constructor that succeeds
    // changes the state.
    HRESULT InvokeFollowingLife(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                                VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr);

    ATL::CComPtr<IUnknown> m_pUnkMarshaler;
    std::vector<ATL::CComPtr<IDispatch>> m_wrappers;
    WrapperChainIndex m_index;
    std::mutex m_cacheLock;
    std::map<DISPID, uint32_t> m_dispidCache;  // guarded by m_cacheLock
    void* m_pInstance = nullptr;
    NativeCopyDeleter m_pfnDeleteInstance = nullptr;
    const WrapperCreator* m_chain = nullptr;  // the factory's constant chain, one creator per wrapper
    std::atomic<bool> m_destroyed{false};     // a destructor member ran last, no constructor since
    CStaticWrappersManager* m_pManager = nullptr;
};

// Makes an exposer for a native object with the given wrapper chain (and its index, when it has one) and
// hands out its IDispatch with the caller's only reference. With a deleter the object is a heap copy that passes to this call: the exposer
// owns it, and it is freed here at once when no exposer results. E_POINTER for a null result;
// E_OUTOFMEMORY, with nothing handed out, when the exposer or any wrapper of its chain cannot be made.
HRESULT CreateWrapperExposer(const WrapperCreator* chain, uint32_t length, void* object,
                             CStaticWrappersManager* manager, NativeCopyDeleter ownedCopy, IDispatch** result,
                             const WrapperChainIndex& index = WrapperChainIndex());
