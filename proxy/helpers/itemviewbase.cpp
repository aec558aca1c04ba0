#include "helpers/itemviewbase.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include "qtutils/nativewindow.h"
#include "qtutils/widgetthread.h"

CQueuedIndex::CQueuedIndex(const QModelIndex& index) : m_index(index)
{
    for (QModelIndex level = index; level.isValid(); level = level.parent())
        m_places.emplace_back(level.row(), level.column());
    std::reverse(m_places.begin(), m_places.end());
}

QModelIndex CQueuedIndex::Find(const QAbstractItemView* view) const
{
    const QAbstractItemModel* model = view->model();
    if (model == nullptr || model != m_index.model())
        return {};
    QModelIndex found;
    for (const auto& [row, column] : m_places) {
        if (!model->hasIndex(row, column, found))
            return {};
        found = model->index(row, column, found);
    }
    return found == m_index ? found : QModelIndex();
}

bool CAbstractItemViewHelper::IsValidIndex(const QModelIndex& index) const
{
    return index.row() >= 0 && index.column() >= 0 && index.model() != nullptr;
}

QModelIndex CAbstractItemViewHelper::GetModelIndex(QAbstractItemView* view, int row, int column,
                                                   const QModelIndex& parent) const
{
    QAbstractItemModel* model = view->model();
    if (model == nullptr)
        return {};
    return model->index(row, column, IsValidIndex(parent) ? parent : view->rootIndex());
}

QString CAbstractItemViewHelper::VariantToText(const QVariant& value) { return value.toString(); }

QString CAbstractItemViewHelper::GetIndexText(QAbstractItemView*, const QModelIndex& index)
{
    return VariantToText(index.data(Qt::DisplayRole));
}

QString CAbstractItemViewHelper::GetItemCaption(QAbstractItemView* view, int row, int column,
                                                const QModelIndex& parent) const
{
    const QModelIndex index = GetModelIndex(view, row, column, parent);
    return IsValidIndex(index) ? GetIndexText(view, index) : QString();
}

HRESULT CAbstractItemViewHelper::SetItemCaption(QAbstractItemView* view, int row, int column, const QString& text,
                                                const QModelIndex& parent) const
{
    const QModelIndex index = GetModelIndex(view, row, column, parent);
    if (!IsValidIndex(index))
        return E_FAIL;
    return RunOnViewIndex(view, index, [view, &text](const QModelIndex& found) {
        view->model()->setData(found, text, Qt::DisplayRole);
    });
}

HRESULT CAbstractItemViewHelper::GetVisualRect(QAbstractItemView* view, int row, int column, QRect* rect,
                                               const QModelIndex& parent, RectOrigin origin) const
{
    *rect = QRect();
    const QModelIndex index = GetModelIndex(view, row, column, parent);
    const bool valid = IsValidIndex(index);
    const CQueuedIndex queued(index);
    QRect visual;
    // The view is asked whether it is on screen with the rest, on its GUI thread.
    const HRESULT hr = RunOnWidgetThread(view, [view, valid, &queued, origin, &visual] {
        if (!IsOnScreen(view))
            return false;
        if (valid) {  // else no such cell: the null rectangle
            const QModelIndex found = queued.Find(view);
            if (!found.isValid())
                return false;
            visual = view->visualRect(found);
        }
        if (origin == RectOrigin::NativeWindow)
            visual = MapRectToNativeWindow(view->viewport(), visual);
        return true;
    });
    if (SUCCEEDED(hr))
        *rect = visual;
    return hr;
}

QModelIndex CAbstractItemViewHelper::GetScrollIndex(QAbstractItemView* view, int row, int column,
                                                    const QModelIndex& parent) const
{
    return GetModelIndex(view, row == -1 ? 0 : row, column == -1 ? 0 : column, parent);
}

HRESULT CAbstractItemViewHelper::ScrollToIndex(QAbstractItemView* view, int row, int column,
                                               const QModelIndex& parent) const
{
    const QModelIndex index = GetScrollIndex(view, row, column, parent);
    if (!IsValidIndex(index))
        return S_OK;
    return RunOnViewIndex(view, index, [view](const QModelIndex& found) {
        view->scrollTo(found, QAbstractItemView::EnsureVisible);
    });
}

// Asked of the index itself, in a time that does not grow with the selection, and answered as the
// selection model's list of selected indexes would: that list holds a selected index only while its item
// can be selected (which isSelected checks too) and is enabled.
bool CAbstractItemViewHelper::IsIndexSelected(QAbstractItemView* view, int row, int column,
                                              const QModelIndex& parent) const
{
    const QModelIndex index = GetModelIndex(view, row, column, parent);
    const QItemSelectionModel* selection = view->selectionModel();
    return IsValidIndex(index) && selection != nullptr && selection->isSelected(index) &&
           index.flags().testFlag(Qt::ItemIsEnabled);
}
