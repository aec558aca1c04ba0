// ATL objects: CComObjectRootEx, interface maps, CComObject, aggregation and the creators.
#pragma once

#include "atl/atlbase.h"
#include "atl/atlcomroot.h"
#include "atl/atlcomobj.h"
