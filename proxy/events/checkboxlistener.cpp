#include "events/checkboxlistener.h"

#include <QCheckBox>

#include "atl/atlvariant.h"
#include "qtutils/controlfacts.h"

void CQCheckBoxListener::Attach()
{
    CQObjectListener::Attach();
    Connect(SIGNAL(clicked(bool)), SLOT(handleClicked(bool)));
}

// The signal's argument cannot say "partial": the box's state does.
void CQCheckBoxListener::handleClicked(bool)
{
    auto* box = qobject_cast<QCheckBox*>(m_watched);
    if (box == nullptr || !box->isCheckable())
        return;
    const ATL::CComVariant state(ToHostCheckState(box->checkState()));
    FireEvent(&QtEvent_CheckBoxClicked, state, nullptr);
}
