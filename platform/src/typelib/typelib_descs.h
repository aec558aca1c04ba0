// The records ITypeLib and ITypeInfo hand out, built from the constant tables. Each is one malloc'ed
// block owned by the caller until it comes back through the matching Release* call (freeDesc), or, for
// CUSTDATA, through ClearCustData.
#pragma once

#include "statictypelib.h"

namespace rk {

TLIBATTR* newLibAttr(const StaticTypeLibData& data);
TYPEATTR* newTypeAttr(const StaticTypeLibData& data, const StaticType& type);
FUNCDESC* newFuncDesc(const StaticTypeLibData& data, const StaticType& type, uint32_t local);
void freeDesc(void* desc);

// Custom data of the slice [first, first + count) of data.custData. A GUID without data gives VT_EMPTY.
HRESULT getCustData(const StaticTypeLibData& data, uint32_t first, uint32_t count, const GUID& guid,
                    VARIANT* value);
HRESULT getAllCustData(const StaticTypeLibData& data, uint32_t first, uint32_t count, CUSTDATA* out);

// GetDocumentation's answer for a pooled name and doc string (offset 0: no text, a null BSTR): every
// output given is written, the help context 0 and no help file; on E_OUTOFMEMORY none is.
HRESULT getDocumentation(const StaticTypeLibData& data, StaticStr name, StaticStr doc, BSTR* pBstrName,
                         BSTR* pBstrDocString, DWORD* pdwHelpContext, BSTR* pBstrHelpFile);

}  // namespace rk
