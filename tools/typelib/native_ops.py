"""Reads the native operation text of a member row into the operation it names.

A row determines its member when its text is one of these forms (anything else returns None, and the
member needs a hand-written body):

  [static ]`Class::name`(types) [const] [remark]
                                               a member, static member, operator (conversions included),
                                               constructor or destructor
  `[static ]Result name(types)[ const]`        a member of the interface's own class, as Qt declares it
  `~Class()`                                   the destructor of the interface's own class
  `Class::name`()[ const]: `Base::other`(constants)
                                               an inline member that calls another with constant arguments
  <phrase>                                     a flag-set operation or an empty destructor (PHRASES)
  `void [QObject::]qt_check_for_QOBJECT_macro<...>(...)`
                                               Qt's compile-time check: resolves its argument, nothing else

A remark is accepted only when it adds nothing to the operation (ACCEPTED_REMARKS): that the function is
static or inline, that it detaches, which alias it has, or what Qt's own inline function does with the
arguments (builds a point or rectangle from them, converts a point, negates the equality, reads a field).
Only a remark that begins with "static" or "(static" makes the member static: a later clause may use the
word for something else.
A remark may also be a sequence of the clauses that remark_rules.py reads (restated behaviour of the named
Qt function, and checks made before calling it). Any other description of the computation leaves the row
to a hand-written body.

Any of these forms may end in "; Par<n> must name an object" (or "; Par<n> and Par<m> must name objects"):
Qt dereferences those pointer parameters without a test, so the body refuses a missing object as it
refuses one for a reference.
"""
import re
from dataclasses import dataclass, field

import remark_rules

# Words that are types by themselves, so that a parameter written "unsigned int" has no name in it.
TYPE_WORDS = {'int', 'char', 'short', 'long', 'unsigned', 'signed', 'double', 'float', 'bool', 'void', 'const',
              'qreal', 'uint', 'ushort', 'uchar', 'ulong', 'qint64', 'quint64', 'qlonglong', 'qulonglong',
              'qint32', 'quint32', 'qint16', 'quint16', 'qint8', 'quint8', 'QRgb', 'WId'}

ACCEPTED_REMARKS = [re.compile(r) for r in (
    r'',
    r' \(inline\)',
    r' \(static\)',
    r' static',
    r' \(static inline\)',
    r' \((?:inline )?constructor, in place\)',
    r' \(detaches\)',
    r' \(no detach\)',
    r',? non-const(?: for (?:both|all four))? \(detaches\)',
    r' \(`\w+` is Qt\'s alias\)(?:, non-const for all four \(detaches\))?',
    r', the non-const operator for both members: (?:a|the) (?:shared )?\w+(?: whose data is shared)? is '
    r'detached first',
    r': copies the data when it is shared',
    r', an append',
    r'; builds `Q\w+`\([\w, ]*\)',
    r'; point converted to `QPointF?`',
    r'; the negation of `[\w:]+::operator==`',
    r'; reads the (?:\w+\'s )?(?:\w+ )?field \w+',
    r'; Par\d and Par\d receive the mapped point',
    r'; assigns through `[\w:<>]+::operator=`',
    r'; Par\d is a `QFlags<enum [\w:]+>` object',
)]

# Whole-row phrases of the flag-set classes and of empty destructors: (operator, operand kind).
PHRASES = {
    'int value': ('conversion', None),
    'logical not': ('!', None),
    'assign': ('=', 'object'),
    'AND with Enum': ('&', 'enum'),
    'AND with int mask': ('&', 'number'),
    'OR with Enum': ('|', 'enum'),
    'OR-assign with Enum': ('|=', 'enum'),
    'OR-assign with flags': ('|=', 'object'),
    'AND-assign with int mask': ('&=', 'number'),
    'destructor: does nothing': ('nothing', None),
}


@dataclass
class Operation:
    kind: str                   # member, static, operator, ctor, dtor, flags, nothing, check
    owner: str = None           # the class as the row names it ("QList<T>", "QPoint"), None: the interface's
    name: str = None            # function name, "operator+=", a constructor's or destructor's class name
    params: list = field(default_factory=list)   # native parameter types, names removed
    const: bool = False
    symbol: str = None          # operators and phrases: the operator symbol
    operand: str = None         # phrases: the kind of the one operand
    constants: list = field(default_factory=list)  # arguments the row gives as constants, after the others
    names: list = field(default_factory=list)   # the native parameters' names as the row writes them, or ''
    remark: str = ''            # the row's text after the operation, read by remark_rules
    forward: tuple = None       # (owner, function, arguments) of the call that the remark names instead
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


def _name(param):
    """A parameter's name, or '' when the row writes its type alone."""
    return param.rsplit(None, 1)[-1].lstrip('*&') if strip_name(param) != param else ''


def _params(text):
    params = [strip_name(p) for p in split_params(text)]
    if any('=' in p or p == '...' for p in params):
        return None
    return [] if params == ['void'] else params


QUALIFIED = re.compile(r'^(static )?`((?:[\w:]|<[^`]*>)+)::(~?\w+|operator [\w:<>*& ]+|operator\S+)`\(([^()]*(?:\([^()]*\)[^()]*)*)\)( const)?(.*)$')
CONVERSION = re.compile(r'^`operator ([\w:<>*& ]+)\(\)( const)?`$')
CONSTANT = r'(?:`[\w:]+`|0x[0-9A-Fa-f]+|\d+)'
CALLS_WITH_CONSTANTS = re.compile(r'^`(?:[\w:]|<[^`]*>)+::\w+`\(\)(?: const)?: `((?:[\w:]|<[^`]*>)+)::(\w+)`'
                                  r'\((%s(?:, %s)*)\)$' % (CONSTANT, CONSTANT))
DESTRUCTOR = re.compile(r'^`~(\w+)\(\)`$')
CHECK = re.compile(r'^`void (?:QObject::)?qt_check_for_QOBJECT_macro<')
DECLARED = re.compile(r'^`(static )?([\w:<>,* &]+?)\s*\b(\w+|operator\S+)\(([^()]*(?:\([^()]*\)[^()]*)*)\)( const)?`$')


REQUIRED = re.compile(r'^(.*); (Par\d+(?: and Par\d+)*) must name (?:an object|objects)$')


def parse(text):
    """The Operation that a row's native text names, or None when the text does not determine it."""
    if text is None:
        return None
    m = REQUIRED.match(text)
    if m:
        op = _parse(m.group(1))
        if op is not None:
            op.required = {int(p[len('Par'):]) for p in m.group(2).split(' and ')}
        return op
    return _parse(text)


def _parse(text):
    if text in PHRASES:
        symbol, operand = PHRASES[text]
        return Operation('nothing' if symbol == 'nothing' else 'flags', symbol=symbol, operand=operand)
    m = CALLS_WITH_CONSTANTS.match(text)
    if m:
        owner, name, constants = m.groups()
        return Operation('member', owner, name, constants=[c.strip('`') for c in split_params(constants)])
    m = QUALIFIED.match(text)
    if m:
        prefix, owner, name, params, const, remark = m.groups()
        if not any(r.fullmatch(remark) for r in ACCEPTED_REMARKS) and \
                not remark_rules.accepted(remark, ACCEPTED_REMARKS):
            return None
        names = [_name(p) for p in split_params(params)]
        params = _params(params)
        if params is None:
            return None
        static = bool(prefix) or re.match(r' \(?static\b', remark) is not None
        leaf = re.sub(r'<.*>', '', owner.split('::')[-1])
        row = dict(names=names, remark=remark, forward=remark_rules.forward(remark))
        if name == leaf:
            return Operation('ctor', owner, name, params, **row)
        if name == '~' + leaf:
            return Operation('dtor', owner, name, params, **row)
        if name.startswith('operator'):
            return Operation('operator', owner, name, params, bool(const), symbol=name[len('operator'):], **row)
        return Operation('static' if static else 'member', owner, name, params, bool(const), **row)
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
