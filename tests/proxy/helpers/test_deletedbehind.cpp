// A helper call from a host thread while the application deletes the widget right behind one of the
// call's requests: the GUI thread runs the request and at once goes on to the application's own work,
// here a deleteLater of the widget that was queued behind the request, while the host thread is still
// finishing the call. Every answer must then be the answer from before the deletion or E_FAIL, and
// nothing of the deleted widget may be touched on the host thread. The same for an application that
// rebuilds a tree's items from its itemExpanded slot.
//
// To make the order certain, the host thread yields to the GUI thread: both run on one processor, the
// host thread at idle priority, so the GUI thread has deleted the widget before the host thread takes
// up the call again. Under AddressSanitizer freed memory is filled with a byte that makes any pointer
// read from it fault, so a stale read inside Qt, which the sanitizer does not see, crashes visibly.
#include <pthread.h>
#include <sched.h>

#include <functional>
#include <future>
#include <string>
#include <vector>

#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeWidget>

#include "helpers/itemviewhelpers.h"
#include "support/helper_test.h"
#include "winuser.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "free_fill_byte=190:max_free_fill_size=65536";
}
#endif

namespace test_deletedbehind {

using ATL::CComPtr;
using ATL::CComVariant;

// ---- The application's side: a change right after the executor has run a wake-up's request ----------

// Armed on the GUI thread: the change runs in the given wake-up message (1: the first one after
// arming), once the hooks before this one (the window context's among them) have run their part.
std::function<void()> g_change;
int g_wakeUpsLeft = 0;

LRESULT ChangeBehind(int code, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CallNextHookEx(nullptr, code, wParam, lParam);
    if (g_change && --g_wakeUpsLeft == 0) {
        g_change();
        g_change = nullptr;
    }
    return result;
}

// ---- The host's side: a host thread that yields to the GUI thread -------------------------------------

class CProcessorPin {
public:
    explicit CProcessorPin(int processor)
    {
        pthread_getaffinity_np(pthread_self(), sizeof(m_before), &m_before);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        pthread_setaffinity_np(pthread_self(), sizeof(one), &one);
    }
    ~CProcessorPin() { pthread_setaffinity_np(pthread_self(), sizeof(m_before), &m_before); }
    CProcessorPin(const CProcessorPin&) = delete;
    CProcessorPin& operator=(const CProcessorPin&) = delete;

private:
    cpu_set_t m_before;
};

// Runs call on a new host thread on the GUI thread's processor at idle priority, with the change armed
// for the wake-up given. Whether the change ran during the call.
template <class Result>
Result CallYieldingToGui(const std::function<void()>& change, int wakeUp, const std::function<Result()>& call,
                         bool* changed)
{
    const DWORD guiThread = CallOnGuiThread([] { return GetCurrentThreadId(); });
    const HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, &ChangeBehind, nullptr, guiThread);
    EXPECT_NE(hook, nullptr);
    std::unique_ptr<CProcessorPin> guiPin;
    const int processor = CallOnGuiThread([&] {
        const int here = sched_getcpu();
        guiPin = std::make_unique<CProcessorPin>(here);
        g_change = change;
        g_wakeUpsLeft = wakeUp;
        return here;
    });
    Result result = std::async(std::launch::async, [&] {
                        CProcessorPin pin(processor);
                        const sched_param idle{};
                        EXPECT_EQ(pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle), 0);
                        return call();
                    }).get();
    UnhookWindowsHookEx(hook);
    *changed = CallOnGuiThread([&] {
        guiPin.reset();
        const bool ran = !g_change;
        g_change = nullptr;
        return ran;
    });
    return result;
}

// ---- The calls ------------------------------------------------------------------------------------------

// What a call answered: its HRESULT and the values it wrote.
struct Answer {
    HRESULT hr = E_UNEXPECTED;
    std::vector<long long> values;

    bool operator==(const Answer& other) const { return hr == other.hr && values == other.values; }
};

std::ostream& operator<<(std::ostream& out, const Answer& answer)
{
    out << "hr 0x" << std::hex << static_cast<unsigned>(answer.hr) << std::dec;
    for (long long value : answer.values)
        out << " " << value;
    return out;
}

Answer RectAnswer(HRESULT hr, const HelperRect& rect)
{
    return {hr, {rect.x, rect.y, rect.width, rect.height}};
}

template <class I>
CComPtr<I> Helper()
{
    CComPtr<I> helper = HostHelper<I>();
    EXPECT_TRUE(helper);
    return helper;
}

QTreeWidget* Tree(QWidget* w) { return static_cast<QTreeWidget*>(w); }

// Sixty top-level items of two columns with two children each: the last ones lie below the tree's view
// port. (The scrolling calls take a cell that shows: one that does not keeps them scrolling for a
// second, in steps like the others.)
void LongTree(QTreeWidget* tree)
{
    tree->setColumnCount(2);
    for (int i = 0; i < 60; ++i) {
        auto* top = new QTreeWidgetItem(tree, {QStringLiteral("top %1").arg(i), QStringLiteral("second")});
        new QTreeWidgetItem(top, {QStringLiteral("child a")});
        new QTreeWidgetItem(top, {QStringLiteral("child b")});
    }
}

template <class W>
std::function<QWidget*(QWidget*)> Make(const std::function<void(W*)>& setup)
{
    return [setup](QWidget* window) -> QWidget* {
        auto* widget = new W(window);
        setup(widget);
        widget->setGeometry(10, 10, 220, 160);
        widget->show();
        return widget;
    };
}

// A call about a widget: how to make it (on the GUI thread, inside the shown window) and the host's call.
struct DeletedCase {
    const char* name;
    std::function<QWidget*(QWidget* window)> make;
    std::function<Answer(QWidget* widget)> call;
};

const DeletedCase kCases[] = {
    {"list widget GetItemRect",
     Make<QListWidget>([](QListWidget* list) { list->addItems({QStringLiteral("a"), QStringLiteral("b")}); }),
     [](QWidget* w) {
         HelperRect r;
         return RectAnswer(Helper<IrkQtListWidgetHelper>()->GetItemRect(w, 1, &r.x, &r.y, &r.width, &r.height), r);
     }},
    {"table widget GetCellRect",
     Make<QTableWidget>([](QTableWidget* table) {
         table->setRowCount(3);
         table->setColumnCount(2);
         table->setItem(1, 1, new QTableWidgetItem(QStringLiteral("cell")));
     }),
     [](QWidget* w) {
         HelperRect r;
         const HRESULT hr = Helper<IrkQtTableWidgetHelper>()->GetCellRect(static_cast<QTableView*>(w), 1, 1, &r.x,
                                                                           &r.y, &r.width, &r.height);
         return RectAnswer(hr, r);
     }},
    {"tree widget GetItemRect", Make<QTreeWidget>(LongTree),
     [](QWidget* w) {
         HelperRect r;
         int failed = -2;
         const HRESULT hr = Helper<IrkQtTreeWidgetHelper>()->GetItemRect(Tree(w), Path({CComVariant(1)}), 1, &r.x,
                                                                          &r.y, &r.width, &r.height, &failed);
         Answer answer = RectAnswer(hr, r);
         answer.values.push_back(failed);
         return answer;
     }},
    {"tree widget Expand", Make<QTreeWidget>(LongTree),
     [](QWidget* w) {
         int failed = -2;
         const HRESULT hr =
             Helper<IrkQtTreeWidgetHelper>()->Expand(Tree(w), Path({CComVariant(2)}), VARIANT_TRUE, &failed);
         return Answer{hr, {failed}};
     }},
    {"tree widget ScrollToItem", Make<QTreeWidget>(LongTree),
     [](QWidget* w) {
         int failed = -2;
         const HRESULT hr = Helper<IrkQtTreeWidgetHelper>()->ScrollToItem(Tree(w), Path({CComVariant(1)}), 0, &failed);
         return Answer{hr, {failed}};
     }},
    {"tree widget EnsureItemVisible", Make<QTreeWidget>(LongTree),
     [](QWidget* w) {
         int failed = -2;
         const HRESULT hr =
             Helper<IrkQtTreeWidgetHelper>()->EnsureItemVisible(Tree(w), Path({CComVariant(1)}), 0, &failed);
         return Answer{hr, {failed}};
     }},
    {"tree view ScrollToItem, child",
     Make<QTreeView>([](QTreeView* view) {
         auto* model = new QStandardItemModel(view);
         for (int row = 0; row < 40; ++row) {
             auto* item = new QStandardItem(QStringLiteral("row %1").arg(row));
             item->appendRow(new QStandardItem(QStringLiteral("child")));
             model->appendRow(item);
         }
         view->setModel(model);
     }),
     [](QWidget* w) {
         int failed = -2;
         const HRESULT hr = InProcessHelper<CrkQtTreeViewHelper, IrkQtTreeViewHelper>()->ScrollToItem(
             AsWidget<QTreeWidget>(static_cast<QTreeView*>(w)), Path({CComVariant(39), CComVariant(0)}), 0, &failed);
         return Answer{hr, {failed}};
     }},
    {"combo box GetItemRect",
     Make<QComboBox>([](QComboBox* box) {
         box->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
         box->showPopup();
     }),
     [](QWidget* w) {
         HelperRect r;
         const HRESULT hr = Helper<IrkQtComboBoxHelper>()->GetItemRect(static_cast<QComboBox*>(w), 1, &r.x, &r.y,
                                                                       &r.width, &r.height);
         return RectAnswer(hr, r);
     }},
    {"combo box SelectItem",
     Make<QComboBox>([](QComboBox* box) { box->addItems({QStringLiteral("one"), QStringLiteral("two")}); }),
     [](QWidget* w) { return Answer{Helper<IrkQtComboBoxHelper>()->SelectItem(static_cast<QComboBox*>(w), 1), {}}; }},
    {"combo box GetViewPort",
     Make<QComboBox>([](QComboBox* box) { box->addItems({QStringLiteral("one")}); }),
     [](QWidget* w) {
         QWidget* viewport = nullptr;
         const HRESULT hr = QueryHelper<IrkQtViewPortProviderHelper>(Helper<IrkQtComboBoxHelper>())
                                ->GetViewPort(w, 0, &viewport);
         return Answer{hr, {reinterpret_cast<long long>(viewport)}};
     }},
    {"tab widget GetTabRect",
     Make<QTabWidget>([](QTabWidget* tabs) {
         tabs->addTab(new QWidget, QStringLiteral("First"));
         tabs->addTab(new QWidget, QStringLiteral("Second"));
     }),
     [](QWidget* w) {
         HelperRect r;
         const HRESULT hr = Helper<IrkQtTabWidgetHelper>()->GetTabRect(static_cast<QTabWidget*>(w), 1, &r.x, &r.y,
                                                                       &r.width, &r.height);
         return RectAnswer(hr, r);
     }},
    {"menu bar GetActionRect",
     Make<QMenuBar>([](QMenuBar* bar) {
         bar->addMenu(QStringLiteral("&File"));
         bar->addMenu(QStringLiteral("&Edit"));
     }),
     [](QWidget* w) {
         HelperRect r;
         const HRESULT hr = QueryHelper<IrkQtMenuHelper>(Helper<IrkQtMenuBarHelper>())
                                ->GetActionRect(w, VARIANT_TRUE, 1, &r.x, &r.y, &r.width, &r.height);
         return RectAnswer(hr, r);
     }},
    {"menu bar GetWindowHandle",
     Make<QMenuBar>([](QMenuBar* bar) { bar->addMenu(QStringLiteral("&File")); }),
     [](QWidget* w) {
         int window = -1;
         const HRESULT hr = QueryHelper<IrkQtMenuHelper>(Helper<IrkQtMenuBarHelper>())->GetWindowHandle(w, 0, &window);
         return Answer{hr, {window}};
     }},
};

// For every request a call makes, in turn: the widget is deleted right behind that request. The call
// answers as it did with the widget alive, or E_FAIL.
TEST(DeletedBehind, AnswersAsBeforeOrFailsWhenTheWidgetGoesBehindARequest)
{
    CShownWindow<int> window([](QWidget*) { return 0; });
    for (const DeletedCase& c : kCases) {
        SCOPED_TRACE(c.name);
        bool deletedDuringCall = true;
        for (int wakeUp = 1; deletedDuringCall; ++wakeUp) {
            SCOPED_TRACE("deleted behind request " + std::to_string(wakeUp));
            QWidget* widget = CallOnGuiThread([&] { return c.make(window.window()); });
            const Answer before = c.call(widget);
            EXPECT_NE(before.hr, E_FAIL);
            QPointer<QWidget> guard = CallOnGuiThread([widget] { return QPointer<QWidget>(widget); });
            const Answer during = CallYieldingToGui<Answer>([widget] { widget->deleteLater(); }, wakeUp,
                                                            [&] { return c.call(widget); }, &deletedDuringCall);
            if (during.hr != E_FAIL) {
                EXPECT_EQ(during, before);
            }
            RunOnGuiThread([&guard] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                delete guard.data();  // a call that ended before the change leaves its widget here
            });
            ASSERT_LT(wakeUp, 100) << "a call of endless requests";
        }
    }
}

// A lazily loaded tree reloads all its items when one expands: the item that the call expands is gone
// when the tree's signal for it comes, and the call must not look at it again.
TEST(DeletedBehind, ExpandSurvivesATreeThatRebuildsItsItemsWhenOneExpands)
{
    CShownWindow<QTreeWidget*> window([](QWidget* parent) {
        auto* tree = new QTreeWidget(parent);
        LongTree(tree);
        QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [tree](QTreeWidgetItem*) {
            tree->clear();
            LongTree(tree);
        });
        tree->setGeometry(10, 10, 220, 160);
        return tree;
    });
    QTreeWidget* tree = *window;
    for (int round = 0; round < 3; ++round) {
        int failed = -2;
        const HRESULT hr = Helper<IrkQtTreeWidgetHelper>()->Expand(tree, Path({CComVariant(1)}), VARIANT_TRUE, &failed);
        EXPECT_EQ(hr, S_OK);  // the tree's signal for the item came
        EXPECT_EQ(failed, -1);
        // Rebuilt: the new item at that place is collapsed, and the tree is as full as before.
        EXPECT_EQ(CallOnGuiThread([tree] { return tree->topLevelItemCount(); }), 60);
        EXPECT_FALSE(CallOnGuiThread([tree] { return tree->topLevelItem(1)->isExpanded(); }));
    }
}

}  // namespace test_deletedbehind
