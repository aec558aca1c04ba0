#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "helpers/actionpaths.h"
#include "qtutils/controlfacts.h"
#include "helpers/helperargs.h"
#include "helpers/menuhelpers.h"
#include "qtutils/nativewindow.h"
#include "qtutils/qtstrings.h"

namespace {

// A flag of the action at index. A position without an action gives E_FAIL; where the host reads
// VARIANT_FALSE after a failure, the flag is cleared before the action is looked up.
template <class Flag>
HRESULT ReadActionFlag(QWidget* menu, int index, VARIANT_BOOL* out, bool clearFirst, Flag flag)
{
    if (const HRESULT hr = CheckClass<QMenu, QMenuBar>(menu, out); FAILED(hr))
        return hr;
    if (clearFirst)
        *out = VARIANT_FALSE;
    const QAction* action = ActionAtIndex(menu, index);
    if (action == nullptr)
        return E_FAIL;
    *out = ToVariantBool(flag(*action));
    return S_OK;
}

bool IsShown(const QWidget* widget)
{
    return widget->testAttribute(Qt::WA_WState_Visible);
}

}  // namespace

HRESULT CrkQtMenuHelper::GetActionText(QWidget* menu, int index, BSTR* text)
{
    if (const HRESULT hr = CheckClass<QMenu, QMenuBar>(menu, text); FAILED(hr))
        return hr;
    const QAction* action = ActionAtIndex(menu, index);
    if (action == nullptr)
        return E_FAIL;
    *text = QStringToBSTR(ActionCaption(action));
    return S_OK;
}

HRESULT CrkQtMenuHelper::GetActionCount(QWidget* menu, int* count)
{
    if (const HRESULT hr = CheckClass<QMenu, QMenuBar>(menu, count); FAILED(hr))
        return hr;
    *count = menu->actions().size();
    return S_OK;
}

HRESULT CrkQtMenuHelper::GetSubMenu(QWidget* menu, int index, QMenu** submenu)
{
    if (const HRESULT hr = CheckClass<QMenu, QMenuBar>(menu, submenu); FAILED(hr))
        return hr;
    const QAction* action = ActionAtIndex(menu, index);
    if (action == nullptr)
        return E_FAIL;
    *submenu = action->menu();
    return S_OK;
}

HRESULT CrkQtMenuHelper::GetActionPath(QWidget* menu, int index, BSTR* path)
{
    if (const HRESULT hr = CheckClass<QMenu, QMenuBar>(menu, path); FAILED(hr))
        return hr;
    const QAction* action = ActionAtIndex(menu, index);
    if (action == nullptr)
        return E_FAIL;
    *path = QStringToBSTR(ActionPath(menu, action));
    return S_OK;
}

HRESULT CrkQtMenuHelper::GetActionIndexAt(QWidget* menu, int x, int y, int* index)
{
    if (const HRESULT hr = CheckClass<QMenu, QMenuBar>(menu, index); FAILED(hr))
        return hr;
    // Nothing lies at a point of a menu that is not on screen.
    *index = -1;
    if (!IsOnScreen(menu))
        return S_OK;
    QAction* action = nullptr;
    if (auto* popup = qobject_cast<QMenu*>(menu))
        action = popup->actionAt(QPoint(x, y));
    else
        action = static_cast<QMenuBar*>(menu)->actionAt(QPoint(x, y));
    *index = action != nullptr ? menu->actions().indexOf(action) : -1;
    return S_OK;
}

HRESULT CrkQtMenuHelper::GetOwner(QWidget* menu, QWidget** owner, VARIANT_BOOL* context)
{
    if (const HRESULT hr = CheckClass<QMenu, QMenuBar>(menu, owner, context); FAILED(hr))
        return hr;
    *owner = nullptr;
    *context = VARIANT_TRUE;
    QWidget* top = TopMenuOf(menu);
    QWidget* parent = top->parentWidget();
    QMenuBar* bar = qobject_cast<QMenuBar*>(parent);
    if (bar == nullptr) {
        bar = FindMenuBarOfMenu(top);
        if (bar != nullptr)
            parent = bar;
    }
    if (bar != nullptr) {
        // A menu that the bar shows (one of its entries, or its extension menu) is no context menu.
        const QToolButton* extension = FirstChildToolButton(bar);
        const auto* topMenu = qobject_cast<QMenu*>(top);
        const bool extensionMenu = extension != nullptr && extension->menu() == top;
        const bool entry = topMenu != nullptr && bar->actions().contains(topMenu->menuAction());
        if (extensionMenu || entry)
            *context = VARIANT_FALSE;
    }
    if (parent != nullptr) {
        *owner = parent;
    } else {
        *owner = top;  // a menu without a parent owns itself
        *context = VARIANT_FALSE;
    }
    return S_OK;
}

HRESULT CrkQtMenuHelper::IsSubMenuVisible(QWidget* menu, int index, VARIANT_BOOL* visible)
{
    return ReadActionFlag(menu, index, visible, true,
                          [](const QAction& action) { return action.menu() != nullptr && IsShown(action.menu()); });
}

HRESULT CrkQtMenuHelper::IsEnabled(QWidget* menu, int index, VARIANT_BOOL* enabled)
{
    return ReadActionFlag(menu, index, enabled, false, [](const QAction& action) { return action.isEnabled(); });
}

HRESULT CrkQtMenuHelper::IsChecked(QWidget* menu, int index, VARIANT_BOOL* checked)
{
    return ReadActionFlag(menu, index, checked, true,
                          [](const QAction& action) { return action.isCheckable() && action.isChecked(); });
}

HRESULT CrkQtMenuHelper::IsCheckable(QWidget* menu, int index, VARIANT_BOOL* checkable)
{
    return ReadActionFlag(menu, index, checkable, false,
                          [](const QAction& action) { return action.isCheckable(); });
}

HRESULT CrkQtMenuHelper::IsSeparator(QWidget* menu, int index, VARIANT_BOOL* separator)
{
    return ReadActionFlag(menu, index, separator, false,
                          [](const QAction& action) { return action.isSeparator(); });
}

HRESULT CrkQtMenuHelper::HasIcon(QWidget* menu, int index, VARIANT_BOOL* icon)
{
    return ReadActionFlag(menu, index, icon, false, [](const QAction& action) { return !action.icon().isNull(); });
}

HRESULT CrkQtMenuHelper::GetActionRect(QWidget* menu, VARIANT_BOOL screen, int index, int* x, int* y, int* width,
                                       int* height)
{
    if (const HRESULT hr = CheckClass<QMenu, QMenuBar>(menu, x, y, width, height); FAILED(hr))
        return hr;
    *x = 0;
    *y = 0;
    *width = -1;
    *height = -1;
    auto* popup = qobject_cast<QMenu*>(menu);
    if (popup == nullptr)
        return E_INVALIDARG;
    // A closed menu has no geometry the host could use.
    if (!IsOnScreen(popup))
        return E_FAIL;
    QAction* action = ActionAtIndex(popup, index);
    if (action == nullptr)
        return E_FAIL;
    const QRect rect = popup->actionGeometry(action);
    const QPoint corner = screen != 0 ? popup->mapToGlobal(rect.topLeft()) : rect.topLeft();
    WriteRect(QRect(corner, rect.size()), x, y, width, height);
    return S_OK;
}

HRESULT CrkQtMenuHelper::GetAction(QWidget* menu, int index, QAction** action)
{
    if (const HRESULT hr = CheckClass<QMenu, QMenuBar>(menu, action); FAILED(hr))
        return hr;
    *action = ActionAtIndex(menu, index);
    return *action != nullptr ? S_OK : E_FAIL;
}

HRESULT CrkQtMenuHelper::GetWindowHandle(QWidget* menu, int, int* window)
{
    if (const HRESULT hr = CheckClass<QMenu, QMenuBar>(menu, window); FAILED(hr))
        return hr;
    *window = IsShown(menu) ? WindowHandle32(menu->effectiveWinId()) : 0;
    return S_OK;
}
