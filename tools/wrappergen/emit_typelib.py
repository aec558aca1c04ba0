"""Writes the constant tables of the static type library (platform/include/statictypelib.h gives the format).

Every interface is a dual interface (TKIND_DISPATCH, flags 0x1140) deriving from IDispatch, with no
documentation of its own; every member is a method returning HRESULT. The custom data item of library.txt
is carried by every interface and every member. Virtual-table offsets and the system kind are not written
here: they follow from the word size the tables are compiled for.
"""
import uuid

import hash_tables
from emit_common import banner
from emit_interfaces import iid_initializer

OUTPUT = 'typelib_tables.cpp'
VARTYPES = {'INT': 'VT_INT', 'UINT': 'VT_UINT', 'I2': 'VT_I2', 'UI2': 'VT_UI2', 'I4': 'VT_I4', 'UI4': 'VT_UI4',
            'I8': 'VT_I8', 'UI8': 'VT_UI8', 'UI1': 'VT_UI1', 'R4': 'VT_R4', 'R8': 'VT_R8', 'VOID': 'VT_VOID',
            'DISPATCH': 'VT_DISPATCH'}
IN, INOUT, RETVAL = 'IN', 'INOUT', 'RETVAL'
# The types a call thunk passes: the declared types as the calling convention sees them, so members that
# differ only in the names of their types (LONG, INT) share one thunk.
THUNK_TYPES = {'INT': 'int32_t', 'I4': 'int32_t', 'UINT': 'uint32_t', 'UI4': 'uint32_t', 'I2': 'int16_t',
               'UI2': 'uint16_t', 'UI1': 'uint8_t', 'I8': 'int64_t', 'UI8': 'uint64_t', 'R4': 'float',
               'R8': 'double', 'DISPATCH': 'void*'}


def thunk_signature(member):
    """The parameter types of a member's call thunk, RetPar (always a pointer) last."""
    types = ['void*' if p.type.endswith('*') else THUNK_TYPES[p.type] for p in member.params]
    return tuple(types + (['void*'] if member.ret else []))


class StringPool:
    """The UTF-16 pool: offset 0 is the empty text, every other text is stored once."""

    def __init__(self):
        self.texts, self.offsets, self.size = [], {}, 1

    def __call__(self, text):
        if text not in self.offsets:
            self.offsets[text] = self.size
            self.texts.append(text)
            self.size += len(text) + 1
        return self.offsets[text]

    def literal(self):
        # Each text ends its own literal, so no escape can run into the next text's first character.
        lines, line = ['    u"\\0"'], []
        for text in self.texts:
            piece = 'u"%s\\0"' % text
            if line and sum(len(p) + 1 for p in line) + len(piece) > 110:
                lines.append('    ' + ' '.join(line))
                line = []
            line.append(piece)
        if line:
            lines.append('    ' + ' '.join(line))
        return lines


def signed(dispid):
    """A DISPID as the signed 32-bit MEMBERID that the tables order by."""
    return dispid - (1 << 32) if dispid & 0x80000000 else dispid


def id_run(members):
    """A type's DISPID run table: (lowest id, slots), slot k holding the local index + 1 of the member
    whose DISPID is lowest + k, 0 where none has it; (0, []) for a type whose ids lie too far apart for a
    table to stay small (more than twice as many slots as members, and some to spare)."""
    if not members:
        return 0, []
    ids = [signed(m.dispid) for m in members]
    lowest = min(ids)
    span = max(ids) - lowest + 1
    if span > 2 * len(ids) + 16:
        return 0, []
    slots = [0] * span
    for k, dispid in enumerate(ids):
        slots[dispid - lowest] = k + 1
    return lowest, slots


def memid(dispid):
    return '0x%08X' % dispid if dispid < 0x80000000 else 'static_cast<MEMBERID>(0x%08Xu)' % dispid


def parameter_rows(member, pool):
    """The StaticParam rows of a member: (name, VARTYPE, pointer depth, flags)."""
    rows = []
    for n, p in enumerate(member.params):
        base = p.type.rstrip('*')
        rows.append((pool('Par%d' % n), VARTYPES[base], len(p.type) - len(base), INOUT if p.inout else IN))
    if member.ret:
        base = member.ret.rstrip('*')
        rows.append((pool('RetPar'), VARTYPES[base], len(member.ret) - len(base) + 1, RETVAL))
    return tuple(rows)


def render(lib):
    a = lib.attributes
    pool = StringPool()
    lib_name, lib_doc = pool(a['name']), pool(a['helpstring'])
    cust_guid, cust_text = a['custdata'].split(' ', 1)
    qt = pool(cust_text)

    params, slices, funcs, types = [], {}, [], []
    thunks, func_thunks = {}, []
    for i in lib.interfaces:
        first_func = len(funcs)
        for m in i.members:
            rows = parameter_rows(m, pool)
            if rows not in slices:  # members with the same parameters share one slice
                slices[rows] = len(params)
                params += rows
            funcs.append((pool(m.name), m.dispid, slices[rows] if rows else 0, len(rows), m.name))
            func_thunks.append(thunks.setdefault(thunk_signature(m), len(thunks)))
        types.append((i, pool(i.name), first_func, len(i.members)))

    name_hashes = [hash_tables.name_hash(f[4]) for f in funcs]
    name_slices, name_slots = [], []
    for _, _, first, count in types:
        slots = hash_tables.table([(name_hashes[first + k], k + 1) for k in range(count)])
        name_slices.append((len(name_slots), len(slots) - 1))
        name_slots += slots

    id_runs, id_run_slots = [], []
    for i, _, _, _ in types:
        lowest, run = id_run(i.members)
        id_runs.append((len(id_run_slots), len(run), memid(lowest & 0xFFFFFFFF)))
        id_run_slots += run

    names = []  # (name, type index, function index or None), sorted by folded name
    for n, (i, _, first, count) in enumerate(types):
        names.append((i.name, n, None))
        names += [(funcs[f][4], n, f) for f in range(first, first + count)]
    names.sort(key=lambda entry: entry[0].lower())
    by_guid = sorted(range(len(lib.interfaces)), key=lambda n: uuid.UUID(lib.interfaces[n].iid))
    by_name, by_id = [], []
    for i, _, first, count in types:
        local = range(count)
        by_name += sorted(local, key=lambda k: funcs[first + k][4].lower())
        by_id += sorted(local, key=lambda k: signed(i.members[k].dispid))

    major, minor = a['version'].split('.')
    out = banner('emit_typelib.py', 'The constant tables of the static type library %s.' % a['name'])
    out += ['#include "dispatch/module_typelib.h"',
            '#include "generated/iwrp_interfaces.h"',
            '',
            'namespace {',
            '',
            'constexpr uint8_t IN = PARAMFLAG_FIN;',
            'constexpr uint8_t INOUT = PARAMFLAG_FIN | PARAMFLAG_FOUT;',
            'constexpr uint8_t RETVAL = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;',
            'constexpr uint16_t kDual = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;',
            '',
            'constexpr char16_t kStrings[] =']
    out += pool.literal()
    out[-1] += ';'
    out += ['', 'constexpr StaticCustData kCustData[] = {{%s, %d}};' % (iid_initializer(cust_guid), qt), '',
            'constexpr StaticParam kParams[] = {']
    out += ['    {%d, %s, %d, %s},' % row for row in params]
    out += ['};', '', '// name, doc, MEMBERID, first parameter, parameters, flags, first custom data, custom data',
            'constexpr StaticFunc kFuncs[] = {']
    out += ['    {%d, 0, %s, %d, %d, 0, 0, 1},  // %s' % (name, memid(dispid), first, count, text)
            for name, dispid, first, count, text in funcs]
    out += ['};', '', '// IID, name, doc, kind, flags, first function, functions, first custom data, custom data',
            'constexpr StaticType kTypes[] = {']
    out += ['    {%s::iid, %d, 0, TKIND_DISPATCH, kDual, %d, %d, 0, 1},' % (i.name, name, first, count)
            for i, name, first, count in types]
    out += ['};', '', 'constexpr uint32_t kTypesByGuid[] = {']
    out += _rows(by_guid)
    out += ['};', '', 'constexpr StaticNameEntry kNames[] = {']
    out += ['    {%d, %s},  // %s' % (t, 'kStaticNoFunc' if f is None else f, name) for name, t, f in names]
    out += ['};', '', 'constexpr uint16_t kFuncsByName[] = {']
    out += _rows(by_name)
    out += ['};', '', 'constexpr uint16_t kFuncsById[] = {']
    out += _rows(by_id)
    out += ['};', '', 'constexpr uint32_t kFuncNameHashes[] = {']
    out += _rows(['0x%08X' % h for h in name_hashes], 8)
    out += ['};', '', '// first slot, mask', 'constexpr StaticHashSlice kNameSlices[] = {']
    out += _rows(['{%d, %d}' % slice for slice in name_slices], 8)
    out += ['};', '', 'constexpr uint32_t kNameSlots[] = {']
    out += _rows(name_slots, 24)
    out += ['};', '', '// first slot, count, lowest DISPID', 'constexpr StaticIdRun kIdRuns[] = {']
    out += _rows(['{%d, %d, %s}' % run for run in id_runs], 4)
    out += ['};', '', 'constexpr uint16_t kIdRunSlots[] = {']
    out += _rows(id_run_slots or [0], 24)
    out += ['};', '', 'constexpr StaticCallThunk kThunks[] = {']
    out += ['    &StaticCallSlot<%s>,' % ', '.join(signature) for signature in thunks]
    out += ['};', '', 'constexpr uint16_t kFuncThunks[] = {']
    out += _rows(func_thunks, 24)
    out += ['};', '',
            '}  // namespace',
            '',
            'const StaticTypeLibData kWrappersTypeLib = {',
            '    kStrings, %d, %d, %s, %s, %s, %s, 0, 0, 0,' % (lib_name, lib_doc, iid_initializer(a['libid']),
                                                             major, minor, a['lcid']),
            '    kTypes, %d, kFuncs, %d, kParams, kCustData, kTypesByGuid, kNames, %d, kFuncsByName, kFuncsById,'
            % (len(types), len(funcs), len(names)),
            '    kFuncNameHashes, kNameSlices, kNameSlots, kThunks, kFuncThunks, kIdRuns, kIdRunSlots};',
            '']
    return '\n'.join(out)


def _rows(numbers, per_line=16):
    return ['    ' + ', '.join(str(n) for n in numbers[k:k + per_line]) + ','
            for k in range(0, len(numbers), per_line)]


def files(lib, options):
    return {OUTPUT: render(lib)}


def outputs(options):
    return [OUTPUT]
