// Critical sections and the scoped lock over them.
//
// All sections are re-entrant: the owning thread may lock again and must unlock as often. None of them
// may be copied or moved. CComCriticalSection needs Init before use and Term after; a
// CComSafeDeleteCriticalSection needs Init and terminates itself; CComAutoCriticalSection manages both;
// the fake section locks nothing.
#pragma once

#include "atl/atldef.h"
#include "kernel.h"

namespace ATL {

class CComCriticalSection {
public:
    CComCriticalSection() : m_sec{} {}
    CComCriticalSection(const CComCriticalSection&) = delete;
    CComCriticalSection& operator=(const CComCriticalSection&) = delete;

    HRESULT Lock()
    {
        EnterCriticalSection(&m_sec);
        return S_OK;
    }
    HRESULT Unlock()
    {
        LeaveCriticalSection(&m_sec);
        return S_OK;
    }
    HRESULT Init()
    {
        InitializeCriticalSection(&m_sec);
        return S_OK;
    }
    HRESULT Term()
    {
        DeleteCriticalSection(&m_sec);
        return S_OK;
    }

    CRITICAL_SECTION m_sec;
};

// Initialised for its whole lifetime; Init and Term are not callable.
class CComAutoCriticalSection : public CComCriticalSection {
public:
    CComAutoCriticalSection() { CComCriticalSection::Init(); }
    ~CComAutoCriticalSection() { CComCriticalSection::Term(); }

    HRESULT Init() = delete;
    HRESULT Term() = delete;
};

// Remembers whether it was initialised, so Init and Term may be repeated (the destructor calls Term too)
// and a lock on an uninitialised section fails with E_UNEXPECTED instead of touching it.
class CComSafeDeleteCriticalSection : public CComCriticalSection {
public:
    ~CComSafeDeleteCriticalSection() { Term(); }

    HRESULT Init()
    {
        if (m_bInitialized)
            return S_OK;
        HRESULT hr = CComCriticalSection::Init();
        m_bInitialized = SUCCEEDED(hr);
        return hr;
    }
    HRESULT Term()
    {
        if (!m_bInitialized)
            return S_OK;
        m_bInitialized = false;
        return CComCriticalSection::Term();
    }
    HRESULT Lock()
    {
        return m_bInitialized ? CComCriticalSection::Lock() : E_UNEXPECTED;
    }
    HRESULT Unlock()
    {
        return m_bInitialized ? CComCriticalSection::Unlock() : E_UNEXPECTED;
    }

private:
    bool m_bInitialized = false;
};

// For the threading models whose objects are never shared between threads, or guard themselves.
class CComFakeCriticalSection {
public:
    HRESULT Lock() { return S_OK; }
    HRESULT Unlock() { return S_OK; }
    HRESULT Init() { return S_OK; }
    HRESULT Term() { return S_OK; }
};

// Holds a critical section for a scope. A lock that fails leaves the guard unlocked (Lock returns why).
template <class TLock>
class CComCritSecLock {
public:
    explicit CComCritSecLock(TLock& cs, bool bInitialLock = true) : m_cs(cs)
    {
        if (bInitialLock)
            Lock();
    }
    ~CComCritSecLock() { Unlock(); }
    CComCritSecLock(const CComCritSecLock&) = delete;
    CComCritSecLock& operator=(const CComCritSecLock&) = delete;

    HRESULT Lock()
    {
        ATLASSERT(!m_bLocked);
        if (m_bLocked)
            return S_OK;
        HRESULT hr = m_cs.Lock();
        m_bLocked = SUCCEEDED(hr);
        return hr;
    }
    // Unlocking an unlocked guard does nothing, so the section is never released for someone else.
    void Unlock()
    {
        if (!m_bLocked)
            return;
        m_cs.Unlock();
        m_bLocked = false;
    }
private:
    TLock& m_cs;
    bool m_bLocked = false;
};

}  // namespace ATL
