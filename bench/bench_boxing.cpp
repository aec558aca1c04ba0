// Boxing: what a host pays around its calls. The wrapper library is loaded with dlopen as a host loads it,
// and each figure is set beside a peer doing comparable work in the same program:
// - CreateStaticWrapper of a live object and the box's Release, for types of one wrapper (QPoint,
//   QString, QWidget) and of a chain of six (QListWidget), against an ATL-style object made as a COM
//   server with a live-object registry makes one: CComObject::CreateInstance, entered in a registry (a
//   mutex and a std::map) in FinalConstruct, left in FinalRelease, released. The peer of a chain has one
//   object per interface, as a box has one wrapper object per class of its chain.
// - a member call whose result is a box (QWidget_windowTitle: a QString; QWidget_pos: a QPoint), DISPID
//   known, the result cleared (the box released), against QMetaProperty::read of the same value.
// - the heap a live box holds: the blocks and bytes operator new gives while a box is made and that it
//   keeps (a box of QPoint, of QListWidget).
// The program prints the ratios against their aims at the end; pin it to one core (taskset -c N) and use
// --benchmark_repetitions (the median is used) on a busy machine.
#include <QListWidget>
#include <QMetaProperty>
#include <QPoint>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>

#include "atl/atlbase.h"
#include "atl/atlcom.h"
#include "benchaims.h"
#include "benchwrappershost.h"
#include "oleauto.h"

// ---- Heap accounting: operator new of the whole program, the loaded library included ----------------

namespace {

std::atomic<bool> g_countHeap{false};
std::atomic<size_t> g_heapBlocks{0};
std::atomic<size_t> g_heapBytes{0};

void* Allocate(size_t size)
{
    if (g_countHeap.load(std::memory_order_relaxed)) {
        ++g_heapBlocks;
        g_heapBytes += size;
    }
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }

namespace {

// ---- The peer: an ATL-style object in a mutex+map live-object registry --------------------------------

std::mutex g_peerRegistryLock;
std::map<IUnknown*, void*> g_peerRegistry;

// One interface of the peer: a trivial IDispatch.
template <class Derived>
class ATL_NO_VTABLE CPeerDispatch : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IDispatch {
public:
    BEGIN_COM_MAP(Derived)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }
};

class ATL_NO_VTABLE CPeerPart : public CPeerDispatch<CPeerPart> {};

// The object: its first interface, and one further object per further interface, made with it.
template <int Interfaces>
class ATL_NO_VTABLE CPeerObject : public CPeerDispatch<CPeerObject<Interfaces>> {
public:
    HRESULT FinalConstruct()
    {
        {
            std::lock_guard<std::mutex> lock(g_peerRegistryLock);
            g_peerRegistry.emplace(this->GetUnknown(), *reinterpret_cast<void**>(this->GetUnknown()));
        }
        for (auto& part : m_parts) {
            ATL::CComObject<CPeerPart>* made = nullptr;
            if (FAILED(ATL::CComObject<CPeerPart>::CreateInstance(&made)))
                return E_OUTOFMEMORY;
            part = made;
        }
        return S_OK;
    }
    void FinalRelease()
    {
        std::lock_guard<std::mutex> lock(g_peerRegistryLock);
        g_peerRegistry.erase(this->GetUnknown());
    }

private:
    ATL::CComPtr<IDispatch> m_parts[Interfaces - 1];
};

template <int Interfaces>
void PeerObject(benchmark::State& state)
{
    for (auto _ : state) {
        ATL::CComObject<CPeerObject<Interfaces>>* object = nullptr;
        ATL::CComObject<CPeerObject<Interfaces>>::CreateInstance(&object);
        object->AddRef();
        benchmark::DoNotOptimize(object);
        object->Release();
    }
}

// ---- Boxes ------------------------------------------------------------------------------------------------

struct Session : BenchWrappersHost {
    QPoint point{7, 9};
    QString string = QStringLiteral("a string");
    QWidget* widget = nullptr;
    QListWidget* list = nullptr;
    ATL::CComPtr<IDispatch> widgetBox;

    Session() : BenchWrappersHost("bench_boxing")
    {
        widget = new QWidget;
        widget->setWindowTitle(QStringLiteral("a title"));
        widget->move(12, 34);
        list = new QListWidget;
        if (manager)
            manager->CreateStaticWrapper(u"QWidget", widget, &widgetBox);
    }
};

Session& session()
{
    static Session* s = new Session;  // lives as long as the program
    return *s;
}

void Box(benchmark::State& state, const char16_t* type, void* object)
{
    IWrappersManager* manager = session().manager;
    if (!manager) {
        state.SkipWithError("the library did not load");
        return;
    }
    for (auto _ : state) {
        IDispatch* box = nullptr;
        manager->CreateStaticWrapper(type, object, &box);
        benchmark::DoNotOptimize(box);
        box->Release();
    }
}

void BoxQPoint(benchmark::State& state) { Box(state, u"QPoint", &session().point); }
void BoxQString(benchmark::State& state) { Box(state, u"QString", &session().string); }
void BoxQWidget(benchmark::State& state) { Box(state, u"QWidget", session().widget); }
void BoxQListWidget(benchmark::State& state) { Box(state, u"QListWidget", session().list); }

BENCHMARK(BoxQPoint);
BENCHMARK(BoxQString);
BENCHMARK(BoxQWidget);
BENCHMARK(PeerObject<1>);
BENCHMARK(BoxQListWidget);
BENCHMARK(PeerObject<6>);

// ---- A call whose result is a box, against QMetaProperty::read ------------------------------------------

void BoxedResult(benchmark::State& state, const char16_t* member)
{
    IDispatch* box = session().widgetBox;
    if (!box) {
        state.SkipWithError("no box: the library did not load");
        return;
    }
    const DISPID id = IdOf(box, member);
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    HRESULT hr = S_OK;
    for (auto _ : state) {
        hr = box->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr);
        if (hr != S_OK || result.vt != VT_DISPATCH || result.pdispVal == nullptr)
            break;
        VariantClear(&result);
    }
    if (hr != S_OK || result.vt != VT_EMPTY)
        state.SkipWithError("the member gave no box");
    VariantClear(&result);
}

void QtRead(benchmark::State& state, const char* property)
{
    QWidget* widget = session().widget;
    const QMetaProperty meta = widget->metaObject()->property(widget->metaObject()->indexOfProperty(property));
    for (auto _ : state) {
        QVariant value = meta.read(widget);
        benchmark::DoNotOptimize(value);
    }
}

BENCHMARK_CAPTURE(BoxedResult, windowTitle, u"QWidget_windowTitle");
BENCHMARK_CAPTURE(QtRead, windowTitle, "windowTitle");
BENCHMARK_CAPTURE(BoxedResult, pos, u"QWidget_pos");
BENCHMARK_CAPTURE(QtRead, pos, "pos");

// ---- Heap per live box ------------------------------------------------------------------------------------

struct Heap {
    size_t blocks = 0;
    size_t bytes = 0;
};

// What operator new gave while one box of `type` was made; the box is released afterwards.
Heap HeapOfBox(const char16_t* type, void* object)
{
    IWrappersManager* manager = session().manager;
    if (!manager)
        return {};
    IDispatch* warm = nullptr;  // the first box of a type may fill caches for every later one
    manager->CreateStaticWrapper(type, object, &warm);
    if (warm != nullptr)
        warm->Release();
    g_heapBlocks = 0;
    g_heapBytes = 0;
    g_countHeap = true;
    IDispatch* box = nullptr;
    manager->CreateStaticWrapper(type, object, &box);
    g_countHeap = false;
    const Heap heap{g_heapBlocks.load(), g_heapBytes.load()};
    if (box != nullptr)
        box->Release();
    return heap;
}

void PrintHeap()
{
    constexpr size_t kAimBytes = 256;
    std::printf("\n%-96s %9s %9s  %-13s\n", "heap per live box", "blocks", "bytes", "limit");
    const struct {
        const char* type;
        Heap heap;
        bool aimed;
    } rows[] = {
        {"QPoint (1 wrapper)", HeapOfBox(u"QPoint", &session().point), true},
        {"QString (1 wrapper)", HeapOfBox(u"QString", &session().string), true},
        {"QWidget (1 wrapper)", HeapOfBox(u"QWidget", session().widget), true},
        {"QListWidget (6 wrappers)", HeapOfBox(u"QListWidget", session().list), false},
    };
    for (const auto& row : rows) {
        if (!row.aimed) {
            std::printf("%-96s %9zu %9zu  %-13s\n", row.type, row.heap.blocks, row.heap.bytes, "-");
            continue;
        }
        std::printf("%-96s %9zu %9zu  at most %zu B %s\n", row.type, row.heap.blocks, row.heap.bytes, kAimBytes,
                    row.heap.bytes <= kAimBytes ? "met" : "MISSED");
    }
}

const std::vector<BenchAim> kAims = {
    {"box + Release vs ATL-style object in a mutex+map registry: QPoint", "BoxQPoint", "PeerObject<1>", 2, true},
    {"box + Release vs ATL-style object in a mutex+map registry: QString", "BoxQString", "PeerObject<1>", 2, true},
    {"box + Release vs ATL-style object in a mutex+map registry: QWidget", "BoxQWidget", "PeerObject<1>", 2, true},
    {"box + Release vs the peer with 6 interfaces: QListWidget (6 wrappers)", "BoxQListWidget", "PeerObject<6>", 1.5,
     true},
    {"call returning a box vs QMetaProperty::read: QWidget_windowTitle", "BoxedResult/windowTitle",
     "QtRead/windowTitle", 10, true},
    {"call returning a box vs QMetaProperty::read: QWidget_pos", "BoxedResult/pos", "QtRead/pos", 10, true},
};

}  // namespace

int main(int argc, char** argv)
{
    session();
    const int result = RunBenchmarksWithAims(argc, argv, kAims);
    PrintHeap();
    return result;
}
