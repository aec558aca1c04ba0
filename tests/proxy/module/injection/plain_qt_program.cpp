// A Qt program that knows nothing of the platform layer: it is linked with Qt alone, as the programs the
// proxy is made for are. It shows a window whose stacked widget has a page that was never shown, keeps
// its GUI thread busy, and meanwhile a host thread loads the proxy (argv[1]) into it. As soon as the GUI
// thread is let go, the host asks for its first answers and compares them with Qt's own view of the same
// widgets, taken on the GUI thread before the proxy came. It prints each difference and exits with 0
// when there is none, 1 when there is one, 2 when the proxy could not be loaded.
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QDial>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSemaphore>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "module/rkqtproxymodule.h"
#include "objectmodel/rkqtobjectmodel.h"

namespace {

struct Widgets {
    QMainWindow* main;
    QWidget* central;
    QStackedWidget* stack;
    QWidget* hiddenPage;  // never shown: its children are embedded all the same
    QLineEdit* edit;
};

// Qt's view: the children that are widgets and neither windows nor native.
std::vector<QWidget*> EmbeddedChildren(QWidget* widget)
{
    std::vector<QWidget*> children;
    for (QObject* child : widget->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow() && !w->testAttribute(Qt::WA_NativeWindow))
            children.push_back(w);
    }
    return children;
}

Widgets Build()
{
    Widgets w;
    w.main = new QMainWindow;
    w.central = new QWidget(w.main);
    w.main->setCentralWidget(w.central);
    auto* layout = new QVBoxLayout(w.central);
    w.edit = new QLineEdit(w.central);
    layout->addWidget(w.edit);
    layout->addWidget(new QPushButton(QStringLiteral("Go"), w.central));
    w.stack = new QStackedWidget(w.central);
    layout->addWidget(w.stack);
    auto* shownPage = new QGroupBox(QStringLiteral("Shown"));
    new QPushButton(QStringLiteral("One"), shownPage);
    w.hiddenPage = new QGroupBox(QStringLiteral("Hidden"));
    auto* pageLayout = new QVBoxLayout(w.hiddenPage);
    pageLayout->addWidget(new QSlider(Qt::Horizontal));
    pageLayout->addWidget(new QScrollBar(Qt::Horizontal));
    pageLayout->addWidget(new QDial);
    w.stack->addWidget(shownPage);
    w.stack->addWidget(w.hiddenPage);
    w.main->show();
    QApplication::setActiveWindow(w.main);
    return w;
}

std::vector<QWidget*> ChildrenOf(const VARIANT& children)
{
    std::vector<QWidget*> widgets;
    if (children.vt != (VT_ARRAY | VT_UI8) || children.parray == nullptr || children.parray->cDims != 1)
        return widgets;
    const auto* pointers = static_cast<const ULONGLONG*>(children.parray->pvData);
    for (ULONG i = 0; i < children.parray->rgsabound[0].cElements; ++i)
        widgets.push_back(reinterpret_cast<QWidget*>(static_cast<uintptr_t>(pointers[i])));
    return widgets;
}

// The host's side: loads the proxy, lets the GUI thread go and asks at once. Returns the exit code.
int Host(const char* proxyPath, const Widgets& w, const std::vector<QWidget*> (&expected)[3], QSemaphore& guiBusy)
{
    void* proxy = dlopen(proxyPath, RTLD_NOW | RTLD_LOCAL);
    auto getModuleIntf = proxy ? reinterpret_cast<HRESULT (*)(IUnknown**)>(dlsym(proxy, "GetModuleIntf")) : nullptr;
    auto destroyArray = proxy ? reinterpret_cast<HRESULT (*)(SAFEARRAY*)>(dlsym(proxy, "SafeArrayDestroy")) : nullptr;
    IUnknown* moduleIntf = nullptr;
    IrkQtProxyModule* module = nullptr;
    IUnknown* manager = nullptr;
    IrkQtWidgetsHelper* helper = nullptr;
    const bool loaded = getModuleIntf && destroyArray && SUCCEEDED(getModuleIntf(&moduleIntf)) &&
                        SUCCEEDED(moduleIntf->QueryInterface(IrkQtProxyModule::iid, reinterpret_cast<void**>(&module))) &&
                        SUCCEEDED(module->GetObjectsManager(&manager)) &&
                        SUCCEEDED(manager->QueryInterface(IrkQtWidgetsHelper::iid, reinterpret_cast<void**>(&helper)));
    guiBusy.release();
    if (!loaded) {
        std::printf("the proxy could not be loaded: %s\n", proxy ? "no widgets helper" : dlerror());
        return 2;
    }

    int differences = 0;
    const auto differ = [&differences](const std::string& what) {
        std::printf("%s\n", what.c_str());
        ++differences;
    };
    QWidget* const parents[] = {w.central, w.stack, w.hiddenPage};
    const char* const names[] = {"central widget", "stacked widget", "hidden page"};
    for (int i = 0; i < 3; ++i) {
        VARIANT children;
        children.vt = VT_EMPTY;
        const LONG stored = helper->GetChildWidgets(parents[i], &children);
        const std::vector<QWidget*> got = ChildrenOf(children);
        if (stored != kRkTrue16 || got != expected[i])
            differ(std::string(names[i]) + ": " + std::to_string(got.size()) + " children instead of " +
                   std::to_string(expected[i].size()));
        if (children.vt == (VT_ARRAY | VT_UI8))
            destroyArray(children.parray);
    }
    HWND handle = nullptr;
    QWidget* found = nullptr;
    if (FAILED(helper->GetWindowHandle(w.edit, &handle)) || FAILED(helper->FindWidget(handle, &found)) ||
        found != w.main)
        differ("the line edit's window is not the main window's");
    if (helper->SetFocus(w.edit, VARIANT_TRUE) != S_OK)
        differ("SetFocus failed");
    std::atomic<bool> focused{false};
    QMetaObject::invokeMethod(w.edit, [&] { focused = w.edit->hasFocus(); }, Qt::BlockingQueuedConnection);
    if (!focused)
        differ("the line edit has no focus");

    helper->Release();
    manager->Release();
    module->Release();
    moduleIntf->Release();
    return differences == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <proxy library>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Widgets widgets = Build();
    const std::vector<QWidget*> expected[] = {EmbeddedChildren(widgets.central), EmbeddedChildren(widgets.stack),
                                              EmbeddedChildren(widgets.hiddenPage)};
    int result = 2;
    std::thread host;
    QSemaphore guiBusy;
    // From inside the event loop: the GUI thread is running when the proxy arrives, but busy.
    QMetaObject::invokeMethod(
        &app,
        [&] {
            host = std::thread([&] {
                result = Host(argv[1], widgets, expected, guiBusy);
                QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
            });
            guiBusy.acquire();
        },
        Qt::QueuedConnection);
    QApplication::exec();
    host.join();
    delete widgets.main;
    std::fflush(stdout);
    return result;
}
