// The objects manager as the services of its type descriptions: each call goes to the manager's own
// method (the factory and live-object registry from Initialize, the objects and widgets helpers for the
// extra members).
//
// Ownership: a member of the manager; Owner() is the manager itself, which every description keeps alive.
// Threading: any thread, as the manager's methods.
#pragma once

#include "objectmodel/typedescriptionservices.h"

class CrkQtBaseObjectManager;

namespace rkQtObjectModel {

class CManagerTypeServices final : public IQtTypeDescriptionServices {
public:
    explicit CManagerTypeServices(CrkQtBaseObjectManager& manager) : m_manager(manager) {}

    IUnknown* Owner() override;
    IDispatchFactory* ObjectFactory() override;
    HRESULT GetStubManager(rkInprocHook::CStubManager** registry) override;
    HRESULT GetObjectClassName(QObject* object, BSTR* name) override;
    // E_INVALIDARG for an object that is no widget.
    HRESULT GetWidgetIndex(QObject* widget, LONG* index) override;
    HRESULT GetWidgetText(QObject* widget, BSTR* text) override;

private:
    CrkQtBaseObjectManager& m_manager;
};

}  // namespace rkQtObjectModel
