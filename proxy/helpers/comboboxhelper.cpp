#include "helpers/comboboxhelper.h"

#include <QAbstractItemView>
#include <QComboBox>

#include "qtutils/controlfacts.h"
#include "helpers/helperargs.h"
#include "helpers/itemviewbase.h"
#include "qtutils/nativewindow.h"
#include "qtutils/widgetthread.h"
#include "qtutils/qtstrings.h"

namespace {

// The model index of a row of the combo box, in the column and under the root that the box shows.
QModelIndex ComboItemIndex(QComboBox* box, int row)
{
    QAbstractItemModel* model = box->model();
    return model != nullptr ? model->index(row, box->modelColumn(), box->rootModelIndex()) : QModelIndex();
}

// The popup list of the combo box. QComboBox::view creates the list and its popup container the first
// time it is asked, so it is asked on the box's own GUI thread: the widgets must be born there.
// A failure when that call did not run (and then *view is null).
HRESULT FetchComboView(QComboBox* box, QAbstractItemView** view)
{
    struct Fetch {
        QComboBox* box;
        QAbstractItemView* view = nullptr;
    } fetch{box};
    *view = nullptr;
    const HRESULT hr = RunOnWidgetThread(box, [](void* data) {
        auto* record = static_cast<Fetch*>(data);
        record->view = record->box->view();
    }, &fetch);
    if (SUCCEEDED(hr))
        *view = fetch.view;
    return hr;
}

// The view for an item that exists: E_FAIL for a row without an item or a box without a view. The
// index is taken after the fetch, which waited for the GUI thread: one from before may name a row that
// went meanwhile.
HRESULT ViewForItem(QComboBox* box, int row, QAbstractItemView** view, QModelIndex* index)
{
    if (!ComboItemIndex(box, row).isValid())
        return E_FAIL;
    const HRESULT hr = FetchComboView(box, view);
    if (FAILED(hr))
        return hr;
    *index = ComboItemIndex(box, row);
    return *view != nullptr && index->isValid() ? S_OK : E_FAIL;
}

struct ViewCall {
    QAbstractItemView* view;
    QModelIndex index{};
    QRect rect{0, 0, -1, -1};
};

}  // namespace

HRESULT CrkQtComboBoxHelper::GetCurrentIndex(QComboBox* box, int* index)
{
    return ReadControl(box, index, &QComboBox::currentIndex);
}

// An index without an item gives the empty text, as QComboBox answers.
HRESULT CrkQtComboBoxHelper::GetItemText(QComboBox* object, int index, BSTR* text)
{
    return ReadControl<QComboBox>(object, text, [index](QComboBox* box) {
        return index == -1 ? box->currentText() : box->itemText(index);
    });
}

HRESULT CrkQtComboBoxHelper::GetItemRect(QComboBox* box, int index, int* x, int* y, int* width, int* height)
{
    if (const HRESULT hr = CheckClass<QComboBox>(box, x, y, width, height); FAILED(hr))
        return hr;
    ViewCall call{nullptr};
    if (const HRESULT hr = ViewForItem(box, index, &call.view, &call.index); FAILED(hr))
        return hr;
    // Only the open popup shows its items.
    if (!IsOnScreen(call.view))
        return E_FAIL;
    // The view lays its items out on its own thread; the rectangle is in its viewport's coordinates.
    const HRESULT hr = RunOnViewIndex(call.view, call.index, [&call](const QModelIndex& found) {
        call.rect = call.view->visualRect(found);
    });
    if (FAILED(hr))
        return hr;
    QPoint corner = call.rect.topLeft();
    MapToNativeWindow(call.view->viewport(), corner);
    WriteRect(QRect(corner, call.rect.size()), x, y, width, height);
    return S_OK;
}

HRESULT CrkQtComboBoxHelper::SelectItem(QComboBox* box, int index)
{
    if (const HRESULT hr = CheckClass<QComboBox>(box); FAILED(hr))
        return hr;
    ViewCall call{nullptr};
    if (const HRESULT hr = ViewForItem(box, index, &call.view, &call.index); FAILED(hr))
        return hr;
    // Only brings the item into sight in the popup list; the box's current item stays.
    return RunOnViewIndex(call.view, call.index, [&call](const QModelIndex& found) {
        call.view->scrollTo(found, QAbstractItemView::EnsureVisible);
    });
}

HRESULT CrkQtComboBoxHelper::ShowPopup(QComboBox* box, VARIANT_BOOL show)
{
    if (const HRESULT hr = CheckClass<QComboBox>(box); FAILED(hr))
        return hr;
    // Only VARIANT_TRUE opens; any other value closes. Both are virtual, so an application's override runs.
    if (show == VARIANT_TRUE)
        return RunOnWidgetThread(box, [](void* data) { static_cast<QComboBox*>(data)->showPopup(); }, box);
    return RunOnWidgetThread(box, [](void* data) { static_cast<QComboBox*>(data)->hidePopup(); }, box);
}

HRESULT CrkQtComboBoxHelper::IsPopupVisible(QComboBox* box, VARIANT_BOOL* visible)
{
    return ReadControl<QComboBox>(box, visible, IsComboPopupVisible);
}

HRESULT CrkQtComboBoxHelper::GetViewPort(QWidget* control, int kind, QWidget** viewport)
{
    if (viewport != nullptr)
        *viewport = nullptr;
    QComboBox* box = nullptr;
    if (const HRESULT hr = CheckControl(control, box, viewport); FAILED(hr))
        return hr;
    if (kind != 0)
        return E_FAIL;
    QAbstractItemView* view = nullptr;
    if (const HRESULT hr = FetchComboView(box, &view); FAILED(hr))
        return hr;
    if (view == nullptr)
        return E_FAIL;
    *viewport = view->viewport();
    return S_OK;
}

HRESULT CrkQtComboBoxHelper::GetItemCount(QWidget* control, int* count)
{
    QComboBox* box = nullptr;
    if (const HRESULT hr = CheckControl(control, box, count); FAILED(hr))
        return hr;
    struct Count {
        QComboBox* box;
        int count = 0;
    } call{box};
    const HRESULT hr = RunOnWidgetThread(box, [](void* data) {
        auto* record = static_cast<Count*>(data);
        record->count = record->box->count();
    }, &call);
    *count = call.count;
    return hr;
}

// A combo box selects no items.
HRESULT CrkQtComboBoxHelper::GetSelectionMode(QWidget* control, int* mode)
{
    return ReadControl<QComboBox>(control, mode,
                                  [](QComboBox*) { return ToHostSelectionMode(QAbstractItemView::NoSelection); });
}

HRESULT CrkQtComboBoxHelper::SelectAll(QWidget* control, VARIANT_BOOL)
{
    return CheckClass<QComboBox>(control);  // nothing to select in a combo box
}
