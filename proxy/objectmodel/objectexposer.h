// The object exposer of one Qt class: its own members, the meta-methods and then the properties that the
// class declares itself, each one that can travel through COM. The class's type description
// (qtcustomtypeinfo.h) is built from it and calls its members.
//
// Ownership: made and held by the class registry (classregistry.h) through a shared pointer; each type
// description of the class holds one too, so that a description the host still holds after the registry
// was cleared keeps working.
//
// Threading: read-only after construction.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objectmodel/memberexposer.h"
#include "typeinfo.h"

struct QMetaObject;

namespace rkQtObjectModel {

class IQtTypeDescriptionServices;

class CrkQtObjectExposer {
public:
    // meta: the class (static Qt data, never null).
    CrkQtObjectExposer(const QMetaObject* meta, IQtTypeDescriptionServices* services);

    const QMetaObject* MetaObject() const { return m_meta; }
    const std::u16string& ClassName() const { return m_className; }
    IQtTypeDescriptionServices* Services() const { return m_services; }
    const std::vector<std::unique_ptr<CrkQtMemberExposer>>& Members() const { return m_members; }

private:
    const QMetaObject* const m_meta;
    IQtTypeDescriptionServices* const m_services;
    std::u16string m_className;
    std::vector<std::unique_ptr<CrkQtMemberExposer>> m_members;
};

}  // namespace rkQtObjectModel
