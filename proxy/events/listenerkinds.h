// The event kinds a host can subscribe under: for each, the class the object must have and the listener
// that watches it.
//
// Threading: constant table, any thread.
#pragma once

#include "wintypes.h"

class CQObjectListener;
struct QMetaObject;

struct CListenerKind {
    const GUID* kind;
    const QMetaObject* watchedClass;  // the object must be of this class or derive from it
    CQObjectListener* (*create)();
};

// The row of the kind; null for a kind no listener watches.
const CListenerKind* FindListenerKind(REFGUID kind);
