// CrkQtStaticWrappersManager: the host's door to the late-bound wrappers. As IWrappersManager it makes the
// library's own exposers; as IrkQtDispatchNotificator it takes the host's IDispatchFactory, to which its
// CStaticWrappersManager part then sends the results that the manager's wrappers box.
//
// Ownership: held by its COM clients alone; exposers and wrapper objects keep a plain pointer to its
// CStaticWrappersManager part. It owns one reference to its notificator. While it lives it is listed in
// the library's live-object registry, so that the library's unload waits for it as for an exposer.
// Threading: any thread. The notificator is read and replaced under the object's lock, which is never held
// while the notificator is called.
#pragma once

#include "atl/atlcom.h"
#include "boxing/staticwrappersmanager.h"
#include "frame/wrappersinterfaces.h"
#include "hostinterfaces.h"

class ATL_NO_VTABLE CrkQtStaticWrappersManager : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>,
                                                 public IrkQtDispatchNotificator,
                                                 public IWrappersManager,
                                                 public CStaticWrappersManager {
public:
    BEGIN_COM_MAP(CrkQtStaticWrappersManager)
    COM_INTERFACE_ENTRY(IrkQtDispatchNotificator)
    COM_INTERFACE_ENTRY(IWrappersManager)
    END_COM_MAP()

    HRESULT FinalConstruct();
    void FinalRelease();

    // Keeps the object's IDispatchFactory, asked for by QueryInterface; null clears. E_NOINTERFACE, with
    // the notificator held so far kept, for an object that answers none.
    HRESULT STDMETHODCALLTYPE SetNotificator(IUnknown* notificator) override;
    HRESULT STDMETHODCALLTYPE CreateStaticWrapper(LPCWSTR typeName, void* object, IDispatch** result) override;

    // With a notificator: its CreateDispatch(object, 0, name as a BSTR, VARIANT_TRUE x3, result), whose
    // result passes through (E_INVALIDARG for a name pointer below 0x10000, E_OUTOFMEMORY when the BSTR
    // cannot be made). Without one: the static factory.
    HRESULT CreateWrapper(LPCWSTR typeName, void* object, IDispatch** result) override;
    // As CreateWrapper; on the notificator path the copy passes to the host, which owns it from then on.
    HRESULT CreateCopyWrapper(LPCWSTR typeName, void* copy, NativeCopyDeleter deleter,
                              IDispatch** result) override;

private:
    // The notificator with a reference for the caller, or null.
    ATL::CComPtr<IDispatchFactory> Notificator();

    ATL::CComPtr<IDispatchFactory> m_spNotificator;  // guarded by the object's lock
};
