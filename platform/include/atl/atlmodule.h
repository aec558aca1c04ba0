// The module object: counts the live objects of one loaded module (shared library or program) and
// holds the module-wide critical section.
//
// Rule: every shared library and every program that creates ATL objects defines exactly one module
// object at namespace scope, of a class derived from CAtlModuleT:
//
//     class CMyModule : public ATL::CAtlModuleT<CMyModule> {};
//     CMyModule _AtlModule;
//
// Its constructor publishes it as _pAtlModule, which CComObject and CComAggObject use to count
// themselves. _pAtlModule has hidden visibility, so each shared library has its own, even when several
// are loaded into one process. A second module object in the same module is a programming error
// (asserted in debug builds).
//
// Threading: Lock, Unlock and GetLockCount may be called from any thread.
#pragma once

#include "atl/atlthreadmodel.h"

namespace ATL {

class CAtlModule;

__attribute__((visibility("hidden"))) inline CAtlModule* _pAtlModule = nullptr;

class CAtlModule {
public:
    CAtlModule(const CAtlModule&) = delete;
    CAtlModule& operator=(const CAtlModule&) = delete;

    virtual LONG Lock() { return static_cast<LONG>(CComGlobalsThreadModel::Increment(&m_nLockCnt)); }
    virtual LONG Unlock() { return static_cast<LONG>(CComGlobalsThreadModel::Decrement(&m_nLockCnt)); }
    virtual LONG GetLockCount() { return InterlockedCompareExchange(&m_nLockCnt, 0, 0); }

    // Guards the one-time initialisation of static data, such as cached type information.
    CComCriticalSection m_csStaticDataInitAndTypeInfo;

protected:
    CAtlModule()
    {
        ATLASSERT(_pAtlModule == nullptr);
        _pAtlModule = this;
        m_csStaticDataInitAndTypeInfo.Init();
    }
    virtual ~CAtlModule()
    {
        m_csStaticDataInitAndTypeInfo.Term();
        if (_pAtlModule == this)
            _pAtlModule = nullptr;
    }

    LONG m_nLockCnt = 0;
};

template <class T>
class CAtlModuleT : public CAtlModule {};

}  // namespace ATL
