// Differential tables for the member tests: each row calls one member through IDispatch on a wrapped Qt
// object and makes the same call directly on a twin; the answers must agree, and so must the two objects
// afterwards. Boxed results are compared by what they hold, written out through QDebug.
#pragma once

#include <QDebug>
#include <QString>

#include <string>
#include <vector>

#include "wrappers/members/dispatch_call.h"
#include "support/callable.h"

namespace differential {

using dispatch_call::Answer;
using dispatch_call::Value;

inline std::string Utf8(const char16_t* text) { return QString::fromUtf16(text).toStdString(); }

// Every field of a Qt value that QDebug writes: strings, dates, variants, indexes, flags, locales, lists.
template <class T>
Value Text(const T& object)
{
    QString text;
    QDebug(&text).nospace() << object;
    Value value;
    value.v.vt = VT_BSTR;
    value.v.bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), UINT(text.size()));
    return value;
}

// The address that a raw pointer result carries.
inline Value Raw(const void* pointer)
{
    Value value;
    value.v.vt = VT_BYREF | VT_UI1;
    value.v.byref = const_cast<void*>(pointer);
    return value;
}

struct Row {
    const char* what;
    rk_test::Callable<Answer(IDispatch*)> wrapped;
    rk_test::Callable<Value()> direct;  // VT_EMPTY for a member without a result
};

// A call whose boxed result of type T is replaced by the text of the object it holds.
template <class T>
rk_test::Callable<Answer(IDispatch*)> Boxed(rk_test::Callable<Answer(IDispatch*)> call)
{
    return [call](IDispatch* wrapper) {
        Answer answer = call(wrapper);
        if (const T* object = dispatch_call::Unbox<T>(answer.result)) {
            Value text = Text(*object);
            VariantClear(&answer.result.v);
            VariantCopy(&answer.result.v, &text.v);
        }
        return answer;
    };
}

// A raw pointer result keeps only its address (its VARTYPE follows the declared pointee).
inline rk_test::Callable<Answer(IDispatch*)> Address(rk_test::Callable<Answer(IDispatch*)> call)
{
    return [call](IDispatch* wrapper) {
        Answer answer = call(wrapper);
        void* address = answer.result.v.byref;
        VariantClear(&answer.result.v);
        answer.result.v.vt = VT_BYREF | VT_UI1;
        answer.result.v.byref = address;
        return answer;
    };
}

// A call by name with the given arguments.
inline rk_test::Callable<Answer(IDispatch*)> Named(std::u16string name, std::vector<Value> arguments = {})
{
    return [name, arguments](IDispatch* wrapper) { return dispatch_call::Call(wrapper, name.c_str(), arguments); };
}

// A boxed pointer result keeps only the address of the object its box stands on (null included).
inline rk_test::Callable<Answer(IDispatch*)> Pointee(rk_test::Callable<Answer(IDispatch*)> call)
{
    return [call](IDispatch* wrapper) {
        Answer answer = call(wrapper);
        if (answer.result.v.vt == VT_DISPATCH) {
            Value address = Raw(dispatch_call::Unbox<void>(answer.result));
            VariantClear(&answer.result.v);
            VariantCopy(&answer.result.v, &address.v);
        }
        return answer;
    };
}

// Runs the rows in order; `sameState` compares the wrapped object with its twin after each.
inline void Compare(IDispatch* wrapper, const std::vector<Row>& rows,
                const rk_test::Callable<void(const char*)>& sameState = [](const char*) {})
{
    for (const Row& row : rows) {
        Answer answer = row.wrapped(wrapper);
        EXPECT_EQ(answer.member, S_OK) << row.what;
        EXPECT_EQ(answer.result, row.direct()) << row.what;
        sameState(row.what);
    }
}

// A setter member and the getter that reads what it set: the setter runs on the wrapper, the same change on
// the twin; then the wrapped object must read as the twin does, and the getter member must answer that.
template <class T>
struct Setting {
    const char* what;
    rk_test::Callable<Answer(IDispatch*)> set;
    rk_test::Callable<void(T&)> setTwin;
    rk_test::Callable<Answer(IDispatch*)> get;
    rk_test::Callable<Value(T&)> read;  // what the getter answers, computed on an object directly
};

template <class T>
void CompareSettings(IDispatch* wrapper, T& wrapped, T& twin, const std::vector<Setting<T>>& settings)
{
    for (const Setting<T>& s : settings) {
        EXPECT_EQ(s.set(wrapper).member, S_OK) << s.what;
        s.setTwin(twin);
        EXPECT_EQ(s.read(wrapped), s.read(twin)) << s.what;
        Answer got = s.get(wrapper);
        EXPECT_EQ(got.member, S_OK) << s.what;
        EXPECT_EQ(got.result, s.read(twin)) << s.what;
    }
}

}  // namespace differential
