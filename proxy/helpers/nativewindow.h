// Rectangles for the host are given relative to the outer frame of the native window that hosts the
// control (for a top-level window, the corner of its title bar); a widget that owns its native window
// reports its own client coordinates.
//
// Threading: reads Qt geometry on the calling thread, like the host's other reads.
#pragma once

#include <QPoint>

#include "wintypes.h"

class QWidget;

// The native window that hosts the widget: its own, or its nearest native ancestor's. A widget that was
// never shown has no window of its own yet but lives in its ancestor's all the same. Only reads ids,
// never creates a window (that may happen only on the widget's own thread). Null for a null widget or
// one without a native ancestor.
HWND NativeWindowOf(QWidget* widget);
// Converts point, given in the widget's coordinates, into the coordinates of the native window that
// hosts it, and returns that window's handle. Null handle (point unchanged) for a null widget or one
// without a native window.
HWND MapToNativeWindow(QWidget* widget, QPoint& point);
// Where the native widget's client area lies inside its outer frame.
QPoint GetNativeFrameOffset(QWidget* native, HWND window);
