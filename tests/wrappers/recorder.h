// Support for the layout tests: wrapper objects whose generated members (emit_recorders.py) record which
// of them ran, and the description of each recorded class.
#pragma once

#include <cstddef>
#include <ostream>

#include "dispatch/single_exposer.h"

struct RecordedMember {
    const char16_t* name;
    std::ptrdiff_t slot;  // the virtual-table slot the compiler gave the member
};

// What a recorder lets a test see besides its interface: the index, in member order, of the last member
// that ran (-1: none).
struct RecorderState {
    int ran = -1;
};

template <class I, class R>
class MemberRecorder : public CSingleExposer<I, R>, public RecorderState {
protected:
    HRESULT Ran(int index)
    {
        ran = index;
        return S_OK;
    }
};

struct RecorderClass {
    const char* name;  // the class identifier
    const IID* iid;
    const RecordedMember* members;  // in member order
    unsigned count;
    IDispatch* (*create)(RecorderState** state);  // a new recorder with one reference
};

inline void PrintTo(const RecorderClass& recorded, std::ostream* out) { *out << recorded.name; }

template <class R>
IDispatch* CreateRecorder(RecorderState** state)
{
    R* object = NewWrapperObject<R>();
    if (object == nullptr)
        return nullptr;
    object->AddRef();
    *state = object;
    return object;
}
