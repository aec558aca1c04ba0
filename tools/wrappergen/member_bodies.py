"""The body of a wrapper member that its row determines, and where every other member's body comes from.

A generated body performs, in order: the test of the wrapped object (E_POINTER on a box over null, for
members that read it) and of RetPar; the object arguments through their boxes (rkw::ObjectArgs), each
checked against the class its parameter names (rkw::ClassOf), and the null test of references and of
pointers to numbers (NUMBER_POINTEES), in parameter order; the test of each enumeration argument against
its enumerators (enumerations.py); the test of each model index against the model it must belong to
(model_indexes.py); the checks that the row's tags ask for (checks.py); the number and pointer arguments;
for a copy result the memory of the copy; the one native operation; the result (stored, or boxed through
m_pManager under the row's boxing name); the release of the proxies. Every body is guarded so that no C++
exception leaves it. The helpers are in wrappers/bodies/helpers/member_support.h.

A member with a record (records.py) has no generated body: a hand-written one is defined in its own source,
a status record gives E_NOTIMPL. A member without a record whose row determines no body stops the
generation.
"""
import re

import checks
import enumerations
import load
import model_indexes
import native_ops
import row_tags
from emit_common import EmitError, cpp_string, cpp_type, parameters, wrapped_interfaces
from native_ops import Unsupported

# An owner written with the template's own parameters ("QMap<Key, T>") stands for the wrapped instantiation.
GENERIC_OWNER = re.compile(r'^(\w+)<(?:T|Key|Key, T|T, Prealloc)>$')
MAPPED = re.compile(r'^(QMap|QHash|QMultiMap|QMultiHash)\b')
# Containers whose element access the body checks: an index in range, or a container that is not empty.
CHECKED_CONTAINER = re.compile(r'^(QList|QVector|QVarLengthArray|QStack|QQueue)<.*>$|^(QStringList|QPolygonF?)$')
INDEXED = {'at', 'operator[]', 'takeAt', 'replace', 'removeAt'}
NONEMPTY = {'first', 'last', 'front', 'back', 'takeFirst', 'takeLast', 'removeFirst', 'removeLast', 'pop_front',
            'pop_back', 'top', 'pop'}
# Members that remove or hand out ownership: their result is made boxable before anything changes.
TAKING = re.compile(r'^(take\w*|erase)$')
NUMBER_REFERENCES = {'long', 'unsigned long', 'ulong'}
# What a pointer to a number points at. Such a pointer that Qt writes or reads without a test is refused
# when null (E_POINTER); a bool* (Qt's "ok" flags), one that the row marks optional (Qt tests it) and one
# that a check tag sizes (checks.SIZES: that tag decides) reach Qt as they come.
NUMBER_POINTEES = {'int', 'uint', 'unsigned int', 'short', 'ushort', 'unsigned short', 'uchar', 'unsigned char',
                   'qreal', 'double', 'float', 'bool', 'qint64', 'quint64', 'qlonglong', 'qulonglong'}

# Number parameters that the host gives in Qt 4's numbering, with the function that turns them into Qt 5's
# (wrappers/bodies/helpers/qt4_type_numbers.h).
QT4_NUMBERS = {'QVariant::Type': 'rkw::Qt5VariantType'}
# The members of a back-inserter (std::back_insert_iterator<C>): the step that its back-inserter tag names,
# as the call of wrappers/bodies/helpers/back_inserters.h that performs it (%s: the container, or the boxing
# name).
BACK_INSERTER = re.compile(r'^std::back_insert_iterator<(.+)>$')
BACK_INSERTER_STEPS = {
    'copy': 'Construct<const rkw::BackInserter<%s>::W>(m_pInstance, Par0)',
    'container': 'Construct<%s>(m_pInstance, Par0)',
    'itself': 'Itself(m_pInstance, m_pManager, %s, RetPar)',
    'append': 'Append(m_pInstance, m_pManager, %s, Par0, RetPar)',
}


def cpp_class(native_name):
    """The C++ type that a native type name denotes here (the calling-convention keyword does not exist)."""
    return native_name.replace('(__cdecl*)', '(*)')


def class_names(lib):
    """Class identifier -> native type name, from the factory's names."""
    return {load.class_identifier(e.name): e.name for e in lib.factory}


def _native_type(text, generic):
    """A native parameter type with the placeholders of a generic owner replaced."""
    text = re.sub(r'\s+([*&])', r'\1', text.strip())
    if generic:
        text = re.sub(r'\b%s(?=::|\W|$)' % re.escape(generic), 'W', text)
        text = re.sub(r'\bKey\b', 'W::key_type', text)
        text = re.sub(r'\bT\b', 'W::mapped_type' if MAPPED.match(generic) else 'W::value_type', text)
        if generic.startswith('QVector'):  # a vector's iterator is a pointer to its element
            text = re.sub(r'(?<![\w:])const_iterator\b', 'const W::value_type*', text)
            text = re.sub(r'(?<![\w:])iterator\b', 'W::value_type*', text)
        text = re.sub(r'(?<![\w:])(const_iterator|iterator)\b', r'W::\1', text)
    return text


def _base(text):
    """The type without a top const, a reference or a leading const: "const QPoint&" gives "QPoint"."""
    text = text.rstrip('&').strip()
    return re.sub(r'^const\s+', '', text)


def number_pointer(native):
    """Whether a native parameter type is a pointer to a number: "int*", "const uchar*"."""
    m = re.fullmatch(r'(?:const\s+)?(\w+(?: \w+)?)\s*\*', native.strip())
    return bool(m) and m.group(1) in NUMBER_POINTEES


NUMBERS = {'INT', 'UINT', 'I2', 'UI2', 'I4', 'UI4', 'I8', 'UI8'}


def _enumeration_parameters(member, op, enums):
    """(parameter number, enumeration) of the number parameters that take a closed enumeration."""
    if enums is None or op is None or op.kind == 'flags' or len(op.params) != len(member.params):
        return []
    return [(n, _base(native)) for n, (param, native) in enumerate(zip(member.params, op.params))
            if param.type in NUMBERS and enums.closed(_base(native)) is not None]


def enumeration_checks(member, op, enums):
    """Parameter number -> the statement that refuses a value outside the parameter's closed enumeration
    (enumerations.py) with E_INVALIDARG."""
    return {n: 'if (!rkw::IsEnumerator(Par%d, rkw::enumerators::%s)) return E_INVALIDARG;'
               % (n, enumerations.identifier(name)) for n, name in _enumeration_parameters(member, op, enums)}


def _operation(member):
    try:
        return native_ops.operation(member)
    except Unsupported:
        return None


def closed_enumerations(lib, enums):
    """The closed enumerations that some member's parameter takes, sorted."""
    return sorted({name for interface in wrapped_interfaces(lib) for member in interface.members
                   for _, name in _enumeration_parameters(member, _operation(member), enums)})


class Body:
    """The statements of one body, built argument by argument."""

    def __init__(self, member, op, generic, enums=None):
        self.member, self.op, self.generic = member, op, generic
        self.checks = enumeration_checks(member, op, enums)
        self.tests = []  # the enumeration tests of the arguments converted, after every object is resolved
        self.setup, self.locals, self.args = [], [], []
        self.objects = sum(1 for p in member.params if p.type == 'DISPATCH')
        self.object_index = 0
        optional = row_tags.find(member.tags, 'optional')
        self.optional = set(optional.args) if optional else set()
        self.sized = checks.sized(member.tags)

    def argument(self, n, param, native):
        name = 'Par%d' % n
        native = _native_type(native, self.generic)
        numbers = param.type.endswith('*') and number_pointer(native)
        if n in self.op.required and not native.endswith('*'):
            raise Unsupported('Par%d must name an object, but it is no pointer' % n)
        if n in self.op.required and numbers:
            raise Unsupported('Par%d points to a number, which is refused when null without an object tag' % n)
        if n in self.optional and not numbers:
            raise Unsupported('Par%d is optional, but it is no pointer to a number' % n)
        if n in self.op.required and param.type != 'DISPATCH':
            self.setup.append('if (!%s) return E_POINTER;' % name)
        if param.type == 'DISPATCH':
            pointer = native.endswith('*')
            cls = _base(native[:-1] if pointer else native)
            self.setup.append('void* a%d = nullptr;' % n)
            self.setup.append('if (HRESULT hr = args.Get(%s, %s, &a%d, rkw::ClassOf<%s>()); FAILED(hr)) return hr;'
                              % (name, 'true' if pointer and n not in self.op.required else 'false', n, cls))
            if pointer:
                return 'static_cast<%s>(a%d)' % (native, n)
            return '*static_cast<%s*>(a%d)' % (_base(native), n)
        if param.type.endswith('*'):
            if native == 'bool*' and param.type == 'I4*':
                self.locals.append('rkw::BoolOut b%d(%s);' % (n, name))
                return 'b%d.get()' % n
            referred = _base(native) if native.endswith('&') else native[:-1].strip()
            if native.endswith('&') or referred in NUMBER_REFERENCES:
                self.setup.append('if (!%s) return E_POINTER;' % name)
                if referred in NUMBER_REFERENCES:
                    self.locals.append('rkw::WideRef<%s, %s> w%d(%s);'
                                       % (referred, cpp_type(param.type)[:-1], n, name))
                    return 'w%d.get()' % n if native.endswith('&') else '&w%d.get()' % n
                return '*reinterpret_cast<%s*>(%s)' % (native.rstrip('&').strip(), name)
            if numbers and native != 'bool*' and n not in self.optional | self.sized:
                self.setup.append('if (!%s) return E_POINTER;' % name)
            return 'reinterpret_cast<%s>(%s)' % (native, name)
        if native.endswith('&') and not native.startswith('const'):
            raise Unsupported('a number passed by non-const reference')
        base = _base(native)
        if n in self.checks:
            self.tests.append(self.checks[n])
        if base in QT4_NUMBERS:
            return 'rkw::Arg<%s>(%s(%s))' % (base, QT4_NUMBERS[base], name)
        return 'rkw::Arg<%s>(%s)' % (base, name)

    def operation(self, cls):
        """The native operation as one C++ expression."""
        op = self.op
        if op.kind == 'flags':
            return self.flags()
        params = op.params
        if len(params) != len(self.member.params):
            raise Unsupported('%d native parameters for %d declared' % (len(params), len(self.member.params)))
        args = [self.argument(n, p, t) for n, (p, t) in enumerate(zip(self.member.params, params))]
        joined = ', '.join(args)
        owner = 'W' if op.owner is None or self.generic else op.owner
        if op.forward:
            return self.forwarded(args, op.kind == 'static')
        if op.kind == 'static' and op.name == 'tr' and len(args) in (2, 3):
            # Qt 4 read the source text as Latin-1, Qt 5 reads it as UTF-8.
            return 'rkw::TranslateLatin1(%s::staticMetaObject.className(), %s)' % (owner, joined)
        if op.kind == 'static':
            return '%s::%s(%s)' % (owner, op.name, joined)
        if op.kind == 'ctor':
            return '::new (static_cast<void*>(self)) W(%s)' % joined
        if op.kind == 'dtor':
            return 'self->~W()'  # virtual where W's destructor is: a derived object is destroyed whole
        if op.kind == 'operator':
            return operator_expression(op, args)
        return 'self->%s%s(%s)' % ('' if self.generic else owner + '::', op.name, joined)

    def forwarded(self, args, static):
        """The call that the row's forward tag names instead of its function, with constants and parameters."""
        function, given = self.op.forward
        joined = ', '.join(args[int(a[3:])] if re.fullmatch(r'Par\d+', a) else a for a in given)
        return '%s(%s)' % (function, joined) if static else 'self->%s(%s)' % (function, joined)

    def flags(self):
        symbol, operand = self.op.symbol, self.op.operand
        if symbol == 'conversion':
            return 'W::Int(*self)'
        if symbol == '!':
            return '!(*self)'
        if operand == 'object':
            return '(*self) %s %s' % (symbol, self.argument(0, self.member.params[0], 'const W&'))
        if operand == 'enum':
            return '(*self) %s rkw::Arg<W::enum_type>(Par0)' % symbol
        return '(*self) %s Par0' % symbol


def operator_expression(op, args):
    symbol = op.symbol.strip()
    if symbol == '[]' and len(args) == 1:
        return '(*self)[%s]' % args[0]
    if symbol == '()':
        return '(*self)(%s)' % ', '.join(args)
    if symbol in ('++', '--'):
        return '%s(*self)' % symbol if not args else '(*self)%s' % symbol
    if symbol == '->' and not args:
        return 'self->operator->()'
    if re.fullmatch(r'[-+*/%&|^!~<>=]+', symbol):
        if not args:
            return '%s(*self)' % symbol
        if len(args) == 1:
            return '(*self) %s %s' % (symbol, args[0])
    if re.fullmatch(r'[\w:<> ]+[*&]?', symbol) and not args:
        return 'static_cast<%s>(*self)' % symbol
    raise Unsupported('operator%s with %d operands' % (symbol, len(args)))


def precondition(cls, op, generic, member):
    """The range or emptiness test of a container's element access, before anything is read or removed."""
    if not CHECKED_CONTAINER.match(cls) or op.kind not in ('member', 'operator'):
        return []
    if op.name == 'erase' and generic and generic.startswith('QVector') and len(op.params) in (1, 2):
        names = [('a%d' if p.type == 'DISPATCH' else 'Par%d') % n for n, p in enumerate(member.params)]
        span = ', '.join(names) if len(names) == 2 else names[0] + ', 1'
        return ['if (!rkw::WithinRange(self->constBegin(), self->constEnd(), %s)) return DISP_E_BADINDEX;' % span]
    if op.name in INDEXED and op.params and _base(op.params[0]) == 'int':
        return ['if (Par0 < 0 || Par0 >= self->size()) return DISP_E_BADINDEX;']
    if op.name in NONEMPTY and not op.params:
        return ['if (self->isEmpty()) return DISP_E_BADINDEX;']
    return []


def meta_call_check(op, member):
    """Moc's code reads the argument array of qt_metacall unchecked; the array is checked against the class
    it calls."""
    if op.name == 'qt_metacall' and len(member.params) == 3:
        return ['if (HRESULT hr = rkw::CheckMetaCall(W::staticMetaObject, Par0, Par1, Par2); FAILED(hr)) return hr;']
    return []


def back_inserter(cls, member, step):
    """The statements of a back-inserter's member: the step of rkw::BackInserter that its tag names."""
    container = BACK_INSERTER.match(cls)
    if not container:
        raise Unsupported('a back-inserter step on %s, which is no back-inserter' % cls)
    container = container.group(1).strip()
    call = BACK_INSERTER_STEPS[step]
    argument = container if call.startswith('Construct<') else cpp_string(member.boxing or '')
    return ['return rkw::BackInserter<%s>::%s;' % (container, call.replace('%s', argument))]


def generated(interface, member, names, enums=None):
    """The generated body text of a member; raises Unsupported when its row does not determine one. With
    `enums` (enumerations.Enumerations), a value outside a closed enumeration is refused."""
    cls = cpp_class(names[interface.cls])
    step = row_tags.find(member.tags, 'back-inserter')
    if step:
        return render(interface, member, back_inserter(cls, member, step.args[0]))
    op = native_ops.operation(member)
    generic = op.owner if op.owner and (GENERIC_OWNER.match(op.owner) or cls.startswith(op.owner + '<')) else None
    if op.kind == 'nothing':
        return render(interface, member, ['return S_OK;'])
    lines = ['using W = %s;' % cls]
    if op.kind == 'check':
        return render(interface, member, lines + [
            'rkw::ObjectArgs<1> args;', 'void* a0 = nullptr;',
            'if (HRESULT hr = args.Get(Par0, false, &a0, rkw::ClassOf<W>()); FAILED(hr)) return hr;',
            'return args.Last();'])
    body = Body(member, op, generic, enums)
    expression = body.operation(cls)
    reads = op.kind not in ('static',)
    if reads:
        lines += ['W* self = static_cast<W*>(m_pInstance);', 'if (!self) return E_POINTER;']
    if member.ret:
        lines.append('if (!RetPar) return E_POINTER;')
    if body.objects:
        lines.append('rkw::ObjectArgs<%d> args;' % body.objects)
    lines += body.setup + body.tests + model_indexes.checks(cls, member, op) + meta_call_check(op, member) + \
        checks.statements(member.tags, op) + precondition(cls, op, generic, member) + body.locals
    done = 'return args.Last();' if body.objects else 'return S_OK;'
    name = cpp_string(member.boxing) if member.boxing else None
    if member.result == 'value':
        lines += ['rkw::StoreValue(RetPar, %s);' % expression, done]
    elif member.result == 'raw':
        lines += ['rkw::StoreRaw(RetPar, %s);' % expression, done]
    elif member.result == 'copy':
        boxed = cpp_class(member.boxing)
        if TAKING.match(op.name or ''):
            lines.append('return rkw::BoxCopyFirst<%s>(m_pManager, %s, RetPar, [&]() -> decltype(auto) { return %s; });'
                         % (boxed, name, expression))
        else:  # built in place, without a template instance of its own (rkw::CopyMemory)
            lines += ['rkw::CopyMemory copy(sizeof(%s));' % boxed,
                      'return copy.Box(m_pManager, %s, RetPar, ::new (copy.get()) %s(%s));' % (name, boxed, expression)]
    elif member.result == 'pointer':
        if TAKING.match(op.name or ''):
            lines.append('if (HRESULT hr = rkw::ProbeBox(m_pManager, %s); FAILED(hr)) return hr;' % name)
        lines.append('return rkw::BoxPointerAs<%s>(m_pManager, %s, RetPar, %s);'
                     % (cpp_class(member.boxing), name, expression))
    elif member.ret:
        raise Unsupported('RetPar without a result kind')
    else:
        lines += ['%s;' % expression, done]
    return render(interface, member, lines)


def render(interface, member, statements):
    """A member definition around its statements, guarded so that no exception leaves it."""
    if statements and statements[0].startswith('using W =') and \
            not any(re.search(r'\bW\b', s) for s in statements[1:]):
        statements = statements[1:]  # a static member named by its own class needs no alias
    text = '\n'.join(statements)
    unused = ['Par%d' % n for n in range(len(member.params)) if not re.search(r'\bPar%d\b' % n, text)]
    statements = ['static_cast<void>(%s);  // the operation takes no value from it' % name for name in unused] + \
        list(statements)
    out = ['HRESULT wrp_%s::%s(%s)' % (interface.cls, member.name, parameters(member)), '{', '    RKW_TRY']
    out += ['    ' + s for s in statements]
    out += ['    RKW_CATCH', '}']
    return '\n'.join(out)


ORIGINS = ('generated', 'written', 'unavailable', 'refused', 'pending')


class Bodies:
    """Where the body of each member of a library comes from, and the text of the generated ones."""

    def __init__(self, lib, enums=None):
        self.lib = lib
        self.names = class_names(lib)
        self.enums = enums

    def body(self, interface, member):
        """The generated body text, or None: written elsewhere, or E_NOTIMPL. A member without a record whose
        row determines no body raises EmitError."""
        if member.name in self.lib.records:
            return None
        try:
            return generated(interface, member, self.names, self.enums)
        except Unsupported as e:
            raise EmitError('%s: %s: the row yields no body (%s), and the member has neither a hand-written body '
                            'nor a status record' % (member.where, member.name, e))

    def origin(self, interface, member):
        """One of ORIGINS."""
        record = self.lib.records.get(member.name)
        if record is not None:
            return record.kind
        self.body(interface, member)
        return 'generated'


def report(lib, out):
    """Per family, how many members have a generated body, a hand-written one, or E_NOTIMPL (no counterpart
    here, refused, or no body written yet)."""
    bodies = Bodies(lib)
    out.write('%-10s %10s %8s %12s %8s %8s\n' % (('family',) + ORIGINS))
    totals = dict.fromkeys(ORIGINS, 0)
    for family in load.FAMILIES + ('all',):
        counts = totals if family == 'all' else dict.fromkeys(ORIGINS, 0)
        if family != 'all':
            for i in wrapped_interfaces(lib):
                if i.family == family:
                    for m in i.members:
                        counts[bodies.origin(i, m)] += 1
            for k in ORIGINS:
                totals[k] += counts[k]
        out.write('%-10s %10d %8d %12d %8d %8d\n' % ((family,) + tuple(counts[k] for k in ORIGINS)))
    out.write('unavailable, refused and pending members return E_NOTIMPL\n')
