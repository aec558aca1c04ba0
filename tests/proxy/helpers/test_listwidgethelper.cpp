// The list widget helper through the loaded library, from the host's thread, against a shown list of
// 100 items whose texts repeat.
#include <atomic>
#include <memory>

#include <QListWidget>
#include <QThread>

#include "support/helper_test.h"
#include "qtutils/nativewindow.h"

namespace test_listwidgethelper {

using ATL::CComPtr;

struct ListWindow {
    QListWidget* list;
    // Both counters are shared with the slot lambda, which adds one to exactly one of them per
    // itemSelectionChanged.
    std::shared_ptr<std::atomic<int>> selectionSignals;    // itemSelectionChanged on the GUI thread
    std::shared_ptr<std::atomic<int>> foreignSignals;      // ... on any other thread
};

ListWindow BuildList(QWidget* window)
{
    ListWindow w{};
    w.list = new QListWidget(window);
    // 100 rows with texts i % 50, so row 57 reads "item 7" and row 3 reads "item 3".
    for (int i = 0; i < 100; ++i)
        w.list->addItem(QStringLiteral("item %1").arg(i % 50));  // every text twice
    w.list->setGeometry(10, 10, 200, 150);
    w.list->setSelectionMode(QAbstractItemView::MultiSelection);
    // NoUpdate makes row 7 current without selecting it, so each test starts with a current row
    // and an empty selection.
    w.list->setCurrentRow(7, QItemSelectionModel::NoUpdate);
    w.selectionSignals = std::make_shared<std::atomic<int>>(0);
    w.foreignSignals = std::make_shared<std::atomic<int>>(0);
    auto onGui = w.selectionSignals, elsewhere = w.foreignSignals;
    // DirectConnection runs the slot on the emitting thread, so the thread it sees is the thread
    // that changed the selection.
    QObject::connect(w.list, &QListWidget::itemSelectionChanged, w.list, [onGui, elsewhere] {
        ++*(QThread::currentThread() == QCoreApplication::instance()->thread() ? onGui : elsewhere);
    }, Qt::DirectConnection);
    return w;
}

class ListHelper : public testing::Test {
protected:
    // The window is shared across the suite; SetUp clears the selection and scrolls to the top
    // before each test.
    static void SetUpTestSuite() { s_window = std::make_unique<CShownWindow<ListWindow>>(BuildList); }
    static void TearDownTestSuite() { s_window.reset(); }
    void SetUp() override
    {
        m_helper = HostHelper<IrkQtListWidgetHelper>();
        ASSERT_TRUE(m_helper);
        RunOnGuiThread([] {
            list()->clearSelection();
            list()->scrollToTop();
        });
    }
    static QListWidget* list() { return (*s_window)->list; }
    static std::vector<LONG> SelectedRows(IrkQtListWidgetHelper* helper)
    {
        VARIANT rows;
        rows.vt = VT_EMPTY;
        EXPECT_EQ(helper->GetSelectedRows(list(), &rows), S_OK);
        return TakeRows(rows);
    }
    // Whether the whole of the row's rectangle lies inside the list's view port.
    static bool RowShown(int row)
    {
        return CallOnGuiThread([row] {
            return list()->viewport()->rect().contains(list()->visualItemRect(list()->item(row)));
        });
    }

    static std::unique_ptr<CShownWindow<ListWindow>> s_window;
    CComPtr<IrkQtListWidgetHelper> m_helper;
};
std::unique_ptr<CShownWindow<ListWindow>> ListHelper::s_window;

TEST_F(ListHelper, ScrollsAnItemIntoViewWithoutSelectingIt)
{
    // At the top of a 150-pixel-high list, row 80 lies out of view.
    ASSERT_FALSE(RowShown(80));
    EXPECT_EQ(m_helper->ScrollToItem(list(), 80), S_OK);
    EXPECT_TRUE(RowShown(80));
    EXPECT_FALSE(RowShown(0));
    EXPECT_EQ(m_helper->ScrollToItem(list(), -1), S_OK);  // the first row, through the model
    EXPECT_TRUE(RowShown(0));
    EXPECT_EQ(SelectedRows(m_helper), std::vector<LONG>{});
    // Row 100 is one past the end, so nothing moves and row 0 stays in view.
    EXPECT_EQ(m_helper->ScrollToItem(list(), 100), S_OK);  // no such row: nothing to scroll to
    EXPECT_TRUE(RowShown(0));
}

// Rows come back in the order they were selected; each change reaches the list on its own thread.
TEST_F(ListHelper, SelectsAndDeselectsOneRowAtATime)
{
    *(*s_window)->selectionSignals = 0;
    *(*s_window)->foreignSignals = 0;
    EXPECT_EQ(m_helper->SetItemSelected(list(), 4, VARIANT_TRUE), S_OK);
    EXPECT_EQ(m_helper->SetItemSelected(list(), 1, VARIANT_TRUE), S_OK);
    EXPECT_EQ(SelectedRows(m_helper), (std::vector<LONG>{4, 1}));
    EXPECT_EQ(m_helper->SetItemSelected(list(), 4, 1), S_OK);  // only VARIANT_TRUE selects
    EXPECT_EQ(SelectedRows(m_helper), std::vector<LONG>{1});
    // Three changes (select 4, select 1, deselect 4) give three itemSelectionChanged signals, all
    // on the GUI thread.
    EXPECT_EQ((*s_window)->selectionSignals->load(), 3);
    EXPECT_EQ((*s_window)->foreignSignals->load(), 0);
    // Reads the item itself on the GUI thread to confirm that row 4 is deselected in the list, not
    // just in the helper's answer.
    EXPECT_EQ(CallOnGuiThread([] { return list()->item(4)->isSelected(); }), false);

    const struct {
        int row;
        VARIANT_BOOL selected;
    } rows[] = {{1, VARIANT_TRUE}, {4, VARIANT_FALSE}, {0, VARIANT_FALSE}, {100, VARIANT_FALSE}, {-1, VARIANT_FALSE}};
    for (const auto& row : rows) {
        // 7 is neither VARIANT_TRUE nor VARIANT_FALSE, so a missing answer shows up.
        VARIANT_BOOL selected = 7;
        EXPECT_EQ(m_helper->IsItemSelected(list(), row.row, &selected), S_OK);
        EXPECT_EQ(selected, row.selected) << "row " << row.row;
    }
    int current = -5;
    EXPECT_EQ(m_helper->GetCurrentRow(list(), &current), S_OK);
    EXPECT_EQ(current, 7);  // selecting does not move the current item
    // Row 100 is past the last row (99), so selecting it fails.
    EXPECT_EQ(m_helper->SetItemSelected(list(), 100, VARIANT_TRUE), E_FAIL);
}

TEST_F(ListHelper, SelectsAllOrClears)
{
    // Asks the same helper object for its base items interface.
    const CComQIPtr<IrkQtBaseItemsWidgetHelper> items(m_helper);
    ASSERT_TRUE(items);
    int count = 0, mode = -5;
    EXPECT_EQ(items->GetItemCount(list(), &count), S_OK);
    EXPECT_EQ(count, 100);
    EXPECT_EQ(items->GetSelectionMode(list(), &mode), S_OK);
    EXPECT_EQ(mode, 3);  // multi selection

    EXPECT_EQ(items->SelectAll(list(), VARIANT_TRUE), S_OK);
    EXPECT_EQ(SelectedRows(m_helper).size(), 100u);
    EXPECT_EQ(items->SelectAll(list(), 1), S_OK);  // only VARIANT_TRUE selects
    EXPECT_EQ(SelectedRows(m_helper).size(), 0u);

    // In SingleSelection mode Qt's selectAll selects nothing, so SelectAll still answers S_OK
    // while the selection stays empty.
    RunOnGuiThread([] { list()->setSelectionMode(QAbstractItemView::SingleSelection); });
    EXPECT_EQ(items->SelectAll(list(), VARIANT_TRUE), S_OK);  // the list's own rules decide
    EXPECT_EQ(SelectedRows(m_helper).size(), 0u);
    EXPECT_EQ(items->GetSelectionMode(list(), &mode), S_OK);
    EXPECT_EQ(mode, 0);
    // Restores multi selection because the window and its list are shared with the suite's later
    // tests.
    RunOnGuiThread([] { list()->setSelectionMode(QAbstractItemView::MultiSelection); });
}

TEST_F(ListHelper, TextsAndRectangles)
{
    BSTR text = nullptr;
    EXPECT_EQ(m_helper->GetItemText(list(), 57, &text), S_OK);
    EXPECT_EQ(TakeText(text), "item 7");
    EXPECT_EQ(m_helper->GetItemText(list(), 100, &text), S_OK);
    // Row 100 has no item, so the helper returns S_OK and leaves the BSTR null.
    EXPECT_EQ(text, nullptr);

    // The expected rectangle is Qt's item rectangle with its top-left corner mapped from the view
    // port into the native window; the size stays as it is.
    const QRect rect = CallOnGuiThread([] { return list()->visualItemRect(list()->item(2)); });
    QPoint corner = rect.topLeft();
    MapToNativeWindow(list()->viewport(), corner);
    int x = -1, y = -1, width = -1, height = -1;
    EXPECT_EQ(m_helper->GetItemRect(list(), 2, &x, &y, &width, &height), S_OK);
    EXPECT_EQ(QRect(x, y, width, height), QRect(corner, rect.size()));
    EXPECT_EQ(m_helper->GetItemRect(list(), 100, &x, &y, &width, &height), S_OK);  // no item, no mapping
    EXPECT_EQ(QRect(x, y, width, height), QRect(0, 0, 0, 0));

    const CComQIPtr<IrkQtViewPortProviderHelper> ports(m_helper);
    QWidget* viewport = nullptr;
    EXPECT_EQ(ports->GetViewPort(list(), 0, &viewport), S_OK);
    EXPECT_EQ(viewport, list()->viewport());
    // Only index 0 names a view port; for 1 the call fails and still sets the out-value to
    // nullptr.
    EXPECT_EQ(ports->GetViewPort(list(), 1, &viewport), E_INVALIDARG);
    EXPECT_EQ(viewport, nullptr);
}

// A row without an item answers S_OK with the null rectangle, left in view-port coordinates: it is not
// moved into the window as an item's rectangle is.
TEST_F(ListHelper, RowsWithoutAnItemGiveTheNullRectangle)
{
    // Rows past the end and negative rows alike have no item, so -1 here gives the null rectangle
    // even though ScrollToItem treats -1 as the first row.
    for (int row : {100, 1000, -1, -2}) {
        HelperRect rect;
        EXPECT_EQ(m_helper->GetItemRect(list(), row, &rect.x, &rect.y, &rect.width, &rect.height), S_OK) << row;
        EXPECT_EQ(rect, (HelperRect{0, 0, 0, 0})) << row;
    }
}

// The view interface is the same object with the same members.
TEST_F(ListHelper, ViewInterfaceAnswersTheSame)
{
    const CComQIPtr<IrkQtListViewHelper> view(m_helper);
    ASSERT_TRUE(view);
    BSTR text = nullptr;
    EXPECT_EQ(view->GetItemText(list(), 3, &text), S_OK);
    EXPECT_EQ(TakeText(text), "item 3");
}

// A list widget that was never shown has no native window, so each action fails.
TEST(ListHelperActions, ReportAChangeThatDidNotRun)
{
    QListWidget* list = CallOnGuiThread([] {
        auto* hidden = new QListWidget;  // never shown: no native window
        hidden->addItems({QStringLiteral("a"), QStringLiteral("b")});
        return hidden;
    });
    const CComPtr<IrkQtListWidgetHelper> helper = HostHelper<IrkQtListWidgetHelper>();
    const CComQIPtr<IrkQtBaseItemsWidgetHelper> items(helper);
    // Every value starts at 5, so the rectangle check shows that the failed call wrote nothing.
    int x = 5, y = 5, width = 5, height = 5;
    EXPECT_EQ(helper->SetItemSelected(list, 1, VARIANT_TRUE), E_FAIL);
    EXPECT_EQ(helper->ScrollToItem(list, 1), E_FAIL);
    EXPECT_EQ(items->SelectAll(list, VARIANT_TRUE), E_FAIL);
    EXPECT_EQ(helper->GetItemRect(list, 1, &x, &y, &width, &height), E_FAIL);
    EXPECT_EQ(QRect(x, y, width, height), QRect(5, 5, 5, 5));
    // The failed calls left no item selected.
    EXPECT_EQ(CallOnGuiThread([list] { return list->selectedItems().size(); }), 0);
    RunOnGuiThread([list] { delete list; });
}

}  // namespace
