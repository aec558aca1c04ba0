// Late-bound calls side by side: a direct virtual call, Qt's meta-object calls of an equivalent slot
// (by QMetaMethod and by name), and ITypeInfo::Invoke of a dual interface's member through a static type
// library (with the DISPID known, and after GetIDsOfNames). Also GetIDsOfNames in a 200-member interface.
#include <benchmark/benchmark.h>

#include <QMetaMethod>
#include <QObject>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "oleauto.h"
#include "statictypelib.h"
#include "support/static_tables.h"

namespace {

struct IAdder : IDispatch {
    static constexpr IID iid = {0x3F1A6C20, 0x55AA, 0x4E11, {0x90, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE}};
    virtual HRESULT Add(INT a, INT b, INT* sum) = 0;
};

class Adder final : public UncountedDual<IAdder> {
public:
    HRESULT Add(INT a, INT b, INT* sum) override
    {
        *sum = a + b;
        return S_OK;
    }
};

}  // namespace

class QtAdder : public QObject {
    Q_OBJECT
public slots:
    int add(int a, int b) { return a + b; }
};

namespace {

// ---- A 200-member interface, its first member being Add ----------------------------------------------
// Built once at start-up the way a generator lays the tables out: pooled names, sorted indices.
struct WideLibrary {
    std::u16string strings = std::u16string(1, u'\0');
    std::vector<StaticParam> params;
    std::vector<StaticFunc> funcs;
    std::vector<uint16_t> byName, byId;
    StaticType type{};
    uint32_t typeByGuid = 0;
    StaticNameEntry name{0, kStaticNoFunc};
    StaticTypeLibData data{};

    StaticStr add(const std::u16string& text)
    {
        StaticStr at = static_cast<StaticStr>(strings.size());
        strings += text;
        strings += u'\0';
        return at;
    }

    WideLibrary()
    {
        const StaticStr par0 = add(u"Par0"), par1 = add(u"Par1"), retPar = add(u"RetPar");
        params = {{par0, VT_INT, 0, PARAMFLAG_FIN}, {par1, VT_INT, 0, PARAMFLAG_FIN},
                  {retPar, VT_INT, 1, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL}};
        static const char* const words[] = {"set", "get", "is", "has", "update", "find", "child", "window",
                                            "text", "item", "focus", "style", "font", "palette"};
        funcs.push_back({add(u"Add"), 0, 0x0D001000, 0, 3, 0, 0, 0});
        for (int i = 1; i < 200; ++i) {
            char name[48];
            std::snprintf(name, sizeof name, "%s%s%d", words[i % 14], words[(i / 14) % 14], i);
            funcs.push_back({add(std::u16string(name, name + std::char_traits<char>::length(name))), 0,
                             0x0D001000 + i, 0, 0, 0, 0, 0});
        }
        for (uint16_t i = 0; i < funcs.size(); ++i)
            byName.push_back(i), byId.push_back(i);
        auto lower = [&](uint16_t f) {
            std::u16string s(strings.c_str() + funcs[f].name);
            for (auto& c : s)
                c = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
            return s;
        };
        std::sort(byName.begin(), byName.end(), [&](uint16_t a, uint16_t b) { return lower(a) < lower(b); });
        type = {IAdder::iid, add(u"IAdder"), 0, TKIND_DISPATCH, 0x1140, 0, 200, 0, 0};
        data = {strings.c_str(), add(u"Bench"), 0, {0x3F1A6C21, 0, 0, {}}, 1, 0, 0, 0, 0, 0, &type, 1,
                funcs.data(), 200, params.data(), nullptr, &typeByGuid, &name, 1, byName.data(), byId.data()};
    }
};

struct Fixture {
    WideLibrary library;
    ITypeInfo* info = nullptr;
    Fixture()
    {
        RegisterEmbeddedTypeLib(u"/bench/libadder.so", &library.data);
        ITypeLib* lib = nullptr;
        LoadTypeLib(u"/bench/libadder.so", &lib);
        lib->GetTypeInfo(0, &info);
        lib->Release();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void DirectVirtualCall(benchmark::State& state)
{
    Adder adder;
    IAdder* target = &adder;
    INT sum = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(target);
        target->Add(40, 2, &sum);
        benchmark::DoNotOptimize(sum);
    }
}

void QMetaMethodInvoke(benchmark::State& state)
{
    QtAdder adder;
    const QMetaObject* meta = adder.metaObject();
    QMetaMethod method = meta->method(meta->indexOfMethod("add(int,int)"));
    int sum = 0;
    for (auto _ : state) {
        method.invoke(&adder, Qt::DirectConnection, Q_RETURN_ARG(int, sum), Q_ARG(int, 40), Q_ARG(int, 2));
        benchmark::DoNotOptimize(sum);
    }
}

void InvokeMethodByName(benchmark::State& state)
{
    QtAdder adder;
    int sum = 0;
    for (auto _ : state) {
        QMetaObject::invokeMethod(&adder, "add", Qt::DirectConnection, Q_RETURN_ARG(int, sum), Q_ARG(int, 40),
                                  Q_ARG(int, 2));
        benchmark::DoNotOptimize(sum);
    }
}

// Arguments as a host sends them: VT_I4 (converted to the declared INT), or already VT_INT.
void TypeInfoInvoke(benchmark::State& state, VARTYPE argType, bool byName)
{
    ITypeInfo* info = fixture().info;
    Adder adder;
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    args[0].vt = args[1].vt = argType;
    args[0].lVal = 2;
    args[1].lVal = 40;
    DISPPARAMS params = {args, nullptr, 2, 0};
    std::u16string name = u"add";
    LPOLESTR names[] = {name.data()};
    VARIANT result;
    VariantInit(&result);
    for (auto _ : state) {
        MEMBERID id = 0x0D001000;
        if (byName)
            info->GetIDsOfNames(names, 1, &id);
        info->Invoke(static_cast<IAdder*>(&adder), id, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
        benchmark::DoNotOptimize(result.intVal);
    }
    if (result.intVal != 42)
        state.SkipWithError("wrong result");
}

void GetIDsOfNames200(benchmark::State& state)
{
    ITypeInfo* info = fixture().info;
    std::u16string name = u"FINDTEXT117";  // any case
    LPOLESTR names[] = {name.data()};
    MEMBERID id = 0;
    for (auto _ : state) {
        info->GetIDsOfNames(names, 1, &id);
        benchmark::DoNotOptimize(id);
    }
    if (id != 0x0D001000 + 117)
        state.SkipWithError("name not found");
}

BENCHMARK(DirectVirtualCall);
BENCHMARK(QMetaMethodInvoke);
BENCHMARK(InvokeMethodByName);
BENCHMARK_CAPTURE(TypeInfoInvoke, KnownDispid_I4, VARTYPE(VT_I4), false);
BENCHMARK_CAPTURE(TypeInfoInvoke, KnownDispid_INT, VARTYPE(VT_INT), false);
BENCHMARK_CAPTURE(TypeInfoInvoke, GetIDsOfNamesThenInvoke_I4, VARTYPE(VT_I4), true);
BENCHMARK(GetIDsOfNames200);

}  // namespace

#include "bench_invoke.moc"
