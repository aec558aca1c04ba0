// The table widget helper through the loaded library, from the host's thread, against a shown 10 x 3
// table with empty cells; and the model side that the list, table and tree helpers share.
#include <atomic>
#include <memory>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QThread>
#include <QTreeView>

#include "support/helper_test.h"
#include "helpers/itemviewhelpers.h"
#include "qtutils/nativewindow.h"

namespace test_tablewidgethelper {

using ATL::CComPtr;

// Holds one table widget and a counter of dataChanged signals emitted off the GUI thread. The
// counter is shared with the lambda that counts them.
struct TableWindow {
    QTableWidget* table;
    std::shared_ptr<std::atomic<int>> foreignChanges;  // dataChanged away from the GUI thread
};

// Items only in column 0 and at (9, 2); column 2 has no header item.
TableWindow BuildTable(QWidget* window)
{
    // The table is a child of the window, so it lives until the suite's window is destroyed.
    TableWindow w{};
    w.table = new QTableWidget(10, 3, window);
    w.table->setGeometry(10, 10, 260, 150);
    // Two labels for three columns, so column 2 keeps the default header, which reads "3".
    w.table->setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B")});
    w.table->setVerticalHeaderItem(3, new QTableWidgetItem(QStringLiteral("R")));
    for (int row = 0; row < 10; ++row)
        w.table->setItem(row, 0, new QTableWidgetItem(QStringLiteral("r%1").arg(row)));
    // The only item outside column 0, so cells such as (1, 1) and (4, 1) stay without an item.
    w.table->setItem(9, 2, new QTableWidgetItem(QStringLiteral("last")));
    w.foreignChanges = std::make_shared<std::atomic<int>>(0);
    auto foreign = w.foreignChanges;
    // Connected to the table's own model. The direct connection runs the lambda on the emitting
    // thread, so only a change made off the GUI thread counts.
    QObject::connect(w.table->model(), &QAbstractItemModel::dataChanged, w.table, [foreign] {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++*foreign;
    }, Qt::DirectConnection);
    return w;
}

// The helper comes through the host, and the window is built once per suite.
class TableHelper : public testing::Test {
protected:
    static void SetUpTestSuite() { s_window = std::make_unique<CShownWindow<TableWindow>>(BuildTable); }
    static void TearDownTestSuite() { s_window.reset(); }
    void SetUp() override
    {
        m_helper = HostHelper<IrkQtTableWidgetHelper>();
        ASSERT_TRUE(m_helper);
        // Reset on the GUI thread so every test starts with nothing selected and the first rows in
        // view.
        RunOnGuiThread([] {
            table()->clearSelection();
            table()->scrollToTop();
        });
    }
    static QTableWidget* table() { return (*s_window)->table; }
    // Seeds each output with -9, so an output left unwritten shows up as a -9 side of the
    // rectangle.
    QRect CellRect(int row, int column)
    {
        int x = -9, y = -9, width = -9, height = -9;
        EXPECT_EQ(m_helper->GetCellRect(table(), row, column, &x, &y, &width, &height), S_OK)
            << row << ", " << column;
        return QRect(x, y, width, height);
    }
    // True only when the cell's whole rectangle lies in the viewport; a partly clipped cell is not
    // shown.
    static bool CellShown(int row, int column)
    {
        return CallOnGuiThread([row, column] {
            return table()->viewport()->rect().contains(table()->visualRect(table()->model()->index(row, column)));
        });
    }

    static std::unique_ptr<CShownWindow<TableWindow>> s_window;
    CComPtr<IrkQtTableWidgetHelper> m_helper;
};
std::unique_ptr<CShownWindow<TableWindow>> TableHelper::s_window;

TEST_F(TableHelper, CountsRowsAndColumns)
{
    int rows = 0, columns = 0;
    EXPECT_EQ(m_helper->GetRowCount(table(), &rows), S_OK);
    EXPECT_EQ(rows, 10);
    // Columns come from the base items interface, reached by QueryInterface on the same helper.
    EXPECT_EQ(CComQIPtr<IrkQtBaseItemsWidgetHelper>(m_helper)->GetItemCount(table(), &columns), S_OK);
    EXPECT_EQ(columns, 3);
}

// Header sections line up with their row or column of cells (the cell leaves out the grid line).
TEST_F(TableHelper, CellAndHeaderRectangles)
{
    const QRect cell = CellRect(2, 1);
    // The view's rectangle for the cell, in viewport coordinates. With its corner mapped into the
    // native window, it is what the helper must answer.
    const QRect expected = CallOnGuiThread([] { return table()->visualRect(table()->model()->index(2, 1)); });
    QPoint corner = expected.topLeft();
    MapToNativeWindow(table()->viewport(), corner);
    EXPECT_EQ(cell, QRect(corner, expected.size()));

    const QRect rowHeader = CellRect(2, -1);
    EXPECT_EQ(rowHeader.y(), cell.y());
    // A header section is one pixel taller than the cell of its row, so a section 30 high goes
    // with a cell 29 high.
    EXPECT_EQ(rowHeader.height(), cell.height() + 1);
    // QRect::right() is left + width - 1, so a right edge at or before the next left edge means
    // the section and column 0 do not overlap.
    EXPECT_LE(rowHeader.right(), CellRect(2, 0).left());

    const QRect columnHeader = CellRect(-1, 1);
    EXPECT_EQ(columnHeader.x(), cell.x());
    // Likewise the column's header section is one pixel wider than its cell, and its bottom is at
    // or above row 0's top.
    EXPECT_EQ(columnHeader.width(), cell.width() + 1);
    EXPECT_LE(columnHeader.bottom(), CellRect(0, 1).top());

    // No such cell: nothing wide or high, at the view port's origin.
    QPoint origin(0, 0);
    MapToNativeWindow(table()->viewport(), origin);
    EXPECT_EQ(CellRect(-1, -1), QRect(origin, QSize(0, 0)));
    EXPECT_EQ(CellRect(12, 1), QRect(origin, QSize(0, 0)));

    // A hidden or missing section has no rectangle.
    RunOnGuiThread([] { table()->verticalHeader()->hideSection(5); });
    // Row 5's section is hidden, so asking for it fails and sets every output to -1. Column 3 does
    // not exist and fails the same way. The section is shown again afterwards for the other tests.
    int x = 0, y = 0, width = 0, height = 0;
    EXPECT_EQ(m_helper->GetCellRect(table(), 5, -1, &x, &y, &width, &height), E_FAIL);
    EXPECT_EQ(QRect(x, y, width, height), QRect(-1, -1, -1, -1));
    EXPECT_EQ(m_helper->GetCellRect(table(), -1, 3, &x, &y, &width, &height), E_FAIL);
    RunOnGuiThread([] { table()->verticalHeader()->showSection(5); });
}

// A cell outside the table answers S_OK with nothing wide or high at the view port's corner, whichever
// of its numbers is out of range; a header section outside it answers E_FAIL with every output -1.
TEST_F(TableHelper, CellsAndSectionsThatDoNotExist)
{
    // The expected answers are worked out from the viewport's origin in native-window coordinates.
    QPoint origin(0, 0);
    MapToNativeWindow(table()->viewport(), origin);
    const QRect corner(origin, QSize(0, 0)), none(-1, -1, -1, -1);
    // Only -1 names a header. (-2, 1), (1, -2) and (-5, -5) are just cells out of range and answer
    // S_OK at the corner, like (9, 9) and (10, 0). A section out of range, such as column 3 or 9
    // or row 10 with the other number -1, fails with -1 everywhere.
    const struct {
        int row, column;
        HRESULT result;
        QRect rect;
    } rows[] = {
        {9, 9, S_OK, corner},   {10, 0, S_OK, corner},  {-2, 1, S_OK, corner},   {1, -2, S_OK, corner},
        {-5, -5, S_OK, corner}, {-1, 3, E_FAIL, none},  {-1, 9, E_FAIL, none},   {10, -1, E_FAIL, none},
    };
    for (const auto& row : rows) {
        // Seeded with -9, which neither expected answer contains, so each output is seen to be
        // written.
        int x = -9, y = -9, width = -9, height = -9;
        EXPECT_EQ(m_helper->GetCellRect(table(), row.row, row.column, &x, &y, &width, &height), row.result)
            << row.row << ", " << row.column;
        EXPECT_EQ(QRect(x, y, width, height), row.rect) << row.row << ", " << row.column;
    }
}

// Writes go to the model on the table's thread, so the counter reset before them must still be 0
// after.
TEST_F(TableHelper, CellTextsThroughItemsAndModel)
{
    *(*s_window)->foreignChanges = 0;
    const struct {
        int row, column;
        const char16_t* text;
        HRESULT result;
        const char* read;
    } rows[] = {
        {1, 1, u"typed", S_OK, "typed"},  // an empty cell: written through the model
        {0, 0, u"renamed", S_OK, "renamed"},
        {10, 0, u"beyond", E_FAIL, "(null)"},
        {0, 3, u"beyond", E_FAIL, "(null)"},
        {-1, 0, u"beyond", E_FAIL, "(null)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.row << ", " << row.column);
        EXPECT_EQ(m_helper->SetCellText(table(), row.row, row.column, CComBSTR(row.text)), row.result);
        // A failed write is still read with S_OK, and the text stays null.
        BSTR text = nullptr;
        EXPECT_EQ(m_helper->GetCellText(table(), row.row, row.column, &text), S_OK);
        EXPECT_EQ(TakeText(text), row.read);
    }
    // Written through the model, the empty cell (1, 1) now has an item holding the text.
    EXPECT_EQ(CallOnGuiThread([] { return table()->item(1, 1) != nullptr ? table()->item(1, 1)->text() : QString(); }),
              QStringLiteral("typed"));
    EXPECT_EQ((*s_window)->foreignChanges->load(), 0);  // every change on the table's own thread

    BSTR text = nullptr;
    // (4, 1) has no item, and the read answers S_OK with a null text, not an empty string.
    EXPECT_EQ(m_helper->GetCellText(table(), 4, 1, &text), S_OK);  // empty
    EXPECT_EQ(text, nullptr);
}

TEST_F(TableHelper, HeaderTexts)
{
    // No sections are moved here, so visual and logical positions agree.
    const struct {
        bool column;
        int section;
        const char* text;
    } rows[] = {{true, 0, "A"}, {true, 1, "B"}, {true, 2, "3"},   // the model's default: the 1-based number
                {false, 3, "R"}, {false, 0, "1"}, {true, 7, "(null)"}, {false, -1, "(null)"}};
    for (const auto& row : rows) {
        BSTR text = nullptr;
        EXPECT_EQ(row.column ? m_helper->GetColumnHeaderText(table(), row.section, &text)
                             : m_helper->GetRowHeaderText(table(), row.section, &text),
                  S_OK);
        EXPECT_EQ(TakeText(text), row.text) << (row.column ? "column " : "row ") << row.section;
    }
}

// After SetUp the view is at the top, so row 9 starts out of view. Each call scrolls without
// selecting.
TEST_F(TableHelper, ScrollsACellIntoView)
{
    ASSERT_FALSE(CellShown(9, 2));
    EXPECT_EQ(m_helper->ScrollToCell(table(), 9, 2), S_OK);
    EXPECT_TRUE(CellShown(9, 2));
    EXPECT_EQ(m_helper->ScrollToCell(table(), -1, -1), S_OK);  // cell (0, 0), through the model
    EXPECT_TRUE(CellShown(0, 0));
    EXPECT_EQ(m_helper->ScrollToCell(table(), 8, -1), S_OK);   // the row's first cell
    EXPECT_TRUE(CellShown(8, 0));
    // Row 10 and column 3 are beyond the 10 x 3 table.
    EXPECT_EQ(m_helper->ScrollToCell(table(), 10, 0), E_FAIL);
    EXPECT_EQ(m_helper->ScrollToCell(table(), 0, 3), E_FAIL);
    EXPECT_EQ(CallOnGuiThread([] { return table()->selectedItems().size(); }), 0);
}

TEST_F(TableHelper, SelectAllAndViewPorts)
{
    const CComQIPtr<IrkQtBaseItemsWidgetHelper> items(m_helper);
    // VARIANT_TRUE selects all 30 cells; 1 is not VARIANT_TRUE and clears the selection.
    EXPECT_EQ(items->SelectAll(table(), VARIANT_TRUE), S_OK);
    EXPECT_EQ(CallOnGuiThread([] { return table()->selectionModel()->selectedIndexes().size(); }), 30);
    EXPECT_EQ(items->SelectAll(table(), 1), S_OK);  // only VARIANT_TRUE selects
    EXPECT_EQ(CallOnGuiThread([] { return table()->selectionModel()->selectedIndexes().size(); }), 0);

    const CComQIPtr<IrkQtViewPortProviderHelper> ports(m_helper);
    // Kinds 0, 1 and 2 are the viewports of the cells, the vertical header and the horizontal
    // header.
    const std::pair<int, QWidget*> kinds[] = {{0, table()->viewport()},
                                              {1, table()->verticalHeader()->viewport()},
                                              {2, table()->horizontalHeader()->viewport()}};
    for (const auto& kind : kinds) {
        QWidget* viewport = nullptr;
        EXPECT_EQ(ports->GetViewPort(table(), kind.first, &viewport), S_OK);
        EXPECT_EQ(viewport, kind.second) << "kind " << kind.first;
    }
    // Seeded non-null, so the refused kind 3 is seen to write null.
    QWidget* viewport = table();
    EXPECT_EQ(ports->GetViewPort(table(), 3, &viewport), E_INVALIDARG);
    EXPECT_EQ(viewport, nullptr);
}

// A table widget that was never shown. Every action fails with E_FAIL and leaves the cells and the
// outputs as they were.
TEST(TableHelperActions, ReportAChangeThatDidNotRun)
{
    QTableWidget* table = CallOnGuiThread([] {
        auto* hidden = new QTableWidget(2, 2);  // never shown: no native window
        hidden->setItem(0, 0, new QTableWidgetItem(QStringLiteral("old")));
        return hidden;
    });
    const CComPtr<IrkQtTableWidgetHelper> helper = HostHelper<IrkQtTableWidgetHelper>();
    // Seeded with 5 to show that a failed call on this table leaves its outputs alone, unlike a
    // hidden header section, which sets them to -1.
    int x = 5, y = 5, width = 5, height = 5;
    EXPECT_EQ(helper->SetCellText(table, 0, 0, CComBSTR(u"new")), E_FAIL);
    // (1, 1) has no item, and the failed write must not make one, as checked below.
    EXPECT_EQ(helper->SetCellText(table, 1, 1, CComBSTR(u"new")), E_FAIL);
    EXPECT_EQ(helper->ScrollToCell(table, 0, 0), E_FAIL);
    EXPECT_EQ(helper->ScrollToCell(table, 1, 1), E_FAIL);
    EXPECT_EQ(CComQIPtr<IrkQtBaseItemsWidgetHelper>(helper)->SelectAll(table, VARIANT_TRUE), E_FAIL);
    EXPECT_EQ(helper->GetCellRect(table, 1, 1, &x, &y, &width, &height), E_FAIL);
    EXPECT_EQ(QRect(x, y, width, height), QRect(5, 5, 5, 5));
    EXPECT_EQ(CallOnGuiThread([table] { return table->item(0, 0)->text(); }), QStringLiteral("old"));
    EXPECT_EQ(CallOnGuiThread([table] { return table->item(1, 1) == nullptr; }), true);
    // The table has no parent, so it is deleted here, on the GUI thread.
    RunOnGuiThread([table] { delete table; });
}

// ---- The model side, in-process ------------------------------------------------------------------------

TEST(ItemViewModelSide, CellsByRowAndColumnUnderTheRoot)
{
    // A shown table widget with 3 rows and 2 columns, used by the base helper in-process with no
    // interface in between.
    QTableWidget* table = CallOnGuiThread([] {
        auto* shown = new QTableWidget(3, 2);
        shown->show();
        return shown;
    });
    CAbstractItemViewHelper base;
    // A caption written by row and column lands in the item's display data and is read back both
    // ways.
    EXPECT_EQ(base.SetItemCaption(table, 1, 1, QStringLiteral("x")), S_OK);
    EXPECT_EQ(base.GetItemCaption(table, 1, 1), QStringLiteral("x"));
    EXPECT_EQ(CallOnGuiThread([table] { return table->item(1, 1)->data(Qt::DisplayRole).toString(); }),
              QStringLiteral("x"));
    // Row 3 is beyond the 3 rows, so the write fails and the read gives a null string.
    EXPECT_EQ(base.SetItemCaption(table, 3, 0, QStringLiteral("y")), E_FAIL);
    EXPECT_TRUE(base.GetItemCaption(table, 3, 0).isNull());

    // Selects one cell so the checks can tell it from its neighbour; row -1 is never selected.
    RunOnGuiThread(
        [table] { table->selectionModel()->select(table->model()->index(2, 0), QItemSelectionModel::Select); });
    EXPECT_TRUE(base.IsIndexSelected(table, 2, 0));
    EXPECT_FALSE(base.IsIndexSelected(table, 2, 1));
    EXPECT_FALSE(base.IsIndexSelected(table, -1, 0));

    // Seeded with a non-null rectangle. For row 5, beyond the model, the call still answers S_OK
    // and replaces it with a null one.
    QRect rect(1, 2, 3, 4);
    EXPECT_EQ(base.GetVisualRect(table, 5, 0, &rect), S_OK);
    EXPECT_TRUE(rect.isNull());
    // A null QRect has left 0, top 0, right -1 and bottom -1. These widths and heights therefore
    // work out to 0, and the rectangle is (0, 0, 0, 0).
    EXPECT_EQ(QRect(rect.left(), rect.top(), rect.right() - rect.left() + 1, rect.bottom() - rect.top() + 1),
              QRect(0, 0, 0, 0));
    EXPECT_EQ(base.GetVisualRect(table, 0, 1, &rect), S_OK);
    // For a real cell the answer is the view's own visual rectangle, in viewport coordinates.
    EXPECT_EQ(rect, CallOnGuiThread([table] { return table->visualRect(table->model()->index(0, 1)); }));
    RunOnGuiThread([table] { delete table; });
}

// The tree's form asks a valid parent for its child; without one both forms take the root index.
TEST(ItemViewModelSide, TreeFormAsksTheParent)
{
    // Model and view are made together. The model has no parent, so both are deleted at the end.
    struct Made {
        QTreeView* view;
        QStandardItemModel* model;
    };
    const Made made = CallOnGuiThread([] {
        auto* model = new QStandardItemModel;
        auto* top = new QStandardItem(QStringLiteral("top"));
        top->appendRow(new QStandardItem(QStringLiteral("child")));
        model->appendRow(top);
        model->appendRow(new QStandardItem(QStringLiteral("second")));
        auto* view = new QTreeView;
        view->setModel(model);
        return Made{view, model};
    });
    // CreateInstance gives an object with no references. Holding its IUnknown keeps it alive for
    // the test and releases it when the scope ends.
    ATL::CComObject<CrkQtTreeWidgetHelper>* tree = nullptr;
    ASSERT_EQ(ATL::CComObject<CrkQtTreeWidgetHelper>::CreateInstance(&tree), S_OK);
    const CComPtr<IUnknown> hold(tree->GetUnknown());
    CAbstractItemViewHelper base;
    const QModelIndex top = made.model->index(0, 0);
    // With the valid parent "top", both the tree form and the base give row 0 under it, "child".
    EXPECT_EQ(tree->GetModelIndex(made.view, 0, 0, top).data().toString(), QStringLiteral("child"));
    EXPECT_EQ(base.GetModelIndex(made.view, 0, 0, top).data().toString(), QStringLiteral("child"));
    // An invalid parent means the root, where row 1 is "second".
    EXPECT_EQ(tree->GetModelIndex(made.view, 1, 0, QModelIndex()).data().toString(), QStringLiteral("second"));
    // "top" has one child, so row 1 under it is not a valid index.
    EXPECT_FALSE(tree->IsValidIndex(tree->GetModelIndex(made.view, 1, 0, top)));
    EXPECT_FALSE(base.IsValidIndex(QModelIndex()));
    RunOnGuiThread([made] {
        delete made.view;
        delete made.model;
    });
}

}  // namespace
