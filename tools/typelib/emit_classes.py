"""Writes the declarations of the wrapper classes wrp_<Class>, one header per family.

Each class derives from CSingleExposer<Iwrp_<Class>> alone and overrides every member of its interface, so
its virtual table is the interface's. The template's code for the class (its IDispatch methods and its
type-information getter) is instantiated once, in the batch source that defines the class's members.
"""
import load
from emit_common import banner, parameters, wrapped_interfaces


def header(family):
    return 'wrappers_%s.h' % family


def declaration(i):
    out = ['class wrp_%s : public CSingleExposer<%s> {' % (i.cls, i.name), 'public:']
    out += ['    HRESULT STDMETHODCALLTYPE %s(%s) override;' % (m.name, parameters(m)) for m in i.members]
    out += ['};',
            'extern template class CSingleExposer<%s>;' % i.name,
            'HRESULT Create_wrp_%s(void* instance, CStaticWrappersManager* manager, IDispatch** wrapper);' % i.cls,
            '']
    return out


def render(lib, family):
    classes = [i for i in wrapped_interfaces(lib) if i.family == family]
    out = banner('emit_classes.py', 'The %d wrapper classes of the %s family. Create_wrp_<Class> makes a wrapper '
                 'object (see CreateWrapperObject).' % (len(classes), family))
    out += ['#pragma once', '', '#include "iwrp_interfaces.h"', '#include "single_exposer.h"', '']
    for i in classes:
        out += declaration(i)
    return '\n'.join(out)


def files(lib, batch_count):
    return {header(f): render(lib, f) for f in load.FAMILIES}


def outputs(batch_count):
    return [header(f) for f in load.FAMILIES]
