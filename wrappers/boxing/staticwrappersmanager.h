// CStaticWrappersManager: the boxing service of the wrapper library. Every exposer and wrapper object
// keeps a plain pointer to the manager that made it (no reference: the host keeps the manager alive while
// it uses what the manager made), and the wrapper methods box their object and value results through it.
//
// The base class boxes through the static factory (staticfactory.h); CrkQtStaticWrappersManager overrides
// both operations to send results to the host's notificator when one is set.
//
// Threading: stateless here; every operation may be called from any thread.
#pragma once

#include "exposers/creators.h"
#include "wintypes.h"

class CStaticWrappersManager {
public:
    CStaticWrappersManager() = default;
    virtual ~CStaticWrappersManager() = default;
    CStaticWrappersManager(const CStaticWrappersManager&) = delete;
    CStaticWrappersManager& operator=(const CStaticWrappersManager&) = delete;

    // Boxes a native pointer that stays its owner's (a pointer result): the static factory makes an
    // exposer for it. E_NOINTERFACE for a name it does not know (null, empty, or not exactly one of its
    // names), E_POINTER for a null result, E_OUTOFMEMORY when the exposer cannot be built whole.
    virtual HRESULT CreateWrapper(LPCWSTR typeName, void* object, IDispatch** result);

    // Boxes a heap copy of a value result; the copy passes to this call whatever it answers. The static
    // factory's exposer owns it and frees it with `deleter` when its last reference goes; when no exposer
    // is made the copy is freed here at once. E_INVALIDARG (the copy not freed) for a null deleter.
    virtual HRESULT CreateCopyWrapper(LPCWSTR typeName, void* copy, NativeCopyDeleter deleter, IDispatch** result);

    // Whether a result of this name can be boxed: S_OK, or E_NOINTERFACE for a name the static factory does
    // not know. Boxes nothing and calls no host, so a member asks before it hands out ownership.
    virtual HRESULT CanBox(LPCWSTR typeName);
};
