// A test object that counts the references others hold on it. It lives on the test's stack and is never
// deleted by Release, so a test can check that every reference handed out came back (refs() == 0) and
// that none was released twice (refs() would go negative).
#pragma once

#include <atomic>

#include "wintypes.h"

class CountedUnknown final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid != IID_IUnknown) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++m_refs); }
    ULONG Release() override { return static_cast<ULONG>(--m_refs); }

    LONG refs() const { return m_refs; }

private:
    std::atomic<LONG> m_refs{0};
};
