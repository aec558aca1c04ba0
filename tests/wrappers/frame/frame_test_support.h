// Shared by the in-process tests of the wrapper frame: the program's ATL module object and wrapper module
// state (live-object registry), fake wrapper objects with a chain and chain index of our own, and small
// helpers.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "atl/atlbase.h"
#include "atl/atlcom.h"
#include "dispatch/module_typelib.h"
#include "exposers/basewrapperexposer.h"
#include "frame/wrappersmodule.h"
#include "generated/iwrp_interfaces.h"

class CFrameTestModule : public ATL::CAtlModuleT<CFrameTestModule> {};
inline CFrameTestModule _AtlModule;
// The program plays the wrapper library: its registry lives as long as the program.
inline CWrappersModule g_wrappersModule;

inline LONG ModuleLockCount() { return ATL::_pAtlModule->GetLockCount(); }

// An interface of the type library, for fakes that need real type information.
inline const IID& kFakeTypeInfoIid = __uuidof(Iwrp_QString);

// A wrapper object without generated code: it owns a set of DISPIDs, answers DISP_E_MEMBERNOTFOUND for
// every other one, counts the calls it receives, and has type information only while `available` is set.
struct FakeWrapperState {
    std::set<DISPID> owned;
    HRESULT answer = S_OK;         // what Invoke answers for an owned DISPID
    std::atomic<bool> available{true};
    std::atomic<int> invokes{0};   // every Invoke, owned DISPID or not
    std::atomic<int> alive{0};     // live fake objects of this state
    void* instance = nullptr;      // what the exposer bound it to
    CStaticWrappersManager* manager = nullptr;
};

class ATL_NO_VTABLE CFakeWrapper : public ATL::CComObjectRootEx<ATL::CComMultiThreadModelNoCS>, public IDispatch {
public:
    BEGIN_COM_MAP(CFakeWrapper)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    ~CFakeWrapper() { --m_state->alive; }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (!m_state->available)
            return E_FAIL;
        return LoadModuleTypeInfo(kFakeTypeInfoIid, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        ++m_state->invokes;
        if (!m_state->available)
            return E_FAIL;
        return m_state->owned.count(id) ? m_state->answer : DISP_E_MEMBERNOTFOUND;
    }

    FakeWrapperState* m_state = nullptr;
};

// Creators for chains of fakes: FakeCreator<N> binds fake number N of the current test's states.
inline FakeWrapperState* g_fakeStates[4] = {};

template <int N>
HRESULT FakeCreator(void* instance, CStaticWrappersManager* manager, IDispatch** wrapper)
{
    FakeWrapperState* state = g_fakeStates[N];
    if (state == nullptr)
        return E_OUTOFMEMORY;  // a missing state stands for a wrapper that cannot be created
    ATL::CComObject<CFakeWrapper>* object = nullptr;
    HRESULT hr = ATL::CComObject<CFakeWrapper>::CreateInstance(&object);
    if (FAILED(hr))
        return hr;
    object->m_state = state;
    ++state->alive;
    state->instance = instance;
    state->manager = manager;
    return object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(wrapper));
}

// The index of a chain of fakes, built as the generator builds one: each fake owns the DISPIDs of its
// state (as given when the index is made); no names. It must outlive the exposers made with it.
class FakeChainIndex {
public:
    explicit FakeChainIndex(std::initializer_list<const FakeWrapperState*> chain)
        : m_types(chain.size(), 0), m_names(1, ChainNameSlot{0, 0, 0, 0}), m_ids(64, ChainIdSlot{0, 0})
    {
        uint32_t position = 0;
        for (const FakeWrapperState* state : chain) {
            ++position;
            for (DISPID id : state->owned) {
                uint32_t k = 0;
                while (m_ids[StaticHashProbe(StaticIdHash(id), k, kIdMask)].wrapper != 0)
                    ++k;
                m_ids[StaticHashProbe(StaticIdHash(id), k, kIdMask)] = ChainIdSlot{id, position};
            }
        }
    }

    WrapperChainIndex Index() const
    {
        WrapperChainIndex index;
        index.types = m_types.data();
        index.nameSlots = m_names.data();
        index.idSlots = m_ids.data();
        index.nameMask = 0;
        index.idMask = kIdMask;
        return index;
    }

private:
    static constexpr uint32_t kIdMask = 63;
    std::vector<uint16_t> m_types;
    std::vector<ChainNameSlot> m_names;
    std::vector<ChainIdSlot> m_ids;
};

inline std::string Utf8(const char16_t* text)
{
    return text ? std::string(text, text + std::char_traits<char16_t>::length(text)) : "<null>";
}

// The interface name of a type description ("Iwrp_QWidget").
inline std::string InterfaceName(ITypeInfo* info)
{
    BSTR name = nullptr;
    EXPECT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    std::string out = name ? std::string(name, name + SysStringLen(name)) : "<null>";
    SysFreeString(name);
    return out;
}

inline DISPID IdOfName(IDispatch* object, const char16_t* name, HRESULT* result = nullptr)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0x409, &id);
    if (result != nullptr)
        *result = hr;
    return id;
}

inline HRESULT InvokeId(IDispatch* object, DISPID id)
{
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    const HRESULT hr = object->Invoke(id, IID_NULL, 0x409, DISPATCH_METHOD, &none, &result, nullptr, nullptr);
    VariantClear(&result);
    return hr;
}
