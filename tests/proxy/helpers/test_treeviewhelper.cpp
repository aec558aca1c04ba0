// The tree view helper, made in-process, on a shown plain tree view over an item model of three levels
// whose captions repeat; calls from the host's thread. Also the identifiers of a model item's path and
// the model index of a tree widget item.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <QHeaderView>
#include <QListView>
#include <QStandardItemModel>
#include <QThread>
#include <QTreeView>
#include <QTreeWidget>

#include "support/helper_test.h"
#include "support/item_chain.h"
#include "qtutils/itemids.h"
#include "helpers/itemviewhelpers.h"

namespace test_treeviewhelper {

using ATL::CComPtr;
using ATL::CComVariant;

// One row of items with the texts, column 0 first.
QList<QStandardItem*> Row(const QStringList& texts)
{
    // The items are made without an owner; appending the list to a model or an item hands them
    // over.
    QList<QStandardItem*> row;
    for (const QString& text : texts)
        row.append(new QStandardItem(text));
    return row;
}

// Files          (Size 4, Kind dir)
//   a, a, docs (Size 1, Kind dir; with "deep"), [2]
// Files          (a second top-level row with the same caption)
// Other          (40 children, the 31st with a child "leaf"); hidden row "ghost" at the end
struct TreeWindow {
    // The tree over the model; BuildTree makes its columns wider in sum than the view.
    QTreeView* tree;
    QTreeView* empty;  // no model
    // The tree's model, a child of the window; At walks it directly.
    QStandardItemModel* model;
    // Counts expanded and collapsed signals emitted away from the GUI thread.
    std::shared_ptr<std::atomic<int>> foreignSignals;  // expanded/collapsed away from the GUI thread
};

TreeWindow BuildTree(QWidget* window)
{
    TreeWindow w{};
    // No rows yet, and three columns labelled Name, Size and Kind.
    w.model = new QStandardItemModel(0, 3, window);
    w.model->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Kind")});
    const QList<QStandardItem*> files = Row({"Files", "4", "dir"});
    // Two children with the same text "a", so a path can reach either one only by index.
    files[0]->appendRow(Row({"a"}));
    files[0]->appendRow(Row({"a"}));
    const QList<QStandardItem*> docs = Row({"docs", "1", "dir"});  // gives the rows under Files 3 columns
    docs[0]->appendRow(Row({"deep"}));
    files[0]->appendRow(docs);
    // A child whose text looks like an index, which a path names by its text.
    files[0]->appendRow(Row({"[2]"}));
    w.model->appendRow(files);
    // A second top-level "Files" with two items and no children. The text "Files" finds the first
    // one, and index 1 finds this one.
    w.model->appendRow(Row({"Files", "0"}));
    const QList<QStandardItem*> other = Row({"Other"});
    for (int i = 0; i < 40; ++i) {
        const QList<QStandardItem*> child = Row({QStringLiteral("c%1").arg(i)});
        // Only c30 gets a child. Its row has items in all three columns, so column 2 of leaf
        // exists.
        if (i == 30)
            child[0]->appendRow(Row({"leaf", "", "end"}));
        other[0]->appendRow(child);
    }
    // Appended after the 40 children, ghost is row 40 under Other and is hidden below.
    other[0]->appendRow(Row({"ghost"}));
    w.model->appendRow(other);

    w.tree = new QTreeView(window);
    w.tree->setModel(w.model);
    w.tree->setGeometry(10, 10, 300, 200);
    // No stretching, and widths of 200 + 150 + 120 = 470 in a view 300 wide, so the columns keep
    // the widths set here.
    w.tree->header()->setStretchLastSection(false);
    w.tree->setColumnWidth(0, 200);
    w.tree->setColumnWidth(1, 150);
    w.tree->setColumnWidth(2, 120);
    w.tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Row 40 under the third top-level row, Other, which is the ghost.
    w.tree->setRowHidden(40, w.model->index(2, 0), true);  // ghost
    w.empty = new QTreeView(window);
    w.empty->setGeometry(320, 10, 60, 60);
    w.foreignSignals = std::make_shared<std::atomic<int>>(0);
    auto foreign = w.foreignSignals;
    // Run through direct connections on the emitting thread, so it counts only expansions and
    // collapses made off the GUI thread.
    const auto count = [foreign] {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++*foreign;
    };
    QObject::connect(w.tree, &QTreeView::expanded, w.tree, count, Qt::DirectConnection);
    QObject::connect(w.tree, &QTreeView::collapsed, w.tree, count, Qt::DirectConnection);
    return w;
}

// A path's elements as one text: an index as #n, a text as it stands, joined with "|".
std::string Describe(const std::vector<CComVariant>& path)
{
    // For example, the variants 0 and "docs" describe as "#0|docs". An empty path gives an empty
    // string, and any other variant type shows as "?".
    std::string text;
    for (const CComVariant& element : path) {
        if (!text.empty())
            text += "|";
        if (element.vt == VT_I4)
            text += "#" + std::to_string(element.lVal);
        else if (element.vt == VT_BSTR)
            text += QString::fromUtf16(element.bstrVal).toStdString();
        else
            text += "?";
    }
    return text;
}

// The tree is built once, and SetUp undoes whatever earlier tests expanded, selected or scrolled.
class TreeView : public testing::Test {
protected:
    static void SetUpTestSuite() { s_window = std::make_unique<CShownWindow<TreeWindow>>(BuildTree); }
    static void TearDownTestSuite() { s_window.reset(); }
    void SetUp() override
    {
        m_helper = InProcessHelper<CrkQtTreeViewHelper, IrkQtTreeViewHelper>();
        ASSERT_TRUE(m_helper);
        // Collapsing all puts every row below the top level out of view, which the scroll tests
        // start from.
        RunOnGuiThread([] {
            view()->collapseAll();
            view()->clearSelection();
            view()->scrollToTop();
        });
    }
    static QTreeView* view() { return (*s_window)->tree; }
    static QTreeWidget* tree() { return AsWidget<QTreeWidget>(view()); }
    // The model index at rows top, then each further row under the one before (column 0).
    static QModelIndex At(const std::vector<int>& rows, int column = 0)
    {
        // Always walks column 0, where children hang, and only then moves to the wanted column.
        // With no rows it returns the invalid root index, whose sibling is invalid too.
        QModelIndex index;
        const QAbstractItemModel* model = (*s_window)->model;
        for (int row : rows)
            index = model->index(row, 0, index);
        return index.sibling(index.row(), column);
    }
    // A row counts as shown when its rectangle is valid and lies fully inside the viewport's
    // height; a row under a collapsed parent has no valid rectangle.
    static bool RowShown(const QModelIndex& index)
    {
        return CallOnGuiThread([index] {
            const QRect row = view()->visualRect(index);
            return row.isValid() && row.top() >= 0 && row.bottom() < view()->viewport()->height();
        });
    }
    static bool ExpandedOnGui(const QModelIndex& index)
    {
        return CallOnGuiThread([index] { return view()->isExpanded(index); });
    }

    static std::unique_ptr<CShownWindow<TreeWindow>> s_window;
    CComPtr<IrkQtTreeViewHelper> m_helper;
};
std::unique_ptr<CShownWindow<TreeWindow>> TreeView::s_window;

TEST_F(TreeView, PathsNameRowsByIndexOrExactText)
{
    // failedLevel is the 0-based path level where the lookup stopped, or -1 on success. -7 and -5
    // are the seeds, so a row that expects them says the call left that output alone.
    const struct {
        const char* name;
        CComVariant path;
        HRESULT result;
        int failedLevel;
        int children;
        const char* caption;  // column 0
    } rows[] = {
        {"empty: the root", Path({}), S_OK, -1, 3, "(null)"},
        {"first of two texts", Path({CComVariant(u"Files")}), S_OK, -1, 4, "Files"},
        {"second by index", Path({CComVariant(1)}), S_OK, -1, 0, "Files"},
        {"index 2", Path({CComVariant(u"Files"), CComVariant(2)}), S_OK, -1, 1, "docs"},
        {"\"[2]\" is a text", Path({CComVariant(u"Files"), CComVariant(u"[2]")}), S_OK, -1, 0, "[2]"},
        {"three levels", Path({CComVariant(0), CComVariant(u"docs"), CComVariant(u"deep")}), S_OK, -1, 0, "deep"},
        {"no such text", Path({CComVariant(u"Files"), CComVariant(u"none")}), E_FAIL, 1, -5, "(unset)"},
        {"no such top", Path({CComVariant(u"files"), CComVariant(0)}), E_FAIL, 0, -5, "(unset)"},
        {"index beyond", Path({CComVariant(u"Files"), CComVariant(4)}), E_FAIL, 1, -5, "(unset)"},
        {"another type", Path({CComVariant(u"Files"), CComVariant(2.0)}), E_FAIL, 1, -5, "(unset)"},
        {"below a leaf", Path({CComVariant(1), CComVariant(0)}), E_FAIL, 1, -5, "(unset)"},
        {"not an array", CComVariant(3), E_INVALIDARG, -7, -5, "(unset)"},
        {"the header outside an array", CComVariant(-1), E_INVALIDARG, -7, -5, "(unset)"},
        {"nothing", CComVariant(), E_INVALIDARG, -7, -5, "(unset)"},
    };
    // "files" differs in case from "Files" and fails at level 0. Index 4 is past Files' four
    // children, and 2.0 is a double, not an integer index. The second Files, index 1, has no child
    // 0. A bare number or an empty variant is refused with E_INVALIDARG.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The seeds match the -7 and -5 the table expects for refused calls.
        int failed = -7, children = -5;
        EXPECT_EQ(m_helper->GetChildCount(tree(), row.path, &children, &failed), row.result);
        EXPECT_EQ(failed, row.failedLevel);
        EXPECT_EQ(children, row.children);
        BSTR text = UnsetText();
        failed = -7;
        EXPECT_EQ(m_helper->GetItemText(tree(), row.path, 0, &text, &failed), row.result);
        EXPECT_EQ(failed, row.failedLevel);
        EXPECT_EQ(TakeText(text), row.caption);
    }
}

// A path that starts with -1 names the header, whose texts are the model's.
TEST_F(TreeView, ColumnTextsAndTheHeader)
{
    // Path {-1} is the header, where column 1 reads Size. Column 5, and column 9 of Files, lie
    // beyond the three columns and read no text with S_OK. The second Files row has Size "0".
    const struct {
        CComVariant path;
        int column;
        const char* text;
    } rows[] = {{Path({CComVariant(-1)}), 1, "Size"}, {Path({CComVariant(-1)}), 0, "Name"},
                {Path({CComVariant(-1)}), 5, "(null)"}, {Path({CComVariant(u"Files")}), 2, "dir"},
                {Path({CComVariant(1)}), 1, "0"}, {Path({CComVariant(u"Files")}), 9, "(null)"}};
    for (const auto& row : rows) {
        BSTR text = UnsetText();
        // Seeded with 7, which every row expects to be replaced by -1.
        int failed = 7;
        EXPECT_EQ(m_helper->GetItemText(tree(), row.path, row.column, &text, &failed), S_OK);
        EXPECT_EQ(failed, -1);
        EXPECT_EQ(TakeText(text), row.text) << "column " << row.column;
    }
}

TEST_F(TreeView, ItemStates)
{
    // Selects the first Files row, the only selected row in the table below.
    RunOnGuiThread([] { view()->selectionModel()->select(At({0}), QItemSelectionModel::Select); });
    // Not hidden means the row's own hidden flag. deep, under a collapsed docs, still counts as
    // not hidden, while ghost does not. The root is neither expanded nor selected, but it is not
    // hidden.
    const struct {
        const char* name;
        CComVariant path;
        VARIANT_BOOL expanded, selected, shown;
    } rows[] = {{"selected top", Path({CComVariant(u"Files")}), VARIANT_FALSE, VARIANT_TRUE, VARIANT_TRUE},
                {"under a collapsed parent", Path({CComVariant(0), CComVariant(2), CComVariant(0)}), VARIANT_FALSE,
                 VARIANT_FALSE, VARIANT_TRUE},
                {"hidden", Path({CComVariant(u"Other"), CComVariant(u"ghost")}), VARIANT_FALSE, VARIANT_FALSE,
                 VARIANT_FALSE},
                {"the root", Path({}), VARIANT_FALSE, VARIANT_FALSE, VARIANT_TRUE}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // 7 is neither VARIANT_TRUE nor VARIANT_FALSE, so every output is seen to be written.
        VARIANT_BOOL expanded = 7, selected = 7, shown = 7;
        int failed = 7;
        EXPECT_EQ(m_helper->IsExpanded(tree(), row.path, &expanded, &failed), S_OK);
        EXPECT_EQ(expanded, row.expanded);
        EXPECT_EQ(m_helper->IsSelected(tree(), row.path, &selected, &failed), S_OK);
        EXPECT_EQ(selected, row.selected);
        EXPECT_EQ(m_helper->IsNotHidden(tree(), row.path, &shown, &failed), S_OK);
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(failed, -1);
    }
}

// The change runs on the view's thread; the call returns once it has.
TEST_F(TreeView, ExpandsAndCollapses)
{
    *(*s_window)->foreignSignals = 0;
    // The first Files row; the same path serves for expanding, reading back and collapsing.
    const CComVariant files = Path({CComVariant(u"Files")});
    VARIANT_BOOL expanded = 7;
    int failed = 7;
    EXPECT_EQ(m_helper->Expand(tree(), files, VARIANT_TRUE, &failed), S_OK);
    EXPECT_EQ(failed, -1);
    EXPECT_TRUE(ExpandedOnGui(At({0})));
    EXPECT_EQ(m_helper->IsExpanded(tree(), files, &expanded, &failed), S_OK);
    EXPECT_EQ(expanded, VARIANT_TRUE);
    EXPECT_EQ(m_helper->Expand(tree(), files, VARIANT_TRUE, &failed), S_OK);  // already expanded
    EXPECT_TRUE(ExpandedOnGui(At({0})));
    EXPECT_EQ(m_helper->Expand(tree(), files, 1, &failed), S_OK);  // only VARIANT_TRUE expands
    EXPECT_FALSE(ExpandedOnGui(At({0})));
    // Still 0, so every expand and collapse ran on the GUI thread.
    EXPECT_EQ((*s_window)->foreignSignals->load(), 0);

    // Files has four children, so index 9 fails at level 1.
    EXPECT_EQ(m_helper->Expand(tree(), Path({CComVariant(u"Files"), CComVariant(9)}), VARIANT_TRUE, &failed), E_FAIL);
    EXPECT_EQ(failed, 1);
}

// The cell as the view lays it out, in view-port coordinates; nothing for a row the view does not show.
TEST_F(TreeView, ItemRectangles)
{
    // Expands the first Files so that its child docs has a row in view.
    RunOnGuiThread([] { view()->expand(At({0})); });
    const CComVariant docs = Path({CComVariant(u"Files"), CComVariant(u"docs")});
    for (int column : {0, 1, 2}) {
        HelperRect rect;
        int failed = 7;
        EXPECT_EQ(m_helper->GetItemRect(tree(), docs, column, &rect.x, &rect.y, &rect.width, &rect.height, &failed),
                  S_OK);
        // The same cell the helper was asked about: row 2 under Files, in the given column. The
        // helper answers in viewport coordinates, with no mapping to the native window.
        const QModelIndex cell = At({0, 2}, column);
        EXPECT_EQ(rect, HelperRect::Of(CallOnGuiThread([cell] { return view()->visualRect(cell); })))
            << "column " << column;
        EXPECT_GT(rect.height, 0);
    }
    HelperRect hidden;
    int failed = 7;
    // deep lies under docs, which is collapsed, so it has no row in view and the answer is S_OK
    // with a zero rectangle.
    const CComVariant deep = Path({CComVariant(u"Files"), CComVariant(u"docs"), CComVariant(u"deep")});
    EXPECT_EQ(m_helper->GetItemRect(tree(), deep, 0, &hidden.x, &hidden.y, &hidden.width, &hidden.height, &failed),
              S_OK);
    EXPECT_EQ(hidden, (HelperRect{0, 0, 0, 0}));
    HelperRect untouched;
    // No top-level row is called None, so the call fails and leaves the rectangle as it was.
    EXPECT_EQ(m_helper->GetItemRect(tree(), Path({CComVariant(u"None")}), 0, &untouched.x, &untouched.y,
                                    &untouched.width, &untouched.height, &failed),
              E_FAIL);
    EXPECT_EQ(untouched, HelperRect());
}

// Both scroll once, after expanding the item's parent; neither selects anything.
TEST_F(TreeView, ScrollsADeepItemIntoView)
{
    // c30's child is row 0 under row 30 of Other, which starts collapsed.
    const QModelIndex leaf = At({2, 30, 0});
    int failed = 7;
    ASSERT_FALSE(RowShown(leaf));
    // Scrolling expands c30 and brings leaf into view, far enough down that the first Files row
    // leaves it.
    EXPECT_EQ(m_helper->ScrollToItem(tree(), Path({CComVariant(u"Other"), CComVariant(u"c30"), CComVariant(u"leaf")}),
                                     0, &failed),
              S_OK);
    EXPECT_EQ(failed, -1);
    EXPECT_TRUE(ExpandedOnGui(At({2, 30})));
    EXPECT_TRUE(RowShown(leaf));
    EXPECT_FALSE(RowShown(At({0})));

    // Expands Files so that docs can be shown, asking for column 1.
    EXPECT_EQ(m_helper->EnsureItemVisible(tree(), Path({CComVariant(0), CComVariant(u"docs")}), 1, &failed), S_OK);
    EXPECT_TRUE(ExpandedOnGui(At({0})));
    EXPECT_TRUE(RowShown(At({0, 2})));
    EXPECT_EQ(CallOnGuiThread([] { return view()->selectionModel()->selectedIndexes().size(); }), 0);
    // No top-level row is Nothing, so the lookup fails at level 0.
    EXPECT_EQ(m_helper->EnsureItemVisible(tree(), Path({CComVariant(u"Nothing")}), 0, &failed), E_FAIL);
    EXPECT_EQ(failed, 0);
}

TEST_F(TreeView, ColumnsSelectionAndViewPort)
{
    const CComPtr<IrkQtBaseItemsWidgetHelper> items = QueryHelper<IrkQtBaseItemsWidgetHelper>(m_helper);
    int count = 0, mode = -5;
    // The item count of a tree is its three columns.
    EXPECT_EQ(items->GetItemCount(tree(), &count), S_OK);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(items->GetSelectionMode(tree(), &mode), S_OK);
    EXPECT_EQ(mode, 2);  // extended selection
    EXPECT_EQ(items->SelectAll(tree(), 1), S_OK);  // any non-zero value; the view selects the rows it shows
    // Everything is collapsed, so the three top-level rows are all that is selected.
    EXPECT_EQ(CallOnGuiThread([] { return view()->selectionModel()->selectedRows().size(); }), 3);
    EXPECT_EQ(items->SelectAll(tree(), VARIANT_FALSE), S_OK);
    EXPECT_EQ(CallOnGuiThread([] { return view()->selectionModel()->selectedRows().size(); }), 0);

    const CComPtr<IrkQtViewPortProviderHelper> ports = QueryHelper<IrkQtViewPortProviderHelper>(m_helper);
    QWidget* viewport = nullptr;
    EXPECT_EQ(ports->GetViewPort(tree(), 0, &viewport), S_OK);
    EXPECT_EQ(viewport, view()->viewport());
    // Unlike the table helpers, the tree helper refuses kind 2 and writes null.
    EXPECT_EQ(ports->GetViewPort(tree(), 2, &viewport), E_INVALIDARG);
    EXPECT_EQ(viewport, nullptr);
}

// Without a model there are no rows and no header: every path fails at its first level.
TEST_F(TreeView, WithoutAModelNothingIsFound)
{
    QTreeWidget* empty = AsWidget<QTreeWidget>((*s_window)->empty);
    const CComPtr<IrkQtBaseItemsWidgetHelper> items = QueryHelper<IrkQtBaseItemsWidgetHelper>(m_helper);
    int count = -1, failed = 7;
    // Without a model the count is 0 with S_OK. Yet every path lookup fails at level 0, even the
    // empty path and the header path.
    EXPECT_EQ(items->GetItemCount(empty, &count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m_helper->GetChildCount(empty, Path({}), &count, &failed), E_FAIL);
    EXPECT_EQ(failed, 0);
    BSTR text = UnsetText();
    failed = 7;
    // The failed header read leaves the text unset.
    EXPECT_EQ(m_helper->GetItemText(empty, Path({CComVariant(-1)}), 0, &text, &failed), E_FAIL);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(TakeText(text), "(unset)");
}

TEST_F(TreeView, RefusesBadArguments)
{
    const CComVariant files = Path({CComVariant(u"Files")});
    // A list view, which the tree helper must refuse even when it is handed over as a tree widget.
    QListView* list = CallOnGuiThread([] { return new QListView; });
    int count = -1, failed = 7;
    VARIANT_BOOL flag = 7;
    // A null view or the wrong kind of view gives E_INVALIDARG, and a null output pointer gives
    // E_POINTER. None of these calls touches the other outputs.
    EXPECT_EQ(m_helper->GetChildCount(nullptr, files, &count, &failed), E_INVALIDARG);
    EXPECT_EQ(m_helper->GetChildCount(AsWidget<QTreeWidget>(list), files, &count, &failed), E_INVALIDARG);
    EXPECT_EQ(m_helper->GetChildCount(tree(), files, nullptr, &failed), E_POINTER);
    EXPECT_EQ(m_helper->IsExpanded(tree(), files, &flag, nullptr), E_POINTER);
    EXPECT_EQ(m_helper->Expand(AsWidget<QTreeWidget>(list), files, VARIANT_TRUE, &failed), E_INVALIDARG);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(failed, 7);
    // The list view has no parent and is deleted here.
    RunOnGuiThread([list] { delete list; });
}

// The identifiers of a row and its ancestors: the text where no sibling shares it, else the row; they
// lead back to the same row. Under another root index the path starts below it.
TEST_F(TreeView, ModelPathsLeadBackToTheirRows)
{
    // The two top-level rows share "Files", so they are #0 and #1, while Other is unique. The two
    // "a" rows under Files share too, while docs, deep and [2] are unique. Column 2 of leaf names
    // the same row. No rows at all means the root, whose path is empty.
    const struct {
        std::vector<int> rows;
        int column;
        const char* path;
    } rows[] = {{{0}, 0, "#0"},           {{1}, 0, "#1"},          {{2}, 0, "Other"},
                {{0, 0}, 0, "#0|#0"},     {{0, 1}, 0, "#0|#1"},    {{0, 2, 0}, 0, "#0|docs|deep"},
                {{0, 3}, 0, "#0|[2]"},    {{2, 30, 0}, 2, "Other|c30|leaf"}, {{}, 0, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const QModelIndex index = At(row.rows, row.column);
        std::vector<CComVariant> path;
        // Builds the identifiers for the index. FindModelIndex must lead back to the column-0
        // index of the same row.
        TreeModelItemPath(view(), index, path);
        EXPECT_EQ(Describe(path), row.path);
        QModelIndex found;
        int failed = 7;
        EXPECT_EQ(CrkQtTreeViewHelper::FindModelIndex(view(), path, &found, &failed), S_OK);
        EXPECT_EQ(failed, -1);
        EXPECT_EQ(found, index.sibling(index.row(), 0));
    }

    // With Files as the root index, paths start below it, so deep is reached as docs|deep. The
    // empty path names Files with its four children. The root is restored afterwards.
    RunOnGuiThread([] { view()->setRootIndex(At({0})); });
    std::vector<CComVariant> path;
    TreeModelItemPath(view(), At({0, 2, 0}), path);
    EXPECT_EQ(Describe(path), "docs|deep");
    int children = -1, failed = 7;
    EXPECT_EQ(m_helper->GetChildCount(tree(), Path({}), &children, &failed), S_OK);
    EXPECT_EQ(children, 4);
    BSTR text = UnsetText();
    EXPECT_EQ(m_helper->GetItemText(tree(), Path({}), 0, &text, &failed), S_OK);  // the root has no text
    EXPECT_EQ(TakeText(text), "(null)");
    EXPECT_EQ(m_helper->GetChildCount(tree(), Path({CComVariant(u"docs")}), &children, &failed), S_OK);
    EXPECT_EQ(children, 1);
    RunOnGuiThread([] { view()->setRootIndex(QModelIndex()); });
}

// A tree widget item's model index names the same row: both kinds of path agree.
TEST(TreeWidgetItemIndex, NamesTheItemsRow)
{
    // x has two children named y. items[1] is the second of them, so its path must use an index.
    struct Made {
        QTreeWidget* tree;
        QTreeWidget* other;
        QTreeWidgetItem* items[4];  // x, x/y, x/y/z, w
        QTreeWidgetItem* foreign;
        QTreeWidgetItem* loose;
    };
    const Made made = CallOnGuiThread([] {
        Made m{};
        m.tree = new QTreeWidget;
        m.items[0] = new QTreeWidgetItem(m.tree, QStringList{QStringLiteral("x")});
        new QTreeWidgetItem(m.items[0], QStringList{QStringLiteral("y")});
        m.items[1] = new QTreeWidgetItem(m.items[0], QStringList{QStringLiteral("y")});
        m.items[2] = new QTreeWidgetItem(m.items[1], QStringList{QStringLiteral("z")});
        m.items[3] = new QTreeWidgetItem(m.tree, QStringList{QStringLiteral("w")});
        m.other = new QTreeWidget;
        // One item belongs to another tree and one to no tree. Neither of them, nor the invisible
        // root nor null, has an index in made.tree.
        m.foreign = new QTreeWidgetItem(m.other, QStringList{QStringLiteral("x")});
        m.loose = new QTreeWidgetItem(QStringList{QStringLiteral("x")});
        return m;
    });
    // For every item both kinds of path agree, and the index's text is the item's column-0 text.
    for (QTreeWidgetItem* item : made.items) {
        const QModelIndex index = CrkQtTreeViewHelper::TreeWidgetItemIndex(made.tree, item);
        std::vector<CComVariant> fromModel, fromItems;
        TreeModelItemPath(made.tree, index, fromModel);
        TreeItemPath(made.tree, item, fromItems);
        EXPECT_EQ(Describe(fromModel), Describe(fromItems));
        EXPECT_EQ(index.data().toString(), item->text(0));
    }
    for (QTreeWidgetItem* item : {made.tree->invisibleRootItem(), made.foreign, made.loose,
                                  static_cast<QTreeWidgetItem*>(nullptr)})
        EXPECT_FALSE(CrkQtTreeViewHelper::TreeWidgetItemIndex(made.tree, item).isValid());
    // Deleting a tree deletes its items. The loose item belongs to no tree and is deleted on its
    // own.
    RunOnGuiThread([made] {
        delete made.tree;
        delete made.other;
        delete made.loose;
    });
}

// At any depth: the deepest item of a chain has its row's index, and the paths of both kinds name it.
TEST(TreeWidgetItemIndex, FindsAnItemDeeperThanTheStackAllowsCallsPerLevel)
{
    // Everything runs in one call on the GUI thread, since the tree lives on that call's stack,
    // and only strings come back. The chain is deleted before the tree goes out of scope.
    const std::vector<std::string> paths = CallOnGuiThread([] {
        QTreeWidget tree;
        QTreeWidgetItem* deepest = BuildItemChain(&tree);
        const QModelIndex index = CrkQtTreeViewHelper::TreeWidgetItemIndex(&tree, deepest);
        std::vector<CComVariant> fromModel, fromItems;
        TreeModelItemPath(&tree, index, fromModel);
        TreeItemPath(&tree, deepest, fromItems);
        const bool same = index.internalPointer() == deepest;  // the tree widget's model points at its items
        DeleteItemChain(deepest);
        return std::vector<std::string>{same ? "same item" : "another item", Describe(fromModel), Describe(fromItems)};
    });
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], "same item");
    // Both paths must equal ItemChainPathText for the last level, kItemChainDepth - 1.
    ExpectSameLongText(paths[1], ItemChainPathText(kItemChainDepth - 1));
    ExpectSameLongText(paths[2], ItemChainPathText(kItemChainDepth - 1));
}

// A tree view that was never shown. Each action fails with E_FAIL, and the top row stays
// collapsed.
TEST(TreeViewActions, ReportAChangeThatDidNotRun)
{
    QTreeView* view = CallOnGuiThread([] {
        auto* hidden = new QTreeView;  // never shown: no native window
        // The model is the view's child, so deleting the view frees it too.
        auto* model = new QStandardItemModel(hidden);
        auto* top = new QStandardItem(QStringLiteral("top"));
        top->appendRow(new QStandardItem(QStringLiteral("child")));
        model->appendRow(top);
        hidden->setModel(model);
        return hidden;
    });
    QTreeWidget* tree = AsWidget<QTreeWidget>(view);
    const CComPtr<IrkQtTreeViewHelper> helper = InProcessHelper<CrkQtTreeViewHelper, IrkQtTreeViewHelper>();
    const CComVariant top = Path({CComVariant(u"top")});
    // top's child by index, for the scroll call.
    const CComVariant child = Path({CComVariant(u"top"), CComVariant(0)});
    int failed = 7;
    HelperRect rect;
    EXPECT_EQ(helper->Expand(tree, top, VARIANT_TRUE, &failed), E_FAIL);
    EXPECT_EQ(helper->ScrollToItem(tree, child, 0, &failed), E_FAIL);
    EXPECT_EQ(helper->EnsureItemVisible(tree, top, 0, &failed), E_FAIL);
    EXPECT_EQ(helper->GetItemRect(tree, top, 0, &rect.x, &rect.y, &rect.width, &rect.height, &failed), E_FAIL);
    EXPECT_EQ(rect, HelperRect());
    EXPECT_EQ(QueryHelper<IrkQtBaseItemsWidgetHelper>(helper)->SelectAll(tree, VARIANT_TRUE), E_FAIL);
    EXPECT_FALSE(CallOnGuiThread([view] { return view->isExpanded(view->model()->index(0, 0)); }));
    RunOnGuiThread([view] { delete view; });
}

}  // namespace
