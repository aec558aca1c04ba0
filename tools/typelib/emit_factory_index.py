#!/usr/bin/env python3
"""Writes the static factory's name index: the factory's rows ordered by their native type names.

Usage: emit_factory_index.py OUTPUT [--data DIR]

kWrapperFactoryByName[k] is the position in kWrapperFactory (factory_tables.cpp, same data) of the k-th
name in UTF-16 code-unit order, so the factory finds a name by binary search instead of comparing it with
every row. The names are ASCII (the loader rejects anything else), so Python's string order is that order.
"""
import argparse
import sys

import emit_interfaces
import load
from emit_common import banner


def render(lib):
    order = sorted(range(len(lib.factory)), key=lambda k: lib.factory[k].name)
    out = banner('emit_factory_index.py', 'The %d factory rows in the code-unit order of their names.'
                 % len(order))
    out += ['#include "factory_index.h"', '', 'const uint16_t kWrapperFactoryByName[] = {']
    out += ['    %d,  // %s' % (k, lib.factory[k].name) for k in order]
    out += ['};', '']
    return '\n'.join(out)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('output', help='source to write')
    parser.add_argument('--data', default=load.DEFAULT_DATA, help='data directory (default: wrappers/typelib)')
    args = parser.parse_args(argv)
    try:
        lib = load.load(args.data)
    except load.LoadError as e:
        sys.stderr.write('error: %s\n' % e)
        return 1
    if len(lib.factory) > 0xFFFF:
        sys.stderr.write('error: %d factory rows do not fit the 16-bit index\n' % len(lib.factory))
        return 1
    emit_interfaces.write_if_changed(args.output, render(lib))
    return 0


if __name__ == '__main__':
    sys.exit(main())
