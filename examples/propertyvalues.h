// Prints a few properties of the sample's widgets as the host reads them: through the type description
// of each widget's class (IrkQtObjectsManager::GetObjectTypeInfo, then ITypeInfo::Invoke with the host's
// instance object). Scalars arrive as VARIANTs; a string arrives boxed by the host's factory.
//
// Threading: call on a host thread while the GUI thread runs its event loop.
#pragma once

#include <cstdio>

#include "hostproxysession.h"

// S_OK, or the first failing call's HRESULT.
HRESULT PrintPropertyValues(const CHostProxySession& session, std::FILE* out);
