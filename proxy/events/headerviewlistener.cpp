#include "events/headerviewlistener.h"

#include <QHeaderView>
#include <QTableWidget>

#include "atl/atlvariant.h"
#include "qtutils/itemids.h"

void CQHeaderViewListener::Attach()
{
    CQObjectListener::Attach();
    Connect(SIGNAL(sectionPressed(int)), SLOT(handleSectionClicked(int)));
    Connect(SIGNAL(sectionDoubleClicked(int)), SLOT(handleSectionDoubleClicked(int)));
}

void CQHeaderViewListener::handleSectionClicked(int section)
{
    Report(section, false);
}

void CQHeaderViewListener::handleSectionDoubleClicked(int section)
{
    Report(section, true);
}

void CQHeaderViewListener::Report(int section, bool doubleClick)
{
    auto* header = qobject_cast<QHeaderView*>(m_watched);
    auto* table = header != nullptr ? qobject_cast<QTableWidget*>(header->parent()) : nullptr;
    if (table == nullptr)
        return;
    QtEventExtra_HeaderClick click{};
    if (header == table->verticalHeader())
        click.vertical = 1;
    else if (header != table->horizontalHeader())
        return;
    click.doubleClick = doubleClick ? 1 : 0;
    click.ownerKind = QtEventKind_TableWidget;
    ATL::CComVariant id;
    HeaderSectionId(header, section, &id);
    FireEvent(&QtEvent_HeaderSectionClicked, id, &click);
}
