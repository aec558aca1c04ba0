// Describing and calling one meta-method.
#include "objectmodel/methodexposer.h"

#include <QObject>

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
    m_nativeBool.resize(m_params.size());
    for (size_t i = 0; i < m_params.size(); ++i) {
        const QtTypeDescriptor& type = m_types[i + 1];
        m_params[i] = {};
        m_params[i].tdesc.vt = type.vt;
        m_params[i].paramdesc.wParamFlags = PARAMFLAG_FIN;
        m_nativeBool[i] = type.vt == VT_BOOL && type.name == "bool";
    }
    if (const QMetaObject* enclosing = method.enclosingMetaObject())
        m_ownIndex = method.methodIndex() - enclosing->methodOffset();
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
    const size_t count = m_params.size();
    if (params->cArgs != count)
        return DISP_E_BADPARAMCOUNT;
    if (count > 0 && params->rgvarg == nullptr)
        return DISP_E_TYPEMISMATCH;

    // argv[0] receives the result, argv[1..] point at the arguments; a pointer that no argument holds in a
    // slot (a null one, a box's object) is read from a slot of its own, a converted scalar from the call's
    // own VARIANT, a bool from a byte of its own.
    void* argv[1 + kMaxParameters];
    void* pointerSlots[kMaxParameters];
    ConvertedArguments converted;
    bool bools[kMaxParameters];
    for (size_t i = 0; i < count; ++i) {
        void* data = nullptr;
        hr = PrepareArgument(&params->rgvarg[i], m_types[i + 1], &pointerSlots[i], converted, &data);
        if (FAILED(hr))
            return hr;
        if (m_nativeBool[i]) {
            bools[i] = *static_cast<const VARIANT_BOOL*>(data) != VARIANT_FALSE;
            data = &bools[i];
        }
        argv[i + 1] = data;
    }
    if (result == nullptr)
        return DISP_E_TYPEMISMATCH;
    if (m_types[0].object)
        return CallForObject(object, argv, instance, result);

    // A scalar result lands in local storage large enough for any scalar or pointer.
    alignas(8) unsigned char scalar[8] = {};
    argv[0] = m_types[0].vt != VT_VOID ? scalar : nullptr;
    if (!CallMetaMethod(object, argv))
        return DISP_E_EXCEPTION;
    rkInprocHook::ClearResult(result);
    if (argv[0] != nullptr) {
        result->vt = m_types[0].vt;
        StoreValueInVariant(scalar, result);
    }
    return S_OK;
}

HRESULT CrkQtMethodExposer::CallForObject(QObject* object, void** argv, IDispatch* instance, VARIANT* result)
{
    // The result lands in a heap buffer that passes to the host.
    QtValueBuffer buffer = AllocateObjectBuffer(m_types[0]);
    argv[0] = buffer.Data();
    if (!CallMetaMethod(object, argv))
        return DISP_E_EXCEPTION;
    if (buffer.Data() == nullptr) {
        rkInprocHook::ClearResult(result);
        return S_OK;
    }
    return BoxResult(instance, buffer, m_types[0], result);
}

bool CrkQtMethodExposer::CallMetaMethod(QObject* object, void** argv) const
{
    // What QMetaMethod::invoke does for a direct call: the class's static meta-call with the method's own
    // index when moc gave it one, else the object's meta-call with the absolute index.
    const QMetaObject* meta = m_method.enclosingMetaObject();
    if (meta == nullptr)
        return false;
    if (meta->d.static_metacall != nullptr) {
        meta->d.static_metacall(object, QMetaObject::InvokeMetaMethod, m_ownIndex, argv);
        return true;
    }
    return QMetaObject::metacall(object, QMetaObject::InvokeMetaMethod, m_method.methodIndex(), argv) < 0;
}

}  // namespace rkQtObjectModel
