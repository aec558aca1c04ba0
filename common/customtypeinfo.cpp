// Lifetime, the one-time build and member registration of the run-time type information.
#include "customtypeinfo.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <string>

#include "debugout.h"
#include "kernel.h"
#include "stubmanager.h"
#include "validname.h"

namespace rkInprocHook {
namespace {

// Shared by every type info of the process and never reset, so DISPIDs and HREFTYPEs never repeat: a
// client may cache them across type infos. Each value is the counter after the increment.
std::atomic<DISPID> g_lastDispid{0x0F000000};
std::atomic<HREFTYPE> g_lastRefType{0x0A000000u};

DISPID NextDispid() { return g_lastDispid.fetch_add(1) + 1; }
HREFTYPE NextRefType() { return g_lastRefType.fetch_add(1) + 1; }

// A copy of a template's parameter array; null when it has none. Throws std::bad_alloc.
ELEMDESC* CopyParams(const FUNCDESC& fd)
{
    if (fd.cParams <= 0)
        return nullptr;
    ELEMDESC* params = new ELEMDESC[fd.cParams];
    std::copy(fd.lprgelemdescParam, fd.lprgelemdescParam + fd.cParams, params);
    return params;
}

bool HasParamArray(const FUNCDESC& fd) { return fd.cParams <= 0 || fd.lprgelemdescParam != nullptr; }

// Room for one more element, growing as push_back would. Throws std::bad_alloc.
template <class T>
void ReserveOneMore(std::vector<T>& v)
{
    if (v.size() == v.capacity())
        v.reserve(std::max<size_t>(8, v.capacity() * 2));
}

}  // namespace

CCustomTypeInfo::CCustomTypeInfo() : m_typeAttr{} {}

CCustomTypeInfo::~CCustomTypeInfo() { Teardown(); }

HRESULT CCustomTypeInfo::Init(CStubManager* registry, IUnknown* threadSafeWrapper, LPCOLESTR typeName)
{
    HRESULT hr = CoCreateGuid(&m_typeAttr.guid);
    if (FAILED(hr))
        return hr;
    m_typeAttr.lcid = 0;
    m_typeAttr.memidConstructor = MEMBERID_NIL;
    m_typeAttr.memidDestructor = MEMBERID_NIL;
    m_typeAttr.typekind = TKIND_DISPATCH;

    if (registry != nullptr)
        registry->AddRef();
    if (m_registry != nullptr)
        m_registry->Release();
    m_registry = registry;
    m_threadSafeWrapper = threadSafeWrapper;

    m_typeName = typeName;
    if (typeName != nullptr && m_typeName.m_str == nullptr)
        return E_OUTOFMEMORY;

    m_marshaler.Release();
    hr = CoCreateFreeThreadedMarshaler(GetUnknown(), &m_marshaler);
    if (FAILED(hr))
        return hr;
    if (m_registry != nullptr)
        m_registry->AddStub(GetUnknown());
    return S_OK;
}

HRESULT CCustomTypeInfo::BuildOnce()
{
    // The build runs under the lock, so another thread that gets here during the build waits for it to
    // return. Only the building thread can find the state at Building under the lock: it re-entered from
    // inside the build and reads the members registered so far.
    ObjectLock lock(this);
    if (m_buildState.load(std::memory_order_relaxed) != NotBuilt)
        return S_OK;
    m_buildState.store(Building, std::memory_order_relaxed);
    OutputDebugStringW(u"KEV_INTERNAL_DISABLE_EXCEPTION");
    const HRESULT hr = BuildMembers();
    OutputDebugStringW(u"KEV_INTERNAL_ENABLE_EXCEPTION");
    m_buildState.store(Built, std::memory_order_release);
    return hr;
}

HRESULT CCustomTypeInfo::MakeUniqueName(LPCOLESTR name, std::u16string& uniqueName, std::u16string& upperName)
{
    ATL::CComBSTR base(name);
    if (name != nullptr && base.m_str == nullptr)
        return E_OUTOFMEMORY;
    HRESULT hr = MakeValidName(&base);
    if (FAILED(hr))
        return hr;

    ATL::CComBSTR candidate(base);
    if (base.m_str != nullptr && candidate.m_str == nullptr)
        return E_OUTOFMEMORY;
    for (UINT n = 1;; ) {
        MEMBERID memid = MEMBERID_NIL;
        LPOLESTR names[] = {candidate.m_str != nullptr ? candidate.m_str : const_cast<LPOLESTR>(u"")};
        hr = GetIDsOfNames(names, 1, &memid);
        if (hr == DISP_E_UNKNOWNNAME)
            break;
        if (FAILED(hr))
            return hr;
        candidate.Attach(base.Copy());
        if (base.m_str != nullptr && candidate.m_str == nullptr)
            return E_OUTOFMEMORY;
        hr = AppendIndexSuffix(&candidate, ++n);
        if (FAILED(hr))
            return hr;
    }
    try {
        if (candidate.m_str != nullptr)
            uniqueName.assign(candidate.m_str, candidate.Length());
        else
            uniqueName.clear();
        upperName = uniqueName;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    CharUpperBuffW(upperName.data(), static_cast<DWORD>(upperName.size()));
    return S_OK;
}

HRESULT CCustomTypeInfo::HasName(LPCOLESTR name, bool* hasName)
{
    if (hasName == nullptr)
        return E_POINTER;
    *hasName = false;
    const HRESULT hr = EnsureBuilt();
    if (FAILED(hr))
        return hr;
    if (name == nullptr)
        return S_OK;
    try {
        std::u16string upper(name);
        CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
        DISPID dispid = DISPID_UNKNOWN;
        *hasName = m_dispidByUpperName.Find(upper, CNameIndex::Hash(upper), &dispid);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

bool CCustomTypeInfo::HasDispid(DISPID dispid)
{
    EnsureBuilt();  // a failed build leaves what it registered, which counts
    return FirstEntry(dispid) != kNoEntry;
}

HRESULT CCustomTypeInfo::AddFunction(LPCOLESTR name, const FUNCDESC* funcDesc, DISPID* dispid, UINT* funcIndex,
                                     bool useGivenDispid)
{
    if (funcDesc == nullptr || !HasParamArray(*funcDesc) || (useGivenDispid && dispid == nullptr))
        return E_INVALIDARG;
    const DISPID id = useGivenDispid ? *dispid : NextDispid();
    std::u16string uniqueName, upperName;
    HRESULT hr = MakeUniqueName(name, uniqueName, upperName);
    if (FAILED(hr))
        return hr;
    hr = AddFunctionDesc(id, *funcDesc, &uniqueName, &upperName, funcIndex);
    if (SUCCEEDED(hr) && dispid != nullptr)
        *dispid = id;
    return hr;
}

HRESULT CCustomTypeInfo::AddAccessor(DISPID dispid, const FUNCDESC* funcDesc, UINT* funcIndex)
{
    // Every DISPID of the member index must have a name, so an accessor only joins a registered function.
    if (funcDesc == nullptr || !HasParamArray(*funcDesc) || m_nameByDispid.count(dispid) == 0)
        return E_INVALIDARG;
    return AddFunctionDesc(dispid, *funcDesc, nullptr, nullptr, funcIndex);
}

HRESULT CCustomTypeInfo::AddVariable(LPCOLESTR name, const VARDESC* varDesc, DISPID* dispid, UINT* varIndex)
{
    if (varDesc == nullptr)
        return E_INVALIDARG;
    const DISPID id = NextDispid();
    std::u16string uniqueName, upperName;
    HRESULT hr = MakeUniqueName(name, uniqueName, upperName);
    if (FAILED(hr))
        return hr;
    VARDESC copy = *varDesc;
    copy.memid = id;
    const UINT index = static_cast<UINT>(m_vars.size());
    try {
        m_vars.push_back(copy);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    hr = AddIndexEntries({MemberKind::Variable, INVOKE_FUNC, index, kNoEntry}, id, &uniqueName, &upperName);
    if (FAILED(hr)) {
        m_vars.pop_back();
        return hr;
    }
    ++m_typeAttr.cVars;
    if (dispid != nullptr)
        *dispid = id;
    if (varIndex != nullptr)
        *varIndex = index;
    return S_OK;
}

HRESULT CCustomTypeInfo::AddFunctionDesc(DISPID dispid, const FUNCDESC& funcDesc, const std::u16string* uniqueName,
                                         const std::u16string* upperName, UINT* funcIndex)
{
    FUNCDESC copy = funcDesc;
    copy.memid = dispid;
    try {
        copy.lprgelemdescParam = CopyParams(funcDesc);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    const UINT index = static_cast<UINT>(m_funcs.size());
    try {
        m_funcs.push_back(copy);
    } catch (const std::bad_alloc&) {
        delete[] copy.lprgelemdescParam;
        return E_OUTOFMEMORY;
    }
    const HRESULT hr =
        AddIndexEntries({MemberKind::Function, copy.invkind, index, kNoEntry}, dispid, uniqueName, upperName);
    if (FAILED(hr)) {
        m_funcs.pop_back();
        delete[] copy.lprgelemdescParam;
        return hr;
    }
    ++m_typeAttr.cFuncs;
    if (funcIndex != nullptr)
        *funcIndex = index;
    return S_OK;
}

HRESULT CCustomTypeInfo::AddIndexEntries(MemberEntry entry, DISPID dispid, const std::u16string* uniqueName,
                                         const std::u16string* upperName)
{
    // Everything that can fail comes first, so that a failed registration changes nothing.
    std::u16string upper;
    const UINT first = FirstEntry(dispid);
    try {
        ReserveOneMore(m_entries);
        if (first == kNoEntry)
            m_firstEntry.Reserve();
        if (upperName != nullptr) {
            upper = *upperName;
            m_dispidByUpperName.Reserve();
            m_nameByDispid.emplace(dispid, *uniqueName);
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (upperName != nullptr)
        m_dispidByUpperName.Add(std::move(upper), dispid);
    const UINT position = static_cast<UINT>(m_entries.size());
    entry.next = kNoEntry;
    m_entries.push_back(entry);
    if (first == kNoEntry) {
        m_firstEntry.Add(dispid, position);
    } else {
        UINT last = first;
        while (m_entries[last].next != kNoEntry)
            last = m_entries[last].next;
        m_entries[last].next = position;
    }
    return S_OK;
}

HRESULT CCustomTypeInfo::AddImplementedType(ITypeInfo* typeInfo)
{
    if (typeInfo == nullptr)
        return E_INVALIDARG;
    HREFTYPE refType = 0;
    HRESULT hr = GetRefTypeForTypeInfo(typeInfo, &refType);
    if (FAILED(hr))
        return hr;
    try {
        m_implTypes.emplace_back(typeInfo);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    try {
        m_implRefTypes.push_back(refType);
    } catch (const std::bad_alloc&) {
        m_implTypes.pop_back();
        return E_OUTOFMEMORY;
    }
    try {
        m_implBases.push_back(dynamic_cast<CCustomTypeInfo*>(typeInfo));
    } catch (const std::bad_alloc&) {
        m_implRefTypes.pop_back();
        m_implTypes.pop_back();
        return E_OUTOFMEMORY;
    }
    ++m_typeAttr.cImplTypes;
    return S_OK;
}

HRESULT CCustomTypeInfo::GetRefTypeForTypeInfo(ITypeInfo* typeInfo, HREFTYPE* refType)
{
    if (typeInfo == nullptr || refType == nullptr)
        return E_INVALIDARG;
    const auto known = m_refTypeByTypeInfo.find(typeInfo);
    if (known != m_refTypeByTypeInfo.end()) {
        *refType = known->second;
        return S_OK;
    }
    const HREFTYPE assigned = NextRefType();
    try {
        m_refTypeByTypeInfo.emplace(typeInfo, assigned);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    try {
        m_typeInfoByRefType.emplace(assigned, typeInfo);
    } catch (const std::bad_alloc&) {
        m_refTypeByTypeInfo.erase(typeInfo);
        return E_OUTOFMEMORY;
    }
    typeInfo->AddRef();
    *refType = assigned;
    return S_OK;
}

void CCustomTypeInfo::Teardown()
{
    if (m_registry != nullptr)
        m_registry->RemoveStub(GetUnknown());
    Clear(true);
    if (m_registry != nullptr) {
        m_registry->Release();
        m_registry = nullptr;
    }
}

void CCustomTypeInfo::Clear(bool releaseImplemented)
{
    for (FUNCDESC& fd : m_funcs)
        delete[] fd.lprgelemdescParam;
    for (const auto& entry : m_refTypeByTypeInfo)
        entry.first->Release();
    if (releaseImplemented) {
        m_implTypes.clear();
        m_implBases.clear();
    }
    m_implRefTypes.clear();
    m_funcs.clear();
    m_vars.clear();
    m_entries.clear();
    m_firstEntry.Clear();
    m_dispidByUpperName.Clear();
    m_nameByDispid.clear();
    m_refTypeByTypeInfo.clear();
    m_typeInfoByRefType.clear();
    m_typeAttr.cFuncs = m_typeAttr.cVars = m_typeAttr.cImplTypes = 0;
    m_threadSafeWrapper.Release();
    m_marshaler.Release();
    m_typeName.Attach(nullptr);
}

HRESULT CCustomTypeInfo::GetVariableValue(PVOID, UINT, VARIANT*) { return E_NOTIMPL; }

HRESULT CCustomTypeInfo::PutVariableValue(PVOID, UINT, VARIANTARG*) { return E_NOTIMPL; }

HRESULT CCustomTypeInfo::InvokeDefaultMember(PVOID, VARIANT*) { return E_NOTIMPL; }

HRESULT CCustomTypeInfo::MakeValidName(BSTR* name) { return MakeValidIdentifierBstr(name); }

HRESULT CCustomTypeInfo::AppendIndexSuffix(BSTR* name, UINT number)
{
    if (name == nullptr)
        return E_POINTER;
    OLECHAR suffix[12];  // "_", up to 10 digits, NUL
    OLECHAR* p = std::end(suffix);
    *--p = u'\0';
    do {
        *--p = static_cast<OLECHAR>(u'0' + number % 10);
        number /= 10;
    } while (number != 0);
    *--p = u'_';
    ATL::CComBSTR text;
    text.Attach(*name);
    const HRESULT hr = text.Append(p);
    *name = text.Detach();
    return hr;
}

}  // namespace rkInprocHook
