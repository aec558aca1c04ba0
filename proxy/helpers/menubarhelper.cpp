#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "helpers/actionpaths.h"
#include "qtutils/controlfacts.h"
#include "helpers/helperargs.h"
#include "helpers/menubarlayout.h"
#include "helpers/menuhelpers.h"
#include "qtutils/nativewindow.h"
#include "qtutils/qtstrings.h"
#include "qtutils/widgetthread.h"

HRESULT CrkQtMenuBarHelper::FindMenuByTitle(QWidget* object, BSTR title, QMenu** menu)
{
    return ReadControl<QWidget>(object, menu, [title](QWidget* widget) -> QMenu* {
        const QString text = BSTRToQString(title);
        for (QObject* child : widget->children()) {
            auto* candidate = qobject_cast<QMenu*>(child);
            if (candidate != nullptr && candidate->title() == text)
                return candidate;
        }
        return nullptr;
    });
}

// The entry's place, found on the bar's GUI thread; each call below does all its work on the bar there.
HRESULT CrkQtMenuBarHelper::IsActionOnBar(QWidget* widget, int index, VARIANT_BOOL* onBar)
{
    QMenuBar* bar = nullptr;
    if (const HRESULT hr = CheckControl(widget, bar, onBar); FAILED(hr))
        return hr;
    MenuBarPlace place;
    const HRESULT hr = RunOnWidgetThread(bar, [bar, index, &place] { return LocateMenuBarAction(bar, index, &place); });
    if (SUCCEEDED(hr))
        *onBar = ToVariantBool(place.onBar);
    return hr;
}

HRESULT CrkQtMenuBarHelper::GetViewPort(QWidget* widget, int, QWidget** viewport)
{
    if (const HRESULT hr = CheckClass<QMenuBar>(widget, viewport); FAILED(hr))
        return hr;
    *viewport = FirstChildToolButton(widget);
    return *viewport != nullptr ? S_OK : E_FAIL;
}

// An entry on the bar has the rectangle of the bar's layout, one in the extension menu its rectangle in
// that menu, which it has only while the menu is open; in the coordinates of the bar or the menu, or of
// the screen.
HRESULT CrkQtMenuBarHelper::GetActionRect(QWidget* widget, VARIANT_BOOL screen, int index, int* x, int* y,
                                          int* width, int* height)
{
    QMenuBar* bar = nullptr;
    if (const HRESULT hr = CheckControl(widget, bar, x, y, width, height); FAILED(hr))
        return hr;
    QRect rect;
    const HRESULT hr = RunOnWidgetThread(bar, [bar, index, screen, &rect] {
        MenuBarPlace place;
        if (!LocateMenuBarAction(bar, index, &place))
            return false;
        QWidget* frame = bar;
        if (place.onBar) {
            if (!IsOnScreen(bar))
                return false;
            rect = LayOutMenuBar(bar).at(index);
        } else {
            QMenu* menu = place.extension->menu();
            if (menu == nullptr || !IsOnScreen(menu))
                return false;
            rect = menu->actionGeometry(ActionAtIndex(bar, index));
            frame = menu;
        }
        if (screen != 0)
            rect.moveTopLeft(frame->mapToGlobal(rect.topLeft()));
        return true;
    });
    if (SUCCEEDED(hr))
        WriteRect(rect, x, y, width, height);
    return hr;
}

HRESULT CrkQtMenuBarHelper::GetWindowHandle(QWidget* widget, int index, int* window)
{
    if (window != nullptr)
        *window = 0;
    QMenuBar* bar = nullptr;
    if (const HRESULT hr = CheckControl(widget, bar, window); FAILED(hr))
        return hr;
    WId handle = 0;
    const HRESULT hr = RunOnWidgetThread(bar, [bar, index, &handle] {
        MenuBarPlace place;
        if (!LocateMenuBarAction(bar, index, &place))
            return false;
        if (place.onBar) {
            handle = bar->testAttribute(Qt::WA_WState_Visible) ? bar->effectiveWinId() : 0;
            return true;
        }
        const QMenu* menu = place.extension->menu();
        handle = menu != nullptr ? menu->effectiveWinId() : 0;
        return menu != nullptr;
    });
    if (SUCCEEDED(hr))
        *window = WindowHandle32(handle);
    return hr;
}
