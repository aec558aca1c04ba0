// The list view helper, made in-process, on a shown plain list view over an item model whose second
// column the list shows; calls from the host's thread.
#include <atomic>
#include <functional>
#include <memory>
#include <set>

#include <QListView>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>

#include "support/helper_test.h"
#include "helpers/itemviewhelpers.h"

namespace test_listviewhelper {

using ATL::CComPtr;

// Thirty rows do not all fit in the 150-pixel-high list, which the scrolling test relies on: it
// asserts that row 25 starts out of view.
constexpr int kRows = 30;

struct ListWindow {
    QListView* list;       // shows column 1 of 30 rows; the texts repeat
    QListView* empty;      // no model
    // Shared with the slot lambda, so the counter stays alive for as long as the connection holds
    // its copy.
    std::shared_ptr<std::atomic<int>> foreignSignals;  // selectionChanged away from the GUI thread
};

ListWindow BuildList(QWidget* window)
{
    ListWindow w{};
    // Column 0 holds texts the list never shows. Column 1 repeats "row 0" to "row 14" twice, so
    // row 16 reads "row 1" (16 % 15) and row 29 reads "row 14".
    auto* model = new QStandardItemModel(kRows, 2, window);
    for (int row = 0; row < kRows; ++row) {
        model->setItem(row, 0, new QStandardItem(QStringLiteral("hidden %1").arg(row)));
        model->setItem(row, 1, new QStandardItem(QStringLiteral("row %1").arg(row % 15)));
    }
    w.list = new QListView(window);
    w.list->setModel(model);
    // The list shows column 1, so the helper's texts, rectangles and selection must use that
    // column and not column 0.
    w.list->setModelColumn(1);
    w.list->setGeometry(10, 10, 200, 150);
    w.list->setSelectionMode(QAbstractItemView::MultiSelection);
    w.empty = new QListView(window);
    w.empty->setGeometry(220, 10, 100, 100);
    w.foreignSignals = std::make_shared<std::atomic<int>>(0);
    auto foreign = w.foreignSignals;
    // DirectConnection runs the slot on the thread that emits, so a selection change made away
    // from the GUI thread is counted there.
    QObject::connect(w.list->selectionModel(), &QItemSelectionModel::selectionChanged, w.list, [foreign] {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++*foreign;
    }, Qt::DirectConnection);
    return w;
}

class ListView : public testing::Test {
protected:
    // One window serves the whole suite, so each SetUp clears the selection and scrolls to the top
    // to undo what earlier tests left.
    static void SetUpTestSuite() { s_window = std::make_unique<CShownWindow<ListWindow>>(BuildList); }
    static void TearDownTestSuite() { s_window.reset(); }
    void SetUp() override
    {
        m_helper = InProcessHelper<CrkQtListViewHelper, IrkQtListViewHelper>();
        ASSERT_TRUE(m_helper);
        // The same helper object, asked for its base items interface, which holds the count,
        // select-all and selection-mode calls.
        m_items = QueryHelper<IrkQtBaseItemsWidgetHelper>(m_helper);
        ASSERT_TRUE(m_items);
        RunOnGuiThread([] {
            view()->clearSelection();
            view()->scrollToTop();
        });
    }
    static QListView* view() { return (*s_window)->list; }
    // The helper's interface takes a QListWidget*, so the plain list view is handed over under
    // that type.
    static QListWidget* list() { return AsWidget<QListWidget>(view()); }
    static QListWidget* empty() { return AsWidget<QListWidget>((*s_window)->empty); }
    // Starts the VARIANT as VT_EMPTY before the call; TakeRows turns the answer into a vector in
    // the order the helper returned it.
    std::vector<LONG> SelectedRows(QListWidget* list)
    {
        VARIANT rows;
        rows.vt = VT_EMPTY;
        EXPECT_EQ(m_helper->GetSelectedRows(list, &rows), S_OK);
        return TakeRows(rows);
    }
    // True only if the whole rectangle of the row's column 1 index, the shown column, lies inside
    // the view port.
    static bool RowShown(int row)
    {
        return CallOnGuiThread([row] {
            return view()->viewport()->rect().contains(view()->visualRect(view()->model()->index(row, 1)));
        });
    }

    static std::unique_ptr<CShownWindow<ListWindow>> s_window;
    CComPtr<IrkQtListViewHelper> m_helper;
    CComPtr<IrkQtBaseItemsWidgetHelper> m_items;
};
std::unique_ptr<CShownWindow<ListWindow>> ListView::s_window;

TEST_F(ListView, RowsAndTextsOfTheShownColumn)
{
    int count = -1;
    EXPECT_EQ(m_items->GetItemCount(list(), &count), S_OK);
    EXPECT_EQ(count, kRows);
    const struct {
        int row;
        const char* text;
    } rows[] = {{0, "row 0"}, {16, "row 1"}, {29, "row 14"}, {30, "(null)"}, {-1, "(null)"}};
    for (const auto& row : rows) {
        BSTR text = UnsetText();
        EXPECT_EQ(m_helper->GetItemText(list(), row.row, &text), S_OK);
        EXPECT_EQ(TakeText(text), row.text) << "row " << row.row;
    }
}

// Rows come back in the order they were selected; each change reaches the list on its own thread and
// leaves the current row alone.
TEST_F(ListView, SelectsAndDeselectsOneRowAtATime)
{
    // Row 7 becomes current, and the selection is then cleared so nothing starts out selected. The
    // final check then shows that selecting rows left the current row at 7.
    RunOnGuiThread([] { view()->setCurrentIndex(view()->model()->index(7, 1)); });
    RunOnGuiThread([] { view()->clearSelection(); });
    *(*s_window)->foreignSignals = 0;
    EXPECT_EQ(m_helper->SetItemSelected(list(), 4, VARIANT_TRUE), S_OK);
    EXPECT_EQ(m_helper->SetItemSelected(list(), 1, VARIANT_TRUE), S_OK);
    EXPECT_EQ(SelectedRows(list()), (std::vector<LONG>{4, 1}));
    // 1 is true in C but is not VARIANT_TRUE (-1), so this call deselects row 4 and leaves only
    // row 1.
    EXPECT_EQ(m_helper->SetItemSelected(list(), 4, 1), S_OK);  // only VARIANT_TRUE selects
    EXPECT_EQ(SelectedRows(list()), std::vector<LONG>{1});
    // Row 30 is one past the last row, so the call fails; the selection stays {1}.
    EXPECT_EQ(m_helper->SetItemSelected(list(), kRows, VARIANT_TRUE), E_FAIL);
    // No selectionChanged came from another thread, so every change the helper made ran on the GUI
    // thread.
    EXPECT_EQ((*s_window)->foreignSignals->load(), 0);

    const struct {
        int row;
        VARIANT_BOOL selected;
    } rows[] = {{1, VARIANT_TRUE}, {4, VARIANT_FALSE}, {0, VARIANT_FALSE}, {kRows, VARIANT_FALSE}, {-1, VARIANT_FALSE}};
    for (const auto& row : rows) {
        // 7 is neither VARIANT_TRUE nor VARIANT_FALSE, so a helper that writes nothing fails the
        // check.
        VARIANT_BOOL selected = 7;
        EXPECT_EQ(m_helper->IsItemSelected(list(), row.row, &selected), S_OK);
        EXPECT_EQ(selected, row.selected) << "row " << row.row;
    }
    int current = -5;
    EXPECT_EQ(m_helper->GetCurrentRow(list(), &current), S_OK);
    EXPECT_EQ(current, 7);
}

TEST_F(ListView, SelectsAllOrClears)
{
    EXPECT_EQ(m_items->SelectAll(list(), VARIANT_TRUE), S_OK);
    const std::vector<LONG> all = SelectedRows(list());
    // Counts distinct rows through a set, so all 30 must be present whatever order they come back
    // in.
    EXPECT_EQ(std::set<LONG>(all.begin(), all.end()).size(), size_t(kRows));
    VARIANT_BOOL selected = VARIANT_FALSE;
    EXPECT_EQ(m_helper->IsItemSelected(list(), kRows - 1, &selected), S_OK);
    EXPECT_EQ(selected, VARIANT_TRUE);
    EXPECT_EQ(m_items->SelectAll(list(), 1), S_OK);  // only VARIANT_TRUE selects
    EXPECT_EQ(SelectedRows(list()), std::vector<LONG>{});
    int mode = -5;
    EXPECT_EQ(m_items->GetSelectionMode(list(), &mode), S_OK);
    // The helper's own numbering: Qt's MultiSelection enum value is 2, and the list widget test
    // reads 0 for single selection.
    EXPECT_EQ(mode, 3);  // multi selection
}

TEST_F(ListView, ScrollsARowIntoViewWithoutSelectingIt)
{
    // SetUp scrolled to the top, so row 25 must start below the visible area.
    ASSERT_FALSE(RowShown(25));
    EXPECT_EQ(m_helper->ScrollToItem(list(), 25), S_OK);
    EXPECT_TRUE(RowShown(25));
    // Bringing row 25 into view pushes row 0 out, which the next scroll undoes.
    EXPECT_FALSE(RowShown(0));
    EXPECT_EQ(m_helper->ScrollToItem(list(), -1), S_OK);  // the first row
    EXPECT_TRUE(RowShown(0));
    // Past the end the list keeps its position, so row 0 is still shown.
    EXPECT_EQ(m_helper->ScrollToItem(list(), kRows), S_OK);  // no such row: nothing to scroll to
    EXPECT_TRUE(RowShown(0));
    // None of the scrolls selected a row.
    EXPECT_EQ(SelectedRows(list()), std::vector<LONG>{});
}

// The list lays the rows out; the helper reports them in view-port coordinates.
TEST_F(ListView, RectanglesAndViewPort)
{
    // For row 30 the model index is invalid, and Qt's visualRect gives an empty rectangle, which
    // the helper must match.
    for (int row : {0, 2, kRows}) {
        const QRect expected =
            CallOnGuiThread([row] { return view()->visualRect(view()->model()->index(row, 1)); });
        HelperRect rect;
        // The list view helper reports visualRect unchanged, in view-port coordinates, whereas the
        // list widget helper maps an item's corner into the native window.
        EXPECT_EQ(m_helper->GetItemRect(list(), row, &rect.x, &rect.y, &rect.width, &rect.height), S_OK);
        EXPECT_EQ(rect, HelperRect::Of(expected)) << "row " << row;
    }
    HelperRect beyond;
    EXPECT_EQ(m_helper->GetItemRect(list(), kRows, &beyond.x, &beyond.y, &beyond.width, &beyond.height), S_OK);
    EXPECT_EQ(beyond, (HelperRect{0, 0, 0, 0}));

    const CComPtr<IrkQtViewPortProviderHelper> ports = QueryHelper<IrkQtViewPortProviderHelper>(m_helper);
    QWidget* viewport = nullptr;
    EXPECT_EQ(ports->GetViewPort(list(), 0, &viewport), S_OK);
    EXPECT_EQ(viewport, view()->viewport());
    // Only index 0 names a view port. Index 1 is refused, and the out-value is still set to
    // nullptr.
    EXPECT_EQ(ports->GetViewPort(list(), 1, &viewport), E_INVALIDARG);
    EXPECT_EQ(viewport, nullptr);
}

// A list without a model has no rows: counts and reads answer empty, actions on a row fail.
TEST_F(ListView, WithoutAModel)
{
    // Starting values -1 and -5 differ from the expected 0 and -1, so both answers must be
    // written.
    int count = -1, current = -5;
    EXPECT_EQ(m_items->GetItemCount(empty(), &count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m_helper->GetCurrentRow(empty(), &current), S_OK);
    EXPECT_EQ(current, -1);
    EXPECT_EQ(SelectedRows(empty()), std::vector<LONG>{});
    BSTR text = UnsetText();
    EXPECT_EQ(m_helper->GetItemText(empty(), 0, &text), S_OK);
    EXPECT_EQ(TakeText(text), "(null)");
    VARIANT_BOOL selected = 7;
    EXPECT_EQ(m_helper->IsItemSelected(empty(), 0, &selected), S_OK);
    EXPECT_EQ(selected, VARIANT_FALSE);
    HelperRect rect;
    // Without a model there is no rectangle: the call fails and rect keeps its default value.
    EXPECT_EQ(m_helper->GetItemRect(empty(), 0, &rect.x, &rect.y, &rect.width, &rect.height), E_FAIL);
    EXPECT_EQ(rect, HelperRect());
    // Actions on a row fail without a model, while the reads above succeed with empty answers.
    EXPECT_EQ(m_helper->SetItemSelected(empty(), 0, VARIANT_TRUE), E_FAIL);
    EXPECT_EQ(m_helper->ScrollToItem(empty(), 0), E_FAIL);
}

// A null list, a control of another class or a null out-parameter never reaches Qt.
TEST_F(ListView, RefusesBadArguments)
{
    // Made on the GUI thread with no parent and never shown; it serves only as an object of the
    // wrong class and is deleted on the GUI thread at the end.
    QTableView* table = CallOnGuiThread([] { return new QTableView; });
    int number = 0;
    VARIANT_BOOL flag = 0;
    BSTR text = nullptr;
    VARIANT rows;
    rows.vt = VT_EMPTY;
    IrkQtListViewHelper* h = m_helper;
    IrkQtBaseItemsWidgetHelper* items = m_items;
    const struct {
        const char* name;
        std::function<HRESULT(QListWidget*)> call;
        // Null for the two actions that have no out-parameter; the loop skips the null-out check
        // for them.
        std::function<HRESULT()> nullOut;
    } calls[] = {
        {"GetSelectedRows", [&](QListWidget* l) { return h->GetSelectedRows(l, &rows); },
         [&] { return h->GetSelectedRows(list(), nullptr); }},
        {"IsItemSelected", [&](QListWidget* l) { return h->IsItemSelected(l, 0, &flag); },
         [&] { return h->IsItemSelected(list(), 0, nullptr); }},
        {"GetItemText", [&](QListWidget* l) { return h->GetItemText(l, 0, &text); },
         [&] { return h->GetItemText(list(), 0, nullptr); }},
        {"GetItemRect", [&](QListWidget* l) { return h->GetItemRect(l, 0, &number, &number, &number, &number); },
         [&] { return h->GetItemRect(list(), 0, &number, nullptr, &number, &number); }},
        {"GetCurrentRow", [&](QListWidget* l) { return h->GetCurrentRow(l, &number); },
         [&] { return h->GetCurrentRow(list(), nullptr); }},
        {"GetItemCount", [&](QListWidget* l) { return items->GetItemCount(l, &number); },
         [&] { return items->GetItemCount(list(), nullptr); }},
        {"SetItemSelected", [&](QListWidget* l) { return h->SetItemSelected(l, 0, VARIANT_TRUE); }, nullptr},
        {"ScrollToItem", [&](QListWidget* l) { return h->ScrollToItem(l, 0); }, nullptr},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name);
        EXPECT_EQ(call.call(nullptr), E_INVALIDARG);
        // A QTableView passed as a list is refused by its class, not by a null check.
        EXPECT_EQ(call.call(AsWidget<QListWidget>(table)), E_INVALIDARG);
        if (call.nullOut) {
            EXPECT_EQ(call.nullOut(), E_POINTER);
        }
    }
    EXPECT_EQ(items->SelectAll(nullptr, VARIANT_TRUE), E_INVALIDARG);  // any item view will do
    // None of the refused calls changed the shown list's selection.
    EXPECT_EQ(SelectedRows(list()), std::vector<LONG>{});
    RunOnGuiThread([table] { delete table; });
}

// A list view that was never shown has no native window, and each action that changes it or
// measures it must answer E_FAIL.
TEST(ListViewActions, ReportAChangeThatDidNotRun)
{
    QListView* view = CallOnGuiThread([] {
        auto* hidden = new QListView;  // never shown: no native window
        auto* model = new QStandardItemModel(hidden);
        model->appendRow(new QStandardItem(QStringLiteral("a")));
        model->appendRow(new QStandardItem(QStringLiteral("b")));
        hidden->setModel(model);
        return hidden;
    });
    QListWidget* list = AsWidget<QListWidget>(view);
    const CComPtr<IrkQtListViewHelper> helper = InProcessHelper<CrkQtListViewHelper, IrkQtListViewHelper>();
    HelperRect rect;
    EXPECT_EQ(helper->SetItemSelected(list, 1, VARIANT_TRUE), E_FAIL);
    EXPECT_EQ(helper->ScrollToItem(list, 1), E_FAIL);
    EXPECT_EQ(QueryHelper<IrkQtBaseItemsWidgetHelper>(helper)->SelectAll(list, VARIANT_TRUE), E_FAIL);
    EXPECT_EQ(helper->GetItemRect(list, 1, &rect.x, &rect.y, &rect.width, &rect.height), E_FAIL);
    EXPECT_EQ(rect, HelperRect());
    // The failed calls left nothing selected, so no part of a change ran.
    EXPECT_EQ(CallOnGuiThread([view] { return view->selectionModel()->selectedIndexes().size(); }), 0);
    RunOnGuiThread([view] { delete view; });
}

}  // namespace
