// Finding and making the exposers of Qt classes.
#include "classregistry.h"

#include <QMetaObject>
#include <QObject>

namespace rkQtObjectModel {

HRESULT CrkQtClassRegistry::GetObjectTypeInfo(QObject* object, ITypeInfo** result)
{
    if (result == nullptr)
        return E_POINTER;
    *result = nullptr;
    if (object == nullptr)
        return E_INVALIDARG;
    const QMetaObject* meta = object->metaObject();
    if (meta == nullptr)
        return E_FAIL;
    // The description is made outside the registry lock: its build asks the registry's exposers again.
    return GetExposer(meta)->GetTypeInfo(result);
}

std::shared_ptr<CrkQtObjectExposer> CrkQtClassRegistry::GetExposer(const QMetaObject* meta)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return GetExposerLocked(meta);
}

std::shared_ptr<CrkQtObjectExposer> CrkQtClassRegistry::GetExposerLocked(const QMetaObject* meta)
{
    const auto found = m_indexOf.find(meta);
    if (found != m_indexOf.end())
        return m_exposers[found->second];
    std::shared_ptr<CrkQtObjectExposer> superclass;
    if (const QMetaObject* super = meta->superClass())
        superclass = GetExposerLocked(super);
    auto exposer = std::make_shared<CrkQtObjectExposer>(meta, std::move(superclass), m_services);
    m_indexOf.emplace(meta, m_exposers.size());
    m_exposers.push_back(exposer);
    return exposer;
}

std::vector<const QMetaObject*> CrkQtClassRegistry::Classes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<const QMetaObject*> classes;
    classes.reserve(m_exposers.size());
    for (const auto& exposer : m_exposers)
        classes.push_back(exposer->MetaObject());
    return classes;
}

void CrkQtClassRegistry::Clear()
{
    std::vector<std::shared_ptr<CrkQtObjectExposer>> exposers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        exposers.swap(m_exposers);
        m_indexOf.clear();
    }
    // Outside the lock: a released description may release the owner, whose shutdown reaches here.
    for (const auto& exposer : exposers)
        exposer->ReleaseTypeInfo();
}

}  // namespace rkQtObjectModel
