// The type tables and the value conversions between Qt and COM.
#include "objectmodel/qttyperegistry.h"

#include <QBitArray>
#include <QBitmap>
#include <QBrush>
#include <QColor>
#include <QCursor>
#include <QDateTime>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QItemSelection>
#include <QKeySequence>
#include <QLine>
#include <QLocale>
#include <QMatrix>
#include <QMetaObject>
#include <QModelIndex>
#include <QPalette>
#include <QPen>
#include <QPicture>
#include <QPixmap>
#include <QPolygon>
#include <QRect>
#include <QRegExp>
#include <QRegion>
#include <QSizePolicy>
#include <QTextFormat>
#include <QTextLength>
#include <QUrl>
#include <QWidget>

#include <cstring>

#include "atl/atlbase.h"
#include "atl/atlcomcli.h"
#include "hostinterfaces.h"
#include "qtutils/qtstrings.h"

namespace rkQtObjectModel {
namespace {

// ---- Scalars -----------------------------------------------------------------------------------------

struct ScalarRow {
    // Name of the type as it appears after Qt's normalisation and removal of pointer stars. It is
    // compared exactly or ignoring case, depending on matchCase.
    const char* name;
    bool matchCase;
    // A QtTypeTables bit. FindScalar skips the row unless the caller's mask contains that bit, so
    // the BSTR, IUnknown, IDispatch and SAFEARRAY rows are found for methods only (kMethodTypes)
    // and never for properties (kPropertyTypes).
    int table;
    VARTYPE vt;
};

// A Qt long is the C long: 64-bit on LP64 systems, so it travels as VT_I8 there and never lands in a
// 32-bit slot. The Windows LONG and ULONG keep their 32 bits; they differ from Qt's names only in case,
// so Qt's two rows compare with case and come first.
constexpr VARTYPE kLongVt = sizeof(long) == 8 ? VT_I8 : VT_I4;
constexpr VARTYPE kULongVt = sizeof(long) == 8 ? VT_UI8 : VT_UI4;

// Every other row ignores case, so Qt's int, uint, short, char, bool, float, double and void match the
// upper-case rows: a Qt int travels as VT_INT, a Qt char as VT_I1.
constexpr ScalarRow kScalars[] = {
    {"long", true, kSimpleTypes, kLongVt},       {"ulong", true, kSimpleTypes, kULongVt},
    {"LONG", false, kSimpleTypes, VT_I4},        {"BYTE", false, kSimpleTypes, VT_UI1},
    {"SHORT", false, kSimpleTypes, VT_I2},       {"FLOAT", false, kSimpleTypes, VT_R4},
    {"DOUBLE", false, kSimpleTypes, VT_R8},      {"VARIANT_BOOL", false, kSimpleTypes, VT_BOOL},
    {"DATE", false, kSimpleTypes, VT_DATE},      {"CHAR", false, kSimpleTypes, VT_I1},
    {"USHORT", false, kSimpleTypes, VT_UI2},     {"INT", false, kSimpleTypes, VT_INT},
    {"UINT", false, kSimpleTypes, VT_UINT},      {"BOOL", false, kSimpleTypes, VT_BOOL},
    {"VOID", false, kSimpleTypes, VT_VOID},      {"ULONG", false, kSimpleTypes, VT_UI4},
    {"LONGLONG", false, kSimpleTypes, VT_I8},    {"ULONGLONG", false, kSimpleTypes, VT_UI8},
    {"qlonglong", false, kSimpleTypes, VT_I8},   {"qulonglong", false, kSimpleTypes, VT_UI8},
    {"qreal", false, kSimpleTypes, VT_R8},
    {"BSTR", false, kComTypes, VT_BSTR},         {"IUnknown", false, kComTypes, VT_UNKNOWN},
    {"IDispatch", false, kComTypes, VT_DISPATCH}, {"SAFEARRAY", false, kComTypes, VT_ARRAY},
};

// Returns the first row in table order that is in the mask and matches the name. Order therefore
// decides between rows that would both match: for instance, "long" reaches the case-sensitive
// "long" row before the case-insensitive "LONG" row. Null when nothing matches.
const ScalarRow* FindScalar(const QByteArray& name, int mask)
{
    for (const ScalarRow& row : kScalars) {
        if ((row.table & mask) == 0)
            continue;
        if (row.matchCase ? name == row.name : qstricmp(name.constData(), row.name) == 0)
            return &row;
    }
    return nullptr;
}

// ---- Qt value types ----------------------------------------------------------------------------------

template <class T>
void* CreateValue()
{
    return new T();
}
template <class T>
void* TakeValue(QVariant& value)
{
    // When the variant holds exactly T, its stored object is moved into the new heap copy, which
    // leaves the variant's copy moved-from. Any other content goes through qvariant_cast, which
    // yields a default-constructed T when no conversion exists.
    if (value.userType() == qMetaTypeId<T>())
        return new T(std::move(*static_cast<T*>(value.data())));
    return new T(qvariant_cast<T>(value));
}
template <class T>
void DestroyValue(void* data)
{
    delete static_cast<T*>(data);
}

template <class T>
constexpr QtValueOps Value(const char* name)
{
    // A row with all three operations, so the type can be a method result buffer (create) and a
    // property value (fromVariant).
    return {name, kQtValueTypes, &CreateValue<T>, &TakeValue<T>, &DestroyValue<T>};
}
// Types that only methods use: a return buffer, never a property value.
template <class T>
constexpr QtValueOps MethodValue(const char* name)
{
    // fromVariant is null, so VariantToObjectBuffer gives an empty buffer for these types.
    // AllocateObjectBuffer can still create a result buffer for a method.
    return {name, kFurtherQtTypes, &CreateValue<T>, nullptr, &DestroyValue<T>};
}

// QObject and QWidget travel as VT_DISPATCH only as pointers: no value of theirs is ever made.
constexpr QtValueOps kValueTypes[] = {
    Value<QChar>("QChar"),           Value<QString>("QString"),         Value<QByteArray>("QByteArray"),
    {"QObject", kQtValueTypes, nullptr, nullptr, nullptr},
    {"QWidget", kQtValueTypes, nullptr, nullptr, nullptr},
    Value<QCursor>("QCursor"),       Value<QDate>("QDate"),             Value<QSize>("QSize"),
    Value<QTime>("QTime"),           Value<QVariantList>("QVariantList"), Value<QPolygon>("QPolygon"),
    Value<QColor>("QColor"),         Value<QSizeF>("QSizeF"),           Value<QRectF>("QRectF"),
    Value<QLine>("QLine"),           Value<QTextLength>("QTextLength"), Value<QStringList>("QStringList"),
    Value<QVariantMap>("QVariantMap"), Value<QIcon>("QIcon"),           Value<QPen>("QPen"),
    Value<QLineF>("QLineF"),         Value<QTextFormat>("QTextFormat"), Value<QRect>("QRect"),
    Value<QPoint>("QPoint"),         Value<QUrl>("QUrl"),               Value<QRegExp>("QRegExp"),
    Value<QDateTime>("QDateTime"),   Value<QPointF>("QPointF"),         Value<QPalette>("QPalette"),
    Value<QFont>("QFont"),           Value<QBrush>("QBrush"),           Value<QRegion>("QRegion"),
    Value<QBitArray>("QBitArray"),   Value<QImage>("QImage"),           Value<QKeySequence>("QKeySequence"),
    Value<QSizePolicy>("QSizePolicy"), Value<QPixmap>("QPixmap"),       Value<QLocale>("QLocale"),
    Value<QBitmap>("QBitmap"),       Value<QMatrix>("QMatrix"),
    MethodValue<QPicture>("QPicture"), MethodValue<QModelIndex>("QModelIndex"),
    MethodValue<QItemSelection>("QItemSelection"),
};

// Name comparison is exact and case-sensitive, unlike most scalar rows. The QObject and QWidget
// rows match here only through their bare name, once DescribeQtType has stripped the stars.
const QtValueOps* FindValueType(const QByteArray& name, int mask)
{
    for (const QtValueOps& row : kValueTypes) {
        if ((row.table & mask) != 0 && name == row.name)
            return &row;
    }
    return nullptr;
}

// Frees only the heap slot holding the pointer; the QObject or QWidget it points at is left alone.
void DestroySlot(void* slot) { delete static_cast<void**>(slot); }

// The object pointer of a QObject* or QWidget* property value, or false for any other type.
bool PointerPropertyValue(const QVariant& value, const QByteArray& name, void** pointer)
{
    // name is the descriptor's lookup form, which keeps the star, so only a pointer-depth-1
    // property reaches a true answer.
    if (name == "QObject*")
        *pointer = qvariant_cast<QObject*>(value);
    else if (name == "QWidget*")
        *pointer = qvariant_cast<QWidget*>(value);
    else
        return false;
    return true;
}

// VARTYPEs whose value a Qt call can read straight from the VARIANT.
bool IsDataType(VARTYPE vt)
{
    // VT_ARRAY counts here as a bare VARTYPE. VT_VARIANT, VT_CY, VT_DECIMAL, VT_ERROR and every
    // other type give false, so GetVariantDataPointer returns null and StoreValueInVariant copies
    // nothing for them.
    switch (vt) {
    case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_DATE: case VT_BSTR: case VT_DISPATCH:
    case VT_BOOL: case VT_UNKNOWN: case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4: case VT_I8:
    case VT_UI8: case VT_INT: case VT_UINT: case VT_ARRAY:
        return true;
    default:
        return false;
    }
}

BSTR ToBSTR(const QByteArray& latin1)
{
    return QStringToBSTR(QString::fromLatin1(latin1));
}

// The class that an argument's box must be of for an object parameter of class bare: QObject and QWidget
// are told by the object's meta-object, the value classes by the wrapper library's name of the class (Qt's
// QVariantList and QVariantMap are names of list and map classes there).
void DescribeArgumentClass(const QByteArray& bare, QtTypeDescriptor& d)
{
    if (bare == "QObject") {
        d.argumentMeta = &QObject::staticMetaObject;
    } else if (bare == "QWidget") {
        d.argumentMeta = &QWidget::staticMetaObject;
    } else {
        // Only these two names are translated. Every other value class is passed under its own
        // bare name, for example "QColor".
        const QByteArray name = bare == "QVariantList" ? QByteArrayLiteral("QList<QVariant>")
                                : bare == "QVariantMap" ? QByteArrayLiteral("QMap<QString,QVariant>")
                                                        : bare;
        d.argumentClass.Attach(ToBSTR(name));
    }
}

template <class T, class Field>
HRESULT Put(const QVariant& value, Field* field)
{
    // canConvert is checked first so that an unconvertible value gives DISP_E_TYPEMISMATCH instead
    // of a default-constructed T. The converted value is then cast to the VARIANT field's type,
    // e.g. Put<int> into lVal.
    if (!value.canConvert<T>())
        return DISP_E_TYPEMISMATCH;
    *field = static_cast<Field>(qvariant_cast<T>(value));
    return S_OK;
}

}  // namespace

QByteArray QtNormalizedTypeName(const char* rawName)
{
    // Null and empty names both become "void", so QtNormalizedTypeName never passes an empty
    // string to Qt.
    if (rawName == nullptr || *rawName == '\0')
        return QByteArrayLiteral("void");
    return QMetaObject::normalizedType(rawName);
}

QByteArray QtLookupTypeName(const QByteArray& normalized)
{
    // The steps run in order on a copy: leading "const ", then a trailing '&', then a trailing
    // "*const" cut back to "*". Example: "const QWidget*" becomes "QWidget*", and "QObject*const"
    // becomes "QObject*".
    QByteArray name = normalized;
    if (name.startsWith("const "))
        name.remove(0, 6);
    if (name.endsWith('&'))
        name.chop(1);
    if (name.endsWith("*const"))
        name.chop(5);
    return name;
}

QtTypeDescriptor DescribeQtType(const char* rawName, int tableMask)
{
    QtTypeDescriptor d;
    d.qtName = QtNormalizedTypeName(rawName);
    d.name = QtLookupTypeName(d.qtName);
    // The raw name is tested, not d.name, so an explicit "void" still goes through the scalar
    // table and gets VT_VOID from the "VOID" row.
    if (rawName == nullptr || *rawName == '\0') {
        d.vt = VT_VOID;
        return d;
    }
    // Stars are counted on the lookup name. A depth of 2 or more returns with vt still
    // kVtUnsupported, so the member using it is dropped.
    d.pointerDepth = static_cast<int>(d.name.count('*'));
    if (d.pointerDepth >= 2)
        return d;
    QByteArray bare = d.name;
    bare.replace("*", "");

    // Example: "int*" gives depth 1 and bare "int", which matches the case-insensitive "INT" row.
    // The result is VT_INT | VT_BYREF, and readInPlace stays false.
    if (const ScalarRow* row = FindScalar(bare, tableMask)) {
        d.vt = row->vt;
        if (d.pointerDepth == 1)
            d.vt |= VT_BYREF;
        // A trailing '&' survives only in qtName, because QtLookupTypeName removed it from d.name.
        // So this test, not pointerDepth, marks a reference such as "long&": VT_BYREF is set and
        // byReference is true.
        if (d.qtName.endsWith('&')) {
            d.vt |= VT_BYREF;
            d.byReference = true;
        }
        // True only for a plain scalar with no BYREF bit whose VARTYPE IsDataType accepts. VT_VOID
        // from the "VOID" row stays false.
        d.readInPlace = (d.vt & VT_BYREF) == 0 && IsDataType(d.vt);
        return d;
    }
    if (const QtValueOps* row = FindValueType(bare, tableMask)) {
        // Pointer and value forms both travel as VT_DISPATCH. Only the by-value form gets the
        // table row; for "QWidget*" d.value stays null and boxName is "QWidget*".
        d.vt = VT_DISPATCH;
        d.object = true;
        if (d.pointerDepth == 0)
            d.value = row;
        d.boxName.Attach(ToBSTR(d.name));
        DescribeArgumentClass(bare, d);
    }
    return d;
}

// Every VARIANT data member starts at the same union offset, so &v->llVal serves any scalar
// VARTYPE. For VT_BYREF the answer is either the referenced storage or the address of the stored
// pointer, depending on byReference.
void* GetVariantDataPointer(VARIANT* v, bool byReference)
{
    if (v == nullptr)
        return nullptr;
    if ((v->vt & VT_BYREF) != 0) {
        if (!IsDataType(v->vt & ~VT_BYREF))
            return nullptr;
        return byReference ? v->byref : static_cast<void*>(&v->byref);
    }
    return IsDataType(v->vt) ? static_cast<void*>(&v->llVal) : nullptr;
}

void StoreValueInVariant(const void* buffer, VARIANT* target)
{
    size_t size = 0;
    // For a BYREF target the pointer itself is copied, not the value it refers to.
    if ((target->vt & VT_BYREF) != 0) {
        if (IsDataType(target->vt & ~VT_BYREF))
            size = sizeof(void*);
    } else {
        switch (target->vt) {
        case VT_I1: case VT_UI1: size = 1; break;
        case VT_I2: case VT_UI2: size = 2; break;
        // VT_BOOL is normalised rather than copied: two bytes are read from buffer and any nonzero
        // value becomes VARIANT_TRUE.
        case VT_BOOL: {
            uint16_t value;
            std::memcpy(&value, buffer, sizeof value);
            target->boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            return;
        }
        case VT_I4: case VT_R4: case VT_UI4: case VT_INT: case VT_UINT: size = 4; break;
        case VT_R8: case VT_DATE: case VT_I8: case VT_UI8: size = 8; break;
        case VT_BSTR: case VT_DISPATCH: case VT_UNKNOWN: case VT_ARRAY: size = sizeof(void*); break;
        default: break;
        }
    }
    if (size != 0)
        std::memcpy(&target->llVal, buffer, size);
}

HRESULT QVariantToScalar(const QVariant& value, VARTYPE vt, VARIANT* target)
{
    // The value is built in a local VARIANT and copied out only on success, so target is left
    // untouched on every failure.
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    HRESULT hr;
    switch (vt) {
    case VT_BOOL:
        if (!value.canConvert<bool>())
            return DISP_E_TYPEMISMATCH;
        v.boolVal = value.toBool() ? VARIANT_TRUE : VARIANT_FALSE;
        hr = S_OK;
        break;
    case VT_I1: hr = Put<char>(value, &v.cVal); break;
    case VT_UI1: hr = Put<uchar>(value, &v.bVal); break;
    case VT_I2: hr = Put<short>(value, &v.iVal); break;
    case VT_UI2: hr = Put<ushort>(value, &v.uiVal); break;
    case VT_I4: case VT_INT: hr = Put<int>(value, &v.lVal); break;
    case VT_UI4: case VT_UINT: hr = Put<uint>(value, &v.ulVal); break;
    case VT_I8: hr = Put<qlonglong>(value, &v.llVal); break;
    case VT_UI8: hr = Put<qulonglong>(value, &v.ullVal); break;
    case VT_R4: hr = Put<float>(value, &v.fltVal); break;
    // VT_DATE takes the plain double conversion, so the number is stored as an OLE date without
    // further change.
    case VT_R8: case VT_DATE: hr = Put<double>(value, &v.dblVal); break;
    default: return DISP_E_TYPEMISMATCH;
    }
    if (SUCCEEDED(hr))
        *target = v;
    return hr;
}

QtValueBuffer& QtValueBuffer::operator=(QtValueBuffer&& other) noexcept
{
    // Self-move does nothing. Otherwise the current value is destroyed before the other's pointer
    // and destroyer are taken. Nulling other.m_data keeps other's destructor from freeing the
    // moved value.
    if (this != &other) {
        Reset();
        m_data = other.m_data;
        m_destroy = other.m_destroy;
        other.m_data = nullptr;
    }
    return *this;
}

void QtValueBuffer::Reset()
{
    // A buffer with no destroyer forgets its pointer without freeing it.
    if (m_data != nullptr && m_destroy != nullptr)
        m_destroy(m_data);
    m_data = nullptr;
}

QtValueBuffer AllocateObjectBuffer(const QtTypeDescriptor& type)
{
    if (!type.object)
        return {};
    // Any pointer depth here is 1, since deeper types are unsupported. The slot starts null and
    // receives the object pointer from the Qt call.
    if (type.pointerDepth > 0)
        return {new void*(nullptr), &DestroySlot};
    // Empty for QObject and QWidget by value, whose rows have no create function.
    if (type.value == nullptr || type.value->create == nullptr)
        return {};
    return {type.value->create(), type.value->destroy};
}

QtValueBuffer VariantToObjectBuffer(QVariant&& value, const QtTypeDescriptor& type)
{
    if (!type.object)
        return {};
    void* pointer = nullptr;
    // A QObject* or QWidget* value is copied into a new slot. A variant that holds no such object
    // yields a null pointer in the slot, not an empty buffer.
    if (type.pointerDepth == 1 && PointerPropertyValue(value, type.name, &pointer))
        return {new void*(pointer), &DestroySlot};
    // Pointer types have a null d.value, and kFurtherQtTypes rows have a null fromVariant; both
    // give an empty buffer.
    if (type.value == nullptr || type.value->fromVariant == nullptr)
        return {};
    return {type.value->fromVariant(value), type.value->destroy};
}

HRESULT BoxValueResult(IDispatchFactory* factory, IUnknown* instance, QtValueBuffer& buffer, BSTR typeName,
                       IDispatch** result)
{
    *result = nullptr;
    if (factory == nullptr)
        return E_UNEXPECTED;
    // The context stays 0 when there is no instance or it lacks IDispatchContextProvider. A
    // provider that fails aborts before the factory is called.
    int context = 0;
    if (instance != nullptr) {
        ATL::CComQIPtr<IDispatchContextProvider> provider(instance);
        if (provider) {
            const HRESULT hr = provider->GetContext(&context);
            if (FAILED(hr))
                return hr;
        }
    }
    if (typeName == nullptr)
        return E_OUTOFMEMORY;  // the name could not be made when the type was described
    IDispatch* dispatch = nullptr;
    const HRESULT hr = factory->CreateDispatch(buffer.Data(), static_cast<INT_PTR>(context), typeName,
                                               VARIANT_TRUE, VARIANT_TRUE, VARIANT_TRUE, &dispatch);
    if (FAILED(hr)) {
        // A failing factory may still have written an object: it is not the caller's to keep.
        if (dispatch != nullptr)
            dispatch->Release();
        return hr;
    }
    // The buffer gives up its data only after the factory succeeded. On failure it still owns the
    // value and destroys it when the caller drops it.
    buffer.Release();
    *result = dispatch;
    return hr;
}

}  // namespace rkQtObjectModel
