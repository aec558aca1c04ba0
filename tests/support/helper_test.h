// What the control helper tests share. Include in place of proxy_test_app.h, which it includes.
// - Reaching a helper the way a host does: QueryInterface on the loaded proxy's objects manager for a
//   helper interface (HostHelper), or on a helper for its further interfaces (QueryHelper); or making
//   one in-process from the linked code, for a helper class the controls helper does not create
//   (InProcessHelper).
// - Arguments as a host passes them: item paths (Path), a plain view where an interface names the
//   widget class (AsWidget).
// - Reading results: BSTR texts (TakeText), arrays of rows (TakeRows), rectangles as one value
//   (HelperRect).
// - A shown top-level window whose widgets are made, shown and deleted on the GUI thread (CShownWindow).
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include <QRect>
#include <QString>
#include <QWidget>

#include "atl/atlbase.h"
#include "atl/atlcomcli.h"
#include "helpers/rkqthelperinterfaces.h"
#include "oleauto.h"
#include "support/proxy_test_app.h"
#include "safearray.h"

template <class I>
ATL::CComPtr<I> QueryHelper(IUnknown* object)
{
    ATL::CComPtr<I> helper;
    if (object != nullptr)
        object->QueryInterface(__uuidof(I), reinterpret_cast<void**>(&helper));
    return helper;
}

// The helper as the host reaches it: QueryInterface on the session's objects manager.
template <class I>
ATL::CComPtr<I> HostHelper()
{
    return QueryHelper<I>(ProxySession().Manager());
}

// A new object of the helper class, held by its interface I.
template <class Helper, class I>
ATL::CComPtr<I> InProcessHelper()
{
    ATL::CComObject<Helper>* object = nullptr;
    if (FAILED(ATL::CComObject<Helper>::CreateInstance(&object)))
        return {};
    const ATL::CComPtr<IUnknown> hold(object->GetUnknown());
    return QueryHelper<I>(hold);
}

// The host's item path: a VARIANT holding a SAFEARRAY of VARIANTs, freed with the CComVariant.
inline ATL::CComVariant Path(std::initializer_list<ATL::CComVariant> elements)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(elements.size()));
    LONG i = 0;
    for (const ATL::CComVariant& element : elements) {
        SafeArrayPutElement(array, &i, const_cast<ATL::CComVariant*>(&element));
        ++i;
    }
    ATL::CComVariant path;
    path.vt = VT_ARRAY | VT_VARIANT;
    path.parray = array;
    return path;
}

// The view's raw pointer, typed as the widget class the interface names; the helper takes the view as
// what it is.
template <class Widget, class View>
Widget* AsWidget(View* view)
{
    return reinterpret_cast<Widget*>(view);
}

// A BSTR out parameter's value before the call, "(unset)": the call must write the parameter, without
// freeing what it held. Allocated once and kept, so a call that overwrites it leaks nothing.
inline BSTR UnsetText()
{
    static const BSTR unset = SysAllocString(u"(unset)");
    return unset;
}

// The text of a BSTR result, which it frees; "(null)" for a null BSTR, the helpers' empty text.
inline std::string TakeText(BSTR text)
{
    if (text == nullptr)
        return "(null)";
    if (text == UnsetText())
        return "(unset)";
    const std::string result = QString::fromUtf16(text, static_cast<int>(SysStringLen(text))).toStdString();
    SysFreeString(text);
    return result;
}

// The elements of a row array result (VT_ARRAY | VT_I4, lower bound 0), which it clears.
inline std::vector<LONG> TakeRows(VARIANT& rows)
{
    std::vector<LONG> result;
    EXPECT_EQ(rows.vt, VT_ARRAY | VT_I4);
    if (rows.vt != (VT_ARRAY | VT_I4))
        return result;
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(rows.parray, 1, &lower);
    SafeArrayGetUBound(rows.parray, 1, &upper);
    EXPECT_EQ(lower, 0);
    for (LONG i = lower; i <= upper; ++i) {
        LONG row = -1;
        SafeArrayGetElement(rows.parray, &i, &row);
        result.push_back(row);
    }
    VariantClear(&rows);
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

// A top-level window made by build on the GUI thread, shown (so it has its native window) and deleted
// with the fixture.
template <class Widgets>
class CShownWindow {
public:
    template <class Build>
    explicit CShownWindow(Build build)
    {
        RunOnGuiThread([&] {
            m_window = new QWidget;
            m_widgets = build(m_window);
            m_window->resize(400, 300);
            m_window->move(40, 50);
            m_window->show();
        });
    }
    ~CShownWindow()
    {
        QWidget* window = m_window;
        RunOnGuiThread([window] { delete window; });
    }
    CShownWindow(const CShownWindow&) = delete;
    CShownWindow& operator=(const CShownWindow&) = delete;

    QWidget* window() const { return m_window; }
    const Widgets& operator*() const { return m_widgets; }
    const Widgets* operator->() const { return &m_widgets; }

private:
    QWidget* m_window = nullptr;
    Widgets m_widgets{};
};
