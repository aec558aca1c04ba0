// CQComboBoxListener: watches a QComboBox (QtEventKind_ComboBox). An activated item reports
// QtEvent_ComboActivated with the item's identifier. A left press that opens or closes the popup of an
// enabled box with items (on the arrow, or anywhere on a box that cannot be edited) reports
// QtEvent_ComboPopupOpen or QtEvent_ComboPopupClose, as seen before the box handles the press.
#pragma once

#include "events/objectwitheventslistener.h"

class CQComboBoxListener : public CQObjectWithEventsListener {
    Q_OBJECT

public:
    void Attach() override;
    bool OnMouseEvent(QObject* watched, QMouseEvent* event) override;

private slots:
    void handleActivated(int index);
};
