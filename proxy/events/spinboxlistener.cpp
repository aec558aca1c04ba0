#include "events/spinboxlistener.h"

#include "atl/atlvariant.h"

void CQSpinBoxListener::Attach()
{
    CQObjectListener::Attach();
    Connect(SIGNAL(valueChanged(int)), SLOT(handleValueChanged(int)));
}

void CQSpinBoxListener::handleValueChanged(int value)
{
    FireEvent(&QtEvent_ValueChanged, ATL::CComVariant(value), nullptr);
}
