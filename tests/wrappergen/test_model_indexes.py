"""The rule for model indexes: the model that each index parameter must belong to, the tags that name another
model or ask for a valid index, and the rows that the rule cannot check."""
import io
from contextlib import redirect_stderr

from fixture import LIBRARY, Fixture, load

import generate  # noqa: E402
import member_bodies  # noqa: E402

ONE_RUN = LIBRARY.split('run 1')[0] + 'run 1 1 6 0x0D001000 0x0D0010FF\n'
CORE = """interface 1 Iwrp_QTreeView {00000000-0000-0000-0000-0000000000A1}
0x0D001000 QTreeView_isRowHidden (INT, DISPATCH) -> I4 value | `bool isRowHidden(int, const QModelIndex &) const`
0x0D001001 QTreeView_dataChanged (DISPATCH, DISPATCH) | `void dataChanged(const QModelIndex &, const QModelIndex &)`
0x0D001002 QTreeView_setRootIndex (DISPATCH) | `void setRootIndex(const QModelIndex &)`
interface 2 Iwrp_QSortFilterProxyModel {00000000-0000-0000-0000-0000000000A2}
0x0D001003 QSortFilterProxyModel_rowCount (DISPATCH) -> INT value | `int rowCount(const QModelIndex &) const`
0x0D001004 QSortFilterProxyModel_mapFromSource (DISPATCH) -> DISPATCH copy "QModelIndex" | `QModelIndex mapFromSource(const QModelIndex &) const` {index-of(Par0, source)}
0x0D001005 QSortFilterProxyModel_mapSelectionToSource (DISPATCH) -> DISPATCH copy "QItemSelection" | `QItemSelection mapSelectionToSource(const QItemSelection &) const`
interface 3 Iwrp_QDirModel {00000000-0000-0000-0000-0000000000A3}
0x0D001006 QDirModel_isDir (DISPATCH) -> I4 value | `bool isDir(const QModelIndex &) const` {valid-index(Par0)}
interface 4 Iwrp_QAbstractItemDelegate {00000000-0000-0000-0000-0000000000A4}
0x0D001007 QAbstractItemDelegate_helpEvent (DISPATCH, DISPATCH, DISPATCH, DISPATCH) -> I4 value | `bool helpEvent(QHelpEvent *, QAbstractItemView *, const QStyleOptionViewItem &, const QModelIndex &)` {index-of(Par3, Par1)}
0x0D001008 QAbstractItemDelegate_setEditorData (DISPATCH, DISPATCH) | `void setEditorData(QWidget *, const QModelIndex &) const`
interface 5 Iwrp_QModelIndex {00000000-0000-0000-0000-0000000000A5}
0x0D001009 QModelIndex_operator_EQUAL (DISPATCH) -> I4 value | `QModelIndex::operator==`(const QModelIndex&) const
interface 6 Iwrp_QComboBox {00000000-0000-0000-0000-0000000000A6}
0x0D00100A QComboBox_setRootModelIndex (DISPATCH) | `void setRootModelIndex(const QModelIndex &)`
"""
FACTORY = ''.join('%d "%s"\n' % (n, name) for n, name in enumerate(
    ('QTreeView', 'QSortFilterProxyModel', 'QDirModel', 'QAbstractItemDelegate', 'QModelIndex', 'QComboBox'), 1))


class Rule(Fixture):
    def setUp(self):
        super().setUp()
        data = self.write(library=ONE_RUN, core=CORE, factory=FACTORY, windows='')
        self.lib = load.load(data)

    def body(self, name):
        interface = next(i for i in self.lib.interfaces if any(m.name == name for m in i.members))
        return member_bodies.Bodies(self.lib).body(interface, next(m for m in interface.members if m.name == name))

    def test_each_index_is_checked_against_the_model_it_must_belong_to(self):
        cases = (
            # A view's model; every index parameter, after the object arguments are resolved.
            ('QTreeView_isRowHidden', ['if (!rkw::BelongsTo(*static_cast<const QModelIndex*>(a1), self->model())) '
                                       'return DISP_E_BADINDEX;']),
            ('QTreeView_dataChanged', ['if (!rkw::BelongsTo(*static_cast<const QModelIndex*>(a0), self->model())) '
                                       'return DISP_E_BADINDEX;',
                                       'if (!rkw::BelongsTo(*static_cast<const QModelIndex*>(a1), self->model())) '
                                       'return DISP_E_BADINDEX;']),
            # A model's own indexes, its selections, and the source model's where the row names it.
            ('QSortFilterProxyModel_rowCount', ['if (!rkw::BelongsTo(*static_cast<const QModelIndex*>(a0), self)) '
                                                'return DISP_E_BADINDEX;']),
            ('QSortFilterProxyModel_mapFromSource', ['if (!rkw::BelongsTo(*static_cast<const QModelIndex*>(a0), '
                                                     'self->sourceModel())) return DISP_E_BADINDEX;']),
            ('QSortFilterProxyModel_mapSelectionToSource',
             ['if (!rkw::BelongsTo(*static_cast<const QItemSelection*>(a0), self)) return DISP_E_BADINDEX;']),
            # Only a valid index where Qt reads the root's node too.
            ('QDirModel_isDir',
             ['if (!rkw::IsIndexOf(*static_cast<const QModelIndex*>(a0), self)) return DISP_E_BADINDEX;']),
            # The model of the view among the arguments, when there is one.
            ('QAbstractItemDelegate_helpEvent',
             ['if (a1 && !rkw::BelongsTo(*static_cast<const QModelIndex*>(a3), '
              'static_cast<QAbstractItemView*>(a1)->model())) return DISP_E_BADINDEX;']),
            ('QComboBox_setRootModelIndex',
             ['if (!rkw::BelongsTo(*static_cast<const QModelIndex*>(a0), self->model())) return DISP_E_BADINDEX;']),
        )
        for name, checks in cases:
            with self.subTest(name):
                text = self.body(name)
                call, resolved = text.index('self->W::'), text.rindex('FAILED(hr)) return hr;')
                for check in checks:
                    self.assertIn(check, text)
                    self.assertLess(resolved, text.index(check))
                    self.assertLess(text.index(check), call)
                self.assertEqual(text.count('DISP_E_BADINDEX'), len(checks))

    def test_a_class_without_a_model_takes_indexes_of_any(self):
        for name in ('QAbstractItemDelegate_setEditorData', 'QModelIndex_operator_EQUAL'):
            with self.subTest(name):
                self.assertNotIn('DISP_E_BADINDEX', self.body(name))


# (row of class A, why it yields no body)
NO_BODY = (
    ('(DISPATCH) | `void f(const QModelIndex &)`', 'Par0 takes model indexes, but the model of A is not known'),
    ('(INT) | `void f(int)` {valid-index(Par0)}', 'Par0 is no model index: int'),
    ('(DISPATCH) | `void f(const QItemSelection &)` {valid-index(Par0)}',
     'Par0 is no model index: const QItemSelection &'),
    ('(INT) | `void f(int)` {index-of(Par0, source)}', 'Par0 is no model index: int'),
    ('(DISPATCH, DISPATCH) | `void f(QWidget *, const QModelIndex &)` {index-of(Par1, Par0)}',
     'Par1 takes indexes of the model of Par0, which has none: QWidget *'),
)


class Faults(Fixture):
    def test_a_row_that_the_rule_cannot_check_stops_the_generation(self):
        for row, reason in NO_BODY:
            with self.subTest(row):
                core = ('interface 1 Iwrp_A {00000000-0000-0000-0000-0000000000A1}\n0x0D001000 A_f %s\n'
                        'interface 2 Iwrp_B {00000000-0000-0000-0000-0000000000B1}\n' % row)
                data = self.write(core=core, factory='1 "A"\n2 "C"\n')
                err = io.StringIO()
                with redirect_stderr(err):
                    code = generate.main(['--out', data + '/gen', '--data', data, '--bodies', data])
                self.assertEqual(code, 1)
                self.assertIn('A_f: the row yields no body (%s)' % reason, err.getvalue())

    def test_a_model_names_a_parameter_or_the_source(self):
        core = ('interface 1 Iwrp_A {00000000-0000-0000-0000-0000000000A1}\n'
                '0x0D001000 A_f (DISPATCH) | `void f(const QModelIndex &)` {index-of(Par0, %s)}\n'
                'interface 2 Iwrp_B {00000000-0000-0000-0000-0000000000B1}\n')
        self.assertRejected('{d}/core.txt:2: A_f: tag index-of: view is not a model (source, or a parameter)',
                            core=core % 'view')
        self.assertRejected('{d}/core.txt:2: A_f: tag index-of: Par2 is not a parameter of this member',
                            core=core % 'Par2')
