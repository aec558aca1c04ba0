#include "qtutils/controlfacts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTabBar>
#include <QToolButton>

#include "qtutils/widgetthread.h"

int ToHostSelectionMode(int qtMode)
{
    switch (qtMode) {
    case QAbstractItemView::NoSelection: return 4;
    case QAbstractItemView::SingleSelection: return 0;
    case QAbstractItemView::MultiSelection: return 3;
    case QAbstractItemView::ExtendedSelection: return 2;
    case QAbstractItemView::ContiguousSelection: return 1;
    default: return -1;
    }
}

int ToHostCheckState(int qtState)
{
    switch (qtState) {
    case Qt::Unchecked: return 0;
    case Qt::PartiallyChecked: return 2;
    case Qt::Checked: return 1;
    default: return -1;
    }
}

int ToQtCheckState(int hostCode)
{
    switch (hostCode) {
    case 1: return Qt::Checked;
    case 2: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
    }
}

namespace {

template <class T>
T* FirstChildOf(const QWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    for (QObject* child : widget->children()) {
        if (auto* typed = qobject_cast<T*>(child))
            return typed;
    }
    return nullptr;
}

}  // namespace

QTabBar* FirstChildTabBar(const QWidget* widget)
{
    return FirstChildOf<QTabBar>(widget);
}

QToolButton* FirstChildToolButton(const QWidget* widget)
{
    return FirstChildOf<QToolButton>(widget);
}

HRESULT IsComboPopupVisible(QWidget* combo, bool* visible)
{
    *visible = false;
    return RunOnWidgetThread(combo, [combo, visible] {
        auto* box = qobject_cast<QComboBox*>(combo);
        QAbstractItemView* view = box != nullptr ? box->view() : nullptr;
        QWidget* container = view != nullptr ? view->parentWidget() : nullptr;
        *visible = container != nullptr && container->isVisible() && view->isVisible();
    });
}
