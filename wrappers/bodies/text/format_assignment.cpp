// Text format assignment: the members of the text family whose bodies are written by hand.
#include "generated/bodies_text.h"

// Every format kind assigns as a QTextFormat: the wrapped format takes the argument's type and properties,
// and the copy is boxed under the wrapper's own class name (the kinds add no data to QTextFormat).

RKW_MEMBER(QTextFormat_operator_ASSIGMENT)
{
    // Par0 is resolved as a plain QTextFormat too, so an argument of any kind is accepted: a char
    // format wrapper given a block format ends up holding the block format's type.
    auto* self = rkw::Wrapped<QTextFormat>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextFormat>([&](const QTextFormat& other) {
        // The lambda assigns first and returns *self, so the box is made from the wrapped format
        // as it stands after the assignment.
        return rkw::BoxCopy<QTextFormat>(m_pManager, u"QTextFormat", RetPar, [&]() -> QTextFormat& { return *self = other; });
    }, Par0);
}

RKW_MEMBER(QTextCharFormat_operator_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QTextFormat>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextFormat>([&](const QTextFormat& other) {
        // Same body as the QTextFormat member; only the class name handed to BoxCopy differs, and
        // so it does in each member below.
        return rkw::BoxCopy<QTextFormat>(m_pManager, u"QTextCharFormat", RetPar, [&]() -> QTextFormat& { return *self = other; });
    }, Par0);
}

RKW_MEMBER(QTextBlockFormat_operator_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QTextFormat>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextFormat>([&](const QTextFormat& other) {
        return rkw::BoxCopy<QTextFormat>(m_pManager, u"QTextBlockFormat", RetPar, [&]() -> QTextFormat& { return *self = other; });
    }, Par0);
}

RKW_MEMBER(QTextListFormat_operator_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QTextFormat>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextFormat>([&](const QTextFormat& other) {
        return rkw::BoxCopy<QTextFormat>(m_pManager, u"QTextListFormat", RetPar, [&]() -> QTextFormat& { return *self = other; });
    }, Par0);
}

RKW_MEMBER(QTextFrameFormat_operator_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QTextFormat>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextFormat>([&](const QTextFormat& other) {
        return rkw::BoxCopy<QTextFormat>(m_pManager, u"QTextFrameFormat", RetPar, [&]() -> QTextFormat& { return *self = other; });
    }, Par0);
}

RKW_MEMBER(QTextTableFormat_operator_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QTextFormat>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextFormat>([&](const QTextFormat& other) {
        return rkw::BoxCopy<QTextFormat>(m_pManager, u"QTextTableFormat", RetPar, [&]() -> QTextFormat& { return *self = other; });
    }, Par0);
}

RKW_MEMBER(QTextImageFormat_operator_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QTextFormat>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextFormat>([&](const QTextFormat& other) {
        return rkw::BoxCopy<QTextFormat>(m_pManager, u"QTextImageFormat", RetPar, [&]() -> QTextFormat& { return *self = other; });
    }, Par0);
}
