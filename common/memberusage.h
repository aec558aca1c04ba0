// Member usage: whether a name is a method, a property or a property with parameters. A type description
// answers it through IlvScriptFwTypeInfoMemberUsageInfo; the lookups below answer it for any ITypeInfo
// or IDispatch, asking that interface first and reading the type information otherwise.
//
// The lookups keep no state and take no lock: they are as thread-safe as the objects they ask. They never
// fail: a step that fails is skipped and the answer falls back to "member" or "not a member". Names are
// compared without regard to case.
#pragma once

#include "com.h"
#include "typeinfo.h"

enum MemberUsageKind : LONG {
    MEMBER_USAGE_NONE = 0,               // not a member
    MEMBER_USAGE_MEMBER = 1,             // known by name, nothing says what it is
    MEMBER_USAGE_PROPERTY = 2,           // a getter without parameters (a lone return value allowed), a variable
    MEMBER_USAGE_METHOD = 3,             // INVOKE_FUNC
    MEMBER_USAGE_INDEXED_PROPERTY = 4,   // a getter with parameters
};

struct IlvScriptFwTypeInfoMemberUsageInfo : IUnknown {
    static constexpr IID iid = rk::GuidFromText("7C806927-9554-416D-870E-143A178B5B72");
    // *kind receives a MemberUsageKind.
    virtual HRESULT GetMemberUsage(LPCOLESTR name, LONG* kind) = 0;

protected:
    ~IlvScriptFwTypeInfoMemberUsageInfo() = default;
};

// Offered by objects that answer member usage themselves.
struct IlvObjectMemberUsageInfo : IUnknown {
    static constexpr IID iid = rk::GuidFromText("72FF5C75-042A-40F0-BC19-21A5D7ADE95E");
    // *kind receives a MemberUsageKind; *owner an object of the implementer's choosing (with a reference
    // for the caller), or null.
    virtual HRESULT GetMemberUsage(LPCOLESTR name, IUnknown** owner, LONG* kind) = 0;

protected:
    ~IlvObjectMemberUsageInfo() = default;
};

namespace rkInprocHook {

// Through the type info's IlvScriptFwTypeInfoMemberUsageInfo when it offers one (its HRESULT is not
// looked at), else FindMemberUsageInTypeInfo.
MemberUsageKind GetMemberUsageOf(ITypeInfo* typeInfo, LPCOLESTR name);

// Reads the type information: functions first, then variables, then the implemented types (each asked
// as by GetMemberUsageOf); the first match in index order decides. A name that only GetIDsOfNames knows
// (a put accessor, say) is MEMBER_USAGE_MEMBER.
MemberUsageKind FindMemberUsageInTypeInfo(ITypeInfo* typeInfo, LPCOLESTR name);

// The member's name from GetDocumentation, owned by the caller; null when the type info gives none.
BSTR GetMemberName(ITypeInfo* typeInfo, MEMBERID memid);

// NONE when the object does not know the name; else the first non-zero answer of its type infos, or
// MEMBER when none classifies it.
MemberUsageKind GetMemberUsageOfDispatch(IDispatch* dispatch, LPCOLESTR name);

// Through the object's IlvObjectMemberUsageInfo when it offers one (its HRESULT is not looked at; *owner as
// that call leaves it), else GetMemberUsageOfDispatch with *owner null. owner must not be null.
MemberUsageKind GetObjectMemberUsage(IDispatch* object, LPCOLESTR name, IUnknown** owner);

// Case-insensitive equality of two member names; a null name counts as empty.
bool IsSameMemberName(LPCOLESTR a, LPCOLESTR b);

}  // namespace rkInprocHook
