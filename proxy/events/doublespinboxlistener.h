// CQDoubleSpinBoxListener: watches a QDoubleSpinBox (QtEventKind_DoubleSpinBox). Every value change
// reports QtEvent_ValueChanged with the value (VT_R8).
#pragma once

#include "events/objectlistener.h"

class CQDoubleSpinBoxListener : public CQObjectListener {
    Q_OBJECT

public:
    void Attach() override;

private slots:
    void handleValueChanged(double value);
};
