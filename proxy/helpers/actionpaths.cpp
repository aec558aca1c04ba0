#include "helpers/actionpaths.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "qtutils/mnemonic.h"

QAction* ActionAtIndex(const QWidget* widget, int index)
{
    const QList<QAction*> actions = widget->actions();
    return index >= 0 && index < actions.size() ? actions[index] : nullptr;
}

QString ActionCaption(const QAction* action)
{
    return StripMnemonic(action->text());
}

QString ActionEntry(const QWidget* widget, const QAction* action)
{
    const QList<QAction*> actions = widget->actions();
    const int position = actions.indexOf(const_cast<QAction*>(action));
    const QString text = action->text();
    const QString byPosition = QStringLiteral("[%1]").arg(position);
    if (text.isEmpty())
        return byPosition;
    // Raw texts are compared, marks included: "&Open" and "O&pen" name different entries.
    for (int i = 0; i < actions.size(); ++i) {
        if (i != position && actions[i]->text() == text)
            return byPosition;
    }
    return ActionCaption(action);
}

QWidget* TopMenuOf(QWidget* menu)
{
    while (qobject_cast<QMenu*>(menu->parentWidget()) != nullptr)
        menu = menu->parentWidget();
    return menu;
}

QMenuBar* FindMenuBarOfMenu(const QWidget* menu)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* bar = qobject_cast<QMenuBar*>(widget);
        if (bar == nullptr || bar->testAttribute(Qt::WA_WState_Hidden))
            continue;
        for (QAction* action : bar->actions()) {
            if (action->menu() == menu)
                return bar;
        }
    }
    return nullptr;
}

QString MenuBarEntryOfMenu(QWidget* menu)
{
    auto* top = qobject_cast<QMenu*>(TopMenuOf(menu));
    if (top == nullptr)
        return QString();
    QMenuBar* bar = qobject_cast<QMenuBar*>(top->parentWidget());
    if (bar == nullptr)
        bar = FindMenuBarOfMenu(top);
    if (bar == nullptr || !bar->actions().contains(top->menuAction()))
        return QString();
    return ActionEntry(bar, top->menuAction());
}

QString ActionPath(QWidget* widget, const QAction* action)
{
    QString path = ActionEntry(widget, action);
    auto* menu = qobject_cast<QMenu*>(widget);
    if (menu == nullptr)
        return path;
    while (auto* parent = qobject_cast<QMenu*>(menu->parent())) {
        path.prepend(ActionEntry(parent, menu->menuAction()) + QLatin1Char('|'));
        menu = parent;
    }
    const QString barEntry = MenuBarEntryOfMenu(menu);
    if (!barEntry.isEmpty())
        path.prepend(barEntry + QLatin1Char('|'));
    return path;
}
