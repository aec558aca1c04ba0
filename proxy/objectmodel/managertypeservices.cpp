// Forwarding the type descriptions' requests to the objects manager.
#include "objectmodel/managertypeservices.h"

#include <QWidget>

#include "objectmodel/objectmanager.h"

namespace rkQtObjectModel {

IUnknown* CManagerTypeServices::Owner() { return m_manager.GetUnknown(); }

IDispatchFactory* CManagerTypeServices::ObjectFactory() { return m_manager.BorrowObjectFactory(); }

HRESULT CManagerTypeServices::GetStubManager(rkInprocHook::CStubManager** registry)
{
    return m_manager.GetStubManager(registry);
}

HRESULT CManagerTypeServices::GetObjectClassName(QObject* object, BSTR* name)
{
    return m_manager.GetClassName(object, name);
}

HRESULT CManagerTypeServices::GetWidgetIndex(QObject* widget, LONG* index)
{
    QWidget* asWidget = qobject_cast<QWidget*>(widget);
    if (asWidget == nullptr)
        return E_INVALIDARG;
    int value = 0;
    const HRESULT hr = m_manager.GetIndex(asWidget, &value);
    *index = value;
    return hr;
}

HRESULT CManagerTypeServices::GetWidgetText(QObject* widget, BSTR* text)
{
    QWidget* asWidget = qobject_cast<QWidget*>(widget);
    if (asWidget == nullptr)
        return E_INVALIDARG;
    return m_manager.GetText(asWidget, text);
}

}  // namespace rkQtObjectModel
