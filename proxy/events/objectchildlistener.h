// CQObjectChildListener: a listener that belongs to another listener (its parent owns and deletes it)
// and reports through the parent's notifier, under the parent's kind unless it is given one.
//
// Threading: as CQObjectListener; created and attached by its parent on the parent's thread.
#pragma once

#include "events/objectwitheventslistener.h"

class CQObjectChildListener : public CQObjectWithEventsListener {
    Q_OBJECT

public:
    // Starts watching the object for the parent. An all-zero kind means the parent's.
    void WatchAsChild(CQObjectListener* parent, QObject* object, const GUID* kind);

protected:
    CQObjectListener* Parent() const { return m_parent; }

private:
    CQObjectListener* m_parent = nullptr;
};
