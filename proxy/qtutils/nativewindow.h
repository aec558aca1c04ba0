// Rectangles for the host are given relative to the outer frame of the native window that hosts the
// control (for a top-level window, the corner of its title bar); a widget that owns its native window
// reports its own client coordinates. Points the host gives relative to a widget's outer frame come back
// the same way, and whether such a point is on screen is asked of the widget's visible region.
//
// Threading: reads Qt geometry on the thread that calls, like the host's other reads.
#pragma once

#include <QPoint>
#include <QRect>

#include "wintypes.h"

class QWidget;

// Whether the widget is on screen: it and every ancestor shown (QWidget::isVisible). Geometry is given
// only for such a widget. One that is hidden or was never shown (a hidden stacked page, a tab page never
// opened, a popup never shown) has no place of its own on screen: its layout may be stale, and mapped
// through an ancestor's window it would name a spot over whatever that window shows instead. Its
// children and values stay readable all the same.
bool IsOnScreen(const QWidget* widget);

// Converts point, given in the widget's coordinates, into the coordinates of the native window that
// hosts it, and returns that window's handle. Null handle (point unchanged) for a null widget or one
// without a native window.
HWND MapToNativeWindow(QWidget* widget, QPoint& point);
// The rectangle, given in the widget's coordinates, moved into the coordinates of the native window that
// hosts the widget (its size unchanged).
QRect MapRectToNativeWindow(QWidget* widget, const QRect& rect);
// Where the native widget's client area lies inside its outer frame.
QPoint GetNativeFrameOffset(QWidget* native, HWND window);
// The native window that hosts the widget: its own, or its nearest native ancestor's. A widget that was
// never shown has no window of its own yet but lives in its ancestor's all the same. Only reads ids,
// never creates a window (that may happen only on the widget's own thread). Null for a null widget or
// one without a native ancestor.
HWND NativeWindowOf(QWidget* widget);
// The widget that owns the native window the widget draws into (the widget itself when it owns one);
// null when there is none.
QWidget* NativeWidgetOf(QWidget* widget);
// The width of the window's left border as the window system reports it: half of what the frame adds to
// the client width. False when the window's rectangles cannot be read.
bool GetWindowLeftBorder(HWND window, int* border);

// A point given relative to the top-left corner of relativeTo's outer frame, in the widget's own
// coordinates. A null relativeTo, or the widget itself, means the point is already the widget's; a
// relativeTo that is not an ancestor is reached through screen coordinates.
QPoint MapFromOuterFrame(QWidget* widget, QWidget* relativeTo, const QPoint& point);
// Whether the point (widget coordinates) lies in the part of the widget that is not hidden.
bool IsPointInVisibleRegion(QWidget* widget, const QPoint& point);
// The same for the centre of x, y, width, height (halves truncated toward zero).
bool IsRectCentreVisible(QWidget* widget, int x, int y, int width, int height);
// Whether the widget itself (no child, sibling or parent of it) is what its native window shows at the
// point (widget coordinates). On the widget's GUI thread.
bool IsWidgetAt(QWidget* widget, const QPoint& point);
