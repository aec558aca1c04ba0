// Type descriptions of Qt classes against Qt's own meta-object calls, side by side: reading a property
// through ITypeInfo::Invoke against QObject::property, calling a slot through ITypeInfo::Invoke against
// QMetaObject::invokeMethod (aim: a ratio under 2), and building the description of a class with 200
// members (aim: under 1 ms).
#include <QObject>
#include <QVariant>

#include <benchmark/benchmark.h>

// The proxy tests' fake manager services and the test host's instance object.
#include "proxy/typedescription_fixture.h"

class Counter : public QObject {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue)
public:
    int value() const { return m_value; }

public slots:
    void setValue(int value) { m_value = value; }

private:
    int m_value = 3;
};

// 200 slots, written by the preprocessor (moc expands the macros too).
#define BENCH_SLOT(n) void slot##n(int value) { m_sum += value; }
#define BENCH_SLOTS10(n)                                                                                   \
    BENCH_SLOT(n##0) BENCH_SLOT(n##1) BENCH_SLOT(n##2) BENCH_SLOT(n##3) BENCH_SLOT(n##4)                    \
    BENCH_SLOT(n##5) BENCH_SLOT(n##6) BENCH_SLOT(n##7) BENCH_SLOT(n##8) BENCH_SLOT(n##9)
class Wide : public QObject {
    Q_OBJECT
public slots:
    BENCH_SLOTS10(1) BENCH_SLOTS10(2) BENCH_SLOTS10(3) BENCH_SLOTS10(4) BENCH_SLOTS10(5)
    BENCH_SLOTS10(6) BENCH_SLOTS10(7) BENCH_SLOTS10(8) BENCH_SLOTS10(9) BENCH_SLOTS10(10)
    BENCH_SLOTS10(11) BENCH_SLOTS10(12) BENCH_SLOTS10(13) BENCH_SLOTS10(14) BENCH_SLOTS10(15)
    BENCH_SLOTS10(16) BENCH_SLOTS10(17) BENCH_SLOTS10(18) BENCH_SLOTS10(19) BENCH_SLOTS10(20)

private:
    int m_sum = 0;
};

namespace {

struct Described {
    FakeServices services;
    rkQtObjectModel::CrkQtClassRegistry registry{&services};
    Counter counter;
    ATL::CComPtr<CHostInstanceObject> instance{new CHostInstanceObject(&counter, 0, false)};  // no context
    ATL::CComPtr<ITypeInfo> info;

    Described() { registry.GetObjectTypeInfo(&counter, &info); }
    ~Described()
    {
        info.Release();
        registry.Clear();
    }
    DISPID Dispid(const char16_t* name)
    {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        DISPID id = DISPID_UNKNOWN;
        info->GetIDsOfNames(names, 1, &id);
        return id;
    }
};

void PropertyRead_TypeInfoInvoke(benchmark::State& state)
{
    Described d;
    const DISPID id = d.Dispid(u"value");
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    for (auto _ : state) {
        d.info->Invoke(static_cast<IDispatch*>(d.instance.p), id, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                       nullptr);
        benchmark::DoNotOptimize(result.intVal);
    }
    if (result.vt != VT_INT || result.intVal != 3)
        state.SkipWithError("wrong value");
}

void PropertyRead_QObjectProperty(benchmark::State& state)
{
    Counter counter;
    for (auto _ : state)
        benchmark::DoNotOptimize(counter.property("value").toInt());
}

void SlotCall_TypeInfoInvoke(benchmark::State& state)
{
    Described d;
    const DISPID id = d.Dispid(u"setValue");
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_I4;
    arg.lVal = 5;
    DISPPARAMS params{&arg, nullptr, 1, 0};
    VARIANT result;
    VariantInit(&result);
    for (auto _ : state)
        d.info->Invoke(static_cast<IDispatch*>(d.instance.p), id, DISPATCH_METHOD, &params, &result, nullptr,
                       nullptr);
    if (d.counter.value() != 5)
        state.SkipWithError("slot not called");
}

void SlotCall_InvokeMethod(benchmark::State& state)
{
    Counter counter;
    for (auto _ : state)
        QMetaObject::invokeMethod(&counter, "setValue", Qt::DirectConnection, Q_ARG(int, 5));
}

void BuildDescription_200Members(benchmark::State& state)
{
    Wide wide;
    FakeServices services;
    for (auto _ : state) {
        rkQtObjectModel::CrkQtClassRegistry registry(&services);
        ATL::CComPtr<ITypeInfo> info;
        registry.GetObjectTypeInfo(&wide, &info);
        TYPEATTR* attr = nullptr;
        info->GetTypeAttr(&attr);  // builds the members
        if (attr == nullptr || attr->cFuncs != 200)
            state.SkipWithError("not 200 members");
        info->ReleaseTypeAttr(attr);
        info.Release();
        registry.Clear();
    }
    state.SetLabel("class and its superclass QObject");
}

}  // namespace

BENCHMARK(PropertyRead_TypeInfoInvoke);
BENCHMARK(PropertyRead_QObjectProperty);
BENCHMARK(SlotCall_TypeInfoInvoke);
BENCHMARK(SlotCall_InvokeMethod);
BENCHMARK(BuildDescription_200Members)->Unit(benchmark::kMicrosecond);

#include "bench_typedescription.moc"
