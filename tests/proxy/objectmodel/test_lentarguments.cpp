// A host's arguments are the host's: a scalar given in another type is converted for the call, and the
// host's VARIANT comes back as it was lent, its string still the host's to read and free and its object
// holding the host's references. Written through the loaded proxy's type descriptions, as a host does.
#include <QLineEdit>
#include <QSpinBox>

#include <functional>
#include <memory>
#include <string>

#include "support/counting_dispatch.h"
#include "support/described_calls.h"
#include "support/proxy_test_app.h"
#include "support/variant_text.h"

namespace test_lentarguments {

std::string Bytes(const VARIANT& v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); }

TEST(LentArguments, ComeBackAsTheHostLentThem)
{
    std::unique_ptr<QWidget> window;
    QLineEdit* edit = nullptr;
    QSpinBox* spin = nullptr;
    RunOnGuiThread([&] {
        window = std::make_unique<QWidget>();
        edit = new QLineEdit(window.get());
        spin = new QSpinBox(window.get());
        spin->setRange(0, 1000);
    });
    CountingDispatch numberObject;
    numberObject.setValue(ATL::CComVariant(77));
    LONG referenced = 36;

    struct Row {
        const char* what;
        QObject* object;
        const char16_t* member;
        WORD flags;
        VARIANT lent;  // the host's own: its string or reference is freed by the row, after the call
        HRESULT expected;
        std::function<int()> received;
        int value;
    };
    const auto text = [](const char16_t* s) {
        VARIANT v;
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(s);
        return v;
    };
    VARIANT object;
    object.vt = VT_DISPATCH;
    object.pdispVal = &numberObject;
    numberObject.AddRef();
    VARIANT reference;
    reference.vt = VT_BYREF | VT_I4;
    reference.plVal = &referenced;
    const auto maxLength = [&] { return edit->maxLength(); };
    const auto alignment = [&] { return static_cast<int>(edit->alignment()); };
    const auto value = [&] { return spin->value(); };
    const auto disabled = [&] { return spin->isEnabled() ? 0 : 1; };
    Row rows[] = {
        {"a number as text, to an int property", edit, u"maxLength", DISPATCH_PROPERTYPUT, text(u"132"), S_OK,
         maxLength, 132},
        {"a number as text, to a flag property", edit, u"alignment", DISPATCH_PROPERTYPUT, text(u"132"), S_OK,
         alignment, Qt::AlignHCenter | Qt::AlignVCenter},
        {"a number as text, to an int parameter", spin, u"setValue", DISPATCH_METHOD, text(u"132"), S_OK, value,
         132},
        {"an object whose default value is a number, to an int parameter", spin, u"setValue", DISPATCH_METHOD,
         object, S_OK, value, 77},
        {"\"true\" as text, to a bool parameter", spin, u"setDisabled", DISPATCH_METHOD, text(u"true"), S_OK,
         disabled, 1},
        {"a reference to the host's int, to an int parameter", spin, u"setValue", DISPATCH_METHOD, reference, S_OK,
         value, 36},
        {"text that is no number, to an int property", edit, u"maxLength", DISPATCH_PROPERTYPUT,
         text(u"forty-two"), DISP_E_TYPEMISMATCH, maxLength, 132},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string before = Bytes(row.lent);
        const std::u16string lentText =
            row.lent.vt == VT_BSTR ? std::u16string(row.lent.bstrVal, SysStringLen(row.lent.bstrVal)) : u"";
        const ULONG references = numberObject.refs();
        ATL::CComVariant result;
        EXPECT_EQ(CallDescribedOnGuiThread(row.object, row.member, row.flags, &row.lent, 1,
                                           row.flags == DISPATCH_PROPERTYPUT ? nullptr : &result),
                  row.expected);
        EXPECT_EQ(CallOnGuiThread(row.received), row.value);
        const bool unchanged = Bytes(row.lent) == before;
        EXPECT_TRUE(unchanged) << "the host's VARIANT is now " << VariantText(row.lent);
        if (row.lent.vt == VT_BSTR) {
            EXPECT_EQ(std::u16string(row.lent.bstrVal, SysStringLen(row.lent.bstrVal)), lentText);
        }
        EXPECT_EQ(numberObject.refs(), references);
        EXPECT_EQ(referenced, 36);
        // The host frees what it lent: a double free if the call freed it and left the VARIANT as it was.
        if (unchanged)
            VariantClear(&row.lent);
    }
    EXPECT_EQ(numberObject.refs(), 1u);
    RunOnGuiThread([&] { window.reset(); });
}

}  // namespace test_lentarguments
