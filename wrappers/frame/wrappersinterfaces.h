// The COM interfaces of the wrapper library that the host calls: the module's IWrappersModule, the
// manager's IWrappersManager and IrkQtDispatchNotificator, and every exposer's IrkInstanceProxy.
// Every method may be called from any thread.
#pragma once

#include "com.h"
#include "instanceproxy.h"
#include "wintypes.h"

// Answered by the module interface beside IlvModuleIntf.
struct IWrappersModule : IUnknown {
    static constexpr IID iid = rk::GuidFromText("128D278A-C2E8-4C27-BDC7-B2646CFAD32E");
    // A new, independent wrappers manager as IUnknown with the caller's only reference.
    virtual HRESULT CreateWrappersManager(IUnknown** manager) = 0;

protected:
    ~IWrappersModule() = default;
};

struct IWrappersManager : IUnknown {
    static constexpr IID iid = rk::GuidFromText("E0D4CB60-7B03-4E72-BC1D-8978C2C28C40");
    // The library's own exposer for a native object named by its native type name (compared exactly);
    // the notificator is never asked. E_NOINTERFACE for a name the library does not know. The exposer's
    // GetTypeInfoCount is the number of classes in its chain, and GetTypeInfo(i) the description of each,
    // base class first; a member's result is its last parameter, flagged PARAMFLAG_FRETVAL. A bool result
    // is a VT_I4, 1 or 0.
    virtual HRESULT CreateStaticWrapper(LPCWSTR typeName, void* object, IDispatch** result) = 0;

protected:
    ~IWrappersManager() = default;
};

struct IrkQtDispatchNotificator : IUnknown {
    static constexpr IID iid = rk::GuidFromText("D0C351BB-662C-42F4-A10A-72CA25C6DF18");
    // The host's factory, which from now on boxes the results of the manager's wrappers: the manager asks
    // the object for IDispatchFactory (so any of the object's interfaces will do) and keeps that
    // interface. Null hands boxing back to the library. S_OK, or E_NOINTERFACE for an object that answers
    // no IDispatchFactory, which leaves the notificator set before in place. The factory receives a copy
    // (the host's from then on) and a pointer (not the host's) alike, as CreateDispatch(native, 0, name,
    // VARIANT_TRUE x3), on the calling thread inside the member's Invoke: only the member called tells
    // which it was.
    virtual HRESULT SetNotificator(IUnknown* notificator) = 0;

protected:
    ~IrkQtDispatchNotificator() = default;
};
