// The window table. Qt gives no thread-safe view of its windows: QGuiApplication::allWindows() and the
// widget lookup belong to the threads that change them. So each window's own thread keeps the window's
// entry current from the window's events, which a callback sees for every thread before any event filter
// could hide them: the native surface's creation and destruction insert and remove the entry, and show,
// hide, move, resize, enable, reparent and a widget's new native id refresh it. An entry is removed on the
// owner thread before its window is gone, and only the owner thread dereferences the window it records;
// other threads read the copied state under the lock.
#include "user/window_registry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <map>
#include <mutex>

#include "kernel.h"
#include "kernel/thread_registry.h"

namespace rk {
namespace {

struct Entry {
    QWindow* window;  // dereferenced only on info.tid
    WindowInfo info;
};

std::mutex& Lock()
{
    static auto* lock = new std::mutex;  // never destroyed: windows may go during static destruction
    return *lock;
}

std::map<uintptr_t, Entry>& Entries()
{
    static auto* entries = new std::map<uintptr_t, Entry>;
    return *entries;
}

HWND ToHwnd(WId id) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(id)); }

// Kinds of top-level window that Windows creates as pop-ups rather than overlapped windows.
constexpr Qt::WindowType kPopupKinds[] = {Qt::Popup, Qt::ToolTip, Qt::SplashScreen};

// The frame Windows gives a modal dialog box.
constexpr DWORD kModalDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

bool IsPopup(Qt::WindowFlags flags)
{
    // An overlapped window always has a caption: a frameless one is a pop-up.
    if (flags & Qt::FramelessWindowHint)
        return true;
    const auto kind = static_cast<Qt::WindowType>(int(flags & Qt::WindowType_Mask));
    return std::find(std::begin(kPopupKinds), std::end(kPopupKinds), kind) != std::end(kPopupKinds);
}

// A widget's native window is a QWidgetWindow, which lives on the application thread like the widget
// lookup used here.
QWidget* WidgetOf(QWindow* window)
{
    return window->inherits("QWidgetWindow") ? QWidget::find(window->winId()) : nullptr;
}

// Reads a window's state. Owner thread only.
WindowInfo Capture(QWindow* window)
{
    WindowInfo info;
    info.tid = GetCurrentThreadId();
    QWidget* widget = WidgetOf(window);
    info.child = window->parent() != nullptr;
    if (widget) {
        const QWidget* nativeParent = widget->nativeParentWidget();
        info.parent = nativeParent ? ToHwnd(nativeParent->internalWinId()) : nullptr;
    } else {
        const QWindow* owner = info.child ? window->parent() : window->transientParent();
        info.parent = owner && owner->handle() ? ToHwnd(owner->winId()) : nullptr;
    }
    const bool visible = widget ? widget->isVisible() : window->isVisible();
    const bool enabled = widget ? widget->isEnabled() : true;
    const Qt::WindowFlags flags = widget ? widget->windowFlags() : window->flags();
    info.style = (visible ? WS_VISIBLE : 0) | (enabled ? 0 : WS_DISABLED) |
                 (info.child ? WS_CHILD : IsPopup(flags) ? WS_POPUP : 0);
    if (!info.child && widget && widget->isModal() && widget->inherits("QDialog")) {
        info.style |= kModalDialogStyle;
        info.exStyle = WS_EX_DLGMODALFRAME;
    }
    info.className = (widget ? widget->metaObject() : window->metaObject())->className();

    // Logical pixels, as QWindow and QWidget give them: the proxy combines these rectangles with the
    // widgets' own geometry, so under a scale factor both must be in the same unit.
    info.origin = {window->x(), window->y()};
    info.width = window->width();
    info.height = window->height();
    // A pop-up widget (a combo box's list, a menu) has no frame: QWidget::frameGeometry, from which the
    // proxy measures the widgets inside it, gives it none, whatever margins the platform plugin reports
    // for its window (the offscreen plugin frames every top-level window).
    const QMargins margins = widget && widget->windowType() == Qt::Popup ? QMargins() : window->frameMargins();
    info.frame = {margins.left(), margins.top(), margins.right(), margins.bottom()};
    return info;
}

// Owner thread only.
WindowInfo Refresh(QWindow* window)
{
    WindowInfo info = Capture(window);
    const uintptr_t key = window->winId();
    std::lock_guard<std::mutex> guard(Lock());
    Entries()[key] = Entry{window, info};
    return info;
}

void Remove(QWindow* window)
{
    const uintptr_t key = window->winId();
    std::lock_guard<std::mutex> guard(Lock());
    auto it = Entries().find(key);
    if (it != Entries().end() && it->second.window == window)
        Entries().erase(it);
}

// Windows that outlive the application get no more events: forget them all when it goes.
void ForgetAllWindows()
{
    std::lock_guard<std::mutex> guard(Lock());
    Entries().clear();
}

QWindow* NativeWindowOf(QObject* receiver)
{
    QWindow* window = nullptr;
    if (receiver->isWindowType()) {
        window = static_cast<QWindow*>(receiver);
    } else if (receiver->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(receiver);
        if (widget->internalWinId())
            window = widget->windowHandle();
    }
    return window && window->handle() ? window : nullptr;
}

void Observe(QObject* receiver, QEvent* event)
{
    QWindow* window = NativeWindowOf(receiver);
    if (!window)
        return;
    if (event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        Remove(window);
        return;
    }
    TouchCurrentThread();
    Refresh(window);
}

// Called by Qt for every event of every thread, in the thread delivering it; it only watches.
bool OnEvent(void** data)
{
    auto* receiver = static_cast<QObject*>(data[0]);
    auto* event = static_cast<QEvent*>(data[1]);
    if (!receiver || !event)
        return false;
    switch (event->type()) {
    case QEvent::PlatformSurface:
    case QEvent::WinIdChange:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ParentChange:
    case QEvent::EnabledChange:
        Observe(receiver, event);
        break;
    default:
        break;
    }
    return false;
}

// When this library arrives in a program that is already running, from a thread other than the
// application's, the application thread takes in its windows only when it next runs its event loop.
// Until then every lookup waits for it, as long as the GUI-thread executor waits for a thread to take a
// call, so that the first call after loading sees the program as it is.
constexpr auto kStartWait = std::chrono::milliseconds(3000);
std::atomic<bool> g_startPending{false};

std::mutex& StartLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

std::condition_variable& StartDone()
{
    static auto* done = new std::condition_variable;
    return *done;
}

// Registers the application thread and takes in the windows it made before this library was loaded.
void StartOnApplicationThread()
{
    TouchCurrentThread();
    QCoreApplication* app = QCoreApplication::instance();
    QObject::connect(app, &QObject::destroyed, &ForgetAllWindows);
    if (!qobject_cast<QGuiApplication*>(app))
        return;
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle() && window->thread() == QThread::currentThread())
            Refresh(window);
}

// The pending start, on the application thread: run once, by whichever comes first, the queued call or
// a lookup made on that thread.
void FinishPendingStart()
{
    {
        std::lock_guard<std::mutex> guard(StartLock());
        if (!g_startPending)
            return;
        StartOnApplicationThread();
        g_startPending = false;
    }
    StartDone().notify_all();
}

// Runs when the application is created, or at load when it exists already.
void OnApplicationStart()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (app->thread() == QThread::currentThread()) {
        StartOnApplicationThread();
        return;
    }
    g_startPending = true;
    QMetaObject::invokeMethod(app, &FinishPendingStart, Qt::QueuedConnection);
}

// Qt keeps calling the event callback and the start routine for as long as the process runs, so this
// library stays loaded once loaded, as the system libraries it stands in for do.
bool StartWatching()
{
    Dl_info self;
    if (dladdr(reinterpret_cast<void*>(&OnEvent), &self) && self.dli_fname)
        dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    QInternal::registerCallback(QInternal::EventNotifyCallback, &OnEvent);
    qAddPreRoutine(&OnApplicationStart);
    return true;
}

const bool g_watching = StartWatching();

}  // namespace

void AwaitApplicationStart()
{
    if (!g_startPending)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && app->thread() == QThread::currentThread()) {
        FinishPendingStart();
        return;
    }
    std::unique_lock<std::mutex> lock(StartLock());
    StartDone().wait_for(lock, kStartWait, [] { return !g_startPending; });
}

bool FindWindowInfo(HWND hwnd, WindowInfo* info)
{
    AwaitApplicationStart();
    QWindow* own = nullptr;
    {
        std::lock_guard<std::mutex> guard(Lock());
        auto it = Entries().find(reinterpret_cast<uintptr_t>(hwnd));
        if (it == Entries().end())
            return false;
        if (it->second.info.tid != GetCurrentThreadId()) {
            *info = it->second.info;
            return true;
        }
        own = it->second.window;
    }
    *info = Refresh(own);
    return true;
}

bool FindWindowThread(HWND hwnd, DWORD* tid)
{
    AwaitApplicationStart();
    std::lock_guard<std::mutex> guard(Lock());
    auto it = Entries().find(reinterpret_cast<uintptr_t>(hwnd));
    if (it == Entries().end())
        return false;
    *tid = it->second.info.tid;
    return true;
}

bool IsKnownWindow(HWND hwnd)
{
    AwaitApplicationStart();
    std::lock_guard<std::mutex> guard(Lock());
    return Entries().count(reinterpret_cast<uintptr_t>(hwnd)) != 0;
}

std::vector<HWND> TopLevelWindows(DWORD tid)
{
    AwaitApplicationStart();
    std::vector<HWND> windows;
    std::lock_guard<std::mutex> guard(Lock());
    for (const auto& entry : Entries())
        if (!entry.second.info.child && (tid == 0 || entry.second.info.tid == tid))
            windows.push_back(reinterpret_cast<HWND>(entry.first));
    return windows;
}

}  // namespace rk
