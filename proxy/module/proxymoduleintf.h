// CrkQtProxyModuleIntf: the object that GetModuleIntf hands out, one per process. It answers
// IlvModuleIntf (the two listener lists, guarded by the module lock of CProxyModule) and
// IrkQtProxyModule.
//
// Threading: any thread; reference counts are atomic and the object has no lock of its own.
#pragma once

#include <string>

#include "atl/atlcom.h"
#include "moduleintf.h"
#include "module/rkqtproxymodule.h"

class ATL_NO_VTABLE CrkQtProxyModuleIntf : public ATL::CComObjectRootEx<ATL::CComMultiThreadModelNoCS>,
                                           public BaseMV::IlvModuleIntfImpl<CrkQtProxyModuleIntf>,
                                           public IrkQtProxyModule {
public:
    BEGIN_COM_MAP(CrkQtProxyModuleIntf)
    COM_INTERFACE_ENTRY(IlvModuleIntf)
    COM_INTERFACE_ENTRY(IrkQtProxyModule)
    END_COM_MAP()

    // The process-wide objects manager (objectmodel/objectmanager.h).
    HRESULT GetObjectsManager(IUnknown** manager) override;

    // For BaseMV::IlvModuleIntfImpl: the proxy module's lock and file name.
    static ATL::CComCriticalSection& ModuleLock();
    static std::u16string ModuleFileTitle();
};
