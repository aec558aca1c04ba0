#include "events/abstractsliderlistener.h"

#include <QAbstractItemView>
#include <QScrollBar>

#include "atl/atlvariant.h"

namespace {

// The item view whose scroll bar this is: a scroll area keeps its bars in a container widget of its own.
QAbstractItemView* ViewOfScrollBar(QObject* object)
{
    if (qobject_cast<QScrollBar*>(object) == nullptr)
        return nullptr;
    QObject* container = object->parent();
    if (container == nullptr || !container->isWidgetType())
        return nullptr;
    QObject* area = container->parent();
    if (area == nullptr || !area->isWidgetType())
        return nullptr;
    return qobject_cast<QAbstractItemView*>(area);
}

}  // namespace

void CQAbstractSliderListener::Attach()
{
    CQObjectListener::Attach();
    Connect(SIGNAL(valueChanged(int)), SLOT(handleValueChanged(int)));
}

void CQAbstractSliderListener::handleValueChanged(int value)
{
    QtEventExtra_Viewport viewport{};
    void* extra = nullptr;
    if (QAbstractItemView* view = ViewOfScrollBar(m_watched)) {
        viewport.viewport = view->viewport();
        extra = &viewport;
    }
    FireEvent(&QtEvent_SliderValueChanged, ATL::CComVariant(value), extra);
}
