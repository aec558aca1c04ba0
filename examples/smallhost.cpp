// The smallest host, as the host's guide (docs/host-guide.md) builds it: a shared object that a Qt 5
// widgets program loads at its start (LD_PRELOAD). Its own thread waits for the program's first window,
// loads the proxy that SMALLHOST_PROXY names and then lists the window's widgets, reads, writes and calls
// through the type descriptions, sets a spin box through its control helper and prints the event that
// follows. It unloads the proxy and closes the window, which ends the program. Every line it prints
// starts with "smallhost: ".
//
// It uses what any host has: the interfaces' headers, the platform library and Qt's own headers and
// libraries, which the program has loaded already.
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <tuple>

#include <QItemSelection>
#include <QMetaObject>
#include <QMetaType>
#include <QPicture>
#include <QSpinBox>
#include <QString>
#include <QWidget>

#include "events/rkqtevents.h"
#include "helpers/rkqthelperinterfaces.h"
#include "hostinterfaces.h"
#include "instanceproxy.h"
#include "kernel.h"
#include "module/rkqtproxymodule.h"
#include "objectmodel/rkqtobjectmodel.h"
#include "oleauto.h"
#include "safearray.h"
#include "typeinfo.h"
#include "winuser.h"

namespace {

void Say(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::printf("smallhost: ");
    std::vprintf(format, arguments);
    std::printf("\n");
    std::fflush(stdout);
    va_end(arguments);
}

std::string Utf8(const char16_t* text, int length = -1)
{
    return text != nullptr ? QString::fromUtf16(text, length).toStdString() : std::string();
}

std::string Utf8(BSTR text) { return Utf8(text, static_cast<int>(SysStringLen(text))); }

// ---- The host's objects ----------------------------------------------------------------------------

// A COM object of the host's that answers the interfaces listed (IUnknown through the first). It is made
// with one reference and deletes itself at the last Release.
template <class... Interfaces>
class ComObject : public Interfaces... {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
        if (iid == IID_IUnknown) {
            *out = static_cast<First*>(this);
        } else if (!(Answer<Interfaces>(iid, out) || ...)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~ComObject() = default;

private:
    template <class Interface>
    bool Answer(REFIID iid, void** out)
    {
        if (iid != __uuidof(Interface))
            return false;
        *out = static_cast<Interface*>(this);
        return true;
    }

    std::atomic<ULONG> m_references{1};
};

// Frees a value that the proxy handed to the factory under typeName: a name that ends in "*" names a heap
// slot holding a pointer; any other name a heap value of that Qt type, which QMetaType knows by name but
// for two method results that an application need not have registered.
void FreeValue(const std::string& typeName, void* value)
{
    if (!typeName.empty() && typeName.back() == '*')
        delete static_cast<void**>(value);
    else if (typeName == "QPicture")
        delete static_cast<QPicture*>(value);
    else if (typeName == "QItemSelection")
        delete static_cast<QItemSelection*>(value);
    else if (const int type = QMetaType::type(typeName.c_str()); type != QMetaType::UnknownType)
        QMetaType::destroy(type, value);
}

// A value or object of the program as the host holds it. The host makes one over a QObject as the
// instance of a call (IQtObjectAccessor) and one over a value it passes as an object argument
// (IrkInstanceProxy); the factory makes one for each object result and then owns the value.
class HostObject final : public ComObject<IDispatch, IQtObjectAccessor, IrkInstanceProxy> {
public:
    explicit HostObject(void* native, std::string ownedType = std::string())
        : m_native(native), m_ownedType(std::move(ownedType))
    {
    }

    // The libraries never call a host object through IDispatch.
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (count == nullptr)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    HRESULT GetObject(void** object) override { return GetInstance(object); }
    HRESULT GetInstance(void** instance) override
    {
        if (instance == nullptr)
            return E_POINTER;
        *instance = m_native;
        return S_OK;
    }

private:
    ~HostObject() override
    {
        if (!m_ownedType.empty())
            FreeValue(m_ownedType, m_native);
    }

    void* const m_native;
    const std::string m_ownedType;
};

// The value an object result stands for: the native pointer of the host's own object.
void* NativeOf(const VARIANT& result)
{
    void* native = nullptr;
    IrkInstanceProxy* proxy = nullptr;
    if (result.vt == VT_DISPATCH && result.pdispVal != nullptr &&
        SUCCEEDED(result.pdispVal->QueryInterface(__uuidof(IrkInstanceProxy), reinterpret_cast<void**>(&proxy)))) {
        proxy->GetInstance(&native);
        proxy->Release();
    }
    return native;
}

// The host's factory: every object result of the proxy arrives here as a heap value that the host owns.
class Factory final : public ComObject<IDispatchFactory> {
public:
    HRESULT CreateDispatch(void* native, INT_PTR, LPCWSTR typeName, VARIANT_BOOL, VARIANT_BOOL, VARIANT_BOOL,
                           IDispatch** result) override
    {
        if (result == nullptr || typeName == nullptr)
            return E_POINTER;
        *result = new HostObject(native, Utf8(typeName));
        return S_OK;
    }
};

// The host's event sink: prints each event. The payload is lent for the call.
class EventSink final : public ComObject<IQtEventSink> {
public:
    HRESULT OnEvent(QObject*, const GUID*, const GUID* eventId, VARIANT payload, void*) override
    {
        if (*eventId == QtEvent_ValueChanged && payload.vt == VT_I4)
            Say("event: value changed to %d", static_cast<int>(payload.lVal));
        return S_OK;
    }
};

// ---- Work on the GUI thread ------------------------------------------------------------------------

constexpr UINT kRunJobMessage = WM_USER + 1;
constexpr DWORD kJobWaitMs = 10000;

// One piece of work for a window's thread. Once posted it stays allocated if the host gives up waiting,
// since the thread's hook may still look at it.
struct Job {
    std::function<void()> work;
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> taken{false};  // by the thread, to run it, or by the host, when it gives up
};

// The hook that the window's thread runs when it retrieves a thread message.
LRESULT RunPostedJob(int code, WPARAM removal, LPARAM message)
{
    const MSG* posted = reinterpret_cast<const MSG*>(message);
    if (code == HC_ACTION && removal == PM_REMOVE && posted->message == kRunJobMessage) {
        Job* job = reinterpret_cast<Job*>(posted->lParam);
        if (!job->taken.exchange(true)) {
            job->work();
            SetEvent(job->done);
        }
    }
    return CallNextHookEx(nullptr, code, removal, message);
}

// Runs work on the thread that owns the window and waits for it; false when that thread did not run it
// within kJobWaitMs.
bool RunOnWindowThread(HWND window, std::function<void()> work)
{
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    Job* job = new Job{std::move(work)};
    const HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, &RunPostedJob, nullptr, thread);
    const bool posted =
        hook != nullptr && PostThreadMessageW(thread, kRunJobMessage, 0, reinterpret_cast<LPARAM>(job));
    bool ran = posted && WaitForSingleObject(job->done, kJobWaitMs) == WAIT_OBJECT_0;
    if (posted && !ran && job->taken.exchange(true))  // the thread has begun it: it ends soon
        ran = WaitForSingleObject(job->done, INFINITE) == WAIT_OBJECT_0;
    if (hook != nullptr)
        UnhookWindowsHookEx(hook);
    if (ran || !posted) {
        CloseHandle(job->done);
        delete job;
    }
    return ran;
}

// ---- Calls ---------------------------------------------------------------------------------------------

// Calls a member of an object's type description by name with the host's object over it as the instance.
// Arguments come in the order of the Qt signature: arguments[0] is the first parameter.
HRESULT CallMember(IrkQtObjectsManager* objects, QObject* object, const char16_t* name, WORD kind,
                   VARIANT* arguments, UINT count, VARIANT* result)
{
    ITypeInfo* info = nullptr;
    HRESULT hr = objects->GetObjectTypeInfo(object, &info);
    if (FAILED(hr))
        return hr;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    MEMBERID member = MEMBERID_NIL;
    hr = info->GetIDsOfNames(names, 1, &member);
    if (SUCCEEDED(hr)) {
        HostObject* instance = new HostObject(object);
        DISPPARAMS parameters{arguments, nullptr, count, 0};
        hr = info->Invoke(static_cast<IDispatch*>(instance), member, kind, &parameters, result, nullptr, nullptr);
        instance->Release();
    }
    info->Release();
    return hr;
}

// The same on the object's GUI thread, where every call that writes or calls a method belongs.
HRESULT CallMemberOnGuiThread(HWND window, IrkQtObjectsManager* objects, QObject* object, const char16_t* name,
                              WORD kind, VARIANT* arguments, UINT count, VARIANT* result)
{
    HRESULT hr = E_FAIL;
    RunOnWindowThread(window, [&] { hr = CallMember(objects, object, name, kind, arguments, count, result); });
    return hr;
}

// The text of a QString property, read on the GUI thread: the factory receives a copy that the host owns.
std::string ReadText(HWND window, IrkQtObjectsManager* objects, QObject* object, const char16_t* property)
{
    VARIANT value;
    VariantInit(&value);
    std::string text = "(failed)";
    if (SUCCEEDED(CallMemberOnGuiThread(window, objects, object, property, DISPATCH_PROPERTYGET, nullptr, 0,
                                        &value)))
        if (const QString* string = static_cast<const QString*>(NativeOf(value)))
            text = string->toStdString();
    VariantClear(&value);  // releases the host's object, which frees the copy
    return text;
}

// ---- Finding widgets -----------------------------------------------------------------------------------

BOOL KeepFirstVisibleWindow(HWND window, LPARAM found)
{
    if (!IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Set when the program exits: a program that never shows a window (the preload reaches every program
// that the command starts) must not wait for the host.
std::atomic<bool> g_exiting{false};

// The program's first visible top-level window, asked for until it exists (up to 20 s).
HWND WaitForWindow()
{
    for (int attempt = 0; attempt < 400 && !g_exiting; ++attempt) {
        HWND window = nullptr;
        EnumWindows(&KeepFirstVisibleWindow, reinterpret_cast<LPARAM>(&window));
        if (window != nullptr)
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

template <class T>
T* Query(IUnknown* object)
{
    T* result = nullptr;
    if (object != nullptr)
        object->QueryInterface(__uuidof(T), reinterpret_cast<void**>(&result));
    return result;
}

// The objects manager's interfaces, each with one reference of the host's.
struct Proxy {
    explicit Proxy(IUnknown* manager)
        : objects(Query<IrkQtObjectsManager>(manager)),
          objectsHelper(Query<IrkQtObjectsHelper>(manager)),
          widgets(Query<IrkQtWidgetsHelper>(manager)),
          spinBoxes(Query<IrkQtSpinBoxHelper>(manager)),
          events(Query<IrkQtEventsNotifier>(manager))
    {
    }
    ~Proxy()
    {
        for (IUnknown* held : std::initializer_list<IUnknown*>{objects, objectsHelper, widgets, spinBoxes, events})
            if (held != nullptr)
                held->Release();
    }
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    IrkQtObjectsManager* const objects;
    IrkQtObjectsHelper* const objectsHelper;
    IrkQtWidgetsHelper* const widgets;
    IrkQtSpinBoxHelper* const spinBoxes;
    IrkQtEventsNotifier* const events;
};

// Prints the widget and the widgets inside it, and keeps every one that has an object name.
void ListWidgets(const Proxy& proxy, QWidget* widget, int depth, std::map<std::string, QWidget*>* named)
{
    BSTR className = nullptr, objectName = nullptr;
    proxy.objectsHelper->GetClassName(widget, &className);
    proxy.objectsHelper->GetObjectName(widget, &objectName);
    Say("%*s%s \"%s\"", 2 * depth, "", Utf8(className).c_str(), Utf8(objectName).c_str());
    if (objectName != nullptr)
        (*named)[Utf8(objectName)] = widget;
    SysFreeString(className);
    SysFreeString(objectName);

    VARIANT children;
    VariantInit(&children);
    if (proxy.widgets->GetChildWidgets(widget, &children) == 0)
        return;
    LONG first = 0, last = -1;
    SafeArrayGetLBound(children.parray, 1, &first);
    SafeArrayGetUBound(children.parray, 1, &last);
    for (LONG i = first; i <= last; ++i) {
        ULONGLONG child = 0;
        if (SUCCEEDED(SafeArrayGetElement(children.parray, &i, &child)))
            ListWidgets(proxy, reinterpret_cast<QWidget*>(static_cast<uintptr_t>(child)), depth + 1, named);
    }
    VariantClear(&children);
}

// ---- The host's run ------------------------------------------------------------------------------------

// Everything this host does with the proxy; answers the window's widget.
QWidget* UseTheProxy(IUnknown* manager, HWND window)
{
    const Proxy proxy(manager);
    Factory* factory = new Factory;
    const HRESULT initialized = proxy.objects->Initialize(factory);
    factory->Release();  // the manager holds it from now on
    if (initialized != S_OK) {
        Say("Initialize failed: 0x%08X", static_cast<unsigned>(initialized));
        return nullptr;
    }

    // Widgets: the window's widget, then what it holds.
    QWidget* main = nullptr;
    proxy.widgets->FindWidget(window, &main);
    std::map<std::string, QWidget*> named;
    ListWidgets(proxy, main, 0, &named);
    QWidget* nameEdit = named["nameEdit"];
    auto* ageSpin = static_cast<QSpinBox*>(named["ageSpin"]);
    if (nameEdit == nullptr || ageSpin == nullptr) {
        Say("the form's widgets were not found");
        return main;
    }

    // Type descriptions: a QString property is an object. Read it, then write it from a QString of the host's.
    Say("nameEdit.text = %s", ReadText(window, proxy.objects, nameEdit, u"text").c_str());
    QString grace = QStringLiteral("Grace");
    VARIANT argument;
    argument.vt = VT_DISPATCH;
    argument.pdispVal = new HostObject(&grace);  // the VARIANT holds the host's one reference
    HRESULT hr = CallMemberOnGuiThread(window, proxy.objects, nameEdit, u"text", DISPATCH_PROPERTYPUT, &argument, 1,
                                       nullptr);
    VariantClear(&argument);
    Say("nameEdit.text written: 0x%08X, now %s", static_cast<unsigned>(hr),
        ReadText(window, proxy.objects, nameEdit, u"text").c_str());

    // A slot, with a number lent as text: the proxy converts a copy and leaves the string to the host.
    argument.vt = VT_BSTR;
    argument.bstrVal = SysAllocString(u"7");
    VARIANT none;
    VariantInit(&none);
    hr = CallMemberOnGuiThread(window, proxy.objects, ageSpin, u"setValue", DISPATCH_METHOD, &argument, 1, &none);
    VariantClear(&argument);
    int value = 0;
    proxy.spinBoxes->GetValue(ageSpin, &value);
    Say("ageSpin.setValue(\"7\"): 0x%08X, value %d", static_cast<unsigned>(hr), value);

    // A control helper acts on the GUI thread; the spin box's event reaches the sink meanwhile.
    EventSink* sink = new EventSink;
    proxy.events->SetSink(sink);
    sink->Release();  // the notifier holds it from now on
    proxy.events->Subscribe(ageSpin, &QtEventKind_SpinBox);
    hr = proxy.spinBoxes->SetValue(ageSpin, 30);
    proxy.spinBoxes->GetValue(ageSpin, &value);
    Say("SetValue(30): 0x%08X, value %d", static_cast<unsigned>(hr), value);
    proxy.events->UnsubscribeAll();
    return main;
}

void RunHost()
{
    const char* path = std::getenv("SMALLHOST_PROXY");
    if (path == nullptr) {
        Say("SMALLHOST_PROXY names no proxy library");
        return;
    }
    HWND window = WaitForWindow();
    if (window == nullptr) {
        Say("no window appeared");
        return;
    }

    // Loading: the library, its module interface and the objects manager.
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    auto getModuleIntf = library != nullptr
                             ? reinterpret_cast<HRESULT (*)(IUnknown**)>(dlsym(library, "GetModuleIntf"))
                             : nullptr;
    IUnknown* moduleIntf = nullptr;
    if (getModuleIntf == nullptr || FAILED(getModuleIntf(&moduleIntf))) {
        Say("cannot load %s: %s", path, library == nullptr ? dlerror() : "no module interface");
        return;
    }
    IrkQtProxyModule* module = Query<IrkQtProxyModule>(moduleIntf);
    IUnknown* manager = nullptr;
    QWidget* main = nullptr;
    if (module != nullptr && SUCCEEDED(module->GetObjectsManager(&manager))) {
        main = UseTheProxy(manager, window);
        manager->Release();
    }

    // Unloading: every reference first, then the library.
    if (module != nullptr)
        module->Release();
    moduleIntf->Release();
    dlclose(library);
    Say("unloaded the proxy");

    // The window closes on its own thread, and the program then ends.
    if (main != nullptr)
        QMetaObject::invokeMethod(main, "close", Qt::QueuedConnection);
}

// The host's thread starts when the program loads this library and ends before the program's exit.
struct HostThread {
    std::thread thread{RunHost};
    ~HostThread()
    {
        g_exiting = true;
        thread.join();
    }
} g_host;

}  // namespace
