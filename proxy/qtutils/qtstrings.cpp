/*
 * Converts text both ways as the UTF-16 units both sides share, with no re-encoding.
 */
#include "qtutils/qtstrings.h"

#include "oleauto.h"

BSTR QStringToBSTR(const QString& text)
{
    int length = 0;
    // Counting stops at the first U+0000, so nothing after it is copied.
    while (length < text.size() && text.at(length) != QChar(0))
        ++length;
    if (length == 0)
        return nullptr;
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), static_cast<UINT>(length));
}

QString BSTRToQString(BSTR text)
{
    if (text == nullptr)
        return QString();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), static_cast<int>(SysStringLen(text)));
}
