#include "frame/wrappersmodule.h"

#include "exposers/liveobjects.h"

namespace {

CWrappersModule* g_instance = nullptr;

}  // namespace

CWrappersModule::CWrappersModule()
{
    LiveObjects::Open();
    g_instance = this;
}

CWrappersModule::~CWrappersModule()
{
    LiveObjects::Drain(1000);
    if (g_instance == this)
        g_instance = nullptr;
}

CWrappersModule* CWrappersModule::Instance() { return g_instance; }
