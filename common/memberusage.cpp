// Member-usage lookups over plain type information. They exist for type infos that do not answer the
// member-usage interface themselves (type libraries, other hosts' objects), so they only rely on the
// ITypeInfo calls every implementation has, and treat any failing call as "nothing here".
#include "memberusage.h"

#include "atl/atlbase.h"
#include "kernel.h"

namespace rkInprocHook {
namespace {

// A FUNCDESC's classification; NONE for invoke kinds that do not describe a readable member.
MemberUsageKind UsageOfFunction(const FUNCDESC& fd)
{
    if (fd.invkind == INVOKE_FUNC)
        return MEMBER_USAGE_METHOD;
    if (fd.invkind != INVOKE_PROPERTYGET)
        return MEMBER_USAGE_NONE;
    const bool loneReturnValue = fd.cParams == 1 && fd.lprgelemdescParam != nullptr &&
                                 (fd.lprgelemdescParam[0].paramdesc.wParamFlags & PARAMFLAG_FRETVAL) != 0;
    return fd.cParams <= 0 || loneReturnValue ? MEMBER_USAGE_PROPERTY : MEMBER_USAGE_INDEXED_PROPERTY;
}

bool HasName(ITypeInfo* typeInfo, MEMBERID memid, LPCOLESTR name)
{
    ATL::CComBSTR memberName;
    memberName.Attach(GetMemberName(typeInfo, memid));
    return IsSameMemberName(memberName, name);
}

MemberUsageKind FindInFunctions(ITypeInfo* typeInfo, UINT count, LPCOLESTR name)
{
    for (UINT i = 0; i < count; ++i) {
        FUNCDESC* fd = nullptr;
        if (FAILED(typeInfo->GetFuncDesc(i, &fd)) || fd == nullptr)
            continue;
        const MEMBERID memid = fd->memid;
        const MemberUsageKind kind = UsageOfFunction(*fd);
        typeInfo->ReleaseFuncDesc(fd);
        if (kind != MEMBER_USAGE_NONE && HasName(typeInfo, memid, name))
            return kind;
    }
    return MEMBER_USAGE_NONE;
}

MemberUsageKind FindInVariables(ITypeInfo* typeInfo, UINT count, LPCOLESTR name)
{
    for (UINT i = 0; i < count; ++i) {
        VARDESC* vd = nullptr;
        if (FAILED(typeInfo->GetVarDesc(i, &vd)) || vd == nullptr)
            continue;
        const MEMBERID memid = vd->memid;
        typeInfo->ReleaseVarDesc(vd);
        if (HasName(typeInfo, memid, name))
            return MEMBER_USAGE_PROPERTY;
    }
    return MEMBER_USAGE_NONE;
}

MemberUsageKind FindInImplementedTypes(ITypeInfo* typeInfo, UINT count, LPCOLESTR name)
{
    for (UINT i = 0; i < count; ++i) {
        HREFTYPE ref = 0;
        ATL::CComPtr<ITypeInfo> implemented;
        if (FAILED(typeInfo->GetRefTypeOfImplType(i, &ref)) || FAILED(typeInfo->GetRefTypeInfo(ref, &implemented)) ||
            implemented == nullptr)
            continue;
        const MemberUsageKind kind = GetMemberUsageOf(implemented, name);
        if (kind != MEMBER_USAGE_NONE)
            return kind;
    }
    return MEMBER_USAGE_NONE;
}

}  // namespace

MemberUsageKind GetMemberUsageOf(ITypeInfo* typeInfo, LPCOLESTR name)
{
    if (typeInfo == nullptr || name == nullptr)
        return MEMBER_USAGE_NONE;
    ATL::CComPtr<IlvScriptFwTypeInfoMemberUsageInfo> usage;
    if (SUCCEEDED(typeInfo->QueryInterface(&usage)) && usage != nullptr) {
        LONG kind = MEMBER_USAGE_NONE;
        usage->GetMemberUsage(name, &kind);
        return static_cast<MemberUsageKind>(kind);
    }
    return FindMemberUsageInTypeInfo(typeInfo, name);
}

MemberUsageKind FindMemberUsageInTypeInfo(ITypeInfo* typeInfo, LPCOLESTR name)
{
    if (typeInfo == nullptr || name == nullptr)
        return MEMBER_USAGE_NONE;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    MEMBERID memid = MEMBERID_NIL;
    const bool known = SUCCEEDED(typeInfo->GetIDsOfNames(names, 1, &memid)) && memid != MEMBERID_NIL;
    const MemberUsageKind fallback = known ? MEMBER_USAGE_MEMBER : MEMBER_USAGE_NONE;

    TYPEATTR* attr = nullptr;
    if (FAILED(typeInfo->GetTypeAttr(&attr)) || attr == nullptr)
        return fallback;
    const UINT funcs = attr->cFuncs, vars = attr->cVars, implTypes = attr->cImplTypes;
    typeInfo->ReleaseTypeAttr(attr);

    MemberUsageKind kind = FindInFunctions(typeInfo, funcs, name);
    if (kind == MEMBER_USAGE_NONE)
        kind = FindInVariables(typeInfo, vars, name);
    if (kind == MEMBER_USAGE_NONE)
        kind = FindInImplementedTypes(typeInfo, implTypes, name);
    return kind != MEMBER_USAGE_NONE ? kind : fallback;
}

BSTR GetMemberName(ITypeInfo* typeInfo, MEMBERID memid)
{
    BSTR name = nullptr;
    if (typeInfo == nullptr || FAILED(typeInfo->GetDocumentation(memid, &name, nullptr, nullptr, nullptr)))
        return nullptr;
    return name;
}

MemberUsageKind GetMemberUsageOfDispatch(IDispatch* dispatch, LPCOLESTR name)
{
    if (dispatch == nullptr || name == nullptr)
        return MEMBER_USAGE_NONE;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID dispid = DISPID_UNKNOWN;
    if (FAILED(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &dispid)) ||
        dispid == DISPID_UNKNOWN)
        return MEMBER_USAGE_NONE;
    UINT count = 0;
    if (FAILED(dispatch->GetTypeInfoCount(&count)))
        count = 0;
    for (UINT i = 0; i < count; ++i) {
        ATL::CComPtr<ITypeInfo> typeInfo;
        if (FAILED(dispatch->GetTypeInfo(i, 0, &typeInfo)) || typeInfo == nullptr)
            continue;
        const MemberUsageKind kind = GetMemberUsageOf(typeInfo, name);
        if (kind != MEMBER_USAGE_NONE)
            return kind;
    }
    return MEMBER_USAGE_MEMBER;
}

MemberUsageKind GetObjectMemberUsage(IDispatch* object, LPCOLESTR name, IUnknown** owner)
{
    *owner = nullptr;
    if (object == nullptr)
        return MEMBER_USAGE_NONE;
    ATL::CComPtr<IlvObjectMemberUsageInfo> usage;
    if (SUCCEEDED(object->QueryInterface(IlvObjectMemberUsageInfo::iid, reinterpret_cast<void**>(&usage))) &&
        usage != nullptr) {
        LONG kind = MEMBER_USAGE_NONE;
        usage->GetMemberUsage(name, owner, &kind);
        return static_cast<MemberUsageKind>(kind);
    }
    return GetMemberUsageOfDispatch(object, name);
}

bool IsSameMemberName(LPCOLESTR a, LPCOLESTR b) { return lstrcmpiW(a, b) == 0; }

}  // namespace rkInprocHook
