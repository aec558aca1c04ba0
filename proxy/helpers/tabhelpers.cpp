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

HRESULT CrkQtToolButtonHelper::GetText(QToolButton* button, BSTR* text)
{
    if (const HRESULT hr = CheckClass<QToolButton>(button, text); FAILED(hr))
        return hr;
    *text = QStringToBSTR(button->text());  // accelerator marks kept
    return S_OK;
}

HRESULT CrkQtToolButtonHelper::IsEnabled(QToolButton* button, VARIANT_BOOL* enabled)
{
    if (const HRESULT hr = CheckClass<QToolButton>(button, enabled); FAILED(hr))
        return hr;
    *enabled = ToVariantBool(button->isEnabled());
    return S_OK;
}

HRESULT CrkQtToolButtonHelper::IsChecked(QToolButton* button, VARIANT_BOOL* checked)
{
    if (const HRESULT hr = CheckClass<QToolButton>(button, checked); FAILED(hr))
        return hr;
    *checked = ToVariantBool(button->isCheckable() && button->isChecked());
    return S_OK;
}

HRESULT CrkQtToolButtonHelper::IsCheckable(QToolButton* button, VARIANT_BOOL* checkable)
{
    if (const HRESULT hr = CheckClass<QToolButton>(button, checkable); FAILED(hr))
        return hr;
    *checkable = ToVariantBool(button->isCheckable());
    return S_OK;
}

HRESULT CrkQtToolButtonHelper::IsVisible(QToolButton* button, VARIANT_BOOL* visible)
{
    if (const HRESULT hr = CheckClass<QToolButton>(button, visible); FAILED(hr))
        return hr;
    *visible = ToVariantBool(button->testAttribute(Qt::WA_WState_Visible));
    return S_OK;
}

HRESULT CrkQtToolButtonHelper::HasMenu(QToolButton* button, VARIANT_BOOL* hasMenu)
{
    if (const HRESULT hr = CheckClass<QToolButton>(button, hasMenu); FAILED(hr))
        return hr;
    *hasMenu = ToVariantBool(button->menu() != nullptr);
    return S_OK;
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
    if (const HRESULT hr = CheckClass<QTabWidget>(tabs, count); FAILED(hr))
        return hr;
    *count = tabs->count();
    return S_OK;
}

HRESULT CrkQtTabWidgetHelper::GetCurrentIndex(QTabWidget* tabs, int* index)
{
    if (const HRESULT hr = CheckClass<QTabWidget>(tabs, index); FAILED(hr))
        return hr;
    *index = tabs->currentIndex();
    return S_OK;
}

HRESULT CrkQtTabWidgetHelper::GetTabText(QTabWidget* tabs, int index, BSTR* text)
{
    if (const HRESULT hr = CheckClass<QTabWidget>(tabs, text); FAILED(hr))
        return hr;
    *text = QStringToBSTR(StripMnemonic(tabs->tabText(index)));  // no tab: the empty text, as Qt answers
    return S_OK;
}

HRESULT CrkQtTabWidgetHelper::GetTabRect(QTabWidget* tabs, int index, int* x, int* y, int* width, int* height)
{
    if (const HRESULT hr = CheckClass<QTabWidget>(tabs, x, y, width, height); FAILED(hr))
        return hr;
    *x = 0;
    *y = 0;
    *width = -1;
    *height = -1;
    QTabBar* bar = FirstChildTabBar(tabs);
    if (bar == nullptr || !HasTab(tabs, index) || !IsOnScreen(bar))
        return E_FAIL;
    // The tab bar lays its tabs out on its own thread.
    struct TabCall {
        QTabBar* bar;
        int index;
        QRect rect{};
    } call{bar, index};
    const HRESULT hr = RunOnWidgetThread(bar, [](void* data) {
        auto* record = static_cast<TabCall*>(data);
        record->rect = record->bar->tabRect(record->index);
    }, &call);
    if (FAILED(hr))
        return hr;
    QPoint corner = call.rect.topLeft();
    MapToNativeWindow(bar, corner);
    WriteRect(QRect(corner, call.rect.size()), x, y, width, height);
    return S_OK;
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
    struct Select {
        QTabWidget* tabs;
        int index;
    } call{tabs, index};
    const HRESULT hr = RunOnWidgetThread(tabs, [](void* data) {
        auto* record = static_cast<Select*>(data);
        record->tabs->setCurrentIndex(record->index);
    }, &call);
    if (SUCCEEDED(hr))
        *selected = VARIANT_TRUE;
    return hr;
}

HRESULT CrkQtTabWidgetHelper::IsTabEnabled(QTabWidget* tabs, int index, VARIANT_BOOL* enabled)
{
    if (const HRESULT hr = CheckClass<QTabWidget>(tabs, enabled); FAILED(hr))
        return hr;
    *enabled = ToVariantBool(tabs->isTabEnabled(index));
    return S_OK;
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
