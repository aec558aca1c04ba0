// What the meta-object, variant and flag-set member tests share: calling a member by name through
// IDispatch and showing its answer as text (a number, a raw pointer, a boxed copy shown by its boxing name,
// or a failure), so that one table compares it with the same call made directly on a twin Qt object.
#pragma once

#include <QBitArray>
#include <QDateTime>
#include <QDebug>
#include <QLine>
#include <QLocale>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QRect>
#include <QRegExp>
#include <QUrl>
#include <QVariant>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "generated/wrappers_core.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"
#include "support/callable.h"

namespace metavariant {

using namespace dispatch_call;

using Create = HRESULT (*)(void*, CStaticWrappersManager*, IDispatch**);

template <class T>
std::string Debug(const T& value)
{
    QString text;
    QDebug(&text).nospace() << value;
    return text.toStdString();
}

inline std::string Narrow(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }

// How a boxed copy is shown, by its boxing name.
using Formatter = rk_test::Callable<std::string(const void*)>;
template <class T>
Formatter Shown()
{
    return [](const void* object) { return Debug(*static_cast<const T*>(object)); };
}
template <class T, class F>
Formatter Described(F describe)
{
    return [describe](const void* object) {
        const T& value = *static_cast<const T*>(object);
        return value.isValid() ? QByteArray(describe(value)).toStdString() : std::string("invalid");
    };
}

inline std::string Format(const std::u16string& name, const void* object)
{
    static const std::map<std::u16string, Formatter> formatters = {
        {u"QByteArray", Shown<QByteArray>()},
        {u"QString", Shown<QString>()},
        {u"QStringList", Shown<QStringList>()},
        {u"QList<QByteArray>", Shown<QList<QByteArray>>()},
        {u"QList<QVariant>", Shown<QList<QVariant>>()},
        {u"QMap<QString,QVariant>", Shown<QMap<QString, QVariant>>()},
        {u"QVariant", Shown<QVariant>()},
        {u"QBitArray", Shown<QBitArray>()},
        {u"QChar", [](const void* p) { return std::to_string(static_cast<const QChar*>(p)->unicode()); }},
        {u"QDate", Shown<QDate>()},
        {u"QTime", Shown<QTime>()},
        {u"QDateTime", Shown<QDateTime>()},
        {u"QLine", Shown<QLine>()},
        {u"QLineF", Shown<QLineF>()},
        {u"QPoint", Shown<QPoint>()},
        {u"QPointF", Shown<QPointF>()},
        {u"QRect", Shown<QRect>()},
        {u"QRectF", Shown<QRectF>()},
        {u"QSize", Shown<QSize>()},
        {u"QSizeF", Shown<QSizeF>()},
        {u"QUrl", Shown<QUrl>()},
        {u"QRegExp", Shown<QRegExp>()},
        {u"QLocale", [](const void* p) { return static_cast<const QLocale*>(p)->name().toStdString(); }},
        {u"QMetaMethod", Described<QMetaMethod>([](const QMetaMethod& m) { return m.methodSignature(); })},
        {u"QMetaEnum", Described<QMetaEnum>([](const QMetaEnum& e) { return e.name(); })},
        {u"QMetaProperty", Described<QMetaProperty>([](const QMetaProperty& p) { return p.name(); })},
        {u"QMetaClassInfo", [](const void* p) {
             auto* info = static_cast<const QMetaClassInfo*>(p);
             return info->name() ? std::string(info->name()) + "=" + info->value() : std::string("invalid");
         }},
    };
    if (name.rfind(u"QFlags<", 0) == 0)  // a flag set is one signed 32-bit int
        return std::to_string(*static_cast<const qint32*>(object));
    auto found = formatters.find(name);
    return found == formatters.end() ? "unformatted" : found->second(object);
}

// The expected text of each kind of result.
template <class T>
std::string Boxed(const std::u16string& name, const T& value)
{
    return Narrow(name) + " " + Format(name, &value);
}
inline std::string Raw(const void* pointer)
{
    char text[40];
    std::snprintf(text, sizeof text, "raw %p", pointer);
    return text;
}
inline std::string Scalar(const Value& value) { return VariantText(value.v); }
inline std::string Failed(HRESULT hr)
{
    char text[24];
    std::snprintf(text, sizeof text, "hr 0x%08X", static_cast<unsigned>(hr));
    return text;
}
inline const std::string kNothing = "nothing";

inline Value Text(const char* text) { return ByRef(VT_UI1, const_cast<char*>(text)); }

// One call of a table: the member, its arguments, and what the twin gives for it.
template <class Twin>
struct Row {
    std::u16string member;
    std::vector<Value> args;
    rk_test::Callable<std::string(Twin&)> expected;
};

class MetaVariant : public ::testing::Test {
protected:
    // The call through IDispatch, its answer shown as the Boxed/Raw/Scalar/Failed text of its kind.
    std::string Run(IDispatch* wrapper, const std::u16string& name, const std::vector<Value>& args)
    {
        const char16_t* member = name.c_str();
        const size_t boxed = manager.calls.size();
        const Answer answer = [&] {
            switch (args.size()) {
            case 0: return Call(wrapper, member);
            case 1: return Call(wrapper, member, {args[0]});
            case 2: return Call(wrapper, member, {args[0], args[1]});
            default: return Call(wrapper, member, {args[0], args[1], args[2]});
            }
        }();
        if (FAILED(answer.member))
            return Failed(answer.member);
        const VARIANT& v = answer.result.v;
        if (v.vt == VT_DISPATCH) {
            if (manager.calls.size() != boxed + 1)
                return "boxed without one boxing call";
            return Narrow(manager.calls.back().name) + " " + Format(manager.calls.back().name, Unbox<void>(answer.result));
        }
        if (v.vt & VT_BYREF)
            return Raw(lastRaw = v.byref);
        if (v.vt == VT_EMPTY)
            return kNothing;
        return Scalar(answer.result);
    }

    // The text behind a raw pointer result ("null" for a null pointer), or the failure.
    std::string TextOf(IDispatch* wrapper, const std::u16string& member, const std::vector<Value>& args)
    {
        std::string shown = Run(wrapper, member, args);
        if (shown.rfind("raw ", 0) != 0)
            return shown;
        return lastRaw ? std::string(static_cast<const char*>(lastRaw)) : std::string("null");
    }

    // Runs a table on a wrapper over `wrapped`, the same calls on `twin`, comparing results and, after each
    // call, the two objects as `state` shows them.
    template <class Twin>
    void Differential(Create create, Twin& wrapped, Twin& twin, const std::vector<Row<Twin>>& rows,
                      const rk_test::Callable<std::string(const Twin&)>& state)
    {
        auto wrapper = Wrap(create, &wrapped, &manager);
        for (const auto& row : rows) {
            std::string actual = Run(wrapper, row.member, row.args);
            EXPECT_EQ(actual, row.expected(twin)) << Narrow(row.member);
            EXPECT_EQ(state(wrapped), state(twin)) << "state after " << Narrow(row.member);
        }
    }

    RecordingManager manager;
    const void* lastRaw = nullptr;
};

}  // namespace metavariant
