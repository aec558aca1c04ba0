// Reads several properties of an IDispatch object in one call: the values and the per-property HRESULTs
// come back as two parallel one-dimensional SAFEARRAYs. A property that cannot be read does not stop the
// others; its value is the error's text ("Error: ...") and its result the failure.
//
// Allocation and SAFEARRAY failures raise ATL::CAtlException (E_OUTOFMEMORY or the failing HRESULT);
// arrays already made are destroyed then. Calls on the object run on the calling thread.
#pragma once

#include <vector>

#include "wintypes.h"

// The DISPIDs that `names` asks for, into ids (emptied first): a one-dimensional VT_ARRAY | VT_I4 of
// DISPIDs (an element that cannot be read is DISPID_UNKNOWN; *lowerBound receives the array's lower
// bound); a VT_BSTR name (DISPID_UNKNOWN when the object does not know it; lower bound 0); or any value
// that converts to VT_I4 (lower bound 0). False, with ids empty, for anything else, a null names pointer
// and an array of more than one dimension.
bool GetDispIdsFromVariant(IDispatch* object, const VARIANT* names, std::vector<DISPID>& ids, LONG* lowerBound);

// Reads the properties: *values becomes VT_ARRAY | VT_VARIANT and *results VT_ARRAY | VT_I4, each with
// ids.size() elements from lowerBound; element lowerBound + i belongs to ids[i]. Values are read with
// DISPATCH_PROPERTYGET and no arguments; VT_DECIMAL, VT_INT and VT_UINT values are normalised
// (variantutils.h) and references copied by value. The two out VARIANTs are overwritten, not cleared.
// False for a null out pointer; a null object reads every property as E_POINTER.
bool GetPropertyValuesIntoArrays(IDispatch* object, const std::vector<DISPID>& ids, LONG lowerBound,
                                 VARIANT* values, VARIANT* results);

// Both steps; false when values or results is null (nothing touched) or the names are not understood.
bool GetPropertyValues(IDispatch* object, const VARIANT* names, VARIANT* values, VARIANT* results);
