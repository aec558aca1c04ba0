// The object controller: tells the host whether the QObject behind one of its raw pointers still
// exists. It holds a guarded pointer (QPointer), which Qt clears when the object is destroyed.
//
// Ownership: the host's references; the controller never owns or touches the object.
// Threading: IsAlive and the final Release may run on any thread: the guard's shared count is atomic,
// so no call has to go to the object's GUI thread.
#pragma once

#include <QObject>
#include <QPointer>

#include "atl/atlcom.h"
#include "objectmodel/rkqtobjectmodel.h"

class ATL_NO_VTABLE CrkQtObjectController_QPointer
    : public ATL::CComObjectRootEx<ATL::CComMultiThreadModelNoCS>,
      public IrkQtObjectController {
public:
    BEGIN_COM_MAP(CrkQtObjectController_QPointer)
    COM_INTERFACE_ENTRY(IrkQtObjectController)
    END_COM_MAP()

    void Attach(QObject* object) { m_object = object; }
    VARIANT_BOOL IsAlive() override { return m_object.isNull() ? VARIANT_FALSE : VARIANT_TRUE; }

private:
    QPointer<QObject> m_object;
};

// A new controller of the (live) object as IrkQtObjectController. E_INVALIDARG for a null object.
HRESULT CreateQPointerController(QObject* object, IUnknown** controller);
