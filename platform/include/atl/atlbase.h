// The ATL subset's foundation: assertions and GUID helpers, the HRESULT exceptions, critical sections,
// threading models, the module object, interface smart pointers and the BSTR and VARIANT wrappers.
// Include atlcom.h as well for object classes and interface maps.
//
// Everything lives in namespace ATL and, as code written for ATL expects, is also visible unqualified.
#pragma once

#include "atldef.h"
#include "atlexcept.h"
#include "atlsync.h"
#include "atlthreadmodel.h"
#include "atlmodule.h"
#include "atlcomcli.h"
#include "atlbstr.h"
#include "atlvariant.h"

using namespace ATL;
