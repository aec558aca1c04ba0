// The class registry of the objects manager: one object exposer, and through it one type description,
// per Qt class, keyed by the class's meta-object (two classes that share a name in different modules are
// different classes). A class's exposer is made on first request together with the exposers of its
// missing superclasses, superclass first.
//
// Ownership: owned by the objects manager; holds the exposers. Clear lets every exposer and its cached
// description go; descriptions the host still holds keep their exposers and go on working.
// Threading: any thread; one mutex guards the tables (it is never held while a description is built).
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "objectexposer.h"

class QObject;

namespace rkQtObjectModel {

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
    // The exposer of meta's class, made with those of its missing superclasses when needed.
    std::shared_ptr<CrkQtObjectExposer> GetExposer(const QMetaObject* meta);
    // The registered classes in the order their exposers were made.
    std::vector<const QMetaObject*> Classes() const;
    // Lets every exposer go.
    void Clear();

private:
    std::shared_ptr<CrkQtObjectExposer> GetExposerLocked(const QMetaObject* meta);

    IQtTypeDescriptionServices* const m_services;
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<CrkQtObjectExposer>> m_exposers;  // in creation order
    std::unordered_map<const QMetaObject*, size_t> m_indexOf;
};

}  // namespace rkQtObjectModel
