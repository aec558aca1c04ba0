// CQListWidgetListener: watches a QListWidget (QtEventKind_ListWidget). A click or double click on an
// item reports QtEvent_ListItemClicked with the row's identifier; a double click passes
// QtEventExtra_DoubleClick as its extra, a click null.
#pragma once

#include "events/objectlistener.h"

class QModelIndex;

class CQListWidgetListener : public CQObjectListener {
    Q_OBJECT

public:
    void Attach() override;

private slots:
    void handleClicked(const QModelIndex& index);
    void handleDoubleClicked(const QModelIndex& index);

private:
    void Report(const QModelIndex& index, void* extra);
};
