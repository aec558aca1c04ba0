// The class registry of the objects manager: per Qt class, keyed by the class's meta-object (two classes
// that share a name in different modules are different classes), its object exposer and its type
// description. A class's exposer is made on first request together with the exposers of its missing
// superclasses, superclass first; its description is made on the first request for it, after its
// superclass's, which it implements.
//
// Ownership: owned by the objects manager; holds the exposers and one reference on each description.
// Clear lets them go; descriptions the host still holds keep their exposers and superclass descriptions
// and go on working.
// Threading: any thread. One mutex guards the tables and is never held while a description is made; one
// per class guards its description, so each class gets exactly one however many threads ask at once.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "typeinfo.h"

class QObject;
struct QMetaObject;

namespace rkQtObjectModel {

class IQtTypeDescriptionServices;

class CrkQtClassRegistry {
public:
    // services: outlives the registry.
    explicit CrkQtClassRegistry(IQtTypeDescriptionServices* services) : m_services(services) {}
    CrkQtClassRegistry(const CrkQtClassRegistry&) = delete;
    CrkQtClassRegistry& operator=(const CrkQtClassRegistry&) = delete;
    ~CrkQtClassRegistry() { Clear(); }

    // The type description of the object's class with a new reference. E_POINTER for a null result,
    // E_INVALIDARG for a null object, E_FAIL when the object has no meta-object, else the creation's
    // result.
    HRESULT GetObjectTypeInfo(QObject* object, ITypeInfo** result);
    // The registered classes in the order their exposers were made.
    std::vector<const QMetaObject*> Classes() const;
    // Lets every exposer and description go.
    void Clear();

private:
    struct ClassEntry;

    std::shared_ptr<ClassEntry> GetEntryLocked(const QMetaObject* meta);
    HRESULT GetDescription(ClassEntry& entry, ITypeInfo** result);

    IQtTypeDescriptionServices* const m_services;
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<ClassEntry>> m_classes;  // in creation order
    std::unordered_map<const QMetaObject*, size_t> m_indexOf;
};

}  // namespace rkQtObjectModel
