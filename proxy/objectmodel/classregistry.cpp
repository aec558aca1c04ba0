// Finding and making the exposers and type descriptions of Qt classes.
#include "objectmodel/classregistry.h"

#include <QMetaObject>
#include <QObject>

#include "atl/atlcomcli.h"
#include "objectmodel/objectexposer.h"
#include "objectmodel/qtcustomtypeinfo.h"

namespace rkQtObjectModel {

struct CrkQtClassRegistry::ClassEntry {
    std::shared_ptr<CrkQtObjectExposer> exposer;
    std::shared_ptr<ClassEntry> superclass;  // null for a class without one
    std::mutex descriptionMutex;
    ATL::CComPtr<ITypeInfo> description;  // made on first request
};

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
    std::shared_ptr<ClassEntry> entry;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        entry = GetEntryLocked(meta);
    }
    // The description is made outside the table lock: making one calls the services.
    return GetDescription(*entry, result);
}

HRESULT CrkQtClassRegistry::GetDescription(ClassEntry& entry, ITypeInfo** result)
{
    std::lock_guard<std::mutex> lock(entry.descriptionMutex);
    if (!entry.description) {
        // The superclass's description first, since this one implements it. The locks nest subclass
        // before superclass only, so two threads never wait on each other.
        ATL::CComPtr<ITypeInfo> superclass;
        if (entry.superclass) {
            const HRESULT hr = GetDescription(*entry.superclass, &superclass);
            if (FAILED(hr))
                return hr;
        }
        const HRESULT hr = CrkQtCustomTypeInfo::Create(entry.exposer, superclass, &entry.description);
        if (FAILED(hr))
            return hr;
    }
    return entry.description.CopyTo(result);
}

std::shared_ptr<CrkQtClassRegistry::ClassEntry> CrkQtClassRegistry::GetEntryLocked(const QMetaObject* meta)
{
    const auto found = m_indexOf.find(meta);
    if (found != m_indexOf.end())
        return m_classes[found->second];
    auto entry = std::make_shared<ClassEntry>();
    if (const QMetaObject* super = meta->superClass())
        entry->superclass = GetEntryLocked(super);
    entry->exposer = std::make_shared<CrkQtObjectExposer>(meta, m_services);
    m_indexOf.emplace(meta, m_classes.size());
    m_classes.push_back(entry);
    return entry;
}

std::vector<const QMetaObject*> CrkQtClassRegistry::Classes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<const QMetaObject*> classes;
    classes.reserve(m_classes.size());
    for (const auto& entry : m_classes)
        classes.push_back(entry->exposer->MetaObject());
    return classes;
}

void CrkQtClassRegistry::Clear()
{
    std::vector<std::shared_ptr<ClassEntry>> classes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        classes.swap(m_classes);
        m_indexOf.clear();
    }
    // Outside every lock: a released description may release the owner, whose shutdown reaches here.
    for (const auto& entry : classes) {
        ATL::CComPtr<ITypeInfo> released;
        std::lock_guard<std::mutex> lock(entry->descriptionMutex);
        released.Attach(entry->description.Detach());
    }
}

}  // namespace rkQtObjectModel
