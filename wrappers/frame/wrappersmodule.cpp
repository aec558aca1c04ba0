#include "frame/wrappersmodule.h"

#include "exposers/liveobjects.h"

namespace {

CWrappersModule* g_instance = nullptr;

}  // namespace

CWrappersModule::CWrappersModule()
{
    m_initResult = LiveObjects::Open();
    g_instance = this;
}

CWrappersModule::~CWrappersModule()
{
    LiveObjects::Drain(1000);
    if (g_instance == this)
        g_instance = nullptr;
}

CWrappersModule* CWrappersModule::Instance() { return g_instance; }

HRESULT CWrappersModule::QueryModuleIntf(IUnknown** moduleIntf)
{
    if (moduleIntf == nullptr)
        return E_POINTER;
    *moduleIntf = nullptr;
    if (FAILED(m_initResult))
        return m_initResult;
    return CLibraryModule::QueryModuleIntf(moduleIntf);
}
