// File information, resources and model indexes: the members of the core family whose bodies are written by hand.
#include "generated/bodies_core.h"

// A model index is a plain value of four fields; Qt's inline members read them as these bodies need.
// The id is the internal pointer read as a signed 64-bit number: a 32-bit pointer with its top bit set
// gives a negative id, where Qt 5's unsigned id would be positive.
RKW_MEMBER(QModelIndex_internalId)
{
    return rkw::ReadValue<QModelIndex>(m_pInstance, RetPar, [](QModelIndex& self) {
        return static_cast<qint64>(reinterpret_cast<qintptr>(self.internalPointer()));
    });
}

RKW_MEMBER(QModelIndex_isValid)
{
    return rkw::ReadValue<QModelIndex>(m_pInstance, RetPar, [](QModelIndex& self) { return self.isValid(); });
}

RKW_MEMBER(QModelIndex_operator_EQUAL)
{
    return rkw::CompareWithArgument<QModelIndex>(m_pInstance, Par0, RetPar, std::equal_to<>());
}

// Row, then column, then internal pointer, then model: Qt's inline order, with unsigned pointer comparisons.
RKW_MEMBER(QModelIndex_operator_LESS)
{
    return rkw::CompareWithArgument<QModelIndex>(m_pInstance, Par0, RetPar, std::less<>());
}

// Qt 4's destructor cleared the internal pointer and the model and kept row and column; Qt 5's does nothing.
// The index is trivially copyable, so its fields are rewritten through a copy of its bytes.
RKW_MEMBER(QModelIndex_DTOR_QModelIndex)
{
    auto* self = rkw::Wrapped<QModelIndex>(m_pInstance);
    if (!self) return E_POINTER;
    struct Fields {
        int row;
        int column;
        quintptr id;
        const QAbstractItemModel* model;
    };
    static_assert(sizeof(Fields) == sizeof(QModelIndex) && std::is_trivially_copyable_v<QModelIndex>);
    Fields fields;
    std::memcpy(&fields, self, sizeof fields);
    fields.id = 0;
    fields.model = nullptr;
    std::memcpy(static_cast<void*>(self), &fields, sizeof fields);
    return S_OK;
}

RKW_MEMBER(QPersistentModelIndex_internalId)
{
    return rkw::ReadValue<QPersistentModelIndex>(m_pInstance, RetPar, [](QPersistentModelIndex& self) {
        return static_cast<qint64>(reinterpret_cast<qintptr>(self.internalPointer()));
    });
}

RKW_MEMBER(QPersistentModelIndex_operator_QModelIndex_const__AND)
{
    auto* self = rkw::Wrapped<QPersistentModelIndex>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<QModelIndex>(m_pManager, u"QModelIndex", RetPar,
                                     [&]() -> decltype(auto) { return static_cast<const QModelIndex&>(*self); });
}
