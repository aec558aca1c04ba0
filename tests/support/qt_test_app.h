// For tests that need a running QApplication: their program links support/qt_test_main.cpp (offscreen,
// Fusion; the tests run on the GUI thread). A helper runs the GUI thread's events while waiting for a
// condition.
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
