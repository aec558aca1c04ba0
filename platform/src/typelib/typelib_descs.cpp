// Building the caller-owned records. A FUNCDESC, its ELEMDESC array and the TYPEDESC chains of pointer
// parameters share one block, so ReleaseFuncDesc is a single free and a partial failure leaks nothing.
#include "typelib/typelib_descs.h"

#include <cstdlib>

#include "com.h"
#include "oleauto.h"
#include "typelib/typelib_lookup.h"

namespace rk {

namespace {

// A BSTR copy of a pooled text; null for offset 0 (no text). Sets *ok to false when allocation fails.
BSTR allocText(const StaticTypeLibData& data, StaticStr offset, bool* ok)
{
    if (offset == 0)
        return nullptr;
    BSTR s = SysAllocString(text(data, offset));
    if (!s)
        *ok = false;
    return s;
}

// Spells `depth` pointers around `vt`: head is the caller's TYPEDESC, chain has room for depth nodes.
void fillTypeDesc(TYPEDESC* head, TYPEDESC* chain, VARTYPE vt, unsigned depth)
{
    for (unsigned i = 0; i < depth; ++i) {
        head->vt = VT_PTR;
        head->lptdesc = &chain[i];
        head = &chain[i];
    }
    head->vt = vt;
    head->lptdesc = nullptr;
}

}  // namespace

TLIBATTR* newLibAttr(const StaticTypeLibData& data)
{
    auto* attr = static_cast<TLIBATTR*>(std::calloc(1, sizeof(TLIBATTR)));
    if (!attr)
        return nullptr;
    attr->guid = data.libid;
    attr->lcid = data.lcid;
    attr->syskind = kStaticSysKind;
    attr->wMajorVerNum = data.majorVersion;
    attr->wMinorVerNum = data.minorVersion;
    attr->wLibFlags = data.libFlags;
    return attr;
}

TYPEATTR* newTypeAttr(const StaticTypeLibData& data, const StaticType& type)
{
    auto* attr = static_cast<TYPEATTR*>(std::calloc(1, sizeof(TYPEATTR)));
    if (!attr)
        return nullptr;
    attr->guid = type.guid;
    attr->lcid = data.lcid;
    attr->memidConstructor = MEMBERID_NIL;
    attr->memidDestructor = MEMBERID_NIL;
    attr->cbSizeInstance = sizeof(void*);
    attr->typekind = static_cast<TYPEKIND>(type.kind);
    attr->cFuncs = static_cast<WORD>(type.funcCount);
    attr->cImplTypes = type.kind == TKIND_DISPATCH ? 1 : 0;
    // The whole virtual table of an instance: IUnknown, IDispatch, then the type's own members.
    attr->cbSizeVft = static_cast<WORD>((kStaticFirstSlot + type.funcCount) * sizeof(void*));
    attr->cbAlignment = sizeof(void*);
    attr->wTypeFlags = type.flags;
    attr->tdescAlias.vt = VT_EMPTY;
    return attr;
}

FUNCDESC* newFuncDesc(const StaticTypeLibData& data, const StaticType& type, uint32_t local)
{
    const StaticFunc& func = data.funcs[type.firstFunc + local];
    const StaticParam* params = data.params + func.firstParam;
    size_t chainLength = 0;
    for (uint16_t i = 0; i < func.paramCount; ++i)
        chainLength += params[i].pointerDepth;
    size_t size = sizeof(FUNCDESC) + func.paramCount * sizeof(ELEMDESC) + chainLength * sizeof(TYPEDESC);
    auto* desc = static_cast<FUNCDESC*>(std::calloc(1, size));
    if (!desc)
        return nullptr;
    auto* elems = reinterpret_cast<ELEMDESC*>(desc + 1);
    auto* chain = reinterpret_cast<TYPEDESC*>(elems + func.paramCount);
    for (uint16_t i = 0; i < func.paramCount; ++i) {
        fillTypeDesc(&elems[i].tdesc, chain, params[i].vt, params[i].pointerDepth);
        chain += params[i].pointerDepth;
        elems[i].paramdesc.wParamFlags = params[i].flags;
    }
    desc->memid = func.memid;
    desc->lprgelemdescParam = func.paramCount ? elems : nullptr;
    // Every member of a static library is a pure virtual method of its dual interface, described with its
    // place in the virtual table, whichever view the type is.
    desc->funckind = FUNC_PUREVIRTUAL;
    desc->invkind = INVOKE_FUNC;
    desc->callconv = CC_STDCALL;
    desc->cParams = static_cast<SHORT>(func.paramCount);
    desc->oVft = static_cast<SHORT>((kStaticFirstSlot + local) * sizeof(void*));
    desc->elemdescFunc.tdesc.vt = VT_HRESULT;
    desc->wFuncFlags = func.flags;
    return desc;
}

void freeDesc(void* desc) { std::free(desc); }

HRESULT getDocumentation(const StaticTypeLibData& data, StaticStr name, StaticStr doc, BSTR* pBstrName,
                         BSTR* pBstrDocString, DWORD* pdwHelpContext, BSTR* pBstrHelpFile)
{
    bool ok = true;
    BSTR nameText = pBstrName ? allocText(data, name, &ok) : nullptr;
    BSTR docText = pBstrDocString ? allocText(data, doc, &ok) : nullptr;
    if (!ok) {
        SysFreeString(nameText);
        SysFreeString(docText);
        return E_OUTOFMEMORY;
    }
    if (pBstrName)
        *pBstrName = nameText;
    if (pBstrDocString)
        *pBstrDocString = docText;
    if (pdwHelpContext)
        *pdwHelpContext = 0;
    if (pBstrHelpFile)
        *pBstrHelpFile = nullptr;
    return S_OK;
}

HRESULT getCustData(const StaticTypeLibData& data, uint32_t first, uint32_t count, const GUID& guid,
                    VARIANT* value)
{
    if (!value)
        return E_INVALIDARG;
    VariantInit(value);
    const StaticCustData* item = findCustData(data, first, count, guid);
    if (!item)
        return S_OK;
    BSTR s = SysAllocString(text(data, item->text));
    if (!s)
        return E_OUTOFMEMORY;
    value->vt = VT_BSTR;
    value->bstrVal = s;
    return S_OK;
}

HRESULT getAllCustData(const StaticTypeLibData& data, uint32_t first, uint32_t count, CUSTDATA* out)
{
    if (!out)
        return E_INVALIDARG;
    out->cCustData = 0;
    out->prgCustData = nullptr;
    if (count == 0)
        return S_OK;
    auto* items = static_cast<CUSTDATAITEM*>(CoTaskMemAlloc(count * sizeof(CUSTDATAITEM)));
    if (!items)
        return E_OUTOFMEMORY;
    out->prgCustData = items;
    for (uint32_t i = 0; i < count; ++i) {
        const StaticCustData& item = data.custData[first + i];
        items[i].guid = item.guid;
        VariantInit(&items[i].varValue);
        BSTR s = SysAllocString(text(data, item.text));
        if (!s) {
            ClearCustData(out);
            return E_OUTOFMEMORY;
        }
        items[i].varValue.vt = VT_BSTR;
        items[i].varValue.bstrVal = s;
        out->cCustData = i + 1;
    }
    return S_OK;
}

}  // namespace rk

extern "C" PLATFORM_API void ClearCustData(CUSTDATA* pCustData)
{
    if (!pCustData)
        return;
    for (DWORD i = 0; i < pCustData->cCustData; ++i)
        VariantClear(&pCustData->prgCustData[i].varValue);
    CoTaskMemFree(pCustData->prgCustData);
    pCustData->cCustData = 0;
    pCustData->prgCustData = nullptr;
}
