"""Loads and validates the data of the embedded type library (wrappers/typelib/) and the records of the
member bodies that are not generated (records.py: the status files beside the data, the hand-written bodies
under wrappers/bodies/).

The one loader that the generator uses: it parses library.txt, the family files, factory.txt and the body
records, checks them and returns plain records. Any fault stops the load with a LoadError whose message
names the file and line.
"""
import os
import re
import uuid
from dataclasses import dataclass, field

import records as body_records
import row_tags

FAMILIES = ('core', 'text', 'paint', 'widgets', 'itemviews', 'windows')
BASE_TYPES = ('INT', 'UINT', 'I2', 'UI2', 'I4', 'UI4', 'I8', 'UI8', 'UI1', 'R4', 'R8', 'VOID', 'DISPATCH')
WRAPPERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'wrappers')
DEFAULT_DATA = os.path.join(WRAPPERS, 'typelib')
DEFAULT_BODIES = os.path.join(WRAPPERS, 'bodies')

GUID = r'\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}'
TYPE = r'(?:%s)\**' % '|'.join(BASE_TYPES)
# Names are ASCII: the type library folds their case and orders them by code unit.
INTERFACE_RE = re.compile(r'^interface (\d+) Iwrp_(\w+) (%s)( derived)?$' % GUID, re.ASCII)
MEMBER_RE = re.compile(r'^(0x[0-9A-F]{8}) (\w+) \(((?:%s(?: inout)?(?:, %s(?: inout)?)*)?)\)(?: -> (%s))?'
                       r'(?: (value|raw|dtor|copy "[^"]+"|pointer "[^"]+"))?(?: \| (.*?)(?: ?\{([^{}]*)\})?)?$'
                       % (TYPE, TYPE, TYPE), re.ASCII)
# A comment runs from a "#" after a space to the end of the row; the loader drops it unread.
COMMENT_RE = re.compile(r'\s+#.*$')
FACTORY_RE = re.compile(r'^(\d+) "([^"]+)"((?: \w+)*)$', re.ASCII)
RUN_RE = re.compile(r'^run (\d+) (\d+) (\d+) (0x[0-9A-F]{8}) (0x[0-9A-F]{8})$')


class LoadError(Exception):
    """A fault in the data; the message starts with "<file>:<line>: "."""


@dataclass
class Param:
    type: str
    inout: bool


@dataclass
class Member:
    name: str
    dispid: int
    params: list
    ret: str            # RetPar type without its outer pointer, or None
    result: str         # value, raw, copy, pointer, dtor, or None
    boxing: str         # boxing name of copy and pointer results, else None
    native: str         # the native call as the row writes it, or None
    where: str
    tags: tuple = ()    # row_tags.Tag, in the row's order


@dataclass
class Interface:
    ordinal: int
    cls: str            # the class identifier: the interface is Iwrp_<cls>
    iid: str
    derived: bool
    family: str
    where: str
    members: list = field(default_factory=list)

    @property
    def name(self):
        return 'Iwrp_' + self.cls


@dataclass
class FactoryEntry:
    row: int
    name: str           # native type name, compared exactly by the factory
    chain: list         # class identifiers, base first
    where: str


@dataclass
class TypeLib:
    attributes: dict
    runs: list          # (number, first ordinal, last ordinal, lowest DISPID, highest DISPID)
    interfaces: list    # in library order
    factory: list
    records: dict = field(default_factory=dict)  # member name -> records.Record, for members not generated

    def interface(self, cls):
        return next((i for i in self.interfaces if i.cls == cls), None)


def _records(path):
    """Yields (where, text) for each record line of a data file."""
    try:
        with open(path, encoding='utf-8') as f:
            lines = f.read().split('\n')
    except OSError as e:
        raise LoadError('%s:0: cannot read: %s' % (path, e.strerror))
    for number, text in enumerate(lines, 1):
        if text.strip() and not text.startswith('#'):
            yield '%s:%d' % (path, number), text


def _load_library(path):
    attributes, runs = {}, []
    for where, text in _records(path):
        m = RUN_RE.match(text)
        if m:
            runs.append(tuple(int(g, 0) for g in m.groups()))
            continue
        key, _, value = text.partition(' ')
        if not value or key in attributes:
            raise LoadError('%s: malformed library record: %s' % (where, text))
        attributes[key] = value
    for key in ('name', 'libid', 'version', 'lcid', 'helpstring', 'custdata', 'iid-namespace'):
        if key not in attributes:
            raise LoadError('%s:0: missing library attribute %s' % (path, key))
    if not runs:
        raise LoadError('%s:0: no DISPID run' % path)
    return attributes, runs


def _parse_member(where, text, owner):
    m = MEMBER_RE.match(COMMENT_RE.sub('', text))
    if not m:
        raise LoadError('%s: malformed member record: %s' % (where, text))
    dispid, name, params, ret, result, native, tags = m.groups()
    native = native or None
    if not name.startswith(owner.cls + '_'):
        raise LoadError('%s: member %s does not begin with %s_' % (where, name, owner.cls))
    plist = []
    for p in params.split(', ') if params else []:
        ptype, _, mark = p.partition(' ')
        if (mark == 'inout') != ptype.endswith('*'):
            raise LoadError('%s: %s: parameter %d: exactly the pointer types are inout'
                            % (where, name, len(plist)))
        plist.append(Param(ptype, mark == 'inout'))
    kind, boxing = (result.split(' ', 1) + [None])[:2] if result else (None, None)
    if boxing:
        boxing = boxing[1:-1]
    if kind == 'dtor' and (plist or ret):
        raise LoadError('%s: %s: a destructor takes no parameter and has no result' % (where, name))
    if kind in ('value', 'raw', 'copy', 'pointer') and not ret:
        raise LoadError('%s: %s: result %s without RetPar' % (where, name, kind))
    if kind in ('copy', 'pointer') and ret != 'DISPATCH':
        raise LoadError('%s: %s: a boxed result is declared DISPATCH' % (where, name))
    if (native or tags) and ret and not kind:
        raise LoadError('%s: %s: RetPar without result kind' % (where, name))
    try:
        tags = row_tags.parse(tags, len(plist)) if tags is not None else ()
    except row_tags.TagError as e:
        raise LoadError('%s: %s: %s' % (where, name, e))
    return Member(name, int(dispid, 16), plist, ret, kind, boxing, native, where, tags)


def _load_family(path, family):
    interfaces, current = [], None
    for where, text in _records(path):
        if text.startswith('interface '):
            m = INTERFACE_RE.match(text)
            if not m:
                raise LoadError('%s: malformed interface record: %s' % (where, text))
            current = Interface(int(m.group(1)), m.group(2), m.group(3), bool(m.group(4)), family, where)
            interfaces.append(current)
        elif current is None:
            raise LoadError('%s: member record before any interface' % where)
        else:
            current.members.append(_parse_member(where, text, current))
    return interfaces


def _load_factory(path):
    entries = []
    for where, text in _records(path):
        m = FACTORY_RE.match(text)
        if not m or int(m.group(1)) != len(entries) + 1:
            raise LoadError('%s: malformed factory record: %s' % (where, text))
        chain = m.group(3).split()
        entries.append(FactoryEntry(int(m.group(1)), m.group(2), chain or [class_identifier(m.group(2))], where))
    return entries


def class_identifier(native_name):
    """The identifier that names Iwrp_<Class>, wrp_<Class> and <Class>Exposer for a native type name."""
    ident = native_name.replace('::', '_')
    for c in '<> *,&()':
        ident = ident.replace(c, '_')
    return ident


def _check_interfaces(interfaces, attributes, runs):
    namespace = uuid.UUID(attributes['iid-namespace'])
    by_name, by_iid, by_ordinal = {}, {}, {}
    for i in interfaces:
        for table, key, what in ((by_name, i.cls, 'interface name ' + i.name), (by_iid, i.iid, 'IID ' + i.iid),
                                 (by_ordinal, i.ordinal, 'ordinal %d' % i.ordinal)):
            if key in table:
                raise LoadError('%s: duplicate %s (first at %s)' % (i.where, what, table[key].where))
            table[key] = i
        if i.derived and i.iid != '{%s}' % str(uuid.uuid5(namespace, i.name)).upper():
            raise LoadError('%s: derived IID of %s is not uuid5 of its name' % (i.where, i.name))
        names = {}
        for m in i.members:
            if m.name.lower() in names:
                raise LoadError('%s: duplicate member name %s (first at %s)' % (m.where, m.name, names[m.name.lower()]))
            names[m.name.lower()] = m.where
    last = max(r[2] for r in runs)
    for n in range(1, last + 1):
        if n not in by_ordinal:
            raise LoadError('%s:0: no interface has ordinal %d' % (os.path.dirname(interfaces[0].where), n))
    for i in interfaces:
        if i.ordinal > last:
            raise LoadError('%s: ordinal %d lies beyond the last run' % (i.where, i.ordinal))
    for number, first, end, low, high in runs:
        previous = None
        for n in range(first, end + 1):
            for m in by_ordinal[n].members:
                if not low <= m.dispid <= high:
                    raise LoadError('%s: DISPID 0x%08X of %s lies outside run %d' % (m.where, m.dispid, m.name, number))
                if previous and m.dispid <= previous.dispid:
                    raise LoadError('%s: DISPID 0x%08X of %s is not above 0x%08X of %s in run %d'
                                    % (m.where, m.dispid, m.name, previous.dispid, previous.name, number))
                previous = m


def _check_chains(factory, by_cls):
    names = {}
    for e in factory:
        if e.name in names:
            raise LoadError('%s: duplicate factory name "%s" (first at %s)' % (e.where, e.name, names[e.name]))
        names[e.name] = e.where
        dispids, members = {}, {}
        for cls in e.chain:
            if cls not in by_cls:
                raise LoadError('%s: chain of "%s" names unknown interface Iwrp_%s' % (e.where, e.name, cls))
            for m in by_cls[cls].members:
                if m.dispid in dispids:
                    raise LoadError('%s: chain of "%s" holds DISPID 0x%08X twice: %s and %s'
                                    % (e.where, e.name, m.dispid, dispids[m.dispid].name, m.name))
                if m.name.lower() in members:
                    raise LoadError('%s: chain of "%s" holds the name %s twice (ignoring case)'
                                    % (e.where, e.name, m.name))
                dispids[m.dispid] = m
                members[m.name.lower()] = m


def load(data_dir=DEFAULT_DATA, bodies_dir=None):
    """Loads and validates the data under data_dir and, when bodies_dir is given, the hand-written bodies
    under it; raises LoadError on the first fault."""
    data_dir = os.path.normpath(data_dir)
    attributes, runs = _load_library(os.path.join(data_dir, 'library.txt'))
    interfaces = []
    for family in FAMILIES:
        interfaces += _load_family(os.path.join(data_dir, family + '.txt'), family)
    if not interfaces:
        raise LoadError('%s:0: no interfaces' % data_dir)
    _check_interfaces(interfaces, attributes, runs)
    interfaces.sort(key=lambda i: i.ordinal)
    factory = _load_factory(os.path.join(data_dir, 'factory.txt'))
    _check_chains(factory, {i.cls: i for i in interfaces})
    named = {cls for entry in factory for cls in entry.chain}
    wrapped = {m.name for i in interfaces if i.cls in named for m in i.members}
    try:
        written = body_records.load(data_dir, bodies_dir, FAMILIES, interfaces, wrapped)
    except body_records.RecordError as e:
        raise LoadError(str(e))
    return TypeLib(attributes, runs, interfaces, factory, written)


def dump(lib, out):
    members = sum(len(i.members) for i in lib.interfaces)
    empty = sum(1 for i in lib.interfaces if not i.members)
    out.write('%s: %d interfaces, %d members, %d interfaces without members\n'
              % (lib.attributes['name'], len(lib.interfaces), members, empty))
    for number, first, end, low, high in lib.runs:
        out.write('run %d: interfaces %d to %d, DISPIDs 0x%08X to 0x%08X\n' % (number, first, end, low, high))
    out.write('factory: %d names, %d with chains longer than one\n'
              % (len(lib.factory), sum(1 for e in lib.factory if len(e.chain) > 1)))
    for i in lib.interfaces:
        span = ' 0x%08X..0x%08X' % (i.members[0].dispid, i.members[-1].dispid) if i.members else ''
        out.write('%4d %s %s %s %d%s%s\n' % (i.ordinal, i.family, i.name, i.iid, len(i.members), span,
                                            ' derived' if i.derived else ''))
