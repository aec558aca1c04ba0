// What the member tests of widgets, windows, dialogs, layouts, styles and GUI events share: the application
// they run in (support/qt_test_app.h: offscreen, Fusion), its ATL and
// wrapper modules, object arguments made from values that the test keeps alive, the real manager for boxes
// made by the static factory, and a timer that closes the modal window a member opens.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <memory>

#include "atl/atlbase.h"
#include "atl/atlcom.h"
#include "frame/wrappersmanager.h"
#include "frame/wrappersmodule.h"
#include "support/qt_test_app.h"
#include "wrappers/members/differential.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"
#include "support/callable.h"
#include "wrappers/wrappers_module.h"

namespace widget_test {

using dispatch_call::Value;

// Object arguments over values and objects that live as long as this pool: each argument is a box of the
// test's own (FakeBox) over the value, as a host passes an exposer.
class Objects {
public:
    // A box over a copy of `value`; `at` receives the copy's address when given.
    template <class T>
    Value Of(T value, T** at = nullptr)
    {
        auto held = std::make_shared<T>(std::move(value));
        values_.push_back(held);
        if (at)
            *at = held.get();
        return Over(held.get());
    }
    // A box over an object the test owns elsewhere (a widget, an action); null gives a box over null.
    Value Over(const void* object)
    {
        boxes_.push_back(std::make_unique<FakeBox>(const_cast<void*>(object)));
        return dispatch_call::Dispatch(boxes_.back().get());
    }

private:
    std::deque<std::shared_ptr<void>> values_;
    std::deque<std::unique_ptr<FakeBox>> boxes_;
};

// The host-facing manager with no notificator: results go to the static factory, which refuses the names
// it does not know with E_NOINTERFACE.
class RealManager {
public:
    RealManager()
    {
        ATL::CComObject<CrkQtStaticWrappersManager>* created = nullptr;
        EXPECT_EQ(ATL::CComObject<CrkQtStaticWrappersManager>::CreateInstance(&created), S_OK);
        object_ = created;
        manager_ = created;
    }
    // The manager as the wrapper objects see it.
    CStaticWrappersManager* boxing() { return object_; }
    // An exposer of the static factory, as the host makes one.
    ATL::CComPtr<IDispatch> Box(const char16_t* typeName, void* object)
    {
        ATL::CComPtr<IDispatch> box;
        EXPECT_EQ(manager_->CreateStaticWrapper(typeName, object, &box), S_OK) << differential::Utf8(typeName);
        return box;
    }

private:
    CrkQtStaticWrappersManager* object_ = nullptr;
    ATL::CComPtr<IWrappersManager> manager_;
};

// Whether the exposer knows a member name (GetIDsOfNames through its chain).
inline HRESULT LookUp(IDispatch* box, const char16_t* name)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = 0;
    return box->GetIDsOfNames(IID_NULL, names, 1, 0x409, &id);
}

// Runs `act` on the modal window that a member opens (the active modal widget, or what `find` names, such as
// the active pop-up menu), looked for on a timer of the GUI thread while the member's event loop runs. The
// timer stops once it acted and the window is gone; the test checks `acted` afterwards. A member that never opens a window leaves
// the timer to its owner's destruction.
class ModalCloser {
public:
    explicit ModalCloser(rk_test::Callable<void(QWidget*)> act,
                         rk_test::Callable<QWidget*()> find = [] { return QApplication::activeModalWidget(); })
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, act, find] {
            // Acts again while the window stays up: a dialog may refuse the first accept while its
            // file model is still loading, and a blocked test would wait for ever.
            QWidget* modal = find();
            if (acted && modal != actedOn_) {
                timer_.stop();  // the window it acted on is gone: a later one belongs to another closer
                return;
            }
            if (!modal || !modal->isVisible())
                return;
            acted = true;
            actedOn_ = modal;
            act(modal);
        });
        timer_.start(10);
    }
    bool acted = false;

private:
    QTimer timer_;
    QPointer<QWidget> actedOn_;
};

}  // namespace widget_test
