"""Writes the declarations of the wrapper classes wrp_<Class>, one header per family.

Each class is final and derives from CSingleExposer<Iwrp_<Class>, wrp_<Class>> alone, which gives it its
IUnknown and IDispatch, and overrides every member of its interface, so its virtual table is the
interface's and the only one the class needs. The table and the template's code for the class go with the
class's first member, into the batch source that defines it. A
member with a hand-written body also declares Body_<Member>, the body itself, which RKW_MEMBER defines
(emit_written.py).
"""
import load
from emit_common import banner, parameters, wrapped_interfaces


def header(family):
    return 'wrappers_%s.h' % family


def declaration(lib, i):
    out = ['class wrp_%s final : public CSingleExposer<%s, wrp_%s> {' % (i.cls, i.name, i.cls), 'public:']
    out += ['    HRESULT STDMETHODCALLTYPE %s(%s) override;' % (m.name, parameters(m)) for m in i.members]
    written = [m for m in i.members if written_member(lib, m)]
    if written:
        out += ['', 'private:']
        out += ['    HRESULT Body_%s(%s);' % (m.name, parameters(m)) for m in written]
    out += ['};',
            'HRESULT Create_wrp_%s(void* instance, CStaticWrappersManager* manager, IDispatch** wrapper);' % i.cls,
            '']
    return out


def written_member(lib, member):
    record = lib.records.get(member.name)
    return record is not None and record.kind == 'written'


def render(lib, family):
    classes = [i for i in wrapped_interfaces(lib) if i.family == family]
    out = banner('emit_classes.py', 'The %d wrapper classes of the %s family. Create_wrp_<Class> makes a wrapper '
                 'object (see CreateWrapperObject).' % (len(classes), family))
    out += ['#pragma once', '', '#include "dispatch/single_exposer.h"', '#include "generated/iwrp_interfaces.h"', '']
    for i in classes:
        out += declaration(lib, i)
    return '\n'.join(out)


def outputs(options):
    return [header(f) for f in load.FAMILIES]


def files(lib, options):
    return {header(f): render(lib, f) for f in load.FAMILIES}
