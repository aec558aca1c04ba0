// Every entry point catches what the standard library may throw (the cache and the chain allocate), so no
// C++ exception reaches a COM caller.
#include "exposers/basewrapperexposer.h"

#include <algorithm>
#include <new>

#include "dispatch/module_typelib.h"
#include "exposers/lifecycle_members.h"
#include "exposers/liveobjects.h"
#include "typeinfo.h"

HRESULT CBaseWrapperExposer::FinalConstruct()
{
    LiveObjects::Add(GetUnknown());
    return S_OK;
}

void CBaseWrapperExposer::FinalRelease() { LiveObjects::Remove(GetUnknown()); }

CBaseWrapperExposer::~CBaseWrapperExposer()
{
    m_dispidCache.clear();
    // Front to back: the top-most base's wrapper first. The wrappers read the native object, so a copy
    // that this exposer owns goes only after all of them.
    for (auto& wrapper : m_wrappers)
        wrapper.Release();
    m_wrappers.clear();
    if (m_pfnDeleteInstance != nullptr) {
        if (m_destroyed.load())
            ::operator delete(m_pInstance);  // a destructor member already destroyed the copy
        else
            m_pfnDeleteInstance(m_pInstance);
    }
    m_pUnkMarshaler.Release();
}

HRESULT CBaseWrapperExposer::Init(void* instance, CStaticWrappersManager* manager, const WrapperCreator* chain,
                                  uint32_t length, const WrapperChainIndex& index)
{
    m_index = index;
    m_pInstance = instance;
    m_pManager = manager;
    m_chain = chain;
    CoCreateFreeThreadedMarshaler(GetUnknown(), &m_pUnkMarshaler);
    try {
        m_wrappers.reserve(length);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    for (uint32_t i = 0; i < length; ++i) {
        ATL::CComPtr<IDispatch> wrapper;
        // A chain with a hole would hide members its type has, and a caller could not tell: refuse it.
        if (FAILED(chain[i](instance, manager, &wrapper)) || !wrapper)
            return E_OUTOFMEMORY;
        m_wrappers.push_back(std::move(wrapper));  // cannot throw: the capacity was reserved
    }
    return S_OK;
}

HRESULT CBaseWrapperExposer::GetTypeInfoCount(UINT* pctinfo)
{
    if (pctinfo == nullptr)
        return E_POINTER;
    *pctinfo = static_cast<UINT>(m_wrappers.size());
    return S_OK;
}

HRESULT CBaseWrapperExposer::GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo)
{
    if (iTInfo >= m_wrappers.size())
        return E_INVALIDARG;
    if (ppTInfo == nullptr)
        return E_POINTER;
    return m_wrappers[iTInfo]->GetTypeInfo(0, lcid, ppTInfo);
}

HRESULT CBaseWrapperExposer::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId)
{
    if (m_index && rgszNames && cNames != 0 && rgszNames[0] && rgDispId)
        return IndexedIDsOfNames(rgszNames, cNames, rgDispId);
    try {
        for (uint32_t i = 0; i < m_wrappers.size(); ++i) {
            ATL::CComPtr<ITypeInfo> info;
            const HRESULT hr = GetTypeInfo(i, 0, &info);
            if (FAILED(hr))
                return hr;  // the type library is not available: no later wrapper can answer either
            if (info->GetIDsOfNames(rgszNames, cNames, rgDispId) == S_OK) {
                Remember(rgDispId[0], i);
                return S_OK;
            }
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT CBaseWrapperExposer::Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                    DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                    UINT* puArgErr)
{
    if (m_destroyed.load(std::memory_order_acquire) || MayChangeLifecycle(dispIdMember)) {
        try {
            return InvokeFollowingLife(dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult, pExcepInfo,
                                       puArgErr);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_UNEXPECTED;
        }
    }
    if (m_index) {
        uint32_t owner = 0;
        if (!m_index.FindId(dispIdMember, &owner))
            return UnownedDispid();
        return m_wrappers[owner]->Invoke(dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult, pExcepInfo,
                                         puArgErr);
    }
    try {
        if (IDispatch* cached = CachedWrapper(dispIdMember))
            return cached->Invoke(dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult, pExcepInfo,
                                  puArgErr);
        for (uint32_t i = 0; i < m_wrappers.size(); ++i) {
            // A wrapper without type information cannot say whether the DISPID is its own: report the
            // failure but do not pin the DISPID to that wrapper, so a later call can still find its owner.
            ATL::CComPtr<ITypeInfo> info;
            const HRESULT loaded = GetTypeInfo(i, 0, &info);
            if (FAILED(loaded))
                return loaded;
            const HRESULT hr = m_wrappers[i]->Invoke(dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult,
                                                     pExcepInfo, puArgErr);
            if (hr != DISP_E_MEMBERNOTFOUND) {
                Remember(dispIdMember, i);
                return hr;
            }
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
    return DISP_E_MEMBERNOTFOUND;
}

// Answers as the walk along the chain would: the owner's answer for the member, since every other
// wrapper would answer DISP_E_UNKNOWNNAME; E_FAIL while the type library cannot be had. A parameter name
// the owner does not know fails the owner, and a later wrapper's miss then leaves every id unknown.
HRESULT CBaseWrapperExposer::IndexedIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId)
{
    uint32_t owner = 0;
    DISPID id = DISPID_UNKNOWN;
    if (!m_index.FindName(rgszNames[0], &owner, &id)) {
        ATL::CComPtr<ITypeInfo> info;
        const HRESULT hr = GetTypeInfo(0, 0, &info);
        if (FAILED(hr))
            return hr;
        std::fill(rgDispId, rgDispId + cNames, DISPID_UNKNOWN);
        return DISP_E_UNKNOWNNAME;
    }
    if (cNames == 1) {
        if (!ModuleTypeLibAvailable())
            return E_FAIL;
        rgDispId[0] = id;
        return S_OK;
    }
    const HRESULT hr = m_wrappers[owner]->GetIDsOfNames(IID_NULL, rgszNames, cNames, 0, rgDispId);
    if (hr == S_OK || hr == E_FAIL)
        return hr;
    if (owner + 1 < m_wrappers.size())
        std::fill(rgDispId, rgDispId + cNames, DISPID_UNKNOWN);
    return DISP_E_UNKNOWNNAME;
}

// No wrapper owns the DISPID: DISP_E_MEMBERNOTFOUND, or the failure to load the first wrapper's type
// information, as the walk would report it.
HRESULT CBaseWrapperExposer::UnownedDispid()
{
    ATL::CComPtr<ITypeInfo> info;
    const HRESULT hr = m_wrappers.empty() ? S_OK : GetTypeInfo(0, 0, &info);
    return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
}

HRESULT CBaseWrapperExposer::InvokeFollowingLife(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                                 DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                                 UINT* puArgErr)
{
    uint32_t index = 0;
    if (HRESULT hr = AnsweringWrapper(dispIdMember, &index); FAILED(hr))
        return hr;
    const MemberLifecycle kind = LifecycleOf(m_chain[index], dispIdMember);
    if (m_destroyed.load(std::memory_order_acquire) && kind != MemberLifecycle::Constructs)
        return E_POINTER;  // nothing is left to read or destroy
    const HRESULT hr =
        m_wrappers[index]->Invoke(dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
    if (SUCCEEDED(hr) && kind != MemberLifecycle::None)
        m_destroyed.store(kind == MemberLifecycle::Destroys, std::memory_order_release);
    return hr;
}

HRESULT CBaseWrapperExposer::AnsweringWrapper(DISPID dispid, uint32_t* index)
{
    if (m_index)
        return m_index.FindId(dispid, index) ? S_OK : UnownedDispid();
    {
        std::lock_guard<std::mutex> lock(m_cacheLock);
        auto found = m_dispidCache.find(dispid);
        if (found != m_dispidCache.end())
            return *index = found->second, S_OK;
    }
    for (uint32_t i = 0; i < m_wrappers.size(); ++i) {
        ATL::CComPtr<ITypeInfo> info;
        if (HRESULT hr = GetTypeInfo(i, 0, &info); FAILED(hr))
            return hr;
        ATL::CComQIPtr<ITypeInfo2> described(info);
        UINT function = 0;
        if (described && described->GetFuncIndexOfMemId(dispid, INVOKE_FUNC, &function) == S_OK) {
            Remember(dispid, i);
            return *index = i, S_OK;
        }
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT CBaseWrapperExposer::GetInstance(void** instance)
{
    if (instance == nullptr)
        return E_POINTER;
    // A destroyed object is no object: an argument made of this box reaches Qt as a box over null would.
    *instance = m_destroyed.load(std::memory_order_acquire) ? nullptr : m_pInstance;
    return S_OK;
}

IDispatch* CBaseWrapperExposer::CachedWrapper(DISPID dispid)
{
    std::lock_guard<std::mutex> lock(m_cacheLock);
    auto found = m_dispidCache.find(dispid);
    // The chain never changes after Init, so the wrapper outlives the call without a reference of its own.
    return found != m_dispidCache.end() ? m_wrappers[found->second].p : nullptr;
}

void CBaseWrapperExposer::Remember(DISPID dispid, uint32_t index)
{
    std::lock_guard<std::mutex> lock(m_cacheLock);
    try {
        m_dispidCache[dispid] = index;
    } catch (const std::bad_alloc&) {
        // Only the shortcut is lost.
    }
}

HRESULT CreateWrapperExposer(const WrapperCreator* chain, uint32_t length, void* object,
                             CStaticWrappersManager* manager, NativeCopyDeleter ownedCopy, IDispatch** result,
                             const WrapperChainIndex& index)
{
    ATL::CComObject<CBaseWrapperExposer>* created = nullptr;
    const HRESULT hr =
        result != nullptr ? ATL::CComObject<CBaseWrapperExposer>::CreateInstance(&created) : E_POINTER;
    if (FAILED(hr)) {
        if (ownedCopy != nullptr)
            ownedCopy(object);
        return hr;
    }
    ATL::CComPtr<ATL::CComObject<CBaseWrapperExposer>> exposer(created);
    if (ownedCopy != nullptr)
        exposer->OwnInstance(ownedCopy);  // from here the exposer frees the copy, also when Init fails
    if (FAILED(exposer->Init(object, manager, chain, length, index)))
        return E_OUTOFMEMORY;
    return exposer->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(result));
}
