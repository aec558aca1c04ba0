"""The member bodies: which rows the generator turns into code, the fragments of each kind of body, and the
records (hand-written bodies, status files) that replace or withhold a body."""
import io
import os
from argparse import Namespace

from fixture import Fixture, load

import emit_batches  # noqa: E402
import emit_classes  # noqa: E402
import emit_unavailable  # noqa: E402
import emit_written  # noqa: E402
import member_bodies  # noqa: E402
import native_ops  # noqa: E402
import records  # noqa: E402

# Two interfaces whose rows cover the kinds of member: A, and a list of ints.
CORE = """interface 1 Iwrp_A {00000000-0000-0000-0000-0000000000A1}
0x0D001000 A_get () -> INT value | `A::get`() const
0x0D001001 A_make (INT) -> DISPATCH copy "QString" | `A::make`(int n) {static}
0x0D001002 A_use (DISPATCH, DISPATCH, I4) -> I4 value | `A::use`(const QPoint& p, QWidget* w, bool on)
0x0D001003 A_toX (I4* inout, UI4* inout) -> R8 value | `A::toX`(bool* ok, const unsigned long& limit) const
0x0D001004 A_operator_PLUS_ASSIGMENT (DISPATCH) -> DISPATCH copy "A" | `A::operator+=`(const A&)  # (inline)
0x0D001005 A_DTOR_A () dtor | `A::~A`()
0x0D001006 A_parent () -> DISPATCH pointer "QObject" | `A::parent`()
0x0D001007 A_described () -> INT value | `A::described`()  # cached by the caller
0x0D001008 A_name () -> UI1* raw | `A::name`()
0x0D001009 A_takeChild () -> DISPATCH pointer "A" | `A::takeChild`()
0x0D00100A A_flip (I4) | `void flip(Qt::Orientation)`
0x0D00100B A_qt_check_for_QOBJECT_macro_A_ (DISPATCH) | `void qt_check_for_QOBJECT_macro<A>(const A &) const`
interface 2 Iwrp_QList_int_ {00000000-0000-0000-0000-0000000000B1}
0x0D00100C QList_int__at (INT) -> INT* raw | `QList<T>::at`(int) const
0x0D00100D QList_int__first () -> INT* raw | `QList<T>::first`()  # non-const (detaches)
0x0D00100E QList_int__takeAt (INT) -> DISPATCH copy "QString" | `QList<T>::takeAt`(int)
"""
FACTORY_AL = '1 "A"\n2 "QList<int>"\n3 "C"\n'


def body(lib, name):
    interface = next(i for i in lib.interfaces if any(m.name == name for m in i.members))
    member = next(m for m in interface.members if m.name == name)
    return member_bodies.Bodies(lib).body(interface, member)


class Parse(Fixture):
    def test_forms(self):
        cases = (
            ('`QPoint::x`()', 'member', 'QPoint', 'x', []),
            ('`QChar::category`(ushort ucs2)', 'member', 'QChar', 'category', ['ushort']),
            ('`QList<T>::indexOf`(const T&, int from) const', 'member', 'QList<T>', 'indexOf', ['const T&', 'int']),
            ('`QPoint::operator+=`(const QPoint&)', 'operator', 'QPoint', 'operator+=', ['const QPoint&']),
            ('`QEvent::~QEvent`()', 'dtor', 'QEvent', '~QEvent', []),
            ('`~QWidget()`', 'dtor', None, '~QWidget', []),
            ('static `QPixmap::fromImage`(const QImage&, QFlags<Qt::ImageConversionFlag>)', 'static', 'QPixmap',
             'fromImage', ['const QImage&', 'QFlags<Qt::ImageConversionFlag>']),
            ('`QColor::operator QVariant`()', 'operator', 'QColor', 'operator QVariant', []),
            ('`QList<T>::iterator::iterator`()', 'ctor', 'QList<T>::iterator', 'iterator', []),
            ('`void QObject::qt_check_for_QOBJECT_macro<QFrame>(const QFrame &) const`', 'check', None, None, []),
            ('`QSize sizeHint() const`', 'member', None, 'sizeHint', []),
            ('`static QString tr(const char *, const char *, int)`', 'static', None, 'tr',
             ['const char *', 'const char *', 'int']),
            ('`operator QVariant() const`', 'operator', None, 'operator QVariant', []),
        )
        for text, kind, owner, name, params in cases:
            with self.subTest(text):
                op = native_ops.parse(text)
                self.assertEqual((op.kind, op.owner, op.name, op.params), (kind, owner, name, params))

    def test_texts_that_name_no_call(self):
        # Words after the call belong in a comment; a default argument or an ellipsis cannot be passed.
        for text in ('`QChar::setCell`(uchar cell) (kept by hand)', '`QDate::isNull`() const: 1 when the day is 0',
                     'assignment from another thing', '`QWidget::setX`(int x = 0)', '`A::log`(const char*, ...)',
                     None):
            with self.subTest(text):
                self.assertIsNone(native_ops.parse(text))


class Bodies(Fixture):
    def setUp(self):
        super().setUp()
        self.lib = load.load(self.write(core=CORE, factory=FACTORY_AL))

    def assertBody(self, name, *fragments):
        text = body(self.lib, name)
        self.assertIsNotNone(text, name)
        for fragment in fragments:
            self.assertIn(fragment, text)
        return text

    def test_value_reads_the_object_after_testing_it(self):
        text = self.assertBody('A_get', 'HRESULT wrp_A::A_get(INT* RetPar)\n{\n    RKW_TRY\n    using W = A;\n',
                               '    if (!self) return E_POINTER;\n    if (!RetPar) return E_POINTER;\n'
                               '    rkw::StoreValue(RetPar, self->A::get());\n    return S_OK;\n    RKW_CATCH\n}')
        self.assertLess(text.index('if (!self)'), text.index('StoreValue'))

    def test_static_member_does_not_read_the_object(self):
        text = self.assertBody('A_make', 'rkw::CopyMemory copy(sizeof(QString));',
                               'return copy.Box(m_pManager, u"QString", RetPar, '
                               '::new (copy.get()) QString(A::make(rkw::Arg<int>(Par0))));')
        self.assertNotIn('m_pInstance', text)

    def test_object_arguments_in_order_pointer_or_not(self):
        self.assertBody('A_use', 'rkw::ObjectArgs<2> args;',
                        'if (HRESULT hr = args.Get(Par0, false, &a0, rkw::ClassOf<QPoint>()); FAILED(hr)) return hr;',
                        'if (HRESULT hr = args.Get(Par1, true, &a1, rkw::ClassOf<QWidget>()); FAILED(hr)) return hr;',
                        'self->A::use(*static_cast<QPoint*>(a0), static_cast<QWidget*>(a1), rkw::Arg<bool>(Par2))',
                        'return args.Last();')

    def test_flag_and_long_reference_parameters_travel_in_locals(self):
        text = self.assertBody('A_toX', 'rkw::BoolOut b0(Par0);', 'if (!Par1) return E_POINTER;',
                               'rkw::WideRef<unsigned long, ULONG> w1(Par1);', 'self->A::toX(b0.get(), w1.get())')
        # The locals come after every check, so an early return writes nothing back.
        self.assertLess(text.index('if (!Par1)'), text.index('BoolOut'))

    def test_operator_boxes_the_changed_object(self):
        self.assertBody('A_operator_PLUS_ASSIGMENT',
                        'rkw::CopyMemory copy(sizeof(A));',
                        'return copy.Box(m_pManager, u"A", RetPar, ::new (copy.get()) A((*self) += *static_cast<A*>(a0)));')

    def test_destructor_is_the_objects_own(self):
        self.assertBody('A_DTOR_A', 'self->~W();\n    return S_OK;')

    def test_pointer_and_raw_results(self):
        # A pointer is boxed as the class its name declares (a base class that Qt returns is cast first).
        self.assertBody('A_parent', 'return rkw::BoxPointerAs<QObject>(m_pManager, u"QObject", RetPar, '
                                    'self->A::parent());')
        self.assertBody('A_name', 'rkw::StoreRaw(RetPar, self->A::name());')
        self.assertBody('A_takeChild', 'if (HRESULT hr = rkw::ProbeBox(m_pManager, u"A"); FAILED(hr)) return hr;\n'
                                       '    return rkw::BoxPointerAs<A>(m_pManager, u"A", RetPar, self->A::takeChild());')

    def test_declared_form_and_enumeration_argument(self):
        self.assertBody('A_flip', 'self->W::flip(rkw::Arg<Qt::Orientation>(Par0));')

    def test_container_access_is_checked_first(self):
        self.assertBody('QList_int__at', 'using W = QList<int>;',
                        'if (Par0 < 0 || Par0 >= self->size()) return DISP_E_BADINDEX;\n'
                        '    rkw::StoreRaw(RetPar, self->at(rkw::Arg<int>(Par0)));')
        self.assertBody('QList_int__first', 'if (self->isEmpty()) return DISP_E_BADINDEX;\n'
                                   '    rkw::StoreRaw(RetPar, self->first());')
        self.assertBody('QList_int__takeAt', 'DISP_E_BADINDEX', 'return rkw::BoxCopyFirst<QString>(')

    def test_compile_time_check_only_resolves_its_argument(self):
        text = self.assertBody('A_qt_check_for_QOBJECT_macro_A_', 'rkw::ObjectArgs<1> args;\n    void* a0 = nullptr;\n'
                               '    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::ClassOf<W>()); FAILED(hr)) return hr;\n'
                               '    return args.Last();')
        self.assertNotIn('m_pInstance', text)

    def test_a_comment_is_not_read(self):
        self.assertBody('A_described', 'rkw::StoreValue(RetPar, self->A::described());')


# Rows whose arguments the body refuses or translates before Qt sees them.
GUARDED = """interface 1 Iwrp_A {00000000-0000-0000-0000-0000000000A1}
0x0D001000 A_push (DISPATCH) | `void push(QUndoCommand *)` {object(Par0)}
0x0D001001 A_split (DISPATCH, DISPATCH) | `static void split(const B &, C *)` {object(Par1)}
0x0D001004 A_editor (I4, DISPATCH) -> DISPATCH pointer "QWidget" | `QWidget *editor(QVariant::Type, QWidget *) const`
0x0D001006 A_connects (UI1* inout, UI1* inout) -> I4 value | `A::connects`(const char*, const char*) {static object(Par0, Par1)}
0x0D001007 A_qt_metacall (I4, INT, VOID** inout) -> INT value | `int qt_metacall(QMetaObject::Call, int, void **)`
0x0D001008 A_position (INT, INT* inout, R8* inout) | `A::position`(int, int*, qreal*) const
0x0D001009 A_margins (INT* inout, INT* inout) | `A::margins`(int*, int*) const {optional(Par1)}
0x0D00100A A_load (UI1* inout, UINT) -> I4 value | `A::load`(const uchar*, uint) {buffer(Par0, Par1)}
0x0D00100B A_toInt (I4* inout) -> INT value | `A::toInt`(bool* ok) const
interface 2 Iwrp_B {00000000-0000-0000-0000-0000000000B1}
0x0D00100C B_name () -> DISPATCH copy "QString" | `B::name`()
"""


class GuardedArguments(Fixture):
    def setUp(self):
        super().setUp()
        self.lib = load.load(self.write(core=GUARDED))

    def test_a_pointer_that_must_name_an_object_is_resolved_like_a_reference(self):
        self.assertIn('if (HRESULT hr = args.Get(Par0, false, &a0, rkw::ClassOf<QUndoCommand>()); FAILED(hr)) return hr;\n'
                      '    self->W::push(static_cast<QUndoCommand*>(a0));', body(self.lib, 'A_push'))
        text = body(self.lib, 'A_split')
        self.assertIn('args.Get(Par0, false, &a0, rkw::ClassOf<B>())', text)
        self.assertIn('args.Get(Par1, false, &a1, rkw::ClassOf<C>())', text)
        self.assertIn('W::split(*static_cast<B*>(a0), static_cast<C*>(a1));', text)

    def test_a_text_pointer_that_must_name_an_object_is_refused_when_null(self):
        self.assertIn('    if (!Par0) return E_POINTER;\n    if (!Par1) return E_POINTER;\n'
                      '    rkw::StoreValue(RetPar, A::connects(', body(self.lib, 'A_connects'))

    def test_a_pointer_to_a_number_is_refused_when_null_unless_qt_tests_it(self):
        # Qt writes through these without a test.
        self.assertIn('    if (!Par1) return E_POINTER;\n    if (!Par2) return E_POINTER;\n    self->A::position(',
                      body(self.lib, 'A_position'))
        # The row says that Qt tests the second.
        text = body(self.lib, 'A_margins')
        self.assertIn('    if (!Par0) return E_POINTER;\n    self->A::margins(', text)
        self.assertNotIn('if (!Par1)', text)
        # A flag that Qt sets only when it is given one.
        self.assertNotIn('if (!Par0)', body(self.lib, 'A_toInt'))
        # The buffer's own check decides; an unsigned length is never below 0.
        text = body(self.lib, 'A_load')
        self.assertIn('    if (Par1 > 0 && !Par0) return E_POINTER;\n'
                      '    if (!rkw::ReadableArray(Par0, Par1, 1)) return E_INVALIDARG;\n', text)
        self.assertNotIn('if (!Par0)', text)
        self.assertNotIn('Par1 < 0', text)

    def test_the_meta_call_checks_its_argument_array(self):
        text = body(self.lib, 'A_qt_metacall')
        check = 'if (HRESULT hr = rkw::CheckMetaCall(W::staticMetaObject, Par0, Par1, Par2); FAILED(hr)) return hr;'
        self.assertIn(check, text)
        self.assertLess(text.index(check), text.index('self->W::qt_metacall('))

    def test_a_variant_type_arrives_in_qt4_numbers(self):
        self.assertIn('self->W::editor(rkw::Arg<QVariant::Type>(rkw::Qt5VariantType(Par0)), '
                      'static_cast<QWidget*>(a1))', body(self.lib, 'A_editor'))


class Records(Fixture):
    def write_records(self, status=None, bodies=None, family='core'):
        """The fixture with a status file and hand-written body sources (file name -> text) of a family."""
        data = self.write(core=CORE, factory=FACTORY_AL)
        if status is not None:
            with open(records.status_path(data, family), 'w') as f:
                f.write(status)
        for name, text in (bodies or {}).items():
            os.makedirs(os.path.join(data, family), exist_ok=True)
            with open(os.path.join(data, family, name), 'w') as f:
                f.write(text)
        return data

    def test_records_replace_or_withhold_bodies(self):
        data = self.write_records('# comment\nunavailable A_get: gone here\nrefused A_use: would lose data\n'
                                  'pending-class QList_int_: not yet\n',
                                  {'a.cpp': '// RKW_MEMBER(A_get) in a comment is no record\n'
                                            '#include "generated/bodies_core.h"\n\nRKW_MEMBER(A_described)\n{\n'
                                            '    *RetPar = 7;\n    return S_OK;\n}\n'})
        lib = load.load(data, data)
        for name in ('A_described', 'A_get', 'A_use', 'QList_int__at'):
            self.assertIsNone(body(lib, name), name)
        options = Namespace(batches=1, record=[])
        batch = emit_batches.files(lib, options)['wrappers_core_0.cpp']
        self.assertNotIn('A_described', batch)  # defined by the hand-written source
        self.assertIn('HRESULT wrp_A::A_get(INT*) { return E_NOTIMPL; }', batch)
        self.assertIn('    HRESULT STDMETHODCALLTYPE A_described(INT* RetPar) override;\n', emit_classes.render(lib, 'core'))
        self.assertIn('private:\n    HRESULT Body_A_described(INT* RetPar);\n};', emit_classes.render(lib, 'core'))
        self.assertIn('#define RKW_MEMBER_A_described \\\n'
                      '    HRESULT wrp_A::A_described(INT* RetPar) \\\n'
                      '    { RKW_TRY return Body_A_described(RetPar); RKW_CATCH } \\\n'
                      '    HRESULT wrp_A::Body_A_described([[maybe_unused]] INT* RetPar)\n',
                      emit_written.render(lib, 'core'))
        self.assertTrue(emit_unavailable.render(lib).endswith('\nA_get: gone here\n'))
        out = io.StringIO()
        member_bodies.report(lib, out)
        self.assertIn('core                9        1            1        1        3\n', out.getvalue())

    def test_faults(self):
        status = records.status_path('{d}', 'core')
        source = os.path.join('{d}', 'core', 'a.cpp')
        cases = (({'status': 'pending A_nothing: x\n'}, status + ':1: no member A_nothing in this family'),
                 ({'status': 'pending A_get: x\nunavailable A_get: y\n'},
                  status + ':2: second record for A_get (first at %s:1)' % status),
                 ({'status': 'unavailable-class Z: x\n'}, status + ':1: no interface Iwrp_Z in this family'),
                 ({'status': 'pending A_get\n'}, status + ':1: malformed record: pending A_get'),
                 ({'bodies': {'a.cpp': 'RKW_MEMBER(A_get) {\n'}},
                  source + ':1: RKW_MEMBER(<Member>) stands alone on its line: RKW_MEMBER(A_get) {'),
                 ({'bodies': {'a.cpp': 'RKW_MEMBER(A_get)\n'}, 'status': 'pending A_get: x\n'},
                  status + ':1: second record for A_get (first at %s:1)' % source),
                 ({'bodies': {'a.cpp': 'RKW_MEMBER(QString_size)\n'}},
                  source + ':1: no member QString_size in this family'))
        for files, message in cases:
            with self.subTest(message):
                data = self.write_records(**files)
                with self.assertRaises(load.LoadError) as caught:
                    load.load(data, data)
                self.assertEqual(str(caught.exception), message.replace('{d}', data))

    def test_a_record_of_another_family_is_refused(self):
        data = self.write_records('pending A_get: x\n', family='windows')
        with self.assertRaises(load.LoadError):
            load.load(data, data)


class CommittedData(Fixture):
    def test_every_member_of_a_wrapper_class_has_a_body(self):
        # The load refuses a record of a member that does not exist; the report refuses a member without a body.
        out = io.StringIO()
        member_bodies.report(load.load(load.DEFAULT_DATA, load.DEFAULT_BODIES), out)
        self.assertIn('\nall ', out.getvalue())
