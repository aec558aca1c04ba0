#include "helpers/comboboxhelper.h"

#include <QAbstractItemView>
#include <QComboBox>

#include "qtutils/controlfacts.h"
#include "helpers/helperargs.h"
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

// Runs action(view, index) on the box's GUI thread with its popup list and the row's model index, both
// found there. QComboBox::view creates the list and its popup container the first time it is asked, so
// it is asked only on the box's own thread: the widgets must be born there. E_FAIL for a row without an
// item (also one that went while the call waited) or a box without a view; an action that returns
// false fails the call too.
template <class Action>
HRESULT RunOnComboItem(QComboBox* box, int row, Action&& action)
{
    return RunOnWidgetThread(box, [box, row, &action] {
        QAbstractItemView* view = box->view();
        const QModelIndex index = ComboItemIndex(box, row);
        return view != nullptr && index.isValid() && action(view, index);
    });
}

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

// Only the open popup shows its items. The view lays them out on its own thread; the rectangle is
// mapped there from its view port into the native window.
HRESULT CrkQtComboBoxHelper::GetItemRect(QComboBox* box, int index, int* x, int* y, int* width, int* height)
{
    if (const HRESULT hr = CheckClass<QComboBox>(box, x, y, width, height); FAILED(hr))
        return hr;
    QRect rect;
    const HRESULT hr = RunOnComboItem(box, index, [&rect](QAbstractItemView* view, const QModelIndex& item) {
        if (!IsOnScreen(view))
            return false;
        rect = MapRectToNativeWindow(view->viewport(), view->visualRect(item));
        return true;
    });
    if (SUCCEEDED(hr))
        WriteRect(rect, x, y, width, height);
    return hr;
}

// Only brings the item into sight in the popup list; the box's current item stays.
HRESULT CrkQtComboBoxHelper::SelectItem(QComboBox* box, int index)
{
    if (const HRESULT hr = CheckClass<QComboBox>(box); FAILED(hr))
        return hr;
    return RunOnComboItem(box, index, [](QAbstractItemView* view, const QModelIndex& item) {
        view->scrollTo(item, QAbstractItemView::EnsureVisible);
        return true;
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

// VARIANT_FALSE with the failure when the box's thread could not be asked.
HRESULT CrkQtComboBoxHelper::IsPopupVisible(QComboBox* box, VARIANT_BOOL* visible)
{
    if (const HRESULT hr = CheckClass<QComboBox>(box, visible); FAILED(hr))
        return hr;
    bool open = false;
    const HRESULT hr = IsComboPopupVisible(box, &open);
    *visible = ToVariantBool(open);
    return hr;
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
    // The list is made, and its view port read, on the box's thread.
    QWidget* found = nullptr;
    const HRESULT hr = RunOnWidgetThread(box, [box, &found] {
        QAbstractItemView* view = box->view();
        found = view != nullptr ? view->viewport() : nullptr;
        return found != nullptr;
    });
    if (SUCCEEDED(hr))
        *viewport = found;
    return hr;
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
