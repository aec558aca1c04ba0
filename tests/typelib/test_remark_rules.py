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


# Remarks that say in words what Qt's own function does: each row's body is the plain call of its operation.
# (member, declaration and row text, a fragment of the body)
PLAIN_CALLS = (
    ('R_pushBack', '(UI1) | `R::push_back`(char c), by `R::append`', 'self->R::push_back(rkw::Arg<char>(Par0));'),
    ('R_pushFront', '(DISPATCH) | `R::push_front`(QChar ch), by `R::insert`(0, ch)',
     'self->R::push_front(*static_cast<QChar*>(a0));'),
    ('R_setNum', '(I2, INT) -> DISPATCH copy "R" | `R::setNum`(short n, int base); the number widened to Qt\'s 64-bit '
     'or double form first', 'R(self->R::setNum(rkw::Arg<short>(Par0), rkw::Arg<int>(Par1)))'),
    ('R_toInt', '(I4* inout, INT) -> INT value | `R::toInt`(bool* ok, int base) const; Par0 is the bool* ok out parameter, '
     'written as 1 or 0 when not null', 'rkw::BoolOut b0(Par0);\n    rkw::StoreValue(RetPar, self->R::toInt(b0.get(), '),
    ('R_data', '() -> UI1* raw | `R::data`(), the same overload as `R_begin`; a raw pointer into the wrapped bytes; the '
     'non-const forms detach first', 'rkw::StoreRaw(RetPar, self->R::data());'),
    ('R_begin', '() -> DISPATCH pointer "QChar" | `R::begin`(); the address of a character, boxed as pointer "QChar"; '
     'the non-const forms detach first', 'rkw::BoxPointerAs<QChar>(m_pManager, u"QChar", RetPar, self->R::begin())'),
    ('R_first', '() -> INT* raw | `R::begin`(), non-const for both (detaches): the address of the first element',
     'rkw::StoreRaw(RetPar, self->R::begin());'),
    ('R_constData', '() -> INT* raw | `R::constData`() const and `R::constBegin`() const: the address of the first '
     'element, no detach', 'rkw::StoreRaw(RetPar, self->R::constData());'),
    ('R_notGreater', '(DISPATCH) -> I4 value | `R::operator<=`(const QLatin1String& other) const; the negation of '
     '`R::operator>`(const QLatin1String&) const', '(*self) <= *static_cast<QLatin1String*>(a0)'),
    ('R_contains', '(DISPATCH) -> I4 value | `R::contains`(QRegExp& rx) const; Qt\'s QBool result stored as 1 or 0; '
     'a `QRegExp` argument records its match', 'self->R::contains(*static_cast<QRegExp*>(a0))'),
    ('R_cap', '(INT) -> DISPATCH copy "QString" | `R::cap`(int nth); searches record their match in the wrapped '
     'expression, the readers read the last one', 'QString(self->R::cap(rkw::Arg<int>(Par0)))'),
    ('R_section', '(DISPATCH, INT, INT, DISPATCH) -> DISPATCH copy "QString" | `R::section`(QChar sep, int start, int '
     'end, R::SectionFlags flags) const; Par3 names the section flags object, whose value is passed on',
     '*static_cast<R::SectionFlags*>(a3)'),
    ('R_indexOf', '(DISPATCH, INT) -> INT value | `R::indexOf`(const QPoint&, int from) const: -1 when absent; a '
     'negative `from` counts from the end', 'self->R::indexOf(*static_cast<QPoint*>(a0), rkw::Arg<int>(Par1))'),
    ('R_fill', '(DISPATCH, INT) -> DISPATCH copy "R" | `R::fill`(const QPoint&, int size): a negative size keeps the '
     'current size', 'R(self->R::fill(*static_cast<QPoint*>(a0), rkw::Arg<int>(Par1)))'),
    ('R_clear', '() | `R::clear`(): the list takes Qt\'s shared empty data', 'self->R::clear();'),
    ('R_assignList', '(DISPATCH) -> DISPATCH copy "R" | `R::operator=`(const R&): the argument is a list of the same '
     'type', 'R((*self) = *static_cast<R*>(a0))'),
    ('R_assign', '(DISPATCH) -> DISPATCH copy "R" | `R::operator=`(const R& other); assigns the argument, then boxes a '
     'copy of the wrapped object with its skip table', 'R((*self) = *static_cast<R*>(a0))'),
    ('R_intersect', '(DISPATCH) -> DISPATCH copy "R" | `R::operator&=`(const R&) (inline: the wrapped rectangle becomes '
     '`R::operator&` of the two)', 'R((*self) &= *static_cast<R*>(a0))'),
    ('R_at', '(DISPATCH) -> DISPATCH copy "QString" | `R::operator[]`(const QString&), non-const',
     'QString((*self)[*static_cast<QString*>(a0)])'),
    ('R_rx', '() -> INT value | `R::rx`() (inline; the value of x)', 'rkw::StoreValue(RetPar, self->R::rx());'),
    ('R_lock', '() -> DISPATCH pointer "QMutex" | `R::mutex`() (inline: the stored pointer with its lowest bit '
     'cleared)', 'self->R::mutex()'),
    ('R_row', '() -> INT value | `R::row`() const: the row field', 'rkw::StoreValue(RetPar, self->R::row());'),
    ('R_isEmpty', '() -> I4 value | `R::isEmpty`() const: 1 when the length is 0', 'self->R::isEmpty()'),
    ('R_isTable', '() -> I4 value | `R::isTableFormat`() const: 1 when `QTextFormat::type`() is 5 and '
     '`QTextFormat::intProperty`(0x2F00) is 2', 'self->R::isTableFormat()'),
    ('R_isAbsolute', '() -> I4 value | `R::isAbsolute`() const: not `R::isRelative`()', 'self->R::isAbsolute()'),
    ('R_differs', '(DISPATCH) -> I4 value | `R::operator!=`(const R&) const: not `R::operator==`(const R&)',
     '(*self) != *static_cast<R*>(a0)'),
    ('R_containsPoint', '(INT, INT, I4) -> I4 value | `R::contains`(int, int, bool) (inline: the point test)',
     'self->R::contains(rkw::Arg<int>(Par0), rkw::Arg<int>(Par1), rkw::Arg<bool>(Par2))'),
    ('R_relock', '() | `R::relock`() (inline: `QReadWriteLock::lockForRead`() when a lock is stored and not held)',
     'self->R::relock();'),
    ('R_value', '(INT) -> DISPATCH copy "QString" | `R::value`(int) const: a default-constructed T when the index '
     'lies outside the list', 'QString(self->R::value(rkw::Arg<int>(Par0)))'),
    ('R_DTOR_R', '() dtor | `R::~R`(), which is `Base::~Base`()', 'self->~W();'),
    ('R_DTOR_R_2', '() dtor | `R::~R`(): `Base::~Base`()', 'self->~W();'),
)
# Near misses: each says something the plain call does not do, so the row needs a hand-written body.
NOT_PLAIN = (
    '(UI1) | `R::push_back`(char c), by `R::append` after a check',
    '(I2, INT) -> DISPATCH copy "R" | `R::setNum`(short n, int base); the number widened to 32 bits first',
    '(I4* inout) -> INT value | `R::toInt`(bool* ok) const; Par0 is the bool* ok out parameter, always written',
    '() dtor | `R::~R`(): `Base::~Other`()',
    '() | `R::clear`(): the vector takes Qt\'s shared empty data',
)


def _rows(rows):
    body = ''.join('0x%08X %s %s\n' % (0x0D001000 + n, name, row) for n, (name, row) in enumerate(rows))
    return 'interface 1 Iwrp_R {00000000-0000-0000-0000-0000000000C1}\n%s' \
           'interface 2 Iwrp_Q {00000000-0000-0000-0000-0000000000B1}\n' % body


class PlainCalls(Fixture):
    def bodies(self, rows):
        lib = load.load(self.write(core=_rows(rows), factory='1 "R"\n'))
        interface = lib.interfaces[0]
        return {m.name: member_bodies.Bodies(lib).body(interface, m) for m in interface.members}

    def test_restated_remarks_give_the_plain_call(self):
        bodies = self.bodies([(name, row) for name, row, _ in PLAIN_CALLS])
        for name, row, fragment in PLAIN_CALLS:
            with self.subTest(name):
                self.assertIsNotNone(bodies[name], row)
                self.assertIn(fragment, bodies[name])

    def test_remarks_that_add_behaviour_give_no_body(self):
        bodies = self.bodies([('R_m%d' % n, row) for n, row in enumerate(NOT_PLAIN)])
        for n, row in enumerate(NOT_PLAIN):
            with self.subTest(row):
                self.assertIsNone(bodies['R_m%d' % n])

    def test_static_only_where_the_remark_begins_so(self):
        rows = [('R_compare', '(DISPATCH, DISPATCH) -> INT value | `R::compare`(const R& s1, const R& s2) static; the '
                              'static comparison of Par0 with Par1: negative, zero or positive'),
                ('R_compareTo', '(DISPATCH, DISPATCH) -> INT value | `R::compareTo`(const R& s1, const R& s2) const; '
                                'the static comparison of Par0 with Par1: negative, zero or positive')]
        bodies = self.bodies(rows)
        self.assertIn('rkw::StoreValue(RetPar, R::compare(*static_cast<R*>(a0), *static_cast<R*>(a1)));',
                      bodies['R_compare'])
        self.assertNotIn('m_pInstance', bodies['R_compare'])
        self.assertIn('self->R::compareTo(', bodies['R_compareTo'])
