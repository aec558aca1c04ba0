// VariantChangeType: a dispatcher over one small converter per target type. Whether a source/target
// pair converts at all is decided by the matrix in kTypes; a converter is only called for a pair the
// matrix allows, and builds the result in a fresh VARIANT so the destination is replaced on success only.
#include "oleauto.h"
#include "safearray.h"

#include "variant/scalar_value.h"
#include "variant/vartype_rules.h"

#include <cfloat>
#include <cmath>
#include <string>

using namespace rk::oleauto;

namespace {

struct Request {
    VARTYPE vt;
    LCID lcid;
    USHORT flags;
};

// Each converter fills the value of out; the dispatcher sets out.vt afterwards (a DECIMAL overlaps it).
typedef HRESULT (*Converter)(const VARIANT& source, const Request& request, VARIANT& out);

HRESULT toEmpty(const VARIANT&, const Request&, VARIANT&) { return S_OK; }
HRESULT toNull(const VARIANT&, const Request&, VARIANT&) { return S_OK; }

struct IntegerRange {
    VARTYPE vt;
    int64_t min;
    uint64_t max;
};
const IntegerRange kIntegerRanges[] = {
    {VT_I1, INT8_MIN, INT8_MAX},       {VT_I2, INT16_MIN, INT16_MAX},  {VT_I4, INT32_MIN, INT32_MAX},
    {VT_INT, INT32_MIN, INT32_MAX},    {VT_I8, INT64_MIN, INT64_MAX},  {VT_UI1, 0, UINT8_MAX},
    {VT_UI2, 0, UINT16_MAX},           {VT_UI4, 0, UINT32_MAX},        {VT_UINT, 0, UINT32_MAX},
    {VT_UI8, 0, UINT64_MAX},
};

const IntegerRange* integerRange(VARTYPE vt)
{
    for (const IntegerRange& range : kIntegerRanges) {
        if (range.vt == vt)
            return &range;
    }
    return nullptr;
}

// The signed and unsigned integer types of one width below 64 bits read each other's bits instead of
// their values, never overflowing (VT_I1 -1 is VT_UI1 255, VT_UI4 4294967295 is VT_I4 -1).
bool sharesBits(VARTYPE from, VARTYPE to)
{
    const size_t width = scalarSize(from);
    return integerRange(from) && width < 8 && width == scalarSize(to);
}

HRESULT toInteger(const VARIANT& source, const Request& request, VARIANT& out)
{
    const IntegerRange* range = integerRange(request.vt);
    uint64_t bits = 0;
    if (source.vt == VT_BOOL) {
        // The 16-bit number held, sign-extended or cut to the target's width: VT_BOOL 256 is VT_UI1 0.
        bits = uint64_t(int64_t(source.boolVal));
    } else if (sharesBits(source.vt, request.vt)) {
        std::memcpy(&bits, &source.llVal, scalarSize(source.vt));
    } else {
        ScalarValue value;
        bool negative = false;
        uint64_t magnitude = 0;
        HRESULT hr = readScalar(source, value);
        if (SUCCEEDED(hr))
            hr = integerOf(value, negative, magnitude);
        if (FAILED(hr))
            return hr;
        const uint64_t limit = negative ? 0 - uint64_t(range->min) : range->max;
        if (magnitude > limit)
            return DISP_E_OVERFLOW;
        bits = negative ? 0 - magnitude : magnitude;
    }
    // Two's complement, little-endian: the low bytes are the value at every width.
    std::memcpy(&out.llVal, &bits, scalarSize(request.vt));
    return S_OK;
}

// VT_R4, VT_R8 and VT_DATE: through a double, then checked against the target's range.
HRESULT toReal(const VARIANT& source, const Request& request, VARIANT& out)
{
    if (request.vt == VT_DATE && source.vt == VT_BSTR) {  // text becomes a date by its date form
        // Read up to the NUL character that ends every BSTR, so an odd last byte is a character of the
        // text; an embedded NUL would end the date text early.
        const OLECHAR* text = source.bstrVal ? source.bstrVal : u"";
        if (std::char_traits<char16_t>::length(text) < SysStringLen(source.bstrVal))
            return DISP_E_TYPEMISMATCH;
        return VarDateFromStr(text, request.lcid, 0, &out.date);
    }
    ScalarValue value;
    double x = 0.0;
    HRESULT hr = readScalar(source, value);
    if (SUCCEEDED(hr))
        hr = doubleOf(value, x);
    if (FAILED(hr))
        return hr;
    switch (request.vt) {
    case VT_R4:
        if (std::fabs(x) > FLT_MAX)
            return DISP_E_OVERFLOW;
        out.fltVal = float(x);
        return S_OK;
    case VT_DATE:
        if (!(x > DATE_MIN - 1.0 && x < DATE_MAX + 1.0))
            return DISP_E_OVERFLOW;
        out.date = x;
        return S_OK;
    default:
        out.dblVal = x;
        return S_OK;
    }
}

HRESULT toCurrency(const VARIANT& source, const Request&, VARIANT& out)
{
    // The one source that breaks the pattern: from a VT_I8, Windows refuses the two values at the
    // currency's bounds (+-922337203685477), whose currency value would fit.
    constexpr LONGLONG kUnitsPerCurrency = 10000;
    if (source.vt == VT_I8 &&
        (source.llVal <= INT64_MIN / kUnitsPerCurrency || source.llVal >= INT64_MAX / kUnitsPerCurrency))
        return DISP_E_OVERFLOW;
    ScalarValue value;
    const HRESULT hr = readScalar(source, value);
    return FAILED(hr) ? hr : currencyOf(value, out.cyVal.int64);
}

HRESULT toDecimal(const VARIANT& source, const Request&, VARIANT& out)
{
    if (source.vt == VT_BOOL) {  // unlike the other numbers, a DECIMAL reads any true VT_BOOL as True
        out.decVal = decimalFromInteger(source.boolVal != VARIANT_FALSE, source.boolVal != VARIANT_FALSE);
        return S_OK;
    }
    ScalarValue value;
    DECIMAL result;
    HRESULT hr = readScalar(source, value);
    if (SUCCEEDED(hr))
        hr = decimalOf(value, result);
    if (SUCCEEDED(hr))
        out.decVal = result;
    return hr;
}

// Whether the text is the word, in any case of its ASCII letters when anyCase is set.
bool equalsWord(const OLECHAR* text, size_t length, const char* word, bool anyCase)
{
    const auto fold = [anyCase](char16_t c) { return anyCase && c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c; };
    size_t i = 0;
    for (; i < length && word[i]; ++i) {
        if (fold(text[i]) != fold(char16_t(word[i])))
            return false;
    }
    return i == length && !word[i];
}

HRESULT toBool(const VARIANT& source, const Request&, VARIANT& out)
{
    if (source.vt == VT_BSTR && source.bstrVal) {
        // The words are accepted with or without VARIANT_ALPHABOOL; any other text must be a number.
        const OLECHAR* text = source.bstrVal;
        size_t length = SysStringLen(source.bstrVal);
        while (length && isBlank(*text))
            ++text, --length;
        while (length && isBlank(text[length - 1]))
            --length;
        // "#TRUE#" and "#FALSE#" are how a boolean is written to a file, and are read back in upper case only.
        static const struct {
            const char* text;
            bool anyCase;
            VARIANT_BOOL value;
        } words[] = {{"True", true, VARIANT_TRUE}, {"False", true, VARIANT_FALSE}, {"#TRUE#", false, VARIANT_TRUE},
                     {"#FALSE#", false, VARIANT_FALSE}};
        for (const auto& word : words) {
            if (equalsWord(text, length, word.text, word.anyCase)) {
                out.boolVal = word.value;
                return S_OK;
            }
        }
    }
    ScalarValue value;
    const HRESULT hr = readScalar(source, value);
    if (SUCCEEDED(hr))
        out.boolVal = isNonZero(value) ? VARIANT_TRUE : VARIANT_FALSE;
    return hr;
}

HRESULT toBstr(const VARIANT& source, const Request& request, VARIANT& out)
{
    std::string text;
    switch (source.vt) {
    case VT_EMPTY:
        break;
    case VT_BOOL:
        if (request.flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL))
            text = source.boolVal ? "True" : "False";
        else
            text = std::to_string(source.boolVal);  // the number held: "-1", "0", or "1" for a 1
        break;
    case VT_R4:
        text = formatReal(source.fltVal, 7);
        break;
    case VT_R8:
        text = formatReal(source.dblVal, 15);
        break;
    case VT_DATE:
        return VarBstrFromDate(source.date, request.lcid,
                               (request.flags & VARIANT_USE_NLS) ? LOCALE_USE_NLS : 0, &out.bstrVal);
    default: {  // integers, VT_CY and VT_DECIMAL: exact digits
        ScalarValue value;
        const HRESULT hr = readScalar(source, value);
        if (FAILED(hr))
            return hr;
        text = decimalToText(value.exact);
    }
    }
    out.bstrVal = bstrFromAscii(text);
    return out.bstrVal ? S_OK : E_OUTOFMEMORY;
}

// VT_DISPATCH and VT_UNKNOWN: the other interface of the same object; a null one stays null.
HRESULT toInterface(const VARIANT& source, const Request& request, VARIANT& out)
{
    out.punkVal = nullptr;
    if (!source.punkVal)
        return S_OK;
    const IID& iid = request.vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown;
    const HRESULT hr = source.punkVal->QueryInterface(iid, reinterpret_cast<void**>(&out.punkVal));
    if (FAILED(hr)) {
        out.punkVal = nullptr;
        return hr == E_NOINTERFACE ? DISP_E_TYPEMISMATCH : hr;
    }
    return S_OK;
}

// The conversion matrix. Each type's row tells, per target in the order of this table, whether a value
// of that type converts: 'x' yes, '.' DISP_E_TYPEMISMATCH, 'v' through the object's default member.
// A pair of equal types never reaches the matrix: it is copied.
// Cells off the pattern: every value but VT_NULL and VT_ERROR becomes VT_EMPTY and VT_NULL, an object
// without being asked for its value; VT_NULL and VT_ERROR become nothing else; the interface types
// become only each other, and nothing else becomes an interface, not even VT_EMPTY.
struct TypeRow {
    VARTYPE vt;
    const char* asSource;
    Converter asTarget;  // null: only ever reached by a copy of the same type
};
const TypeRow kTypes[] = {
    //             ENIIIIUUUUIURRCDBBDEDU
    //             MU1248IIIINI48YASOERIN
    //             PL    1248TN   TTOCRSK
    {VT_EMPTY,    "xxxxxxxxxxxxxxxxxxx...", toEmpty},
    {VT_NULL,     ".x....................", toNull},
    {VT_I1,       "xxxxxxxxxxxxxxxxxxx...", toInteger},
    {VT_I2,       "xxxxxxxxxxxxxxxxxxx...", toInteger},
    {VT_I4,       "xxxxxxxxxxxxxxxxxxx...", toInteger},
    {VT_I8,       "xxxxxxxxxxxxxxxxxxx...", toInteger},
    {VT_UI1,      "xxxxxxxxxxxxxxxxxxx...", toInteger},
    {VT_UI2,      "xxxxxxxxxxxxxxxxxxx...", toInteger},
    {VT_UI4,      "xxxxxxxxxxxxxxxxxxx...", toInteger},
    {VT_UI8,      "xxxxxxxxxxxxxxxxxxx...", toInteger},
    {VT_INT,      "xxxxxxxxxxxxxxxxxxx...", toInteger},
    {VT_UINT,     "xxxxxxxxxxxxxxxxxxx...", toInteger},
    {VT_R4,       "xxxxxxxxxxxxxxxxxxx...", toReal},
    {VT_R8,       "xxxxxxxxxxxxxxxxxxx...", toReal},
    {VT_CY,       "xxxxxxxxxxxxxxxxxxx...", toCurrency},
    {VT_DATE,     "xxxxxxxxxxxxxxxxxxx...", toReal},
    {VT_BSTR,     "xxxxxxxxxxxxxxxxxxx...", toBstr},
    {VT_BOOL,     "xxxxxxxxxxxxxxxxxxx...", toBool},
    {VT_DECIMAL,  "xxxxxxxxxxxxxxxxxxx...", toDecimal},
    {VT_ERROR,    "...................x..", nullptr},
    {VT_DISPATCH, "xxvvvvvvvvvvvvvvvvv.xx", toInterface},
    {VT_UNKNOWN,  "xx..................xx", toInterface},
};
constexpr size_t kTypeCount = sizeof kTypes / sizeof kTypes[0];

size_t indexOf(VARTYPE vt)
{
    size_t i = 0;
    while (i < kTypeCount && kTypes[i].vt != vt)
        ++i;
    return i;
}

HRESULT changeType(VARIANT* dest, const VARIANT* source, const Request& request);

// Asks the object for its value (DISPID_VALUE) and converts that. Only one level: an object whose value
// is again an object does not convert.
HRESULT convertDefaultValue(VARIANT* dest, const VARIANT* source, const Request& request)
{
    if ((request.flags & VARIANT_NOVALUEPROP) || !source->pdispVal)
        return DISP_E_TYPEMISMATCH;
    VARIANT value;
    VariantInit(&value);
    DISPPARAMS noArguments{};
    HRESULT hr = source->pdispVal->Invoke(DISPID_VALUE, IID_NULL, request.lcid, DISPATCH_PROPERTYGET,
                                          &noArguments, &value, nullptr, nullptr);
    if (FAILED(hr)) {
        VariantClear(&value);
        return DISP_E_TYPEMISMATCH;
    }
    hr = changeType(dest, &value, {request.vt, request.lcid, USHORT(request.flags | VARIANT_NOVALUEPROP)});
    VariantClear(&value);
    return hr;
}

// A VT_ARRAY|VT_UI1 and a VT_BSTR hold the same bytes; arrays convert to nothing else.
HRESULT convertArray(const VARIANT& source, VARTYPE vt, VARIANT& out)
{
    if (source.vt == (VT_ARRAY | VT_UI1) && vt == VT_BSTR) {
        SAFEARRAY* bytes = source.parray;
        if (!bytes || bytes->cDims != 1 || bytes->cbElements != 1)
            return E_INVALIDARG;
        void* data = nullptr;
        HRESULT hr = SafeArrayAccessData(bytes, &data);
        if (FAILED(hr))
            return hr;
        const ULONG count = bytes->rgsabound[0].cElements;
        if (data || !count)
            out.bstrVal = SysAllocStringByteLen(static_cast<LPCSTR>(data), count);
        SafeArrayUnaccessData(bytes);
        if (!data && count)
            return E_INVALIDARG;
        return out.bstrVal ? S_OK : E_OUTOFMEMORY;
    }
    if (source.vt == VT_BSTR && vt == (VT_ARRAY | VT_UI1)) {
        const UINT count = SysStringByteLen(source.bstrVal);
        out.parray = SafeArrayCreateVector(VT_UI1, 0, count);
        if (!out.parray)
            return E_OUTOFMEMORY;
        if (count)
            std::memcpy(out.parray->pvData, source.bstrVal, count);
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

// Types a conversion may name: those a VARIANT holds, and VT_VARIANT and VT_RECORD, which are valid
// types that nothing converts to.
bool isValidTarget(VARTYPE vt)
{
    const VARTYPE base = vt & VT_TYPEMASK;
    return isValidVariantType(vt) || (!(vt & (VT_VECTOR | VT_RESERVED)) && (base == VT_VARIANT || base == VT_RECORD));
}

HRESULT changeType(VARIANT* dest, const VARIANT* source, const Request& request)
{
    if (!dest || !source)
        return E_INVALIDARG;
    if (!isValidVariantType(source->vt) || !isValidTarget(request.vt))
        return DISP_E_BADVARTYPE;
    if ((source->vt & VT_BYREF) && !source->byref)
        return DISP_E_TYPEMISMATCH;  // a reference to nothing has no value, not even to copy
    if (source->vt == request.vt)
        return VariantCopy(dest, source);
    if (request.vt & VT_BYREF)
        return DISP_E_TYPEMISMATCH;  // a conversion makes a value, never a reference
    if (source->vt & VT_BYREF) {
        VARIANT value;
        VariantInit(&value);
        HRESULT hr = VariantCopyInd(&value, source);
        if (SUCCEEDED(hr))
            hr = changeType(dest, &value, request);
        VariantClear(&value);
        return hr;
    }
    VARIANT result{};
    HRESULT hr = S_OK;
    if ((source->vt | request.vt) & VT_ARRAY) {
        hr = convertArray(*source, request.vt, result);
    } else {
        const size_t fromIndex = indexOf(source->vt);
        const size_t to = indexOf(request.vt);
        if (fromIndex == kTypeCount)
            return DISP_E_BADVARTYPE;
        if (to == kTypeCount)
            return DISP_E_TYPEMISMATCH;  // VT_VARIANT and VT_RECORD
        switch (kTypes[fromIndex].asSource[to]) {
        case '.':
            return DISP_E_TYPEMISMATCH;
        case 'v':
            return convertDefaultValue(dest, source, request);
        default:
            hr = kTypes[to].asTarget(*source, request, result);
        }
    }
    if (FAILED(hr))
        return hr;
    result.vt = request.vt;
    hr = VariantClear(dest);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    *dest = result;
    return S_OK;
}

}  // namespace

extern "C" PLATFORM_API HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID lcid,
                                                    USHORT wFlags, VARTYPE vt)
{
    return changeType(pvargDest, pvarSrc, {vt, lcid, wFlags});
}

extern "C" PLATFORM_API HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags,
                                                  VARTYPE vt)
{
    return changeType(pvargDest, pvarSrc, {vt, LOCALE_USER_DEFAULT, wFlags});
}
