// What the type descriptions need from the objects manager that owns their class registry. The manager
// implements it; the tests implement it with fakes.
//
// Ownership: every type description keeps one reference on Owner() for its whole life, and calls the
// other methods through this interface meanwhile, so the implementation must live as long as that
// object does (it is normally the object itself, or one of its members).
//
// Threading: every method may be called from any thread at any time. ObjectFactory is read on every
// call that boxes a value, so it takes no lock.
#pragma once

#include "wintypes.h"

class QObject;
struct IDispatchFactory;
namespace rkInprocHook {
class CStubManager;
}

namespace rkQtObjectModel {

class IQtTypeDescriptionServices {
public:
    // The owner's COM identity.
    virtual IUnknown* Owner() = 0;
    // The host's object factory, without a reference of the caller's: it stays valid as long as Owner()
    // lives, which every description keeps alive. Null before the host initialised the manager and
    // after its shutdown.
    virtual IDispatchFactory* ObjectFactory() = 0;
    // The live-object registry in which every new type description registers, with one reference for the
    // caller (S_OK with null: the descriptions register nowhere). A failure (E_UNEXPECTED before the host
    // initialised the manager or after its shutdown) makes no description.
    virtual HRESULT GetStubManager(rkInprocHook::CStubManager** registry) = 0;

    // The extra members: the class name of the object's own class, and a widget's index and text.
    virtual HRESULT GetObjectClassName(QObject* object, BSTR* name) = 0;
    virtual HRESULT GetWidgetIndex(QObject* widget, LONG* index) = 0;
    virtual HRESULT GetWidgetText(QObject* widget, BSTR* text) = 0;

protected:
    ~IQtTypeDescriptionServices() = default;
};

}  // namespace rkQtObjectModel
