"""The tags of a member row: everything the generator reads of a row besides its native call.

A row ends in its native call, then its tags in braces, then a comment that nobody reads:

  ... | `QPainter::drawPoints`(const QPoint* points, int pointCount) {array(Par0, Par1)}  # any text

Tags are separated by spaces; a tag with arguments lists them in parentheses, separated by ", ". VOCABULARY
gives each tag the kinds of its arguments; the loader refuses an unknown tag, a wrong number of arguments,
an argument of the wrong kind and a parameter that the member does not have. What each tag makes of the
body: native_ops.py (the operation), checks.py (the checks before the call), model_indexes.py (the model
that an index must belong to), member_bodies.py (the back-inserter steps), emit_lifecycle.py (constructs).
"""
import re
from dataclasses import dataclass

EXTENTS = ('polygon', 'path', 'image', 'colours', 'text-objects', 'rows', 'columns')
FLAG_OPERATORS = {'int': False, '!': False, '=': True, '&': True, '|': True, '|=': True, '&=': True}
FLAG_OPERANDS = ('object', 'enum', 'number')
BACK_INSERTER_STEPS = ('copy', 'container', 'itself', 'append')

# Argument kind -> (pattern, what the kind is, for the error message).
KINDS = {
    'par': (r'Par(\d+)', 'a parameter'),
    'extent': ('|'.join(map(re.escape, EXTENTS)), 'an extent (%s)' % ', '.join(EXTENTS)),
    'function': (r'[A-Za-z_]\w*', 'a function name'),
    'qualified': (r'[A-Za-z_][\w<>]*(?:::[A-Za-z_][\w<>]*)*::[A-Za-z_]\w*', 'a qualified function name'),
    'argument': (r'Par\d+|[A-Za-z_]\w*(?:::\w+)*|0x[0-9A-Fa-f]+|\d+', 'a constant or a parameter'),
    'operator': ('|'.join(map(re.escape, FLAG_OPERATORS)), 'a flag operator (%s)' % ' '.join(FLAG_OPERATORS)),
    'operand': ('|'.join(FLAG_OPERANDS), 'an operand kind (%s)' % ', '.join(FLAG_OPERANDS)),
    'step': ('|'.join(BACK_INSERTER_STEPS), 'a back-inserter step (%s)' % ', '.join(BACK_INSERTER_STEPS)),
    'model': (r'source|Par\d+', 'a model (source, or a parameter)'),
}

# Tag -> the kinds of its arguments; a kind ending in "?" may be left out, the last kind may end in "+" (one or
# more) or "*" (any number).
VOCABULARY = {
    # The operation.
    'static': (),                               # a static member: the wrapped object is not read
    'forward': ('qualified', 'argument*'),      # the call made instead: function, then constants and parameters
    'flags': ('operator', 'operand?'),          # an operator of a flag set, with the kind of its operand
    'nothing': (),                              # the member does nothing (an empty destructor)
    'back-inserter': ('step',),                 # a back-inserter's member, by the step it performs
    'constructs': (),                           # the member constructs the wrapped object anew, in place
    'object': ('par+',),                        # these pointer parameters must name an object
    'optional': ('par+',),                      # pointers to numbers that Qt tests: a null reaches Qt
    'index-of': ('par', 'model'),               # model indexes of another model than the object's
    'valid-index': ('par',),                    # a model index that must be valid: Qt reads the root's node
    # The checks before the call, each refusing what Qt would misuse.
    'array': ('par', 'par'),                    # an array object and its count
    'index': ('par', 'extent'),                 # an index within the wrapped object's extent
    'edges': ('par', 'par', 'par', 'par'),      # x, y, width, height: right and bottom edges fit an int
    'insertion': ('par', 'par'),                # a text inserted at a position ends within an int
    'span': ('par', 'par'),                     # a length from a position ends within an int
    'needle': ('par',),                         # a text searched for is not empty
    'size': ('par',),                           # a size is not negative
    'buffer': ('par', 'par'),                   # a byte buffer and its length
    'mono-bits': ('par', 'par', 'par'),         # the bits of a one-bit image, its size and its format
    'counted': ('par', 'par'),                  # elements and their count, readable when the count is
                                                # positive (a negative one: Qt reads to the terminator)
    'signatures': ('par+',),                    # texts that must hold a parameter list
    'qt-array': ('par', 'function?'),           # a count Qt can allocate, times the parts function's result
    'steps': ('par',),                          # a count of steps, bounded by the text's length
    'painter': (),                              # an engine that has a painter
    'style': (),                                # a style painter that holds a style
    'layout': (),                               # a text layout (a line's layout) that beginLayout has prepared
    'completer-widget': (),                     # a completer with a widget to show its popup at
    'base': ('par',),                           # a number base that Qt can write
    'precision': ('par',),                      # a precision that Qt can write
    'width': ('par',),                          # a width that a text is padded to, its padding within an int
    'bits': ('par',),                           # a count of bits whose bytes Qt can count
    'negated': ('par',),                        # a number that Qt negates, so it has a negation in an int
}
_TAG = re.compile(r'([a-z][a-z-]*)(?:\(([^()]*)\))?(?: |$)')


class TagError(Exception):
    """A fault in a row's tags; the loader prefixes the row's file and line."""


@dataclass(frozen=True)
class Tag:
    name: str
    args: tuple     # parameter numbers (int) for "par" arguments, the text otherwise

    def __str__(self):
        args = ', '.join('Par%d' % a if isinstance(a, int) else a for a in self.args)
        return '%s(%s)' % (self.name, args) if self.args else self.name


def _required(kinds):
    return sum(1 for k in kinds if not k.endswith(('?', '*')))


def _arity(kinds):
    required = _required(kinds)
    if kinds and kinds[-1][-1] in '+*':
        return 'at least %d argument%s' % (required, 's' if required != 1 else '')
    if len(kinds) != required:
        return '%d or %d arguments' % (required, len(kinds))
    return {0: 'no arguments', 1: '1 argument'}.get(required, '%d arguments' % required)


def _fits(kinds, count):
    if kinds and kinds[-1][-1] in '+*':
        return count >= _required(kinds)
    return _required(kinds) <= count <= len(kinds)


def _argument(name, kind, text, params):
    pattern, what = KINDS[kind]
    if not re.fullmatch(pattern, text):
        raise TagError('tag %s: %s is not %s' % (name, text, what))
    if kind == 'par' or (kind == 'model' and text.startswith('Par')):
        n = int(text[len('Par'):])
        if n >= params:
            raise TagError('tag %s: Par%d is not a parameter of this member' % (name, n))
        return n
    if kind == 'argument' and re.fullmatch(r'Par\d+', text) and int(text[len('Par'):]) >= params:
        raise TagError('tag %s: %s is not a parameter of this member' % (name, text))
    return text


def _tag(name, text, params):
    if name not in VOCABULARY:
        raise TagError('unknown tag %s' % name)
    kinds = VOCABULARY[name]
    given = text.split(', ') if text else []
    if not _fits(kinds, len(given)):
        raise TagError('tag %s takes %s, not %d' % (name, _arity(kinds), len(given)))
    expanded = [k.rstrip('?+*') for k in kinds]
    expanded += expanded[-1:] * (len(given) - len(kinds))
    args = tuple(_argument(name, kind, value, params) for kind, value in zip(expanded, given))
    if name == 'flags' and FLAG_OPERATORS[args[0]] != (len(args) == 2):
        raise TagError('tag flags: operator %s %s' % (args[0], 'takes an operand' if FLAG_OPERATORS[args[0]]
                                                        else 'takes no operand'))
    return Tag(name, args)


def parse(text, params):
    """The tags of a row's braces, for a member with `params` parameters; raises TagError."""
    tags, at = [], 0
    while at < len(text):
        m = _TAG.match(text, at)
        if not m:
            raise TagError('malformed tags: {%s}' % text)
        tags.append(_tag(m.group(1), m.group(2), params))
        at = m.end()
    names = [t.name for t in tags]
    twice = next((n for n in names if names.count(n) > 1 and not VOCABULARY[n]), None)
    if twice:
        raise TagError('tag %s twice' % twice)
    return tuple(tags)


def find(tags, name):
    """The first tag of that name, or None."""
    return next((t for t in tags if t.name == name), None)
