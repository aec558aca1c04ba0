// The tree widget helper through the loaded library, from the host's thread, against a shown tree of
// three levels whose captions repeat; and the listener with which it waits for an item to expand.
#include <atomic>
#include <memory>

#include <QHeaderView>
#include <QScrollBar>
#include <QThread>
#include <QTreeWidget>

#include "helpers/treewidgetlistener.h"
#include "support/gui_blocker.h"
#include "support/helper_test.h"
#include "qtutils/nativewindow.h"

namespace test_treewidgethelper {

using ATL::CComPtr;
using ATL::CComVariant;

// Files          (expanded by nobody)
//   a, a, docs (with "deep"), [2]
// Files          (a second top-level item with the same caption)
// Other          (40 children, the 31st with a child "leaf"); hidden child "ghost" at the end
struct TreeWindow {
    QTreeWidget* tree;
    QTreeWidgetItem* files;
    QTreeWidgetItem* leaf;
    QTreeWidgetItem* ghost;
    std::shared_ptr<std::atomic<int>> foreignSignals;  // expand/collapse signals away from the GUI thread
};

// Parents the tree to the given window, so Qt deletes it and every item with that window. The
// three columns total 200 + 150 + 120 = 470 pixels inside a 300-pixel tree, so the tree can scroll
// sideways.
TreeWindow BuildTree(QWidget* window)
{
    // Value-initialised so the pointers start null. The leaf is assigned only on loop pass 30.
    TreeWindow w{};
    w.tree = new QTreeWidget(window);
    w.tree->setGeometry(10, 10, 300, 200);
    w.tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Kind")});
    // Without this the last section would stretch to fill the header, and column 2 would not keep
    // the 120 pixels the scrolling test relies on.
    w.tree->header()->setStretchLastSection(false);
    w.tree->setColumnWidth(0, 200);
    w.tree->setColumnWidth(1, 150);
    w.tree->setColumnWidth(2, 120);  // together wider than the view port
    w.tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The first top-level "Files" has four children, "a", "a", "docs" and "[2]". A path naming
    // "Files" therefore resolves to it, with a child count of 4.
    w.files =
        new QTreeWidgetItem(w.tree, QStringList{QStringLiteral("Files"), QStringLiteral("4"), QStringLiteral("dir")});
    new QTreeWidgetItem(w.files, QStringList{QStringLiteral("a")});
    new QTreeWidgetItem(w.files, QStringList{QStringLiteral("a")});
    auto* docs = new QTreeWidgetItem(w.files, QStringList{QStringLiteral("docs")});
    new QTreeWidgetItem(docs, QStringList{QStringLiteral("deep")});
    // A caption that looks like an index, so the table can show that a text element is matched as
    // a caption.
    new QTreeWidgetItem(w.files, QStringList{QStringLiteral("[2]")});
    // Second top-level item with the repeated caption, no children and "0" in column 1. Paths
    // reach it only by index 1.
    new QTreeWidgetItem(w.tree, QStringList{QStringLiteral("Files"), QStringLiteral("0")});
    auto* other = new QTreeWidgetItem(w.tree, QStringList{QStringLiteral("Other")});
    // Forty rows under "Other" give the tree more rows than fit in its 200-pixel height once
    // "Other" is expanded.
    for (int i = 0; i < 40; ++i) {
        auto* child = new QTreeWidgetItem(other, QStringList{QStringLiteral("c%1").arg(i)});
        // The pass with i == 30 gives child "c30" (index 30) a child "leaf". Its third column
        // holds "end", so column 2 of a far-down row has text.
        if (i == 30)
            w.leaf = new QTreeWidgetItem(child, QStringList{QStringLiteral("leaf"), QString(), QStringLiteral("end")});
    }
    // Appended after the loop, so "ghost" is index 40 and "Other" counts 41 children, hidden one
    // included.
    w.ghost = new QTreeWidgetItem(other, QStringList{QStringLiteral("ghost")});
    w.ghost->setHidden(true);
    w.foreignSignals = std::make_shared<std::atomic<int>>(0);
    // The lambda holds its own copy of the shared counter, so the counter lives as long as the
    // connections do, whatever happens to the returned TreeWindow.
    auto foreign = w.foreignSignals;
    const auto count = [foreign] {
        // Counts only when the signal is emitted on a thread other than the application's main
        // thread.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++*foreign;
    };
    // A direct connection runs the lambda on the emitting thread, which is what lets it see that
    // thread. With the default connection, a signal from another thread would be queued to the
    // tree's thread and never counted.
    QObject::connect(w.tree, &QTreeWidget::itemExpanded, w.tree, count, Qt::DirectConnection);
    QObject::connect(w.tree, &QTreeWidget::itemCollapsed, w.tree, count, Qt::DirectConnection);
    return w;
}

class TreeHelper : public testing::Test {
protected:
    // One window serves the whole suite; SetUp returns it to a known state before each test.
    static void SetUpTestSuite() { s_window = std::make_unique<CShownWindow<TreeWindow>>(BuildTree); }
    static void TearDownTestSuite() { s_window.reset(); }
    void SetUp() override
    {
        m_helper = HostHelper<IrkQtTreeWidgetHelper>();
        // Stops the test before the reset below if no helper came back.
        ASSERT_TRUE(m_helper);
        // Tests expand, select and scroll the shared tree and turn animation off. Each test
        // therefore starts collapsed, unselected, animated and scrolled to the top-left.
        RunOnGuiThread([] {
            tree()->collapseAll();
            tree()->clearSelection();
            tree()->setAnimated(true);
            tree()->scrollToTop();
            tree()->horizontalScrollBar()->setValue(0);
        });
    }
    static QTreeWidget* tree() { return (*s_window)->tree; }
    // Reads the expanded flag through the helper and also expects success with no failed level
    // (-1).
    VARIANT_BOOL Expanded(const CComVariant& path)
    {
        // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so an output the helper never
        // writes fails the comparison.
        VARIANT_BOOL expanded = 7;
        int failed = 7;
        EXPECT_EQ(m_helper->IsExpanded(tree(), path, &expanded, &failed), S_OK);
        EXPECT_EQ(failed, -1);
        return expanded;
    }
    // Whether the item's cell in the column lies wholly inside the view port.
    static bool CellShown(QTreeWidgetItem* item, int column)
    {
        // The cell takes its left edge and width from the column and its top and height from the
        // row. It is then tested with QRect::contains, which needs the whole rectangle inside the
        // view port.
        return CallOnGuiThread([item, column] {
            const QRect row = tree()->visualItemRect(item);
            const QRect cell(tree()->columnViewportPosition(column), row.top(), tree()->columnWidth(column),
                             row.height());
            return tree()->viewport()->rect().contains(cell);
        });
    }

    // Shared by all tests of the suite; created in SetUpTestSuite and destroyed in
    // TearDownTestSuite.
    static std::unique_ptr<CShownWindow<TreeWindow>> s_window;
    CComPtr<IrkQtTreeWidgetHelper> m_helper;
};
std::unique_ptr<CShownWindow<TreeWindow>> TreeHelper::s_window;

// A VARIANT of the given type over a pointer, as a host may build one by hand.
CComVariant Form(VARTYPE type, void* pointer)
{
    // Sets the type and pointer by hand without copying anything. byref shares the VARIANT union
    // slot with parray, so the same helper builds both array and by-reference forms.
    CComVariant form;
    form.vt = type;
    form.byref = pointer;
    return form;
}

// The path "Files", 2 in an array whose first index is 5.
CComVariant PathFromIndexFive()
{
    // Lower bound 5 with two elements, so the valid indices are 5 and 6.
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 5, 2);
    CComVariant files(u"Files"), two(2);
    LONG i = 5;
    // SafeArrayPutElement copies each VARIANT into the array, so the locals may go out of scope.
    SafeArrayPutElement(array, &i, &files);
    i = 6;
    SafeArrayPutElement(array, &i, &two);
    return Form(VT_ARRAY | VT_VARIANT, array);
}

CComVariant TwoDimensionalPath()
{
    // Each bound is {element count, lower bound}: a 2 by 1 array from index 0, one dimension too
    // many for a path.
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {1, 0}};
    return Form(VT_ARRAY | VT_VARIANT, SafeArrayCreate(VT_VARIANT, 2, bounds));
}

// A VARIANT that calls an array of other elements an array of VARIANTs: 64-byte elements with no type.
CComVariant PathOverWideElements()
{
    SAFEARRAY* array = nullptr;
    // The descriptor carries no element type or feature flags, so nothing in it says it holds
    // VARIANTs.
    SafeArrayAllocDescriptor(1, &array);
    // 64-byte elements are larger than a VARIANT, so the element size contradicts the VT_VARIANT
    // the VARIANT claims.
    array->cbElements = 64;
    array->rgsabound[0] = {1, 0};
    // Allocates cbElements times the element count, here 64 bytes for one element.
    SafeArrayAllocData(array);
    return Form(VT_ARRAY | VT_VARIANT, array);
}

TEST_F(TreeHelper, PathsNameItemsByIndexOrExactCaption)
{
    // Kept as a local so the by-reference row can point at its array.
    const CComVariant docs = Path({CComVariant(u"Files"), CComVariant(2)});
    SAFEARRAY* docsArray = docs.parray;
    SAFEARRAY* noArray = nullptr;
    LONG two = 2;
    const struct {
        const char* name;
        CComVariant path;
        HRESULT result;
        int failedLevel;
        int children;
        // -1 as failedLevel means success. -7 and -5 are the seeds below, so rejected arguments
        // expect failed and children back unwritten.
        const char* caption;  // column 0
    } rows[] = {
        {"empty: the root", Path({}), S_OK, -1, 3, "(null)"},
        {"first of two captions", Path({CComVariant(u"Files")}), S_OK, -1, 4, "Files"},
        {"second by index", Path({CComVariant(1)}), S_OK, -1, 0, "Files"},
        {"index 2", Path({CComVariant(u"Files"), CComVariant(2)}), S_OK, -1, 1, "docs"},
        {"\"[2]\" is a caption", Path({CComVariant(u"Files"), CComVariant(u"[2]")}), S_OK, -1, 0, "[2]"},
        {"three levels", Path({CComVariant(0), CComVariant(u"docs"), CComVariant(u"deep")}), S_OK, -1, 0, "deep"},
        {"no such caption", Path({CComVariant(u"Files"), CComVariant(u"none")}), E_FAIL, 1, -5, "(unset)"},
        {"no such top", Path({CComVariant(u"files"), CComVariant(0)}), E_FAIL, 0, -5, "(unset)"},
        {"index beyond", Path({CComVariant(u"Files"), CComVariant(4)}), E_FAIL, 1, -5, "(unset)"},
        {"negative index", Path({CComVariant(-1)}), E_FAIL, 0, -5, "(unset)"},
        {"another type", Path({CComVariant(u"Files"), CComVariant(2.0)}), E_FAIL, 1, -5, "(unset)"},
        // Only VT_I4 and VT_BSTR elements name a child: other integers, an empty element and a reference
        // match nothing at their level.
        {"VT_INT index", Path({CComVariant(u"Files"), CComVariant(2, VT_INT)}), E_FAIL, 1, -5, "(unset)"},
        {"VT_I2 index", Path({CComVariant(short(1))}), E_FAIL, 0, -5, "(unset)"},
        {"VT_I8 index", Path({CComVariant(u"Files"), CComVariant(LONGLONG(2))}), E_FAIL, 1, -5, "(unset)"},
        {"empty element", Path({CComVariant(u"Files"), CComVariant()}), E_FAIL, 1, -5, "(unset)"},
        {"reference to an index", Path({CComVariant(u"Files"), Form(VT_BYREF | VT_I4, &two)}), E_FAIL, 1, -5,
         "(unset)"},
        // The array may start at any index and come by reference; nothing else is looked through.
        {"array from index 5", PathFromIndexFive(), S_OK, -1, 1, "docs"},
        {"reference to the array", Form(VT_BYREF | VT_ARRAY | VT_VARIANT, &docsArray), S_OK, -1, 1, "docs"},
        {"reference to no array", Form(VT_BYREF | VT_ARRAY | VT_VARIANT, &noArray), E_INVALIDARG, -7, -5, "(unset)"},
        {"no array", Form(VT_ARRAY | VT_VARIANT, nullptr), E_INVALIDARG, -7, -5, "(unset)"},
        {"VARIANT reference to the path", Form(VT_BYREF | VT_VARIANT, const_cast<CComVariant*>(&docs)),
         E_INVALIDARG, -7, -5, "(unset)"},
        {"array of VT_I4", Form(VT_ARRAY | VT_I4, SafeArrayCreateVector(VT_I4, 0, 1)), E_INVALIDARG, -7, -5,
         "(unset)"},
        {"two dimensions", TwoDimensionalPath(), E_INVALIDARG, -7, -5, "(unset)"},
        // The array's own element type counts, not the one the VARIANT claims for it.
        {"claimed over VT_I4", Form(VT_ARRAY | VT_VARIANT, SafeArrayCreateVector(VT_I4, 0, 1)), E_INVALIDARG,
         -7, -5, "(unset)"},
        {"claimed over wide elements", PathOverWideElements(), E_INVALIDARG, -7, -5, "(unset)"},
        {"not an array", CComVariant(3), E_INVALIDARG, -7, -5, "(unset)"},
        {"a text", CComVariant(u"Files"), E_INVALIDARG, -7, -5, "(unset)"},
        {"nothing", CComVariant(), E_INVALIDARG, -7, -5, "(unset)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Seeds chosen so that an unwritten output is visible: -7 matches the E_INVALIDARG rows
        // and -5 every failing row.
        int failed = -7, children = -5;
        // Each path goes through both GetChildCount and GetItemText, so both methods must resolve
        // paths and report failures alike.
        EXPECT_EQ(m_helper->GetChildCount(tree(), row.path, &children, &failed), row.result);
        EXPECT_EQ(failed, row.failedLevel);
        EXPECT_EQ(children, row.children);
        BSTR text = UnsetText();
        // Reseeded because GetChildCount has already written the failed level.
        failed = -7;
        EXPECT_EQ(m_helper->GetItemText(tree(), row.path, 0, &text, &failed), row.result);
        EXPECT_EQ(failed, row.failedLevel);
        EXPECT_EQ(TakeText(text), row.caption);
    }
}

// A plain VT_I4 of -1 names the header row, unlike the plain 3 that the previous test rejects.
// Columns past the last give an empty text with S_OK, on the header and on an item alike.
TEST_F(TreeHelper, ColumnTextsAndTheHeader)
{
    const struct {
        CComVariant path;
        int column;
        const char* text;
    } rows[] = {{CComVariant(-1), 1, "Size"}, {CComVariant(-1), 0, "Name"}, {CComVariant(-1), 5, "(null)"},
                {Path({CComVariant(u"Files")}), 2, "dir"}, {Path({CComVariant(1)}), 1, "0"},
                {Path({CComVariant(u"Files")}), 9, "(null)"}};
    for (const auto& row : rows) {
        // Starts null, so a null result means the helper wrote nothing or a null string.
        BSTR text = nullptr;
        int failed = 7;
        EXPECT_EQ(m_helper->GetItemText(tree(), row.path, row.column, &text, &failed), S_OK);
        EXPECT_EQ(failed, -1);
        EXPECT_EQ(TakeText(text), row.text) << "column " << row.column;
    }
}

TEST_F(TreeHelper, ItemStates)
{
    // Selects only the first "Files"; SetUp clears the selection before the next test.
    RunOnGuiThread([] { (*s_window)->files->setSelected(true); });
    const CComVariant files = Path({CComVariant(u"Files")});
    // Index path 0, 2, 0 reaches "deep" through "docs" while "Files" stays collapsed.
    const CComVariant deep = Path({CComVariant(0), CComVariant(2), CComVariant(0)});
    const CComVariant ghost = Path({CComVariant(u"Other"), CComVariant(u"ghost")});
    const struct {
        const char* name;
        const CComVariant& path;
        VARIANT_BOOL expanded, selected, shown;
    } rows[] = {{"selected top", files, VARIANT_FALSE, VARIANT_TRUE, VARIANT_TRUE},
                {"under a collapsed parent", deep, VARIANT_FALSE, VARIANT_FALSE, VARIANT_TRUE},
                {"hidden", ghost, VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        VARIANT_BOOL selected = 7, shown = 7;
        int failed = 7;
        EXPECT_EQ(Expanded(row.path), row.expanded);
        EXPECT_EQ(m_helper->IsSelected(tree(), row.path, &selected, &failed), S_OK);
        EXPECT_EQ(selected, row.selected);
        EXPECT_EQ(m_helper->IsNotHidden(tree(), row.path, &shown, &failed), S_OK);
        EXPECT_EQ(shown, row.shown);
        // Checked once after the loop pass; each successful call writes -1.
        EXPECT_EQ(failed, -1);
    }
}

// The change runs on the tree's thread without animation; the flag comes back as it was.
TEST_F(TreeHelper, ExpandsAndCollapsesAndWaitsForTheTree)
{
    *(*s_window)->foreignSignals = 0;
    const CComVariant files = Path({CComVariant(u"Files")});
    int failed = 7;
    EXPECT_EQ(m_helper->Expand(tree(), files, VARIANT_TRUE, &failed), S_OK);
    EXPECT_EQ(failed, -1);
    EXPECT_EQ(Expanded(files), VARIANT_TRUE);
    // Expanding an already expanded item is accepted and leaves it expanded.
    EXPECT_EQ(m_helper->Expand(tree(), files, VARIANT_TRUE, &failed), S_OK);  // already expanded
    EXPECT_EQ(Expanded(files), VARIANT_TRUE);
    // 1 is not VARIANT_TRUE (-1), so this call collapses.
    EXPECT_EQ(m_helper->Expand(tree(), files, 1, &failed), S_OK);  // only VARIANT_TRUE expands
    EXPECT_EQ(Expanded(files), VARIANT_FALSE);
    // No expand or collapse signal was emitted off the GUI thread, so the helper ran the change on
    // the tree's thread.
    EXPECT_EQ((*s_window)->foreignSignals->load(), 0);
    // SetUp turned animation on; the helper leaves it on after expanding.
    EXPECT_TRUE(CallOnGuiThread([] { return tree()->isAnimated(); }));

    // The converse case: with animation off beforehand, it must still be off afterwards.
    RunOnGuiThread([] { tree()->setAnimated(false); });
    const CComVariant docs = Path({CComVariant(u"Files"), CComVariant(u"docs")});
    EXPECT_EQ(m_helper->Expand(tree(), docs, VARIANT_TRUE, &failed), S_OK);
    EXPECT_FALSE(CallOnGuiThread([] { return tree()->isAnimated(); }));

    // "Files" has four children, so index 9 fails at level 1.
    EXPECT_EQ(m_helper->Expand(tree(), Path({CComVariant(u"Files"), CComVariant(9)}), VARIANT_TRUE, &failed), E_FAIL);
    EXPECT_EQ(failed, 1);
}

// The GUI thread does not take the change: the call gives up when the executor does, and the tree is
// left as it was.
TEST_F(TreeHelper, ExpandWhileTheGuiThreadIsBusyFails)
{
    const CComVariant files = Path({CComVariant(u"Files")});
    int failed = 7;
    {
        // The executor gives up while this blocker is alive; its scope ends before the tree is
        // inspected.
        CGuiThreadBlocker busy;
        EXPECT_EQ(m_helper->Expand(tree(), files, VARIANT_TRUE, &failed), HRESULT_FROM_WIN32(ERROR_TIMEOUT));
    }
    // Lets any queued work run on the GUI thread, so an expansion delivered late would show in the
    // check below.
    RunOnGuiThread([] { QCoreApplication::processEvents(); });
    EXPECT_EQ(Expanded(files), VARIANT_FALSE);
    EXPECT_TRUE(CallOnGuiThread([] { return tree()->isAnimated(); }));
}

// The cell spans the whole column, where the header shows it, not only the indented text.
TEST_F(TreeHelper, ItemRectangleCoversTheColumn)
{
    const CComVariant deep = Path({CComVariant(u"Files"), CComVariant(u"docs"), CComVariant(u"deep")});
    int failed = 7;
    // Both ancestors are expanded so that "deep" has a laid-out row.
    EXPECT_EQ(m_helper->Expand(tree(), Path({CComVariant(u"Files")}), VARIANT_TRUE, &failed), S_OK);
    const CComVariant docs = Path({CComVariant(u"Files"), CComVariant(u"docs")});
    EXPECT_EQ(m_helper->Expand(tree(), docs, VARIANT_TRUE, &failed), S_OK);
    for (int column : {0, 1}) {
        SCOPED_TRACE(column);
        QHeaderView* header = tree()->header();
        // The column's left edge in header view-port coordinates, mapped next to native-window
        // coordinates, the frame the helper answers in.
        QPoint section(CallOnGuiThread([header, column] { return header->sectionViewportPosition(column); }), 0);
        MapToNativeWindow(header->viewport(), section);
        // The row's top in Qt window coordinates, which exclude the native frame; hence the strict
        // comparison below.
        const int rowTop = CallOnGuiThread([] {
            // Child 2 of the first "Files" is "docs", and its child 0 is "deep".
            QTreeWidgetItem* item = (*s_window)->files->child(2)->child(0);
            return tree()->viewport()->mapTo(tree()->window(), tree()->visualItemRect(item).topLeft()).y();
        });
        int x = -1, y = -1, width = -1, height = -1;
        EXPECT_EQ(m_helper->GetItemRect(tree(), deep, column, &x, &y, &width, &height, &failed), S_OK);
        EXPECT_EQ(x, section.x());
        // The width is the whole header section, not just the indented text area.
        EXPECT_EQ(width, header->sectionSize(column));
        EXPECT_GT(height, 0);
        EXPECT_GT(y, rowTop);  // the window's frame lies above the client area
    }
}

// A path that names no item has no rectangle: E_FAIL at the level that matched nothing, the outputs as
// they were. The empty path (the invisible root) and a column beyond the last are measured all the same:
// the root as a line of no height at the view port's top, a missing column as no width at x -1.
TEST_F(TreeHelper, ItemRectangleOfAnItemThatDoesNotExist)
{
    // The view port's top-left corner in native-window coordinates, the origin for the expected
    // rectangles.
    QPoint corner(0, 0);
    MapToNativeWindow(tree()->viewport(), corner);
    // Top-level index 2 is "Other"; its row gives the expected y and height for the missing-column
    // row.
    const QRect other = CallOnGuiThread([] { return tree()->visualItemRect(tree()->topLevelItem(2)); });
    const struct {
        const char* name;
        CComVariant path;
        int column;
        HRESULT result;
        int failedLevel;
        HelperRect rect;
    } rows[] = {
        {"top-level index beyond", Path({CComVariant(3)}), 0, E_FAIL, 0, {}},
        {"negative index", Path({CComVariant(-1)}), 0, E_FAIL, 0, {}},
        {"child index beyond", Path({CComVariant(u"Files"), CComVariant(9)}), 0, E_FAIL, 1, {}},
        {"no such caption", Path({CComVariant(u"Files"), CComVariant(u"docs"), CComVariant(u"none")}), 0, E_FAIL, 2,
         {}},
        {"the root", Path({}), 0, S_OK, -1, {corner.x(), corner.y(), 200, 0}},
        {"column beyond", Path({CComVariant(u"Other")}), 9, S_OK, -1,
         {corner.x() - 1, corner.y() + other.top(), 0, other.height()}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Compared against a default HelperRect, so failing rows confirm the outputs kept their
        // starting values.
        HelperRect rect;
        int failed = -7;
        EXPECT_EQ(m_helper->GetItemRect(tree(), row.path, row.column, &rect.x, &rect.y, &rect.width, &rect.height,
                                        &failed),
                  row.result);
        EXPECT_EQ(failed, row.failedLevel);
        EXPECT_EQ(rect, row.rect);
    }
}

TEST_F(TreeHelper, ScrollsADeepItemAndItsColumnIntoView)
{
    const CComVariant leaf = Path({CComVariant(u"Other"), CComVariant(30), CComVariant(u"leaf")});
    int failed = 7;
    // Both "Other" and "c30" must be expanded for "leaf" to have a row at all.
    EXPECT_EQ(m_helper->Expand(tree(), Path({CComVariant(u"Other")}), VARIANT_TRUE, &failed), S_OK);
    EXPECT_EQ(m_helper->Expand(tree(), Path({CComVariant(u"Other"), CComVariant(30)}), VARIANT_TRUE, &failed), S_OK);
    QTreeWidgetItem* item = (*s_window)->leaf;
    // Column 2 starts at x 350, past the 300-pixel tree, and the row lies far below the top. The
    // cell cannot be fully shown before scrolling.
    ASSERT_FALSE(CellShown(item, 2));
    EXPECT_EQ(m_helper->EnsureItemVisible(tree(), leaf, 2, &failed), S_OK);
    EXPECT_EQ(failed, -1);
    EXPECT_TRUE(CellShown(item, 2));
    // Making the item visible neither changes the animation flag nor selects anything.
    EXPECT_TRUE(CallOnGuiThread([] { return tree()->isAnimated(); }));
    EXPECT_TRUE(CallOnGuiThread([] { return tree()->selectedItems().isEmpty(); }));

    EXPECT_EQ(m_helper->ScrollToItem(tree(), Path({CComVariant(u"Files")}), 0, &failed), S_OK);
    EXPECT_TRUE(CellShown((*s_window)->files, 0));
    // No top-level caption "Nothing", so the search fails at level 0.
    EXPECT_EQ(m_helper->ScrollToItem(tree(), Path({CComVariant(u"Nothing")}), 0, &failed), E_FAIL);
    EXPECT_EQ(failed, 0);
}

TEST_F(TreeHelper, ColumnsSelectionAndViewPort)
{
    // The other helper interfaces are queried from the same object.
    const CComQIPtr<IrkQtBaseItemsWidgetHelper> items(m_helper);
    int count = 0, mode = -5;
    EXPECT_EQ(items->GetItemCount(tree(), &count), S_OK);
    // Three top-level items: two "Files" and "Other".
    EXPECT_EQ(count, 3);
    EXPECT_EQ(items->GetSelectionMode(tree(), &mode), S_OK);
    EXPECT_EQ(mode, 2);  // extended selection
    EXPECT_EQ(items->SelectAll(tree(), 1), S_OK);  // any non-zero value; the tree selects the rows it shows
    // SetUp collapsed everything, so the three top-level rows are all the tree shows.
    EXPECT_EQ(CallOnGuiThread([] { return tree()->selectedItems().size(); }), 3);
    EXPECT_EQ(items->SelectAll(tree(), VARIANT_FALSE), S_OK);
    EXPECT_EQ(CallOnGuiThread([] { return tree()->selectedItems().size(); }), 0);

    const CComQIPtr<IrkQtViewPortProviderHelper> ports(m_helper);
    QWidget* viewport = nullptr;
    EXPECT_EQ(ports->GetViewPort(tree(), 0, &viewport), S_OK);
    EXPECT_EQ(viewport, tree()->viewport());
    EXPECT_EQ(ports->GetViewPort(tree(), 2, &viewport), E_INVALIDARG);
    // The rejected index also writes a null view port.
    EXPECT_EQ(viewport, nullptr);

    const CComQIPtr<IrkQtTreeViewHelper> view(m_helper);
    int children = 0, failed = 7;
    EXPECT_EQ(view->GetChildCount(tree(), Path({CComVariant(u"Other")}), &children, &failed), S_OK);
    // 41 counts the hidden "ghost" along with the forty visible children.
    EXPECT_EQ(children, 41);
}

TEST(TreeHelperActions, ReportAChangeThatDidNotRun)
{
    // Built on the GUI thread without a parent and never shown, so it has no native window. The
    // test must delete it itself.
    QTreeWidget* tree = CallOnGuiThread([] {
        auto* hidden = new QTreeWidget;  // never shown: no native window
        // "top" gets a child so that it has something to expand.
        new QTreeWidgetItem(new QTreeWidgetItem(hidden, QStringList{QStringLiteral("top")}));
        return hidden;
    });
    const CComPtr<IrkQtTreeWidgetHelper> helper = HostHelper<IrkQtTreeWidgetHelper>();
    const CComVariant top = Path({CComVariant(u"top")});
    int failed = 7, x = 5, y = 5, width = 5, height = 5;
    EXPECT_EQ(helper->Expand(tree, top, VARIANT_TRUE, &failed), E_FAIL);
    EXPECT_EQ(helper->ScrollToItem(tree, top, 0, &failed), E_FAIL);
    EXPECT_EQ(helper->EnsureItemVisible(tree, top, 0, &failed), E_FAIL);
    EXPECT_EQ(helper->GetItemRect(tree, top, 0, &x, &y, &width, &height, &failed), E_FAIL);
    // A failed GetItemRect leaves all four outputs at their seeds.
    EXPECT_EQ(QRect(x, y, width, height), QRect(5, 5, 5, 5));
    EXPECT_EQ(CComQIPtr<IrkQtBaseItemsWidgetHelper>(helper)->SelectAll(tree, VARIANT_TRUE), E_FAIL);
    // The refused Expand did not expand the item either.
    EXPECT_FALSE(CallOnGuiThread([tree] { return tree->topLevelItem(0)->isExpanded(); }));
    // Deleted on the GUI thread, where it was created.
    RunOnGuiThread([tree] { delete tree; });
}

// ---- The expand listener, in-process -------------------------------------------------------------------

class ExpandListener : public testing::Test {
protected:
    void SetUp() override
    {
        RunOnGuiThread([this] {
            // A fresh tree per test with one top-level item that has one child, deleted in
            // TearDown.
            m_tree = new QTreeWidget;
            m_item = new QTreeWidgetItem(m_tree, QStringList{QStringLiteral("top")});
            new QTreeWidgetItem(m_item);
            m_tree->show();
        });
    }
    void TearDown() override
    {
        // Copied into the lambda, so the closure holds the pointer itself rather than the fixture.
        QTreeWidget* tree = m_tree;
        RunOnGuiThread([tree] { delete tree; });
    }
    QTreeWidget* m_tree = nullptr;
    QTreeWidgetItem* m_item = nullptr;
};

// Only the watched signal for the watched item counts.
TEST_F(ExpandListener, OnlyTheWatchedSignalOfTheItemCounts)
{
    RunOnGuiThread([this] {
        auto* other = new QTreeWidgetItem(m_tree, QStringList{QStringLiteral("other")});
        new QTreeWidgetItem(other);
        TreeWidgetListener listener;
        // The third argument selects the signal: true watches expansion, false collapse, as the
        // checks below show.
        EXPECT_TRUE(listener.Watch(m_tree, m_item, true));
        m_tree->expandItem(other);
        EXPECT_FALSE(listener.Signalled());  // another item
        m_tree->expandItem(m_item);
        EXPECT_TRUE(listener.Signalled());

        EXPECT_TRUE(listener.Watch(m_tree, m_item, false));  // a new watch starts afresh
        EXPECT_FALSE(listener.Signalled());
        // Expansion and collapse of another item must not count toward the watched collapse.
        m_tree->expandItem(other);
        m_tree->collapseItem(other);
        EXPECT_FALSE(listener.Signalled());
        m_tree->collapseItem(m_item);
        EXPECT_TRUE(listener.Signalled());
    });
}

TEST_F(ExpandListener, WithoutATreeNothingIsWatched)
{
    RunOnGuiThread([this] {
        TreeWidgetListener listener;
        // A null tree is refused, and a later expansion is not reported.
        EXPECT_FALSE(listener.Watch(nullptr, m_item, true));
        m_tree->expandItem(m_item);
        EXPECT_FALSE(listener.Signalled());
    });
}

// An application's slot, connected first, deletes the item: the listener's slot then gets a pointer to a
// deleted item, which it only compares.
TEST_F(ExpandListener, AnItemDeletedByAnEarlierSlotIsOnlyCompared)
{
    RunOnGuiThread([this] {
        QTreeWidgetItem* item = m_item;
        // Connected before the listener's own connection, so this slot runs first. It deletes the
        // expanded item and puts a new "top" in m_item for TearDown's tree.
        const QMetaObject::Connection rebuild = QObject::connect(
            m_tree, &QTreeWidget::itemExpanded, m_tree, [this](QTreeWidgetItem* expanded) {
                delete expanded;
                m_item = new QTreeWidgetItem(m_tree, QStringList{QStringLiteral("top")});
            });
        TreeWidgetListener listener;
        // Watches the original pointer, which the earlier slot deletes during expandItem.
        EXPECT_TRUE(listener.Watch(m_tree, item, true));
        m_tree->expandItem(item);
        EXPECT_TRUE(listener.Signalled());
        // Removed before the test ends, so no later expansion of this tree runs the deleting slot.
        QObject::disconnect(rebuild);
    });
}

}  // namespace
