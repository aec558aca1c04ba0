#include "objectmodel/objectcontroller.h"

HRESULT CreateQPointerController(QObject* object, IUnknown** controller)
{
    if (controller == nullptr)
        return E_POINTER;
    *controller = nullptr;
    if (object == nullptr)
        return E_INVALIDARG;
    ATL::CComObject<CrkQtObjectController_QPointer>* created = nullptr;
    HRESULT hr = ATL::CComObject<CrkQtObjectController_QPointer>::CreateInstance(&created);
    if (FAILED(hr))
        return hr;
    ATL::CComPtr<IrkQtObjectController> hold(created);
    created->Attach(object);
    return hold->QueryInterface(__uuidof(IrkQtObjectController), reinterpret_cast<void**>(controller));
}
