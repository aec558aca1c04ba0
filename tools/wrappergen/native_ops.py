"""Reads the native call of a member row, with the row's tags (row_tags.py), into the operation it names.

The call is one of these forms (any other text names no operation, and the member needs a hand-written body
or a status record):

  [static ]`Class::name`(types)[ const]         a member, static member, operator (conversions included),
                                                constructor or destructor
  `[static ]Result name(types)[ const]`         a member of the interface's own class, as Qt declares it
  `~Class()`                                    the destructor of the interface's own class
  `void [QObject::]qt_check_for_QOBJECT_macro<...>(...)`
                                                Qt's compile-time check: resolves its argument, nothing else

The tags that shape the operation: `static` makes a member static; `forward(Class::function, arguments)`
calls that function instead, with constants and the member's parameters; `object(ParN, ...)` makes pointer
parameters that Qt dereferences without a test name an object, as a reference does; `flags(...)` and
`nothing` stand for the operation of a row without a call.
"""
import re
from dataclasses import dataclass, field

import row_tags

# Words that are types by themselves, so that a parameter written "unsigned int" has no name in it.
TYPE_WORDS = {'int', 'char', 'short', 'long', 'unsigned', 'signed', 'double', 'float', 'bool', 'void', 'const',
              'qreal', 'uint', 'ushort', 'uchar', 'ulong', 'qint64', 'quint64', 'qlonglong', 'qulonglong',
              'qint32', 'quint32', 'qint16', 'quint16', 'qint8', 'quint8', 'QRgb', 'WId'}


class Unsupported(Exception):
    """The row names an operation that the generator does not turn into code; the message says why."""


@dataclass
class Operation:
    kind: str                   # member, static, operator, ctor, dtor, flags, nothing, check
    owner: str = None           # the class as the row names it ("QList<T>", "QPoint"), None: the interface's
    name: str = None            # function name, "operator+=", a constructor's or destructor's class name
    params: list = field(default_factory=list)   # native parameter types, names removed
    const: bool = False
    symbol: str = None          # operators and flag operations: the operator symbol
    operand: str = None         # flag operations: the kind of the one operand
    forward: tuple = None       # (function, arguments) of the call that the forward tag names instead
    required: set = field(default_factory=set)      # pointer parameters that must name an object


def split_params(text):
    """Splits a parameter list at the commas outside angle brackets and parentheses."""
    out, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c in '<(':
            depth += 1
        elif c in '>)':
            depth -= 1
        elif c == ',' and depth == 0:
            out.append(text[start:i])
            start = i + 1
    out.append(text[start:])
    return [p.strip() for p in out if p.strip()]


def strip_name(param):
    """A parameter's type without its name: "const QPoint& p" gives "const QPoint&"."""
    m = re.match(r'^(.*?[\w>*&\s])\s*\b([A-Za-z_]\w*)$', param)
    if m and m.group(2) not in TYPE_WORDS and re.search(r'[\w>*&]', m.group(1)) and \
            m.group(1).strip() not in ('const', 'unsigned', 'signed'):
        return re.sub(r'\s+', ' ', m.group(1).strip())
    return param


def _params(text):
    params = [strip_name(p) for p in split_params(text)]
    if any('=' in p or p == '...' for p in params):
        return None
    return [] if params == ['void'] else params


PARAMS = r'\(([^()]*(?:\([^()]*\)[^()]*)*)\)'
QUALIFIED = re.compile(r'^(static )?`((?:[\w:]|<[^`]*>)+)::(~?\w+|operator [\w:<>*& ]+|operator\S+)`%s( const)?$'
                       % PARAMS)
CONVERSION = re.compile(r'^`operator ([\w:<>*& ]+)\(\)( const)?`$')
DESTRUCTOR = re.compile(r'^`~(\w+)\(\)`$')
CHECK = re.compile(r'^`void (?:QObject::)?qt_check_for_QOBJECT_macro<')
DECLARED = re.compile(r'^`(static )?([\w:<>,* &]+?)\s*\b(\w+|operator\S+)%s( const)?`$' % PARAMS)


def parse(text):
    """The Operation that a native call names, or None when the text names none."""
    if text is None:
        return None
    m = QUALIFIED.match(text)
    if m:
        static, owner, name, params, const = m.groups()
        params = _params(params)
        if params is None:
            return None
        leaf = re.sub(r'<.*>', '', owner.split('::')[-1])
        if name == leaf:
            return Operation('ctor', owner, name, params)
        if name == '~' + leaf:
            return Operation('dtor', owner, name, params)
        if name.startswith('operator'):
            return Operation('operator', owner, name, params, bool(const), symbol=name[len('operator'):])
        return Operation('static' if static else 'member', owner, name, params, bool(const))
    if CHECK.match(text):
        return Operation('check')
    m = DESTRUCTOR.match(text)
    if m:
        return Operation('dtor', None, '~' + m.group(1))
    m = CONVERSION.match(text)
    if m:
        return Operation('operator', None, 'operator ' + m.group(1), [], bool(m.group(2)), symbol=m.group(1))
    m = DECLARED.match(text)
    if m:
        static, result, name, params, const = m.groups()
        params = _params(params)
        if params is None:
            return None
        if name.startswith('operator'):
            return Operation('operator', None, name, params, bool(const), symbol=name[len('operator'):])
        return Operation('static' if static else 'member', None, name, params, bool(const))
    return None


# The flags tag's operator -> the symbol of the operation (the conversion to int has none).
FLAG_SYMBOLS = {'int': 'conversion'}


def operation(member):
    """The Operation of a member row: its native call shaped by its tags. Raises Unsupported when the row
    names no operation that a body can be generated from."""
    tags = member.tags
    flags = row_tags.find(tags, 'flags')
    if flags:
        symbol = flags.args[0]
        return Operation('flags', symbol=FLAG_SYMBOLS.get(symbol, symbol), operand=(flags.args + (None,))[1])
    if row_tags.find(tags, 'nothing'):
        return Operation('nothing')
    if member.native is None:
        raise Unsupported('the row names no native call')
    op = parse(member.native)
    if op is None:
        raise Unsupported('the native call is in no form that the generator reads')
    if row_tags.find(tags, 'static'):
        if op.kind != 'member':
            raise Unsupported('a %s cannot be static' % op.kind)
        op.kind = 'static'
    forward = row_tags.find(tags, 'forward')
    if forward:
        op.forward = (forward.args[0], list(forward.args[1:]))
    required = row_tags.find(tags, 'object')
    if required:
        op.required = set(required.args)
    return op
