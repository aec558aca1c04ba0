#include "helpers/nativewindow.h"

#include <QWidget>

#include "objectmodel/qtapplication.h"
#include "winuser.h"

QPoint GetNativeFrameOffset(QWidget* native, HWND window)
{
    const QRect client = native->geometry();
    const QRect frame = native->frameGeometry();
    QPoint offset(client.left() - frame.left(), client.top() - frame.top());
    // From Qt 5.12 on the left border is taken from the native window itself (half the width the frame
    // adds), as the window system draws it.
    WORD major = 0, minor = 0;
    GetQtCoreVersion(&major, &minor, nullptr);
    RECT windowRect = {}, clientRect = {};
    if ((major > 5 || (major == 5 && minor >= 12)) && window != nullptr && GetWindowRect(window, &windowRect) &&
        GetClientRect(window, &clientRect))
        offset.setX(((windowRect.right - windowRect.left) - clientRect.right) / 2);
    return offset;
}

HWND NativeWindowOf(QWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    // effectiveWinId answers 0 for a widget that was never created, whatever its ancestors have.
    WId id = widget->effectiveWinId();
    if (id == 0) {
        const QWidget* nativeParent = widget->nativeParentWidget();
        id = nativeParent != nullptr ? nativeParent->internalWinId() : 0;
    }
    return reinterpret_cast<HWND>(id);
}

HWND MapToNativeWindow(QWidget* widget, QPoint& point)
{
    const WId window = reinterpret_cast<WId>(NativeWindowOf(widget));
    if (window == 0)
        return nullptr;
    QWidget* native = QWidget::find(window);
    if (native == nullptr)
        return nullptr;
    const HWND handle = reinterpret_cast<HWND>(window);
    if (native != widget)
        point = native->mapFromGlobal(widget->mapToGlobal(point)) + GetNativeFrameOffset(native, handle);
    return handle;
}
