// The object-listener controller: made from a host thread for objects of the GUI thread, it reports the
// object alive until the object is destroyed, and its release, from any thread, leaves nothing behind
// (each live COM object of this program holds one lock on its module, which counts them).
#include <QPushButton>

#include "support/proxy_test_app.h"

#include "events/rkqtevents.h"
#include "objectmodel/objectlistenercontroller.h"

namespace test_objectlistenercontroller {

using ATL::CComPtr;

CComPtr<IrkQtObjectController> NewController(QObject* object)
{
    CComPtr<IUnknown> unknown;
    EXPECT_EQ(CreateListenerController(object, &unknown), S_OK);
    CComPtr<IrkQtObjectController> controller;
    if (unknown)
        unknown->QueryInterface(__uuidof(IrkQtObjectController), reinterpret_cast<void**>(&controller));
    return controller;
}

LONG LiveObjects() { return _AtlModule.GetLockCount(); }

class ObjectListenerController : public testing::Test {
protected:
    void SetUp() override
    {
        // A shown window: the way onto the GUI thread for objects without a window of their own.
        m_window = CallOnGuiThread([] {
            auto* window = new QWidget;
            window->show();
            return window;
        });
    }
    void TearDown() override
    {
        QWidget* window = m_window;
        RunOnGuiThread([window] { delete window; });
    }
    QPushButton* NewButton()
    {
        QWidget* window = m_window;
        return CallOnGuiThread([window] {
            auto* button = new QPushButton(window);
            button->show();
            return button;
        });
    }
    QWidget* m_window = nullptr;
};

TEST_F(ObjectListenerController, ReportsTheObjectAliveUntilItIsDestroyed)
{
    const LONG before = LiveObjects();
    QPushButton* button = NewButton();
    QObject* plain = CallOnGuiThread([] { return new QObject; });
    CComPtr<IrkQtObjectController> first = NewController(button), second = NewController(button),
                                   object = NewController(plain);
    ASSERT_TRUE(first && second && object);
    CComPtr<IUnknown> internal;
    EXPECT_EQ(first->QueryInterface(__uuidof(IrkQtEventsNotifierInternal), reinterpret_cast<void**>(&internal)),
              S_OK);
    internal.Release();
    for (IrkQtObjectController* controller : {first.p, second.p, object.p})
        EXPECT_EQ(static_cast<uint16_t>(controller->IsAlive()), 0xFFFFu);

    RunOnGuiThread([button, plain] {
        delete button;
        delete plain;
    });
    for (IrkQtObjectController* controller : {first.p, second.p, object.p})
        EXPECT_EQ(controller->IsAlive(), VARIANT_FALSE);
    first.Release();
    second.Release();
    object.Release();
    EXPECT_EQ(LiveObjects(), before);
}

TEST_F(ObjectListenerController, ReleasedWhileTheObjectLivesLeavesNothingBehind)
{
    const LONG before = LiveObjects();
    QPushButton* button = NewButton();
    CComPtr<IrkQtObjectController> controller = NewController(button);
    ASSERT_TRUE(controller);
    EXPECT_GT(LiveObjects(), before);
    controller.Release();  // on the host thread: the listener goes on the GUI thread
    EXPECT_EQ(LiveObjects(), before);
    RunOnGuiThread([button] { delete button; });  // no listener is left to hear it
}

TEST(ObjectListenerControllerArguments, RefusesANullObjectOrOutPointer)
{
    CComPtr<IUnknown> controller;
    EXPECT_EQ(CreateListenerController(nullptr, &controller), E_INVALIDARG);
    EXPECT_EQ(controller, nullptr);
    QObject object;
    EXPECT_EQ(CreateListenerController(&object, nullptr), E_POINTER);
}

// The GUI thread destroys objects on its own while the host thread makes and drops controllers for them.
TEST_F(ObjectListenerController, HostReleasesWhileTheGuiThreadDestroys)
{
    const LONG before = LiveObjects();
    for (int round = 0; round < 100; ++round) {
        QPushButton* button = NewButton();
        CComPtr<IrkQtObjectController> controller = NewController(button);
        ASSERT_TRUE(controller);
        button->deleteLater();  // the GUI thread deletes it when it next runs its events
        if (round % 2)
            RunOnGuiThread([] {});  // sometimes the object is gone before the release
        controller->IsAlive();
        controller.Release();
    }
    RunOnGuiThread([] {});
    EXPECT_EQ(LiveObjects(), before);
}

}  // namespace
