"""Conformance of the committed type-library data, checked through the loader."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'wrappergen'))
import load  # noqa: E402

LIB = load.load()


def interface(cls):
    found = LIB.interface(cls)
    assert found is not None, cls
    return found


def member(name):
    cls = next(i.cls for i in sorted(LIB.interfaces, key=lambda i: -len(i.cls)) if name.startswith(i.cls + '_'))
    return next(m for m in interface(cls).members if m.name == name)


class LibraryShape(unittest.TestCase):
    def test_totals(self):
        members = [m for i in LIB.interfaces for m in i.members]
        self.assertEqual(len(LIB.interfaces), 643)
        self.assertEqual(len(members), 8031)
        self.assertEqual(sum(1 for i in LIB.interfaces if not i.members), 113)
        self.assertEqual(sum(1 for m in members if m.ret), 5262)
        self.assertEqual(len({m.dispid for m in members}), 6059)
        self.assertEqual(sum(1 for i in LIB.interfaces if any('_DTOR_' in m.name for m in i.members)), 401)

    def test_runs(self):
        for first, last, low, high, count in ((1, 373, 0x0D001000, 0x0D0019E3, 2278),
                                              (374, 643, 0x0D001004, 0x0D00294D, 5753)):
            dispids = [m.dispid for i in LIB.interfaces[first - 1:last] for m in i.members]
            self.assertEqual((min(dispids), max(dispids), len(dispids)), (low, high, count))
            self.assertEqual(dispids, sorted(set(dispids)), 'DISPIDs rise strictly within a run')
        self.assertEqual(LIB.interfaces[372].name,
                         'Iwrp_std_basic_string_char_std_char_traits_char__std_allocator_char____DTOR_'
                         'basic_string_char_std_char_traits_char__std')
        self.assertEqual(LIB.interfaces[373].name, 'Iwrp_QColor')

    def test_member_counts_and_dispids(self):
        self.assertEqual(len(interface('QWidget').members), 220)
        self.assertEqual(len(interface('QString').members), 201)
        for name, dispid in (('QGenericArgument_data', 0x0D001000), ('QGenericArgument_name', 0x0D001001),
                             ('QMetaObject_classInfo', 0x0D001004), ('QColor_alpha', 0x0D001004),
                             ('QActionGroup_trUtf8_2', 0x0D00294D), ('QWidget_childAt', 0x0D0012E6),
                             ('QMetaObject_className', 0x0D00101D)):
            self.assertEqual(member(name).dispid, dispid, name)

    def test_published_iids(self):
        for cls, iid in (('QGenericArgument', 'C21E0570-F488-4459-8794-8794E2A410E2'),
                         ('QGenericReturnArgument', '5275BEEF-0E9D-45A1-88C5-355CA9A50F78'),
                         ('QMetaObject', 'B43C12FB-CA11-4846-8381-921A1B13E03B'),
                         ('QString', '562BC544-7B64-4D29-A69F-614F7D90F12F'),
                         ('QWidget', 'C0092B1E-C6B3-4C43-9442-9702632D19BA'),
                         ('QHash_QObject___int_', '7FCD2E5B-9669-4D60-9855-D2740E4CC51D'),
                         ('QActionGroup', '3AA49D8D-C420-446C-9B67-E0C9FAAA520D'),
                         ('QMetaMethod', '29E1B0A8-4048-4281-821F-C07D1ED3A0F0'),
                         ('QVector_QPoint_', 'A1FB383C-1661-41FD-8C20-DCC739A874E9'),
                         ('QColor', '9D8B0BB8-FA52-4F15-86DA-3F85B1F0344B'),
                         ('QFrame', '0E035DC6-B2B5-401F-9FCC-797F7A4A0CB3'),
                         ('QStyleOption', 'DB3C462D-A253-49E3-B314-1D039EF3FAA6'),
                         ('QWorkspace', '3C7F5CDD-0701-4099-AF19-DAA66EC68539'),
                         ('QInputContext', 'E7F249CB-5D4D-49F2-8C22-5099C576D0D3'),
                         ('QPrinter', '34B7BC33-B065-47EE-85A2-1131B4B5293E')):
            self.assertEqual(interface(cls).iid, '{%s}' % iid, cls)
            self.assertFalse(interface(cls).derived, cls)

    def test_declared_only_interfaces(self):
        factory = {load.class_identifier(e.name) for e in LIB.factory}
        declared = [i for i in LIB.interfaces if i.cls not in factory]
        self.assertEqual(len(declared), 73)
        self.assertEqual(sum(len(i.members) for i in declared), 794)
        for cls, ordinal in (('QCustomEvent', 17), ('QLocale', 285), ('std', 365), ('QGraphicsView', 504),
                             ('QPrintEngine', 629)):
            self.assertEqual(interface(cls).ordinal, ordinal, cls)
        self.assertTrue(all(m.native is None for i in declared for m in i.members))


class Members(unittest.TestCase):
    def test_signatures_and_results(self):
        cases = (
            ('QMetaObject_checkConnectArgs', [('UI1*', True), ('UI1*', True)], 'I4', 'value', None),
            ('QMetaObject_classInfo', [('INT', False)], 'DISPATCH', 'copy', 'QMetaClassInfo'),
            ('QMetaType_destroy', [('INT', False), ('VOID*', True)], None, None, None),
            ('QWidget_windowFlags', [], 'DISPATCH', 'copy', 'QFlags<enum Qt::WindowType>'),
            ('QWidget_childAt', [('INT', False), ('INT', False)], 'DISPATCH', 'pointer', 'QWidget'),
            ('QWidget_DTOR_QWidget', [], None, 'dtor', None),
            ('QInputDialog_getDouble', [('DISPATCH', False)] * 3 + [('R8', False)] * 3 +
             [('INT', False), ('I4*', True), ('DISPATCH', False)], 'R8', 'value', None),
            ('QVector_void____erase', [('VOID**', True), ('VOID**', True)], 'VOID**', 'raw', None),
            ('QVector_QPointF__toList', [], 'DISPATCH', 'copy', 'QList<QPointF>'),
            ('QList_QString__begin', [], 'DISPATCH', 'copy', 'QList<QString>::const_iterator'),
            ('QWorkspace_qt_metacall', [('I4', False), ('INT', False), ('VOID**', True)], 'INT', None, None),
        )
        for name, params, ret, result, boxing in cases:
            m = member(name)
            self.assertEqual([(p.type, p.inout) for p in m.params], params, name)
            self.assertEqual((m.ret, m.result, m.boxing), (ret, result, boxing), name)

    def test_native_calls_are_verbatim_and_tags_typed(self):
        self.assertEqual(member('QRect_operator_OR').native, '`QRect::operator|`(const QRect&)')
        self.assertEqual(member('QFrame_frameRect').native, '`QRect frameRect() const`')
        for name, native, tags in (
                ('QPaintEngine_drawEllipse', '`QPaintEngine::drawEllipse`(const QRectF&)', ['painter']),
                ('QPainter_drawPoints_5', '`QPainter::drawPoints`(const QPoint* points, int pointCount)',
                 ['array(Par0, Par1)']),
                ('QPalette_link', '`QPalette::link`() const', ['forward(QPalette::brush, QPalette::Current, '
                                                                'QPalette::Link)']),
                ('QColor_colorNames', '`QColor::colorNames`()', ['static'])):
            self.assertEqual((member(name).native, [str(t) for t in member(name).tags]), (native, tags), name)

    def test_split_tables_keep_row_order(self):
        names = [m.name for m in interface('QString').members]
        self.assertEqual(len(names), len(set(names)))
        painter = [m.name for m in interface('QPainter').members]
        self.assertEqual((len(painter), painter[0], painter[21], painter[142], painter[180]),
                         (181, 'QPainter_boundingRect_3', 'QPainter_setViewport', 'QPainter_DTOR_QPainter',
                          'QPainter_translate_3'))
        self.assertEqual(member('QPainter_DTOR_QPainter').dispid, 0x0D001676)


class Factory(unittest.TestCase):
    def test_names_and_chains(self):
        self.assertEqual(len(LIB.factory), 570)
        self.assertEqual(sum(1 for e in LIB.factory if len(e.chain) > 1), 163)
        chains = {e.name: e.chain for e in LIB.factory}
        self.assertEqual(chains['QWorkspace'], ['QWidget'])
        self.assertEqual(chains['QListWidget'], ['QWidget', 'QFrame', 'QAbstractScrollArea', 'QAbstractItemView',
                                                 'QListView', 'QListWidget'])
        self.assertEqual(chains['QGenericReturnArgument'], ['QGenericArgument', 'QGenericReturnArgument'])
        for key in ('QFlags<enum Qt::DropAction>', 'QList<void (__cdecl*)(void)>',
                    'QHash<QObject *,int>::const_iterator', 'std::_Allocator_base<QPoint>', 'QActionGroup'):
            self.assertIn(key, chains)
        self.assertNotIn('QFlags<Qt::DropAction>', chains)

    def test_factory_order_follows_library_order(self):
        ordinals = [interface(load.class_identifier(e.name)).ordinal for e in LIB.factory]
        self.assertEqual(ordinals, sorted(ordinals))

    def test_no_dispid_or_name_twice_in_a_chain(self):
        for e in LIB.factory:
            members = [m for cls in e.chain for m in interface(cls).members]
            self.assertEqual(len({m.dispid for m in members}), len(members), e.name)
            self.assertEqual(len({m.name.lower() for m in members}), len(members), e.name)


if __name__ == '__main__':
    unittest.main()
