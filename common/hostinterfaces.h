// The interfaces of the automation host that the libraries call, with the IIDs the host answers.
// The host implements them (host/ has the test host's versions); the libraries only call them.
// Every call may arrive on any thread unless its comment says otherwise.
#pragma once

#include "com.h"
#include "wintypes.h"

class QObject;
struct IlvModuleIntf;

// Told at library unload, under the library's module lock, list 1 before list 2. Never queried: the
// host registers this interface's pointer itself, and the libraries call its first method.
struct IlvModuleListener : IUnknown {
    // name: the library's file name with extension, without folder; module: borrowed for the call.
    // The result is ignored.
    virtual HRESULT OnModuleUnload(BSTR name, IlvModuleIntf* module) = 0;

protected:
    ~IlvModuleListener() = default;
};

// The host's factory of IDispatch objects for native values and objects.
struct IDispatchFactory : IUnknown {
    static constexpr IID iid = rk::GuidFromText("69E53DB0-1910-499C-AE14-6375BD6ED86B");
    // native: the value or object, which passes to the host; context: from IDispatchContextProvider or
    // 0; typeName: the native type name ("QString", "QWidget*"). S_OK with an IDispatch that stands for
    // the native value, or a failure code.
    virtual HRESULT CreateDispatch(void* native, INT_PTR context, LPCWSTR typeName, VARIANT_BOOL flag1,
                                   VARIANT_BOOL flag2, VARIANT_BOOL flag3, IDispatch** result) = 0;

protected:
    ~IDispatchFactory() = default;
};

// The host's event sink; called synchronously on the thread that emits the watched signal or delivers the
// watched input, which is not always the control's GUI thread (events/rkqtevents.h). The payload is owned
// by the caller; extra is null, the value 1, or a record valid only during the call. The result is ignored.
struct IQtEventSink : IUnknown {
    static constexpr IID iid = rk::GuidFromText("2E7235CC-F9A0-433D-AD96-AB3448901484");
    virtual HRESULT OnEvent(QObject* object, const GUID* kind, const GUID* eventId, VARIANT payload,
                            void* extra) = 0;

protected:
    ~IQtEventSink() = default;
};

// Answered by the instance object that the host passes to ITypeInfo::Invoke: the QObject of the call.
struct IQtObjectAccessor : IUnknown {
    static constexpr IID iid = rk::GuidFromText("8E9C2FA2-94BF-452D-BC50-F33E711534EB");
    virtual HRESULT GetObject(void** object) = 0;

protected:
    ~IQtObjectAccessor() = default;
};

// May be answered by the instance object: the context passed on to IDispatchFactory::CreateDispatch.
struct IDispatchContextProvider : IUnknown {
    static constexpr IID iid = rk::GuidFromText("3EE44987-A31D-499B-9D78-2A442224BCDF");
    // The host's own first slot; the libraries never call it.
    virtual HRESULT HostReserved() = 0;
    virtual HRESULT GetContext(int* context) = 0;

protected:
    ~IDispatchContextProvider() = default;
};

// Marker events: the host's modules create the named event "LVMRK<pid>P<tid>" (decimal process and
// thread ids) for a thread; the GUI-thread executor only tests whether it exists (a thread with a marker
// runs no queued request, and callers waiting for it keep waiting; once it has gone, each caller wakes
// the thread again and its request runs, or times out 3 s later if the thread takes no message). The
// thread tests it once per message it retrieves, before it runs the requests due for that message: a
// marker made meanwhile holds back only what later messages would run, and the request being served runs
// to its end. The proxy's unload ends the subscriptions left on their thread as such a request, so a
// marker held across the unload holds the unload until it goes: remove markers, or subscriptions, first.
inline constexpr WCHAR kMarkerEventFormat[] = u"LVMRK%uP%u";
