// Calls wrapper members the way a host does: the name through GetIDsOfNames, then IDispatch::Invoke with
// the arguments in VARIANTs (given here in their natural order). The differential tests compare what comes
// back with the same call made directly on a twin Qt object.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "atl/atlbase.h"
#include "frame/wrappersinterfaces.h"
#include "oleauto.h"
#include "support/variant_text.h"
#include "wrappers/members/member_test_support.h"

namespace dispatch_call {

// A VARIANT that clears itself.
class Value {
public:
    Value() { VariantInit(&v); }
    Value(const Value& other)
    {
        VariantInit(&v);
        VariantCopy(&v, &other.v);
    }
    Value& operator=(const Value& other)
    {
        if (this != &other)
            VariantCopy(&v, &other.v);
        return *this;
    }
    ~Value() { VariantClear(&v); }

    VARIANT v;
};

// Same type and same value (pointers and BSTRs compare by what they show): enough for the scalar results
// a differential table compares; boxed results are compared through Unbox.
inline bool operator==(const Value& a, const Value& b)
{
    return VariantText(a.v) == VariantText(b.v);
}
inline void PrintTo(const Value& value, std::ostream* os) { *os << VariantText(value.v); }

// A number of VARIANT type `type`: every scalar of a VARIANT starts at the same place in its value field.
template <class T>
Value Number(VARTYPE type, T number)
{
    static_assert(std::is_arithmetic_v<T> && sizeof(T) <= sizeof(LONGLONG));
    Value value;
    value.v.vt = type;
    std::memcpy(&value.v.llVal, &number, sizeof number);
    return value;
}

inline Value UI1(BYTE number) { return Number(VT_UI1, number); }
inline Value I4(LONG number) { return Number(VT_I4, number); }
inline Value UI4(ULONG number) { return Number(VT_UI4, number); }
inline Value Int(INT number) { return Number(VT_INT, number); }
inline Value UInt(UINT number) { return Number(VT_UINT, number); }
inline Value I8(LONGLONG number) { return Number(VT_I8, number); }
inline Value UI8(ULONGLONG number) { return Number(VT_UI8, number); }
inline Value R8(double number) { return Number(VT_R8, number); }

inline Value Dispatch(IDispatch* object)
{
    Value value;
    value.v.vt = VT_DISPATCH;
    value.v.pdispVal = object;
    if (object)
        object->AddRef();
    return value;
}

// A reference to a caller's variable: an in/out or out parameter.
template <class T>
Value ByRef(VARTYPE type, T* location)
{
    Value value;
    value.v.vt = VT_BYREF | type;
    value.v.byref = location;
    return value;
}

// What one call answered: the HRESULT of Invoke, the member's own HRESULT when Invoke reports it through
// the exception information (else the HRESULT of Invoke again), and the result.
struct Answer {
    HRESULT invoke = E_FAIL;
    HRESULT member = E_FAIL;
    Value result;
};

inline Answer Call(IDispatch* object, const char16_t* name, const Value* arguments, size_t count)
{
    Answer answer;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = 0;
    answer.invoke = answer.member = object->GetIDsOfNames(IID_NULL, names, 1, 0x409, &id);
    if (FAILED(answer.invoke))
        return answer;
    // DISPPARAMS holds the arguments last first.
    std::vector<VARIANT> reversed(count);
    for (size_t at = 0; at < count; ++at)
        reversed[count - 1 - at] = arguments[at].v;
    DISPPARAMS parameters = {reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    EXCEPINFO error = {};
    answer.invoke = object->Invoke(id, IID_NULL, 0x409, DISPATCH_METHOD, &parameters, &answer.result.v, &error,
                                   nullptr);
    answer.member = answer.invoke == DISP_E_EXCEPTION ? error.scode : answer.invoke;
    SysFreeString(error.bstrSource);
    SysFreeString(error.bstrDescription);
    SysFreeString(error.bstrHelpFile);
    return answer;
}

inline Answer Call(IDispatch* object, const char16_t* name, std::initializer_list<Value> arguments = {})
{
    return Call(object, name, arguments.begin(), arguments.size());
}

inline Answer Call(IDispatch* object, const char16_t* name, const std::vector<Value>& arguments)
{
    return Call(object, name, arguments.data(), arguments.size());
}

// The native object behind a boxed result (a box of RecordingManager, or any exposer).
template <class T>
T* Unbox(const Value& result)
{
    if (result.v.vt != VT_DISPATCH || !result.v.pdispVal)
        return nullptr;
    ATL::CComQIPtr<IrkInstanceProxy> proxy(result.v.pdispVal);
    void* instance = nullptr;
    if (!proxy || FAILED(proxy->GetInstance(&instance)))
        return nullptr;
    return static_cast<T*>(instance);
}

// The wrapper of one class over a native object, as the IDispatch a host holds.
inline ATL::CComPtr<IDispatch> Wrap(HRESULT (*create)(void*, CStaticWrappersManager*, IDispatch**), void* instance,
                                    CStaticWrappersManager* manager)
{
    ATL::CComPtr<IDispatch> wrapper;
    EXPECT_EQ(create(instance, manager, &wrapper), S_OK);
    return wrapper;
}

}  // namespace dispatch_call
