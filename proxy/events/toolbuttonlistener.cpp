#include "events/toolbuttonlistener.h"

#include <QAbstractButton>

#include "atl/atlvariant.h"

void CQToolButtonListener::Attach()
{
    CQObjectListener::Attach();
    Connect(SIGNAL(clicked(bool)), SLOT(handleClicked(bool)));
}

void CQToolButtonListener::handleClicked(bool checked)
{
    auto* button = qobject_cast<QAbstractButton*>(m_watched);
    if (button == nullptr || !button->isCheckable())
        return;
    FireEvent(&QtEvent_ToolButtonClicked, ATL::CComVariant(checked), nullptr);
}
