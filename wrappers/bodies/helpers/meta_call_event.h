// The fields of a queued slot call event, whose class lives in Qt's private headers.
//
// Ownership: every function borrows the event. Threading: none keeps state; each runs on the calling thread.
#pragma once

class QMetaCallEvent;

namespace rkw {

// The event's argument array (the pointers to the call's values), owned by the event.
void** MetaCallEventArgs(QMetaCallEvent* event);

// The absolute index of the called method: its class's method offset plus its index in that class.
int MetaCallEventId(const QMetaCallEvent* event);

// Runs exactly QMetaCallEvent's own destructor in place; the memory stays.
void DestroyMetaCallEvent(QMetaCallEvent* event);

}  // namespace rkw
