/*
 * Picks the widget that represents the application in one pass over the top-level widgets. It also
 * finds the loaded Qt core module and reads its file version once per process. GetQtCoreVersion
 * depends on FindQtCoreModule.
 */
#include "qtutils/qtapplication.h"

#include <mutex>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>

#include "kernel.h"
#include "sysutils.h"

QWidget* FindMainWidget()
{
    const QWidgetList topLevel = QApplication::topLevelWidgets();
    QWidget* firstOwningWindow = nullptr;
    for (QWidget* widget : topLevel) {
        // A QMainWindow ends the search at once, while an owning window is only remembered, so a
        // later main window still wins.
        if (QMainWindow::staticMetaObject.cast(widget) != nullptr)
            return widget;
        if (firstOwningWindow == nullptr && QMenu::staticMetaObject.cast(widget) == nullptr) {
            const WId window = widget->effectiveWinId();
            // The id must map back to this same widget, which is the case only when the widget
            // owns its native window.
            if (window != 0 && QWidget::find(window) == widget)
                firstOwningWindow = widget;
        }
    }
    if (firstOwningWindow != nullptr)
        return firstOwningWindow;
    return topLevel.isEmpty() ? nullptr : topLevel.first();
}

HMODULE FindQtCoreModule()
{
    // Any QtCore function names its library; the module is already loaded, so no reference is taken.
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&qVersion), &module);
    return module;
}

void GetQtCoreVersion(WORD* major, WORD* minor, WORD* build)
{
    static std::once_flag once;
    static WORD version[3] = {0, 0, 0};
    // Concurrent first callers wait here until the version is read; if the module is not found,
    // the zeros stay for every later call.
    std::call_once(once, [] {
        if (HMODULE module = FindQtCoreModule())
            GetModuleFileVersion(module, &version[0], &version[1], &version[2], nullptr);
    });
    if (major != nullptr)
        *major = version[0];
    if (minor != nullptr)
        *minor = version[1];
    if (build != nullptr)
        *build = version[2];
}
