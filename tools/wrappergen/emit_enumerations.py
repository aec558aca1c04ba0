"""Writes the header of the enumerator tables (enumerators.h): for each closed enumeration that a member
takes as a number (enumerations.py), the values of its enumerators, against which the member's body tests
the host's value (rkw::IsEnumerator). The names come from the Qt headers with the preprocessor conditions
they stand under there; the compiler gives the values.
"""
import enumerations
from emit_common import banner
from member_bodies import closed_enumerations

OUTPUT = 'enumerators.h'


def render(lib, enums):
    names = closed_enumerations(lib, enums)
    out = banner('emit_enumerations.py', 'The values of the %d closed enumerations that members take, from the '
                 'Qt headers.' % len(names))
    out += ['#pragma once', '', '#include "bodies/helpers/member_bodies.h"', '', 'namespace rkw::enumerators {', '']
    for name in names:
        out.append('inline constexpr long long %s[] = {' % enumerations.identifier(name))
        out += [line if line.startswith('#') else '    static_cast<long long>(%s),' % line
                for line in enums.closed(name)]
        out += ['};', '']
    out += ['}  // namespace rkw::enumerators', '']
    return '\n'.join(out)


def outputs(options):
    return [OUTPUT]


def files(lib, options):
    return {OUTPUT: render(lib, enumerations.Enumerations(getattr(options, 'qt_include', [])))}
