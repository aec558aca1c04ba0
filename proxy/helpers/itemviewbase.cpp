#include "helpers/itemviewbase.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include "qtutils/nativewindow.h"
#include "qtutils/widgetthread.h"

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
    QAbstractItemModel* model = view->model();
    return RunOnWidgetThread(view, [model, &index, &text] { model->setData(index, text, Qt::DisplayRole); });
}

HRESULT CAbstractItemViewHelper::GetVisualRect(QAbstractItemView* view, int row, int column, QRect* rect,
                                               const QModelIndex& parent) const
{
    *rect = QRect();
    if (!IsOnScreen(view))
        return E_FAIL;
    const QModelIndex index = GetModelIndex(view, row, column, parent);
    if (!IsValidIndex(index))
        return S_OK;
    QRect visual;
    const HRESULT hr = RunOnWidgetThread(view, [view, &index, &visual] { visual = view->visualRect(index); });
    if (SUCCEEDED(hr))
        *rect = visual;
    return hr;
}

HRESULT CAbstractItemViewHelper::ScrollToIndex(QAbstractItemView* view, int row, int column,
                                               const QModelIndex& parent) const
{
    const QModelIndex index = GetModelIndex(view, row == -1 ? 0 : row, column == -1 ? 0 : column, parent);
    if (!IsValidIndex(index))
        return S_OK;
    return RunOnWidgetThread(view, [view, &index] { view->scrollTo(index, QAbstractItemView::EnsureVisible); });
}

bool CAbstractItemViewHelper::IsIndexSelected(QAbstractItemView* view, int row, int column,
                                              const QModelIndex& parent) const
{
    const QModelIndex index = GetModelIndex(view, row, column, parent);
    const QItemSelectionModel* selection = view->selectionModel();
    return IsValidIndex(index) && selection != nullptr && selection->selectedIndexes().contains(index);
}
