// One Qt class: its own members and its cached type description.
#include "objectexposer.h"

#include <QMetaObject>

#include "methodexposer.h"
#include "propertyexposer.h"
#include "qtcustomtypeinfo.h"

namespace rkQtObjectModel {

CrkQtObjectExposer::CrkQtObjectExposer(const QMetaObject* meta, std::shared_ptr<CrkQtObjectExposer> superclass,
                                       IQtTypeDescriptionServices* services)
    : m_meta(meta), m_superclass(std::move(superclass)), m_services(services)
{
    const QString name = QString::fromLatin1(meta->className());
    m_className.assign(reinterpret_cast<const char16_t*>(name.utf16()), static_cast<size_t>(name.size()));

    // Every method of the class's own range, whatever its kind and access, then its own properties.
    std::unique_ptr<CrkQtMemberExposer> member;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        member = std::make_unique<CrkQtMethodExposer>(meta->method(i), meta, services);
        if (member->IsSupported())
            m_members.push_back(std::move(member));
    }
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        member = std::make_unique<CrkQtPropertyExposer>(meta->property(i), meta, services);
        if (member->IsSupported())
            m_members.push_back(std::move(member));
    }
}

HRESULT CrkQtObjectExposer::GetTypeInfo(ITypeInfo** result)
{
    if (result == nullptr)
        return E_POINTER;
    *result = nullptr;
    std::lock_guard<std::mutex> lock(m_typeInfoMutex);
    if (m_released)
        return CrkQtCustomTypeInfo::Create(shared_from_this(), result);
    if (!m_typeInfo) {
        const HRESULT hr = CrkQtCustomTypeInfo::Create(shared_from_this(), &m_typeInfo);
        if (FAILED(hr))
            return hr;
    }
    return m_typeInfo.CopyTo(result);
}

void CrkQtObjectExposer::ReleaseTypeInfo()
{
    ATL::CComPtr<ITypeInfo> released;
    {
        std::lock_guard<std::mutex> lock(m_typeInfoMutex);
        m_released = true;
        released.Attach(m_typeInfo.Detach());
    }
}

HRESULT CrkQtObjectExposer::InvokeMember(size_t index, IDispatch* instance, DISPPARAMS* params, VARIANT* result)
{
    if (index >= m_members.size())
        return DISP_E_MEMBERNOTFOUND;
    return m_members[index]->Invoke(instance, params, result);
}

}  // namespace rkQtObjectModel
