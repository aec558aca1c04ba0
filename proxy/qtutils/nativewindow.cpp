#include "qtutils/nativewindow.h"

#include <QRegion>
#include <QWidget>

#include "qtutils/qtapplication.h"
#include "winuser.h"

bool GetWindowLeftBorder(HWND window, int* border)
{
    RECT windowRect = {}, clientRect = {};
    if (window == nullptr || !GetWindowRect(window, &windowRect) || !GetClientRect(window, &clientRect))
        return false;
    *border = ((windowRect.right - windowRect.left) - clientRect.right) / 2;
    return true;
}

QPoint GetNativeFrameOffset(QWidget* native, HWND window)
{
    const QRect client = native->geometry();
    const QRect frame = native->frameGeometry();
    QPoint offset(client.left() - frame.left(), client.top() - frame.top());
    // From Qt 5.12 on the left border is taken from the native window itself, as the window system
    // draws it.
    WORD major = 0, minor = 0;
    GetQtCoreVersion(&major, &minor, nullptr);
    int border = 0;
    if ((major > 5 || (major == 5 && minor >= 12)) && GetWindowLeftBorder(window, &border))
        offset.setX(border);
    return offset;
}

bool IsOnScreen(const QWidget* widget)
{
    return widget != nullptr && widget->isVisible();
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

QWidget* NativeWidgetOf(QWidget* widget)
{
    const HWND window = NativeWindowOf(widget);
    return window != nullptr ? QWidget::find(reinterpret_cast<WId>(window)) : nullptr;
}

HWND MapToNativeWindow(QWidget* widget, QPoint& point)
{
    QWidget* native = NativeWidgetOf(widget);
    if (native == nullptr)
        return nullptr;
    const HWND handle = NativeWindowOf(widget);
    if (native != widget)
        point = native->mapFromGlobal(widget->mapToGlobal(point)) + GetNativeFrameOffset(native, handle);
    return handle;
}

QRect MapRectToNativeWindow(QWidget* widget, const QRect& rect)
{
    QPoint corner = rect.topLeft();
    MapToNativeWindow(widget, corner);
    return QRect(corner, rect.size());
}

QPoint MapFromOuterFrame(QWidget* widget, QWidget* relativeTo, const QPoint& point)
{
    if (relativeTo == nullptr || relativeTo == widget)
        return point;
    const QPoint frameToClient = relativeTo->frameGeometry().topLeft() - relativeTo->geometry().topLeft();
    // QWidget::mapFrom walks up to relativeTo and fails on a widget that is not an ancestor; any other
    // widget is reached through the screen.
    const QPoint mapped = relativeTo->isAncestorOf(widget) ? widget->mapFrom(relativeTo, point)
                                                           : widget->mapFromGlobal(relativeTo->mapToGlobal(point));
    return mapped + frameToClient;
}

bool IsPointInVisibleRegion(QWidget* widget, const QPoint& point)
{
    return widget->visibleRegion().contains(point);
}

bool IsRectCentreVisible(QWidget* widget, int x, int y, int width, int height)
{
    return IsPointInVisibleRegion(widget, QPoint(x + width / 2, y + height / 2));
}

bool IsWidgetAt(QWidget* widget, const QPoint& point)
{
    QWidget* native = NativeWidgetOf(widget);
    if (native == nullptr)
        return false;
    if (native == widget)
        return widget->rect().contains(point) && widget->childAt(point) == nullptr;
    // childAt takes the native widget's client coordinates: no frame offset here.
    return native->childAt(widget->mapTo(native, point)) == widget;
}
