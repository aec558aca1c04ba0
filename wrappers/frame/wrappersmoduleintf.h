// CWrappersModuleIntf: the object that GetModuleIntf hands out, one per process. It answers IlvModuleIntf
// (the two listener lists, guarded by the module lock of CWrappersModule) and IWrappersModule.
//
// Threading: any thread; reference counts are atomic. The object keeps nothing of the managers it makes.
#pragma once

#include <string>

#include "atl/atlcom.h"
#include "frame/wrappersinterfaces.h"
#include "moduleintf.h"

class ATL_NO_VTABLE CWrappersModuleIntf : public ATL::CComObjectRootEx<ATL::CComMultiThreadModelNoCS>,
                                          public BaseMV::IlvModuleIntfImpl<CWrappersModuleIntf>,
                                          public IWrappersModule {
public:
    BEGIN_COM_MAP(CWrappersModuleIntf)
    COM_INTERFACE_ENTRY(IlvModuleIntf)
    COM_INTERFACE_ENTRY(IWrappersModule)
    END_COM_MAP()

    // A new CrkQtStaticWrappersManager on every call. E_POINTER for a null out pointer; the creation's
    // failure otherwise.
    HRESULT STDMETHODCALLTYPE CreateWrappersManager(IUnknown** manager) override;

    // For BaseMV::IlvModuleIntfImpl: the wrapper module's lock and file name.
    static ATL::CComCriticalSection& ModuleLock();
    static std::u16string ModuleFileTitle();
};
