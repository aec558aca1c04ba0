// CQHeaderViewListener: watches a QHeaderView (QtEventKind_HeaderView). A press or double click on a
// section of a QTableWidget's header reports QtEvent_HeaderSectionClicked with the section's identifier
// and a QtEventExtra_HeaderClick; the headers of other views report nothing.
#pragma once

#include "events/objectlistener.h"

class CQHeaderViewListener : public CQObjectListener {
    Q_OBJECT

public:
    void Attach() override;

private slots:
    void handleSectionClicked(int section);
    void handleSectionDoubleClicked(int section);

private:
    void Report(int section, bool doubleClick);
};
