#include "helpers/tabhelpers.h"

#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "qtutils/controlfacts.h"
#include "helpers/helperargs.h"
#include "qtutils/mnemonic.h"
#include "qtutils/nativewindow.h"
#include "qtutils/widgetthread.h"
#include "qtutils/qtstrings.h"

// ---- Tool button --------------------------------------------------------------------------------------

// A member that a base class declares is read with the tool button named, so its class rule stays.

HRESULT CrkQtToolButtonHelper::GetText(QToolButton* button, BSTR* text)
{
    return ReadControl<QToolButton>(button, text, &QToolButton::text);  // accelerator marks kept
}

HRESULT CrkQtToolButtonHelper::IsEnabled(QToolButton* button, VARIANT_BOOL* enabled)
{
    return ReadControl<QToolButton>(button, enabled, &QToolButton::isEnabled);
}

HRESULT CrkQtToolButtonHelper::IsChecked(QToolButton* object, VARIANT_BOOL* checked)
{
    return ReadControl<QToolButton>(object, checked,
                                    [](QToolButton* button) { return button->isCheckable() && button->isChecked(); });
}

HRESULT CrkQtToolButtonHelper::IsCheckable(QToolButton* button, VARIANT_BOOL* checkable)
{
    return ReadControl<QToolButton>(button, checkable, &QToolButton::isCheckable);
}

HRESULT CrkQtToolButtonHelper::IsVisible(QToolButton* object, VARIANT_BOOL* visible)
{
    return ReadControl<QToolButton>(object, visible,
                                    [](QToolButton* button) { return button->testAttribute(Qt::WA_WState_Visible); });
}

HRESULT CrkQtToolButtonHelper::HasMenu(QToolButton* object, VARIANT_BOOL* hasMenu)
{
    return ReadControl<QToolButton>(object, hasMenu, [](QToolButton* button) { return button->menu() != nullptr; });
}

// ---- Tab widget ---------------------------------------------------------------------------------------

namespace {

bool HasTab(const QTabWidget* tabs, int index)
{
    return index >= 0 && index < tabs->count();
}

}  // namespace

HRESULT CrkQtTabWidgetHelper::GetCount(QTabWidget* tabs, int* count)
{
    return ReadControl(tabs, count, &QTabWidget::count);
}

HRESULT CrkQtTabWidgetHelper::GetCurrentIndex(QTabWidget* tabs, int* index)
{
    return ReadControl(tabs, index, &QTabWidget::currentIndex);
}

// No tab: the empty text, as Qt answers.
HRESULT CrkQtTabWidgetHelper::GetTabText(QTabWidget* object, int index, BSTR* text)
{
    return ReadControl<QTabWidget>(object, text,
                                   [index](QTabWidget* tabs) { return StripMnemonic(tabs->tabText(index)); });
}

// The tab bar, the tab and whether it is on screen are found on the GUI thread with the rectangle, which
// is mapped there into the native window: tabs may be removed, and the widget deleted, while the call
// waits.
HRESULT CrkQtTabWidgetHelper::GetTabRect(QTabWidget* tabs, int index, int* x, int* y, int* width, int* height)
{
    if (const HRESULT hr = CheckClass<QTabWidget>(tabs, x, y, width, height); FAILED(hr))
        return hr;
    *x = 0;
    *y = 0;
    *width = -1;
    *height = -1;
    QRect rect;
    const HRESULT hr = RunOnWidgetThread(tabs, [tabs, index, &rect] {
        QTabBar* bar = FirstChildTabBar(tabs);
        if (bar == nullptr || !HasTab(tabs, index) || !IsOnScreen(bar))
            return false;
        rect = MapRectToNativeWindow(bar, bar->tabRect(index));
        return true;
    });
    if (SUCCEEDED(hr))
        WriteRect(rect, x, y, width, height);
    return hr;
}

HRESULT CrkQtTabWidgetHelper::SelectTab(QTabWidget* tabs, int index, VARIANT_BOOL* selected)
{
    if (const HRESULT hr = CheckClass<QTabWidget>(tabs, selected); FAILED(hr))
        return hr;
    *selected = VARIANT_FALSE;
    const QTabBar* bar = FirstChildTabBar(tabs);
    if (bar == nullptr || !HasTab(tabs, index))
        return E_FAIL;
    // The current tab, shown whole, needs nothing.
    if (tabs->currentIndex() == index && bar->width() >= bar->tabRect(index).width())
        return S_OK;
    // Only while the bar scrolls its tabs (its first tool button child is a scroll button) may the tab
    // be out of sight; otherwise the caller clicks it at its rectangle.
    const QToolButton* scroll = FirstChildToolButton(bar);
    if (scroll == nullptr || !scroll->testAttribute(Qt::WA_WState_Visible))
        return S_OK;
    // The tab may have gone while the call waited.
    const HRESULT hr = RunOnWidgetThread(tabs, [tabs, index] {
        if (!HasTab(tabs, index))
            return false;
        tabs->setCurrentIndex(index);
        return true;
    });
    if (SUCCEEDED(hr))
        *selected = VARIANT_TRUE;
    return hr;
}

HRESULT CrkQtTabWidgetHelper::IsTabEnabled(QTabWidget* object, int index, VARIANT_BOOL* enabled)
{
    return ReadControl<QTabWidget>(object, enabled, [index](QTabWidget* tabs) { return tabs->isTabEnabled(index); });
}

HRESULT CrkQtTabWidgetHelper::GetViewPort(QWidget* control, int kind, QWidget** viewport)
{
    if (const HRESULT hr = CheckClass<QTabWidget>(control, viewport); FAILED(hr))
        return hr;
    *viewport = nullptr;
    if (kind != 0)
        return E_FAIL;
    *viewport = FirstChildTabBar(control);
    return S_OK;
}
