// The root of every control helper object: an ATL object without state of its own.
//
// Threading: the helpers hold nothing but their reference count, which is atomic, so any thread may
// call them; a method's Qt work runs where its own comment says.
#pragma once

#include "atl/atlcom.h"
#include "helpers/rkqthelperinterfaces.h"

class ATL_NO_VTABLE CrkQtBaseControlHelper : public ATL::CComObjectRootEx<ATL::CComMultiThreadModelNoCS> {};
