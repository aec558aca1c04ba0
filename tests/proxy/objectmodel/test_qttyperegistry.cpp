// The type registry: how Qt type names describe, where a VARIANT keeps its value, how native results are
// stored, and the buffers that carry Qt values to the host.
#include <QFont>
#include <QPushButton>

#include "support/qt_test_app.h"
#include "objectmodel/qttyperegistry.h"
#include "support/variant_text.h"

namespace test_qttyperegistry {

using namespace rkQtObjectModel;

// Each row passes a raw Qt type name and a kind mask to DescribeQtType and checks the variant
// type, normalised name, object flag, pointer depth and reference flag. The mask matters: BSTR and
// QModelIndex are described for methods but not for properties.
TEST(QtTypeRegistry, DescribesTypeNames)
{
    // The width of long decides its VARTYPE, so the table holds both where long is 8 bytes (VT_I8)
    // and where it is 4 bytes (VT_I4).
    const VARTYPE kLong = sizeof(long) == 8 ? VT_I8 : VT_I4;
    const VARTYPE kULong = sizeof(long) == 8 ? VT_UI8 : VT_UI4;
    const struct {
        const char* raw;
        int mask;
        VARTYPE vt;
        const char* name;
        bool object;
        int depth;
        bool byReference;
    } cases[] = {
        {"int", kMethodTypes, VT_INT, "int", false, 0, false},
        {"uint", kMethodTypes, VT_UINT, "uint", false, 0, false},
        {"qreal", kPropertyTypes, VT_R8, "qreal", false, 0, false},
        {"bool", kPropertyTypes, VT_BOOL, "bool", false, 0, false},
        {"char", kMethodTypes, VT_I1, "char", false, 0, false},
        {"long", kMethodTypes, kLong, "long", false, 0, false},
        {"unsigned long", kMethodTypes, kULong, "ulong", false, 0, false},
        {"LONG", kMethodTypes, VT_I4, "LONG", false, 0, false},
        {"int&", kMethodTypes, VT_INT | VT_BYREF, "int", false, 0, true},
        {"double*", kMethodTypes, VT_R8 | VT_BYREF, "double*", false, 1, false},
        {"", kMethodTypes, VT_VOID, "void", false, 0, false},
        {"void", kMethodTypes, VT_VOID, "void", false, 0, false},
        {"BSTR", kMethodTypes, VT_BSTR, "BSTR", false, 0, false},
        {"BSTR", kPropertyTypes, kVtUnsupported, "BSTR", false, 0, false},
        {"QString", kPropertyTypes, VT_DISPATCH, "QString", true, 0, false},
        {"const QString&", kMethodTypes, VT_DISPATCH, "QString", true, 0, false},
        {"QWidget *", kMethodTypes, VT_DISPATCH, "QWidget*", true, 1, false},
        {"const QWidget*", kMethodTypes, VT_DISPATCH, "QWidget*", true, 1, false},
        {"QModelIndex", kMethodTypes, VT_DISPATCH, "QModelIndex", true, 0, false},
        {"QModelIndex", kPropertyTypes, kVtUnsupported, "QModelIndex", false, 0, false},
        {"QObject**", kMethodTypes, kVtUnsupported, "QObject**", false, 2, false},
        {"QMenu*", kMethodTypes, kVtUnsupported, "QMenu*", false, 1, false},
        {"qstring", kMethodTypes, kVtUnsupported, "qstring", false, 0, false},  // Qt names keep their case
    };
    // A reference such as int& sets byReference at depth 0, while a pointer such as double* sets
    // depth 1 instead, yet both carry VT_BYREF. A const QString& counts as an object, not as a
    // reference.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        // The name is normalised, so "QWidget *" becomes QWidget* and "unsigned long" becomes
        // ulong, while qtName keeps the const and only loses the space before the star.
        const QtTypeDescriptor d = DescribeQtType(c.raw, c.mask);
        EXPECT_EQ(c.vt, d.vt);
        EXPECT_EQ(QByteArray(c.name), d.name);
        EXPECT_EQ(c.object, d.object);
        EXPECT_EQ(c.depth, d.pointerDepth);
        EXPECT_EQ(c.byReference, d.byReference);
    }
    // The call keeps the method's own spelling.
    EXPECT_EQ("const QWidget*", DescribeQtType("const QWidget *", kMethodTypes).qtName);
}

// With true, a VT_BYREF variant yields the storage it points at. With false, it yields the address
// of the variant's own byref field, where a pointer result would be stored.
TEST(QtTypeRegistry, VariantDataPointer)
{
    int caller = 5;
    VARIANT byRef;
    byRef.vt = VT_INT | VT_BYREF;
    byRef.pintVal = &caller;
    EXPECT_EQ(&caller, GetVariantDataPointer(&byRef, true));  // a Qt "int&" writes the caller's storage
    EXPECT_EQ(static_cast<void*>(&byRef.byref), GetVariantDataPointer(&byRef, false));

    VARIANT scalar;
    scalar.vt = VT_R8;
    // A plain scalar yields the address of its value field, while VT_EMPTY, VT_NULL, VT_CY and a
    // by-reference VARIANT give null.
    EXPECT_EQ(static_cast<void*>(&scalar.dblVal), GetVariantDataPointer(&scalar, false));
    for (VARTYPE other : {VARTYPE(VT_EMPTY), VARTYPE(VT_NULL), VARTYPE(VT_CY), VARTYPE(VT_VARIANT | VT_BYREF)}) {
        VARIANT v{};
        v.vt = other;
        EXPECT_EQ(nullptr, GetVariantDataPointer(&v, false)) << other;
    }
}

// StoreValueInVariant copies as many source bytes as the VARTYPE is wide. In this little-endian
// layout VT_UI2 takes 0x01,0x02 as 0x0201 and leaves the other six bytes at 0xEE.
TEST(QtTypeRegistry, StoresNativeValuesByTheirWidth)
{
    const unsigned char bytes[8] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    const struct {
        VARTYPE vt;
        ULONGLONG expected;  // the value field's first eight bytes afterwards (pre-filled with 0xEE)
    } cases[] = {
        {VT_UI1, 0xEEEEEEEEEEEEEE01ull},
        {VT_UI2, 0xEEEEEEEEEEEE0201ull},
        {VT_BOOL, 0xEEEEEEEEEEEEFFFFull},
        {VT_INT, 0xEEEEEEEE04030201ull},
        {VT_I8, 0x0807060504030201ull},
        {VT_CY, 0xEEEEEEEEEEEEEEEEull},
    };
    // A non-zero bool source is stored as VARIANT_TRUE, not as its raw bytes, and VT_CY is left
    // untouched.
    for (const auto& c : cases) {
        VARIANT v;
        // The 0xEE fill makes every byte the store left alone visible in ullVal.
        std::memset(&v, 0xEE, sizeof v);
        v.vt = c.vt;
        StoreValueInVariant(bytes, &v);
        EXPECT_EQ(c.expected, v.ullVal) << variant_text::typeName(c.vt);
    }
    const uint16_t zero = 0;
    VARIANT falseValue;
    falseValue.vt = VT_BOOL;
    // A zero source stores VARIANT_FALSE.
    StoreValueInVariant(&zero, &falseValue);
    EXPECT_EQ(VARIANT_FALSE, falseValue.boolVal);

    // A by-reference result stores its pointer, whatever the type it refers to.
    unsigned short target = 0;
    void* pointer = &target;
    VARIANT ref;
    ref.vt = VT_UI2 | VT_BYREF;
    // The source holds a pointer, and that pointer's value, not the short it points to, goes into
    // the variant.
    StoreValueInVariant(&pointer, &ref);
    EXPECT_EQ(&target, ref.puiVal);
}

TEST(QtTypeRegistry, PropertyValuesBecomeScalarsOrBuffers)
{
    VARIANT v;
    VariantInit(&v);
    // QVariantToScalar converts to the requested VARTYPE: 1<<40 survives whole in VT_I8, an enum
    // becomes its integer in VT_I4, and a QFont, which has no integer form, gives
    // DISP_E_TYPEMISMATCH.
    EXPECT_EQ(S_OK, QVariantToScalar(QVariant(true), VT_BOOL, &v));
    EXPECT_EQ(VARIANT_TRUE, v.boolVal);
    EXPECT_EQ(S_OK, QVariantToScalar(QVariant(qlonglong(1) << 40), VT_I8, &v));
    EXPECT_EQ(LONGLONG(1) << 40, v.llVal);
    EXPECT_EQ(S_OK, QVariantToScalar(QVariant::fromValue(Qt::TabFocus), VT_I4, &v));
    EXPECT_EQ(Qt::TabFocus, v.lVal);
    EXPECT_EQ(DISP_E_TYPEMISMATCH, QVariantToScalar(QVariant(QFont()), VT_I4, &v));

    QPushButton button;
    const QtTypeDescriptor widget = DescribeQtType("QWidget*", kPropertyTypes);
    // For a pointer type the buffer holds the pointer itself, so its data is a QWidget** slot.
    QtValueBuffer slot = VariantToObjectBuffer(QVariant::fromValue<QWidget*>(&button), widget);
    ASSERT_NE(nullptr, slot.Data());
    EXPECT_EQ(&button, *static_cast<QWidget**>(slot.Data()));

    const QtTypeDescriptor font = DescribeQtType("QFont", kPropertyTypes);
    QFont bold;
    bold.setBold(true);
    // For a value type the buffer holds a copy of the value, here a bold QFont.
    QtValueBuffer copy = VariantToObjectBuffer(QVariant(bold), font);
    ASSERT_NE(nullptr, copy.Data());
    EXPECT_TRUE(static_cast<QFont*>(copy.Data())->bold());
    // An int offered for an object type gives a buffer with null data.
    EXPECT_EQ(nullptr, VariantToObjectBuffer(QVariant(1), DescribeQtType("QObject", kPropertyTypes)).Data());
}

}  // namespace test_qttyperegistry
