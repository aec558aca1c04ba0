// Item paths: a tree item named by one identifier per level, top level first.
//
// Input form (from the host): a VARIANT holding a one-dimensional SAFEARRAY of VARIANTs, each VT_I4 (the
// 0-based child index) or VT_BSTR (the exact column-0 text); any lower bound; an empty array names the
// invisible root. Text form (in event payloads): a one-element path is that identifier itself; longer
// ones are one VT_BSTR, the elements joined with "|", an index written as "[n]" (Files|[1]).
//
// Threading: pure functions, any thread.
#pragma once

#include <vector>

#include "atl/atlcom.h"
#include "wintypes.h"

// Copies the path's elements in order. E_INVALIDARG when the VARIANT is not a one-dimensional array of
// VARIANTs (also through VT_BYREF), or names one that holds elements of another type; an element's own
// type is left to the caller to judge.
HRESULT ReadItemPath(const VARIANT& path, std::vector<ATL::CComVariant>& elements);
// The text form of the identifiers into result (initialised by the caller, cleared first). An empty
// path gives VT_BSTR with a null BSTR.
HRESULT ItemPathText(const std::vector<ATL::CComVariant>& path, VARIANT* result);
