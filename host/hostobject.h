// Reference counting and QueryInterface for the test host's COM objects. An object starts with count 0
// (hold it in a CComPtr), answers IUnknown with its first interface and every interface of the list
// that carries an IID, and deletes itself when the last reference goes.
//
// Threading: counts are atomic; each object guards its own records.
#pragma once

#include <atomic>
#include <type_traits>

#include "wintypes.h"

template <class T, class = void>
struct HostHasIid : std::false_type {};
template <class T>
struct HostHasIid<T, std::void_t<decltype(T::iid)>> : std::true_type {};

template <class First, class... Rest>
class CHostObject : public First, public Rest... {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        if (riid == IID_IUnknown)
            *ppv = static_cast<IUnknown*>(static_cast<First*>(this));
        else
            Find<First, Rest...>(riid, ppv);
        if (*ppv == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++m_refs); }
    ULONG Release() override
    {
        const LONG refs = --m_refs;
        if (refs == 0)
            delete this;
        return static_cast<ULONG>(refs);
    }

protected:
    CHostObject() = default;
    virtual ~CHostObject() = default;

private:
    template <class I, class... More>
    void Find(REFIID riid, void** ppv)
    {
        if constexpr (HostHasIid<I>::value) {
            if (riid == I::iid) {
                *ppv = static_cast<I*>(this);
                return;
            }
        }
        if constexpr (sizeof...(More) > 0)
            Find<More...>(riid, ppv);
    }

    std::atomic<LONG> m_refs{0};
};
