// The whole platform layer's C API. The ATL subset is separate: include atl/atlbase.h and atl/atlcom.h.
#pragma once

#include "wintypes.h"
#include "com.h"
#include "oleauto.h"
#include "safearray.h"
#include "kernel.h"
#include "registry.h"
#include "winver.h"
#include "typeinfo.h"
#include "winuser.h"
#include "debugout.h"
#include "eventlog.h"
#include "filemapping.h"
#include "resources.h"
#include "seh.h"
#include "statictypelib.h"
