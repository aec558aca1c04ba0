// What the control-helper tests share: a helper reached as the host reaches it (QueryInterface on the
// objects manager of the loaded proxy), the texts the helpers hand back, and widgets made, shown and
// deleted on the GUI thread. Include in place of proxy_test_app.h.
#pragma once

#include <string>

#include <QString>
#include <QWidget>

#include "atl/atlbase.h"
#include "helpers/rkqthelperinterfaces.h"
#include "oleauto.h"
#include "proxy_test_app.h"

template <class I>
ATL::CComPtr<I> HostHelper()
{
    ATL::CComPtr<I> helper;
    ProxySession().Manager()->QueryInterface(__uuidof(I), reinterpret_cast<void**>(&helper));
    return helper;
}

// The text of a BSTR the helper returned, which the caller owns: freed here. "(null)" for a null BSTR.
inline std::string TakeText(BSTR text)
{
    if (text == nullptr)
        return "(null)";
    const std::string result = QString::fromUtf16(text).toStdString();
    SysFreeString(text);
    return result;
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
