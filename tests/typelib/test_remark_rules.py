"""The clauses of a row's remark that remark_rules.py reads: which remarks still determine a body, the checks
that a clause puts before the call, and the call that a forwarding remark names instead."""
from fixture import Fixture, load

import member_bodies  # noqa: E402
import native_ops  # noqa: E402
import remark_rules  # noqa: E402

ARRAY = ("; Par0's native pointer is the first element of the array and Par1 the count, both unchanged; a count "
         "below 0 gives E_INVALIDARG, a null array with a count above 0 E_POINTER")
RECT = ", whose right and bottom edges must fit an int (else DISP_E_OVERFLOW)"
INSERT = "; the text Par1 inserted at Par0 must end within an int (else E_INVALIDARG)"
CORE = """interface 1 Iwrp_P {00000000-0000-0000-0000-0000000000A1}
0x0D001000 P_drawPoints (DISPATCH, INT) | `P::drawPoints`(const QPoint* points, int pointCount)%(array)s
0x0D001001 P_fillRect (INT, INT, INT, INT, DISPATCH) | `P::fillRect`(int x, int y, int w, int h, const QBrush&); builds `QRect`(x, y, w, h)%(rect)s
0x0D001002 P_point (INT) -> DISPATCH copy "QPoint" | `P::point`(int index) const; an index Par0 outside the polygon gives DISP_E_BADINDEX
0x0D001003 P_drawPath (DISPATCH) | `P::drawPath`(const QPainterPath&); calls `P`'s own implementation, not the engine's override; an engine without a painter gives E_FAIL
0x0D001004 P_drawPrimitive (I4, DISPATCH) | `P::drawPrimitive`(QStyle::PrimitiveElement, const QStyleOption&); calls the held style's function of that name with the option, the style painter and its widget; E_FAIL when it holds no style
0x0D001005 P_brush (I4) -> DISPATCH copy "QBrush" | `P::brush`(QPalette::ColorRole) const: `P::brush`(`QPalette::Current`, Par0)
0x0D001006 P_isEmpty () -> I4 value | `P::operator!`() const: `P::isNull`()
0x0D001007 P_drawLine (DISPATCH) | `P::drawLine`(const QLine&); draws the one element through the pointer-and-count overload with a count of 1
0x0D001008 P_odd (DISPATCH) | `P::odd`(const QLine&); draws the one element somehow
0x0D001009 P_insert (INT, UI1) | `P::insert`(int i, char c)%(insert)s
0x0D00100A P_insert_2 (INT, UI1* inout) | `P::insert`(int i, const char* s)%(insert)s
0x0D00100B P_insert_3 (INT, DISPATCH) | `P::insert`(int i, const QByteArray& a)%(insert)s
0x0D00100C P_insert_4 (INT, DISPATCH) | `QByteArray::insert`(int i, const QString& s)%(insert)s
0x0D00100D P_replace (INT, INT, UI1* inout) | `P::replace`(int pos, int len, const char* after); Par1 units from Par0 must end within an int (else E_INVALIDARG)%(replace)s
0x0D00100E P_count (UI1* inout) -> INT value | `P::count`(const char* s) const; an empty needle Par0 gives E_INVALIDARG
0x0D00100F P_reserve (INT) | `P::reserve`(int size); a size Par0 below 0 gives E_INVALIDARG
0x0D001010 P_load (UI1* inout, INT) -> I4 value | `P::load`(const uchar*, int); Par0 is a buffer of Par1 bytes: a length below 0 gives E_INVALIDARG, a null buffer with a length above 0 E_POINTER
0x0D001011 P_object (INT) -> I4 value | `P::object`(int) const; an index Par0 outside the text objects gives DISP_E_BADINDEX
0x0D001012 P_connects (UI1* inout, UI1* inout) -> I4 value | `P::connects`(const char*, const char*) (static); Par0 and Par1 must be signatures with a parameter list (else E_INVALIDARG)
0x0D001013 P_removeRow (INT) | `P::removeRow`(int); an index Par0 outside the rows gives DISP_E_BADINDEX
0x0D001014 P_setRowCount (INT) | `P::setRowCount`(int); a size Par0 below 0 or beyond a Qt array of `columnCount`() parts each gives DISP_E_BADINDEX
0x0D001015 P_setText (INT, DISPATCH) | `P::setText`(int, const QString &); a column Par0 below 0 or beyond a Qt array gives DISP_E_BADINDEX
0x0D001016 P_cursorForward (I4, INT) | `P::cursorForward`(bool, int); a count Par1 of steps past the text's length moves by the length
interface 2 Iwrp_Q {00000000-0000-0000-0000-0000000000B1}
""" % dict(array=ARRAY, rect=RECT, insert=INSERT, replace=INSERT.replace('Par1', 'Par2'))
FACTORY = '1 "P"\n'


class Clauses(Fixture):
    def test_a_remark_is_a_sequence_of_known_clauses(self):
        own = native_ops.ACCEPTED_REMARKS
        accepted = (ARRAY, '; builds `QRect`(x, y, w, h)' + RECT,
                    "; calls `QPaintEngine`'s own implementation, not the engine's override" + ARRAY,
                    '; Par3 is a `QFlags<enum Qt::ImageConversionFlag>` object; calls the base class\'s implementation',
                    ': `QPalette::brush`(`QPalette::Current`, Par0)', ': `QPixmap::isNull`()')
        for remark in accepted:
            with self.subTest(remark):
                self.assertTrue(remark_rules.accepted(remark, own))
        rejected = ('; compares the fields in turn', ARRAY + ' (unless empty)', ARRAY.replace('E_POINTER', 'a failure'),
                    '; builds `QRect`(x, y, w, h)' + RECT + '; and more', ': `QFont::setWeight`(75 when Par0 is set)')
        for remark in rejected:
            with self.subTest(remark):
                self.assertFalse(remark_rules.accepted(remark, own))

    def test_overlapping_clauses_take_the_longer(self):
        # "; builds `QRect`(...)" alone is an accepted remark; with the range clause it is a check.
        clauses = remark_rules.split('; builds `QRect`(x, y, w, h)' + RECT, native_ops.ACCEPTED_REMARKS)
        self.assertEqual(len(clauses), 1)

    def test_forward_names_its_arguments(self):
        self.assertEqual(remark_rules.forward(': `QPalette::setBrush`(`QPalette::All`, Par0, Par1)'),
                         ('QPalette', 'setBrush', ['QPalette::All', 'Par0', 'Par1']))
        self.assertEqual(remark_rules.forward(': `QFont::family`()'), ('QFont', 'family', []))
        self.assertIsNone(remark_rules.forward(': `QFont::family`(); and more'))

    def test_parameter_names_of_the_row(self):
        op = native_ops.parse('`P::fillRect`(int x, int y, int w, int h, const QBrush&); builds `QRect`(x, y, w, h)')
        self.assertEqual(op.names, ['x', 'y', 'w', 'h', ''])


class CheckedBodies(Fixture):
    def setUp(self):
        super().setUp()
        self.lib = load.load(self.write(core=CORE, factory=FACTORY))

    def body(self, name):
        interface = self.lib.interfaces[0]
        return member_bodies.Bodies(self.lib).body(interface, next(m for m in interface.members if m.name == name))

    def assertChecks(self, name, checks, call):
        text = self.body(name)
        self.assertIsNotNone(text, name)
        self.assertIn(checks, text)
        self.assertLess(text.index(checks), text.index(call))

    def test_pointer_and_count(self):
        self.assertChecks('P_drawPoints', '    if (HRESULT hr = args.Get(Par0, true, &a0); FAILED(hr)) return hr;\n'
                                          '    if (Par1 < 0) return E_INVALIDARG;\n'
                                          '    if (Par1 > 0 && !a0) return E_POINTER;\n',
                          'self->P::drawPoints(static_cast<const QPoint*>(a0), rkw::Arg<int>(Par1));')

    def test_integer_rectangle(self):
        self.assertChecks('P_fillRect',
                          'if (!rkw::EdgeFitsInt(Par0, Par2) || !rkw::EdgeFitsInt(Par1, Par3)) return DISP_E_OVERFLOW;',
                          'self->P::fillRect(rkw::Arg<int>(Par0)')

    def test_index_engine_and_style(self):
        self.assertChecks('P_point', 'if (Par0 < 0 || Par0 >= self->size()) return DISP_E_BADINDEX;', 'self->P::point(')
        self.assertChecks('P_drawPath', 'if (!self->painter()) return E_FAIL;', 'self->P::drawPath(')
        self.assertChecks('P_drawPrimitive', 'if (!self->style()) return E_FAIL;', 'self->P::drawPrimitive(')

    def test_lengths_positions_and_buffers(self):
        cases = (
            ('P_insert', 'if (!rkw::InsertionFits(Par0, 1)) return E_INVALIDARG;', 'self->P::insert('),
            ('P_insert_2', 'if (!rkw::InsertionFits(Par0, qstrlen(reinterpret_cast<const char*>(Par1)))) '
                           'return E_INVALIDARG;', 'self->P::insert('),
            ('P_insert_3', '    if (HRESULT hr = args.Get(Par1, false, &a1); FAILED(hr)) return hr;\n'
                           '    if (!rkw::InsertionFits(Par0, static_cast<const QByteArray*>(a1)->size())) '
                           'return E_INVALIDARG;', 'self->P::insert('),
            # A string inserted into a byte array arrives as UTF-8, up to three bytes a unit.
            ('P_insert_4', 'rkw::InsertionFits(Par0, 3LL * static_cast<const QString*>(a1)->size())',
             'self->QByteArray::insert('),
            ('P_replace', '    if (!rkw::InsertionFits(Par0, Par1)) return E_INVALIDARG;\n'
                          '    if (!rkw::InsertionFits(Par0, qstrlen(reinterpret_cast<const char*>(Par2)))) '
                          'return E_INVALIDARG;', 'self->P::replace('),
            ('P_count', 'if (qstrlen(reinterpret_cast<const char*>(Par0)) == 0) return E_INVALIDARG;', 'self->P::count('),
            ('P_reserve', 'if (Par0 < 0) return E_INVALIDARG;', 'self->P::reserve('),
            ('P_load', '    if (Par1 < 0) return E_INVALIDARG;\n    if (Par1 > 0 && !Par0) return E_POINTER;',
             'self->P::load('),
            ('P_object', 'if (Par0 < 0 || Par0 >= rkw::TextObjectCount(*self)) return DISP_E_BADINDEX;',
             'self->P::object('),
            # Qt scans each text for its parameter list without an end.
            ('P_connects', "if (!std::strchr(reinterpret_cast<const char*>(Par0), '(') || "
                           "!std::strchr(reinterpret_cast<const char*>(Par1), '(')) return E_INVALIDARG;", 'P::connects('),
        )
        for name, checks, call in cases:
            with self.subTest(name):
                self.assertChecks(name, checks, call)

    def test_rows_columns_and_sizes_that_qt_would_allocate(self):
        self.assertChecks('P_removeRow', 'if (Par0 < 0 || Par0 >= self->rowCount()) return DISP_E_BADINDEX;',
                          'self->P::removeRow(')
        self.assertChecks('P_setRowCount',
                          'if (Par0 < 0 || !rkw::FitsQtArray(Par0, std::max(self->columnCount(), 1))) '
                          'return DISP_E_BADINDEX;', 'self->P::setRowCount(')
        # The column is tested after the object argument is resolved, before the call.
        self.assertChecks('P_setText', 'if (HRESULT hr = args.Get(Par1, false, &a1); FAILED(hr)) return hr;\n'
                                       '    if (Par0 < 0 || !rkw::FitsQtArray(Par0)) return DISP_E_BADINDEX;',
                          'self->P::setText(')

    def test_a_step_count_is_bounded_by_the_text(self):
        self.assertChecks('P_cursorForward', 'Par1 = rkw::ClampedSteps(Par1, self->displayText().size());',
                          'self->P::cursorForward(rkw::Arg<bool>(Par0), rkw::Arg<int>(Par1))')

    def test_forwarded_calls(self):
        self.assertIn('self->P::brush(QPalette::Current, rkw::Arg<QPalette::ColorRole>(Par0))', self.body('P_brush'))
        self.assertIn('rkw::StoreValue(RetPar, self->P::isNull());', self.body('P_isEmpty'))

    def test_restated_clause_is_the_plain_call_and_an_unknown_one_no_body(self):
        self.assertIn('self->P::drawLine(*static_cast<QLine*>(a0));', self.body('P_drawLine'))
        self.assertIsNone(self.body('P_odd'))
