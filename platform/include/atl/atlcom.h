// ATL objects: CComObjectRootEx, interface maps, CComObject, aggregation and the creators.
#pragma once

#include "atlbase.h"
#include "atlcomroot.h"
#include "atlcomobj.h"
