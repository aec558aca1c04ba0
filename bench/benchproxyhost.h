// The main() of a proxy benchmark program: this, the GUI, thread makes the QApplication (offscreen unless
// QT_QPA_PLATFORM says otherwise) and the program's widgets, an object of the class Widgets, and runs the Qt
// event loop, while a host thread loads the built proxy library through the test host's session
// (host/hostproxysession.h) and runs the benchmarks with their aims (benchaims.h). `widgets` and `session`
// point at the two while the benchmarks run.
// Include after benchaims.h, from exactly one source of a benchmark program.
#pragma once

#include <QApplication>

#include <cstdio>
#include <thread>
#include <vector>

#include "hostproxysession.h"

template <class Widgets>
int RunProxyBenchmarksFromHost(int argc, char** argv, const std::vector<BenchAim>& aims, Widgets*& widgets,
                               CHostProxySession*& session)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Widgets built;
    widgets = &built;
    int result = 1;
    std::thread host([&] {
        CHostProxySession started;
        if (started.Start() != S_OK) {
            std::fprintf(stderr, "the proxy did not start: %s\n", started.Error().c_str());
        } else {
            session = &started;
            result = RunBenchmarksWithAims(argc, argv, aims);
            session = nullptr;
            started.Stop();
        }
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    QApplication::exec();
    host.join();
    widgets = nullptr;
    return result;
}
