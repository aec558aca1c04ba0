#include "helpers/itemviewhelpers.h"

#include <QAbstractItemView>

#include "qtutils/controlfacts.h"
#include "helpers/helperargs.h"
#include "qtutils/widgetthread.h"

HRESULT CrkQtItemViewHelper::GetSelectionMode(QWidget* object, int* mode)
{
    return ReadControl<QAbstractItemView>(object, mode, [](QAbstractItemView* view) {
        return ToHostSelectionMode(view->selectionMode());
    });
}

HRESULT CrkQtItemViewHelper::SelectAllOnGuiThread(QWidget* object, bool all)
{
    QAbstractItemView* view = nullptr;
    const HRESULT hr = CheckControl(object, view);
    if (FAILED(hr))
        return hr;
    // selectAll is virtual: the view's own rules (a single-selection list selects nothing) decide.
    return RunOnWidgetThread(view, [view, all] { all ? view->selectAll() : view->clearSelection(); });
}

HRESULT CrkQtItemViewHelper::GetOwnViewPort(QWidget* object, int kind, QWidget** viewport)
{
    if (viewport == nullptr)
        return E_POINTER;
    *viewport = nullptr;
    QAbstractScrollArea* area = qobject_cast<QAbstractScrollArea*>(object);
    if (area == nullptr || kind != 0)
        return E_INVALIDARG;
    *viewport = area->viewport();
    return S_OK;
}
