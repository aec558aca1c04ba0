"""The tags of a member row: what each makes of the generated body, the loader's refusal of a faulty tag, and
the stop of the generation at a row that yields no body and has no record."""
import io
from contextlib import redirect_stderr

from fixture import Fixture, load

import emit_lifecycle  # noqa: E402
import generate  # noqa: E402
import member_bodies  # noqa: E402
import row_tags  # noqa: E402

# Class P: one member per check tag and operation tag; the flag set F and the back-inserter I.
F, I = 'QFlags_enum_Qt_DropAction_', 'std_back_insert_iterator_QVector_QPoint___'
CORE = """interface 1 Iwrp_P {00000000-0000-0000-0000-0000000000A1}
0x0D001000 P_drawPoints (DISPATCH, INT) | `P::drawPoints`(const QPoint* points, int pointCount) {array(Par0, Par1)}
0x0D001001 P_fillRect (INT, INT, INT, INT, DISPATCH) | `P::fillRect`(int x, int y, int w, int h, const QBrush&) {edges(Par0, Par1, Par2, Par3)}
0x0D001002 P_point (INT) -> DISPATCH copy "QPoint" | `P::point`(int index) const {index(Par0, polygon)}
0x0D001003 P_drawPath (DISPATCH) | `P::drawPath`(const QPainterPath&) {painter}  # the engine's own implementation
0x0D001004 P_drawPrimitive (I4, DISPATCH) | `P::drawPrimitive`(QStyle::PrimitiveElement, const QStyleOption&) {style}
0x0D001005 P_brush (I4) -> DISPATCH copy "QBrush" | `P::brush`(QPalette::ColorRole) const {forward(QPalette::brush, QPalette::Current, Par0)}
0x0D001006 P_isEmpty () -> I4 value | `P::operator!`() const {forward(P::isNull)}
0x0D001007 P_link () -> DISPATCH copy "QBrush" | `P::link`() const {forward(QPalette::brush, QPalette::Current, 0x2F00)}
0x0D001009 P_insert (INT, UI1) | `P::insert`(int i, char c) {insertion(Par1, Par0)}
0x0D00100A P_insert_2 (INT, UI1* inout) | `P::insert`(int i, const char* s) {insertion(Par1, Par0)}
0x0D00100B P_insert_3 (INT, DISPATCH) | `P::insert`(int i, const QByteArray& a) {insertion(Par1, Par0)}
0x0D00100C P_insert_4 (INT, DISPATCH) | `QByteArray::insert`(int i, const QString& s) {insertion(Par1, Par0)}
0x0D00100D P_replace (INT, INT, UI1* inout) | `P::replace`(int pos, int len, const char* after) {span(Par1, Par0) insertion(Par2, Par0)}
0x0D00100E P_count (UI1* inout) -> INT value | `P::count`(const char* s) const {needle(Par0)}
0x0D00100F P_reserve (INT) | `P::reserve`(int size) {size(Par0)}
0x0D001010 P_load (UI1* inout, INT) -> I4 value | `P::load`(const uchar*, int) {buffer(Par0, Par1)}
0x0D001011 P_object (INT) -> I4 value | `P::object`(int) const {index(Par0, text-objects)}
0x0D001012 P_connects (UI1* inout, UI1* inout) -> I4 value | `P::connects`(const char*, const char*) {static signatures(Par0, Par1)}
0x0D001013 P_removeRow (INT) | `P::removeRow`(int) {index(Par0, rows)}
0x0D001014 P_setRowCount (INT) | `P::setRowCount`(int) {qt-array(Par0, columnCount)}
0x0D001015 P_setText (INT, DISPATCH) | `P::setText`(int, const QString &) {qt-array(Par0)}
0x0D001016 P_cursorForward (I4, INT) | `P::cursorForward`(bool, int) {steps(Par1)}
0x0D001017 P_number (INT, INT) -> DISPATCH copy "QString" | `P::number`(int n, int base) {static base(Par1)}
0x0D001018 P_setNum (R8, UI1, INT) -> DISPATCH copy "P" | `P::setNum`(double n, char format, int precision) {precision(Par2)}
0x0D001019 P_compare (DISPATCH, DISPATCH) -> INT value | `P::compare`(const P& s1, const P& s2) {static}
0x0D00101A P_compareTo (DISPATCH) -> INT value | `P::compareTo`(const P& s) const  # {static}: a comment, never read
0x0D00101B P_P (INT) | `P::P`(int)  # a generated constructor
0x0D00101C P_reset () | `P::P`()  # a constructor written by hand, without the constructs tag
0x0D00101D P_rebuild () | {constructs}  # written by hand
0x0D00101E P_DTOR_P () dtor | {nothing}
0x0D00101F P_elementAt (INT) -> DISPATCH copy "QPainterPath::Element" | `P::elementAt`(int i) const {index(Par0, path)}
0x0D001020 P_scanLine (INT) -> UI1* raw | `P::scanLine`(int) {index(Par0, image)}
0x0D001021 P_removeColumn (INT) | `P::removeColumn`(int) {index(Par0, columns)}
0x0D001022 P_push (DISPATCH) | `P::push`(QUndoCommand*) {object(Par0)}
0x0D001023 P_color (INT) -> UINT value | `P::color`(int) const {index(Par0, colours)}
0x0D001024 P_leftJustified (INT, UI1, I4) -> DISPATCH copy "P" | `P::leftJustified`(int width, char fill, bool truncate) const {width(Par0)}
0x0D001025 P_resize (INT) | `P::resize`(int) {bits(Par0)}
0x0D001026 P_endLayout () | `P::endLayout`() {layout}
0x0D001027 P_fromLatin1 (UI1* inout, INT) -> DISPATCH copy "P" | `P::fromLatin1`(const char* str, int size) {static counted(Par0, Par1)}
0x0D001028 P_advance (INT) | `P::operator+=`(int) {negated(Par0)}
0x0D001029 P_fromData (DISPATCH, UI1* inout, I4) -> DISPATCH copy "P" | `P::fromData`(const QSize&, const uchar*, QImage::Format) {static mono-bits(Par1, Par0, Par2)}
0x0D00102A P_getRange (INT, INT* inout, INT* inout) | `P::getRange`(int, int*, int*) const {optional(Par1, Par2)}
0x0D00102B P_complete (DISPATCH) | `P::complete`(const QRect&) {completer-widget}
interface 2 Iwrp_%(F)s {00000000-0000-0000-0000-0000000000B1}
0x0D001040 %(F)s_toInt () -> INT value | {flags(int)}
0x0D001041 %(F)s_not () -> I4 value | {flags(!)}
0x0D001042 %(F)s_assign (DISPATCH) -> DISPATCH copy "QFlags<enum Qt::DropAction>" | {flags(=, object)}
0x0D001043 %(F)s_and (I4) -> DISPATCH copy "QFlags<enum Qt::DropAction>" | {flags(&, enum)}
0x0D001044 %(F)s_mask (INT) -> DISPATCH copy "QFlags<enum Qt::DropAction>" | {flags(&=, number)}
0x0D001045 %(F)s_orAssign (DISPATCH) -> DISPATCH copy "QFlags<enum Qt::DropAction>" | {flags(|=, object)}
interface 3 Iwrp_%(I)s {00000000-0000-0000-0000-0000000000C1}
0x0D001050 %(I)s_copy (DISPATCH) | {back-inserter(copy)}
0x0D001051 %(I)s_container (DISPATCH) | {back-inserter(container)}
0x0D001052 %(I)s_star () -> DISPATCH copy "std::back_insert_iterator<QVector<QPoint> >" | {back-inserter(itself)}
0x0D001053 %(I)s_assign (DISPATCH) -> DISPATCH copy "std::back_insert_iterator<QVector<QPoint> >" | {back-inserter(append)}  # `QVector::append`
""" % dict(F=F, I=I)
FACTORY = '1 "P"\n2 "QFlags<enum Qt::DropAction>"\n3 "std::back_insert_iterator<QVector<QPoint> >"\n'
WRITTEN = 'RKW_MEMBER(P_reset)\n{\n}\nRKW_MEMBER(P_rebuild)\n{\n}\n'

# (member, statements before the call, the call): every tag, with the checks in the row's order.
TAGGED = (
    ('P_drawPoints', '    if (HRESULT hr = args.Get(Par0, true, &a0, rkw::ClassOf<QPoint>()); FAILED(hr)) return hr;\n'
                     '    if (Par1 < 0) return E_INVALIDARG;\n'
                     '    if (Par1 > 0 && !a0) return E_POINTER;\n'
                     '    if (!rkw::ReadableArray(a0, Par1, sizeof(QPoint))) return E_INVALIDARG;\n',
     'self->P::drawPoints(static_cast<const QPoint*>(a0), rkw::Arg<int>(Par1));'),
    ('P_fillRect', 'if (!rkw::EdgeFitsInt(Par0, Par2) || !rkw::EdgeFitsInt(Par1, Par3)) return DISP_E_OVERFLOW;',
     'self->P::fillRect(rkw::Arg<int>(Par0)'),
    ('P_point', 'if (Par0 < 0 || Par0 >= self->size()) return DISP_E_BADINDEX;', 'self->P::point('),
    ('P_object', 'if (Par0 < 0 || Par0 >= rkw::TextObjectCount(*self)) return DISP_E_BADINDEX;', 'self->P::object('),
    ('P_removeRow', 'if (Par0 < 0 || Par0 >= self->rowCount()) return DISP_E_BADINDEX;', 'self->P::removeRow('),
    ('P_removeColumn', 'if (Par0 < 0 || Par0 >= self->columnCount()) return DISP_E_BADINDEX;', 'self->P::removeColumn('),
    ('P_elementAt', 'if (Par0 < 0 || Par0 >= self->elementCount()) return DISP_E_BADINDEX;', 'self->P::elementAt('),
    ('P_scanLine', 'if (Par0 < 0 || Par0 >= self->height()) return DISP_E_BADINDEX;', 'self->P::scanLine('),
    ('P_drawPath', 'if (!self->painter()) return E_FAIL;', 'self->P::drawPath('),
    ('P_drawPrimitive', 'if (!self->style()) return E_FAIL;', 'self->P::drawPrimitive('),
    ('P_insert', 'if (!rkw::InsertionFits(Par0, 1)) return E_INVALIDARG;', 'self->P::insert('),
    ('P_insert_2', 'if (!rkw::InsertionFits(Par0, qstrlen(reinterpret_cast<const char*>(Par1)))) return E_INVALIDARG;',
     'self->P::insert('),
    ('P_insert_3', '    if (HRESULT hr = args.Get(Par1, false, &a1, rkw::ClassOf<QByteArray>()); FAILED(hr)) return hr;\n'
                   '    if (!rkw::InsertionFits(Par0, static_cast<const QByteArray*>(a1)->size())) return E_INVALIDARG;',
     'self->P::insert('),
    # A string inserted into a byte array arrives as UTF-8, up to three bytes a unit.
    ('P_insert_4', 'rkw::InsertionFits(Par0, 3LL * static_cast<const QString*>(a1)->size())', 'self->QByteArray::insert('),
    ('P_replace', '    if (!rkw::InsertionFits(Par0, Par1)) return E_INVALIDARG;\n'
                  '    if (!rkw::InsertionFits(Par0, qstrlen(reinterpret_cast<const char*>(Par2)))) return E_INVALIDARG;',
     'self->P::replace('),
    ('P_count', 'if (qstrlen(reinterpret_cast<const char*>(Par0)) == 0) return E_INVALIDARG;', 'self->P::count('),
    ('P_reserve', 'if (Par0 < 0) return E_INVALIDARG;', 'self->P::reserve('),
    ('P_load', '    if (Par1 < 0) return E_INVALIDARG;\n    if (Par1 > 0 && !Par0) return E_POINTER;\n'
               '    if (!rkw::ReadableArray(Par0, Par1, 1)) return E_INVALIDARG;', 'self->P::load('),
    # A negative count is Qt's own (read to the terminator); a positive one must stand on readable elements.
    ('P_fromLatin1', 'if (Par0 && Par1 > 0 && !rkw::ReadableArray(Par0, Par1, sizeof(*Par0))) return E_INVALIDARG;',
     'P::fromLatin1('),
    ('P_color', 'if (Par0 < 0 || Par0 >= self->colorCount()) return DISP_E_BADINDEX;', 'self->P::color('),
    # Qt pads by the width less the length, which must be an int.
    ('P_leftJustified', 'if (static_cast<long long>(Par0) - self->size() < INT_MIN) return E_INVALIDARG;',
     'self->P::leftJustified('),
    ('P_resize', 'if (Par0 > INT_MAX - 7) return E_INVALIDARG;', 'self->P::resize('),
    ('P_endLayout', 'if (!rkw::LayoutBegun(*self)) return E_FAIL;', 'self->P::endLayout();'),
    ('P_complete', 'if (!self->widget() && self->completionMode() != QCompleter::InlineCompletion) return E_FAIL;',
     'self->P::complete('),
    ('P_advance', 'if (Par0 == INT_MIN) return E_INVALIDARG;', '(*self) += rkw::Arg<int>(Par0);'),
    # The bits of a one-bit image: as many bytes as the rows of the size take, in a one-bit format.
    ('P_fromData', '    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::ClassOf<QSize>()); FAILED(hr)) return hr;\n'
                   '    if (!rkw::IsMonoFormat(Par2)) return E_INVALIDARG;\n'
                   '    const long long bytes1 = rkw::MonoBitsBytes(*static_cast<const QSize*>(a0));\n'
                   '    if (bytes1 < 0) return E_INVALIDARG;\n'
                   '    if (bytes1 > 0 && !Par1) return E_POINTER;\n'
                   '    if (!rkw::ReadableArray(Par1, bytes1, 1)) return E_INVALIDARG;\n',
     'P::fromData(*static_cast<QSize*>(a0), reinterpret_cast<const uchar*>(Par1), '
     'rkw::Arg<QImage::Format>(Par2))'),
    # Pointers to numbers that Qt tests reach it untested.
    ('P_getRange', '    if (!self) return E_POINTER;\n    self->P::getRange(rkw::Arg<int>(Par0), ',
     'reinterpret_cast<int*>(Par1), reinterpret_cast<int*>(Par2));'),
    # Qt scans each text for its parameter list without an end.
    ('P_connects', "if (!std::strchr(reinterpret_cast<const char*>(Par0), '(') || "
                   "!std::strchr(reinterpret_cast<const char*>(Par1), '(')) return E_INVALIDARG;", 'rkw::StoreValue(RetPar, P::connects('),
    ('P_setRowCount', 'if (Par0 < 0 || !rkw::FitsQtArray(Par0, std::max(self->columnCount(), 1))) '
                      'return DISP_E_BADINDEX;', 'self->P::setRowCount('),
    # The column is tested after the object argument is resolved, before the call.
    ('P_setText', 'if (HRESULT hr = args.Get(Par1, false, &a1, rkw::ClassOf<QString>()); FAILED(hr)) return hr;\n'
                  '    if (Par0 < 0 || !rkw::FitsQtArray(Par0)) return DISP_E_BADINDEX;', 'self->P::setText('),
    ('P_cursorForward', 'Par1 = rkw::ClampedSteps(Par1, self->displayText().size());',
     'self->P::cursorForward(rkw::Arg<bool>(Par0), rkw::Arg<int>(Par1))'),
    ('P_number', 'if (!rkw::IsNumberBase(Par1)) return E_INVALIDARG;', 'P::number(rkw::Arg<int>(Par0), rkw::Arg<int>(Par1))'),
    ('P_setNum', 'if (!rkw::PrecisionFits(Par2)) return E_INVALIDARG;', 'self->P::setNum('),
    # The operation tags. A pointer that must name an object is resolved as a reference is.
    ('P_push', 'if (HRESULT hr = args.Get(Par0, false, &a0, rkw::ClassOf<QUndoCommand>()); FAILED(hr)) return hr;',
     'self->P::push(static_cast<QUndoCommand*>(a0));'),
    ('P_brush', 'if (!RetPar) return E_POINTER;',
     'self->QPalette::brush(QPalette::Current, rkw::Arg<QPalette::ColorRole>(Par0))'),
    ('P_isEmpty', 'if (!RetPar) return E_POINTER;', 'rkw::StoreValue(RetPar, self->P::isNull());'),
    ('P_link', 'if (!RetPar) return E_POINTER;', 'self->QPalette::brush(QPalette::Current, 0x2F00)'),
    ('P_compare', 'if (!RetPar) return E_POINTER;', 'rkw::StoreValue(RetPar, P::compare(*static_cast<P*>(a0), '
                                                    '*static_cast<P*>(a1)));'),
    ('P_compareTo', 'W* self = static_cast<W*>(m_pInstance);', 'rkw::StoreValue(RetPar, self->P::compareTo('),
    ('P_DTOR_P', 'RKW_TRY', '    return S_OK;\n    RKW_CATCH'),
    (F + '_toInt', 'using W = QFlags<enum Qt::DropAction>;', 'rkw::StoreValue(RetPar, W::Int(*self));'),
    (F + '_not', 'if (!RetPar) return E_POINTER;', 'rkw::StoreValue(RetPar, !(*self));'),
    (F + '_assign', 'args.Get(Par0, false, &a0, rkw::ClassOf<W>())', '::new (copy.get()) QFlags<enum Qt::DropAction>((*self) = '
                                               '*static_cast<W*>(a0))'),
    (F + '_and', 'if (!RetPar) return E_POINTER;', '(*self) & rkw::Arg<W::enum_type>(Par0)'),
    (F + '_mask', 'if (!RetPar) return E_POINTER;', '(*self) &= Par0'),
    (F + '_orAssign', 'args.Get(Par0, false, &a0, rkw::ClassOf<W>())', '(*self) |= *static_cast<W*>(a0)'),
    (I + '_copy', 'RKW_TRY', 'return rkw::BackInserter<QVector<QPoint>>::Construct<const rkw::BackInserter<QVector<QPoint>>::W>'
                          '(m_pInstance, Par0);'),
    (I + '_container', 'RKW_TRY', 'return rkw::BackInserter<QVector<QPoint>>::Construct<QVector<QPoint>>(m_pInstance, Par0);'),
    (I + '_star', 'RKW_TRY', 'return rkw::BackInserter<QVector<QPoint>>::Itself(m_pInstance, m_pManager, '
                          'u"std::back_insert_iterator<QVector<QPoint> >", RetPar);'),
    (I + '_assign', 'RKW_TRY', 'return rkw::BackInserter<QVector<QPoint>>::Append(m_pInstance, m_pManager, '
                            'u"std::back_insert_iterator<QVector<QPoint> >", Par0, RetPar);'),
)


class Tagged(Fixture):
    def setUp(self):
        super().setUp()
        data = self.write(core=CORE, factory=FACTORY, windows='')
        self.write_body('core', WRITTEN)
        self.lib = load.load(data, data)
        self.bodies = member_bodies.Bodies(self.lib)

    def body(self, name):
        interface = next(i for i in self.lib.interfaces if any(m.name == name for m in i.members))
        return self.bodies.body(interface, next(m for m in interface.members if m.name == name))

    def test_every_tag_shapes_the_body(self):
        for name, before, call in TAGGED:
            with self.subTest(name):
                text = self.body(name)
                self.assertIsNotNone(text)
                self.assertIn(before, text)
                self.assertIn(call, text)
                self.assertLess(text.index(before), text.index(call))

    def test_the_rows_use_every_tag(self):
        # The tags of the rule for model indexes need classes that have a model: test_model_indexes.py.
        used = {t.name for i in self.lib.interfaces for m in i.members for t in m.tags}
        self.assertEqual(used, set(row_tags.VOCABULARY) - {'index-of', 'valid-index'})

    def test_a_static_member_does_not_read_the_object(self):
        for name in ('P_number', 'P_connects', 'P_compare'):
            with self.subTest(name):
                self.assertNotIn('m_pInstance', self.body(name))

    def test_constructors_in_the_lifecycle_table(self):
        # A generated constructor by its call, a hand-written one only by its tag.
        text = emit_lifecycle.render(self.lib)
        self.assertIn('    {0x0D00101B, Create_wrp_P, MemberLifecycle::Constructs},\n', text)
        self.assertNotIn('0x0D00101C', text)
        self.assertIn('    {0x0D00101D, Create_wrp_P, MemberLifecycle::Constructs},\n', text)
        self.assertIn('    {0x0D00101E, Create_wrp_P, MemberLifecycle::Destroys},\n', text)
        for dispid in ('0x0D001050', '0x0D001051'):
            self.assertIn('    {%s, Create_wrp_%s, MemberLifecycle::Constructs},\n' % (dispid, I), text)
        self.assertNotIn('0x0D001052', text)


ROW = '0x0D001000 A_f (INT, UI1* inout, DISPATCH) -> INT value | `A::f`(int, const char*, const QString&)'


def one_row(row):
    """The family file of the fixture with class A of the one member row."""
    return ('interface 1 Iwrp_A {00000000-0000-0000-0000-0000000000A1}\n%s\n'
            'interface 2 Iwrp_B {00000000-0000-0000-0000-0000000000B1}\n' % row)


class TagFaults(Fixture):
    def test_faults(self):
        cases = (
            ('{bogus}', 'unknown tag bogus'),
            ('{array(Par0)}', 'tag array takes 2 arguments, not 1'),
            ('{painter(Par0)}', 'tag painter takes no arguments, not 1'),
            ('{qt-array(Par0, rowCount, columnCount)}', 'tag qt-array takes 1 or 2 arguments, not 3'),
            ('{object}', 'tag object takes at least 1 argument, not 0'),
            ('{forward}', 'tag forward takes at least 1 argument, not 0'),
            ('{size(Par3)}', 'tag size: Par3 is not a parameter of this member'),
            ('{size(x)}', 'tag size: x is not a parameter'),
            ('{forward(A::g, Par3)}', 'tag forward: Par3 is not a parameter of this member'),
            ('{forward(g)}', 'tag forward: g is not a qualified function name'),
            ('{index(Par0, cells)}', 'tag index: cells is not an extent (polygon, path, image, colours, text-objects, rows, '
                                     'columns)'),
            ('{flags(^)}', 'tag flags: ^ is not a flag operator (int ! = & | |= &=)'),
            ('{flags(|=, flag)}', 'tag flags: flag is not an operand kind (object, enum, number)'),
            ('{flags(|=)}', 'tag flags: operator |= takes an operand'),
            ('{flags(!, enum)}', 'tag flags: operator ! takes no operand'),
            ('{back-inserter(push)}', 'tag back-inserter: push is not a back-inserter step (copy, container, '
                                      'itself, append)'),
            ('{static static}', 'tag static twice'),
            ('{size(Par0),painter}', 'malformed tags: {size(Par0),painter}'),
        )
        for tags, message in cases:
            with self.subTest(tags):
                core = one_row('%s %s' % (ROW, tags))
                message = message.replace('{', '{{').replace('}', '}}')
                self.assertRejected('{d}/core.txt:2: A_f: ' + message, core=core)

    def test_a_comment_is_dropped_unread(self):
        member = load.load(self.write(core=one_row(ROW + ' {size(Par0)}  # {bogus} | x'))).interfaces[0].members[0]
        self.assertEqual((member.native, [str(t) for t in member.tags]),
                         ('`A::f`(int, const char*, const QString&)', ['size(Par0)']))


# (row after the member's declaration, why it yields no body)
NO_BODY = (
    ('(INT)  # the operation in words', 'the row names no native call'),
    ('(INT) | `A::f`(int x = 0)', 'the native call is in no form that the generator reads'),
    ('(INT) | `A::f`(int) {object(Par0)}', 'Par0 must name an object, but it is no pointer'),
    ('(INT) | `A::A`(int) {static}', 'a ctor cannot be static'),
    ('(INT) | `A::f`(int) {needle(Par0)}', 'Par0 is no text: int'),
    ('(INT* inout) | `A::f`(int*) {object(Par0)}',
     'Par0 points to a number, which is refused when null without an object tag'),
    ('(UI1* inout) | `A::f`(const char*) {optional(Par0)}', 'Par0 is optional, but it is no pointer to a number'),
    ('(INT, UI1* inout, INT) | `A::f`(const QRect&, const uchar*, QImage::Format) {mono-bits(Par1, Par0, Par2)}',
     'Par0 is no size: const QRect&'),
    ('(INT, INT) | `A::f`(int)', '1 native parameters for 2 declared'),
    ('(DISPATCH) | {back-inserter(append)}', 'a back-inserter step on A, which is no back-inserter'),
)


class NoBody(Fixture):
    def generate(self, row, status=None):
        data = self.write(core=one_row('0x0D001000 A_f ' + row), factory='1 "A"\n2 "C"\n')
        if status:
            with open(data + '/core.status.txt', 'w') as f:
                f.write(status)
        err = io.StringIO()
        with redirect_stderr(err):
            code = generate.main(['--out', data + '/gen', '--data', data, '--bodies', data])
        return code, err.getvalue(), data

    def test_a_row_without_a_body_or_a_record_stops_the_generation(self):
        for row, reason in NO_BODY:
            with self.subTest(row):
                code, err, data = self.generate(row)
                self.assertEqual(code, 1)
                self.assertEqual(err, 'error: %s/core.txt:2: A_f: the row yields no body (%s), and the member has '
                                      'neither a hand-written body nor a status record\n' % (data, reason))

    def test_a_status_record_stands_for_the_body(self):
        code, err, data = self.generate(NO_BODY[0][0], 'pending A_f: not written yet\n')
        self.assertEqual((code, err), (0, ''))
        with open(data + '/gen/wrappers_core_0.cpp') as f:
            self.assertIn('HRESULT wrp_A::A_f(INT) { return E_NOTIMPL; }', f.read())
