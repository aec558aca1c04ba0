// The sort-filter proxy (with the abstract proxy's members on the same box) and the string-list model
// called as a host calls them, through IDispatch, beside the same calls made directly on twins over twin
// sources: the answers and the models afterwards must agree.
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStringListModel>

#include <functional>
#include <vector>

#include "frame/wrappersmanager.h"
#include "frame/wrappersmodule.h"
#include "generated/wrappers_itemviews.h"
#include "support/qt_test_app.h"
#include "wrappers/members/differential.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"
#include "wrappers/wrappers_module.h"

// Some wrapped operations are ones Qt 5 keeps only as deprecated; the twins call them too.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace test_member_proxymodels {

using namespace dispatch_call;
using namespace differential;

// Fruits in the first column, their counts in the second; "berries" has two children.
void Fill(QStandardItemModel& source)
{
    // Five root rows, with mixed case in the names; rows 1 and 3 both start with "ap", rows 0 and
    // 2 with "p".
    const char* fruits[] = {"pear", "Apple", "plum", "apricot", "berries"};
    for (int row = 0; row < 5; ++row)
        source.appendRow({new QStandardItem(fruits[row]), new QStandardItem(QString::number(row * 7 % 5))});
    // Only row 4 gets children, and only in column 0, so it is the one root row with rows under
    // it.
    source.item(4)->appendRow(new QStandardItem("blueberry"));
    source.item(4)->appendRow(new QStandardItem("raspberry"));
    // Only column 0 gets a header here; column 1 keeps the model's own.
    source.setHeaderData(0, Qt::Horizontal, "fruit");
}

// The proxy's rows under the root as "text/count" lines, so that filter and order show.
QStringList Rows(const QAbstractItemModel& model)
{
    // Reads only the root's rows and only columns 0 and 1, so children and any added columns stay
    // out of the comparison.
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, 0).data().toString() + "/" + model.index(row, 1).data().toString();
    return out;
}

class ProxyMembers : public ::testing::Test {
protected:
    // Both sources are filled the same way before either proxy sees them, so the wrapped proxy and
    // its twin start from equal rows; the twin is never wrapped.
    void SetUp() override
    {
        Fill(source);
        Fill(twinSource);
        proxy.setSourceModel(&source);
        twin.setSourceModel(&twinSource);
    }

    // The twin's index at the same place as the proxy's.
    QModelIndex Same(const QModelIndex& index) const
    {
        // The root maps to the root; any other index is looked up in the twin by its row and
        // column under the twin's match of its parent, recursing upward. The answer names the same
        // place only while the twin holds the same rows in the same order as the proxy.
        if (!index.isValid())
            return {};
        return twin.index(index.row(), index.column(), Same(index.parent()));
    }

    // Two separate sources, so changes made through the wrapped proxy reach only source and those
    // made on the twin only twinSource.
    QStandardItemModel source, twinSource;
    QSortFilterProxyModel proxy, twin;
    // Passed to every Wrap of the fixture's tests.
    RecordingManager manager;
};

TEST_F(ProxyMembers, FilterAndSortSettingsMatchTheTwin)
{
    auto wrapper = Wrap(Create_wrp_QSortFilterProxyModel, &proxy, &manager);
    // The settings are applied in order to one proxy and one twin, so each setter acts on what the
    // settings before it left, and each rowCount read shows the filter as those settings made it.
    QString pattern("^p"), wildcard("ap*"), fixed("E");
    // This QRegExp brings its own case-insensitive setting to the second setFilterRegExp overload,
    // while the string overload above uses the proxy's.
    QRegExp expression("r", Qt::CaseInsensitive);
    QModelIndex root;
    // Each FakeBox holds the address of a local above, so the locals must stay alive until the
    // comparison ends.
    FakeBox rootBox(&root), patternBox(&pattern), wildcardBox(&wildcard), fixedBox(&fixed), expressionBox(&expression);
    using P = QSortFilterProxyModel;
    // Used for the sort setting, which has no getter: its value is the proxy's root rows as text.
    auto rows = [](P& p) { return Text(Rows(p)); };
    // Each setting names the wrapped setter and the same call on the twin, then the wrapped getter
    // and the twin's getter. The sort's wrapped read ignores its IDispatch and renders proxy
    // directly, so the sort is judged by the rows it leaves. sortLocaleAware is sent as 2 while
    // the twin gets true, so the getters agree only if the wrapper takes that nonzero value as
    // true.
    std::vector<Setting<P>> settings = {
        {"filterRegExp from a string", Named(u"QSortFilterProxyModel_setFilterRegExp", {Dispatch(&patternBox)}),
         [&](P& p) { p.setFilterRegExp(pattern); }, Boxed<QRegExp>(Named(u"QSortFilterProxyModel_filterRegExp")),
         [](P& p) { return Text(p.filterRegExp()); }},
        {"rows after the pattern", Named(u"QSortFilterProxyModel_invalidate"), [](P& p) { p.invalidate(); },
         Named(u"QSortFilterProxyModel_rowCount", {Dispatch(&rootBox)}), [](P& p) { return Int(p.rowCount()); }},
        {"filterRegExp_2", Named(u"QSortFilterProxyModel_setFilterRegExp_2", {Dispatch(&expressionBox)}),
         [&](P& p) { p.setFilterRegExp(expression); }, Boxed<QRegExp>(Named(u"QSortFilterProxyModel_filterRegExp")),
         [](P& p) { return Text(p.filterRegExp()); }},
        {"filterCaseSensitivity", Named(u"QSortFilterProxyModel_setFilterCaseSensitivity", {I4(Qt::CaseSensitive)}),
         [](P& p) { p.setFilterCaseSensitivity(Qt::CaseSensitive); },
         Named(u"QSortFilterProxyModel_filterCaseSensitivity"), [](P& p) { return I4(p.filterCaseSensitivity()); }},
        {"filterWildcard", Named(u"QSortFilterProxyModel_setFilterWildcard", {Dispatch(&wildcardBox)}),
         [&](P& p) { p.setFilterWildcard(wildcard); }, Named(u"QSortFilterProxyModel_rowCount", {Dispatch(&rootBox)}),
         [](P& p) { return Int(p.rowCount()); }},
        {"filterFixedString", Named(u"QSortFilterProxyModel_setFilterFixedString", {Dispatch(&fixedBox)}),
         [&](P& p) { p.setFilterFixedString(fixed); }, Named(u"QSortFilterProxyModel_rowCount", {Dispatch(&rootBox)}),
         [](P& p) { return Int(p.rowCount()); }},
        {"filterKeyColumn", Named(u"QSortFilterProxyModel_setFilterKeyColumn", {Int(1)}),
         [](P& p) { p.setFilterKeyColumn(1); }, Named(u"QSortFilterProxyModel_filterKeyColumn"),
         [](P& p) { return Int(p.filterKeyColumn()); }},
        {"filterRole", Named(u"QSortFilterProxyModel_setFilterRole", {Int(Qt::ToolTipRole)}),
         [](P& p) { p.setFilterRole(Qt::ToolTipRole); }, Named(u"QSortFilterProxyModel_filterRole"),
         [](P& p) { return Int(p.filterRole()); }},
        {"clear", Named(u"QSortFilterProxyModel_clear"), [](P& p) { p.clear(); },
         Named(u"QSortFilterProxyModel_rowCount", {Dispatch(&rootBox)}), [](P& p) { return Int(p.rowCount()); }},
        {"dynamicSortFilter", Named(u"QSortFilterProxyModel_setDynamicSortFilter", {I4(0)}),
         [](P& p) { p.setDynamicSortFilter(false); }, Named(u"QSortFilterProxyModel_dynamicSortFilter"),
         [](P& p) { return I4(p.dynamicSortFilter()); }},
        {"sortCaseSensitivity", Named(u"QSortFilterProxyModel_setSortCaseSensitivity", {I4(Qt::CaseInsensitive)}),
         [](P& p) { p.setSortCaseSensitivity(Qt::CaseInsensitive); },
         Named(u"QSortFilterProxyModel_sortCaseSensitivity"), [](P& p) { return I4(p.sortCaseSensitivity()); }},
        {"sortLocaleAware", Named(u"QSortFilterProxyModel_setSortLocaleAware", {I4(2)}),
         [](P& p) { p.setSortLocaleAware(true); }, Named(u"QSortFilterProxyModel_isSortLocaleAware"),
         [](P& p) { return I4(p.isSortLocaleAware()); }},
        {"sortRole", Named(u"QSortFilterProxyModel_setSortRole", {Int(Qt::EditRole)}), [](P& p) { p.setSortRole(Qt::EditRole); },
         Named(u"QSortFilterProxyModel_sortRole"), [](P& p) { return Int(p.sortRole()); }},
        {"sort", Named(u"QSortFilterProxyModel_sort", {Int(0), I4(Qt::DescendingOrder)}),
         [](P& p) { p.sort(0, Qt::DescendingOrder); }, [&](IDispatch*) { return Answer{S_OK, S_OK, rows(proxy)}; }, rows},
    };
    CompareSettings<P>(wrapper, proxy, twin, settings);
}

TEST_F(ProxyMembers, IndexesDataAndMappingMatchTheTwin)
{
    // Both are sorted on column 0 before any index is taken, so the indexes below name places in
    // that sorted order, and Same finds the twin's at the same places.
    proxy.sort(0);
    twin.sort(0);
    auto wrapper = Wrap(Create_wrp_QSortFilterProxyModel, &proxy, &manager);
    // Plain indexes of the wrapped proxy, taken once; the rows box these same objects, and each
    // twin call gets its own index through Same.
    QModelIndex root, first = proxy.index(0, 0), berries = proxy.index(1, 0), child = proxy.index(0, 0, berries);
    // A source index for mapFromSource; the twin side uses twinSource.index(2, 1), the same place
    // in its own source.
    QModelIndex sourceIndex = source.index(2, 1);
    // renamed is written by setData, header by setHeaderData on column 1, and value is what match
    // looks for.
    QVariant renamed("quince"), header("kind"), value("apricot");
    Qt::MatchFlags exact(Qt::MatchExactly);
    // Rows 0 to 2 of the source's first column, and below it the proxy's first two rows in both
    // columns, four cells.
    QItemSelection sourceSelection(source.index(0, 0), source.index(2, 0));
    QItemSelection proxySelection(proxy.index(0, 0), proxy.index(1, 1));
    FakeBox rootBox(&root), firstBox(&first), berriesBox(&berries), childBox(&child), sourceBox(&sourceIndex),
        renamedBox(&renamed), headerBox(&header), valueBox(&value), exactBox(&exact), sourceSelectionBox(&sourceSelection),
        proxySelectionBox(&proxySelection);
    // Indexes of the proxy and of the twin belong to different models and never compare equal, so
    // each is rendered as row, column and display text; an invalid index renders as -1,-1 with
    // empty text.
    auto text = [](const QModelIndex& i) { return Text(QString("%1,%2:%3").arg(i.row()).arg(i.column()).arg(i.data().toString())); };
    // Wraps a member that answers an index: the answer is kept, and only a result that unboxes as
    // a QModelIndex is replaced by its text, so a failed call still compares by its HRESULTs.
    auto boxedIndex = [&](const char16_t* name, std::vector<Value> args) {
        return [=](IDispatch* w) {
            Answer a = Call(w, name, args);
            if (auto* i = Unbox<QModelIndex>(a.result))
                a.result = text(*i);
            return a;
        };
    };
    // Lists each selected cell as row,column and sorts the list, so two selections over the same
    // cells compare equal whatever order their ranges give.
    auto selectionText = [](const QItemSelection& s) {
        QStringList out;
        for (const QModelIndex& i : s.indexes())
            out << QString("%1,%2").arg(i.row()).arg(i.column());
        out.sort();
        return Text(out);
    };
    // The box is taken by reference rather than copied into the call, so it must outlive the
    // comparison.
    auto boxedSelection = [&](const char16_t* name, FakeBox& box) {
        return [=, &box](IDispatch* w) {
            Answer a = Call(w, name, {Dispatch(&box)});
            if (auto* s = Unbox<QItemSelection>(a.result))
                a.result = selectionText(*s);
            return a;
        };
    };
    // Each row's twin side makes the same call on the twin with its matching index; fetchMore and
    // revert return an empty Value after their void call. The reading rows come first, and setData
    // and the row and column inserts and removals after them.
    std::vector<Row> rows = {
        {"rowCount", Named(u"QSortFilterProxyModel_rowCount", {Dispatch(&rootBox)}), [&] { return Int(twin.rowCount()); }},
        {"rowCount under berries", Named(u"QSortFilterProxyModel_rowCount", {Dispatch(&berriesBox)}),
         [&] { return Int(twin.rowCount(Same(berries))); }},
        {"columnCount", Named(u"QSortFilterProxyModel_columnCount", {Dispatch(&rootBox)}),
         [&] { return Int(twin.columnCount()); }},
        {"hasChildren", Named(u"QSortFilterProxyModel_hasChildren", {Dispatch(&berriesBox)}),
         [&] { return I4(twin.hasChildren(Same(berries))); }},
        {"index", boxedIndex(u"QSortFilterProxyModel_index", {Int(3), Int(1), Dispatch(&rootBox)}),
         [&] { return text(twin.index(3, 1)); }},
        {"parent", boxedIndex(u"QSortFilterProxyModel_parent", {Dispatch(&childBox)}),
         [&] { return text(twin.parent(Same(child))); }},
        {"buddy", boxedIndex(u"QSortFilterProxyModel_buddy", {Dispatch(&firstBox)}), [&] { return text(twin.buddy(Same(first))); }},
        {"data", Boxed<QVariant>(Named(u"QSortFilterProxyModel_data", {Dispatch(&firstBox), Int(Qt::DisplayRole)})),
         [&] { return Text(twin.data(Same(first), Qt::DisplayRole)); }},
        {"flags", Boxed<Qt::ItemFlags>(Named(u"QSortFilterProxyModel_flags", {Dispatch(&firstBox)})),
         [&] { return Text(twin.flags(Same(first))); }},
        {"span", Boxed<QSize>(Named(u"QSortFilterProxyModel_span", {Dispatch(&firstBox)})),
         [&] { return Text(twin.span(Same(first))); }},
        {"headerData", Boxed<QVariant>(Named(u"QSortFilterProxyModel_headerData", {Int(0), I4(Qt::Horizontal), Int(Qt::DisplayRole)})),
         [&] { return Text(twin.headerData(0, Qt::Horizontal, Qt::DisplayRole)); }},
        {"setHeaderData", Named(u"QSortFilterProxyModel_setHeaderData", {Int(1), I4(Qt::Horizontal), Dispatch(&headerBox), Int(Qt::EditRole)}),
         [&] { return I4(twin.setHeaderData(1, Qt::Horizontal, header, Qt::EditRole)); }},
        {"mapToSource", boxedIndex(u"QSortFilterProxyModel_mapToSource", {Dispatch(&firstBox)}),
         [&] { return text(twin.mapToSource(Same(first))); }},
        {"mapFromSource", boxedIndex(u"QSortFilterProxyModel_mapFromSource", {Dispatch(&sourceBox)}),
         [&] { return text(twin.mapFromSource(twinSource.index(2, 1))); }},
        {"mapSelectionFromSource", boxedSelection(u"QSortFilterProxyModel_mapSelectionFromSource", sourceSelectionBox),
         [&] { return selectionText(twin.mapSelectionFromSource(QItemSelection(twinSource.index(0, 0), twinSource.index(2, 0)))); }},
        {"mapSelectionToSource", boxedSelection(u"QSortFilterProxyModel_mapSelectionToSource", proxySelectionBox),
         [&] { return selectionText(twin.mapSelectionToSource(QItemSelection(twin.index(0, 0), twin.index(1, 1)))); }},
        {"abstract mapSelectionToSource", boxedSelection(u"QAbstractProxyModel_mapSelectionToSource", proxySelectionBox),
         [&] { return selectionText(twin.QAbstractProxyModel::mapSelectionToSource(QItemSelection(twin.index(0, 0), twin.index(1, 1)))); }},
        {"match", Boxed<QModelIndexList>(Named(u"QSortFilterProxyModel_match",
                                               {Dispatch(&firstBox), Int(Qt::DisplayRole), Dispatch(&valueBox), Int(1), Dispatch(&exactBox)})),
         [&] { return Text(proxy.match(first, Qt::DisplayRole, value, 1, exact)); }},
        {"mimeTypes", Boxed<QStringList>(Named(u"QSortFilterProxyModel_mimeTypes")), [&] { return Text(twin.mimeTypes()); }},
        {"supportedDropActions", Boxed<Qt::DropActions>(Named(u"QSortFilterProxyModel_supportedDropActions")),
         [&] { return Text(twin.supportedDropActions()); }},
        {"canFetchMore", Named(u"QSortFilterProxyModel_canFetchMore", {Dispatch(&rootBox)}),
         [&] { return I4(twin.canFetchMore(QModelIndex())); }},
        {"fetchMore", Named(u"QSortFilterProxyModel_fetchMore", {Dispatch(&rootBox)}),
         [&] { return twin.fetchMore(QModelIndex()), Value(); }},
        {"setData", Named(u"QSortFilterProxyModel_setData", {Dispatch(&firstBox), Dispatch(&renamedBox), Int(Qt::EditRole)}),
         [&] { return I4(twin.setData(Same(first), renamed, Qt::EditRole)); }},
        {"insertRows", Named(u"QSortFilterProxyModel_insertRows", {Int(1), Int(2), Dispatch(&rootBox)}),
         [&] { return I4(twin.insertRows(1, 2)); }},
        {"removeRows", Named(u"QSortFilterProxyModel_removeRows", {Int(0), Int(1), Dispatch(&rootBox)}),
         [&] { return I4(twin.removeRows(0, 1)); }},
        {"insertColumns", Named(u"QSortFilterProxyModel_insertColumns", {Int(2), Int(1), Dispatch(&rootBox)}),
         [&] { return I4(twin.insertColumns(2, 1)); }},
        {"removeColumns", Named(u"QSortFilterProxyModel_removeColumns", {Int(2), Int(1), Dispatch(&rootBox)}),
         [&] { return I4(twin.removeColumns(2, 1)); }},
        {"abstract itemData", Boxed<QMap<int, QVariant>>(Named(u"QAbstractProxyModel_itemData", {Dispatch(&childBox)})),
         [&] { return Text(twin.QAbstractProxyModel::itemData(Same(child))); }},
        {"abstract submit", Named(u"QAbstractProxyModel_submit"), [&] { return I4(twin.QAbstractProxyModel::submit()); }},
        {"abstract revert", Named(u"QAbstractProxyModel_revert"), [&] { return twin.QAbstractProxyModel::revert(), Value(); }},
    };
    // A second wrapper over the same proxy, through the abstract proxy's interface.
    auto abstractWrapper = Wrap(Create_wrp_QAbstractProxyModel, &proxy, &manager);
    // Rows whose name starts with "abstract" are sent to that wrapper: the row's call is copied
    // out first, and the new call ignores the IDispatch it is given.
    for (Row& row : rows)
        if (QString(row.what).startsWith("abstract")) {
            auto call = row.wrapped;
            row.wrapped = [call, abstractWrapper](IDispatch*) { return call(abstractWrapper); };
        }
    // After each row both proxies must show the same root rows and both sources the same root
    // rows, so a change that reaches one side and not the other fails at the row that made it.
    Compare(wrapper, rows, [&](const char* what) {
        EXPECT_EQ(Rows(proxy), Rows(twin)) << what;
        EXPECT_EQ(Rows(source), Rows(twinSource)) << what;
    });
}

// A boxed proxy answers the abstract proxy's members and its own; the two DISPID ranges do not meet.
TEST_F(ProxyMembers, ProxyBoxAnswersBothInterfaces)
{
    ATL::CComObject<CrkQtStaticWrappersManager>* created = nullptr;
    // CreateInstance hands back the object with no reference held; the CComPtr below takes the
    // first one.
    ASSERT_EQ(ATL::CComObject<CrkQtStaticWrappersManager>::CreateInstance(&created), S_OK);
    ATL::CComPtr<IWrappersManager> staticManager(created);
    ATL::CComPtr<IDispatch> box;
    // A box made by the static manager under the sort-filter proxy's name, over the fixture's
    // proxy.
    ASSERT_EQ(staticManager->CreateStaticWrapper(u"QSortFilterProxyModel", &proxy, &box), S_OK);
    // submit is reached by the abstract proxy's name through that same box, and answers true as
    // I4(1).
    EXPECT_EQ(Call(box, u"QAbstractProxyModel_submit").result, I4(1));
    EXPECT_EQ(Call(box, u"QSortFilterProxyModel_sort", {Int(0), I4(Qt::AscendingOrder)}).member, S_OK);
    // After the ascending sort Apple orders first, with count 2 from source row 1 (1 * 7 % 5 = 2).
    EXPECT_EQ(Rows(proxy).first(), "Apple/2");
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"QAbstractProxyModel_submit"), const_cast<LPOLESTR>(u"QSortFilterProxyModel_sort")};
    DISPID ids[2] = {};
    // Each name is looked up in its own call, and the two DISPIDs must differ.
    ASSERT_EQ(box->GetIDsOfNames(IID_NULL, names, 1, 0x409, &ids[0]), S_OK);
    ASSERT_EQ(box->GetIDsOfNames(IID_NULL, names + 1, 1, 0x409, &ids[1]), S_OK);
    EXPECT_NE(ids[0], ids[1]);
}

TEST(StringListModelMembers, MatchesTheTwin)
{
    RecordingManager manager;
    // Three strings; row 1 is alpha.
    const QStringList start{"delta", "alpha", "charlie"};
    QStringListModel model(start), twin(start);
    auto wrapper = Wrap(Create_wrp_QStringListModel, &model, &manager);
    // Row 7 is past the three rows, so this index is invalid and data answers an empty variant,
    // which the twin side states directly.
    QModelIndex root, second = model.index(1), outside = model.index(7);
    QStringList replaced{"x", "b", "a"};
    QVariant bravo("bravo");
    FakeBox rootBox(&root), secondBox(&second), outsideBox(&outside), replacedBox(&replaced), bravoBox(&bravo);
    // The rows run in order on both models: setData makes delta, bravo, charlie; insertRows(1, 2)
    // puts two empty strings after delta; removeRows(0, 1) drops delta; removeRows(3, 9) reaches
    // past the four rows and is refused, changing nothing; the descending sort gives charlie,
    // bravo and the two empty strings; setStringList then replaces all with x, b, a.
    std::vector<Row> rows = {
        {"rowCount", Named(u"QStringListModel_rowCount", {Dispatch(&rootBox)}), [&] { return Int(twin.rowCount()); }},
        {"data", Boxed<QVariant>(Named(u"QStringListModel_data", {Dispatch(&secondBox), Int(Qt::DisplayRole)})),
         [&] { return Text(twin.data(twin.index(1), Qt::DisplayRole)); }},
        {"data outside", Boxed<QVariant>(Named(u"QStringListModel_data", {Dispatch(&outsideBox), Int(Qt::DisplayRole)})),
         [&] { return Text(QVariant()); }},
        {"flags", Boxed<Qt::ItemFlags>(Named(u"QStringListModel_flags", {Dispatch(&secondBox)})),
         [&] { return Text(twin.flags(twin.index(1))); }},
        {"setData", Named(u"QStringListModel_setData", {Dispatch(&secondBox), Dispatch(&bravoBox), Int(Qt::EditRole)}),
         [&] { return I4(twin.setData(twin.index(1), bravo, Qt::EditRole)); }},
        {"insertRows", Named(u"QStringListModel_insertRows", {Int(1), Int(2), Dispatch(&rootBox)}),
         [&] { return I4(twin.insertRows(1, 2)); }},
        {"removeRows", Named(u"QStringListModel_removeRows", {Int(0), Int(1), Dispatch(&rootBox)}),
         [&] { return I4(twin.removeRows(0, 1)); }},
        {"removeRows beyond", Named(u"QStringListModel_removeRows", {Int(3), Int(9), Dispatch(&rootBox)}),
         [&] { return I4(twin.removeRows(3, 9)); }},
        {"sort", Named(u"QStringListModel_sort", {Int(0), I4(Qt::DescendingOrder)}),
         [&] { return twin.sort(0, Qt::DescendingOrder), Value(); }},
        {"stringList", Boxed<QStringList>(Named(u"QStringListModel_stringList")), [&] { return Text(twin.stringList()); }},
        {"setStringList", Named(u"QStringListModel_setStringList", {Dispatch(&replacedBox)}),
         [&] { return twin.setStringList(replaced), Value(); }},
        {"stringList after", Boxed<QStringList>(Named(u"QStringListModel_stringList")), [&] { return Text(twin.stringList()); }},
        // The compile-time check resolves its argument and changes nothing.
        {"qt_check_for_QOBJECT_macro", Named(u"QStringListModel_qt_check_for_QOBJECT_macro_QStringListModel_", {Dispatch(&rootBox)}),
         [] { return Value(); }},
    };
    // After each row the two string lists must be equal.
    Compare(wrapper, rows, [&](const char* what) { EXPECT_EQ(model.stringList(), twin.stringList()) << what; });
    // qt_metacast gets the class name as a byte buffer by reference and must answer the model's
    // address seen as a QAbstractListModel.
    char name[] = "QAbstractListModel";
    EXPECT_EQ(Call(wrapper, u"QStringListModel_qt_metacast", {ByRef(VT_UI1, name)}).result.v.byref,
              static_cast<QAbstractListModel*>(&model));
}

}  // namespace
