"""Writes the batch sources of the wrapper classes: member bodies, template instances and creators.

Each family's classes are split, in library order, into a fixed number of batches of about equal size, so
that the set of files does not depend on the data and the build compiles them in parallel. A batch defines,
for each of its classes, the creator Create_wrp_<Class> and the bodies of the members that are not written by
hand: the generated ones (member_bodies.py) and E_NOTIMPL for the rest. The enumerator tables
(emit_enumerations.py) serve the generated tests of enumeration arguments.
"""
import emit_enumerations
import enumerations
import load
from emit_classes import header, written_member
from emit_common import banner, batches, parameters, wrapped_interfaces
from member_bodies import Bodies


def not_implemented(interface, member):
    """The body of a member that has no implementation here."""
    return 'HRESULT wrp_%s::%s(%s) { return E_NOTIMPL; }' % (interface.cls, member.name,
                                                            parameters(member, named=False))


def source(family, index):
    return 'wrappers_%s_%d.cpp' % (family, index)


def render(lib, bodies, classes, family, index, count):
    out = banner('emit_batches.py', 'Wrapper classes of the %s family, batch %d of %d.' % (family, index + 1, count))
    out += ['#include "bodies/helpers/member_bodies.h"', '#include "generated/%s"' % header(family),
            '#include "generated/%s"' % emit_enumerations.OUTPUT, '']
    for i in classes:
        out += ['// ---- wrp_%s' % i.cls,
                'HRESULT Create_wrp_%s(void* instance, CStaticWrappersManager* manager, IDispatch** wrapper)' % i.cls,
                '{',
                '    return CreateWrapperObject<wrp_%s>(instance, manager, wrapper);' % i.cls,
                '}',
                '']
        defined = [m for m in i.members if not written_member(lib, m)]
        out += [bodies.body(i, m) or not_implemented(i, m) for m in defined]
        if defined:
            out.append('')
    return '\n'.join(out)


def outputs(options):
    return [source(f, k) for f in load.FAMILIES for k in range(options.batches)]


def files(lib, options):
    bodies, out = Bodies(lib, enumerations.Enumerations(getattr(options, 'qt_include', []))), {}
    for family in load.FAMILIES:
        classes = [i for i in wrapped_interfaces(lib) if i.family == family]
        # A class costs its members and, beside them, its template instance and creator.
        for index, part in enumerate(batches(classes, options.batches, lambda i: len(i.members) + 4)):
            out[source(family, index)] = render(lib, bodies, part, family, index, options.batches)
    return out
