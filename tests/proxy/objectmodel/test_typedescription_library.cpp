// Type descriptions through the loaded proxy library, from the host's thread: the objects manager hands
// them out after Initialize, the added members answer plain VARIANTs with the widgets helper's index and
// text, a text property is a QString handed to the host's factory, and a read given arguments ignores them.
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <string>

#include "support/described_calls.h"
#include "support/variant_text.h"

namespace test_typedescription_library {

// A call's result as text; an object result is the value that the host's factory received (and that the
// host frees), by its type name and its text.
std::string Seen(const VARIANT& result, size_t recordsBefore)
{
    if (result.vt != VT_DISPATCH)
        return VariantText(result);
    const std::vector<CreateDispatchRecord> records = ProxySession().Factory()->Records();
    if (records.size() != recordsBefore + 1)
        return "VT_DISPATCH, not from the factory";
    if (records.back().typeName != "QString")
        return records.back().typeName;
    std::unique_ptr<QString> copy(static_cast<QString*>(records.back().native));
    return "QString(\"" + copy->toStdString() + "\")";
}

TEST(TypeDescriptionLibrary, ReadsOfTheAddedMembersAndOfQtsPropertiesAndWrongArgumentCounts)
{
    std::unique_ptr<QWidget> parent;
    QPushButton* second = nullptr;
    RunOnGuiThread([&] {
        parent = std::make_unique<QWidget>();
        new QPushButton("first", parent.get());
        second = new QPushButton("second", parent.get());
        second->setObjectName("okButton");
        second->setGeometry(0, 0, 80, 30);
    });

    ATL::CComPtr<ITypeInfo> info;
    ASSERT_EQ(S_OK, ProxySession().Objects()->GetObjectTypeInfo(second, &info));
    ATL::CComPtr<IDispatch> instance(new CHostInstanceObject(second, 77));
    ATL::CComVariant arguments[2] = {ATL::CComVariant(true), ATL::CComVariant(6)};
    const auto call = [&](const char16_t* member, WORD flags, UINT count, HRESULT* hr) {
        const size_t before = ProxySession().Factory()->Records().size();
        ATL::CComVariant result;
        *hr = InvokeDescribed(info, instance, member, flags, arguments, count, &result);
        return Seen(result, before);
    };
    // The added members give a BSTR and a VT_I4; Qt's own texts are QString objects, its ints VT_INT. A
    // read given arguments answers as without them.
    const struct {
        const char16_t* member;
        const char* seen;
    } reads[] = {
        {u"QtClassName", "VT_BSTR(\"QPushButton\")"},
        {u"QtIndex", "VT_I4(2)"},  // the second button among its siblings, counted from 1
        {u"QtText", "VT_BSTR(\"second\")"},
        {u"text", "QString(\"second\")"},
        {u"objectName", "QString(\"okButton\")"},
        {u"width", "VT_INT(80)"},
    };
    for (const auto& read : reads) {
        for (UINT count : {0u, 2u}) {
            SCOPED_TRACE(QString::fromUtf16(read.member).toStdString() + " read with " + std::to_string(count) +
                         " arguments");
            HRESULT hr = E_FAIL;
            EXPECT_EQ(call(read.member, DISPATCH_PROPERTYGET, count, &hr), read.seen);
            EXPECT_EQ(hr, S_OK);
        }
    }
    // A write or a method call given the wrong count is refused; the added members cannot be written.
    const struct {
        const char16_t* member;
        WORD flags;
        UINT count;
        HRESULT hr;
    } refused[] = {
        {u"checkable", DISPATCH_PROPERTYPUT, 2, DISP_E_BADPARAMCOUNT},
        {u"checkable", DISPATCH_PROPERTYPUT, 0, DISP_E_BADPARAMCOUNT},
        {u"click", DISPATCH_METHOD, 1, DISP_E_BADPARAMCOUNT},
        {u"QtText", DISPATCH_PROPERTYPUT, 1, DISP_E_MEMBERNOTFOUND},
    };
    for (const auto& refusal : refused) {
        SCOPED_TRACE(QString::fromUtf16(refusal.member).toStdString() + " with " + std::to_string(refusal.count) +
                     " arguments");
        HRESULT hr = S_OK;
        EXPECT_EQ(call(refusal.member, refusal.flags, refusal.count, &hr), "VT_EMPTY");
        EXPECT_EQ(hr, refusal.hr);
    }
    EXPECT_EQ(ProxySession().Factory()->Records().back().context, 77);
    EXPECT_FALSE(CallOnGuiThread([&] { return second->isCheckable(); }));

    info.Release();
    RunOnGuiThread([&] { parent.reset(); });
}

}  // namespace test_typedescription_library
