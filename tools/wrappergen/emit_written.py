"""Writes, per family, the header that the hand-written bodies of its members include (bodies_<family>.h).

For each member with a hand-written body it defines RKW_MEMBER_<Member>, which RKW_MEMBER(<Member>) names:
the member itself, which runs the body inside the exception guard, and then the head of the body,
Body_<Member>, whose statements follow the macro. Every parameter of the body may go unused.
"""
import load
from emit_classes import header, written_member
from emit_common import banner, cpp_type, wrapped_interfaces


def bodies_header(family):
    return 'bodies_%s.h' % family


def macro(interface, member):
    names = ['Par%d' % n for n in range(len(member.params))] + (['RetPar'] if member.ret else [])
    types = [cpp_type(p.type) for p in member.params] + ([cpp_type(member.ret + '*')] if member.ret else [])
    params = ', '.join('%s %s' % pair for pair in zip(types, names))
    unused = ', '.join('[[maybe_unused]] %s %s' % pair for pair in zip(types, names))
    owner = 'wrp_%s::' % interface.cls
    return ['#define RKW_MEMBER_%s \\' % member.name,
            '    HRESULT %s%s(%s) \\' % (owner, member.name, params),
            '    { RKW_TRY return Body_%s(%s); RKW_CATCH } \\' % (member.name, ', '.join(names)),
            '    HRESULT %sBody_%s(%s)' % (owner, member.name, unused)]


def render(lib, family):
    written = [(i, m) for i in wrapped_interfaces(lib) if i.family == family
               for m in i.members if written_member(lib, m)]
    out = banner('emit_written.py', 'The %d members of the %s family whose bodies are written by hand under '
                 'wrappers/bodies/%s/.' % (len(written), family, family))
    out += ['#pragma once', '', '#include "bodies/helpers/member_bodies.h"',
            '#include "generated/%s"' % header(family), '']
    for i, m in written:
        out += macro(i, m) + ['']
    return '\n'.join(out)


def outputs(options):
    return [bodies_header(f) for f in load.FAMILIES]


def files(lib, options):
    return {bodies_header(f): render(lib, f) for f in load.FAMILIES}
