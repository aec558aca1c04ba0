#include "exposers/lifecycle_members.h"

#include <algorithm>

namespace {

const LifecycleMember* First(DISPID dispid)
{
    return std::lower_bound(kLifecycleMembers, kLifecycleMembers + kLifecycleMembersSize, dispid,
                            [](const LifecycleMember& row, DISPID key) { return row.dispid < key; });
}

}  // namespace

bool MayChangeLifecycle(DISPID dispid)
{
    const LifecycleMember* row = First(dispid);
    return row != kLifecycleMembers + kLifecycleMembersSize && row->dispid == dispid;
}

MemberLifecycle LifecycleOf(WrapperCreator owner, DISPID dispid)
{
    for (const LifecycleMember* row = First(dispid);
         row != kLifecycleMembers + kLifecycleMembersSize && row->dispid == dispid; ++row) {
        if (row->owner == owner)
            return row->kind;
    }
    return MemberLifecycle::None;
}
