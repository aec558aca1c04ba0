#include "module/proxymodule.h"

#include "productpath.h"
#include "objectmodel/objectmanager.h"

namespace {

CProxyModule* g_instance = nullptr;

}  // namespace

CProxyModule::CProxyModule() { g_instance = this; }

CProxyModule::~CProxyModule()
{
    if (g_instance == this)
        g_instance = nullptr;
}

CProxyModule* CProxyModule::Instance() { return g_instance; }

void CProxyModule::Attach(HMODULE self)
{
    CLibraryModule::Attach(self);
    PublishProductPath(self);
}

// After the listeners and before the release: the manager waits for its live objects.
void CProxyModule::Detach() { DetachWith(ShutdownObjectsManager); }
