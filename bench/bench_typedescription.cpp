// Type descriptions of Qt classes against Qt's own meta-object calls of the same member on the same
// object, in one program. The descriptions come from the objects manager that a host initialises with
// its factory, and every call goes through ITypeInfo::Invoke with the host's instance object, as a host
// makes it:
// - QLineEdit "text": a string property, which travels to the host as a value box its factory makes;
// - QWidget::setEnabled(bool) on a QLineEdit: a cheap slot inherited from the superclass.
// Each is measured twice: with the DISPID known against Qt with the member's index known (QMetaProperty
// or QMetaMethod), and by name (GetIDsOfNames + Invoke) against Qt by name (QObject::property,
// QMetaObject::invokeMethod). The host writes its argument VARIANT for every call, so whatever conversion
// the call needs happens on every call, and releases every result it receives. Two further peers do
// Qt's part together with the host's part of the call (the instance asked for the object, a result
// boxed and released) without the proxy, so the ratio to them is what the proxy itself adds. Also the
// build of a description of a class with 200 members. The program prints the ratios and times against
// their aims at the end; --benchmark_repetitions (the median is used) and
// --benchmark_enable_random_interleaving steady them on a busy machine.
#include <QApplication>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <QVariant>

#include <benchmark/benchmark.h>

#include "benchaims.h"
#include "objectmodel/objectmanager.h"
// The proxy tests' fake manager services and the ATL module.
#include "proxy/objectmodel/typedescription_fixture.h"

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

constexpr char kText[] = "the line edit's text";

// The host's box of a string value: it owns the QString the proxy handed over, as a host's box does.
class StringBox : public FakeValueBox {
public:
    explicit StringBox(QString* value) : FakeValueBox(value), m_value(value) {}
    ~StringBox() override { delete m_value; }

private:
    QString* m_value;
};

// The host's object for the line edit, as ITypeInfo::Invoke receives it: it gives the QObject and a
// context, and counts its references; no test instrumentation.
class HostInstance : public CHostObject<IDispatch, IQtObjectAccessor, IDispatchContextProvider> {
public:
    explicit HostInstance(QObject* object) : m_object(object) {}
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT GetObject(void** object) override
    {
        *object = m_object;
        return S_OK;
    }
    HRESULT HostReserved() override { return E_NOTIMPL; }
    HRESULT GetContext(int* context) override
    {
        *context = 0;
        return S_OK;
    }

private:
    QObject* m_object;
};

// The host's factory: boxes strings and refuses every other type.
class StringBoxFactory : public CHostObject<IDispatchFactory> {
public:
    HRESULT CreateDispatch(void* native, INT_PTR, LPCWSTR typeName, VARIANT_BOOL, VARIANT_BOOL, VARIANT_BOOL,
                           IDispatch** result) override
    {
        *result = nullptr;
        if (typeName == nullptr || std::u16string_view(typeName) != u"QString")
            return E_NOTIMPL;
        *result = new StringBox(static_cast<QString*>(native));
        (*result)->AddRef();
        return S_OK;
    }
};

// The text a property read gave the host, read back from its box.
QString BoxedText(const VARIANT& result)
{
    if (result.vt != VT_DISPATCH || result.pdispVal == nullptr)
        return QString();
    ATL::CComPtr<IrkInstanceProxy> box;
    void* native = nullptr;
    if (FAILED(result.pdispVal->QueryInterface(__uuidof(IrkInstanceProxy), reinterpret_cast<void**>(&box))) ||
        FAILED(box->GetInstance(&native)) || native == nullptr)
        return QString();
    return *static_cast<QString*>(native);
}

// A line edit, the objects manager initialised by a host, and the line edit's description.
struct HostSession {
    QLineEdit edit{QString::fromLatin1(kText)};
    ATL::CComPtr<IrkQtObjectsManager> manager;
    ATL::CComPtr<ITypeInfo> info;
    ATL::CComPtr<IDispatch> instance{new HostInstance(&edit)};

    HostSession()
    {
        ATL::CComPtr<IUnknown> unknown;
        ATL::CComPtr<IDispatchFactory> factory(new StringBoxFactory);
        if (SUCCEEDED(GetObjectsManager(&unknown)))
            unknown.QueryInterface(&manager);
        if (manager && SUCCEEDED(manager->Initialize(factory)))
            manager->GetObjectTypeInfo(&edit, &info);
    }
    ~HostSession()
    {
        info.Release();
        manager.Release();
        ShutdownObjectsManager();
    }
    DISPID Dispid(const char16_t* name)
    {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        DISPID id = DISPID_UNKNOWN;
        return info && SUCCEEDED(info->GetIDsOfNames(names, 1, &id)) ? id : DISPID_UNKNOWN;
    }
};

// ---- QLineEdit "text" ---------------------------------------------------------------------------------

void TextRead_DispidKnown(benchmark::State& state)
{
    HostSession host;
    const DISPID id = host.Dispid(u"text");
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    for (auto _ : state) {
        host.info->Invoke(host.instance.p, id, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
        benchmark::DoNotOptimize(result.pdispVal);
        VariantClear(&result);
    }
    host.info->Invoke(host.instance.p, id, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
    if (BoxedText(result) != QLatin1String(kText))
        state.SkipWithError("wrong value");
    VariantClear(&result);
}

void TextRead_QMetaPropertyRead(benchmark::State& state)
{
    QLineEdit edit{QString::fromLatin1(kText)};
    const QMetaObject* meta = edit.metaObject();
    const QMetaProperty property = meta->property(meta->indexOfProperty("text"));
    QVariant value;
    for (auto _ : state) {
        value = property.read(&edit);
        benchmark::DoNotOptimize(value.constData());
        value.clear();
    }
    if (property.read(&edit).toString() != QLatin1String(kText))
        state.SkipWithError("wrong value");
}

// The part of the read above that is not the proxy's: Qt's read, and what the host does for every boxed
// result (answering for the object and the context, boxing a heap value, releasing the box). The ratio
// of the read above to this one is what the proxy itself adds.
void TextRead_QtReadAndHostBox(benchmark::State& state)
{
    QLineEdit edit{QString::fromLatin1(kText)};
    const QMetaObject* meta = edit.metaObject();
    const QMetaProperty property = meta->property(meta->indexOfProperty("text"));
    ATL::CComPtr<IDispatch> instance(new HostInstance(&edit));
    ATL::CComPtr<IDispatchFactory> factory(new StringBoxFactory);
    const ATL::CComBSTR typeName(u"QString");
    const auto read = [&](VARIANT* result) {
        ATL::CComPtr<IQtObjectAccessor> accessor;
        void* object = nullptr;
        instance->QueryInterface(__uuidof(IQtObjectAccessor), reinterpret_cast<void**>(&accessor));
        accessor->GetObject(&object);
        QVariant value = property.read(static_cast<QObject*>(object));
        auto* heap = new QString(std::move(*static_cast<QString*>(value.data())));
        ATL::CComPtr<IDispatchContextProvider> provider;
        int context = 0;
        instance->QueryInterface(__uuidof(IDispatchContextProvider), reinterpret_cast<void**>(&provider));
        provider->GetContext(&context);
        result->vt = VT_DISPATCH;
        factory->CreateDispatch(heap, context, typeName, VARIANT_TRUE, VARIANT_TRUE, VARIANT_TRUE,
                                &result->pdispVal);
    };
    VARIANT result;
    for (auto _ : state) {
        read(&result);
        benchmark::DoNotOptimize(result.pdispVal);
        VariantClear(&result);
    }
    read(&result);
    if (BoxedText(result) != QLatin1String(kText))
        state.SkipWithError("wrong value");
    VariantClear(&result);
}

void TextRead_ByName(benchmark::State& state)
{
    HostSession host;
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"text")};
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    for (auto _ : state) {
        DISPID id = DISPID_UNKNOWN;
        host.info->GetIDsOfNames(names, 1, &id);
        host.info->Invoke(host.instance.p, id, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
        benchmark::DoNotOptimize(result.pdispVal);
        VariantClear(&result);
    }
    DISPID id = DISPID_UNKNOWN;
    host.info->GetIDsOfNames(names, 1, &id);
    host.info->Invoke(host.instance.p, id, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
    if (BoxedText(result) != QLatin1String(kText))
        state.SkipWithError("wrong value");
    VariantClear(&result);
}

void TextRead_QObjectProperty(benchmark::State& state)
{
    QLineEdit edit{QString::fromLatin1(kText)};
    QVariant value;
    for (auto _ : state) {
        value = edit.property("text");
        benchmark::DoNotOptimize(value.constData());
        value.clear();
    }
    if (edit.property("text").toString() != QLatin1String(kText))
        state.SkipWithError("wrong value");
}

// ---- QWidget::setEnabled(bool) on a QLineEdit ---------------------------------------------------------
// Always true: the call stays the cheap one that finds the widget enabled already.

// The host's argument for true: VT_BOOL, the parameter's own type, or VT_I4 1, which every call converts
// to VT_BOOL in a copy of its own, leaving the host's argument as it is.
void WriteTrue(VARIANT* arg, VARTYPE vt)
{
    arg->vt = vt;
    if (vt == VT_BOOL)
        arg->boolVal = VARIANT_TRUE;
    else
        arg->lVal = 1;
}

void SetEnabled_DispidKnown(benchmark::State& state, VARTYPE vt)
{
    HostSession host;
    const DISPID id = host.Dispid(u"setEnabled");
    VARIANT arg;
    WriteTrue(&arg, vt);
    DISPPARAMS params{&arg, nullptr, 1, 0};
    VARIANT result;
    VariantInit(&result);
    HRESULT hr = S_OK;
    for (auto _ : state) {
        hr |= host.info->Invoke(host.instance.p, id, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
        benchmark::ClobberMemory();
    }
    host.edit.setEnabled(false);
    hr |= host.info->Invoke(host.instance.p, id, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
    if (hr != S_OK || !host.edit.isEnabled())
        state.SkipWithError("slot not called");
}

void SetEnabled_QMetaMethodInvoke(benchmark::State& state)
{
    QLineEdit edit;
    const QMetaObject* meta = edit.metaObject();
    const QMetaMethod method = meta->method(meta->indexOfMethod("setEnabled(bool)"));
    const bool enabled = true;
    bool called = true;
    for (auto _ : state) {
        called &= method.invoke(&edit, Qt::DirectConnection, Q_ARG(bool, enabled));
        benchmark::ClobberMemory();
    }
    edit.setEnabled(false);
    called &= method.invoke(&edit, Qt::DirectConnection, Q_ARG(bool, enabled));
    if (!called || !edit.isEnabled())
        state.SkipWithError("slot not called");
}

// The part of the call above that is not the proxy's: the host answering for the object, and Qt's call.
void SetEnabled_QtCallAndHostAnswer(benchmark::State& state)
{
    QLineEdit edit;
    const QMetaObject* meta = edit.metaObject();
    const QMetaMethod method = meta->method(meta->indexOfMethod("setEnabled(bool)"));
    ATL::CComPtr<IDispatch> instance(new HostInstance(&edit));
    const auto call = [&] {
        ATL::CComPtr<IQtObjectAccessor> accessor;
        void* object = nullptr;
        instance->QueryInterface(__uuidof(IQtObjectAccessor), reinterpret_cast<void**>(&accessor));
        accessor->GetObject(&object);
        const bool enabled = true;
        return method.invoke(static_cast<QObject*>(object), Qt::DirectConnection, Q_ARG(bool, enabled));
    };
    bool called = true;
    for (auto _ : state) {
        called &= call();
        benchmark::ClobberMemory();
    }
    edit.setEnabled(false);
    called &= call();
    if (!called || !edit.isEnabled())
        state.SkipWithError("slot not called");
}

void SetEnabled_ByName(benchmark::State& state)
{
    HostSession host;
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"setEnabled")};
    VARIANT arg;
    WriteTrue(&arg, VT_BOOL);
    DISPPARAMS params{&arg, nullptr, 1, 0};
    VARIANT result;
    VariantInit(&result);
    HRESULT hr = S_OK;
    const auto call = [&] {
        DISPID id = DISPID_UNKNOWN;
        hr |= host.info->GetIDsOfNames(names, 1, &id);
        hr |= host.info->Invoke(host.instance.p, id, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
    };
    for (auto _ : state) {
        call();
        benchmark::ClobberMemory();
    }
    host.edit.setEnabled(false);
    call();
    if (hr != S_OK || !host.edit.isEnabled())
        state.SkipWithError("slot not called");
}

void SetEnabled_InvokeMethod(benchmark::State& state)
{
    QLineEdit edit;
    const bool enabled = true;
    bool called = true;
    for (auto _ : state) {
        called &= QMetaObject::invokeMethod(&edit, "setEnabled", Qt::DirectConnection, Q_ARG(bool, enabled));
        benchmark::ClobberMemory();
    }
    edit.setEnabled(false);
    called &= QMetaObject::invokeMethod(&edit, "setEnabled", Qt::DirectConnection, Q_ARG(bool, enabled));
    if (!called || !edit.isEnabled())
        state.SkipWithError("slot not called");
}

// ---- Building a description ---------------------------------------------------------------------------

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

BENCHMARK(TextRead_DispidKnown);
BENCHMARK(TextRead_QMetaPropertyRead);
BENCHMARK(TextRead_QtReadAndHostBox);
BENCHMARK(TextRead_ByName);
BENCHMARK(TextRead_QObjectProperty);
BENCHMARK_CAPTURE(SetEnabled_DispidKnown, bool_argument, VT_BOOL);
BENCHMARK_CAPTURE(SetEnabled_DispidKnown, int_argument, VT_I4);
BENCHMARK(SetEnabled_QMetaMethodInvoke);
BENCHMARK(SetEnabled_QtCallAndHostAnswer);
BENCHMARK(SetEnabled_ByName);
BENCHMARK(SetEnabled_InvokeMethod);
BENCHMARK(BuildDescription_200Members)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksWithAims(
        argc, argv,
        {
            {"QLineEdit \"text\" read, DISPID known / QMetaProperty::read by index", "TextRead_DispidKnown",
             "TextRead_QMetaPropertyRead", 1.5, false},
            {"  the same / Qt's read and the host's boxing alone (what the proxy adds)", "TextRead_DispidKnown",
             "TextRead_QtReadAndHostBox", 0, false},
            {"  Qt's read and the host's boxing alone / QMetaProperty::read (no read of a boxed value is less)",
             "TextRead_QtReadAndHostBox", "TextRead_QMetaPropertyRead", 0, false},
            {"QLineEdit \"text\" read, GetIDsOfNames + Invoke / QObject::property", "TextRead_ByName",
             "TextRead_QObjectProperty", 1.5, false},
            {"setEnabled(true), DISPID known / QMetaMethod::invoke", "SetEnabled_DispidKnown/bool_argument",
             "SetEnabled_QMetaMethodInvoke", 2, true},
            {"  the same / Qt's call and the host's answer alone (what the proxy adds)",
             "SetEnabled_DispidKnown/bool_argument", "SetEnabled_QtCallAndHostAnswer", 0, false},
            {"  the same, the host passing VT_I4 1 (converted) / QMetaMethod::invoke",
             "SetEnabled_DispidKnown/int_argument", "SetEnabled_QMetaMethodInvoke", 2, true},
            {"setEnabled(true), GetIDsOfNames + Invoke / QMetaObject::invokeMethod", "SetEnabled_ByName",
             "SetEnabled_InvokeMethod", 2, true},
            {"description of a class with 200 members, built", "BuildDescription_200Members", nullptr, 1e6,
             false},
        });
}

#include "bench_typedescription.moc"
