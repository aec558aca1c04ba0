// CQTableWidgetListener: watches a QTableWidget (QtEventKind_TableWidget). A click or double click on a
// cell reports QtEvent_TableCellClicked with the row's identifier; the extra is a QtEventExtra_Click with
// the column's identifier and the double-click flag.
#pragma once

#include "events/objectlistener.h"

class QModelIndex;

class CQTableWidgetListener : public CQObjectListener {
    Q_OBJECT

public:
    void Attach() override;

private slots:
    void handleClicked(const QModelIndex& index);
    void handleDoubleClicked(const QModelIndex& index);

private:
    void Report(const QModelIndex& index, bool doubleClick);
};
