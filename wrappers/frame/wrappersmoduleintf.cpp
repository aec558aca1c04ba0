#include "frame/wrappersmoduleintf.h"

#include "frame/wrappersmanager.h"
#include "frame/wrappersmodule.h"

HRESULT CWrappersModuleIntf::CreateWrappersManager(IUnknown** manager)
{
    if (manager == nullptr)
        return E_POINTER;
    *manager = nullptr;
    ATL::CComObject<CrkQtStaticWrappersManager>* created = nullptr;
    const HRESULT hr = ATL::CComObject<CrkQtStaticWrappersManager>::CreateInstance(&created);
    if (FAILED(hr))
        return hr;
    // The caller's reference is the only one: a failed query destroys the new manager again.
    ATL::CComPtr<IUnknown> held(created->GetUnknown());
    return held->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(manager));
}

ATL::CComCriticalSection& CWrappersModuleIntf::ModuleLock() { return CWrappersModule::Instance()->Lock(); }

std::u16string CWrappersModuleIntf::ModuleFileTitle() { return CWrappersModule::Instance()->FileTitle(); }
