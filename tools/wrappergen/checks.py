"""The statements of a row's check tags (row_tags.py): each refuses, before the native operation runs, an
argument that Qt would misuse, or bounds one to what Qt handles.

A generated body runs them after resolving its object arguments (an object's size is read through a<n>)
and before the call, in the order of the row's tags.
"""
import re

from native_ops import Unsupported

# The extent that an index is checked against, by the tag's word for the wrapped object.
EXTENTS = {'polygon': 'self->size()', 'path': 'self->elementCount()', 'image': 'self->height()',
           'colours': 'self->colorCount()',
           'text-objects': 'rkw::TextObjectCount(*self)', 'rows': 'self->rowCount()',
           'columns': 'self->columnCount()'}
# Native length types that cannot be negative.
UNSIGNED = ('uint', 'unsigned int', 'quint32', 'size_t')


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
    raise Unsupported('Par%d is no text: %s' % (n, op.params[n]))


def _element(op, n):
    """The element type of pointer parameter n: "const QPoint*" gives "QPoint"."""
    return re.sub(r'^const\s+', '', op.params[n].strip()).rstrip('*').strip()


def _readable(pointer, count, size, signed=True):
    """A count below 0 gives E_INVALIDARG (an unsigned one has none), a null pointer with a count above 0
    E_POINTER, elements not readable to the end that the count says E_INVALIDARG."""
    return (['if (%s < 0) return E_INVALIDARG;' % count] if signed else []) + \
        ['if (%s > 0 && !%s) return E_POINTER;' % (count, pointer),
         'if (!rkw::ReadableArray(%s, %s, %s)) return E_INVALIDARG;' % (pointer, count, size)]


def _array(op, array, count):
    return _readable('a%d' % array, 'Par%d' % count, 'sizeof(%s)' % _element(op, array))


def _index(op, n, extent):
    return ['if (Par%d < 0 || Par%d >= %s) return DISP_E_BADINDEX;' % (n, n, EXTENTS[extent])]


def _edges(op, x, y, w, h):
    return ['if (!rkw::EdgeFitsInt(Par%d, Par%d) || !rkw::EdgeFitsInt(Par%d, Par%d)) return DISP_E_OVERFLOW;'
            % (x, w, y, h)]


def _insertion(op, text, position):
    return ['if (!rkw::InsertionFits(Par%d, %s)) return E_INVALIDARG;' % (position, text_length(op, text))]


def _span(op, length, position):
    return ['if (!rkw::InsertionFits(Par%d, Par%d)) return E_INVALIDARG;' % (position, length)]


def _needle(op, n):
    return ['if (%s == 0) return E_INVALIDARG;' % text_length(op, n)]


def _size(op, n):
    return ['if (Par%d < 0) return E_INVALIDARG;' % n]


def _buffer(op, data, length):
    unsigned = re.sub(r'\s+', ' ', op.params[length].strip()) in UNSIGNED
    return _readable('Par%d' % data, 'Par%d' % length, '1', signed=not unsigned)


def _mono_bits(op, bits, size, form):
    """QBitmap::fromData copies (width + 7) / 8 bytes a row, for each row of the size, into an image of the
    format: one of the two one-bit formats, since for any other the image's rows are of another length, and
    Format_Invalid gives no image to copy into."""
    if re.sub(r'^const\s+|\s*&$', '', op.params[size].strip()) != 'QSize':
        raise Unsupported('Par%d is no size: %s' % (size, op.params[size]))
    count = 'bytes%d' % bits
    return ['if (!rkw::IsMonoFormat(Par%d)) return E_INVALIDARG;' % form,
            'const long long %s = rkw::MonoBitsBytes(*static_cast<const QSize*>(a%d));' % (count, size)] + \
        _readable('Par%d' % bits, count, '1')


def _counted(op, data, length):
    return ['if (Par%d && Par%d > 0 && !rkw::ReadableArray(Par%d, Par%d, sizeof(*Par%d))) return E_INVALIDARG;'
            % (data, length, data, length, data)]


def _signatures(op, *texts):
    tests = ' || '.join("!std::strchr(reinterpret_cast<const char*>(Par%d), '(')" % n for n in texts)
    return ['if (%s) return E_INVALIDARG;' % tests]


def _qt_array(op, n, parts=None):
    per = ', std::max(self->%s(), 1)' % parts if parts else ''
    return ['if (Par%d < 0 || !rkw::FitsQtArray(Par%d%s)) return DISP_E_BADINDEX;' % (n, n, per)]


def _steps(op, n):
    return ['Par%d = rkw::ClampedSteps(Par%d, self->displayText().size());' % (n, n)]


def _painter(op):
    return ['if (!self->painter()) return E_FAIL;']


def _style(op):
    return ['if (!self->style()) return E_FAIL;']


def _completer_widget(op):
    """A completer shows its popup at its widget, which Qt only asserts that it has; completing inline needs no
    widget."""
    return ['if (!self->widget() && self->completionMode() != QCompleter::InlineCompletion) return E_FAIL;']


def _layout(op):
    return ['if (!rkw::LayoutBegun(*self)) return E_FAIL;']


def _base(op, n):
    return ['if (!rkw::IsNumberBase(Par%d)) return E_INVALIDARG;' % n]


def _precision(op, n):
    return ['if (!rkw::PrecisionFits(Par%d)) return E_INVALIDARG;' % n]


def _width(op, n):
    return ['if (static_cast<long long>(Par%d) - self->size() < INT_MIN) return E_INVALIDARG;' % n]


def _bits(op, n):
    return ['if (Par%d > INT_MAX - 7) return E_INVALIDARG;' % n]


def _negated(op, n):
    return ['if (Par%d == INT_MIN) return E_INVALIDARG;' % n]


# Check tag -> the function of the operation and the tag's arguments that gives its statements.
STATEMENTS = {
    'array': _array, 'index': _index, 'edges': _edges, 'insertion': _insertion, 'span': _span,
    'needle': _needle, 'size': _size, 'buffer': _buffer, 'counted': _counted, 'signatures': _signatures, 'qt-array': _qt_array,
    'steps': _steps, 'painter': _painter, 'style': _style, 'base': _base, 'precision': _precision,
    'width': _width, 'bits': _bits, 'layout': _layout, 'negated': _negated, 'mono-bits': _mono_bits,
    'completer-widget': _completer_widget,
}
# Check tag -> the argument that names the pointer it sizes: that tag's statements decide what a null pointer
# gives, not the rule for pointers to numbers (member_bodies.py).
SIZES = {'buffer': 0, 'counted': 0, 'mono-bits': 0}


def sized(tags):
    """The parameters that the row's check tags size, with their null pointers."""
    return {tag.args[SIZES[tag.name]] for tag in tags if tag.name in SIZES}


def statements(tags, op):
    """The statements of the check tags among `tags`, in their order."""
    return [line for tag in tags if tag.name in STATEMENTS for line in STATEMENTS[tag.name](op, *tag.args)]
