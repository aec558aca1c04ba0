#include "events/doublespinboxlistener.h"

#include "atl/atlvariant.h"

void CQDoubleSpinBoxListener::Attach()
{
    CQObjectListener::Attach();
    Connect(SIGNAL(valueChanged(double)), SLOT(handleValueChanged(double)));
}

void CQDoubleSpinBoxListener::handleValueChanged(double value)
{
    FireEvent(&QtEvent_ValueChanged, ATL::CComVariant(value), nullptr);
}
