"""Writes the constant tables of the static type library (platform/include/statictypelib.h gives the format).

Every interface is a dual interface (TKIND_DISPATCH, flags 0x1140) deriving from IDispatch, with no
documentation of its own; every member is a method returning HRESULT. The custom data item of library.txt
is carried by every interface and every member. Virtual-table offsets and the system kind are not written
here: they follow from the word size the tables are compiled for.
"""
import uuid

from emit_common import banner
from emit_interfaces import iid_initializer

OUTPUT = 'typelib_tables.cpp'
VARTYPES = {'INT': 'VT_INT', 'UINT': 'VT_UINT', 'I2': 'VT_I2', 'UI2': 'VT_UI2', 'I4': 'VT_I4', 'UI4': 'VT_UI4',
            'I8': 'VT_I8', 'UI8': 'VT_UI8', 'UI1': 'VT_UI1', 'R4': 'VT_R4', 'R8': 'VT_R8', 'VOID': 'VT_VOID',
            'DISPATCH': 'VT_DISPATCH'}
IN, INOUT, RETVAL = 'IN', 'INOUT', 'RETVAL'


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
    for i in lib.interfaces:
        first_func = len(funcs)
        for m in i.members:
            rows = parameter_rows(m, pool)
            if rows not in slices:  # members with the same parameters share one slice
                slices[rows] = len(params)
                params += rows
            funcs.append((pool(m.name), m.dispid, slices[rows] if rows else 0, len(rows), m.name))
        types.append((i, pool(i.name), first_func, len(i.members)))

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
    out += ['};', '',
            '}  // namespace',
            '',
            'const StaticTypeLibData kWrappersTypeLib = {',
            '    kStrings, %d, %d, %s, %s, %s, %s, 0, 0, 0,' % (lib_name, lib_doc, iid_initializer(a['libid']),
                                                             major, minor, a['lcid']),
            '    kTypes, %d, kFuncs, %d, kParams, kCustData, kTypesByGuid, kNames, %d, kFuncsByName, kFuncsById};'
            % (len(types), len(funcs), len(names)),
            '']
    return '\n'.join(out)


def _rows(numbers, per_line=16):
    return ['    ' + ', '.join(str(n) for n in numbers[k:k + per_line]) + ','
            for k in range(0, len(numbers), per_line)]


def files(lib, options):
    return {OUTPUT: render(lib)}


def outputs(options):
    return [OUTPUT]
