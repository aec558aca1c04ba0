// Type descriptions through the loaded proxy library, from the host's thread: the objects manager hands
// them out after Initialize, the extra members answer with the widgets helper's index and text, and a
// property read boxes its value through the host's factory.
#include <QPushButton>
#include <QWidget>

#include <memory>

#include "hostinstanceobject.h"
#include "support/proxy_test_app.h"
#include "typeinfo.h"

namespace test_typedescription_library {

QString Text(BSTR text) { return text == nullptr ? QString() : QString::fromUtf16(text, int(SysStringLen(text))); }

HRESULT Read(ITypeInfo* info, IDispatch* instance, const char16_t* name, VARIANT* result)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    MEMBERID id = DISPID_UNKNOWN;
    const HRESULT hr = info->GetIDsOfNames(names, 1, &id);
    if (FAILED(hr))
        return hr;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    return info->Invoke(instance, id, DISPATCH_PROPERTYGET, &none, result, nullptr, nullptr);
}

TEST(TypeDescriptionLibrary, ExtraMembersAndPropertiesOfALiveWidget)
{
    std::unique_ptr<QWidget> parent;
    QPushButton* second = nullptr;
    RunOnGuiThread([&] {
        parent = std::make_unique<QWidget>();
        new QPushButton("first", parent.get());
        second = new QPushButton("second", parent.get());
    });

    ATL::CComPtr<ITypeInfo> info;
    ASSERT_EQ(S_OK, ProxySession().Objects()->GetObjectTypeInfo(second, &info));
    ATL::CComPtr<IDispatch> instance(new CHostInstanceObject(second, 77));

    ATL::CComVariant className, index, text, property;
    EXPECT_EQ(S_OK, Read(info, instance, u"QtClassName", &className));
    EXPECT_EQ("QPushButton", Text(className.bstrVal));
    EXPECT_EQ(S_OK, Read(info, instance, u"QtIndex", &index));
    EXPECT_EQ(VT_I4, index.vt);
    EXPECT_EQ(2, index.lVal);  // the second button among its siblings, counted from 1
    EXPECT_EQ(S_OK, Read(info, instance, u"QtText", &text));
    EXPECT_EQ("second", Text(text.bstrVal));

    const size_t before = ProxySession().Factory()->Records().size();
    ASSERT_EQ(S_OK, Read(info, instance, u"text", &property));
    EXPECT_EQ(VT_DISPATCH, property.vt);
    const auto records = ProxySession().Factory()->Records();
    ASSERT_EQ(before + 1, records.size());
    EXPECT_EQ("QString", records.back().typeName);
    EXPECT_EQ(77, records.back().context);
    std::unique_ptr<QString> copy(static_cast<QString*>(records.back().native));
    EXPECT_EQ("second", *copy);

    info.Release();
    RunOnGuiThread([&] { parent.reset(); });
}

}  // namespace test_typedescription_library
