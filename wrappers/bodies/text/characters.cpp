// Characters: the members of the text family whose bodies are written by hand.
#include "generated/bodies_text.h"

#include "bodies/helpers/writable_memory.h"

// Qt 4 numbered the categories from NoCategory (0): Qt 5's numbers are one less.

RKW_MEMBER(QChar_category)
{
    // Qt 5 reports the category of the wrapped character, and Qt4Category turns it into the Qt 4
    // number described above before ReadValue stores it in RetPar.
    return rkw::ReadValue<QChar>(m_pInstance, RetPar, [](const QChar& c) { return rkw::Qt4Category(c.category()); });
}

RKW_MEMBER(QChar_category_2)
{
    // Par0 is cast to uint, so the code-point overload of QChar::category classifies it as a whole
    // instead of as a 16-bit character.
    if (!RetPar) return E_POINTER;
    *RetPar = rkw::Qt4Category(QChar::category(static_cast<uint>(Par0)));
    return S_OK;
}

RKW_MEMBER(QChar_category_3)
{
    if (!RetPar) return E_POINTER;
    *RetPar = rkw::Qt4Category(QChar::category(Par0));
    return S_OK;
}

RKW_MEMBER(QCharRef_category)
{
    // The reference is read into a QChar first, so the category is that of the character the
    // reference names in its string at the time of the call.
    return rkw::ReadValue<QCharRef>(m_pInstance, RetPar, [](const QCharRef& r) { return rkw::Qt4Category(QChar(r).category()); });
}

RKW_MEMBER(QChar_isLower)
{
    // Compares the category with Letter_Lowercase only, so a character counts as lower case just
    // when Unicode files it in that exact category; the upper- and title-case members below follow
    // the same rule.
    return rkw::ReadValue<QChar>(m_pInstance, RetPar, [](const QChar& c) { return c.category() == QChar::Letter_Lowercase; });
}

RKW_MEMBER(QChar_isUpper)
{
    return rkw::ReadValue<QChar>(m_pInstance, RetPar, [](const QChar& c) { return c.category() == QChar::Letter_Uppercase; });
}

RKW_MEMBER(QChar_isTitleCase)
{
    return rkw::ReadValue<QChar>(m_pInstance, RetPar, [](const QChar& c) { return c.category() == QChar::Letter_Titlecase; });
}

RKW_MEMBER(QChar_isHighSurrogate)
{
    // The mask keeps the top six bits, so any code from 0xD800 to 0xDBFF passes (0xD83D & 0xFC00
    // is 0xD800); the low test below passes 0xDC00 to 0xDFFF.
    return rkw::ReadValue<QChar>(m_pInstance, RetPar, [](const QChar& c) { return (c.unicode() & 0xFC00) == 0xD800; });
}

RKW_MEMBER(QChar_isLowSurrogate)
{
    return rkw::ReadValue<QChar>(m_pInstance, RetPar, [](const QChar& c) { return (c.unicode() & 0xFC00) == 0xDC00; });
}

// Surrogate arithmetic on plain numbers, unchecked, as Qt's inline functions compute it.

RKW_MEMBER(QChar_highSurrogate)
{
    // Example: 0x1F600 >> 10 is 0x7D, and 0x7D + 0xD7C0 gives the high half 0xD83D; the sum is
    // narrowed to 16 bits.
    if (!RetPar) return E_POINTER;
    *RetPar = static_cast<USHORT>((Par0 >> 10) + 0xD7C0);
    return S_OK;
}

RKW_MEMBER(QChar_lowSurrogate)
{
    // The mask keeps the low ten bits: 0x1F600 & 0x3FF is 0x200, and adding 0xDC00 gives the low
    // half 0xDE00.
    if (!RetPar) return E_POINTER;
    *RetPar = static_cast<USHORT>((Par0 & 0x3FF) + 0xDC00);
    return S_OK;
}

RKW_MEMBER(QChar_surrogateToUcs4_2)
{
    // Reverses the two members above: 0xD83D widened to UINT and shifted by 10 is 0x360F400,
    // adding 0xDE00 makes 0x361D200, and subtracting 0x35FDC00 gives 0x1F600.
    if (!RetPar) return E_POINTER;
    *RetPar = (static_cast<UINT>(Par0) << 10) + Par1 - 0x35FDC00u;
    return S_OK;
}

RKW_MEMBER(QChar_surrogateToUcs4)
{
    if (!RetPar) return E_POINTER;
    return rkw::WithObjects<QChar, QChar>([&](const QChar& high, const QChar& low) {
        *RetPar = (static_cast<UINT>(high.unicode()) << 10) + low.unicode() - 0x35FDC00u;
        return S_OK;
    }, Par0, Par1);
}

// Row and cell write the wrapped code in place: a character of a string's buffer changes without a detach.

// A "QChar" box may stand on a character of a string's buffer, also of one that lies in read-only memory
// (the shared empty string, a string literal): such a code is refused, not written.
template <class F>
HRESULT WriteCode(void* instance, F&& code)
{
    QChar* self = static_cast<QChar*>(instance);
    if (!self)
        return E_POINTER;
    // The check comes before the store: writing read-only memory faults, so such a code must be
    // refused here, and code is only called once the two bytes are known to be writable.
    if (!rkw::WritableMemory(self, sizeof *self))
        return E_ACCESSDENIED;
    *self = QChar(static_cast<ushort>(code(self->unicode())));
    return S_OK;
}

RKW_MEMBER(QChar_setCell)
{
    // Keeps the high byte and ORs Par0 into the low one: on 0x0141, setCell with 0x42 gives 0x0100
    // | 0x42 = 0x0142.
    return WriteCode(m_pInstance, [&](ushort code) { return (code & 0xFF00) | Par0; });
}

RKW_MEMBER(QChar_setRow)
{
    // Moves Par0 into the high byte and keeps the low one: on 0x0141, setRow with 0x02 gives
    // 0x0200 | 0x41 = 0x0241.
    return WriteCode(m_pInstance, [&](ushort code) { return (Par0 << 8) | (code & 0x00FF); });
}

RKW_MEMBER(QChar_fromLatin1)
{
    if (!RetPar) return E_POINTER;
    // Par0 is narrowed to char, and QChar::fromLatin1 gives the code of the same byte value, 0xE9
    // becoming 0x00E9; the result is boxed as a separate QChar.
    return rkw::BoxCopy<QChar>(m_pManager, u"QChar", RetPar, [&] { return QChar::fromLatin1(static_cast<char>(Par0)); });
}

RKW_MEMBER(QLatin1Char_unicode)
{
    return rkw::ReadValue<QLatin1Char>(m_pInstance, RetPar, [](const QLatin1Char& c) { return c.unicode(); });
}

// A character reference writes through to its string (Qt lengthens the string with blanks when the index
// lies at or beyond its end, and detaches it otherwise); the result names the same string and index.

RKW_MEMBER(QCharRef_operator_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QCharRef>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    // The QCharRef assignment members differ only in how Par0 is cast, which selects the operator=
    // overload that runs; this one passes a short.
    return rkw::BoxCopy<QCharRef>(m_pManager, u"QCharRef", RetPar, [&]() -> QCharRef& { return *self = static_cast<short>(Par0); });
}

RKW_MEMBER(QCharRef_operator_ASSIGMENT_3)
{
    auto* self = rkw::Wrapped<QCharRef>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<QCharRef>(m_pManager, u"QCharRef", RetPar, [&]() -> QCharRef& { return *self = static_cast<uchar>(Par0); });
}

RKW_MEMBER(QCharRef_operator_ASSIGMENT_4)
{
    auto* self = rkw::Wrapped<QCharRef>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<QCharRef>(m_pManager, u"QCharRef", RetPar, [&]() -> QCharRef& { return *self = QLatin1Char(static_cast<char>(Par0)); });
}

RKW_MEMBER(QCharRef_operator_ASSIGMENT_5)
{
    auto* self = rkw::Wrapped<QCharRef>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<QCharRef>(m_pManager, u"QCharRef", RetPar, [&]() -> QCharRef& { return *self = static_cast<int>(Par0); });
}

RKW_MEMBER(QCharRef_operator_ASSIGMENT_6)
{
    auto* self = rkw::Wrapped<QCharRef>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<QCharRef>(m_pManager, u"QCharRef", RetPar, [&]() -> QCharRef& { return *self = static_cast<uint>(Par0); });
}

RKW_MEMBER(QCharRef_operator_ASSIGMENT_7)
{
    auto* self = rkw::Wrapped<QCharRef>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<QCharRef>(m_pManager, u"QCharRef", RetPar, [&]() -> QCharRef& { return *self = static_cast<ushort>(Par0); });
}

RKW_MEMBER(QCharRef_operator_ASSIGMENT_2)
{
    auto* self = rkw::Wrapped<QCharRef>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QCharRef>([&](QCharRef& c) {
        // The argument reference is read into a QChar before the assignment, so the stored value
        // is the character it names at that moment, also when both references name the same
        // string.
        return rkw::BoxCopy<QCharRef>(m_pManager, u"QCharRef", RetPar, [&]() -> QCharRef& { return *self = QChar(c); });
    }, Par0);
}

RKW_MEMBER(QCharRef_operator_ASSIGMENT_8)
{
    auto* self = rkw::Wrapped<QCharRef>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QChar>([&](QChar& c) {
        return rkw::BoxCopy<QCharRef>(m_pManager, u"QCharRef", RetPar, [&]() -> QCharRef& { return *self = QChar(c); });
    }, Par0);
}

RKW_MEMBER(QCharRef_operator_QChar)
{
    auto* self = rkw::Wrapped<QCharRef>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<QChar>(m_pManager, u"QChar", RetPar, [&] { return QChar(*self); });
}

// Comparisons of Latin-1 text with a string, made with the string's operators (string on the left).

RKW_MEMBER(QLatin1String_operator_EQUAL)
{
    auto* self = rkw::Wrapped<const QLatin1String>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QString>([&](const QString& s) {
        const QLatin1String& text = *self;
        rkw::StoreValue(RetPar, s == text);
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QLatin1String_operator_NOTEQUAL)
{
    auto* self = rkw::Wrapped<const QLatin1String>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QString>([&](const QString& s) {
        const QLatin1String& text = *self;
        rkw::StoreValue(RetPar, !(s == text));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QLatin1String_operator_LESS)
{
    auto* self = rkw::Wrapped<const QLatin1String>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QString>([&](const QString& s) {
        const QLatin1String& text = *self;
        // With the string on the left the test is mirrored: the text is less than s exactly when s
        // > text. For text "abc" and s "abd", s > text holds and the result is true.
        rkw::StoreValue(RetPar, s > text);
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QLatin1String_operator_GREATER)
{
    auto* self = rkw::Wrapped<const QLatin1String>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QString>([&](const QString& s) {
        const QLatin1String& text = *self;
        // Mirrored likewise: the text is greater than s when s < text.
        rkw::StoreValue(RetPar, s < text);
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QLatin1String_operator_LESS_ASSIGMENT)
{
    auto* self = rkw::Wrapped<const QLatin1String>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QString>([&](const QString& s) {
        const QLatin1String& text = *self;
        // text <= s is the negation of text > s, which mirrors to s < text.
        rkw::StoreValue(RetPar, !(s < text));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QLatin1String_operator_GREATER_ASSIGMENT)
{
    auto* self = rkw::Wrapped<const QLatin1String>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QString>([&](const QString& s) {
        const QLatin1String& text = *self;
        // text >= s is the negation of text < s, which mirrors to s > text.
        rkw::StoreValue(RetPar, !(s > text));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QLatin1String_operator_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QLatin1String>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QLatin1String>([&](const QLatin1String& text) {
        // A QLatin1String holds only a pointer and a length, so after the assignment the wrapped
        // text and the boxed result both point at the argument's characters.
        return rkw::BoxCopy<QLatin1String>(m_pManager, u"QLatin1String", RetPar, [&]() -> QLatin1String& { return *self = text; });
    }, Par0);
}

RKW_MEMBER(QLatin1String_latin1)
{
    auto* self = rkw::Wrapped<const QLatin1String>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    // The stored pointer points at characters the QLatin1String does not own, so it stays usable
    // only as long as the buffer the text was made over.
    rkw::StoreRaw(RetPar, self->latin1());
    return S_OK;
}
