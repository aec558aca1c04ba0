// Requests that the proxy queues to the GUI thread for a widget that the application deletes while the
// request waits: the host called while the widget was alive, the GUI thread deleted it before its event
// loop took the request. Every kind of request must then fail without touching the widget (the
// sanitizer runs of this program see any touch). The same for requests about an item or a model index
// of a view whose items the application removes while the request waits: the widget lives on, the item
// the host's thread found is gone.
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include <QAbstractScrollArea>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>

#include "events/rkqtevents.h"
#include "helpers/itemviewhelpers.h"
#include "hostmarkerevent.h"
#include "kernel.h"
#include "objectmodel/objectlistenercontroller.h"
#include "objectmodel/rkqtobjectmodel.h"
#include "support/helper_test.h"
#include "winuser.h"

namespace test_queuedcalls {

using ATL::CComPtr;
using ATL::CComVariant;

// The GUI thread's side. The host's marker holds the executor off the GUI thread (the thread runs on,
// but takes no request); a message hook sees the wake-up message that a queued request posts, makes the
// change (deletes the doomed widget, or removes its items) right there on the GUI thread, drops the
// marker and wakes the thread again, so that the executor now hands it the request made before the
// change.
std::atomic<const std::function<void()>*> g_change{nullptr};
std::unique_ptr<CHostMarkerEvent> g_marker;
DWORD g_guiThread = 0;

LRESULT ChangeOnWakeUp(int code, WPARAM wParam, LPARAM lParam)
{
    if (const std::function<void()>* change = g_change.exchange(nullptr)) {
        (*change)();
        g_marker.reset();
        PostThreadMessageW(g_guiThread, WM_NULL, 0, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

struct QueuedOutcome {
    HRESULT hr = S_OK;
    bool changedWhileWaiting = false;
};

// Runs call on a host thread while the GUI thread holds its requests, and has the GUI thread make the
// change once the call's first request is queued.
QueuedOutcome CallWhileChanged(const std::function<void()>& change, const std::function<HRESULT()>& call)
{
    g_guiThread = CallOnGuiThread([] { return GetCurrentThreadId(); });
    const HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, &ChangeOnWakeUp, nullptr, g_guiThread);
    EXPECT_NE(hook, nullptr);
    g_marker = std::make_unique<CHostMarkerEvent>(g_guiThread);
    EXPECT_TRUE(g_marker->IsValid());
    // Armed on the GUI thread after every message posted before: the next wake-up is the call's.
    RunOnGuiThread([&change] { g_change = &change; });
    std::future<HRESULT> result = std::async(std::launch::async, call);
    QueuedOutcome outcome;
    if (result.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "the call did not come back";
        RunOnGuiThread([] { g_marker.reset(); });
    }
    outcome.hr = result.get();
    UnhookWindowsHookEx(hook);
    RunOnGuiThread([&outcome] {
        // A call that queued nothing leaves the change unmade: made here, the case reports it.
        const std::function<void()>* left = g_change.exchange(nullptr);
        outcome.changedWhileWaiting = left == nullptr;
        if (left != nullptr)
            (*left)();
        g_marker.reset();
    });
    return outcome;
}

QueuedOutcome CallWhileDeleted(QObject* doomed, const std::function<HRESULT()>& call)
{
    return CallWhileChanged([doomed] { delete doomed; }, call);
}

template <class I>
CComPtr<I> Helper()
{
    CComPtr<I> helper = HostHelper<I>();
    EXPECT_TRUE(helper);
    return helper;
}

// One kind of request: the widget it is about (made on the GUI thread inside the shown window) and the
// host's call for it.
struct QueuedCase {
    const char* name;
    std::function<QWidget*(QWidget* window)> make;
    std::function<HRESULT(QWidget* widget)> call;
};

template <class W>
std::function<QWidget*(QWidget*)> Make(const std::function<void(W*)>& setup = {})
{
    return [setup](QWidget* window) -> QWidget* {
        auto* widget = new W(window);
        if (setup)
            setup(widget);
        widget->setGeometry(10, 10, 200, 120);
        widget->show();
        return widget;
    };
}

void ThreeItems(QListWidget* list) { list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}); }

const QueuedCase kCases[] = {
    {"line edit SetText", Make<QLineEdit>(),
     [](QWidget* w) { return Helper<IrkQtLineEditHelper>()->SetText(w, CComBSTR(u"new")); }},
    {"check box SetCheckState", Make<QCheckBox>(),
     [](QWidget* w) { return Helper<IrkQtCheckBoxHelper>()->SetCheckState(w, 2); }},
    {"calendar SetSelectedDate", Make<QCalendarWidget>(),
     [](QWidget* w) { return Helper<IrkQtCalendarWidgetHelper>()->SetSelectedDate(w, 45000.0); }},
    {"combo box SelectItem",
     Make<QComboBox>([](QComboBox* box) { box->addItems({QStringLiteral("one"), QStringLiteral("two")}); }),
     [](QWidget* w) { return Helper<IrkQtComboBoxHelper>()->SelectItem(static_cast<QComboBox*>(w), 1); }},
    {"combo box ShowPopup",
     Make<QComboBox>([](QComboBox* box) { box->addItems({QStringLiteral("one"), QStringLiteral("two")}); }),
     [](QWidget* w) { return Helper<IrkQtComboBoxHelper>()->ShowPopup(static_cast<QComboBox*>(w), VARIANT_TRUE); }},
    {"combo box GetItemCount", Make<QComboBox>(),
     [](QWidget* w) {
         int count = -1;
         return QueryHelper<IrkQtBaseItemsWidgetHelper>(Helper<IrkQtComboBoxHelper>())->GetItemCount(w, &count);
     }},
    {"spin box SetValue", Make<QSpinBox>(),
     [](QWidget* w) { return Helper<IrkQtSpinBoxHelper>()->SetValue(static_cast<QSpinBox*>(w), 5); }},
    {"spin box StepBy", Make<QSpinBox>(),
     [](QWidget* w) { return QueryHelper<IrkQtBaseSpinBoxHelper>(Helper<IrkQtSpinBoxHelper>())->StepBy(w, 1); }},
    {"double spin box SetValue", Make<QDoubleSpinBox>(),
     [](QWidget* w) { return Helper<IrkQtDoubleSpinBoxHelper>()->SetValue(static_cast<QDoubleSpinBox*>(w), 1.5); }},
    {"date-time edit SetDateTime", Make<QDateTimeEdit>(),
     [](QWidget* w) { return Helper<IrkQtDateTimeEditHelper>()->SetDateTime(static_cast<QDateTimeEdit*>(w), 45000.5); }},
    {"scroll area SetPosition",
     Make<QScrollArea>([](QScrollArea* area) {
         auto* content = new QWidget;
         content->resize(900, 900);
         area->setWidget(content);
     }),
     [](QWidget* w) {
         return Helper<IrkQtScrollAreaHelper>()->SetPosition(static_cast<QAbstractScrollArea*>(w), VARIANT_TRUE, 40);
     }},
    {"text edit SetText", Make<QTextEdit>(),
     [](QWidget* w) { return Helper<IrkQtTextEditHelper>()->SetText(static_cast<QTextEdit*>(w), CComBSTR(u"x")); }},
    {"list widget SetItemSelected", Make<QListWidget>(ThreeItems),
     [](QWidget* w) {
         return Helper<IrkQtListWidgetHelper>()->SetItemSelected(static_cast<QAbstractItemView*>(w), 1, VARIANT_TRUE);
     }},
    {"list widget GetItemRect", Make<QListWidget>(ThreeItems),
     [](QWidget* w) {
         int x = 0, y = 0, width = 0, height = 0;
         return Helper<IrkQtListWidgetHelper>()->GetItemRect(w, 1, &x, &y, &width, &height);
     }},
    {"list widget ScrollToItem", Make<QListWidget>(ThreeItems),
     [](QWidget* w) { return Helper<IrkQtListWidgetHelper>()->ScrollToItem(w, 2); }},
    {"list widget SelectAll", Make<QListWidget>(ThreeItems),
     [](QWidget* w) {
         return QueryHelper<IrkQtBaseItemsWidgetHelper>(Helper<IrkQtListWidgetHelper>())->SelectAll(w, VARIANT_TRUE);
     }},
    {"table widget SetCellText",
     Make<QTableWidget>([](QTableWidget* table) {
         table->setRowCount(2);
         table->setColumnCount(2);
     }),
     [](QWidget* w) {
         return Helper<IrkQtTableWidgetHelper>()->SetCellText(static_cast<QTableWidget*>(w), 1, 1, CComBSTR(u"c"));
     }},
    {"tree widget Expand",
     Make<QTreeWidget>([](QTreeWidget* tree) {
         auto* top = new QTreeWidgetItem(tree, {QStringLiteral("top")});
         new QTreeWidgetItem(top, {QStringLiteral("child")});
     }),
     [](QWidget* w) {
         int failed = -2;
         return Helper<IrkQtTreeWidgetHelper>()->Expand(static_cast<QTreeWidget*>(w), Path({CComVariant(0)}),
                                                         VARIANT_TRUE, &failed);
     }},
    {"tab widget GetTabRect",
     Make<QTabWidget>([](QTabWidget* tabs) {
         tabs->addTab(new QWidget, QStringLiteral("First"));
         tabs->addTab(new QWidget, QStringLiteral("Second"));
     }),
     [](QWidget* w) {
         int x = 0, y = 0, width = 0, height = 0;
         return Helper<IrkQtTabWidgetHelper>()->GetTabRect(static_cast<QTabWidget*>(w), 1, &x, &y, &width, &height);
     }},
    {"objects manager SetFocus", Make<QLineEdit>(),
     [](QWidget* w) { return ProxySession().Widgets()->SetFocus(w, VARIANT_TRUE); }},
    {"objects manager GetChildWidgets",
     Make<QWidget>([](QWidget* parent) { new QLineEdit(parent); }),
     [](QWidget* w) {
         CComVariant children;
         const LONG found = ProxySession().Widgets()->GetChildWidgets(w, &children);
         // The walk did not run: nothing found, nothing written.
         return found == 0 && children.vt == VT_EMPTY ? E_FAIL : S_OK;
     }},
    {"events notifier Subscribe", Make<QSpinBox>(),
     [](QWidget* w) {
         CComPtr<IrkQtEventsNotifier> notifier;
         ProxySession().Manager()->QueryInterface(__uuidof(IrkQtEventsNotifier), reinterpret_cast<void**>(&notifier));
         return notifier->Subscribe(w, &QtEventKind_SpinBox);
     }},
    {"object controller Attach", Make<QCheckBox>(),
     [](QWidget* w) {
         CComPtr<IUnknown> controller;
         return CreateListenerController(w, &controller);
     }},
    // A widget never shown has no window of its own: its request goes to the main widget's thread, and
    // still only runs while the widget itself exists.
    {"events notifier Subscribe, widget never shown",
     [](QWidget* window) -> QWidget* { return new QSpinBox(window); },
     [](QWidget* w) {
         CComPtr<IrkQtEventsNotifier> notifier;
         ProxySession().Manager()->QueryInterface(__uuidof(IrkQtEventsNotifier), reinterpret_cast<void**>(&notifier));
         return notifier->Subscribe(w, &QtEventKind_SpinBox);
     }},
};

TEST(QueuedCalls, FailWithoutTouchingAWidgetDeletedWhileTheyWaited)
{
    CShownWindow<int> window([](QWidget*) { return 0; });
    for (const QueuedCase& c : kCases) {
        SCOPED_TRACE(c.name);
        QWidget* widget = CallOnGuiThread([&] { return c.make(window.window()); });
        const QueuedOutcome outcome = CallWhileDeleted(widget, [&] { return c.call(widget); });
        EXPECT_TRUE(outcome.changedWhileWaiting);
        EXPECT_EQ(outcome.hr, E_FAIL);
    }
    // The notifier holds nothing for the widgets that went before their subscriptions were made.
    CComPtr<IrkQtEventsNotifier> notifier;
    ProxySession().Manager()->QueryInterface(__uuidof(IrkQtEventsNotifier), reinterpret_cast<void**>(&notifier));
    EXPECT_EQ(notifier->UnsubscribeAll(), S_OK);
}

// The same request for a widget that lives on runs as usual once the GUI thread takes it: the hold and
// the wake-up alone change nothing.
TEST(QueuedCalls, RunOnceTakenWhileTheWidgetLives)
{
    CShownWindow<QLineEdit*> window([](QWidget* parent) { return new QLineEdit(parent); });
    auto* bystander = CallOnGuiThread([&] { return new QObject; });
    QLineEdit* edit = *window;
    const QueuedOutcome outcome =
        CallWhileDeleted(bystander, [edit] { return Helper<IrkQtLineEditHelper>()->SetText(edit, CComBSTR(u"kept")); });
    EXPECT_TRUE(outcome.changedWhileWaiting);
    EXPECT_EQ(outcome.hr, S_OK);
    EXPECT_EQ(CallOnGuiThread([edit] { return edit->text().toStdString(); }), "kept");
}

// One kind of request about an item or a cell of a view: the view with its items (made on the GUI
// thread inside the shown window), what the application does to the items while the request waits (on
// the GUI thread; the view lives on) and the host's call. Where a call queues several requests, the
// items go while the first waits.
struct RemovedCase {
    const char* name;
    std::function<QWidget*(QWidget* window)> make;
    std::function<void(QWidget* widget)> remove;
    std::function<HRESULT(QWidget* widget)> call;
};

void TwoByTwoItems(QTableWidget* table)
{
    table->setRowCount(2);
    table->setColumnCount(2);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            table->setItem(row, column, new QTableWidgetItem(QStringLiteral("%1,%2").arg(row).arg(column)));
}

void TopWithChild(QTreeWidget* tree)
{
    auto* top = new QTreeWidgetItem(tree, {QStringLiteral("top")});
    new QTreeWidgetItem(top, {QStringLiteral("child")});
}

// Three rows of two columns, each first cell with two children; the view owns the model.
void StandardModel(QAbstractItemView* view)
{
    auto* model = new QStandardItemModel(3, 2, view);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column)
            model->setItem(row, column, new QStandardItem(QStringLiteral("%1,%2").arg(row).arg(column)));
        model->item(row, 0)->appendRow(new QStandardItem(QStringLiteral("child a")));
        model->item(row, 0)->appendRow(new QStandardItem(QStringLiteral("child b")));
    }
    view->setModel(model);
}

template <class W>
void Clear(QWidget* widget)
{
    static_cast<W*>(widget)->clear();
}

void ClearModel(QWidget* view)
{
    qobject_cast<QStandardItemModel*>(static_cast<QAbstractItemView*>(view)->model())->clear();
}

// The model-based helpers, for plain views, made in-process.
CComPtr<IrkQtListViewHelper> ListViewHelper()
{
    return InProcessHelper<CrkQtListViewHelper, IrkQtListViewHelper>();
}
CComPtr<IrkQtTableViewHelper> TableViewHelper()
{
    return InProcessHelper<CrkQtTableViewHelper, IrkQtTableViewHelper>();
}
CComPtr<IrkQtTreeViewHelper> TreeViewHelper()
{
    return InProcessHelper<CrkQtTreeViewHelper, IrkQtTreeViewHelper>();
}

QTreeWidget* Tree(QWidget* w) { return static_cast<QTreeWidget*>(w); }
QTreeWidget* TreeOfView(QWidget* w) { return AsWidget<QTreeWidget>(static_cast<QTreeView*>(w)); }

const RemovedCase kRemovedCases[] = {
    {"list widget GetItemRect", Make<QListWidget>(ThreeItems), Clear<QListWidget>,
     [](QWidget* w) {
         int x = 0, y = 0, width = 0, height = 0;
         return Helper<IrkQtListWidgetHelper>()->GetItemRect(w, 1, &x, &y, &width, &height);
     }},
    {"list widget ScrollToItem", Make<QListWidget>(ThreeItems), Clear<QListWidget>,
     [](QWidget* w) { return Helper<IrkQtListWidgetHelper>()->ScrollToItem(w, 2); }},
    {"list widget SetItemSelected", Make<QListWidget>(ThreeItems), Clear<QListWidget>,
     [](QWidget* w) {
         return Helper<IrkQtListWidgetHelper>()->SetItemSelected(static_cast<QAbstractItemView*>(w), 1, VARIANT_TRUE);
     }},
    {"table widget SetCellText", Make<QTableWidget>(TwoByTwoItems), Clear<QTableWidget>,
     [](QWidget* w) {
         return Helper<IrkQtTableWidgetHelper>()->SetCellText(static_cast<QTableWidget*>(w), 1, 1, CComBSTR(u"c"));
     }},
    {"table widget ScrollToCell", Make<QTableWidget>(TwoByTwoItems), Clear<QTableWidget>,
     [](QWidget* w) { return Helper<IrkQtTableWidgetHelper>()->ScrollToCell(w, 1, -1); }},
    // The tab bar's layout and its tab are looked up on the GUI thread, the tab's presence too.
    {"tab widget GetTabRect",
     Make<QTabWidget>([](QTabWidget* tabs) {
         tabs->addTab(new QWidget, QStringLiteral("First"));
         tabs->addTab(new QWidget, QStringLiteral("Second"));
     }),
     Clear<QTabWidget>,
     [](QWidget* w) {
         int x = 0, y = 0, width = 0, height = 0;
         return Helper<IrkQtTabWidgetHelper>()->GetTabRect(static_cast<QTabWidget*>(w), 1, &x, &y, &width, &height);
     }},
    {"tree widget Expand", Make<QTreeWidget>(TopWithChild), Clear<QTreeWidget>,
     [](QWidget* w) {
         int failed = -2;
         return Helper<IrkQtTreeWidgetHelper>()->Expand(Tree(w), Path({CComVariant(0)}), VARIANT_TRUE, &failed);
     }},
    {"tree widget GetItemRect", Make<QTreeWidget>(TopWithChild), Clear<QTreeWidget>,
     [](QWidget* w) {
         int x = 0, y = 0, width = 0, height = 0, failed = -2;
         return Helper<IrkQtTreeWidgetHelper>()->GetItemRect(Tree(w), Path({CComVariant(0)}), 0, &x, &y, &width,
                                                              &height, &failed);
     }},
    {"tree widget ScrollToItem", Make<QTreeWidget>(TopWithChild), Clear<QTreeWidget>,
     [](QWidget* w) {
         int failed = -2;
         return Helper<IrkQtTreeWidgetHelper>()->ScrollToItem(Tree(w), Path({CComVariant(0), CComVariant(0)}), 0,
                                                               &failed);
     }},
    // A tree that is not on screen is scrolled in one request.
    {"tree widget ScrollToItem, tree hidden",
     [](QWidget* window) {
         QWidget* tree = Make<QTreeWidget>(TopWithChild)(window);
         tree->hide();
         return tree;
     },
     Clear<QTreeWidget>,
     [](QWidget* w) {
         int failed = -2;
         return Helper<IrkQtTreeWidgetHelper>()->ScrollToItem(Tree(w), Path({CComVariant(0), CComVariant(0)}), 0,
                                                               &failed);
     }},
    // The first request switches the animation off; the item is gone for the next.
    {"tree widget EnsureItemVisible", Make<QTreeWidget>(TopWithChild), Clear<QTreeWidget>,
     [](QWidget* w) {
         int failed = -2;
         return Helper<IrkQtTreeWidgetHelper>()->EnsureItemVisible(Tree(w), Path({CComVariant(0)}), 0, &failed);
     }},
    // The first request fetches the popup list; the item is gone when the box is asked for it again (the
    // answer for a row that does not exist, E_FAIL too).
    {"combo box SelectItem",
     Make<QComboBox>([](QComboBox* box) { box->addItems({QStringLiteral("one"), QStringLiteral("two")}); }),
     Clear<QComboBox>,
     [](QWidget* w) { return Helper<IrkQtComboBoxHelper>()->SelectItem(static_cast<QComboBox*>(w), 1); }},
    {"list view GetItemRect", Make<QListView>(StandardModel), ClearModel,
     [](QWidget* w) {
         int x = 0, y = 0, width = 0, height = 0;
         return ListViewHelper()->GetItemRect(w, 1, &x, &y, &width, &height);
     }},
    {"list view SetItemSelected", Make<QListView>(StandardModel), ClearModel,
     [](QWidget* w) { return ListViewHelper()->SetItemSelected(static_cast<QAbstractItemView*>(w), 1, VARIANT_TRUE); }},
    {"list view ScrollToItem", Make<QListView>(StandardModel), ClearModel,
     [](QWidget* w) { return ListViewHelper()->ScrollToItem(w, 2); }},
    {"table view SetCellText", Make<QTableView>(StandardModel), ClearModel,
     [](QWidget* w) {
         return TableViewHelper()->SetCellText(AsWidget<QTableWidget>(static_cast<QTableView*>(w)), 1, 1,
                                               CComBSTR(u"c"));
     }},
    {"table view GetCellRect", Make<QTableView>(StandardModel), ClearModel,
     [](QWidget* w) {
         int x = 0, y = 0, width = 0, height = 0;
         return TableViewHelper()->GetCellRect(static_cast<QTableView*>(w), 1, 1, &x, &y, &width, &height);
     }},
    {"table view ScrollToCell", Make<QTableView>(StandardModel), ClearModel,
     [](QWidget* w) { return TableViewHelper()->ScrollToCell(w, 2, 1); }},
    {"tree view Expand", Make<QTreeView>(StandardModel), ClearModel,
     [](QWidget* w) {
         int failed = -2;
         return TreeViewHelper()->Expand(TreeOfView(w), Path({CComVariant(0)}), VARIANT_TRUE, &failed);
     }},
    {"tree view GetItemRect", Make<QTreeView>(StandardModel), ClearModel,
     [](QWidget* w) {
         int x = 0, y = 0, width = 0, height = 0, failed = -2;
         return TreeViewHelper()->GetItemRect(TreeOfView(w), Path({CComVariant(1), CComVariant(0)}), 0, &x, &y,
                                              &width, &height, &failed);
     }},
    // A top-level item is only scrolled to; a child's parent is expanded first.
    {"tree view ScrollToItem, top level", Make<QTreeView>(StandardModel), ClearModel,
     [](QWidget* w) {
         int failed = -2;
         return TreeViewHelper()->ScrollToItem(TreeOfView(w), Path({CComVariant(2)}), 1, &failed);
     }},
    {"tree view ScrollToItem, child", Make<QTreeView>(StandardModel), ClearModel,
     [](QWidget* w) {
         int failed = -2;
         return TreeViewHelper()->ScrollToItem(TreeOfView(w), Path({CComVariant(1), CComVariant(1)}), 0, &failed);
     }},
};

// Each call runs as usual through the same hold and wake-up while its items stay, and fails without
// touching them when they went while it waited.
TEST(QueuedCalls, FailWithoutTouchingAnItemRemovedWhileTheyWaited)
{
    CShownWindow<int> window([](QWidget*) { return 0; });
    for (const RemovedCase& c : kRemovedCases) {
        SCOPED_TRACE(c.name);
        QWidget* widget = CallOnGuiThread([&] { return c.make(window.window()); });
        const QueuedOutcome kept = CallWhileChanged([] {}, [&] { return c.call(widget); });
        EXPECT_TRUE(kept.changedWhileWaiting);
        EXPECT_EQ(kept.hr, S_OK);
        const QueuedOutcome removed = CallWhileChanged([&] { c.remove(widget); }, [&] { return c.call(widget); });
        EXPECT_TRUE(removed.changedWhileWaiting);
        EXPECT_EQ(removed.hr, E_FAIL);
        RunOnGuiThread([widget] { delete widget; });
    }
}

}  // namespace
