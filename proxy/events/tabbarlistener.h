// CQTabBarListener: the child listener that a tab widget's listener puts on the widget's tab bar. A left
// press on an enabled tab reports QtEvent_TabClicked with the tab's identifier, as an event of the tab
// widget under the tab widget's kind.
//
// Ownership and threading: owned by the tab widget's listener; runs on the tab bar's thread.
#pragma once

#include "events/objectchildlistener.h"

class CQTabBarListener : public CQObjectChildListener {
    Q_OBJECT

public:
    bool OnMouseEvent(QObject* watched, QMouseEvent* event) override;
    // Reports the parent's object (the tab widget) instead of the tab bar.
    HRESULT FireEvent(const GUID* eventId, VARIANT payload, void* extra) override;
};
