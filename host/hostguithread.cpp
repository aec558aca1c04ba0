/*
 * Runs a function on the Qt application's thread and waits for it; a blocking queued call made
 * from that same thread would deadlock, so it is called directly instead.
 */
#include "hostguithread.h"

#include <QCoreApplication>
#include <QThread>

void RunOnGuiThread(const std::function<void()>& function)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        function();
        return;
    }
    QMetaObject::invokeMethod(app, function, Qt::BlockingQueuedConnection);
}
