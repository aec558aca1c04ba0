"""Writes the static factory's table: the native type names in factory order, each with its wrapper chain
and the chain's index.

The names lie back to back in one UTF-16 pool and the chains back to back in one array of creators (base
first, the type's own wrapper last) with a parallel array of the wrappers' interfaces (their positions in
the type library); each row holds offsets into them. Each chain's index is two hash tables over its
members, by name and by DISPID, whose slots hold wrapper << 16 | (local member index + 1)
(wrappers/exposers/chainindex.h). A row also says whether its object is a QObject: a class of its chain
declares qt_metacall, which moc writes for every QObject class. wrappers/boxing/factory_tables.h declares
the records.
"""
import hash_tables
from emit_common import EmitError, banner, cpp_string, wrapped_interfaces
from emit_typelib import memid

OUTPUT = 'factory_tables.cpp'


EMPTY_SLOT = '{}'


def first_functions(lib):
    """The index in the type library's functions of each interface's first member, by class."""
    first, at = {}, 0
    for i in lib.interfaces:
        first[i.cls] = at
        at += len(i.members)
    return first


def chain_tables(lib, chain, first_func):
    """The name and DISPID tables of a chain, each slot as its C++ initialiser."""
    by_name, by_id = [], []
    for w, cls in enumerate(chain):
        for k, m in enumerate(lib.interface(cls).members):
            key = hash_tables.window_key(m.name, fold=True)
            by_name.append((key, '{0x%08X, %d, %d, %d}' % (key, first_func[cls] + k + 1, len(m.name), w)))
            by_id.append((hash_tables.id_hash(m.dispid), '{%s, %d}' % (memid(m.dispid), w + 1)))
    return ([slot or EMPTY_SLOT for slot in hash_tables.table(by_name)],
            [slot or EMPTY_SLOT for slot in hash_tables.table(by_id)])


def is_qobject(lib, entry):
    """Whether the objects of a factory row are QObjects: some class of its chain has a qt_metacall member."""
    return any(m.name == cls + '_qt_metacall' for cls in entry.chain for m in lib.interface(cls).members)


def check_limits(lib, entry, first_func):
    """A name slot holds a 16-bit function number, an 8-bit name length and an 8-bit wrapper position."""
    for cls in entry.chain:
        i = lib.interface(cls)
        if first_func[cls] + len(i.members) >= 0xFFFF:
            raise EmitError('%s: the functions of %s do not fit a 16-bit chain slot' % (entry.where, i.name))
        if any(len(m.name) > 0xFF for m in i.members):
            raise EmitError('%s: a member name of %s is longer than a chain slot can say' % (entry.where, i.name))
    if len(entry.chain) > 0xFF:
        raise EmitError('%s: a chain slot holds an 8-bit wrapper position' % entry.where)


def render(lib):
    type_index = {i.cls: n for n, i in enumerate(lib.interfaces)}
    out = banner('emit_factory.py', 'The %d names of the static factory with their wrapper chains.'
                 % len(lib.factory))
    out += ['#include "boxing/factory_tables.h"', '']
    out += ['HRESULT Create_wrp_%s(void*, CStaticWrappersManager*, IDispatch**);' % i.cls
            for i in wrapped_interfaces(lib)]
    rows, creators, types, name_slots, id_slots, names, name_at = [], [], [], [], [], [], 0
    tables = {}
    first_func = first_functions(lib)
    for e in lib.factory:
        check_limits(lib, e, first_func)
        key = tuple(e.chain)
        if key not in tables:  # rows with the same chain share its tables
            by_name, by_id = chain_tables(lib, e.chain, first_func)
            tables[key] = ((len(name_slots), len(by_name) - 1), (len(id_slots), len(by_id) - 1))
            name_slots += by_name
            id_slots += by_id
        rows.append((name_at, len(e.name), len(types), len(e.chain)) + tables[key] +
                    ('true' if is_qobject(lib, e) else 'false', e.name))
        names.append(e.name)
        name_at += len(e.name) + 1
        creators.append('    %s,  // %d' % (', '.join('Create_wrp_' + cls for cls in e.chain), e.row))
        types += [type_index[cls] for cls in e.chain]
    out += ['', 'const WrapperCreator kWrapperChains[] = {'] + creators + ['};']
    out += ['', 'const uint16_t kWrapperChainTypes[] = {'] + _rows(types, 24) + ['};']
    out += ['', 'const char16_t kWrapperFactoryNames[] =']
    out += ['    %s u"\\0"' % cpp_string(name) for name in names]
    out[-1] += ';'
    out += ['', '// name, name length, chain, chain length, {name table}, {DISPID table}, QObject',
            'const WrapperFactoryEntry kWrapperFactory[] = {']
    out += ['    {%d, %d, %d, %d, {%d, %d}, {%d, %d}, %s},  // %s' % (a, b, c, d, n[0], n[1], i[0], i[1], q, name)
            for a, b, c, d, n, i, q, name in rows]
    out += ['};', '', 'const uint32_t kWrapperFactorySize = %d;' % len(lib.factory), '']
    out += ['// name key, function + 1, name length, wrapper', 'const ChainNameSlot kChainNameSlots[] = {']
    out += _rows(name_slots, 4) + ['};', '']
    out += ['// DISPID, wrapper + 1', 'const ChainIdSlot kChainIdSlots[] = {'] + _rows(id_slots, 6) + ['};', '']
    return '\n'.join(out)


def _rows(numbers, per_line):
    return ['    ' + ', '.join(str(n) for n in numbers[k:k + per_line]) + ','
            for k in range(0, len(numbers), per_line)]


def files(lib, options):
    return {OUTPUT: render(lib)}


def outputs(options):
    return [OUTPUT]
