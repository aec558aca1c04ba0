#include "helpers/controlhelpers.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>

#include "qtutils/controlfacts.h"
#include "qtutils/dateconv.h"
#include "helpers/helperargs.h"
#include "qtutils/nativewindow.h"
#include "qtutils/widgetthread.h"

namespace {

// The menu that a control shows as its own: the first child menu. A menu's child menus are its
// submenus, not its own menu; a menu bar's titled child menus are its entries, so only an untitled one
// that is not a separator counts there.
QMenu* FindChildMenu(QObject* object)
{
    if (qobject_cast<QMenu*>(object) != nullptr)
        return nullptr;
    const bool menuBar = qobject_cast<QMenuBar*>(object) != nullptr;
    for (QObject* child : object->children()) {
        auto* menu = qobject_cast<QMenu*>(child);
        if (menu == nullptr)
            continue;
        if (!menuBar || (menu->title().isEmpty() && !menu->menuAction()->isSeparator()))
            return menu;
    }
    return nullptr;
}

// The first direct child that is a table view: the grid of days inside a calendar.
QTableView* FindTableViewChild(QObject* object)
{
    for (QObject* child : object->children())
        if (auto* table = qobject_cast<QTableView*>(child))
            return table;
    return nullptr;
}

// The clickable part of a check box or radio button as the widget's style draws it, in native-window
// coordinates, with the low 32 bits of that window's handle (0 without one: then button coordinates).
// E_FAIL, the outputs untouched, for a button that is not on screen.
template <class Button>
HRESULT GetButtonClickRect(QWidget* object, QStyle::SubElement element, bool styleSeesWidget, LONG* window,
                           int* x, int* y, int* width, int* height)
{
    Button* button = nullptr;
    const HRESULT hr = CheckControl(object, button, window, x, y, width, height);
    if (FAILED(hr))
        return hr;
    if (!IsOnScreen(button))
        return E_FAIL;
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect rect = button->style()->subElementRect(element, &option, styleSeesWidget ? button : nullptr);
    WriteRect(rect, x, y, width, height);
    QPoint corner(*x, *y);
    const HWND handle = MapToNativeWindow(button, corner);
    *x = corner.x();
    *y = corner.y();
    *window = WindowHandle32(reinterpret_cast<uintptr_t>(handle));
    return S_OK;
}

// One of the calendar's dates as a DATE; -1.0 for a day that has none.
HRESULT GetCalendarDate(QCalendarWidget* object, QDate (QCalendarWidget::*getter)() const, DATE* date)
{
    return ReadControl<QCalendarWidget>(object, date, [getter](QCalendarWidget* calendar) {
        return QDateToVariantTime((calendar->*getter)());
    });
}

}  // namespace

// ---- Any widget ----------------------------------------------------------------------------------------

HRESULT CrkQtControlHelper::GetChildMenu(QObject* object, QMenu** menu)
{
    if (menu == nullptr)
        return E_POINTER;
    *menu = nullptr;
    if (object == nullptr)
        return E_INVALIDARG;
    *menu = FindChildMenu(object);
    return S_OK;
}

HRESULT CrkQtControlHelper::GetParentWidget(QWidget* object, QWidget** parent)
{
    if (parent == nullptr)
        return E_POINTER;
    *parent = nullptr;
    QWidget* widget = nullptr;
    const HRESULT hr = CheckControl(object, widget);
    if (SUCCEEDED(hr))
        *parent = widget->parentWidget();
    return hr;
}

HRESULT CrkQtControlHelper::IsEnabled(QWidget* object, VARIANT_BOOL* enabled)
{
    return ReadControl(object, enabled, &QWidget::isEnabled);
}

HRESULT CrkQtControlHelper::IsPointVisible(QWidget* object, QWidget* relativeTo, int x, int y, VARIANT_BOOL* visible)
{
    QWidget* widget = nullptr;
    const HRESULT hr = CheckControl(object, widget, visible);
    if (FAILED(hr))
        return hr;
    if (relativeTo != nullptr && qobject_cast<QWidget*>(relativeTo) == nullptr)
        return E_INVALIDARG;
    *visible = ToVariantBool(IsPointInVisibleRegion(widget, MapFromOuterFrame(widget, relativeTo, QPoint(x, y))));
    return S_OK;
}

// ---- Check box -----------------------------------------------------------------------------------------

HRESULT CrkQtCheckBoxHelper::SetCheckState(QWidget* object, int state)
{
    QCheckBox* box = nullptr;
    const HRESULT hr = CheckControl(object, box);
    if (FAILED(hr))
        return hr;
    const auto qtState = static_cast<Qt::CheckState>(ToQtCheckState(state));
    return RunOnWidgetThread(box, [box, qtState] { box->setCheckState(qtState); });
}

HRESULT CrkQtCheckBoxHelper::GetCheckState(QCheckBox* object, int* state)
{
    QCheckBox* box = nullptr;
    const HRESULT hr = CheckControl(object, box, state);
    if (FAILED(hr))
        return hr;
    *state = ToHostCheckState(box->checkState());
    return *state != -1 ? S_OK : E_FAIL;
}

HRESULT CrkQtCheckBoxHelper::IsTristate(QCheckBox* object, VARIANT_BOOL* tristate)
{
    return ReadControl(object, tristate, &QCheckBox::isTristate);
}

HRESULT CrkQtCheckBoxHelper::GetClickRect(QWidget* button, int, LONG* window, int* x, int* y, int* width,
                                          int* height)
{
    return GetButtonClickRect<QCheckBox>(button, QStyle::SE_CheckBoxClickRect, true, window, x, y, width, height);
}

// ---- Radio button --------------------------------------------------------------------------------------

HRESULT CrkQtRadioButtonHelper::IsChecked(QAbstractButton* object, VARIANT_BOOL* checked)
{
    return ReadControl(object, checked, &QAbstractButton::isChecked);
}

// The style is not shown the radio button itself: the rectangle is the style's default for the option.
HRESULT CrkQtRadioButtonHelper::GetClickRect(QWidget* button, int, LONG* window, int* x, int* y, int* width,
                                             int* height)
{
    return GetButtonClickRect<QAbstractButton>(button, QStyle::SE_RadioButtonClickRect, false, window, x, y, width, height);
}

// ---- Calendar ------------------------------------------------------------------------------------------

HRESULT CrkQtCalendarWidgetHelper::SetSelectedDate(QWidget* object, DATE date)
{
    QCalendarWidget* calendar = nullptr;
    const HRESULT hr = CheckControl(object, calendar);
    if (FAILED(hr))
        return hr;
    const QDate day = VariantTimeToQDate(date);
    if (!day.isValid())
        return E_INVALIDARG;
    // The calendar keeps the day within its own range.
    return RunOnWidgetThread(calendar, [calendar, day] { calendar->setSelectedDate(day); });
}

HRESULT CrkQtCalendarWidgetHelper::GetSelectedDate(QCalendarWidget* calendar, DATE* date)
{
    return GetCalendarDate(calendar, &QCalendarWidget::selectedDate, date);
}

HRESULT CrkQtCalendarWidgetHelper::GetMinimumDate(QCalendarWidget* calendar, DATE* date)
{
    return GetCalendarDate(calendar, &QCalendarWidget::minimumDate, date);
}

HRESULT CrkQtCalendarWidgetHelper::GetMaximumDate(QCalendarWidget* calendar, DATE* date)
{
    return GetCalendarDate(calendar, &QCalendarWidget::maximumDate, date);
}

// The view port of the grid of days; every kind gives it.
HRESULT CrkQtCalendarWidgetHelper::GetViewPort(QWidget* object, int, QWidget** viewport)
{
    if (viewport != nullptr)
        *viewport = nullptr;
    if (const HRESULT hr = CheckClass<QCalendarWidget>(object, viewport); FAILED(hr))
        return hr;
    QTableView* grid = FindTableViewChild(object);
    if (grid == nullptr)
        return E_FAIL;
    *viewport = grid->viewport();
    return S_OK;
}
