#include "module/proxymoduleintf.h"

#include "module/proxymodule.h"

HRESULT CrkQtProxyModuleIntf::GetObjectsManager(IUnknown** manager)
{
    if (manager == nullptr)
        return E_POINTER;
    *manager = nullptr;
    return E_NOTIMPL;
}

ATL::CComCriticalSection& CrkQtProxyModuleIntf::ModuleLock() { return CProxyModule::Instance()->Lock(); }

std::u16string CrkQtProxyModuleIntf::ModuleFileTitle() { return CProxyModule::Instance()->FileTitle(); }
