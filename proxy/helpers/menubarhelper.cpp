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

HRESULT CrkQtMenuBarHelper::IsActionOnBar(QWidget* widget, int index, VARIANT_BOOL* onBar)
{
    QMenuBar* bar = nullptr;
    if (const HRESULT hr = CheckControl(widget, bar, onBar); FAILED(hr))
        return hr;
    MenuBarPlace place;
    const HRESULT hr = LocateMenuBarAction(bar, index, &place);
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

HRESULT CrkQtMenuBarHelper::GetActionRect(QWidget* widget, VARIANT_BOOL screen, int index, int* x, int* y,
                                          int* width, int* height)
{
    QMenuBar* bar = nullptr;
    if (const HRESULT hr = CheckControl(widget, bar, x, y, width, height); FAILED(hr))
        return hr;
    QAction* action = ActionAtIndex(bar, index);
    if (action == nullptr)
        return E_FAIL;
    MenuBarPlace place;
    if (const HRESULT hr = LocateMenuBarAction(bar, index, &place); FAILED(hr))
        return hr;

    QRect rect;
    QWidget* frame = bar;
    HRESULT hr = S_OK;
    if (place.onBar) {
        if (!IsOnScreen(bar))
            return E_FAIL;
        hr = ComputeMenuBarActionRect(bar, action, &rect);
    } else {
        // An entry in the extension menu has a place only while that menu is open.
        QMenu* menu = place.extension->menu();
        if (menu == nullptr || !IsOnScreen(menu))
            return E_FAIL;
        struct Geometry {
            QMenu* menu;
            QAction* action;
            QRect rect{};
        } geometry{menu, action};
        hr = RunOnWidgetThread(menu, [](void* data) {
            auto* record = static_cast<Geometry*>(data);
            record->rect = record->menu->actionGeometry(record->action);
        }, &geometry);
        rect = geometry.rect;
        frame = menu;
    }
    if (FAILED(hr))
        return hr;
    const QPoint corner = screen != 0 ? frame->mapToGlobal(rect.topLeft()) : rect.topLeft();
    WriteRect(QRect(corner, rect.size()), x, y, width, height);
    return S_OK;
}

HRESULT CrkQtMenuBarHelper::GetWindowHandle(QWidget* widget, int index, int* window)
{
    if (window != nullptr)
        *window = 0;
    QMenuBar* bar = nullptr;
    if (const HRESULT hr = CheckControl(widget, bar, window); FAILED(hr))
        return hr;
    MenuBarPlace place;
    if (const HRESULT hr = LocateMenuBarAction(bar, index, &place); FAILED(hr))
        return hr;
    if (place.onBar) {
        if (bar->testAttribute(Qt::WA_WState_Visible))
            *window = WindowHandle32(bar->effectiveWinId());
        return S_OK;
    }
    const QMenu* menu = place.extension->menu();
    if (menu == nullptr)
        return E_FAIL;
    *window = WindowHandle32(menu->effectiveWinId());
    return S_OK;
}
