// Selection models and selections, standard items, the sort-filter proxy and the string-list model called
// as a host calls them, through IDispatch, beside the same calls made directly on twins: the answers and
// the objects afterwards must agree. Then what the wrappers add: a split with nowhere to put its pieces,
// takes that only a notificator can box, and the chains of the proxy's box.
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStringListModel>

#include <functional>
#include <memory>
#include <new>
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

namespace test_member_models {

using namespace dispatch_call;
using namespace differential;

// Five rows of three columns: "e0" ... "a4" in the first column, so that sorting reverses them.
void Fill(QStandardItemModel& model)
{
    // Row r gets the letter 'e' minus r, so the first column reads e0, d1, c2, b3, a4 going down.
    // The other columns read e10, e20 through a10, a20, so every row's text is distinct and an
    // ascending sort of the first column reverses the rows.
    for (int row = 0; row < 5; ++row) {
        QList<QStandardItem*> items;
        for (int column = 0; column < 3; ++column)
            items << new QStandardItem(QString("%1%2").arg(QChar('e' - row)).arg(column == 0 ? row : column * 10));
        // The model takes over the items, so the loop never deletes what it allocates.
        model.appendRow(items);
    }
}

// Each test gets two identically filled models: `model` holds what the wrappers see, and
// `twinModel` holds what the direct calls change. Because both start equal, any later difference
// comes from a member call.
class ModelMembers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both fills run before every test, so index (r, c) names the same text in either model.
        Fill(model);
        Fill(twinModel);
    }

    QStandardItemModel model, twinModel;
    // This manager serves every `Wrap` below. The takes test later reads its `calls` and `last` to
    // see which boxes were asked for, and sets its `failure` to make box creation fail.
    RecordingManager manager;
};

using Command = QItemSelectionModel::SelectionFlags;

// The table rows run in order and each depends on the selection left by the rows before it. After
// the deselect, the Rows command selects all of row 2, and `select_2` adds the block of rows 3 to
// 4 in columns 0 to 1.
TEST_F(ModelMembers, SelectionModelMatchesTheTwin)
{
    // Each selection model watches its own model, so the twin's answers come only from the direct
    // calls.
    QItemSelectionModel selection(&model), twin(&twinModel);
    auto wrapper = Wrap(Create_wrp_QItemSelectionModel, &selection, &manager);
    // The indexes name rows and columns, so one index serves both models.
    QModelIndex second = model.index(1, 0), third = model.index(2, 2), none;
    // Maps an index of `model` to the index of the same cell in `twinModel`, so that the twin
    // calls use their own model.
    auto same = [&](const QModelIndex& i) { return twinModel.index(i.row(), i.column()); };
    // Commands are kept as named `SelectionFlags` objects because the wrapper receives them boxed
    // by address.
    Command select(QItemSelectionModel::Select), deselect(QItemSelectionModel::Deselect),
        rows(QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows), current(QItemSelectionModel::Current);
    // Covers cells (3,0), (3,1), (4,0) and (4,1), which is four indexes. `twinBlock` names the
    // same cells in the twin model.
    QItemSelection block(model.index(3, 0), model.index(4, 1)), twinBlock(same(model.index(3, 0)), same(model.index(4, 1)));
    // Each `FakeBox` points at a local, so these locals must outlive every call that passes the
    // boxes.
    FakeBox secondBox(&second), thirdBox(&third), noneBox(&none), selectBox(&select), deselectBox(&deselect),
        rowsBox(&rows), currentBox(&current), blockBox(&block);
    // Turns a list into sorted "row,column" strings. Lists from the two models then compare equal
    // whatever their order. For example, index (2,2) becomes "2,2".
    auto indexes = [](const QModelIndexList& list) {
        QStringList out;
        for (const QModelIndex& i : list)
            out << QString("%1,%2").arg(i.row()).arg(i.column());
        out.sort();
        return Text(out);
    };
    // `name` and `args` are copied into the returned caller because it runs after this lambda has
    // returned. If the result is not a boxed index list, the answer passes through unchanged and
    // the comparison reports it.
    auto boxedIndexes = [&](const char16_t* name, std::vector<Value> args = {}) {
        return [=](IDispatch* w) {
            Answer a = Call(w, name, args);
            // A `QModelIndexList` holds indexes of `model`, not of the twin, so it is rendered as
            // text before comparison.
            if (auto* list = Unbox<QModelIndexList>(a.result))
                a.result = indexes(*list);
            return a;
        };
    };
    // Each row gives a label, the call made through `IDispatch` and the twin's expected answer.
    // Void members answer an empty `Value`. The row/column queries pass an empty index as the
    // parent, which stands for the top level.
    std::vector<Row> table = {
        {"hasSelection before", Named(u"QItemSelectionModel_hasSelection"), [&] { return I4(twin.hasSelection()); }},
        // A command is read from its box: Select (2) selects, Deselect (4) deselects.
        {"select", Named(u"QItemSelectionModel_select", {Dispatch(&secondBox), Dispatch(&selectBox)}),
         [&] { return twin.select(same(second), select), Value(); }},
        {"isSelected", Named(u"QItemSelectionModel_isSelected", {Dispatch(&secondBox)}),
         [&] { return I4(twin.isSelected(same(second))); }},
        {"deselect", Named(u"QItemSelectionModel_select", {Dispatch(&secondBox), Dispatch(&deselectBox)}),
         [&] { return twin.select(same(second), deselect), Value(); }},
        {"isSelected after deselect", Named(u"QItemSelectionModel_isSelected", {Dispatch(&secondBox)}),
         [&] { return I4(twin.isSelected(same(second))); }},
        {"select rows", Named(u"QItemSelectionModel_select", {Dispatch(&thirdBox), Dispatch(&rowsBox)}),
         [&] { return twin.select(same(third), rows), Value(); }},
        {"select_2", Named(u"QItemSelectionModel_select_2", {Dispatch(&blockBox), Dispatch(&selectBox)}),
         [&] { return twin.select(twinBlock, select), Value(); }},
        {"isRowSelected", Named(u"QItemSelectionModel_isRowSelected", {Int(2), Dispatch(&noneBox)}),
         [&] { return I4(twin.isRowSelected(2, QModelIndex())); }},
        {"isColumnSelected", Named(u"QItemSelectionModel_isColumnSelected", {Int(0), Dispatch(&noneBox)}),
         [&] { return I4(twin.isColumnSelected(0, QModelIndex())); }},
        {"rowIntersectsSelection", Named(u"QItemSelectionModel_rowIntersectsSelection", {Int(4), Dispatch(&noneBox)}),
         [&] { return I4(twin.rowIntersectsSelection(4, QModelIndex())); }},
        {"columnIntersectsSelection", Named(u"QItemSelectionModel_columnIntersectsSelection", {Int(2), Dispatch(&noneBox)}),
         [&] { return I4(twin.columnIntersectsSelection(2, QModelIndex())); }},
        {"selectedIndexes", boxedIndexes(u"QItemSelectionModel_selectedIndexes"),
         [&] { return indexes(twin.selectedIndexes()); }},
        {"selectedRows", boxedIndexes(u"QItemSelectionModel_selectedRows", {Int(1)}),
         [&] { return indexes(twin.selectedRows(1)); }},
        {"selectedColumns", boxedIndexes(u"QItemSelectionModel_selectedColumns", {Int(0)}),
         [&] { return indexes(twin.selectedColumns(0)); }},
        {"setCurrentIndex", Named(u"QItemSelectionModel_setCurrentIndex", {Dispatch(&secondBox), Dispatch(&currentBox)}),
         [&] { return twin.setCurrentIndex(same(second), current), Value(); }},
        {"currentIndex", [&](IDispatch* w) {
             // `currentIndex` answers one boxed index, which is rendered as a one-element list so
             // that the same text form applies.
             Answer a = Call(w, u"QItemSelectionModel_currentIndex");
             if (auto* i = Unbox<QModelIndex>(a.result))
                 a.result = indexes({*i});
             return a;
         }, [&] { return indexes({twin.currentIndex()}); }},
        {"hasSelection", Named(u"QItemSelectionModel_hasSelection"), [&] { return I4(twin.hasSelection()); }},
        {"clearSelection", Named(u"QItemSelectionModel_clearSelection"), [&] { return twin.clearSelection(), Value(); }},
        {"hasSelection after clear", Named(u"QItemSelectionModel_hasSelection"), [&] { return I4(twin.hasSelection()); }},
        {"selectedIndexes after clear", boxedIndexes(u"QItemSelectionModel_selectedIndexes"),
         [&] { return indexes({}); }},
        {"reset", Named(u"QItemSelectionModel_reset"), [&] { return twin.reset(), Value(); }},
    };
    // After every row the two selection models must hold the same cells as well as give the same
    // answer, so a member that answers right but changes the wrong cells still fails.
    Compare(wrapper, table, [&](const char* what) {
        EXPECT_EQ(indexes(selection.selectedIndexes()), indexes(twin.selectedIndexes())) << what;
    });

    // The selection boxes a copy: a later clear leaves it as it was.
    selection.select(block, select);
    // Selecting the block directly before this call makes the snapshot hold exactly the block's
    // four indexes.
    Answer copy = Call(wrapper, u"QItemSelectionModel_selection");
    ASSERT_EQ(copy.member, S_OK);
    // The pointer is read from the answer's box. The clear below must not reach it if the member
    // boxed a copy.
    QItemSelection* snapshot = Unbox<QItemSelection>(copy.result);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(Call(wrapper, u"QItemSelectionModel_clear").member, S_OK);
    // The clear through the wrapper emptied the live selection model. Only the snapshot still has
    // the block.
    EXPECT_FALSE(selection.hasSelection());
    // The snapshot is read through its own wrapper, so that `QItemSelection_indexes` is exercised
    // on a boxed result.
    auto snapshots = Wrap(Create_wrp_QItemSelection, snapshot, &manager);
    Answer kept = Call(snapshots, u"QItemSelection_indexes");
    ASSERT_EQ(kept.member, S_OK);
    // Four indexes means two rows times two columns of the block survived the clear.
    EXPECT_EQ(Unbox<QModelIndexList>(kept.result)->size(), 4);
}

// A plain `QItemSelection` wrapped beside an equal twin, with every row changing both and the
// check comparing them whole.
TEST_F(ModelMembers, SelectionsMatchTheTwin)
{
    QItemSelection selection, twin;
    auto wrapper = Wrap(Create_wrp_QItemSelection, &selection, &manager);
    // `first` to `last` spans rows 1 to 3 of column 0. `inside` is (2,0) within it, and `outside`
    // is (2,1) beside it.
    QModelIndex first = model.index(1, 0), last = model.index(3, 0), inside = model.index(2, 0),
                outside = model.index(2, 1);
    // `other` covers column 2 for rows 0 and 1, cells that the first select does not touch.
    QItemSelection other(model.index(0, 2), model.index(1, 2));
    Command select(QItemSelectionModel::Select);
    FakeBox firstBox(&first), lastBox(&last), insideBox(&inside), outsideBox(&outside), otherBox(&other),
        selectBox(&select);
    std::vector<Row> rows = {
        // Rows 1 to 3 of column 0: the index of row 2 lies inside.
        {"select", Named(u"QItemSelection_select", {Dispatch(&firstBox), Dispatch(&lastBox)}),
         [&] { return twin.select(first, last), Value(); }},
        {"contains", Named(u"QItemSelection_contains", {Dispatch(&insideBox)}), [&] { return I4(twin.contains(inside)); }},
        {"contains outside", Named(u"QItemSelection_contains", {Dispatch(&outsideBox)}),
         [&] { return I4(twin.contains(outside)); }},
        {"merge", Named(u"QItemSelection_merge", {Dispatch(&otherBox), Dispatch(&selectBox)}),
         [&] { return twin.merge(other, select), Value(); }},
        {"indexes", Boxed<QModelIndexList>(Named(u"QItemSelection_indexes")), [&] { return Text(twin.indexes()); }},
        {"operator=", Boxed<QItemSelection>(Named(u"QItemSelection_operator_ASSIGMENT", {Dispatch(&otherBox)})),
         [&] { return Text(twin = other); }},
    };
    // `EXPECT_EQ` compares the selections range by range after every row, including the
    // assignment, which replaces the ranges with `other`'s.
    Compare(wrapper, rows, [&](const char* what) { EXPECT_EQ(selection, twin) << what; });
    // The destructor member destroys `selection` in place while the local still occupies that
    // storage.
    EXPECT_EQ(Call(wrapper, u"QItemSelection_DTOR_QItemSelection").member, S_OK);
    // Without this placement new, the scope's end would destroy `selection` a second time.
    new (&selection) QItemSelection;  // the destructor ran in place: the test's object lives again
}

// Split is static: the wrapped selection stays, the pieces go to Par2, which must name a selection.
TEST_F(ModelMembers, SplitNeedsASelectionForItsPieces)
{
    // `wrapped` holds only cell (0,0). Both piece lists start empty, so their sizes count only
    // what `split` appends.
    QItemSelection wrapped(model.index(0, 0), model.index(0, 0)), pieces, twinPieces;
    auto wrapper = Wrap(Create_wrp_QItemSelection, &wrapped, &manager);
    // `range` is the 3×3 block of rows 0 to 2 and columns 0 to 2. `cut` is its centre cell (1,1).
    QItemSelectionRange range(model.index(0, 0), model.index(2, 2)), cut(model.index(1, 1), model.index(1, 1));
    FakeBox rangeBox(&range), cutBox(&cut), piecesBox(&pieces);
    EXPECT_EQ(Call(wrapper, u"QItemSelection_split", {Dispatch(&rangeBox), Dispatch(&cutBox), Dispatch(&piecesBox)}).member,
              S_OK);
    // The static call made directly gives the expected pieces.
    QItemSelection::split(range, cut, &twinPieces);
    EXPECT_EQ(pieces, twinPieces);
    // Removing the centre leaves four rectangles around it.
    EXPECT_EQ(pieces.size(), 4);
    // `wrapped` is unchanged, so the member did not write into the wrapped selection.
    EXPECT_EQ(wrapped, QItemSelection(model.index(0, 0), model.index(0, 0)));

    // Each case passes an unsuitable object as the third argument and names the `HRESULT` it must
    // produce.
    BadObjectArguments bad(&pieces);
    for (const auto& c : bad.cases()) {
        Answer answer = Call(wrapper, u"QItemSelection_split", {Dispatch(&rangeBox), Dispatch(&cutBox), Dispatch(c.argument)});
        EXPECT_EQ(answer.member, c.expected) << c.what;
    }
    // A failed call must release whatever it referenced, leaving no box with references held.
    EXPECT_EQ(bad.refs(), 0);
    // The range box is released after every call, successful or failing.
    EXPECT_EQ(rangeBox.refs(), 0);
    // Failing calls appended nothing to `pieces`.
    EXPECT_EQ(pieces, twinPieces);
    // A box over null serves, since the member does not read its own selection.
    auto none = Wrap(Create_wrp_QItemSelection, nullptr, &manager);
    // The same split through the null box appends another four pieces to the four already there.
    EXPECT_EQ(Call(none, u"QItemSelection_split", {Dispatch(&rangeBox), Dispatch(&cutBox), Dispatch(&piecesBox)}).member,
              S_OK);
    // 4 from the first split plus 4 from this one, because `split` appends instead of replacing.
    EXPECT_EQ(pieces.size(), 8);
}

TEST_F(ModelMembers, StandardItemsMatchTheirTwins)
{
    // The second row's first-column item ("d1") and its twin. Items are taken by reference because
    // their models own them.
    QStandardItem& item = *model.item(1);
    QStandardItem& other = *twinModel.item(1);
    auto wrapper = Wrap(Create_wrp_QStandardItem, &item, &manager);
    QString text("text");
    QFont font("Sans", 9);
    QBrush brush(Qt::magenta);
    QIcon icon(QPixmap(6, 6));
    QSize size(9, 9);
    QVariant data(3.5);
    Qt::Alignment alignment(Qt::AlignRight | Qt::AlignTop);
    Qt::ItemFlags flags(Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
    // Each value is boxed by address and passed to the setters below.
    FakeBox textBox(&text), fontBox(&font), brushBox(&brush), iconBox(&icon), sizeBox(&size), dataBox(&data),
        alignmentBox(&alignment), flagsBox(&flags);
    using I = QStandardItem;
    // Builds a `Setting` for one string property from a pair of setter and getter member pointers.
    // `write` is captured by value because the lambda outlives this call, while `text` is read by
    // reference.
    auto text_ = [&](const char* what, const char16_t* setter, const char16_t* getter, QString (I::*read)() const,
                     void (I::*write)(const QString&)) {
        return Setting<I>{what, Named(setter, {Dispatch(&textBox)}), [&, write](I& i) { (i.*write)(text); },
                          Boxed<QString>(Named(getter)), [=](I& i) { return Text((i.*read)()); }};
    };
    // The dispatch setter gets the raw `LONG`, and the direct write turns it into `value != 0`.
    // The values 2 and -1 used below therefore require the wrapper to read any non-zero value as
    // true.
    auto flag = [](const char* what, const char16_t* setter, const char16_t* getter, void (I::*write)(bool),
                   bool (I::*read)() const, LONG value) {
        return Setting<I>{what, Named(setter, {I4(value)}), [=](I& i) { (i.*write)(value != 0); }, Named(getter),
                          [=](I& i) { return I4((i.*read)()); }};
    };
    std::vector<Setting<I>> settings = {
        text_("text", u"QStandardItem_setText", u"QStandardItem_text", &I::text, &I::setText),
        text_("toolTip", u"QStandardItem_setToolTip", u"QStandardItem_toolTip", &I::toolTip, &I::setToolTip),
        text_("statusTip", u"QStandardItem_setStatusTip", u"QStandardItem_statusTip", &I::statusTip, &I::setStatusTip),
        text_("whatsThis", u"QStandardItem_setWhatsThis", u"QStandardItem_whatsThis", &I::whatsThis, &I::setWhatsThis),
        text_("accessibleText", u"QStandardItem_setAccessibleText", u"QStandardItem_accessibleText", &I::accessibleText,
              &I::setAccessibleText),
        text_("accessibleDescription", u"QStandardItem_setAccessibleDescription", u"QStandardItem_accessibleDescription",
              &I::accessibleDescription, &I::setAccessibleDescription),
        {"font", Named(u"QStandardItem_setFont", {Dispatch(&fontBox)}), [&](I& i) { i.setFont(font); },
         Boxed<QFont>(Named(u"QStandardItem_font")), [](I& i) { return Text(i.font()); }},
        {"foreground", Named(u"QStandardItem_setForeground", {Dispatch(&brushBox)}), [&](I& i) { i.setForeground(brush); },
         Boxed<QBrush>(Named(u"QStandardItem_foreground")), [](I& i) { return Text(i.foreground()); }},
        {"background", Named(u"QStandardItem_setBackground", {Dispatch(&brushBox)}), [&](I& i) { i.setBackground(brush); },
         Boxed<QBrush>(Named(u"QStandardItem_background")), [](I& i) { return Text(i.background()); }},
        {"icon", Named(u"QStandardItem_setIcon", {Dispatch(&iconBox)}), [&](I& i) { i.setIcon(icon); },
         Boxed<QIcon>(Named(u"QStandardItem_icon")), [](I& i) { return Text(i.icon()); }},
        {"sizeHint", Named(u"QStandardItem_setSizeHint", {Dispatch(&sizeBox)}), [&](I& i) { i.setSizeHint(size); },
         Boxed<QSize>(Named(u"QStandardItem_sizeHint")), [](I& i) { return Text(i.sizeHint()); }},
        {"textAlignment", Named(u"QStandardItem_setTextAlignment", {Dispatch(&alignmentBox)}),
         [&](I& i) { i.setTextAlignment(alignment); }, Boxed<Qt::Alignment>(Named(u"QStandardItem_textAlignment")),
         [](I& i) { return Text(i.textAlignment()); }},
        {"checkState", Named(u"QStandardItem_setCheckState", {I4(Qt::Checked)}), [](I& i) { i.setCheckState(Qt::Checked); },
         Named(u"QStandardItem_checkState"), [](I& i) { return I4(i.checkState()); }},
        {"data", Named(u"QStandardItem_setData", {Dispatch(&dataBox), Int(Qt::UserRole + 1)}),
         [&](I& i) { i.setData(data, Qt::UserRole + 1); },
         Boxed<QVariant>(Named(u"QStandardItem_data", {Int(Qt::UserRole + 1)})),
         [](I& i) { return Text(i.data(Qt::UserRole + 1)); }},
        flag("checkable", u"QStandardItem_setCheckable", u"QStandardItem_isCheckable", &I::setCheckable, &I::isCheckable, 2),
        flag("tristate", u"QStandardItem_setTristate", u"QStandardItem_isTristate", &I::setTristate, &I::isTristate, -1),
        flag("editable", u"QStandardItem_setEditable", u"QStandardItem_isEditable", &I::setEditable, &I::isEditable, 0),
        flag("enabled", u"QStandardItem_setEnabled", u"QStandardItem_isEnabled", &I::setEnabled, &I::isEnabled, 0),
        flag("selectable", u"QStandardItem_setSelectable", u"QStandardItem_isSelectable", &I::setSelectable,
             &I::isSelectable, 0),
        flag("dragEnabled", u"QStandardItem_setDragEnabled", u"QStandardItem_isDragEnabled", &I::setDragEnabled,
             &I::isDragEnabled, 0),
        flag("dropEnabled", u"QStandardItem_setDropEnabled", u"QStandardItem_isDropEnabled", &I::setDropEnabled,
             &I::isDropEnabled, 0),
        {"flags", Named(u"QStandardItem_setFlags", {Dispatch(&flagsBox)}), [&](I& i) { i.setFlags(flags); },
         Boxed<Qt::ItemFlags>(Named(u"QStandardItem_flags")), [](I& i) { return Text(i.flags()); }},
    };
    // Each setting's dispatch setter acts on `item`, and its direct write acts on `other`. After
    // that the two reads must agree.
    CompareSettings<I>(wrapper, item, other, settings);

    // Carries the same text that the "text" setting gave both items, so `operator<` compares equal
    // texts.
    QStandardItem compared(text);
    FakeBox comparedBox(&compared);
    // The counts change in order: 3 rows, 2 columns, then 5 rows and 3 columns after the inserts.
    // Removing one row and then two leaves 2 rows. Removing column 2 and then column 0 leaves 1
    // column.
    std::vector<Row> rows = {
        {"row", Named(u"QStandardItem_row"), [&] { return Int(other.row()); }},
        {"column", Named(u"QStandardItem_column"), [&] { return Int(other.column()); }},
        {"index", Boxed<QModelIndex>(Named(u"QStandardItem_index")), [&] { return Text(model.index(1, 0)); }},
        {"type", Named(u"QStandardItem_type"), [&] { return Int(other.type()); }},
        {"parent of a top-level item", Pointee(Named(u"QStandardItem_parent")), [] { return Raw(nullptr); }},
        {"hasChildren", Named(u"QStandardItem_hasChildren"), [&] { return I4(other.hasChildren()); }},
        {"setRowCount", Named(u"QStandardItem_setRowCount", {Int(3)}), [&] { return other.setRowCount(3), Value(); }},
        {"setColumnCount", Named(u"QStandardItem_setColumnCount", {Int(2)}), [&] { return other.setColumnCount(2), Value(); }},
        {"insertRows_2", Named(u"QStandardItem_insertRows_2", {Int(1), Int(2)}), [&] { return other.insertRows(1, 2), Value(); }},
        {"insertColumns", Named(u"QStandardItem_insertColumns", {Int(0), Int(1)}),
         [&] { return other.insertColumns(0, 1), Value(); }},
        {"rowCount", Named(u"QStandardItem_rowCount"), [&] { return Int(other.rowCount()); }},
        {"columnCount", Named(u"QStandardItem_columnCount"), [&] { return Int(other.columnCount()); }},
        {"removeRow", Named(u"QStandardItem_removeRow", {Int(0)}), [&] { return other.removeRow(0), Value(); }},
        {"removeRows", Named(u"QStandardItem_removeRows", {Int(0), Int(2)}), [&] { return other.removeRows(0, 2), Value(); }},
        {"removeColumn", Named(u"QStandardItem_removeColumn", {Int(2)}), [&] { return other.removeColumn(2), Value(); }},
        {"removeColumns", Named(u"QStandardItem_removeColumns", {Int(0), Int(1)}),
         [&] { return other.removeColumns(0, 1), Value(); }},
        {"operator<", Named(u"QStandardItem_operator_LESS", {Dispatch(&comparedBox)}),
         [&] { return I4(other < compared); }},
    };
    // After every row both items must have the same child grid, even when the row's answer is
    // void.
    Compare(wrapper, rows, [&](const char* what) {
        EXPECT_EQ(item.rowCount(), other.rowCount()) << what;
        EXPECT_EQ(item.columnCount(), other.columnCount()) << what;
    });
}

// Children placed by the inline members land where Qt's own inline functions put them.
TEST_F(ModelMembers, StandardItemChildren)
{
    // A 2×2 parent outside any model. Destroying this local deletes the children placed below.
    QStandardItem parent("parent");
    parent.setRowCount(2);
    parent.setColumnCount(2);
    auto wrapper = Wrap(Create_wrp_QStandardItem, &parent, &manager);
    // These raw items are not deleted here because `parent` takes them over when they are placed.
    QStandardItem* placed = new QStandardItem("placed");
    QStandardItem* cell = new QStandardItem("cell");
    QStandardItem* appended = new QStandardItem("appended");
    QList<QStandardItem*> row{new QStandardItem("r0"), new QStandardItem("r1")};
    QList<QStandardItem*> column{new QStandardItem("c0"), new QStandardItem("c1"), new QStandardItem("c2")};
    // `placedBox`, `cellBox` and `appendedBox` box item pointers directly, while `rowBox` and
    // `columnBox` box the address of a list.
    FakeBox placedBox(placed), cellBox(cell), appendedBox(appended), rowBox(&row), columnBox(&column);
    // `setChild_2(row, item)` places the item in column 0, here at (1,0).
    EXPECT_EQ(Call(wrapper, u"QStandardItem_setChild_2", {Int(1), Dispatch(&placedBox)}).member, S_OK);
    EXPECT_EQ(Pointee(Named(u"QStandardItem_child", {Int(1), Int(0)}))(wrapper).result, Raw(placed));
    EXPECT_EQ(Call(wrapper, u"QStandardItem_setChild", {Int(0), Int(1), Dispatch(&cellBox)}).member, S_OK);
    EXPECT_EQ(parent.child(0, 1), cell);
    // Appends at row 2, since the parent had two rows, giving three.
    EXPECT_EQ(Call(wrapper, u"QStandardItem_appendRow", {Dispatch(&rowBox)}).member, S_OK);  // at row 2 of 2
    EXPECT_EQ(parent.child(2, 0), row[0]);
    // Adds a third column: c0, c1 and c2 go to rows 0 to 2 of column 2, so c1 lands at (1,2).
    EXPECT_EQ(Call(wrapper, u"QStandardItem_appendColumn", {Dispatch(&columnBox)}).member, S_OK);  // at column 2 of 2
    EXPECT_EQ(parent.child(1, 2), column[1]);
    // A single item appended as a row lands at row 3.
    EXPECT_EQ(Call(wrapper, u"QStandardItem_appendRow_2", {Dispatch(&appendedBox)}).member, S_OK);
    EXPECT_EQ(parent.child(3, 0), appended);
    QList<QStandardItem*> two{new QStandardItem("x"), new QStandardItem("y")};
    FakeBox twoBox(&two);
    // Two one-item rows land at rows 4 and 5, for six rows in all.
    EXPECT_EQ(Call(wrapper, u"QStandardItem_appendRows", {Dispatch(&twoBox)}).member, S_OK);
    EXPECT_EQ(parent.rowCount(), 6);
    EXPECT_EQ(parent.child(5, 0), two[1]);
    // The placed child, wrapped on its own, must report `parent` as its parent.
    auto children = Wrap(Create_wrp_QStandardItem, placed, &manager);
    EXPECT_EQ(Pointee(Named(u"QStandardItem_parent"))(children).result, Raw(&parent));

    // A clone belongs to nothing; the host owns it.
    std::unique_ptr<QStandardItem> clone(Unbox<QStandardItem>(Call(children, u"QStandardItem_clone").result));
    // The `unique_ptr` deletes the clone at scope end, since nothing else holds it.
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->text(), "placed");
    auto clones = Wrap(Create_wrp_QStandardItem, clone.get(), &manager);
    EXPECT_EQ(Pointee(Named(u"QStandardItem_parent"))(clones).result, Raw(nullptr));

    // Sorting the children, by the first column.
    for (const char* text : {"b", "c", "a"})
        parent.setChild(parent.rowCount(), 0, new QStandardItem(text));
    // A descending string order on column 0 puts "y" above every other first-column text: x, r0,
    // placed, c, b, appended and a.
    EXPECT_EQ(Call(wrapper, u"QStandardItem_sortChildren", {Int(0), I4(Qt::DescendingOrder)}).member, S_OK);
    EXPECT_EQ(parent.child(0, 0)->text(), "y");
}

// The takes detach children only once their box is made: without a notificator a list has no box and the
// children stay where they are.
TEST_F(ModelMembers, StandardItemTakesBoxFirst)
{
    // The model's first row item ("e0") gets three child rows of two columns.
    QStandardItem& parent = *model.item(0);
    for (int row = 0; row < 3; ++row)
        parent.appendRow({new QStandardItem(QString("child %1").arg(row)), new QStandardItem("b")});
    // Kept in a local so the manager outlives `box`, whose calls go back to it.
    auto staticManager = StaticManager();  // the box calls back into its manager: keep it alive
    ATL::CComPtr<IDispatch> box;
    // A static wrapper has no notificator, so it cannot box the results that the takes return.
    ASSERT_EQ(staticManager->CreateStaticWrapper(u"QStandardItem", &parent, &box), S_OK);
    // The take fails before detaching anything because the list's box cannot be made.
    EXPECT_EQ(Call(box, u"QStandardItem_takeRow", {Int(0)}).member, E_NOINTERFACE);
    EXPECT_EQ(Call(box, u"QStandardItem_takeColumn", {Int(1)}).member, E_NOINTERFACE);
    // A boxed result fails the same way here even for a plain getter.
    EXPECT_EQ(Call(box, u"QStandardItem_textAlignment").member, E_NOINTERFACE);
    // Both failed takes left the children in place.
    EXPECT_EQ(parent.rowCount(), 3);
    EXPECT_EQ(parent.columnCount(), 2);

    // With the recording manager, boxes can be made and the takes go through.
    auto wrapper = Wrap(Create_wrp_QStandardItem, &parent, &manager);
    QStandardItem* first = parent.child(0, 0);
    ASSERT_EQ(Call(wrapper, u"QStandardItem_takeRow", {Int(0)}).member, S_OK);
    // The last box requested is the list type named exactly as shown.
    EXPECT_EQ(manager.calls.back().name, u"QList<QStandardItem *>");
    // Copies the list out of the recorded box before its items are deleted.
    QList<QStandardItem*> taken = *manager.last<QList<QStandardItem*>>();
    ASSERT_EQ(taken.size(), 2);
    EXPECT_EQ(taken[0], first);
    // A taken item has no parent, so the test must delete it.
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(parent.rowCount(), 2);
    qDeleteAll(taken);
    ASSERT_EQ(Call(wrapper, u"QStandardItem_takeColumn", {Int(1)}).member, S_OK);
    // The taken column's items are deleted the same way, through the recorded box.
    qDeleteAll(*manager.last<QList<QStandardItem*>>());
    EXPECT_EQ(parent.columnCount(), 1);
    QStandardItem* child = parent.child(1, 0);
    // Box creation now fails, so the take must fail with the same code.
    manager.failure = E_ACCESSDENIED;
    EXPECT_EQ(Call(wrapper, u"QStandardItem_takeChild", {Int(1), Int(0)}).member, E_ACCESSDENIED);
    // The child stays in place, which shows the box is made before the child is detached.
    EXPECT_EQ(parent.child(1, 0), child);
    manager.failure = S_OK;
    std::unique_ptr<QStandardItem> alone(Unbox<QStandardItem>(Call(wrapper, u"QStandardItem_takeChild", {Int(1), Int(0)}).result));
    // The take answers the same item it detached, and the `unique_ptr` deletes it.
    EXPECT_EQ(alone.get(), child);
    EXPECT_EQ(parent.child(1, 0), nullptr);
}

}  // namespace
