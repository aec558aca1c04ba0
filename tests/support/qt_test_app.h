// For tests that need a running QApplication: the program's main() (offscreen, Fusion; the tests run on
// the GUI thread) and a helper that runs the GUI thread's events while waiting for a condition.
// Include from exactly one source of a test program.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

// Processes the calling thread's events until `done()` holds or `timeoutMs` passed; returns done().
template <class Done>
bool ProcessEventsUntil(Done done, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return done();
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
