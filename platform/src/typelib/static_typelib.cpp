// The library object over a StaticTypeLibData. Its type-info objects are built with it (one small object
// per type, nothing read from the tables) and share its reference count.
#include "typelib/static_typelib.h"

#include "typelib/ffi_call.h"
#include "oleauto.h"
#include "typelib/typelib_descs.h"
#include "typelib/typelib_lookup.h"

namespace rk {

StaticTypeLib::StaticTypeLib(const StaticTypeLibData* data)
    : data_(data), calls_(new std::atomic<MemberCall*>[data->funcCount]())
{
    infos_.reserve(data->typeCount);
    for (uint32_t i = 0; i < data->typeCount; ++i)
        infos_.emplace_back(this, i);
}

StaticTypeLib::~StaticTypeLib()
{
    for (uint32_t i = 0; i < data_->funcCount; ++i)
        deleteMemberCall(calls_[i].load(std::memory_order_relaxed));
}

HRESULT StaticTypeLib::QueryInterface(REFIID riid, void** ppv)
{
    return queryExtended<ITypeLib2, ITypeLib>(this, riid, ppv);
}

ULONG StaticTypeLib::AddRef() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }

ULONG StaticTypeLib::Release()
{
    ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
        delete this;
    return left;
}

UINT StaticTypeLib::GetTypeInfoCount() { return data_->typeCount; }

HRESULT StaticTypeLib::GetTypeInfo(UINT index, ITypeInfo** ppTInfo)
{
    if (!ppTInfo)
        return E_INVALIDARG;
    *ppTInfo = nullptr;
    if (index >= data_->typeCount)
        return TYPE_E_ELEMENTNOTFOUND;
    AddRef();
    *ppTInfo = typeInfo(index);
    return S_OK;
}

HRESULT StaticTypeLib::GetTypeInfoType(UINT index, TYPEKIND* pTKind)
{
    if (!pTKind)
        return E_INVALIDARG;
    if (index >= data_->typeCount)
        return TYPE_E_ELEMENTNOTFOUND;
    *pTKind = static_cast<TYPEKIND>(data_->types[index].kind);
    return S_OK;
}

HRESULT StaticTypeLib::GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTinfo)
{
    if (!ppTinfo)
        return E_INVALIDARG;
    *ppTinfo = nullptr;
    int32_t index = findTypeByGuid(*data_, guid);
    if (index < 0)
        return TYPE_E_ELEMENTNOTFOUND;
    AddRef();
    *ppTinfo = typeInfo(static_cast<uint32_t>(index));
    return S_OK;
}

HRESULT StaticTypeLib::GetLibAttr(TLIBATTR** ppTLibAttr)
{
    if (!ppTLibAttr)
        return E_INVALIDARG;
    *ppTLibAttr = newLibAttr(*data_);
    return *ppTLibAttr ? S_OK : E_OUTOFMEMORY;
}

void StaticTypeLib::ReleaseTLibAttr(TLIBATTR* pTLibAttr) { freeDesc(pTLibAttr); }

HRESULT StaticTypeLib::GetTypeComp(ITypeComp** ppTComp)
{
    if (ppTComp)
        *ppTComp = nullptr;
    return E_NOTIMPL;
}

// Index -1 describes the library itself.
HRESULT StaticTypeLib::GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString,
                                        DWORD* pdwHelpContext, BSTR* pBstrHelpFile)
{
    if (index < -1 || (index >= 0 && static_cast<UINT>(index) >= data_->typeCount))
        return TYPE_E_ELEMENTNOTFOUND;
    if (index >= 0)
        return typeInfo(static_cast<uint32_t>(index))
            ->GetDocumentation(MEMBERID_NIL, pBstrName, pBstrDocString, pdwHelpContext, pBstrHelpFile);
    return getDocumentation(*data_, data_->name, data_->doc, pBstrName, pBstrDocString, pdwHelpContext,
                            pBstrHelpFile);
}

// Type and member names count; parameter names do not.
HRESULT StaticTypeLib::IsName(LPOLESTR szNameBuf, ULONG, BOOL* pfName)
{
    if (!szNameBuf || !pfName)
        return E_INVALIDARG;
    auto [first, last] = findNames(*data_, szNameBuf);
    *pfName = first != last;
    if (first != last) {
        // Same length, only the case may differ: give the caller the library's spelling in place.
        StaticStr stored = first->func == kStaticNoFunc ? data_->types[first->type].name
                                                        : data_->funcs[first->func].name;
        const char16_t* s = text(*data_, stored);
        for (LPOLESTR d = szNameBuf; *d; ++d, ++s)
            *d = *s;
    }
    return S_OK;
}

// Fills up to *pcFound matches: the type that has the name, and the member's id (MEMBERID_NIL when the
// name is the type's own).
HRESULT StaticTypeLib::FindName(LPOLESTR szNameBuf, ULONG, ITypeInfo** ppTInfo, MEMBERID* rgMemId,
                                USHORT* pcFound)
{
    if (!szNameBuf || !ppTInfo || !rgMemId || !pcFound)
        return E_INVALIDARG;
    auto [first, last] = findNames(*data_, szNameBuf);
    USHORT found = 0;
    for (const StaticNameEntry* e = first; e != last && found < *pcFound; ++e, ++found) {
        AddRef();
        ppTInfo[found] = typeInfo(e->type);
        rgMemId[found] = e->func == kStaticNoFunc ? MEMBERID_NIL : data_->funcs[e->func].memid;
    }
    *pcFound = found;
    return S_OK;
}

HRESULT StaticTypeLib::GetCustData(REFGUID guid, VARIANT* pVarVal)
{
    return getCustData(*data_, data_->firstCustData, data_->custDataCount, guid, pVarVal);
}

HRESULT StaticTypeLib::GetAllCustData(CUSTDATA* pCustData)
{
    return getAllCustData(*data_, data_->firstCustData, data_->custDataCount, pCustData);
}

HRESULT StaticTypeLib::GetLibStatistics(ULONG*, ULONG*) { return E_NOTIMPL; }

HRESULT StaticTypeLib::GetDocumentation2(INT, LCID, BSTR*, DWORD*, BSTR*) { return E_NOTIMPL; }

const MemberCall* StaticTypeLib::prepareMemberCall(uint32_t func)
{
    std::atomic<MemberCall*>& slot = calls_[func];
    MemberCall* call = nullptr;
    // Racing threads may each prepare one; the first to publish wins and the others drop theirs.
    MemberCall* mine = newMemberCall(*data_, func);
    if (!mine)
        return nullptr;
    if (slot.compare_exchange_strong(call, mine, std::memory_order_acq_rel))
        return mine;
    deleteMemberCall(mine);
    return call;
}

}  // namespace rk
