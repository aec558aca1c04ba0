#include "events/objectthread.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include "qtutils/widgetthread.h"

HRESULT RunOnObjectThread(QObject* object, WindowContextCallback callback, void* data)
{
    if (object == nullptr || callback == nullptr)
        return E_INVALIDARG;
    QThread* owner = object->thread();
    if (owner == QThread::currentThread()) {
        callback(data);
        return S_OK;
    }
    if (object->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(object);
        if (widget->effectiveWinId() != 0)
            return RunOnWidgetThread(widget, callback, data);
    }
    // Every widget lives on the application's thread, so the main widget's window leads there too, also
    // for a widget whose window has not been created yet.
    const QCoreApplication* application = QCoreApplication::instance();
    if (application != nullptr && owner == application->thread())
        return RunOnWidgetThreadFor(object, nullptr, callback, data);
    return E_FAIL;
}

HRESULT RunOnListenerThread(DWORD threadId, WindowContextCallback callback, void* data)
{
    return RunOnThreadId(threadId, callback, data) ? S_OK : E_FAIL;
}
