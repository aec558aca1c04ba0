"""Writes the static factory's table: the native type names in factory order, each with its wrapper chain
and the chain's index.

The names lie back to back in one UTF-16 pool and the chains back to back in one array of creators (base
first, the type's own wrapper last) with a parallel array of the wrappers' interfaces (their positions in
the type library); each row holds offsets into them. Each chain's index is two hash tables over its
members, by name and by DISPID, whose slots hold wrapper << 16 | (local member index + 1)
(wrappers/exposers/chainindex.h). wrappers/boxing/factory_tables.h declares the records.
"""
import hash_tables
from emit_common import EmitError, banner, cpp_string, wrapped_interfaces

OUTPUT = 'factory_tables.cpp'


def chain_tables(lib, chain):
    """The name and DISPID tables of a chain."""
    by_name, by_id = [], []
    for w, cls in enumerate(chain):
        for k, m in enumerate(lib.interface(cls).members):
            value = (w << 16) | (k + 1)
            by_name.append((hash_tables.name_hash(m.name), value))
            by_id.append((hash_tables.id_hash(m.dispid), value))
    return hash_tables.table(by_name), hash_tables.table(by_id)


def render(lib):
    type_index = {i.cls: n for n, i in enumerate(lib.interfaces)}
    out = banner('emit_factory.py', 'The %d names of the static factory with their wrapper chains.'
                 % len(lib.factory))
    out += ['#include "boxing/factory_tables.h"', '']
    out += ['HRESULT Create_wrp_%s(void*, CStaticWrappersManager*, IDispatch**);' % i.cls
            for i in wrapped_interfaces(lib)]
    rows, creators, types, name_slots, id_slots, names, name_at = [], [], [], [], [], [], 0
    tables = {}
    for e in lib.factory:
        if max(len(i.members) for i in map(lib.interface, e.chain)) >= 0xFFFF or len(e.chain) > 0xFFFF:
            raise EmitError('%s: a chain slot holds a 16-bit wrapper and member index' % e.where)
        key = tuple(e.chain)
        if key not in tables:  # rows with the same chain share its tables
            by_name, by_id = chain_tables(lib, e.chain)
            tables[key] = ((len(name_slots), len(by_name) - 1), (len(id_slots), len(by_id) - 1))
            name_slots += by_name
            id_slots += by_id
        rows.append((name_at, len(e.name), len(types), len(e.chain)) + tables[key] + (e.name,))
        names.append(e.name)
        name_at += len(e.name) + 1
        creators.append('    %s,  // %d' % (', '.join('Create_wrp_' + cls for cls in e.chain), e.row))
        types += [type_index[cls] for cls in e.chain]
    out += ['', 'const WrapperCreator kWrapperChains[] = {'] + creators + ['};']
    out += ['', 'const uint16_t kWrapperChainTypes[] = {'] + _rows(types, 24) + ['};']
    out += ['', 'const char16_t kWrapperFactoryNames[] =']
    out += ['    %s u"\\0"' % cpp_string(name) for name in names]
    out[-1] += ';'
    out += ['', '// name, name length, chain, chain length, {name table}, {DISPID table}',
            'const WrapperFactoryEntry kWrapperFactory[] = {']
    out += ['    {%d, %d, %d, %d, {%d, %d}, {%d, %d}},  // %s' % (a, b, c, d, n[0], n[1], i[0], i[1], name)
            for a, b, c, d, n, i, name in rows]
    out += ['};', '', 'const uint32_t kWrapperFactorySize = %d;' % len(lib.factory), '']
    out += ['const uint32_t kChainNameSlots[] = {'] + _rows(name_slots, 12) + ['};', '']
    out += ['const uint32_t kChainIdSlots[] = {'] + _rows(id_slots, 12) + ['};', '']
    return '\n'.join(out)


def _rows(numbers, per_line):
    return ['    ' + ', '.join(str(n) for n in numbers[k:k + per_line]) + ','
            for k in range(0, len(numbers), per_line)]


def files(lib, options):
    return {OUTPUT: render(lib)}


def outputs(options):
    return [OUTPUT]
