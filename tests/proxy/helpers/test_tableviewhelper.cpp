// The table view helper, made in-process, on a shown plain 10 x 3 table view over an item model;
// calls from the host's thread. And how the host selects the plain table's rows: it clicks the rectangles
// that its own table helper gives.
#include <algorithm>
#include <atomic>
#include <memory>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QWindow>

#include "support/helper_test.h"
#include "helpers/itemviewhelpers.h"
#include "qtutils/nativewindow.h"
#include "winuser.h"

namespace test_tableviewhelper {

using ATL::CComBSTR;
using ATL::CComPtr;

// The widgets one suite shares; BuildTable makes both views children of the window it is given, so
// they live as long as that window.
struct TableWindow {
    QTableView* table;     // 10 x 3; column 2 has no header label, row 3 has one
    QTableView* empty;     // no model
    // This is held by a shared pointer because the dataChanged lambda keeps its own copy. The
    // counter therefore outlives whichever goes first, the struct or the connection. Tests reset
    // it to 0 before writing and expect it still 0 afterwards.
    std::shared_ptr<std::atomic<int>> foreignChanges;  // dataChanged away from the GUI thread
};

// Lays out the fixture. The model is 10 x 3, with two header labels, a label on row 3 and text in
// column 0 of every row. The table is 260 x 150, and a second view with no model sits beside it.
TableWindow BuildTable(QWidget* window)
{
    TableWindow w{};
    auto* model = new QStandardItemModel(10, 3, window);
    // There are only two labels for three columns, so column 2 keeps the model's default header,
    // which the tests read as "3".
    model->setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B")});
    model->setVerticalHeaderItem(3, new QStandardItem(QStringLiteral("R")));
    for (int row = 0; row < 10; ++row)
        model->setItem(row, 0, new QStandardItem(QStringLiteral("r%1").arg(row)));
    w.table = new QTableView(window);
    w.table->setModel(model);
    w.table->setGeometry(10, 10, 260, 150);
    w.empty = new QTableView(window);
    w.empty->setGeometry(280, 10, 100, 100);
    w.foreignChanges = std::make_shared<std::atomic<int>>(0);
    auto foreign = w.foreignChanges;
    // A direct connection runs the lambda on the thread that emits dataChanged, which is how it
    // can tell a write made off the GUI thread. A queued one would always run on the table's
    // thread and never count. With the table as context object, the connection ends when the table
    // goes.
    QObject::connect(model, &QAbstractItemModel::dataChanged, w.table, [foreign] {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++*foreign;
    }, Qt::DirectConnection);
    return w;
}

// The window is built once for the whole suite and torn down after its last test. Each test must
// therefore leave the shared views as it found them, or undo its own changes.
class TableView : public testing::Test {
protected:
    static void SetUpTestSuite() { s_window = std::make_unique<CShownWindow<TableWindow>>(BuildTable); }
    static void TearDownTestSuite() { s_window.reset(); }
    void SetUp() override
    {
        // m_items asks the same helper for its base items interface.
        m_helper = InProcessHelper<CrkQtTableViewHelper, IrkQtTableViewHelper>();
        ASSERT_TRUE(m_helper);
        m_items = QueryHelper<IrkQtBaseItemsWidgetHelper>(m_helper);
        ASSERT_TRUE(m_items);
        // Widgets are only touched on the GUI thread. This reset means every test starts with
        // nothing selected and row 0 at the top.
        RunOnGuiThread([] {
            view()->clearSelection();
            view()->scrollToTop();
        });
    }
    static QTableView* view() { return (*s_window)->table; }
    // Hands the plain view on as the QTableWidget pointer the helper interfaces take; empty() does
    // the same for the view without a model.
    static QTableWidget* table() { return AsWidget<QTableWidget>(view()); }
    static QTableWidget* empty() { return AsWidget<QTableWidget>((*s_window)->empty); }
    // True only when the cell's whole visual rectangle lies inside the viewport, so a half-clipped
    // cell counts as not shown. With 10 rows in a view 150 high, row 9 starts out not shown.
    static bool CellShown(int row, int column)
    {
        return CallOnGuiThread([row, column] {
            return view()->viewport()->rect().contains(view()->visualRect(view()->model()->index(row, column)));
        });
    }

    static std::unique_ptr<CShownWindow<TableWindow>> s_window;
    CComPtr<IrkQtTableViewHelper> m_helper;
    CComPtr<IrkQtBaseItemsWidgetHelper> m_items;
};
std::unique_ptr<CShownWindow<TableWindow>> TableView::s_window;

// Rows through the table interface, columns as the item count; a table without a model has neither.
TEST_F(TableView, CountsRowsAndColumns)
{
    const struct {
        const char* name;
        QTableWidget* table;
        int rows, columns;
    } tables[] = {{"10 x 3", table(), 10, 3}, {"no model", empty(), 0, 0}};
    for (const auto& t : tables) {
        int rows = -1, columns = -1;
        EXPECT_EQ(m_helper->GetRowCount(t.table, &rows), S_OK);
        EXPECT_EQ(m_items->GetItemCount(t.table, &columns), S_OK);
        EXPECT_EQ(rows, t.rows) << t.name;
        EXPECT_EQ(columns, t.columns) << t.name;
    }
    int count = -1;
    // A null table gives E_INVALIDARG and a null output E_POINTER. The refused calls leave count
    // at its seed of -1.
    EXPECT_EQ(m_helper->GetRowCount(nullptr, &count), E_INVALIDARG);
    EXPECT_EQ(m_helper->GetRowCount(table(), nullptr), E_POINTER);
    EXPECT_EQ(m_items->GetItemCount((*s_window)->table->viewport(), &count), E_INVALIDARG);  // not a table
    EXPECT_EQ(count, -1);
}

// Each write is the model's display data, made on the table's own thread; a cell outside the model or
// a table without one takes nothing.
TEST_F(TableView, CellTextsThroughTheModel)
{
    *(*s_window)->foreignChanges = 0;
    // Rows 10 and -1 and column 3 lie outside the 10 x 3 model, and the empty view has no model.
    // Their writes fail, yet reading the same cell still answers S_OK with no text.
    const struct {
        QTableWidget* table;
        int row, column;
        const char16_t* text;
        HRESULT result;
        const char* read;
    } rows[] = {
        {table(), 1, 1, u"typed", S_OK, "typed"},
        {table(), 0, 0, u"renamed", S_OK, "renamed"},
        {table(), 10, 0, u"beyond", E_FAIL, "(null)"},
        {table(), 0, 3, u"beyond", E_FAIL, "(null)"},
        {table(), -1, 0, u"beyond", E_FAIL, "(null)"},
        {empty(), 0, 0, u"nowhere", E_FAIL, "(null)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.row << ", " << row.column);
        EXPECT_EQ(m_helper->SetCellText(row.table, row.row, row.column, CComBSTR(row.text)), row.result);
        // Seeded so that a read which never writes its output would show up; each row expects the
        // read to replace it.
        BSTR text = UnsetText();
        EXPECT_EQ(m_helper->GetCellText(row.table, row.row, row.column, &text), S_OK);
        EXPECT_EQ(TakeText(text), row.read);
    }
    // Read straight from the model on the GUI thread, so this check does not rest on the helper's
    // own read.
    EXPECT_EQ(CallOnGuiThread([] { return view()->model()->index(1, 1).data(Qt::DisplayRole).toString(); }),
              QStringLiteral("typed"));
    // Still 0 means every dataChanged the writes caused was emitted on the GUI thread.
    EXPECT_EQ((*s_window)->foreignChanges->load(), 0);
    BSTR text = UnsetText();
    // BuildTable fills only column 0, so (4, 2) holds no data at all.
    EXPECT_EQ(m_helper->GetCellText(table(), 4, 2, &text), S_OK);  // an empty cell
    EXPECT_EQ(TakeText(text), "(null)");
}

// A section is named by its visual position; without a label the model's default, the 1-based number.
TEST_F(TableView, HeaderTextsByVisualPosition)
{
    // Moves logical section 0 (A) to visual position 2. Positions 0, 1 and 2 then show logical 1,
    // 2 and 0: B, the default 3, and A. The reverse move below restores the order for the other
    // tests.
    RunOnGuiThread([] { view()->horizontalHeader()->moveSection(0, 2); });  // shows B, 3, A
    // Row headers are not moved: row 3 shows its label R and row 0 the default 1. Column 7 and row
    // -1 do not exist, and the helper answers S_OK with no text for them.
    const struct {
        bool column;
        int section;
        const char* text;
    } rows[] = {{true, 0, "B"}, {true, 1, "3"}, {true, 2, "A"}, {false, 3, "R"}, {false, 0, "1"},
                {true, 7, "(null)"}, {false, -1, "(null)"}};
    for (const auto& row : rows) {
        BSTR text = UnsetText();
        EXPECT_EQ(row.column ? m_helper->GetColumnHeaderText(table(), row.section, &text)
                             : m_helper->GetRowHeaderText(table(), row.section, &text),
                  S_OK);
        EXPECT_EQ(TakeText(text), row.text) << (row.column ? "column " : "row ") << row.section;
    }
    RunOnGuiThread([] { view()->horizontalHeader()->moveSection(2, 0); });
    BSTR text = UnsetText();
    // The view without a model has no sections at all, and the answer is still S_OK with no text.
    EXPECT_EQ(m_helper->GetColumnHeaderText(empty(), 0, &text), S_OK);
    EXPECT_EQ(TakeText(text), "(null)");
}

// Cells in native-window coordinates; a header section lines up with its row or column of cells.
TEST_F(TableView, CellAndHeaderRectangles)
{
    // Reads one rectangle through the helper and expects S_OK, so the out-of-range cells below are
    // not failures.
    const auto cellRect = [this](int row, int column) {
        HelperRect rect;
        EXPECT_EQ(m_helper->GetCellRect(view(), row, column, &rect.x, &rect.y, &rect.width, &rect.height), S_OK)
            << row << ", " << column;
        return rect;
    };
    // The view's own rectangle for cell (2, 1) is in viewport coordinates. Mapping its corner into
    // the native window gives where the helper's rectangle must start, with the same size.
    const QRect expected = CallOnGuiThread([] { return view()->visualRect(view()->model()->index(2, 1)); });
    QPoint corner = expected.topLeft();
    MapToNativeWindow(view()->viewport(), corner);
    const HelperRect cell = cellRect(2, 1);
    EXPECT_EQ(cell, HelperRect::Of(QRect(corner, expected.size())));
    // Column -1 names the row's vertical header section. It shares the cell's y and ends at or
    // before the point where column 0 starts.
    const HelperRect rowHeader = cellRect(2, -1);
    EXPECT_EQ(rowHeader.y, cell.y);
    EXPECT_LE(rowHeader.x + rowHeader.width, cellRect(2, 0).x);
    // Row -1 names the column's horizontal header section, which shares the cell's x and ends
    // above row 0.
    const HelperRect columnHeader = cellRect(-1, 1);
    EXPECT_EQ(columnHeader.x, cell.x);
    EXPECT_LE(columnHeader.y + columnHeader.height, cellRect(0, 1).y);

    QPoint origin(0, 0);
    MapToNativeWindow(view()->viewport(), origin);
    // (-1, -1) is neither a cell nor a section. Like row 12 beyond the model, it answers S_OK with
    // a zero-sized rectangle at the viewport's origin.
    EXPECT_EQ(cellRect(-1, -1), (HelperRect{origin.x(), origin.y(), 0, 0}));  // no such cell
    EXPECT_EQ(cellRect(12, 1), (HelperRect{origin.x(), origin.y(), 0, 0}));

    HelperRect none;
    // Without a model the call fails and leaves all four outputs as HelperRect's defaults.
    EXPECT_EQ(m_helper->GetCellRect((*s_window)->empty, 1, 1, &none.x, &none.y, &none.width, &none.height), E_FAIL);
    EXPECT_EQ(none, HelperRect());
}

// Each scroll starts from SetUp's position at the top, and scrolling must move the view without
// selecting anything.
TEST_F(TableView, ScrollsACellIntoView)
{
    ASSERT_FALSE(CellShown(9, 2));
    EXPECT_EQ(m_helper->ScrollToCell(table(), 9, 2), S_OK);
    EXPECT_TRUE(CellShown(9, 2));
    // Bringing row 9 into view pushes row 0 out, so the next call has something to do.
    EXPECT_FALSE(CellShown(0, 0));
    EXPECT_EQ(m_helper->ScrollToCell(table(), -1, -1), S_OK);  // cell (0, 0)
    EXPECT_TRUE(CellShown(0, 0));
    EXPECT_EQ(m_helper->ScrollToCell(table(), 8, -1), S_OK);  // the row's first cell
    EXPECT_TRUE(CellShown(8, 0));
    // Row 10 and column 3 are beyond the model, and the empty view has no model; each gives
    // E_FAIL.
    const struct {
        QTableWidget* table;
        int row, column;
    } outside[] = {{table(), 10, 0}, {table(), 0, 3}, {empty(), 0, 0}};
    for (const auto& cell : outside)
        EXPECT_EQ(m_helper->ScrollToCell(cell.table, cell.row, cell.column), E_FAIL) << cell.row << ", " << cell.column;
    EXPECT_EQ(CallOnGuiThread([] { return view()->selectionModel()->selectedIndexes().size(); }), 0);
}

TEST_F(TableView, SelectAllAndViewPorts)
{
    // VARIANT_TRUE selects every cell: 10 rows by 3 columns give 30 indexes.
    EXPECT_EQ(m_items->SelectAll(table(), VARIANT_TRUE), S_OK);
    EXPECT_EQ(CallOnGuiThread([] { return view()->selectionModel()->selectedIndexes().size(); }), 30);
    EXPECT_EQ(m_items->SelectAll(table(), 1), S_OK);  // only VARIANT_TRUE selects
    EXPECT_EQ(CallOnGuiThread([] { return view()->selectionModel()->selectedIndexes().size(); }), 0);

    const CComPtr<IrkQtViewPortProviderHelper> ports = QueryHelper<IrkQtViewPortProviderHelper>(m_helper);
    // The view-port kinds are 0 for the cells' viewport, 1 for the vertical header's and 2 for the
    // horizontal header's.
    const std::pair<int, QWidget*> kinds[] = {{0, view()->viewport()},
                                              {1, view()->verticalHeader()->viewport()},
                                              {2, view()->horizontalHeader()->viewport()}};
    for (const auto& kind : kinds) {
        QWidget* viewport = nullptr;
        EXPECT_EQ(ports->GetViewPort(view(), kind.first, &viewport), S_OK);
        EXPECT_EQ(viewport, kind.second) << "kind " << kind.first;
    }
    // Seeded non-null so that the refused kind 3 is seen to write null rather than leave the
    // output alone.
    QWidget* viewport = view();
    EXPECT_EQ(ports->GetViewPort(view(), 3, &viewport), E_INVALIDARG);
    EXPECT_EQ(viewport, nullptr);
}

// A left click at the centre of a helper's rectangle, as a host clicks it: the rectangle is measured from
// the frame corner of the native window that hosts the table, and the click goes to that window.
void ClickCentre(QWidget* control, const HelperRect& rect)
{
    // The helper's rectangle is relative to the window's frame corner, which GetWindowRect gives
    // in screen coordinates. Adding the two gives a screen point. For example, frame left 100 and
    // a rectangle at x 40, width 30 put the click at x 155.
    HWND window = nullptr;
    ASSERT_EQ(ProxySession().Widgets()->GetWindowHandle(control, &window), S_OK);
    RECT frame{};
    ASSERT_TRUE(GetWindowRect(window, &frame));
    const QPoint screen(frame.left + rect.x + rect.width / 2, frame.top + rect.y + rect.height / 2);
    // QWidget::find turns the handle back into its widget. The click goes to that widget's
    // QWindow, on the GUI thread, at the screen point mapped into the window.
    RunOnGuiThread([window, screen] {
        QWindow* target = QWidget::find(WId(window))->windowHandle();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFromGlobal(screen));
    });
}

// No helper call selects a row of a plain table: a click on the row's header section selects the whole
// row, a click on a cell that cell alone, or its row when the table selects whole rows.
TEST_F(TableView, TheHostSelectsRowsByClickingTheHelpersRectangles)
{
    // The rectangles come from the host's table widget helper, here asked about a plain view; no
    // selection call is made at all.
    const CComPtr<IrkQtTableWidgetHelper> hostHelper = HostHelper<IrkQtTableWidgetHelper>();
    using Cells = std::vector<std::pair<int, int>>;
    const struct {
        const char* what;
        int row, column;
        QAbstractItemView::SelectionBehavior behavior;
        Cells selected;
    } clicks[] = {
        {"the row's header section", 2, -1, QAbstractItemView::SelectItems, {{2, 0}, {2, 1}, {2, 2}}},
        {"a cell", 1, 1, QAbstractItemView::SelectItems, {{1, 1}}},
        {"a cell of a table that selects rows", 3, 1, QAbstractItemView::SelectRows, {{3, 0}, {3, 1}, {3, 2}}},
    };
    // Each case clears the selection and sets its behaviour first, since the cases share one view.
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.what);
        RunOnGuiThread([&] {
            view()->clearSelection();
            view()->setSelectionBehavior(click.behavior);
        });
        HelperRect rect;
        ASSERT_EQ(hostHelper->GetCellRect(view(), click.row, click.column, &rect.x, &rect.y, &rect.width,
                                          &rect.height), S_OK);
        ClickCentre(view(), rect);
        Cells selected = CallOnGuiThread([] {
            Cells cells;
            for (const QModelIndex& index : view()->selectionModel()->selectedIndexes())
                cells.emplace_back(index.row(), index.column());
            return cells;
        });
        // selectedIndexes has no set order, so both lists are compared sorted.
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, click.selected);
    }
    // Restores the default behaviour the other tests expect.
    RunOnGuiThread([] { view()->setSelectionBehavior(QAbstractItemView::SelectItems); });
}

// A view that was never shown has no native window. Every action the helper would perform on it
// fails with E_FAIL and changes nothing.
TEST(TableViewActions, ReportAChangeThatDidNotRun)
{
    QTableView* view = CallOnGuiThread([] {
        auto* hidden = new QTableView;  // never shown: no native window
        // The model is the view's child, so deleting the view at the end deletes it too.
        auto* model = new QStandardItemModel(2, 2, hidden);
        model->setItem(0, 0, new QStandardItem(QStringLiteral("old")));
        hidden->setModel(model);
        return hidden;
    });
    QTableWidget* table = AsWidget<QTableWidget>(view);
    const CComPtr<IrkQtTableViewHelper> helper = InProcessHelper<CrkQtTableViewHelper, IrkQtTableViewHelper>();
    HelperRect rect;
    EXPECT_EQ(helper->SetCellText(table, 0, 0, CComBSTR(u"new")), E_FAIL);
    EXPECT_EQ(helper->ScrollToCell(table, 1, 1), E_FAIL);
    EXPECT_EQ(QueryHelper<IrkQtBaseItemsWidgetHelper>(helper)->SelectAll(table, VARIANT_TRUE), E_FAIL);
    EXPECT_EQ(helper->GetCellRect(view, 1, 1, &rect.x, &rect.y, &rect.width, &rect.height), E_FAIL);
    // The failed rectangle call leaves the outputs at their defaults.
    EXPECT_EQ(rect, HelperRect());
    EXPECT_EQ(CallOnGuiThread([view] { return view->model()->index(0, 0).data().toString(); }),
              QStringLiteral("old"));
    RunOnGuiThread([view] { delete view; });
}

}  // namespace
