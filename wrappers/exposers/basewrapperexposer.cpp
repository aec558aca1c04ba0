// No C++ exception reaches a COM caller: the calls that follow an object's life catch any a wrapper lets out.
#include "exposers/basewrapperexposer.h"

#include <QObject>

#include <algorithm>
#include <new>
#include <string_view>

#include "boxing/staticfactory.h"
#include "com.h"
#include "dispatch/module_typelib.h"
#include "exposers/lifecycle_members.h"
#include "exposers/liveobjects.h"

HRESULT CBaseWrapperExposer::FinalConstruct()
{
    LiveObjects::Add(GetUnknown());
    return S_OK;
}

void CBaseWrapperExposer::FinalRelease() { LiveObjects::Remove(GetUnknown()); }

CBaseWrapperExposer::~CBaseWrapperExposer()
{
    // Front to back: the top-most base's wrapper first. The wrappers read the native object, so a copy
    // that this exposer owns goes only after all of them.
    for (uint32_t i = 0; i < m_wrapperCount; ++i)
        m_wrappers[i]->Release();
    if (m_wrappers != m_inlineWrappers)
        delete[] m_wrappers;
    if (m_pfnDeleteInstance != nullptr) {
        if (m_destroyed.load())
            ::operator delete(m_pInstance);  // a destructor member already destroyed the copy
        else
            m_pfnDeleteInstance(m_pInstance);
    }
    if (IUnknown* marshaler = m_marshaler.load(std::memory_order_acquire))
        marshaler->Release();
}

HRESULT CBaseWrapperExposer::Init(void* instance, CStaticWrappersManager* manager, const WrapperCreator* chain,
                                  uint32_t length, const WrapperChainIndex& index)
{
    m_index = index;
    m_pInstance = instance;
    m_pManager = manager;
    m_chain = chain;
    if (length > kInlineWrappers) {
        m_wrappers = new (std::nothrow) IDispatch*[length];
        if (m_wrappers == nullptr) {
            m_wrappers = m_inlineWrappers;
            return E_OUTOFMEMORY;
        }
    }
    for (uint32_t i = 0; i < length; ++i) {
        IDispatch* wrapper = nullptr;
        // A chain with a hole would hide members its type has, and a caller could not tell: refuse it.
        if (FAILED(chain[i](instance, manager, &wrapper)) || wrapper == nullptr)
            return E_OUTOFMEMORY;
        m_wrappers[m_wrapperCount++] = wrapper;
    }
    return S_OK;
}

// Most hosts never ask for IMarshal, so the marshaler is made only for those that do. Two threads that
// ask at once may both make one: the first installed stays, the other is released.
HRESULT CBaseWrapperExposer::QueryMarshaler(void* self, REFIID riid, void** ppv, DWORD_PTR)
{
    auto* exposer = static_cast<CBaseWrapperExposer*>(self);
    IUnknown* marshaler = exposer->m_marshaler.load(std::memory_order_acquire);
    if (marshaler == nullptr) {
        IUnknown* made = nullptr;
        if (FAILED(CoCreateFreeThreadedMarshaler(exposer->GetUnknown(), &made)) || made == nullptr)
            return E_NOINTERFACE;
        if (exposer->m_marshaler.compare_exchange_strong(marshaler, made, std::memory_order_acq_rel)) {
            marshaler = made;
        } else {
            made->Release();
        }
    }
    return marshaler->QueryInterface(riid, ppv);
}

HRESULT CBaseWrapperExposer::GetTypeInfoCount(UINT* pctinfo)
{
    if (pctinfo == nullptr)
        return E_POINTER;
    *pctinfo = m_wrapperCount;
    return S_OK;
}

HRESULT CBaseWrapperExposer::GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo)
{
    if (iTInfo >= m_wrapperCount)
        return E_INVALIDARG;
    if (ppTInfo == nullptr)
        return E_POINTER;
    return m_wrappers[iTInfo]->GetTypeInfo(0, lcid, ppTInfo);
}

HRESULT CBaseWrapperExposer::TypeLibraryFailure(HRESULT otherwise)
{
    ATL::CComPtr<ITypeInfo> info;
    const HRESULT hr = m_wrapperCount == 0 ? S_OK : GetTypeInfo(0, 0, &info);
    return FAILED(hr) ? hr : otherwise;
}

// Names that no wrapper could read (no names, no first name, nowhere to write the ids) are unknown to
// every wrapper.
HRESULT CBaseWrapperExposer::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId)
{
    if (rgszNames == nullptr || cNames == 0 || rgszNames[0] == nullptr || rgDispId == nullptr)
        return TypeLibraryFailure(DISP_E_UNKNOWNNAME);
    return IndexedIDsOfNames(rgszNames, cNames, rgDispId);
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
    uint32_t owner = 0;
    if (!m_index.FindId(dispIdMember, &owner))
        return TypeLibraryFailure(DISP_E_MEMBERNOTFOUND);
    return m_wrappers[owner]->Invoke(dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult, pExcepInfo,
                                     puArgErr);
}

// Answers as asking each wrapper in turn would: the owner's answer for the member, since every other
// wrapper would answer DISP_E_UNKNOWNNAME; E_FAIL while the type library cannot be had. A parameter name
// the owner does not know fails the owner, and a later wrapper's miss then leaves every id unknown.
HRESULT CBaseWrapperExposer::IndexedIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId)
{
    uint32_t owner = 0;
    DISPID id = DISPID_UNKNOWN;
    if (!m_index.FindName(rgszNames[0], &owner, &id)) {
        const HRESULT hr = TypeLibraryFailure(DISP_E_UNKNOWNNAME);
        if (hr == DISP_E_UNKNOWNNAME)
            std::fill(rgDispId, rgDispId + cNames, DISPID_UNKNOWN);
        return hr;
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
    if (owner + 1 < m_wrapperCount)
        std::fill(rgDispId, rgDispId + cNames, DISPID_UNKNOWN);
    return DISP_E_UNKNOWNNAME;
}

HRESULT CBaseWrapperExposer::InvokeFollowingLife(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                                 DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                                 UINT* puArgErr)
{
    uint32_t index = 0;
    if (!m_index.FindId(dispIdMember, &index))
        return TypeLibraryFailure(DISP_E_MEMBERNOTFOUND);
    const MemberLifecycle kind = LifecycleOf(m_chain[index], dispIdMember);
    if (m_destroyed.load(std::memory_order_acquire) && kind != MemberLifecycle::Constructs)
        return E_POINTER;  // nothing is left to read or destroy
    const HRESULT hr =
        m_wrappers[index]->Invoke(dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
    if (SUCCEEDED(hr) && kind != MemberLifecycle::None)
        m_destroyed.store(kind == MemberLifecycle::Destroys, std::memory_order_release);
    return hr;
}

HRESULT CBaseWrapperExposer::GetInstance(void** instance)
{
    if (instance == nullptr)
        return E_POINTER;
    // A destroyed object is no object: an argument made of this box reaches Qt as a box over null would.
    *instance = m_destroyed.load(std::memory_order_acquire) ? nullptr : m_pInstance;
    return S_OK;
}

HRESULT CBaseWrapperExposer::IsOfClass(LPCWSTR name, const QMetaObject* meta)
{
    void* object = nullptr;
    GetInstance(&object);
    if (object == nullptr || m_index.types == nullptr)
        return S_FALSE;
    if (meta != nullptr)
        return m_index.qobject && static_cast<QObject*>(object)->metaObject()->inherits(meta) ? S_OK : S_FALSE;
    const WrapperFactoryEntry* entry = name != nullptr ? FindWrapperFactoryEntry(name) : nullptr;
    if (entry == nullptr)
        return S_FALSE;
    const uint16_t* chain = kWrapperChainTypes + entry->chain;
    const uint16_t* end = m_index.types + m_wrapperCount;
    auto holds = [&](uint16_t wrapper) { return std::find(m_index.types, end, wrapper) != end; };
    if (holds(chain[entry->chainLength - 1]))  // the class's own wrapper
        return S_OK;
    // QStringList adds nothing to the QList<QString> it derives from, and members hand out lists of strings
    // as either class (a map's keys are a QList<QString>): a box of that base serves a QStringList too.
    const bool sameData = entry->chainLength > 1 && std::u16string_view(name) == u"QStringList";
    return sameData && holds(chain[entry->chainLength - 2]) ? S_OK : S_FALSE;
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
