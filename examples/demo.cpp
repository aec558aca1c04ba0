// The demo: the sample application runs with the proxy library loaded by the test host, which prints
// the widget tree as the host sees it. Headless (offscreen) unless a display is available, in which case
// the window stays open until it is closed.
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>
#include <QTimer>

#include "atl/atlcom.h"
#include "hostproxysession.h"
#include "propertyvalues.h"
#include "samplewindow.h"
#include "widgettree.h"

namespace {

class CDemoModule : public ATL::CAtlModuleT<CDemoModule> {};
CDemoModule _AtlModule;

bool HasDisplay() { return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"); }

// The host's part, on its own thread: load the proxy, print, unload.
int RunHost()
{
    CHostProxySession session;
    if (FAILED(session.Start())) {
        std::fprintf(stderr, "demo: %s\n", session.Error().c_str());
        return 1;
    }
    HRESULT hr = PrintWidgetTree(session, stdout);
    if (SUCCEEDED(hr))
        hr = PrintPropertyValues(session, stdout);
    std::fflush(stdout);
    session.Stop();
    if (FAILED(hr)) {
        std::fprintf(stderr, "demo: printing the widget tree failed: 0x%08X\n", static_cast<unsigned>(hr));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !HasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    const bool headless = QApplication::platformName() == QLatin1String("offscreen");

    QMainWindow* window = CreateSampleWindow();
    window->show();
    // Show every tab page once: a widget that has never been shown has no window yet, so the host cannot
    // reach it on its GUI thread to list its children.
    if (auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabs"))) {
        for (int i = tabs->count() - 1; i >= 0; --i)
            tabs->setCurrentIndex(i);
    }

    int hostResult = 1;
    std::thread host;
    QTimer::singleShot(0, [&] {
        host = std::thread([&] {
            hostResult = RunHost();
            if (headless || hostResult != 0)
                QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        });
    });
    QApplication::exec();
    if (host.joinable())
        host.join();
    delete window;
    return hostResult;
}
