#include "events/listwidgetlistener.h"

#include <QListView>

#include "atl/atlvariant.h"
#include "qtutils/itemids.h"

void CQListWidgetListener::Attach()
{
    CQObjectListener::Attach();
    Connect(SIGNAL(clicked(QModelIndex)), SLOT(handleClicked(QModelIndex)));
    Connect(SIGNAL(doubleClicked(QModelIndex)), SLOT(handleDoubleClicked(QModelIndex)));
}

void CQListWidgetListener::handleClicked(const QModelIndex& index)
{
    Report(index, nullptr);
}

void CQListWidgetListener::handleDoubleClicked(const QModelIndex& index)
{
    Report(index, QtEventExtra_DoubleClick);
}

void CQListWidgetListener::Report(const QModelIndex& index, void* extra)
{
    auto* list = qobject_cast<QListView*>(m_watched);
    if (list == nullptr)
        return;
    ATL::CComVariant row;
    ListIndexId(list, index, &row);
    FireEvent(&QtEvent_ListItemClicked, row, extra);
}
