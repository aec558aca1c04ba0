// CQObjectWithEventsListener: a listener that also sees the watched object's mouse events, as its event
// filter. It never consumes one: the object always receives its input.
//
// Threading: as CQObjectListener. Qt filters an object's events only for a filter of the same thread,
// which is why listeners are attached on the watched object's thread.
#pragma once

#include "events/objectlistener.h"

class QMouseEvent;

class CQObjectWithEventsListener : public CQObjectListener {
    Q_OBJECT

public:
    // Connects `destroyed` and installs this listener as the watched object's event filter.
    void Attach() override;
    // A mouse event of the watched object, before the object sees it; the result is the filter's
    // (false: let the object have it).
    virtual bool OnMouseEvent(QObject* watched, QMouseEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
