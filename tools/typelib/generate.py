#!/usr/bin/env python3
"""Writes every generated source of the wrapper library from the data of the embedded type library.

Usage: generate.py OUTDIR [--data DIR] [--batches N] [--list]

The data is loaded and validated once (load.py); each emitter then renders its files. A file is rewritten
only when its content changes, so an unchanged artefact does not trigger a rebuild. `--list` prints the
names of the files without reading the data: they depend only on the families and the batch count.
"""
import argparse
import os
import sys

import emit_classes
import emit_factory
import emit_interfaces
import emit_member_bodies
import emit_typelib
import load
from emit_common import load_or_report, write_if_changed

INTERFACES = 'iwrp_interfaces.h'


class Interfaces:
    """The Iwrp_<Class> declarations, through the emitter that writes them."""

    @staticmethod
    def files(lib, batch_count):
        return {INTERFACES: emit_interfaces.render(lib)}

    @staticmethod
    def outputs(batch_count):
        return [INTERFACES]


EMITTERS = (Interfaces, emit_typelib, emit_classes, emit_member_bodies, emit_factory)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('outdir', help='folder of the generated files')
    parser.add_argument('--data', default=load.DEFAULT_DATA, help='data directory (default: wrappers/typelib)')
    parser.add_argument('--batches', type=int, default=4, help='batch sources per family (default: 4)')
    parser.add_argument('--list', action='store_true', help='print the files that would be written, one a line')
    args = parser.parse_args(argv)
    if args.batches < 1:
        parser.error('--batches must be at least 1')
    if args.list:
        for emitter in EMITTERS:
            for name in emitter.outputs(args.batches):
                print(os.path.join(args.outdir, name))
        return 0
    lib = load_or_report(args.data)
    if lib is None:
        return 1
    for emitter in EMITTERS:
        for name, text in emitter.files(lib, args.batches).items():
            write_if_changed(os.path.join(args.outdir, name), text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
