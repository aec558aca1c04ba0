// CQSpinBoxListener: watches a QSpinBox (QtEventKind_SpinBox). Every value change, by the user or by the
// program, reports QtEvent_ValueChanged with the value (VT_I4).
#pragma once

#include "events/objectlistener.h"

class CQSpinBoxListener : public CQObjectListener {
    Q_OBJECT

public:
    void Attach() override;

private slots:
    void handleValueChanged(int value);
};
