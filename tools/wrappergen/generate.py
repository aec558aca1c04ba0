#!/usr/bin/env python3
"""Writes every generated source of the wrapper library from the data of the embedded type library.

Usage: generate.py --data DIR --bodies DIR --out DIR [--batches N] [--record CLASS...] [--only EMITTER...]
                   [--qt-include DIR...]
       generate.py --list --out DIR [--batches N] [--record CLASS...] [--only EMITTER...]
       generate.py --report | --dump --data DIR --bodies DIR

The data (the rows under --data, the status records beside them and the hand-written bodies under
--bodies) is loaded and validated once (load.py); every emitter then renders the files it declares. A file
is rewritten only when its content changes, so an unchanged artefact does not trigger a rebuild. `--list`
prints the names of the files without reading the data: they depend only on the families, the batch count
and the recorded classes. `--report` counts the members per family by where their body comes from;
`--dump` prints what was loaded.
"""
import argparse
import os
import sys

import emit_batches
import emit_classes
import emit_enumerations
import emit_factory
import emit_factory_index
import emit_interfaces
import emit_lifecycle
import emit_recorders
import emit_typelib
import emit_unavailable
import emit_wrapper_names
import emit_written
import enumerations
import load
import member_bodies
from emit_common import EmitError

# Each emitter declares its files (outputs) and renders them (files).
EMITTERS = {
    'interfaces': emit_interfaces,
    'typelib': emit_typelib,
    'classes': emit_classes,
    'batches': emit_batches,
    'written': emit_written,
    'unavailable': emit_unavailable,
    'factory': emit_factory,
    'factory_index': emit_factory_index,
    'lifecycle': emit_lifecycle,
    'enumerations': emit_enumerations,
    'recorders': emit_recorders,
    'wrapper_names': emit_wrapper_names,
}


def write_if_changed(path, text):
    """Writes text to path unless the file already holds it, so an unchanged output triggers no rebuild."""
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or '.', exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)
    return True


def parse(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument('--list', action='store_true', help='print the files that would be written, one a line')
    mode.add_argument('--report', action='store_true', help='print where the bodies come from, per family')
    mode.add_argument('--dump', action='store_true', help='print what was loaded')
    parser.add_argument('--data', default=load.DEFAULT_DATA, help='the type library data (wrappers/typelib)')
    parser.add_argument('--bodies', default=load.DEFAULT_BODIES, help='the hand-written bodies (wrappers/bodies)')
    parser.add_argument('--out', help='folder of the generated files')
    parser.add_argument('--batches', type=int, default=4, help='batch sources per family (default: 4)')
    parser.add_argument('--record', nargs='+', default=[], metavar='CLASS',
                        help='classes whose recording implementations the layout tests use')
    parser.add_argument('--qt-include', nargs='+', default=[], metavar='DIR',
                        help='Qt header folders, where the enumerations that members test come from')
    parser.add_argument('--only', nargs='+', choices=sorted(EMITTERS), metavar='EMITTER',
                        help='run only these emitters (%s)' % ', '.join(EMITTERS))
    args = parser.parse_args(argv)
    if args.batches < 1:
        parser.error('--batches must be at least 1')
    if not (args.report or args.dump or args.out):
        parser.error('--out is required')
    return args


def main(argv=None):
    args = parse(argv)
    emitters = [EMITTERS[name] for name in args.only or EMITTERS]
    if args.list:
        for emitter in emitters:
            for name in emitter.outputs(args):
                print(os.path.join(args.out, name))
        return 0
    try:
        lib = load.load(args.data, args.bodies)
        if args.report:
            member_bodies.report(lib, sys.stdout)
            return 0
        if args.dump:
            load.dump(lib, sys.stdout)
            return 0
        rendered = {}
        for emitter in emitters:
            rendered.update(emitter.files(lib, args))
    except (load.LoadError, EmitError, enumerations.EnumerationError) as e:
        sys.stderr.write('error: %s\n' % e)
        return 1
    for name, text in rendered.items():
        write_if_changed(os.path.join(args.out, name), text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
