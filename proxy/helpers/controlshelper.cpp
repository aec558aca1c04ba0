#include "helpers/controlshelper.h"

#include "helpers/comboboxhelper.h"
#include "helpers/controlhelpers.h"
#include "helpers/itemviewhelpers.h"
#include "helpers/lineedithelper.h"
#include "helpers/menuhelpers.h"
#include "helpers/scrollhelpers.h"
#include "helpers/spinboxhelpers.h"
#include "helpers/tabhelpers.h"

namespace {

template <class T>
HRESULT CreateHelper(ATL::CComPtr<IUnknown>& slot)
{
    ATL::CComObject<T>* helper = nullptr;
    const HRESULT hr = ATL::CComObject<T>::CreateInstance(&helper);
    if (SUCCEEDED(hr))
        slot = helper->GetUnknown();
    return hr;
}

typedef HRESULT (*HelperCreator)(ATL::CComPtr<IUnknown>& slot);

// Indexed by CrkQtControlsHelper::Helper.
constexpr HelperCreator kCreators[CrkQtControlsHelper::HelperCount] = {
    CreateHelper<CrkQtControlHelper>,     CreateHelper<CrkQtCheckBoxHelper>,
    CreateHelper<CrkQtCalendarWidgetHelper>, CreateHelper<CrkQtLineEditHelper>,
    CreateHelper<CrkQtListWidgetHelper>,  CreateHelper<CrkQtTableWidgetHelper>,
    CreateHelper<CrkQtTreeWidgetHelper>,  CreateHelper<CrkQtScrollAreaHelper>,
    CreateHelper<CrkQtMenuHelper>,        CreateHelper<CrkQtMenuBarHelper>,
    CreateHelper<CrkQtComboBoxHelper>,    CreateHelper<CrkQtToolButtonHelper>,
    CreateHelper<CrkQtTabWidgetHelper>,   CreateHelper<CrkQtSpinBoxHelper>,
    CreateHelper<CrkQtDoubleSpinBoxHelper>, CreateHelper<CrkQtDateTimeEditHelper>,
    CreateHelper<CrkQtTextEditHelper>,    CreateHelper<CrkQtRadioButtonHelper>,
};

}  // namespace

HRESULT CrkQtControlsHelper::FinalConstruct()
{
    for (int i = 0; i < HelperCount; ++i)
        kCreators[i](m_helpers[i]);
    return S_OK;
}

void CrkQtControlsHelper::FinalRelease()
{
    for (ATL::CComPtr<IUnknown>& helper : m_helpers)
        helper.Release();
}
