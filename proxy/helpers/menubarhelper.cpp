#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "helpers/actionpaths.h"
#include "helpers/controlfacts.h"
#include "helpers/helperargs.h"
#include "helpers/menubarlayout.h"
#include "helpers/menuhelpers.h"
#include "helpers/widgetthread.h"
#include "objectmodel/qtstrings.h"

HRESULT CrkQtMenuBarHelper::FindMenuByTitle(QWidget* widget, BSTR title, QMenu** menu)
{
    if (const HRESULT hr = CheckCall(widget, menu); FAILED(hr))
        return hr;
    *menu = nullptr;
    const QString text = BSTRToQString(title);
    for (QObject* child : widget->children()) {
        auto* candidate = qobject_cast<QMenu*>(child);
        if (candidate != nullptr && candidate->title() == text) {
            *menu = candidate;
            break;
        }
    }
    return S_OK;
}

HRESULT CrkQtMenuBarHelper::IsActionOnBar(QWidget* widget, int index, VARIANT_BOOL* onBar)
{
    if (const HRESULT hr = CheckCall(widget, onBar); FAILED(hr))
        return hr;
    auto* bar = qobject_cast<QMenuBar*>(widget);
    if (bar == nullptr)
        return E_INVALIDARG;
    MenuBarPlace place;
    const HRESULT hr = LocateMenuBarAction(bar, index, &place);
    if (SUCCEEDED(hr))
        *onBar = ToVariantBool(place.onBar);
    return hr;
}

HRESULT CrkQtMenuBarHelper::GetViewPort(QWidget* widget, int, QWidget** viewport)
{
    if (const HRESULT hr = CheckCall(widget, viewport); FAILED(hr))
        return hr;
    *viewport = FirstChildToolButton(widget);
    return *viewport != nullptr ? S_OK : E_FAIL;
}

HRESULT CrkQtMenuBarHelper::GetActionRect(QWidget* widget, VARIANT_BOOL screen, int index, int* x, int* y,
                                          int* width, int* height)
{
    if (const HRESULT hr = CheckCall(widget, x, y, width, height); FAILED(hr))
        return hr;
    auto* bar = qobject_cast<QMenuBar*>(widget);
    if (bar == nullptr)
        return E_INVALIDARG;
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
        hr = ComputeMenuBarActionRect(bar, action, &rect);
    } else {
        QMenu* menu = place.extension->menu();
        if (menu == nullptr)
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
    if (const HRESULT hr = CheckCall(widget, window); FAILED(hr))
        return hr;
    *window = 0;
    auto* bar = qobject_cast<QMenuBar*>(widget);
    if (bar == nullptr)
        return E_INVALIDARG;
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
