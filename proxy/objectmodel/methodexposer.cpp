// Describing and calling one meta-method.
#include "objectmodel/methodexposer.h"

#include <QObject>

#include <array>

#include "resultvariant.h"

namespace rkQtObjectModel {

CrkQtMethodExposer::CrkQtMethodExposer(const QMetaMethod& method, const QMetaObject* owner,
                                       IQtTypeDescriptionServices* services)
    : CrkQtMemberExposer(owner, services), m_method(method)
{
    const QString name = QString::fromLatin1(method.name());
    m_name.assign(reinterpret_cast<const char16_t*>(name.utf16()), static_cast<size_t>(name.size()));

    m_types.push_back(DescribeQtType(method.typeName(), kMethodTypes));
    for (const QByteArray& parameter : method.parameterTypes())
        m_types.push_back(DescribeQtType(parameter.constData(), kMethodTypes));

    m_params.resize(m_types.size() - 1);
    for (size_t i = 0; i < m_params.size(); ++i) {
        m_params[i] = {};
        m_params[i].tdesc.vt = m_types[i + 1].vt;
        m_params[i].paramdesc.wParamFlags = PARAMFLAG_FIN;
    }
    FUNCDESC fd = MakeFuncDesc(INVOKE_FUNC, m_types[0].vt);
    fd.cParams = static_cast<SHORT>(m_params.size());
    fd.lprgelemdescParam = m_params.empty() ? nullptr : m_params.data();
    m_funcs.push_back(fd);
}

bool CrkQtMethodExposer::IsSupported() const
{
    if (m_name.empty() || m_method.parameterCount() > kMaxParameters)
        return false;
    for (const QtTypeDescriptor& type : m_types) {
        if (!type.IsSupported())
            return false;
    }
    return true;
}

HRESULT CrkQtMethodExposer::Invoke(INVOKEKIND kind, IDispatch* instance, DISPPARAMS* params, VARIANT* result)
{
    if (kind != INVOKE_FUNC)
        return DISP_E_MEMBERNOTFOUND;
    QObject* object = nullptr;
    HRESULT hr = ResolveObject(instance, &object);
    if (FAILED(hr))
        return hr;
    if (params == nullptr)
        return DISP_E_TYPEMISMATCH;
    const size_t count = m_types.size() - 1;
    if (params->cArgs != count)
        return DISP_E_BADPARAMCOUNT;
    if (count > 0 && params->rgvarg == nullptr)
        return DISP_E_TYPEMISMATCH;

    // The arguments Qt reads, the unused ones empty; a null object argument is read from its slot.
    std::array<QGenericArgument, kMaxParameters> arguments;
    void* nullSlots[kMaxParameters];
    for (size_t i = 0; i < count; ++i) {
        const QtTypeDescriptor& type = m_types[i + 1];
        void* data = nullptr;
        hr = PrepareArgument(&params->rgvarg[i], type, &nullSlots[i], &data);
        if (FAILED(hr))
            return hr;
        arguments[i] = QGenericArgument(type.qtName.constData(), data);
    }
    if (result == nullptr)
        return DISP_E_TYPEMISMATCH;

    // A scalar result lands in local storage large enough for any scalar or pointer; an object result in
    // a heap buffer that passes to the host.
    const QtTypeDescriptor& returnType = m_types[0];
    alignas(8) unsigned char scalar[8] = {};
    QtValueBuffer objectBuffer;
    void* returnData = nullptr;
    if (returnType.object) {
        objectBuffer = AllocateObjectBuffer(returnType);
        returnData = objectBuffer.Data();
    } else if (returnType.vt != VT_VOID) {
        returnData = scalar;
    }

    const bool called = m_method.invoke(
        object, Qt::DirectConnection, QGenericReturnArgument(returnType.qtName.constData(), returnData),
        arguments[0], arguments[1], arguments[2], arguments[3], arguments[4], arguments[5], arguments[6],
        arguments[7], arguments[8], arguments[9]);
    if (!called)
        return DISP_E_EXCEPTION;

    if (returnData == nullptr) {
        rkInprocHook::ClearResult(result);
        return S_OK;
    }
    if (!returnType.object) {
        rkInprocHook::ClearResult(result);
        result->vt = returnType.vt;
        StoreValueInVariant(scalar, result);
        return S_OK;
    }
    return BoxResult(instance, objectBuffer, returnType, result);
}

}  // namespace rkQtObjectModel
