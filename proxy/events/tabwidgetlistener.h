// CQTabWidgetListener: watches a QTabWidget (QtEventKind_TabWidget). It connects no signal of its own:
// the child it puts on the tab bar reports the presses on enabled tabs.
#pragma once

#include "events/objectlistener.h"

class CQTabWidgetListener : public CQObjectListener {
    Q_OBJECT

public:
    // Puts a tab bar listener on the object (the tab bar) as this listener's child; an all-zero kind
    // means this listener's.
    void AddTabBarListener(QObject* object, const GUID* kind);

protected:
    void OnAttached() override;
};
