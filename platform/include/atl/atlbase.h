// The ATL subset's foundation: assertions and GUID helpers, the HRESULT exceptions, critical sections,
// threading models, the module object, interface smart pointers and the BSTR and VARIANT wrappers.
// Include atlcom.h as well for object classes and interface maps.
//
// Everything lives in namespace ATL and, as code written for ATL expects, is also visible unqualified.
#pragma once

#include "atl/atldef.h"
#include "atl/atlexcept.h"
#include "atl/atlsync.h"
#include "atl/atlthreadmodel.h"
#include "atl/atlmodule.h"
#include "atl/atlcomcli.h"
#include "atl/atlbstr.h"
#include "atl/atlvariant.h"

using namespace ATL;
