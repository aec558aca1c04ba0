"""Writes the static factory's name index: the factory's rows ordered by their native type names.

kWrapperFactoryByName[k] is the position in kWrapperFactory (factory_tables.cpp, same data) of the k-th
name in UTF-16 code-unit order, so the factory finds a name by binary search instead of comparing it with
every row. The names are ASCII (the loader rejects anything else), so Python's string order is that order.
"""
from emit_common import EmitError, banner

OUTPUT = 'factory_index.cpp'


def render(lib):
    order = sorted(range(len(lib.factory)), key=lambda k: lib.factory[k].name)
    out = banner('emit_factory_index.py', 'The %d factory rows in the code-unit order of their names.'
                 % len(order))
    out += ['#include "boxing/factory_index.h"', '', 'const uint16_t kWrapperFactoryByName[] = {']
    out += ['    %d,  // %s' % (k, lib.factory[k].name) for k in order]
    out += ['};', '']
    return '\n'.join(out)


def outputs(options):
    return [OUTPUT]


def files(lib, options):
    if len(lib.factory) > 0xFFFF:
        raise EmitError('%d factory rows do not fit the 16-bit index' % len(lib.factory))
    return {OUTPUT: render(lib)}
