#include "module/proxymoduleintf.h"

#include "module/proxymodule.h"
#include "objectmodel/objectmanager.h"

HRESULT CrkQtProxyModuleIntf::GetObjectsManager(IUnknown** manager) { return ::GetObjectsManager(manager); }

ATL::CComCriticalSection& CrkQtProxyModuleIntf::ModuleLock() { return CProxyModule::Instance()->Lock(); }

std::u16string CrkQtProxyModuleIntf::ModuleFileTitle() { return CProxyModule::Instance()->FileTitle(); }
