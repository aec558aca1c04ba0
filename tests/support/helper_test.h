// What the item-view and control helper tests share besides helper_access.h: a helper of the loaded
// proxy's objects manager, and a window whose widgets are made, shown and deleted on the GUI thread.
// Include in place of proxy_test_app.h.
#pragma once

#include <QWidget>

#include "atl/atlbase.h"
#include "support/helper_access.h"
#include "support/proxy_test_app.h"

// The helper as the host reaches it: QueryInterface on the session's objects manager.
template <class I>
ATL::CComPtr<I> HostHelper()
{
    return QueryHelper<I>(ProxySession().Manager());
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
