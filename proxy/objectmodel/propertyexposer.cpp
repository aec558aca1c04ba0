// Describing, reading and writing one Qt property.
#include "objectmodel/propertyexposer.h"

#include <QDockWidget>
#include <QObject>

#include <cstring>
#include <utility>

#include "resultvariant.h"

namespace rkQtObjectModel {

CrkQtPropertyExposer::CrkQtPropertyExposer(const QMetaProperty& property, const QMetaObject* owner,
                                           IQtTypeDescriptionServices* services)
    : CrkQtMemberExposer(owner, services), m_property(property)
{
    const QString name = QString::fromLatin1(property.name());
    m_name.assign(reinterpret_cast<const char16_t*>(name.utf16()), static_cast<size_t>(name.size()));

    m_type = DescribeQtType(property.typeName(), kPropertyTypes);
    if (!m_type.IsSupported() && (property.isEnumType() || property.isFlagType())) {
        m_enum = true;
        m_type = DescribeQtType("int", kPropertyTypes);
        m_type.vt = VT_I4;
    }
    if (property.isReadable())
        m_funcs.push_back(MakeFuncDesc(INVOKE_PROPERTYGET, m_type.vt));
    if (property.isWritable())
        m_funcs.push_back(MakeFuncDesc(INVOKE_PROPERTYPUT, m_type.vt));
}

bool CrkQtPropertyExposer::IsSupported() const
{
    if (m_owner == &QDockWidget::staticMetaObject && std::strcmp(m_property.name(), "windowTitle") == 0)
        return false;
    return m_type.IsSupported() && !m_funcs.empty();
}

HRESULT CrkQtPropertyExposer::Invoke(INVOKEKIND kind, IDispatch* instance, DISPPARAMS* params, VARIANT* result)
{
    switch (kind) {
    case INVOKE_PROPERTYGET: return Read(instance, result);
    case INVOKE_PROPERTYPUT: return Write(instance, params);
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT CrkQtPropertyExposer::Read(IDispatch* instance, VARIANT* result)
{
    QObject* object = nullptr;
    const HRESULT hr = ResolveObject(instance, &object);
    if (FAILED(hr))
        return hr;
    QVariant value = m_property.read(object);
    if (!value.isValid())
        return E_FAIL;

    if (!m_type.object) {
        if ((m_type.vt & VT_BYREF) != 0)
            return E_FAIL;  // Qt properties never hold a reference to a scalar
        // An enum value converts to int through its meta-type.
        VARIANT converted;
        VariantInit(&converted);
        if (FAILED(QVariantToScalar(value, m_type.vt, &converted)))
            return E_FAIL;
        rkInprocHook::ClearResult(result);
        *result = converted;
        return S_OK;
    }
    QtValueBuffer buffer = VariantToObjectBuffer(std::move(value), m_type);
    if (buffer.Data() == nullptr)
        return E_FAIL;
    return BoxResult(instance, buffer, m_type, result);
}

HRESULT CrkQtPropertyExposer::Write(IDispatch* instance, DISPPARAMS* params)
{
    if (params == nullptr)
        return DISP_E_TYPEMISMATCH;
    if (params->cArgs != 1)
        return DISP_E_BADPARAMCOUNT;
    if (params->rgvarg == nullptr)
        return DISP_E_TYPEMISMATCH;
    void* slot = nullptr;
    ConvertedArguments converted;
    void* data = nullptr;
    HRESULT hr = PrepareArgument(&params->rgvarg[0], m_type, &slot, converted, &data);
    if (FAILED(hr))
        return hr;
    QObject* object = nullptr;
    hr = ResolveObject(instance, &object);
    if (FAILED(hr))
        return hr;

    QVariant value;
    if (m_enum)
        value = QVariant(*static_cast<const int*>(data));
    else if (m_type.vt == VT_BOOL)
        value = QVariant(*static_cast<const VARIANT_BOOL*>(data) != VARIANT_FALSE);
    else
        value = QVariant(m_property.userType(), data);
    return m_property.write(object, value) ? S_OK : E_FAIL;
}

}  // namespace rkQtObjectModel
