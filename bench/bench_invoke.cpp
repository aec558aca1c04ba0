// Late-bound calls of real boxes: the wrapper library is loaded with dlopen as a host loads it, and every
// box is the IDispatch that CreateStaticWrapper returns for a live Qt object. Each call is measured
// beside Qt's own meta-call doing the same work on the same object in the same program:
// - a member with its DISPID known, against QMetaMethod::invoke with the method known;
// - by name (GetIDsOfNames, then Invoke), against QMetaObject::invokeMethod by name;
// - GetIDsOfNames alone for every member name of Iwrp_QWidget (a QWidget box), Iwrp_QString (a QString
//   box) and Iwrp_QListWidget (the 6th wrapper of a QListWidget box), with its slowest and fastest name.
// The host writes its argument VARIANTs as a host does (VT_I4 numbers, VT_BOOL for a boolean) and clears
// every result. The program prints the ratios and times against their aims at the end; pin it to one
// core (taskset -c N) and use --benchmark_repetitions (the median is used) on a busy machine.
#include <QApplication>
#include <QListWidget>
#include <QMetaMethod>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <deque>
#include <string>
#include <vector>

#include "atl/atlbase.h"
#include "benchaims.h"
#include "benchwrappershost.h"
#include "oleauto.h"
#include "typeinfo.h"

// The same work as the boxes' members, as Qt slots on the same objects.
class QtPeer : public QObject {
    Q_OBJECT
public:
    QPoint* point = nullptr;
    QRect* rect = nullptr;
    QWidget* widget = nullptr;

public slots:
    int pointX() const { return point->x(); }
    bool rectContains(int x, int y) const { return rect->contains(x, y); }
    int widgetWidth() const { return widget->width(); }
};

namespace {

// The application, the loaded library and one box of each kind over live objects.
struct Session : BenchWrappersHost {
    QPoint point{7, 9};
    QRect rect{0, 0, 100, 50};
    QWidget* widget = nullptr;
    QListWidget* list = nullptr;
    QString string = QStringLiteral("a string");
    QtPeer peer;
    ATL::CComPtr<IDispatch> pointBox, rectBox, widgetBox, stringBox, listBox;

    Session() : BenchWrappersHost("bench_invoke")
    {
        widget = new QWidget;
        widget->resize(120, 80);
        list = new QListWidget;
        peer.point = &point;
        peer.rect = &rect;
        peer.widget = widget;
        if (!manager)
            return;
        manager->CreateStaticWrapper(u"QPoint", &point, &pointBox);
        manager->CreateStaticWrapper(u"QRect", &rect, &rectBox);
        manager->CreateStaticWrapper(u"QWidget", widget, &widgetBox);
        manager->CreateStaticWrapper(u"QString", &string, &stringBox);
        manager->CreateStaticWrapper(u"QListWidget", list, &listBox);
    }
};

Session& session()
{
    static Session* s = new Session;  // lives as long as the program: the boxes outlive every benchmark
    return *s;
}

VARIANT Number(LONG value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT Boolean(bool value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// One member call as a host makes it: the box, the member's name, its arguments in natural order, and
// the result it must give (VT_EMPTY: none is checked).
struct BoxCall {
    ATL::CComPtr<IDispatch> Session::*box;
    const char16_t* name;
    std::vector<VARIANT> args;
    LONG expected;
};

void RunBoxCall(benchmark::State& state, const BoxCall& call, bool byName)
{
    IDispatch* box = session().*call.box;
    if (!box) {
        state.SkipWithError("no box: the library did not load");
        return;
    }
    std::vector<VARIANT> args(call.args.rbegin(), call.args.rend());  // rgvarg holds them last to first
    DISPPARAMS params = {args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    std::u16string text(call.name);
    LPOLESTR names[] = {text.data()};
    const DISPID known = IdOf(box, call.name);
    VARIANT result;
    VariantInit(&result);
    HRESULT hr = S_OK;
    for (auto _ : state) {
        DISPID id = known;
        if (byName)
            box->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
        hr = box->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
        benchmark::DoNotOptimize(result.lVal);
        VariantClear(&result);
    }
    VARIANT last;
    VariantInit(&last);
    box->Invoke(known, IID_NULL, 0, DISPATCH_METHOD, &params, &last, nullptr, nullptr);
    if (FAILED(hr) || (call.expected != -2 && (last.vt != VT_I4 && last.vt != VT_INT)) ||
        (call.expected != -2 && last.lVal != call.expected))
        state.SkipWithError("wrong result");
    VariantClear(&last);
}

const BoxCall kPointX = {&Session::pointBox, u"QPoint_x", {}, 7};
const BoxCall kRectContains = {&Session::rectBox, u"QRect_contains", {Number(10), Number(20)}, 1};
const BoxCall kSetEnabled = {&Session::widgetBox, u"QWidget_setEnabled", {Boolean(true)}, -2};
const BoxCall kWidth = {&Session::widgetBox, u"QWidget_width", {}, 120};

// ---- Qt's meta-calls of the same work -------------------------------------------------------------------

QMetaMethod MethodOf(const QObject* object, const char* signature)
{
    const QMetaObject* meta = object->metaObject();
    return meta->method(meta->indexOfMethod(signature));
}

void QtPointX(benchmark::State& state)
{
    QtPeer& peer = session().peer;
    const QMetaMethod method = MethodOf(&peer, "pointX()");
    int x = 0;
    for (auto _ : state) {
        method.invoke(&peer, Qt::DirectConnection, Q_RETURN_ARG(int, x));
        benchmark::DoNotOptimize(x);
    }
    if (x != 7)
        state.SkipWithError("wrong result");
}

void QtRectContains(benchmark::State& state)
{
    QtPeer& peer = session().peer;
    const QMetaMethod method = MethodOf(&peer, "rectContains(int,int)");
    bool inside = false;
    for (auto _ : state) {
        method.invoke(&peer, Qt::DirectConnection, Q_RETURN_ARG(bool, inside), Q_ARG(int, 10), Q_ARG(int, 20));
        benchmark::DoNotOptimize(inside);
    }
    if (!inside)
        state.SkipWithError("wrong result");
}

void QtSetEnabled(benchmark::State& state)
{
    QWidget* widget = session().widget;
    const QMetaMethod method = MethodOf(widget, "setEnabled(bool)");
    for (auto _ : state) {
        method.invoke(widget, Qt::DirectConnection, Q_ARG(bool, true));
        benchmark::ClobberMemory();
    }
}

void QtWidth(benchmark::State& state)
{
    QtPeer& peer = session().peer;
    const QMetaMethod method = MethodOf(&peer, "widgetWidth()");
    int width = 0;
    for (auto _ : state) {
        method.invoke(&peer, Qt::DirectConnection, Q_RETURN_ARG(int, width));
        benchmark::DoNotOptimize(width);
    }
    if (width != 120)
        state.SkipWithError("wrong result");
}

void QtByNamePointX(benchmark::State& state)
{
    QtPeer& peer = session().peer;
    int x = 0;
    for (auto _ : state) {
        QMetaObject::invokeMethod(&peer, "pointX", Qt::DirectConnection, Q_RETURN_ARG(int, x));
        benchmark::DoNotOptimize(x);
    }
    if (x != 7)
        state.SkipWithError("wrong result");
}

void QtByNameRectContains(benchmark::State& state)
{
    QtPeer& peer = session().peer;
    bool inside = false;
    for (auto _ : state) {
        QMetaObject::invokeMethod(&peer, "rectContains", Qt::DirectConnection, Q_RETURN_ARG(bool, inside),
                                  Q_ARG(int, 10), Q_ARG(int, 20));
        benchmark::DoNotOptimize(inside);
    }
    if (!inside)
        state.SkipWithError("wrong result");
}

void QtByNameSetEnabled(benchmark::State& state)
{
    QWidget* widget = session().widget;
    for (auto _ : state) {
        QMetaObject::invokeMethod(widget, "setEnabled", Qt::DirectConnection, Q_ARG(bool, true));
        benchmark::ClobberMemory();
    }
}

void QtByNameWidth(benchmark::State& state)
{
    QtPeer& peer = session().peer;
    int width = 0;
    for (auto _ : state) {
        QMetaObject::invokeMethod(&peer, "widgetWidth", Qt::DirectConnection, Q_RETURN_ARG(int, width));
        benchmark::DoNotOptimize(width);
    }
    if (width != 120)
        state.SkipWithError("wrong result");
}

BENCHMARK_CAPTURE(RunBoxCall, PointX, kPointX, false);
BENCHMARK(QtPointX);
BENCHMARK_CAPTURE(RunBoxCall, RectContains, kRectContains, false);
BENCHMARK(QtRectContains);
BENCHMARK_CAPTURE(RunBoxCall, SetEnabled, kSetEnabled, false);
BENCHMARK(QtSetEnabled);
BENCHMARK_CAPTURE(RunBoxCall, Width, kWidth, false);
BENCHMARK(QtWidth);
BENCHMARK_CAPTURE(RunBoxCall, ByNamePointX, kPointX, true);
BENCHMARK(QtByNamePointX);
BENCHMARK_CAPTURE(RunBoxCall, ByNameRectContains, kRectContains, true);
BENCHMARK(QtByNameRectContains);
BENCHMARK_CAPTURE(RunBoxCall, ByNameSetEnabled, kSetEnabled, true);
BENCHMARK(QtByNameSetEnabled);
BENCHMARK_CAPTURE(RunBoxCall, ByNameWidth, kWidth, true);
BENCHMARK(QtByNameWidth);

// ---- GetIDsOfNames of every member of one wrapper of a box ---------------------------------------------

struct NameFamily {
    const char* title;          // the benchmark names' prefix
    ATL::CComPtr<IDispatch> Session::*box;
    UINT wrapper;               // whose members: the wrapper's index in the box's chain
};

const NameFamily kNameFamilies[] = {
    {"Names/QWidget/", &Session::widgetBox, 0},
    {"Names/QString/", &Session::stringBox, 0},
    {"Names/QListWidget6/", &Session::listBox, 5},
};

// The member names of one wrapper of a box, from its type information.
std::vector<std::u16string> MemberNames(IDispatch* box, UINT wrapper)
{
    std::vector<std::u16string> names;
    ATL::CComPtr<ITypeInfo> info;
    TYPEATTR* attr = nullptr;
    if (!box || FAILED(box->GetTypeInfo(wrapper, 0, &info)) || FAILED(info->GetTypeAttr(&attr)))
        return names;
    for (UINT k = 0; k < attr->cFuncs; ++k) {
        FUNCDESC* func = nullptr;
        BSTR name = nullptr;
        UINT count = 0;
        if (SUCCEEDED(info->GetFuncDesc(k, &func)) && SUCCEEDED(info->GetNames(func->memid, &name, 1, &count)))
            names.emplace_back(name);
        SysFreeString(name);
        if (func)
            info->ReleaseFuncDesc(func);
    }
    info->ReleaseTypeAttr(attr);
    return names;
}

void NameLookup(benchmark::State& state, IDispatch* box, std::u16string name)
{
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = S_OK;
    for (auto _ : state) {
        hr = box->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
        benchmark::DoNotOptimize(id);
    }
    if (hr != S_OK)
        state.SkipWithError("name not found");
}

void RegisterNameLookups()
{
    for (const NameFamily& family : kNameFamilies) {
        IDispatch* box = session().*family.box;
        for (const std::u16string& name : MemberNames(box, family.wrapper))
            benchmark::RegisterBenchmark((family.title + std::string(name.begin(), name.end())).c_str(),
                                         NameLookup, box, name)
                ->MinTime(0.02);
    }
}

// Aims over the slowest and fastest name of each family, known once the benchmarks have run.
std::vector<BenchAim> Aims(const BenchAimReporter& reporter)
{
    static std::deque<std::string> texts;  // the aims point into these
    auto keep = [](std::string text) { return texts.emplace_back(std::move(text)).c_str(); };
    std::vector<BenchAim> aims = {
        {"member call, DISPID known, vs QMetaMethod::invoke: QPoint_x", "RunBoxCall/PointX", "QtPointX", 2, true},
        {"member call, DISPID known, vs QMetaMethod::invoke: QRect_contains", "RunBoxCall/RectContains",
         "QtRectContains", 2, true},
        {"member call, DISPID known, vs QMetaMethod::invoke: QWidget_setEnabled (VT_BOOL)",
         "RunBoxCall/SetEnabled", "QtSetEnabled", 2, true},
        {"member call, DISPID known, vs QMetaMethod::invoke: QWidget_width", "RunBoxCall/Width", "QtWidth", 2, true},
        {"GetIDsOfNames + Invoke vs QMetaObject::invokeMethod by name: QPoint_x", "RunBoxCall/ByNamePointX",
         "QtByNamePointX", 1, true},
        {"GetIDsOfNames + Invoke vs QMetaObject::invokeMethod by name: QRect_contains",
         "RunBoxCall/ByNameRectContains", "QtByNameRectContains", 1, true},
        {"GetIDsOfNames + Invoke vs QMetaObject::invokeMethod by name: QWidget_setEnabled",
         "RunBoxCall/ByNameSetEnabled", "QtByNameSetEnabled", 1, true},
        {"GetIDsOfNames + Invoke vs QMetaObject::invokeMethod by name: QWidget_width", "RunBoxCall/ByNameWidth",
         "QtByNameWidth", 1, true},
    };
    for (const NameFamily& family : kNameFamilies) {
        const std::vector<std::string> names = reporter.ByTime(family.title);
        if (names.empty())
            continue;
        aims.push_back({keep(std::string("GetIDsOfNames, slowest name: ") + names.back()), keep(names.back()),
                        nullptr, 60, false});
        aims.push_back({keep(std::string("GetIDsOfNames, fastest name: ") + names.front()), keep(names.front()),
                        nullptr, 0, false});
    }
    return aims;
}

}  // namespace

int main(int argc, char** argv)
{
    session();
    RegisterNameLookups();
    return RunBenchmarksWithAims(argc, argv, Aims);
}

#include "bench_invoke.moc"
