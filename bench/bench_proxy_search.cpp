// The proxy as a host drives it from its own thread while the GUI thread runs the Qt event loop: the
// built proxy library is loaded with dlopen and initialised through the test host's session
// (tests/host/hostproxysession.h). Each figure is set beside the same work written with Qt alone:
// - one hand-off to the GUI thread: GetChildWidgets of a widget without children, against a bare
//   QMetaObject::invokeMethod with Qt::BlockingQueuedConnection that reads the widget's children;
// - a search by name over a tree of 100 and of 10,000 widgets, visiting every widget (the name sought is
//   the last one's): GetChildWidgets per widget and GetObjectName per child, against the walk with one
//   blocking queued call per widget that lists its child widgets, their names read on the host thread;
// - the same search run on the GUI thread itself (inline: no hand-off), against QObject::findChild;
// - HasSiblingWithSameName of the last of 10,000 siblings, against a case-insensitive compare loop over
//   the siblings' names.
// The figures of the calls that cross threads are the CPU time of the whole process (the host thread and
// the GUI thread); the inline ones time the GUI thread's work alone. The program prints the ratios
// against their aims at the end; use --benchmark_repetitions (the median is used) on a busy machine.
#include <QWidget>

#include <chrono>
#include <string>
#include <vector>

#include "benchaims.h"
#include "benchproxyhost.h"
#include "oleauto.h"
#include "safearray.h"

namespace {

// A window whose widgets form a tree of `count` widgets in all (itself included), each with up to ten
// children, named "w<n>" in breadth-first order; `last` is the last of them.
struct WidgetTree {
    QWidget* root = nullptr;
    QWidget* last = nullptr;
    QString lastName;

    explicit WidgetTree(int count)
    {
        root = new QWidget;
        root->setObjectName(QStringLiteral("w0"));
        std::vector<QWidget*> made{root};
        for (size_t parent = 0; static_cast<int>(made.size()) < count; ++parent)
            for (int k = 0; k < 10 && static_cast<int>(made.size()) < count; ++k) {
                auto* child = new QWidget(made[parent]);
                child->setObjectName(QStringLiteral("w%1").arg(made.size()));
                made.push_back(child);
            }
        root->resize(200, 200);
        root->show();
        last = made.back();
        lastName = last->objectName();
    }
};

// Built on the GUI thread before the host thread starts.
struct Widgets {
    WidgetTree small{100};
    WidgetTree large{10000};
    QWidget* siblingsParent = nullptr;
    QWidget* lastSibling = nullptr;

    Widgets()
    {
        siblingsParent = new QWidget;
        for (int n = 0; n < 10000; ++n) {
            lastSibling = new QWidget(siblingsParent);
            lastSibling->setObjectName(QStringLiteral("Sibling%1").arg(n));
        }
        siblingsParent->show();
    }
};

Widgets* g_widgets = nullptr;
CHostProxySession* g_session = nullptr;

const WidgetTree& Tree(int count) { return count == 100 ? g_widgets->small : g_widgets->large; }

bool SameName(BSTR name, const QString& sought)
{
    return name != nullptr && SysStringLen(name) == static_cast<UINT>(sought.size()) &&
           std::char_traits<char16_t>::compare(reinterpret_cast<const char16_t*>(sought.utf16()), name,
                                               sought.size()) == 0;
}

// The host's search: breadth first, every child's name asked of the proxy. True when found.
bool ProxySearch(QWidget* root, const QString& sought)
{
    IrkQtWidgetsHelper* widgets = g_session->Widgets();
    IrkQtObjectsHelper* objects = g_session->ObjectsHelper();
    bool found = false;
    std::vector<QWidget*> queue{root};
    for (size_t i = 0; i < queue.size(); ++i) {
        VARIANT children;
        VariantInit(&children);
        if (widgets->GetChildWidgets(queue[i], &children) != kRkTrue16)
            continue;
        ULONGLONG* pointers = nullptr;
        SafeArrayAccessData(children.parray, reinterpret_cast<void**>(&pointers));
        const ULONG count = children.parray->rgsabound[0].cElements;
        for (ULONG k = 0; k < count; ++k) {
            auto* child = reinterpret_cast<QWidget*>(static_cast<uintptr_t>(pointers[k]));
            BSTR name = nullptr;
            objects->GetObjectName(child, &name);
            found = found || SameName(name, sought);
            SysFreeString(name);
            queue.push_back(child);
        }
        SafeArrayUnaccessData(children.parray);
        VariantClear(&children);
    }
    return found;
}

// The same walk with Qt alone: one blocking queued call per widget lists its child widgets.
bool QtSearch(QWidget* root, const QString& sought)
{
    bool found = false;
    std::vector<QWidget*> queue{root};
    std::vector<QWidget*> children;
    for (size_t i = 0; i < queue.size(); ++i) {
        children.clear();
        QWidget* parent = queue[i];
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                for (QObject* child : parent->children())
                    if (child->isWidgetType())
                        children.push_back(static_cast<QWidget*>(child));
            },
            Qt::BlockingQueuedConnection);
        for (QWidget* child : children) {
            found = found || child->objectName() == sought;
            queue.push_back(child);
        }
    }
    return found;
}

void SearchFromHost(benchmark::State& state)
{
    const WidgetTree& tree = Tree(static_cast<int>(state.range(0)));
    bool found = false;
    for (auto _ : state)
        found = ProxySearch(tree.root, tree.lastName);
    if (!found)
        state.SkipWithError("not found");
}

void QtWalkFromHost(benchmark::State& state)
{
    const WidgetTree& tree = Tree(static_cast<int>(state.range(0)));
    bool found = false;
    for (auto _ : state)
        found = QtSearch(tree.root, tree.lastName);
    if (!found)
        state.SkipWithError("not found");
}

// Runs `search` on the GUI thread and reports the time it took there.
template <class Search>
void TimeOnGuiThread(benchmark::State& state, Search search)
{
    bool found = false;
    for (auto _ : state) {
        double seconds = 0;
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                const auto start = std::chrono::steady_clock::now();
                found = search();
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            },
            Qt::BlockingQueuedConnection);
        state.SetIterationTime(seconds);
    }
    if (!found)
        state.SkipWithError("not found");
}

void SearchInline(benchmark::State& state)
{
    const WidgetTree& tree = Tree(static_cast<int>(state.range(0)));
    TimeOnGuiThread(state, [&] { return ProxySearch(tree.root, tree.lastName); });
}

void FindChildInline(benchmark::State& state)
{
    const WidgetTree& tree = Tree(static_cast<int>(state.range(0)));
    TimeOnGuiThread(state, [&] { return tree.root->findChild<QWidget*>(tree.lastName) == tree.last; });
}

void HandOff(benchmark::State& state)
{
    QWidget* leaf = g_widgets->small.last;
    VARIANT children;
    VariantInit(&children);
    for (auto _ : state)
        benchmark::DoNotOptimize(g_session->Widgets()->GetChildWidgets(leaf, &children));
}

void QtBlockingQueuedCall(benchmark::State& state)
{
    QWidget* leaf = g_widgets->small.last;
    int count = 0;
    for (auto _ : state) {
        QMetaObject::invokeMethod(qApp, [&] { count = leaf->children().size(); }, Qt::BlockingQueuedConnection);
        benchmark::DoNotOptimize(count);
    }
}

void SiblingName(benchmark::State& state)
{
    LONG result = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(result = g_session->Widgets()->HasSiblingWithSameName(g_widgets->lastSibling));
    if (result != 0)
        state.SkipWithError("a sibling shares the name");
}

void SiblingCompareLoop(benchmark::State& state)
{
    QWidget* widget = g_widgets->lastSibling;
    bool shared = false;
    for (auto _ : state) {
        shared = false;
        const QString name = widget->objectName();
        for (QObject* child : widget->parentWidget()->children())
            if (child != widget && child->isWidgetType() &&
                child->objectName().compare(name, Qt::CaseInsensitive) == 0) {
                shared = true;
                break;
            }
        benchmark::DoNotOptimize(shared);
    }
    if (shared)
        state.SkipWithError("a sibling shares the name");
}

BENCHMARK(HandOff)->MeasureProcessCPUTime();
BENCHMARK(QtBlockingQueuedCall)->MeasureProcessCPUTime();
BENCHMARK(SearchFromHost)->Arg(100)->Arg(10000)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(QtWalkFromHost)->Arg(100)->Arg(10000)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchInline)->Arg(100)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FindChildInline)->Arg(100)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SiblingName)->Unit(benchmark::kMicrosecond);
BENCHMARK(SiblingCompareLoop)->Unit(benchmark::kMicrosecond);

const std::vector<BenchAim> kAims = {
    {"one GUI-thread hand-off (GetChildWidgets of a leaf) vs a BlockingQueuedConnection call", "HandOff",
     "QtBlockingQueuedCall", 0, true},
    {"search by name from a host thread, 100 widgets, vs the Qt walk (process CPU)",
     "SearchFromHost/100", "QtWalkFromHost/100", 1.25, true},
    {"search by name from a host thread, 10,000 widgets, vs the Qt walk (process CPU)",
     "SearchFromHost/10000", "QtWalkFromHost/10000", 1.25, true},
    {"search inline on the GUI thread, 100 widgets, vs findChild", "SearchInline/100",
     "FindChildInline/100", 0, true},
    {"search inline on the GUI thread, 10,000 widgets, vs findChild", "SearchInline/10000",
     "FindChildInline/10000", 0, true},
    {"HasSiblingWithSameName, last of 10,000 siblings, vs a compare loop", "SiblingName", "SiblingCompareLoop", 1.5,
     true},
};

}  // namespace

int main(int argc, char** argv) { return RunProxyBenchmarksFromHost(argc, argv, kAims, g_widgets, g_session); }
