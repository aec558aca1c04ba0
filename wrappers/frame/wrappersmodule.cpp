#include "frame/wrappersmodule.h"

#include "exposers/liveobjects.h"

namespace {

CWrappersModule* g_instance = nullptr;

}  // namespace

CWrappersModule::CWrappersModule(ATL::CAtlModule* library) : m_library(library)
{
    LiveObjects::Open();
    g_instance = this;
}

CWrappersModule::~CWrappersModule()
{
    LiveObjects::Drain(1000, m_library);
    if (g_instance == this)
        g_instance = nullptr;
}

CWrappersModule* CWrappersModule::Instance() { return g_instance; }
