// CBaseWrapperExposer: the IDispatch that the host receives for one native object. It stands for a chain
// of wrapper objects (wrp_<Class>, one per wrapped class of the object's type, base classes first) and
// presents their members as one late-bound object. The chain comes with its generated index
// (exposers/chainindex.h), which names the wrapper that owns a member name or DISPID at once.
// IrkInstanceProxy gives the native pointer back, so an exposer passed as an argument turns back into its
// object; IrkInstanceClass says whether that object is of the class a parameter names, from the chain
// and its index.
//
// Ownership: the chain holds the only reference to each wrapper object. The native object is borrowed,
// unless the exposer boxes a heap copy: then it owns the copy and frees it with its deleter after the
// wrappers are gone. A destructor member leaves the object destroyed: from then on only a constructor
// member of the chain runs (it builds the object again in place), every other member answers E_POINTER
// and GetInstance gives null; an owned copy that is destroyed when the exposer goes has only its storage
// freed. The manager and the index's tables are borrowed without a reference. The aggregated
// free-threaded marshaler is made on the first request for IMarshal and owned from then on.
// Threading: free-threaded (the marshaler hands the same pointer to every apartment). The chain and the
// index are set by Init before the exposer is handed out and never change afterwards, so they take no
// lock. While it lives the exposer is listed in the library's live-object registry.
#pragma once

#include <atomic>
#include <cstdint>

#include "atl/atlbase.h"
#include "atl/atlcom.h"
#include "exposers/chainindex.h"
#include "exposers/creators.h"
#include "instanceproxy.h"

class ATL_NO_VTABLE CBaseWrapperExposer : public ATL::CComObjectRootEx<ATL::CComMultiThreadModelNoCS>,
                                          public IDispatch,
                                          public IrkInstanceClass {
public:
    BEGIN_COM_MAP(CBaseWrapperExposer)
    COM_INTERFACE_ENTRY(IDispatch)
    COM_INTERFACE_ENTRY(IrkInstanceProxy)
    COM_INTERFACE_ENTRY(IrkInstanceClass)
    COM_INTERFACE_ENTRY_FUNC(IID_IMarshal, 0, QueryMarshaler)
    END_COM_MAP()

    // Listed in the live-object registry from creation to destruction.
    HRESULT FinalConstruct();
    void FinalRelease();

    // Binds the native object, the manager and the chain's index, and creates one wrapper object per
    // creator, in order. E_OUTOFMEMORY when a wrapper cannot be created or kept: the exposer is then
    // unusable and the factory discards it. Called once, before the exposer is handed out.
    HRESULT Init(void* instance, CStaticWrappersManager* manager, const WrapperCreator* chain, uint32_t length,
                 const WrapperChainIndex& index);
    // From now on m_pInstance is a heap copy that this exposer frees with `deleter`. Its storage comes
    // from the global operator new, so that a copy that a destructor member destroyed is freed without it.
    void OwnInstance(NativeCopyDeleter deleter) { m_pfnDeleteInstance = deleter; }

    // IDispatch: one type description per wrapper, names and DISPIDs resolved through the index.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                            DISPID* rgDispId) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                     UINT* puArgErr) override;

    // IrkInstanceProxy
    HRESULT STDMETHODCALLTYPE GetInstance(void** instance) override;
    // IrkInstanceClass: a chain whose index lists no classes (one not made by the factory) is of no class.
    HRESULT STDMETHODCALLTYPE IsOfClass(LPCWSTR name, const QMetaObject* meta) override;

protected:
    CBaseWrapperExposer() = default;
    ~CBaseWrapperExposer();

private:
    // Chains of this many wrappers keep them inside the exposer; longer ones in one block of their own.
    static constexpr uint32_t kInlineWrappers = 1;

    // The interface-map entry for IMarshal: the free-threaded marshaler, made when first asked for;
    // E_NOINTERFACE when it cannot be made (the exposer works without it).
    static HRESULT QueryMarshaler(void* self, REFIID riid, void** ppv, DWORD_PTR);
    // The failure of loading the first wrapper's type information, as the host would meet it asking any
    // wrapper; `otherwise` when it loads.
    HRESULT TypeLibraryFailure(HRESULT otherwise);
    // Through the chain's index: a name of the chain's members.
    HRESULT IndexedIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId);
    // A call of a member that may change the object's life, or any call once it was destroyed: only a
    // constructor member runs on a destroyed object, and a destructor or constructor that succeeds
    // changes the state.
    HRESULT InvokeFollowingLife(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                                VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr);

    std::atomic<IUnknown*> m_marshaler{nullptr};  // the marshaler's own IUnknown, one reference
    IDispatch** m_wrappers = m_inlineWrappers;    // m_wrapperCount of them, one reference each
    IDispatch* m_inlineWrappers[kInlineWrappers] = {};
    uint32_t m_wrapperCount = 0;
    std::atomic<bool> m_destroyed{false};  // a destructor member ran last, no constructor since
    WrapperChainIndex m_index;
    void* m_pInstance = nullptr;
    NativeCopyDeleter m_pfnDeleteInstance = nullptr;
    const WrapperCreator* m_chain = nullptr;  // the factory's constant chain, one creator per wrapper
    CStaticWrappersManager* m_pManager = nullptr;
};

// Makes an exposer for a native object with the given wrapper chain and its index (whose tables must
// outlive the exposer) and hands out its IDispatch with the caller's only reference. With a deleter the
// object is a heap copy that passes to this call: the exposer owns it, and it is freed here at once when
// no exposer results. E_POINTER for a null result; E_OUTOFMEMORY, with nothing handed out, when the
// exposer or any wrapper of its chain cannot be made.
HRESULT CreateWrapperExposer(const WrapperCreator* chain, uint32_t length, void* object,
                             CStaticWrappersManager* manager, NativeCopyDeleter ownedCopy, IDispatch** result,
                             const WrapperChainIndex& index);
