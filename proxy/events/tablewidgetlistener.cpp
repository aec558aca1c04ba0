#include "events/tablewidgetlistener.h"

#include <QTableView>

#include "atl/atlvariant.h"
#include "qtutils/itemids.h"

void CQTableWidgetListener::Attach()
{
    CQObjectListener::Attach();
    Connect(SIGNAL(clicked(QModelIndex)), SLOT(handleClicked(QModelIndex)));
    Connect(SIGNAL(doubleClicked(QModelIndex)), SLOT(handleDoubleClicked(QModelIndex)));
}

void CQTableWidgetListener::handleClicked(const QModelIndex& index)
{
    Report(index, false);
}

void CQTableWidgetListener::handleDoubleClicked(const QModelIndex& index)
{
    Report(index, true);
}

void CQTableWidgetListener::Report(const QModelIndex& index, bool doubleClick)
{
    auto* table = qobject_cast<QTableView*>(m_watched);
    if (table == nullptr)
        return;
    ATL::CComVariant row, column;
    TableCellIds(table, index, &row, &column);
    QtEventExtra_Click click{column, static_cast<uint8_t>(doubleClick ? 1 : 0)};  // borrows column's value
    FireEvent(&QtEvent_TableCellClicked, row, &click);
}
