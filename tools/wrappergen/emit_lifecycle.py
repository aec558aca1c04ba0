"""Writes the table of the members that end or begin the life of their wrapped object.

A destructor member leaves its box over a destroyed object, and a constructor member (in place) makes it
live again: the exposer (wrappers/exposers/lifecycle_members.h) follows both, so that nothing else runs on
a destroyed object and a heap copy is not destroyed twice. DISPIDs repeat across interfaces, so each row
names the wrapper class whose member it is; the rows are sorted by DISPID for a binary search.
"""
import native_ops
import row_tags
from emit_common import banner, wrapped_interfaces

OUTPUT = 'lifecycle_tables.cpp'


def lifecycle(lib, member):
    """'Destroys', 'Constructs', or None for a member that leaves the object's life as it is. A member whose
    body is written by hand constructs only when its row's constructs tag says so."""
    if member.result == 'dtor':
        return 'Destroys'
    if row_tags.find(member.tags, 'constructs'):
        return 'Constructs'
    if member.name in lib.records:
        return None
    step = row_tags.find(member.tags, 'back-inserter')
    op = native_ops.parse(member.native)
    if (step and step.args[0] in ('copy', 'container')) or (op is not None and op.kind == 'ctor'):
        return 'Constructs'
    return None


def render(lib):
    rows = sorted((m.dispid, i.cls, kind) for i in wrapped_interfaces(lib) for m in i.members
                  for kind in [lifecycle(lib, m)] if kind)
    out = banner('emit_lifecycle.py', 'The %d destructor and constructor members of the wrapper classes, by DISPID.'
                 % len(rows))
    out += ['#include "exposers/lifecycle_members.h"', '']
    out += ['HRESULT Create_wrp_%s(void*, CStaticWrappersManager*, IDispatch**);' % cls
            for cls in sorted({cls for _, cls, _ in rows})]
    out += ['', 'const LifecycleMember kLifecycleMembers[] = {']
    out += ['    {0x%08X, Create_wrp_%s, MemberLifecycle::%s},' % row for row in rows]
    out += ['};', '', 'const uint32_t kLifecycleMembersSize = %d;' % len(rows), '']
    return '\n'.join(out)


def outputs(options):
    return [OUTPUT]


def files(lib, options):
    return {OUTPUT: render(lib)}
