// Meta-objects, variants and flags: the members of the core family whose bodies are written by hand.
#include "generated/bodies_core.h"

// The translation context is the described class; the source text is Latin-1, as Qt 4 read it.
RKW_MEMBER(QMetaObject_tr)
{
    auto* self = rkw::Wrapped<QMetaObject>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] {
        return rkw::TranslateLatin1(self->className(), reinterpret_cast<const char*>(Par0),
                                    reinterpret_cast<const char*>(Par1));
    });
}

RKW_MEMBER(QMetaObject_tr_2)
{
    auto* self = rkw::Wrapped<QMetaObject>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] {
        return rkw::TranslateLatin1(self->className(), reinterpret_cast<const char*>(Par0),
                                    reinterpret_cast<const char*>(Par1), Par2);
    });
}

// A method without a result has an empty type name for the host; Qt 5 names it "void".
RKW_MEMBER(QMetaMethod_typeName)
{
    auto* self = rkw::Wrapped<QMetaMethod>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    const char* name = self->typeName();
    rkw::StoreRaw(RetPar, name && self->returnType() == QMetaType::Void ? "" : name);
    return S_OK;
}

RKW_MEMBER(QMetaEnum_isValid)
{
    return rkw::ReadValue<QMetaEnum>(m_pInstance, RetPar, [](QMetaEnum& self) { return self.name() != nullptr; });
}

// The keys are taken in declaration order: each key whose bits are all still unclaimed, or whose value is
// the whole value. Qt 5 walks them backwards, which names a value with composite keys differently
// (Qt::AlignCenter alone instead of AlignHCenter|AlignVCenter|AlignCenter).
RKW_MEMBER(QMetaEnum_valueToKeys)
{
    auto* self = rkw::Wrapped<QMetaEnum>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<QByteArray>(m_pManager, u"QByteArray", RetPar, [&] {
        QByteArray keys;
        int unclaimed = Par0;
        for (int i = 0; i < self->keyCount(); ++i) {
            const int key = self->value(i);
            if ((key != 0 && (unclaimed & key) == key) || key == Par0) {
                unclaimed &= ~key;
                if (!keys.isEmpty())
                    keys += '|';
                keys += self->key(i);
            }
        }
        return keys;
    });
}

RKW_MEMBER(QMetaProperty_isValid)
{
    return rkw::ReadValue<QMetaProperty>(m_pInstance, RetPar, [](QMetaProperty& self) { return self.isReadable(); });
}

// Type numbers cross in the numbering the host knows (qt4_type_numbers.h).
RKW_MEMBER(QMetaProperty_type)
{
    return rkw::ReadValue<QMetaProperty>(m_pInstance, RetPar, [](QMetaProperty& self) {
        return rkw::Qt4DeclaredVariantType(self.type());
    });
}

// The property's variant type, unless that is UserType: then the registered type of its name.
RKW_MEMBER(QMetaProperty_userType)
{
    return rkw::ReadValue<QMetaProperty>(m_pInstance, RetPar, [](QMetaProperty& self) {
        const int type = rkw::Qt4DeclaredVariantType(self.type());
        return type != rkw::Qt4VariantType(QVariant::UserType) ? type : rkw::Qt4MetaType(self.userType());
    });
}

// Every number below the first user type counted as registered.
RKW_MEMBER(QMetaType_isRegistered)
{
    if (!RetPar) return E_POINTER;
    rkw::StoreValue(RetPar, (Par0 >= 0 && Par0 < rkw::kQt4FirstUserType) ||
                                QMetaType::isRegistered(rkw::Qt5MetaType(Par0)));
    return S_OK;
}

RKW_MEMBER(QMetaType_type)
{
    if (!RetPar) return E_POINTER;
    *RetPar = rkw::Qt4MetaType(QMetaType::type(reinterpret_cast<const char*>(Par0)));
    return S_OK;
}

RKW_MEMBER(QMetaType_typeName)
{
    if (!RetPar) return E_POINTER;
    rkw::StoreRaw(RetPar, QMetaType::typeName(rkw::Qt5MetaType(Par0)));
    return S_OK;
}

RKW_MEMBER(QMetaTypeId2_QPoint__qt_metatype_id)
{
    if (!RetPar) return E_POINTER;
    *RetPar = QMetaType::QPoint;
    return S_OK;
}

RKW_MEMBER(QMetaTypeId2_QSize__qt_metatype_id)
{
    if (!RetPar) return E_POINTER;
    *RetPar = QMetaType::QSize;
    return S_OK;
}

RKW_MEMBER(QMetaTypeId2_QRect__qt_metatype_id)
{
    if (!RetPar) return E_POINTER;
    *RetPar = QMetaType::QRect;
    return S_OK;
}

// The non-const overload, as QVariant_data: a shared value is detached first.
RKW_MEMBER(QVariant_data_2)
{
    auto* self = rkw::Wrapped<QVariant>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::StoreRaw(RetPar, self->data());
    return S_OK;
}

RKW_MEMBER(QVariant_canConvert)
{
    return rkw::ReadValue<QVariant>(m_pInstance, RetPar, [&](QVariant& self) {
        return self.canConvert(rkw::Qt5VariantType(Par0));
    });
}

RKW_MEMBER(QVariant_convert)
{
    return rkw::ReadValue<QVariant>(m_pInstance, RetPar, [&](QVariant& self) {
        return self.convert(rkw::Qt5VariantType(Par0));
    });
}

RKW_MEMBER(QVariant_nameToType)
{
    if (!RetPar) return E_POINTER;
    *RetPar = rkw::Qt4NameToType(reinterpret_cast<const char*>(Par0));
    return S_OK;
}

RKW_MEMBER(QVariant_type)
{
    return rkw::ReadValue<QVariant>(m_pInstance, RetPar, [](QVariant& self) {
        return rkw::Qt4VariantType(self.type());
    });
}

// UserType names itself; Qt 5 gives the name of the first user type.
RKW_MEMBER(QVariant_typeToName)
{
    if (!RetPar) return E_POINTER;
    const int type = rkw::Qt5VariantType(Par0);
    rkw::StoreRaw(RetPar, type == QVariant::UserType ? "UserType" : QVariant::typeToName(type));
    return S_OK;
}

RKW_MEMBER(QVariant_userType)
{
    return rkw::ReadValue<QVariant>(m_pInstance, RetPar, [](QVariant& self) {
        return rkw::Qt4MetaType(self.userType());
    });
}

// Floating-point numbers keep the precision of their type (15 or 6 digits) rather than Qt 5's shortest
// exact form, and times and date-times carry no milliseconds, as the host expects their text.
RKW_MEMBER(QVariant_toString)
{
    auto* self = rkw::Wrapped<QVariant>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<QString>(m_pManager, u"QString", RetPar, [&] {
        switch (self->userType()) {
        case QMetaType::Double: return QString::number(self->toDouble(), 'g', std::numeric_limits<double>::digits10);
        case QMetaType::Float: return QString::number(self->value<float>(), 'g', std::numeric_limits<float>::digits10);
        case QMetaType::QTime: return self->toTime().toString(Qt::ISODate);
        case QMetaType::QDateTime: return self->toDateTime().toString(Qt::ISODate);
        default: return self->toString();
        }
    });
}

RKW_MEMBER(QVariant_toByteArray)
{
    auto* self = rkw::Wrapped<QVariant>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<QByteArray>(m_pManager, u"QByteArray", RetPar, [&] {
        switch (self->userType()) {
        case QMetaType::Double: return QByteArray::number(self->toDouble(), 'g', std::numeric_limits<double>::digits10);
        case QMetaType::Float: return QByteArray::number(self->value<float>(), 'g', std::numeric_limits<float>::digits10);
        default: return self->toByteArray();
        }
    });
}

// The whole 8-byte data word is cleared: on a 32-bit build the constructor clears a pointer's width only.
RKW_MEMBER(QVariant_Private_Private)
{
    auto* self = rkw::Wrapped<QVariant::Private>(m_pInstance);
    if (!self) return E_POINTER;
    ::new (static_cast<void*>(self)) QVariant::Private();
    self->data.ll = 0;
    return S_OK;
}

// Qt 5 declares QAbstractFileEngine only in a private header: its flag set is handled as the one signed
// 32-bit int that every QFlags is.
RKW_MEMBER(QFlags_enum_QAbstractFileEngine_FileFlag__operator_AND_ASSIGMENT)
{
    auto* self = rkw::Wrapped<qint32>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<qint32>(m_pManager, u"QFlags<enum QAbstractFileEngine::FileFlag>", RetPar,
                                [&] { return *self &= Par0; });
}

RKW_MEMBER(QFlags_enum_QAbstractFileEngine_FileFlag__operator_ASSIGMENT)
{
    auto* self = rkw::Wrapped<qint32>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::ArgClass{u"QFlags<enum QAbstractFileEngine::FileFlag>", nullptr}); FAILED(hr)) return hr;
    return rkw::BoxCopy<qint32>(m_pManager, u"QFlags<enum QAbstractFileEngine::FileFlag>", RetPar,
                                [&] { return *self = *static_cast<qint32*>(a0); });
}

RKW_MEMBER(QFlags_enum_QAbstractFileEngine_FileFlag__operator_OR_ASSIGMENT_2)
{
    auto* self = rkw::Wrapped<qint32>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::ArgClass{u"QFlags<enum QAbstractFileEngine::FileFlag>", nullptr}); FAILED(hr)) return hr;
    return rkw::BoxCopy<qint32>(m_pManager, u"QFlags<enum QAbstractFileEngine::FileFlag>", RetPar,
                                [&] { return *self |= *static_cast<qint32*>(a0); });
}

RKW_MEMBER(QFlags_enum_QAbstractFileEngine_FileFlag__operator_NOT)
{
    return rkw::ReadValue<qint32>(m_pInstance, RetPar, [](qint32& self) { return self == 0; });
}

RKW_MEMBER(QFlags_enum_QAbstractFileEngine_FileFlag__operator_OR)
{
    auto* self = rkw::Wrapped<qint32>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<qint32>(m_pManager, u"QFlags<enum QAbstractFileEngine::FileFlag>", RetPar,
                                [&] { return *self | Par0; });
}

RKW_MEMBER(QFlags_enum_QAbstractFileEngine_FileFlag__operator_int)
{
    return rkw::ReadValue<qint32>(m_pInstance, RetPar, [](qint32& self) { return self; });
}

RKW_MEMBER(QFlags_enum_QAbstractFileEngine_FileFlag__operator_AND_2)
{
    auto* self = rkw::Wrapped<qint32>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<qint32>(m_pManager, u"QFlags<enum QAbstractFileEngine::FileFlag>", RetPar,
                                [&] { return *self & Par0; });
}
