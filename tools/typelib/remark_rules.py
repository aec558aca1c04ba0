"""The clauses of a row's remark that the generator reads beyond native_ops.ACCEPTED_REMARKS.

A remark is the text after a native operation's parameter list. native_ops accepts one of its own
ACCEPTED_REMARKS as it stands; this module accepts a remark that is a sequence of clauses, each a remark of
ACCEPTED_REMARKS, a clause of RESTATED or a clause of CHECKS, each starting with its own separator ("; ",
": ", ", ", " ("). Such a row still determines its body:

  RESTATED   the clause says what the named Qt function itself does with its arguments (the inline overload
             that builds a rectangle, hands a vector's array and size to the pointer-and-count overload,
             reads a field, negates an equality, widens a number, forwards to another member), what it gives
             back (a field, a size, a test of the type), or how an argument or a result travels (an array's
             first element, a flags object, an out object, a pointer boxed as it is). The body is the plain
             call of the row's operation.
  CHECKS     the clause names a failure that the member gives before Qt could misuse its input (or a
             bound that gives Qt's own result without its work); the body tests for it after resolving the
             object arguments and before the call (check_lines).

A remark that is one FORWARD clause (": `Class::other`(`Class::Enumerator`, Par0)") names the call that the
member makes instead of the row's function: Qt's inline function makes that call, or Qt 4's did where Qt 5's
differs.
"""
import re

_NAME = r'`[\w:<>]+`'
_CALL = r'(?:static )?`[\w:<>]+`\([\w:<>*&, ]*\)(?: const)?'
_FORWARDED = r'(?:`[\w:]+`|Par\d)'
# A remark that names the one call Qt's inline function makes, with constants and the member's parameters.
FORWARD = re.compile(r': `(\w+)::(\w+)`\(((?:%s(?:, %s)*)?)\)' % (_FORWARDED, _FORWARDED))

RESTATED = [re.compile(r) for r in (
    # Built arguments: the inline overloads of integer or separate coordinates.
    r' and `Q\w+`\([\w, -]*\)',
    r'; builds the (?:two|three) `QPointF` values',
    r'; target `QRectF` with Par\d\'s x and y, width -1 and height -1',
    r'; target `QRectF`\([\w, -]*\), source `QRectF`\([\w, -]*\)',
    r'(?:: %s|; calls `[\w:]+`\(x, y\)) with the point\'s (?:x and y|coordinates)' % _CALL,
    r': %s with the byte array\'s data pointer and size' % _CALL,
    # Vectors and arrays: what Qt's own overload passes on.
    r'; passes the vector\'s element array and count to the pointer-and-count overload',
    r'; draws the one element through the pointer-and-count overload with a count of 1',
    r'; the last object argument designates the 32-bit image conversion flags',
    r'; the last object argument\'s native pointer receives the bounding rectangle',
    r'; Par\d is a vector (?:of stops )?of the type that `\w+` returns',
    r'; Par\d and Par\d receive x and y',
    r'; stores (?:the point|`QPoint`\(x, y\)) at the index, detaching shared points first',
    r'; copies the element at the index',
    r'; the colour table travels as a `QVector<unsigned int>`',
    # Direct calls of a base class's own implementation (the generated call is qualified).
    r'; calls %s\'s own implementation, not the engine\'s override' % _NAME,
    r'; calls the base class\'s implementation',
    r'; the format, file name and picture as object arguments',
    r'; runs `[\w:]+::~\w+` in place',
    # Fields and flags that Qt's inline accessors read or write.
    r'; (?:reads|writes) the (?:\w+\'s )?\w+ (?:field|flag)',
    r'; reads or writes the lowest bit of the flags word after the feature flags, without calling Qt',
    r'; Par\d is the bool\* \w+ out parameter',
    r'; changes the wrapped \w+ in place and boxes a copy of it',
    # Overloads that differ by constness only, and comparisons that negate one another.
    r',? second overload: (?:calls the same function as|computed as) `\w+`',
    r'(?:: the same non-const overload as `\w+`|; the non-const overload: shared pixel data is detached first)',
    r'; both members call the non-const `[\w:]+::operator==`',
    r'; all four equality members call the non-const `operator==`; the inequalities negate it',
    r': 1 when `[\w:]+::operator==`\([\w:&, ]*\) gives false, else 0',
    r', the implicit copy assignment: `[\w:]+::operator=`\([\w:&, ]*\) on the wrapped \w+',
    r' \(inline: the result of `[\w:]+`\(\w*\)\)',
    # Qt's own spelling of a call: the inline member that calls another, an overload that widens its number
    # first, a comparison that negates another, Qt 4's QBool answer (a bool here).
    r', by `[\w:]+`(?:\((?:0, )?[\w:&, ]*\))?',
    r'; the number widened to Qt\'s 64-bit or double form first',
    r'; the negation of `[\w:]+::operator\S+`\([\w:&, ]*\)(?: const)?',
    r' \(inline: the wrapped rectangle becomes `[\w:]+::operator[&|]` of the two\)',
    r'; Qt\'s QBool result stored as 1 or 0',
    r'; the static comparison of Par\d with Par\d: negative, zero or positive',
    r': -1 when absent; a negative `from` counts from the end',
    r': a negative size keeps the current size',
    # Effects on the wrapped object that the plain call has.
    r'; searches record their match in the wrapped expression, the readers read the last one',
    r'; a `QRegExp` argument records its match',
    r': the list takes Qt\'s shared empty data',
    r': the argument is a list of the same type',
    r'; assigns the argument, then boxes a copy of the wrapped object(?: with its skip table)?',
    # What Qt's inline accessors and tests give back, in words.
    r': the 16-bit code',
    r': the (?:size|length)',
    r': 1 when the (?:size|length) is 0',
    r': the allocated (?:size in (?:bytes|characters)|element count)',
    r': the (?:row|column|internal pointer) field',
    r': the number of equal elements',
    r': 1 when the data\'s reference count is 1',
    r': the negation of `operator==`',
    r', the same as \+= vector',
    r', non-zero is true',
    r': a default-constructed T when the index lies outside the (?:list|vector)',
    r': 1 when `QTextFormat::type`\(\) is (?:not )?-?\d+(?: and `QTextFormat::intProperty`\(0x[0-9A-F]+\) is \d+)?',
    r': as `\w+_is\w+`',
    r': the (?:high|low) byte of the code',
    r': 1 when the code is 0',
    r': the case sensitivity stored in the matcher',
    r': `[\w:]+`\(\) on the bit array\'s byte array',
    r': not `[\w:]+(?:operator[=!<>]+)?`(?:\([\w:&, ]*\))?',
    # Inline members and destructors that do no more than Qt's declaration says.
    r' \(inline: the point test\)',
    r' \(inline: (?:scales to|translates by) a `Q\w+` made of the two numbers\)',
    r' \(inline: `QReadWriteLock::\w+`\(\) when a lock is stored and (?:not )?held\)',
    r' \(inline: the same as `\w+_unlock`\)',
    r', which is `[\w:]+::~\w+`\(\)',
    r': `(\w+)::~\1`\(\)',
    # Arguments and results that travel as the generated call passes them.
    r'; Par\d is the bool\* ok out parameter, written as 1 or 0 when not null',
    r'; Par\d names the section flags object, whose value is passed on',
    r' \(inline; the value of (?:x|y|the width|the height)\)',
    r' \(inline: the stored pointer with its lowest bit cleared\)',
    r', the same overload as `\w+`',
    r', non-const',
    r'; the address of a character, boxed as pointer "QChar"; the non-const forms detach first',
    r'; a raw pointer into the wrapped bytes; the non-const forms detach first',
    r': the address of the first element',
    r': the address one past the last element',
    r' and `[\w:<>]+::constBegin`\(\) const: the address of the first element, no detach',
    r': one past the last element, no detach',
    # Pointers and text handed out as Qt gives them.
    r'; boxes (?:the (?:\w+\'s )?(?:\w+ )?(?:data )?pointer itself(?:, no copy)?|(?:Qt\'s|the cache\'s) pointer '
    r'without a copy)(?:, under the base class name)?',
    r'(?:; null for a standard shape|, null included)',
    r'; Qt writes the cached pixmap into Par\d\'s object',
    r'; (?:a raw pointer to the picture\'s data|Qt\'s zero-terminated text as a raw pointer)',
)]

# The extent that an index clause checks against, by the word that names the wrapped object.
EXTENTS = {'polygon': 'self->size()', 'path': 'self->elementCount()', 'image': 'self->height()',
           'text objects': 'rkw::TextObjectCount(*self)', 'rows': 'self->rowCount()',
           'columns': 'self->columnCount()'}


def _pointer_and_count(m, op):
    array, count = int(m.group(1)), int(m.group(2))
    return ['if (Par%d < 0) return E_INVALIDARG;' % count,
            'if (Par%d > 0 && !a%d) return E_POINTER;' % (count, array)]


def _index(m, op):
    n, extent = int(m.group(1)), EXTENTS[m.group(2)]
    return ['if (Par%d < 0 || Par%d >= %s) return DISP_E_BADINDEX;' % (n, n, extent)]


def text_length(op, n):
    """The length of the text that parameter n gives: a character, a zero-terminated text (null: empty) or a
    byte array or string object (resolved into a<n>)."""
    native = re.sub(r'\s+', '', op.params[n])
    if native in ('char', 'QChar'):
        return '1'
    if native == 'constchar*':
        return 'qstrlen(reinterpret_cast<const char*>(Par%d))' % n
    if native in ('constQByteArray&', 'constQString&', 'constQLatin1String&'):
        size = 'static_cast<const %s*>(a%d)->size()' % (native[len('const'):-1], n)
        # A string given to a byte array goes in as UTF-8: up to three bytes for each of its units.
        return '3LL * ' + size if native == 'constQString&' and op.owner == 'QByteArray' else size
    raise ValueError('Par%d is no text: %s' % (n, op.params[n]))


def _insertion(m, op):
    text, position = int(m.group(1)), int(m.group(2))
    return ['if (!rkw::InsertionFits(Par%d, %s)) return E_INVALIDARG;' % (position, text_length(op, text))]


def _span(m, op):
    length, position = int(m.group(1)), int(m.group(2))
    return ['if (!rkw::InsertionFits(Par%d, Par%d)) return E_INVALIDARG;' % (position, length)]


def _needle(m, op):
    return ['if (%s == 0) return E_INVALIDARG;' % text_length(op, int(m.group(1)))]


def _size(m, op):
    return ['if (Par%s < 0) return E_INVALIDARG;' % m.group(1)]


def _buffer(m, op):
    data, length = int(m.group(1)), int(m.group(2))
    return ['if (Par%d < 0) return E_INVALIDARG;' % length, 'if (Par%d > 0 && !Par%d) return E_POINTER;' % (length, data)]


def _signatures(m, op):
    texts = ' || '.join("!std::strchr(reinterpret_cast<const char*>(Par%s), '(')" % n for n in m.groups())
    return ['if (%s) return E_INVALIDARG;' % texts]


def _array_size(m, op):
    n, parts = int(m.group(1)), m.group(2)
    per = ', std::max(self->%s(), 1)' % parts if parts else ''
    return ['if (Par%d < 0 || !rkw::FitsQtArray(Par%d%s)) return DISP_E_BADINDEX;' % (n, n, per)]


def _steps(m, op):
    n = int(m.group(1))
    return ['Par%d = rkw::ClampedSteps(Par%d, self->displayText().size());' % (n, n)]


def _integer_rectangle(m, op):
    names = [op.names.index(name) for name in m.groups()]
    x, y, w, h = ('Par%d' % n for n in names)
    return ['if (!rkw::EdgeFitsInt(%s, %s) || !rkw::EdgeFitsInt(%s, %s)) return DISP_E_OVERFLOW;' % (x, w, y, h)]


def _painting_engine(m, op):
    return ['if (!self->painter()) return E_FAIL;']


def _style(m, op):
    return ['if (!self->style()) return E_FAIL;']


# (clause, the statements it asks for): each statement returns a failure before the native operation runs.
CHECKS = [(re.compile(r), lines) for r, lines in (
    (r'; Par(\d)\'s native pointer is the first (?:element|rectangle) of the array and Par(\d) the count, both '
     r'unchanged; a count below 0 gives E_INVALIDARG, a null array with a count above 0 E_POINTER', _pointer_and_count),
    (r'; (?:an index|a line) Par(\d) outside the (%s) gives DISP_E_BADINDEX' % '|'.join(EXTENTS), _index),
    (r'; builds `QRect`\((\w+), (\w+), (\w+), (\w+)\), whose right and bottom edges must fit an int \(else '
     r'DISP_E_OVERFLOW\)', _integer_rectangle),
    (r'; the text Par(\d) inserted at Par(\d) must end within an int \(else E_INVALIDARG\)', _insertion),
    (r'; Par(\d) units from Par(\d) must end within an int \(else E_INVALIDARG\)', _span),
    (r'; an empty needle Par(\d) gives E_INVALIDARG', _needle),
    (r'; a size Par(\d) below 0 gives E_INVALIDARG', _size),
    (r'; Par(\d) is a buffer of Par(\d) bytes: a length below 0 gives E_INVALIDARG, a null buffer with a '
     r'length above 0 E_POINTER', _buffer),
    (r'; Par(\d) and Par(\d) must be signatures with a parameter list \(else E_INVALIDARG\)', _signatures),
    (r'; a (?:size|row|column) Par(\d) below 0 or beyond a Qt array(?: of `(\w+)`\(\) parts each)? gives DISP_E_BADINDEX', _array_size),
    (r'; a count Par(\d) of steps past the text\'s length moves by the length', _steps),
    (r'; an engine without a painter gives E_FAIL', _painting_engine),
    (r'; calls the held style\'s function of that name with the option, the style painter and its widget; '
     r'E_FAIL when it holds no style', _style),
)]


def split(remark, own=(), at=0):
    """The clauses of a remark from `at` on, in order, or None when it is not a sequence of clauses of
    `own` (the caller's accepted remarks), RESTATED and CHECKS. Where clauses overlap (a check that begins
    with a restated clause), the longer is tried first."""
    if at == len(remark):
        return []
    clauses = [c for c in own if c.pattern] + RESTATED + [c for c, _ in CHECKS]
    matches = [m for m in (c.match(remark, at) for c in clauses) if m and m.end() > at]
    for m in sorted(matches, key=lambda m: -m.end()):
        rest = split(remark, own, m.end())
        if rest is not None:
            return [m] + rest
    return None


def accepted(remark, own=()):
    """Whether a row with this remark determines its body."""
    return bool(remark) and (forward(remark) is not None or split(remark, own) is not None)


def forward(remark):
    """(owner, function, arguments) of a remark that is one forwarded call, else None. An argument is a
    constant (`Class::Enumerator`) or a parameter of the member (Par<n>)."""
    m = FORWARD.fullmatch(remark)
    if not m:
        return None
    owner, name, arguments = m.groups()
    return owner, name, [a.strip('`') for a in arguments.split(', ')] if arguments else []


def check_lines(op, own=()):
    """The statements of the checks that the clauses of the operation's remark ask for, in their order."""
    lines = []
    for m in split(op.remark, own) or []:
        for clause, statements in CHECKS:
            if m.re is clause:
                lines += statements(m, op)
    return lines
