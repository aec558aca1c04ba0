// Reaching the control helpers the way a host does, and reading their results: QueryInterface on the
// objects manager for a helper interface (or on a helper for its further interfaces), BSTR results as
// text, rectangles as one value.
#pragma once

#include <ostream>
#include <string>

#include <QRect>
#include <QString>

#include "atl/atlcomcli.h"
#include "helpers/rkqthelperinterfaces.h"
#include "oleauto.h"

template <class I>
ATL::CComPtr<I> QueryHelper(IUnknown* object)
{
    ATL::CComPtr<I> helper;
    if (object != nullptr)
        object->QueryInterface(__uuidof(I), reinterpret_cast<void**>(&helper));
    return helper;
}

// The text of a BSTR result, which it frees; "(null)" for a null BSTR, the helpers' empty text.
inline std::string TakeText(BSTR text)
{
    if (text == nullptr)
        return "(null)";
    const std::string result = QString::fromUtf16(text, static_cast<int>(SysStringLen(text))).toStdString();
    SysFreeString(text);
    return result;
}

// x, y, width and height as the helpers return them. Starts out with values no helper writes, so a test
// sees whether a failing call left them alone.
struct HelperRect {
    int x = -7, y = -7, width = -7, height = -7;

    static HelperRect Of(const QRect& rect) { return {rect.left(), rect.top(), rect.width(), rect.height()}; }
    bool operator==(const HelperRect& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool Inside(const HelperRect& area) const
    {
        return x >= area.x && y >= area.y && x + width <= area.x + area.width && y + height <= area.y + area.height;
    }
};

inline std::ostream& operator<<(std::ostream& out, const HelperRect& rect)
{
    return out << "(" << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height << ")";
}
