// For the smallest host's test: a shared object preloaded into the sample beside the host, which ends the
// program while the host walks a modal dialog, at the moment the host takes the first of the dialog's
// widgets from an array of children. DIALOGEND_WAY names the end:
//   quit   the program calls quit() with the dialog open;
//   close  a person closes the dialog, then the main window (when the host's next click opens a menu
//          first, Qt drops the quit that the close posted, and the program ends when the host closes the
//          window).
// On the GUI thread it notes the widgets of the first modal window that shows. It stands in front of the
// platform's SafeArrayGetElement, through which a host reads the children that GetChildWidgets gives, and
// queues the end on the GUI thread when that call hands out a noted widget. A host that walks on a thread
// of its own is then held in the call until the program has destroyed every noted widget, as a race with
// the program's end holds it by chance, and then reads a destroyed widget. A host that walks in a job
// on the GUI thread goes on at once: the program ends after the job. Its lines start with "dialogend: ".
#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "safearray.h"

namespace {

// How long a host's thread is held at most; the program ends within milliseconds.
constexpr auto kHoldLimit = std::chrono::seconds(5);

std::mutex g_lock;
std::condition_variable g_allGone;
std::set<const QObject*> g_noted;  // the dialog's widgets that are not yet destroyed
bool g_ending = false;             // the end is queued
std::thread::id g_guiThread;

// Touched on the GUI thread only.
QPointer<QWidget> g_dialog;
QPointer<QWidget> g_mainWindow;

const std::string& Way()
{
    static const std::string way = qEnvironmentVariable("DIALOGEND_WAY").toStdString();
    return way;
}

void Gone(QObject* widget)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_noted.erase(widget);
    if (!g_noted.empty())
        return;
    g_allGone.notify_all();
    if (Way() == "close" && g_mainWindow != nullptr)
        QMetaObject::invokeMethod(g_mainWindow, "close", Qt::QueuedConnection);
}

void Note(QWidget* dialog)
{
    g_dialog = dialog;
    g_mainWindow = dialog->parentWidget() != nullptr ? dialog->parentWidget()->window() : nullptr;
    QList<QWidget*> widgets = dialog->findChildren<QWidget*>();
    widgets.append(dialog);
    std::lock_guard<std::mutex> lock(g_lock);
    for (QWidget* widget : widgets) {
        g_noted.insert(widget);
        QObject::connect(widget, &QObject::destroyed, &Gone);
    }
}

// On the GUI thread, queued there by the host's call.
void End()
{
    if (Way() == "quit")
        QCoreApplication::quit();
    else if (g_dialog != nullptr)
        g_dialog->close();
}

class ModalWatcher final : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(object);
            if (widget->isWindow() && widget->isModal()) {
                Note(widget);
                QCoreApplication::instance()->removeEventFilter(this);
            }
        }
        return false;
    }
};

void Taken(const QObject* widget)
{
    std::unique_lock<std::mutex> lock(g_lock);
    if (g_ending || g_noted.count(widget) == 0)
        return;
    g_ending = true;
    const bool onGuiThread = std::this_thread::get_id() == g_guiThread;
    std::printf("dialogend: the host took a widget of the dialog on %s; the program ends (%s)\n",
                onGuiThread ? "the GUI thread" : "a thread of its own", Way().c_str());
    std::fflush(stdout);
    QMetaObject::invokeMethod(QCoreApplication::instance(), &End, Qt::QueuedConnection);
    if (!onGuiThread)
        g_allGone.wait_for(lock, kHoldLimit, [] { return g_noted.empty(); });
}

void Start()
{
    g_guiThread = std::this_thread::get_id();
    QCoreApplication::instance()->installEventFilter(new ModalWatcher);
}
Q_COREAPP_STARTUP_FUNCTION(Start)

}  // namespace

extern "C" PLATFORM_API HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* element)
{
    using Function = HRESULT (*)(SAFEARRAY*, LONG*, void*);
    static const auto platform = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "SafeArrayGetElement"));
    const HRESULT hr = platform(array, indices, element);
    if (SUCCEEDED(hr) && SafeArrayGetElemsize(array) == sizeof(ULONGLONG))
        Taken(reinterpret_cast<const QObject*>(static_cast<uintptr_t>(*static_cast<ULONGLONG*>(element))));
    return hr;
}
