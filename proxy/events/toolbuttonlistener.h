// CQToolButtonListener: watches a QAbstractButton, usually a QToolButton (QtEventKind_ToolButton). A
// click on a checkable button reports QtEvent_ToolButtonClicked with its checked state (VT_BOOL).
#pragma once

#include "events/objectlistener.h"

class CQToolButtonListener : public CQObjectListener {
    Q_OBJECT

public:
    void Attach() override;

private slots:
    void handleClicked(bool checked);
};
