#!/usr/bin/env python3
"""Writes the static factory's name index: the factory's rows ordered by their native type names.

Usage: emit_factory_index.py OUTPUT [--data DIR]

kWrapperFactoryByName[k] is the position in kWrapperFactory (factory_tables.cpp, same data) of the k-th
name in UTF-16 code-unit order, so the factory finds a name by binary search instead of comparing it with
every row. The names are ASCII (the loader rejects anything else), so Python's string order is that order.
"""
import sys

from emit_common import EmitError, banner, run_emitter


def render(lib):
    order = sorted(range(len(lib.factory)), key=lambda k: lib.factory[k].name)
    out = banner('emit_factory_index.py', 'The %d factory rows in the code-unit order of their names.'
                 % len(order))
    out += ['#include "factory_index.h"', '', 'const uint16_t kWrapperFactoryByName[] = {']
    out += ['    %d,  // %s' % (k, lib.factory[k].name) for k in order]
    out += ['};', '']
    return '\n'.join(out)


def render_checked(lib, args):
    if len(lib.factory) > 0xFFFF:
        raise EmitError('%d factory rows do not fit the 16-bit index' % len(lib.factory))
    return render(lib)


def main(argv=None):
    return run_emitter(argv, __doc__, render_checked, output_help='source to write')


if __name__ == '__main__':
    sys.exit(main())
