// One Qt class's own members.
#include "objectmodel/objectexposer.h"

#include <QMetaObject>

#include "objectmodel/methodexposer.h"
#include "objectmodel/propertyexposer.h"

namespace rkQtObjectModel {

CrkQtObjectExposer::CrkQtObjectExposer(const QMetaObject* meta, IQtTypeDescriptionServices* services)
    : m_meta(meta), m_services(services)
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

}  // namespace rkQtObjectModel
