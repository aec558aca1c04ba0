// The smallest host, as the host's guide (docs/host-guide.md) builds it: a shared object that a Qt 5
// widgets program loads at its start (LD_PRELOAD). When the program creates its application, the host
// starts a thread of its own, which waits for the program's first window, loads the proxy that
// SMALLHOST_PROXY names and then lists the window's widgets, reads, writes and calls through the type
// descriptions, sets a spin box through its control helper and prints the event that follows. Then it
// clicks as a person does: a button that opens a modal dialog and the dialog's button that closes it, a
// tool button that opens a menu and an entry of that menu, a combo box and an item of its list. It
// unloads the proxy, loads it again to read once more, unloads it and closes the window, which ends the
// program. Every line it prints starts with "smallhost: ".
//
// The thread ends before the application does. When the program quits (the host closed the window, a
// person closed it first, or the program ends without a window), the GUI thread tells the host to stop
// and waits for its thread: the host's own waits end at once, a proxy call that waits for the GUI thread
// answers its time-out, and the host skips the rest of what would need the GUI thread.
//
// The host reads the first window's widgets on its own thread: the program destroys them only once its
// event loop has returned, after the host's thread has ended. The windows that its clicks open (the
// dialog, the menu, the combo box's list) a person or the program may close while the host works, and a
// program may destroy such a window as it closes, even as it quits: the host reads those only in jobs on
// the GUI thread, which destroys nothing while it runs a job.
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
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QItemSelection>
#include <QMetaObject>
#include <QMetaType>
#include <QMouseEvent>
#include <QPicture>
#include <QPoint>
#include <QRect>
#include <QSpinBox>
#include <QString>
#include <QWidget>
#include <QWindow>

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

// The host's event sink: prints the events it knows and lets the host wait for a chosen combo box item.
// The payload is lent for the call; an item's payload is its text, or its index where the text does not
// name it alone (empty, or repeated by another item).
class EventSink final : public ComObject<IQtEventSink> {
public:
    HRESULT OnEvent(QObject*, const GUID*, const GUID* eventId, VARIANT payload, void*) override
    {
        if (*eventId == QtEvent_ValueChanged && payload.vt == VT_I4) {
            Say("event: value changed to %d", static_cast<int>(payload.lVal));
        } else if (*eventId == QtEvent_ComboActivated) {
            if (payload.vt == VT_BSTR)
                Say("event: combo box item \"%s\" chosen", Utf8(payload.bstrVal).c_str());
            else if (payload.vt == VT_I4)
                Say("event: combo box item %d chosen", static_cast<int>(payload.lVal));
            SetEvent(m_chosen);
        }
        return S_OK;
    }

    // Signalled by each ComboActivated event.
    HANDLE Chosen() const { return m_chosen; }

private:
    ~EventSink() override { CloseHandle(m_chosen); }

    const HANDLE m_chosen = CreateEventW(nullptr, FALSE, FALSE, nullptr);
};

// ---- Work on the GUI thread ------------------------------------------------------------------------

// Set on the GUI thread when the program quits, just before that thread waits for the host's thread to
// end (StopHost). The GUI thread runs nothing for the host from then on, so every wait of the host's own
// ends on it too, and the host stops.
const HANDLE g_exiting = CreateEventW(nullptr, TRUE, FALSE, nullptr);

bool Exiting() { return WaitForSingleObject(g_exiting, 0) == WAIT_OBJECT_0; }

// Waits up to `milliseconds` for the object; false when it was not signalled in time or the program quits.
bool WaitFor(HANDLE object, DWORD milliseconds)
{
    const HANDLE objects[] = {object, g_exiting};
    return WaitForMultipleObjects(2, objects, FALSE, milliseconds) == WAIT_OBJECT_0;
}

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
// within kJobWaitMs, or the program quit first. The work must end without the host's help:
// UnhookWindowsHookEx, like the host's wait, returns only once the thread has left the hook. Work that
// opens a modal dialog or a menu runs the dialog's or menu's own event loop until someone closes it, so
// such work is queued (see Click).
bool RunOnWindowThread(HWND window, std::function<void()> work)
{
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    Job* job = new Job{std::move(work)};
    const HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, &RunPostedJob, nullptr, thread);
    const bool posted =
        hook != nullptr && PostThreadMessageW(thread, kRunJobMessage, 0, reinterpret_cast<LPARAM>(job));
    bool ran = posted && WaitFor(job->done, kJobWaitMs);
    if (posted && !ran && job->taken.exchange(true))  // the thread has begun it, and the work ends
        ran = WaitForSingleObject(job->done, INFINITE) == WAIT_OBJECT_0;
    if (hook != nullptr)
        UnhookWindowsHookEx(hook);
    if (ran || !posted) {
        CloseHandle(job->done);
        delete job;
    }
    return ran;
}

// Clicks a point of the screen with the left button, as a person's click reaches the window under it. The
// point is one of `window`, the window it was measured on. The job on the GUI thread only queues a press
// and a release for that window and returns; the application's event loop delivers them afterwards, with
// everything a click does there: a click that opens a modal dialog or a menu runs that dialog's or menu's
// event loop inside the delivery, while the host goes on.
bool Click(HWND window, QPoint point)
{
    return RunOnWindowThread(window, [window, point] {
        const QWidget* top = QWidget::find(static_cast<WId>(reinterpret_cast<uintptr_t>(window)));
        QWindow* target = top != nullptr ? top->windowHandle() : nullptr;
        if (target == nullptr)
            return;
        const QPointF local = target->mapFromGlobal(point);
        QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, local, local, point,
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, local, local, point,
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    });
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

// ---- Finding widgets and windows -------------------------------------------------------------------

BOOL KeepVisibleWindow(HWND window, LPARAM windows)
{
    if (IsWindowVisible(window))
        reinterpret_cast<std::set<HWND>*>(windows)->insert(window);
    return TRUE;
}

// The program's visible top-level windows.
std::set<HWND> VisibleWindows()
{
    std::set<HWND> windows;
    EnumWindows(&KeepVisibleWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Asks until the condition holds, every 50 ms for up to `attempts` times; whether it held.
bool AskUntil(const std::function<bool()>& condition, int attempts = 100)
{
    for (int attempt = 0; attempt < attempts && !Exiting(); ++attempt) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A visible window that is not among `known`, asked for until one appears (up to 5 s, or `attempts`
// times 50 ms); null when none does.
HWND WaitForNewWindow(const std::set<HWND>& known, int attempts = 100)
{
    HWND found = nullptr;
    AskUntil([&] {
        for (HWND window : VisibleWindows())
            if (known.count(window) == 0)
                found = window;
        return found != nullptr;
    }, attempts);
    return found;
}

template <class T>
T* Query(IUnknown* object)
{
    T* result = nullptr;
    if (object != nullptr)
        object->QueryInterface(__uuidof(T), reinterpret_cast<void**>(&result));
    return result;
}

// The objects manager's interfaces and the helpers this host uses, each with one reference of the host's.
struct Proxy {
    explicit Proxy(IUnknown* manager)
        : objects(Query<IrkQtObjectsManager>(manager)),
          objectsHelper(Query<IrkQtObjectsHelper>(manager)),
          widgets(Query<IrkQtWidgetsHelper>(manager)),
          spinBoxes(Query<IrkQtSpinBoxHelper>(manager)),
          comboBoxes(Query<IrkQtComboBoxHelper>(manager)),
          menus(Query<IrkQtMenuHelper>(manager)),
          events(Query<IrkQtEventsNotifier>(manager))
    {
    }
    ~Proxy()
    {
        for (IUnknown* held : std::initializer_list<IUnknown*>{objects, objectsHelper, widgets, spinBoxes,
                                                               comboBoxes, menus, events})
            if (held != nullptr)
                held->Release();
    }
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    IrkQtObjectsManager* const objects;
    IrkQtObjectsHelper* const objectsHelper;
    IrkQtWidgetsHelper* const widgets;
    IrkQtSpinBoxHelper* const spinBoxes;
    IrkQtComboBoxHelper* const comboBoxes;
    IrkQtMenuHelper* const menus;
    IrkQtEventsNotifier* const events;
};

std::string ClassName(const Proxy& proxy, QObject* object)
{
    BSTR name = nullptr;
    proxy.objectsHelper->GetClassName(object, &name);
    std::string text = Utf8(name);
    SysFreeString(name);
    return text;
}

// Calls visit for each widget inside the widget that draws in its window, in the order GetChildWidgets
// gives them; for none once the program quits, since GetChildWidgets asks the GUI thread.
void ForEachChild(const Proxy& proxy, QWidget* widget, const std::function<void(QWidget*)>& visit)
{
    VARIANT children;
    VariantInit(&children);
    if (Exiting() || proxy.widgets->GetChildWidgets(widget, &children) == 0)
        return;
    LONG first = 0, last = -1;
    SafeArrayGetLBound(children.parray, 1, &first);
    SafeArrayGetUBound(children.parray, 1, &last);
    for (LONG i = first; i <= last; ++i) {
        ULONGLONG child = 0;
        if (SUCCEEDED(SafeArrayGetElement(children.parray, &i, &child)))
            visit(reinterpret_cast<QWidget*>(static_cast<uintptr_t>(child)));
    }
    VariantClear(&children);
}

// Prints the widget and the widgets inside it, and keeps every one that has an object name.
void ListWidgets(const Proxy& proxy, QWidget* widget, int depth, std::map<std::string, QWidget*>* named)
{
    BSTR objectName = nullptr;
    proxy.objectsHelper->GetObjectName(widget, &objectName);
    Say("%*s%s \"%s\"", 2 * depth, "", ClassName(proxy, widget).c_str(), Utf8(objectName).c_str());
    if (objectName != nullptr)
        (*named)[Utf8(objectName)] = widget;
    SysFreeString(objectName);
    ForEachChild(proxy, widget, [&](QWidget* child) { ListWidgets(proxy, child, depth + 1, named); });
}

// The first widget of the class inside the widget, depth first; null when there is none.
QWidget* FindByClass(const Proxy& proxy, QWidget* widget, const std::string& className)
{
    QWidget* found = nullptr;
    ForEachChild(proxy, widget, [&](QWidget* child) {
        if (found == nullptr)
            found = ClassName(proxy, child) == className ? child : FindByClass(proxy, child, className);
    });
    return found;
}

// Where a widget is on the screen.
QRect ScreenRect(const Proxy& proxy, QWidget* widget)
{
    int x = 0, y = 0, width = 0, height = 0;
    proxy.widgets->GetScreenX(widget, &x);
    proxy.widgets->GetScreenY(widget, &y);
    proxy.widgets->GetWidth(widget, &width);
    proxy.widgets->GetHeight(widget, &height);
    return QRect(x, y, width, height);
}

// Reads a window that may close meanwhile: `read` runs with the window's widget in a job on its GUI
// thread, which destroys nothing while the job runs, and answers whether it read what it looked for. The
// widget is found again from the window each time, since a widget found before may be gone. The proxy's
// calls that need the GUI thread run at once there. False when the window has no widget any more, or the
// job did not run (the program quits).
bool ReadWindow(const Proxy& proxy, HWND window, const std::function<bool(QWidget*)>& read)
{
    bool done = false;
    RunOnWindowThread(window, [&] {
        QWidget* widget = nullptr;
        proxy.widgets->FindWidget(window, &widget);
        done = widget != nullptr && read(widget);
    });
    return done;
}

// ---- Clicking ------------------------------------------------------------------------------------------

// A click on a button that opens a modal dialog returns at once; the host finds the dialog among the
// windows and clicks its first button, which closes it. The dialog's walk runs on the GUI thread: the
// program destroys the dialog as it closes, also when it quits with the dialog open.
void OpenAndCloseDialog(const Proxy& proxy, HWND window, QWidget* button)
{
    const std::set<HWND> before = VisibleWindows();
    Click(window, ScreenRect(proxy, button).center());
    HWND dialogWindow = WaitForNewWindow(before);
    std::string dialogClass;
    QPoint closePoint;
    if (!ReadWindow(proxy, dialogWindow, [&](QWidget* dialog) {
            QWidget* close = FindByClass(proxy, dialog, "QPushButton");
            if (close == nullptr)
                return false;
            dialogClass = ClassName(proxy, dialog);
            closePoint = ScreenRect(proxy, close).center();
            return true;
        })) {
        Say("no dialog opened");
        return;
    }
    Say("clicked About...: a modal %s is open", dialogClass.c_str());
    Click(dialogWindow, closePoint);
    const bool closed = AskUntil([&] { return !IsWindowVisible(dialogWindow); });
    Say("clicked its button: the dialog %s", closed ? "closed" : "stayed open");
}

// A click on a tool button that opens its menu returns at once; the host finds the menu among the
// windows and clicks an entry, which closes it. GetActionRect gives the entry in screen coordinates. The
// menu is read on the GUI thread, as the dialog is: a menu that a program makes for one use goes as it
// closes.
void OpenMenuAndChoose(const Proxy& proxy, HWND window, QWidget* button, int entry)
{
    const std::set<HWND> before = VisibleWindows();
    Click(window, ScreenRect(proxy, button).center());
    HWND menuWindow = WaitForNewWindow(before);
    std::string menuClass, text;
    int count = 0;
    QRect place;
    if (!ReadWindow(proxy, menuWindow, [&](QWidget* menu) {
            int x = 0, y = 0, width = 0, height = 0;
            BSTR name = nullptr;
            const bool read =
                SUCCEEDED(proxy.menus->GetActionCount(menu, &count)) &&
                SUCCEEDED(proxy.menus->GetActionText(menu, entry, &name)) &&
                SUCCEEDED(proxy.menus->GetActionRect(menu, VARIANT_TRUE, entry, &x, &y, &width, &height));
            menuClass = ClassName(proxy, menu);
            text = Utf8(name);
            SysFreeString(name);
            place = QRect(x, y, width, height);
            return read;
        })) {
        Say("no menu opened");
        return;
    }
    Say("clicked View: a %s of %d entries is open", menuClass.c_str(), count);
    Click(menuWindow, place.center());
    const bool closed = AskUntil([&] { return !IsWindowVisible(menuWindow); });
    VARIANT_BOOL checked = VARIANT_FALSE;
    ReadWindow(proxy, menuWindow,
               [&](QWidget* menu) { return SUCCEEDED(proxy.menus->IsChecked(menu, entry, &checked)); });
    Say("clicked %s: the menu %s, the entry is %s", text.c_str(), closed ? "closed" : "stayed open",
        checked == VARIANT_TRUE ? "checked" : "unchecked");
}

// Opens the combo box's list with a click on the box, then clicks an item of the list. GetItemRect
// measures from the corner of the list's window, and Qt's item rectangle may be wider than the list, so
// the click goes to the middle of the part that lies inside the list's view port, all measured in one job
// on the GUI thread while the list is open. Qt ignores a release on the list that comes within the
// double-click interval after a click opened it, so the host waits that long first.
void ChooseComboItem(const Proxy& proxy, HWND window, QComboBox* box, int index, HANDLE chosen)
{
    IrkQtViewPortProviderHelper* viewPorts = Query<IrkQtViewPortProviderHelper>(proxy.comboBoxes);
    int interval = 0;
    RunOnWindowThread(window, [&] { interval = QApplication::doubleClickInterval(); });
    Click(window, ScreenRect(proxy, box).center());
    VARIANT_BOOL open = VARIANT_FALSE;
    HWND listWindow = nullptr;
    QRect item, visible;
    bool measured = false;
    if (AskUntil([&] { return proxy.comboBoxes->IsPopupVisible(box, &open) == S_OK && open == VARIANT_TRUE; }))
        RunOnWindowThread(window, [&] {
            QWidget* viewport = nullptr;
            RECT frame = {};
            int x = 0, y = 0, width = 0, height = 0;
            measured = SUCCEEDED(viewPorts->GetViewPort(box, 0, &viewport)) &&  // 0: the list's view port
                       SUCCEEDED(proxy.widgets->GetWindowHandle(viewport, &listWindow)) &&
                       GetWindowRect(listWindow, &frame) &&
                       SUCCEEDED(proxy.comboBoxes->GetItemRect(box, index, &x, &y, &width, &height));
            if (measured) {
                item = QRect(x, y, width, height).translated(frame.left, frame.top);
                visible = item & ScreenRect(proxy, viewport);
            }
        });
    viewPorts->Release();
    if (!measured) {
        Say("the combo box's list did not open");
        return;
    }
    Say("clicked the combo box: its list is open, item %d is %dx%d, %d px of it in view", index, item.width(),
        item.height(), visible.width());
    WaitForSingleObject(g_exiting, interval + 100);  // less when the program quits
    Click(listWindow, visible.center());
    int current = -1;
    if (WaitFor(chosen, 5000))
        proxy.comboBoxes->GetCurrentIndex(box, &current);
    Say("clicked item %d: the current item is %d", index, current);
}

// ---- The host's run ------------------------------------------------------------------------------------

// Everything this host does with the proxy; answers the window's widget, and keeps the widgets that
// have an object name.
QWidget* UseTheProxy(IUnknown* manager, HWND window, std::map<std::string, QWidget*>* named)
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
    ListWidgets(proxy, main, 0, named);
    QWidget* nameEdit = (*named)["nameEdit"];
    auto* ageSpin = static_cast<QSpinBox*>((*named)["ageSpin"]);
    auto* colorCombo = static_cast<QComboBox*>((*named)["colorCombo"]);
    QWidget* aboutButton = (*named)["aboutButton"];
    QWidget* viewButton = (*named)["viewButton"];
    if (nameEdit == nullptr || ageSpin == nullptr || colorCombo == nullptr || aboutButton == nullptr ||
        viewButton == nullptr) {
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

    // What follows asks the GUI thread, which serves the host no more once the program quits: each such
    // call would wait for its time-out.
    if (Exiting())
        return main;

    // A control helper acts on the GUI thread; the spin box's event reaches the sink meanwhile.
    EventSink* sink = new EventSink;
    proxy.events->SetSink(sink);
    proxy.events->Subscribe(ageSpin, &QtEventKind_SpinBox);
    hr = proxy.spinBoxes->SetValue(ageSpin, 30);
    proxy.spinBoxes->GetValue(ageSpin, &value);
    Say("SetValue(30): 0x%08X, value %d", static_cast<unsigned>(hr), value);

    // Clicks, each queued on the GUI thread.
    OpenAndCloseDialog(proxy, window, aboutButton);
    OpenMenuAndChoose(proxy, window, viewButton, 1);
    if (!Exiting()) {
        proxy.events->Subscribe(colorCombo, &QtEventKind_ComboBox);
        ChooseComboItem(proxy, window, colorCombo, 2, sink->Chosen());
    }

    if (!Exiting())
        proxy.events->UnsubscribeAll();
    sink->Release();  // the notifier holds it until it goes
    return main;
}

// The library, its module interface and the objects manager, each held by the host once loaded.
struct LoadedProxy {
    void* library = nullptr;
    IUnknown* moduleIntf = nullptr;
    IUnknown* manager = nullptr;
};

bool Load(const char* path, LoadedProxy* loaded)
{
    loaded->library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    auto getModuleIntf = loaded->library != nullptr
                             ? reinterpret_cast<HRESULT (*)(IUnknown**)>(dlsym(loaded->library, "GetModuleIntf"))
                             : nullptr;
    const HRESULT hr = getModuleIntf != nullptr ? getModuleIntf(&loaded->moduleIntf) : E_FAIL;
    if (FAILED(hr)) {
        Say("cannot load %s: %s", path, loaded->library == nullptr ? dlerror() : "no module interface");
        return false;
    }
    IrkQtProxyModule* module = Query<IrkQtProxyModule>(loaded->moduleIntf);
    if (module != nullptr) {
        module->GetObjectsManager(&loaded->manager);
        module->Release();
    }
    return loaded->manager != nullptr;
}

// Every reference first, then the library: an unload that finds nothing held leaves the proxy free to be
// loaded again. Once the program quits the library stays until the process ends, since its unload ends
// the subscriptions on the GUI thread, which serves the host no more.
void Unload(LoadedProxy* loaded)
{
    if (loaded->manager != nullptr)
        loaded->manager->Release();
    if (loaded->moduleIntf != nullptr)
        loaded->moduleIntf->Release();
    const bool unload = loaded->library != nullptr && !Exiting();
    if (unload)
        dlclose(loaded->library);
    *loaded = LoadedProxy();
    Say(unload ? "unloaded the proxy" : "left the proxy loaded: the program quits");
}

void RunHost()
{
    const char* path = std::getenv("SMALLHOST_PROXY");
    if (path == nullptr) {
        Say("SMALLHOST_PROXY names no proxy library");
        return;
    }
    HWND window = nullptr;
    if (!AskUntil([&] {
            const std::set<HWND> windows = VisibleWindows();
            window = windows.empty() ? nullptr : *windows.begin();
            return window != nullptr;
        }, 400)) {
        Say("no window appeared");
        return;
    }

    LoadedProxy loaded;
    QWidget* main = nullptr;
    std::map<std::string, QWidget*> named;
    if (Load(path, &loaded))
        main = UseTheProxy(loaded.manager, window, &named);
    Unload(&loaded);

    // A host that comes back loads the proxy again and initialises the new manager.
    if (QWidget* nameEdit = named["nameEdit"]; nameEdit != nullptr && !Exiting() && Load(path, &loaded)) {
        {
            const Proxy proxy(loaded.manager);
            Factory* factory = new Factory;
            const HRESULT hr = proxy.objects->Initialize(factory);
            factory->Release();
            Say("loaded again: Initialize 0x%08X, nameEdit.text = %s", static_cast<unsigned>(hr),
                ReadText(window, proxy.objects, nameEdit, u"text").c_str());
        }
        Unload(&loaded);
    }

    // The window closes on its own thread, and the program then ends.
    if (main != nullptr)
        QMetaObject::invokeMethod(main, "close", Qt::QueuedConnection);
}

// ---- The host's thread -----------------------------------------------------------------------------

// The window functions make the calling thread a Qt thread, which Qt keeps data for until it ends, and
// the host works on widgets that the program destroys once its event loop has returned. So the thread
// runs while the application exists: it starts as the program creates the application (a thread that
// called the window functions before would become Qt's main thread), and the GUI thread joins it before
// the application goes. Touched on the GUI thread only.
std::thread* g_hostThread = nullptr;

// Tells the host to stop and waits for its thread to end.
void StopHost()
{
    if (g_hostThread == nullptr)
        return;
    SetEvent(g_exiting);
    g_hostThread->join();
    delete g_hostThread;
    g_hostThread = nullptr;
}

// Called by Qt on the GUI thread as the program creates its application. The thread is joined when the
// event loop returns (aboutToQuit, whichever way the program quits), else as the application is
// destroyed (a program that never ran its event loop). A program that calls exit() from inside its event
// loop does neither: the thread then runs on until the process ends.
void StartHost()
{
    g_hostThread = new std::thread(RunHost);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &StopHost);
    qAddPostRoutine(&StopHost);
}
Q_COREAPP_STARTUP_FUNCTION(StartHost)

}  // namespace
