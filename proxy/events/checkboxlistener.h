// CQCheckBoxListener: watches a QCheckBox (QtEventKind_CheckBox). A click on a checkable box reports
// QtEvent_CheckBoxClicked with the host's code of the state after the click (VT_I4: 0, 1, or 2 for
// partial).
#pragma once

#include "events/objectlistener.h"

class CQCheckBoxListener : public CQObjectListener {
    Q_OBJECT

public:
    void Attach() override;

private slots:
    void handleClicked(bool checked);
};
