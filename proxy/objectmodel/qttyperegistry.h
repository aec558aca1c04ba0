// The type registry: how a Qt type name (a method parameter or result, a property) travels through COM.
//
// A scalar travels as a VARIANT scalar of its VARTYPE; a Qt value type, or a pointer to QObject or
// QWidget, travels as an IDispatch that the host's IDispatchFactory makes for a heap copy of the value
// (for a pointer, a heap slot holding it). Anything else is unsupported, and the member that uses it is
// left out of the type description.
//
// Threading: the tables are constant; every function runs on the calling thread and takes no lock.
#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <QVariant>

#include <utility>

#include "atl/atlbstr.h"
#include "oleauto.h"
#include "wintypes.h"

struct IDispatchFactory;

namespace rkQtObjectModel {

inline constexpr VARTYPE kVtUnsupported = 0xFFFF;

// Which tables DescribeType searches.
enum QtTypeTables : int {
    kSimpleTypes = 1,      // C and Windows scalars
    kComTypes = 2,         // BSTR, IUnknown, IDispatch, SAFEARRAY
    kQtValueTypes = 4,     // QString ... QMatrix, QObject, QWidget
    kFurtherQtTypes = 8,   // QPicture, QModelIndex, QItemSelection
    kMethodTypes = kSimpleTypes | kComTypes | kQtValueTypes | kFurtherQtTypes,
    kPropertyTypes = kSimpleTypes | kQtValueTypes,
};

// Creation, copy and destruction of one Qt value type on the heap (a table row).
struct QtValueOps {
    const char* name;
    int table;                             // kQtValueTypes or kFurtherQtTypes
    void* (*create)();                     // default-constructed; null: no by-value buffer
    void* (*fromVariant)(QVariant&);       // the value moved out (or cast); null: not a property value
    void (*destroy)(void*);
};

// The description of one member type.
struct QtTypeDescriptor {
    VARTYPE vt = kVtUnsupported;
    QByteArray name;        // lookup and boxing form: no top-level const or reference, keeps "*"
    QByteArray qtName;      // Qt's own normalised spelling ("const QWidget*")
    bool object = false;    // travels as VT_DISPATCH
    int pointerDepth = 0;
    bool byReference = false;                 // a scalar "T&": the VARIANT refers to the caller's storage
    bool readInPlace = false;                 // a scalar value: a VARIANT of vt holds it where Qt reads it
    const QtValueOps* value = nullptr;        // the value type's row (objects by value only)
    ATL::CComBSTR boxName;                    // objects: name as the host's factory receives it
    // Objects: the class an argument's box must be of, by meta-object (QObject, QWidget) or else by the
    // wrapper library's name of the class.
    const QMetaObject* argumentMeta = nullptr;
    ATL::CComBSTR argumentClass;

    bool IsSupported() const { return vt != kVtUnsupported; }
};

// Qt's normalised form of rawName ("void" for an empty name).
QByteArray QtNormalizedTypeName(const char* rawName);
// The lookup form of a normalised name: a leading "const" and a trailing "&" removed.
QByteArray QtLookupTypeName(const QByteArray& normalized);

// Describes rawName with the tables of mask.
QtTypeDescriptor DescribeQtType(const char* rawName, int tableMask);

// Where the value of v lies for a Qt call: for a VT_BYREF VARIANT the storage it refers to when
// byReference, else the address of the pointer it holds; for a scalar the address of its value; null
// for every other type.
void* GetVariantDataPointer(VARIANT* v, bool byReference);

// Copies a native value from buffer into target, whose vt the caller has set: as many bytes as that
// VARTYPE holds (pointer-sized for pointers and references); a VT_BOOL becomes VARIANT_TRUE when any of
// its two bytes is set. Nothing is stored for other types.
void StoreValueInVariant(const void* buffer, VARIANT* target);

// A property value as a VARIANT of type vt (a non-reference scalar VARTYPE). DISP_E_TYPEMISMATCH when vt
// has no conversion or the value does not convert.
HRESULT QVariantToScalar(const QVariant& value, VARTYPE vt, VARIANT* target);

// A native value owned by the proxy until it passes to the host (Release). Destroys it otherwise.
class QtValueBuffer {
public:
    QtValueBuffer() = default;
    QtValueBuffer(void* data, void (*destroy)(void*)) : m_data(data), m_destroy(destroy) {}
    QtValueBuffer(const QtValueBuffer&) = delete;
    QtValueBuffer& operator=(const QtValueBuffer&) = delete;
    QtValueBuffer(QtValueBuffer&& other) noexcept { *this = std::move(other); }
    QtValueBuffer& operator=(QtValueBuffer&& other) noexcept;
    ~QtValueBuffer() { Reset(); }

    void* Data() const { return m_data; }
    void* Release()
    {
        void* data = m_data;
        m_data = nullptr;
        return data;
    }
    void Reset();

private:
    void* m_data = nullptr;
    void (*m_destroy)(void*) = nullptr;
};

// The heap buffer that receives an object result of a method: a pointer slot for a pointer type, a
// default-constructed value for a value type. Empty when the type has none.
QtValueBuffer AllocateObjectBuffer(const QtTypeDescriptor& type);
// A heap object holding an object property value: the pointer slot of a QObject* or QWidget* value, or
// the value of a value type, moved out of the variant when it holds exactly that type (so a string's
// characters are never copied on their way to the host). Empty when the type has none.
QtValueBuffer VariantToObjectBuffer(QVariant&& value, const QtTypeDescriptor& type);

// Hands buffer to the host's factory under typeName (a BSTR the caller keeps) with the context of the
// instance (IDispatchContextProvider, 0 when it has none). On success the buffer is the host's and
// *result holds the new IDispatch (possibly null); on failure the buffer stays with the caller and
// *result is null.
HRESULT BoxValueResult(IDispatchFactory* factory, IUnknown* instance, QtValueBuffer& buffer, BSTR typeName,
                       IDispatch** result);

}  // namespace rkQtObjectModel
