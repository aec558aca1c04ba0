"""Writes the static factory's name table: the factory's rows in an open-addressed hash table.

Each name's key is FactoryNameKey (wrappers/boxing/factory_index.h): its length and three windows of four
code units mixed as the type library's name hashes are, so that finding a name costs one measure of its
length, one key and one full comparison, whatever the name. kWrapperFactoryByKey holds row + 1 (0: empty)
at the first free slot from key & mask on; kWrapperFactoryKeys[row] is the row's key.
"""
import hash_tables
from emit_common import EmitError, banner

OUTPUT = 'factory_index.cpp'


def name_key(name):
    """FactoryNameKey of an ASCII name."""
    return hash_tables.window_key(name)


def render(lib):
    keys = [name_key(e.name) for e in lib.factory]
    slots = hash_tables.table([(key, row + 1) for row, key in enumerate(keys)])
    out = banner('emit_factory_index.py', 'The %d factory rows hashed by their names.' % len(keys))
    out += ['#include "boxing/factory_index.h"', '', 'const uint16_t kWrapperFactoryByKey[] = {']
    out += ['    ' + ', '.join(str(s) for s in slots[k:k + 24]) + ',' for k in range(0, len(slots), 24)]
    out += ['};', '', 'const uint32_t kWrapperFactoryKeyMask = %d;' % (len(slots) - 1), '',
            'const uint32_t kWrapperFactoryKeys[] = {']
    out += ['    0x%08X,  // %s' % (key, e.name) for key, e in zip(keys, lib.factory)]
    out += ['};', '']
    return '\n'.join(out)


def outputs(options):
    return [OUTPUT]


def files(lib, options):
    if len(lib.factory) >= 0xFFFF:
        raise EmitError('%d factory rows do not fit the 16-bit table' % len(lib.factory))
    return {OUTPUT: render(lib)}
