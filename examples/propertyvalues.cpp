#include "propertyvalues.h"

#include <QString>
#include <QWidget>

#include <memory>

#include "atl/atlcomcli.h"
#include "atl/atlvariant.h"
#include "hostguithread.h"
#include "hostinstanceobject.h"
#include "oleauto.h"
#include "typeinfo.h"

namespace {

struct Property {
    const char* objectName;
    const char16_t* property;
};

// One line per property: the widget, the property and the value in the form it arrived.
const Property kProperties[] = {
    {"nameEdit", u"text"},       {"nameEdit", u"QtClassName"}, {"ageSpin", u"value"},
    {"ageSpin", u"maximum"},     {"subscribeCheck", u"checked"}, {"colorCombo", u"currentIndex"},
    {"colorCombo", u"focusPolicy"},
};

QString Describe(const VARIANT& value, CHostDispatchFactory* factory)
{
    switch (value.vt) {
    case VT_BOOL: return value.boolVal ? QStringLiteral("true") : QStringLiteral("false");
    case VT_I4: return QString::number(value.lVal);
    case VT_INT: return QString::number(value.intVal);
    case VT_BSTR:
        return QString::fromUtf16(value.bstrVal, int(SysStringLen(value.bstrVal)));
    case VT_DISPATCH: {
        // The factory received a heap copy of the value: the host owns it and frees it here.
        const auto records = factory->Records();
        if (records.empty() || records.back().typeName != "QString")
            return QStringLiteral("(object)");
        std::unique_ptr<QString> text(static_cast<QString*>(records.back().native));
        return QStringLiteral("QString \"%1\"").arg(*text);
    }
    default: return QStringLiteral("(vt %1)").arg(value.vt);
    }
}

}  // namespace

HRESULT PrintPropertyValues(const CHostProxySession& session, std::FILE* out)
{
    HWND handle = nullptr;
    HRESULT hr = session.Widgets()->GetMainWindowHandle(&handle);
    QWidget* main = nullptr;
    if (SUCCEEDED(hr))
        hr = session.Widgets()->FindWidget(handle, &main);
    if (FAILED(hr))
        return hr;
    if (main == nullptr)
        return E_FAIL;

    std::fprintf(out, "properties read through the type descriptions:\n");
    for (const Property& p : kProperties) {
        QWidget* widget = CallOnGuiThread([&] { return main->findChild<QWidget*>(QLatin1String(p.objectName)); });
        if (widget == nullptr)
            return E_FAIL;
        ATL::CComPtr<ITypeInfo> info;
        if (FAILED(hr = session.Objects()->GetObjectTypeInfo(widget, &info)))
            return hr;
        LPOLESTR names[] = {const_cast<LPOLESTR>(p.property)};
        MEMBERID id = DISPID_UNKNOWN;
        if (FAILED(hr = info->GetIDsOfNames(names, 1, &id)))
            return hr;
        ATL::CComPtr<IDispatch> instance(new CHostInstanceObject(widget, 0));
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        ATL::CComVariant value;
        if (FAILED(hr = info->Invoke(instance, id, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr)))
            return hr;
        const QString name = QString::fromUtf16(p.property);
        std::fprintf(out, "  %s.%s = %s\n", p.objectName, qPrintable(name),
                     qPrintable(Describe(value, session.Factory())));
    }
    return S_OK;
}
