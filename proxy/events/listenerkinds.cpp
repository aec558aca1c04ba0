#include "events/listenerkinds.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "events/abstractsliderlistener.h"
#include "events/calendarwidgetlistener.h"
#include "events/checkboxlistener.h"
#include "events/comboboxlistener.h"
#include "events/datetimeeditlistener.h"
#include "events/doublespinboxlistener.h"
#include "events/headerviewlistener.h"
#include "events/listwidgetlistener.h"
#include "events/rkqtevents.h"
#include "events/spinboxlistener.h"
#include "events/tablewidgetlistener.h"
#include "events/tabwidgetlistener.h"
#include "events/toolbuttonlistener.h"
#include "events/treewidgeteventslistener.h"

namespace {

template <class T>
CQObjectListener* Create()
{
    return new T;
}

// The header kind takes any header; its listener reports only those of a QTableWidget.
const CListenerKind kKinds[] = {
    {&QtEventKind_CheckBox, &QCheckBox::staticMetaObject, Create<CQCheckBoxListener>},
    {&QtEventKind_Slider, &QAbstractSlider::staticMetaObject, Create<CQAbstractSliderListener>},
    {&QtEventKind_Slider2, &QAbstractSlider::staticMetaObject, Create<CQAbstractSliderListener>},
    {&QtEventKind_ListWidget, &QListWidget::staticMetaObject, Create<CQListWidgetListener>},
    {&QtEventKind_TableWidget, &QTableWidget::staticMetaObject, Create<CQTableWidgetListener>},
    {&QtEventKind_TreeWidget, &QTreeWidget::staticMetaObject, Create<CQTreeWidgetListener>},
    {&QtEventKind_HeaderView, &QHeaderView::staticMetaObject, Create<CQHeaderViewListener>},
    {&QtEventKind_ComboBox, &QComboBox::staticMetaObject, Create<CQComboBoxListener>},
    {&QtEventKind_ToolButton, &QAbstractButton::staticMetaObject, Create<CQToolButtonListener>},
    {&QtEventKind_TabWidget, &QTabWidget::staticMetaObject, Create<CQTabWidgetListener>},
    {&QtEventKind_SpinBox, &QSpinBox::staticMetaObject, Create<CQSpinBoxListener>},
    {&QtEventKind_DoubleSpinBox, &QDoubleSpinBox::staticMetaObject, Create<CQDoubleSpinBoxListener>},
    {&QtEventKind_DateTimeEdit, &QDateTimeEdit::staticMetaObject, Create<CQDateTimeEditListener>},
    {&QtEventKind_Calendar, &QCalendarWidget::staticMetaObject, Create<CQCalendarWidgetListener>},
};

}  // namespace

const CListenerKind* FindListenerKind(REFGUID kind)
{
    for (const CListenerKind& row : kKinds)
        if (*row.kind == kind)
            return &row;
    return nullptr;
}
