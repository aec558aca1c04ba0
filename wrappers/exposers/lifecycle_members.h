// The members that end or begin the life of the object they wrap: destructor members, and constructor
// members that build the object again in place. The table is generated (tools/wrappergen/emit_lifecycle.py)
// from the type library's data; an exposer consults it to follow whether its object is alive.
// Constant data and pure functions, usable from any thread.
#pragma once

#include <cstdint>

#include "exposers/creators.h"

enum class MemberLifecycle : uint8_t {
    None,        // the member leaves the object's life as it is
    Destroys,    // a destructor: afterwards the storage holds no object
    Constructs,  // a constructor in place: afterwards the storage holds a live object
};

// One destructor or constructor member: the DISPID within the interface of the wrapper class that `owner`
// makes. DISPIDs repeat across interfaces, so the owner tells which member it is.
struct LifecycleMember {
    DISPID dispid;
    WrapperCreator owner;
    MemberLifecycle kind;
};

// Sorted by DISPID.
extern const LifecycleMember kLifecycleMembers[];
extern const uint32_t kLifecycleMembersSize;

// Whether the member with this DISPID of any wrapper class is a destructor or constructor: when not,
// no call of it changes a life, and nothing more need be asked.
bool MayChangeLifecycle(DISPID dispid);

// What the member `dispid` of the wrapper class that `owner` makes does to its object's life.
MemberLifecycle LifecycleOf(WrapperCreator owner, DISPID dispid);
