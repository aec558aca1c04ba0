// The test host's own objects, where later tests rely on what they answer and record.
#include <gtest/gtest.h>

#include "atl/atlbase.h"
#include "hostdispatchfactory.h"
#include "hostinstanceobject.h"
#include "hostmarkerevent.h"
#include "kernel.h"

namespace test_host {

std::u16string DecimalText(DWORD value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

TEST(TestHost, MarkerEventExistsUnderTheExecutorsNameWhileAlive)
{
    const DWORD thread = GetCurrentThreadId();
    const std::u16string name = u"LVMRK" + DecimalText(GetCurrentProcessId()) + u"P" + DecimalText(thread);
    EXPECT_EQ(CHostMarkerEvent::Name(thread), name);
    {
        CHostMarkerEvent marker(thread);
        ASSERT_TRUE(marker.IsValid());
        HANDLE opened = OpenEventW(SYNCHRONIZE, FALSE, name.c_str());
        EXPECT_NE(opened, nullptr);
        if (opened != nullptr)
            CloseHandle(opened);
    }
    EXPECT_EQ(OpenEventW(SYNCHRONIZE, FALSE, name.c_str()), nullptr);
}

TEST(TestHost, FactoryRecordsCallsAndAnswersWithInstanceObjects)
{
    ATL::CComPtr<CHostDispatchFactory> factory(new CHostDispatchFactory);
    int native = 0;
    ATL::CComPtr<IDispatch> dispatch;
    ASSERT_EQ(factory->CreateDispatch(&native, -2, u"QString", VARIANT_TRUE, VARIANT_FALSE, VARIANT_TRUE, &dispatch),
              S_OK);
    ATL::CComQIPtr<IQtObjectAccessor> accessor(dispatch);
    ATL::CComQIPtr<IDispatchContextProvider> context(dispatch);
    ASSERT_TRUE(accessor && context);
    void* object = nullptr;
    int value = 0;
    EXPECT_EQ(accessor->GetObject(&object), S_OK);
    EXPECT_EQ(object, &native);
    EXPECT_EQ(context->GetContext(&value), S_OK);
    EXPECT_EQ(value, -2);
    // It gives its pointer back as a host's object does, so that a test passes it to a library as an argument.
    ATL::CComQIPtr<IrkInstanceProxy> proxy(dispatch);
    ASSERT_TRUE(proxy);
    void* instance = nullptr;
    EXPECT_EQ(proxy->GetInstance(&instance), S_OK);
    EXPECT_EQ(instance, &native);

    factory->Fail(E_OUTOFMEMORY);
    IDispatch* failed = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(factory->CreateDispatch(nullptr, 0, u"QWidget*", 0, 0, 0, &failed), E_OUTOFMEMORY);
    EXPECT_EQ(failed, nullptr);

    const auto records = factory->Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].native, &native);
    EXPECT_EQ(records[0].context, -2);
    EXPECT_EQ(records[0].typeName, "QString");
    EXPECT_EQ(records[0].flags[1], VARIANT_FALSE);
    EXPECT_EQ(records[1].typeName, "QWidget*");
}

TEST(TestHost, InstanceObjectMayLackTheContextProviderAndAnswersNoInstanceProxy)
{
    ATL::CComPtr<IDispatch> instance(new CHostInstanceObject(nullptr, 5, false));
    EXPECT_FALSE(ATL::CComQIPtr<IDispatchContextProvider>(instance));
    EXPECT_TRUE(ATL::CComQIPtr<IQtObjectAccessor>(instance));
    // Only the factory's objects stand for a value that the host passes back.
    EXPECT_FALSE(ATL::CComQIPtr<IrkInstanceProxy>(instance));
}

}  // namespace
