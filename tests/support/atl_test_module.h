// The ATL module object of a test program whose tests make ATL objects: one per program, whichever of
// its sources include this.
#pragma once

#include "atl/atlbase.h"

class CTestModule : public ATL::CAtlModuleT<CTestModule> {};
inline CTestModule _AtlModule;
