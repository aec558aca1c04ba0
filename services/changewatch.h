// Watches a COM object's change counter: whether it moved since the watch began. Once a change is seen it
// stays seen. Holds one reference on the source while it lives. Threading: one thread at a time.
#pragma once

#include "wintypes.h"

// A source whose first own method answers a counter that moves whenever the source changes.
struct IChangeCounterSource : IUnknown {
    virtual LONG GetChangeCounter() = 0;

protected:
    ~IChangeCounterSource() = default;
};

class CChangeWatch {
public:
    // Takes a reference on the source (may be null) and its counter as the starting value.
    explicit CChangeWatch(IChangeCounterSource* source);
    ~CChangeWatch();
    CChangeWatch(const CChangeWatch&) = delete;
    CChangeWatch& operator=(const CChangeWatch&) = delete;

    // True once the counter differed from its starting value; false without a source.
    bool HasChanged();
    // The source with a new reference for the caller; null without one.
    void GetSource(IChangeCounterSource** source) const;

private:
    bool m_changed = false;
    LONG m_initial = 0;
    IChangeCounterSource* m_source;
};
