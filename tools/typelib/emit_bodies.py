"""Writes the batch sources of the wrapper classes: member bodies, template instances and creators.

Each family's classes are split, in library order, into a fixed number of sources of about equal size, so
that the set of files does not depend on the data and the build compiles them in parallel. A source defines,
for each of its classes, the instance of CSingleExposer (its IDispatch methods and its type-information
getter), the creator Create_wrp_<Class>, and the members' bodies.

A member's body comes from the first of the body sources that gives one (BODY_SOURCES unless the caller
passes its own).
"""
import load
from emit_classes import header
from emit_common import banner, batches, parameters, wrapped_interfaces


def not_implemented(interface, member):
    """The body of a member that has no implementation yet."""
    return 'HRESULT wrp_%s::%s(%s) { return E_NOTIMPL; }' % (interface.cls, member.name,
                                                            parameters(member, named=False))


BODY_SOURCES = (not_implemented,)


def body(interface, member, sources=None):
    return next(text for text in (source(interface, member) for source in sources or BODY_SOURCES)
                if text is not None)


def source(family, index):
    return 'wrappers_%s_%d.cpp' % (family, index)


def render(classes, family, index, count, sources=None):
    out = banner('emit_bodies.py', 'Wrapper classes of the %s family, part %d of %d.' % (family, index + 1, count))
    out += ['#include "%s"' % header(family), '#include "member_bodies.h"', '']
    for i in classes:
        out += ['// ---- wrp_%s' % i.cls,
                'template class CSingleExposer<%s>;' % i.name,
                '',
                'HRESULT Create_wrp_%s(void* instance, CStaticWrappersManager* manager, IDispatch** wrapper)' % i.cls,
                '{',
                '    return CreateWrapperObject<wrp_%s>(instance, manager, wrapper);' % i.cls,
                '}',
                '']
        out += [body(i, m, sources) for m in i.members]
        if i.members:
            out.append('')
    return '\n'.join(out)


def files(lib, batch_count, sources=None):
    out = {}
    for family in load.FAMILIES:
        classes = [i for i in wrapped_interfaces(lib) if i.family == family]
        # A class costs its members and, beside them, its template instance and creator.
        for index, part in enumerate(batches(classes, batch_count, lambda i: len(i.members) + 4)):
            out[source(family, index)] = render(part, family, index, batch_count, sources)
    return out


def outputs(batch_count):
    return [source(f, k) for f in load.FAMILIES for k in range(batch_count)]
