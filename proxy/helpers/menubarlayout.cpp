#include "helpers/menubarlayout.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QToolButton>

#include "helpers/actionpaths.h"
#include "qtutils/controlfacts.h"

namespace {

// The size of an entry before the style adds its padding: its text as drawn (a single "&" marks the
// accelerator and is not drawn, "&&" draws one "&"), widened to the small icon size when it has an icon.
QSize EntryContentSize(const QAction* action, const QFontMetrics& metrics, int iconSize)
{
    QSize size(-1, -1);
    const QString text = action->text();
    if (!text.isEmpty()) {
        const int ampersand = metrics.horizontalAdvance(QLatin1Char('&'));
        const int width = metrics.horizontalAdvance(text) - text.count(QLatin1Char('&')) * ampersand +
                          text.count(QStringLiteral("&&")) * ampersand;
        size = QSize(width, metrics.height());
    }
    if (!action->icon().isNull())
        size = size.expandedTo(QSize(iconSize, iconSize));
    return size;
}

QStyleOptionMenuItem EntryOption(const QMenuBar* bar, const QAction* action, const QFontMetrics& metrics)
{
    QStyleOptionMenuItem option;
    option.palette = bar->palette();
    if (bar->isEnabled() && action->isEnabled())
        option.state = QStyle::State_Enabled;
    else
        option.palette.setCurrentColorGroup(QPalette::Disabled);
    option.fontMetrics = metrics;
    option.menuRect = bar->rect();
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.checkType = QStyleOptionMenuItem::NotCheckable;
    option.text = action->text();
    option.icon = action->icon();
    return option;
}

}  // namespace

QVector<QRect> LayOutMenuBar(QMenuBar* bar)
{
    const QList<QAction*> actions = bar->actions();
    QVector<QRect> rects(actions.size());
    QStyle* style = bar->style();
    const int spacing = style->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, bar);
    const int hmargin = style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar);
    const int vmargin = style->pixelMetric(QStyle::PM_MenuBarVMargin, nullptr, bar);
    const int iconSize = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, bar);
    const QFontMetrics metrics = bar->fontMetrics();
    const int barWidth = bar->width();

    // Sizes. A separator that the style draws splits the entries: those after it go to the right end.
    int maxHeight = 0;
    int separator = -1;  // the number of entries placed before the separator
    int separatorStart = 0, separatorLength = 0;
    QVector<int> placed;
    for (int i = 0; i < actions.size(); ++i) {
        const QAction* action = actions[i];
        if (!action->isVisible())
            continue;
        if (action->isSeparator()) {
            if (style->styleHint(QStyle::SH_DrawMenuBarSeparator, nullptr, bar) != 0)
                separator = placed.size();
            continue;
        }
        const QStyleOptionMenuItem option = EntryOption(bar, action, metrics);
        const QSize size = style->sizeFromContents(QStyle::CT_MenuBarItem, &option,
                                                   EntryContentSize(action, metrics, iconSize), bar);
        if (size.isEmpty())
            continue;
        (separator == -1 ? separatorStart : separatorLength) += size.width() + spacing;
        maxHeight = qMax(maxHeight, size.height());
        rects[i] = QRect(0, 0, size.width(), size.height());
        placed.append(i);
    }

    // Positions, left to right in one row of the tallest entry's height.
    int x = hmargin + spacing;
    int y = vmargin;
    for (int k = 0; k < placed.size(); ++k) {
        QRect& rect = rects[placed[k]];
        rect.setHeight(maxHeight);
        if (separator != -1 && k >= separator) {
            const int left = barWidth - separatorLength - hmargin - spacing + (x - separatorStart - hmargin);
            if (left < separatorStart) {  // no room at the right end: wrap to the next row
                x = separatorStart = hmargin;
                y += maxHeight;
            }
            rect.moveLeft(left);
        } else {
            rect.moveLeft(x);
        }
        rect.moveTop(y);
        x += rect.width() + spacing;
    }
    return rects;
}

bool LocateMenuBarAction(QMenuBar* bar, int index, MenuBarPlace* place)
{
    *place = MenuBarPlace();
    if (ActionAtIndex(bar, index) == nullptr)
        return false;
    place->extension = FirstChildToolButton(bar);
    if (place->extension == nullptr || !place->extension->testAttribute(Qt::WA_WState_Visible))
        return true;

    const QVector<QRect> rects = LayOutMenuBar(bar);
    QRect free = bar->rect();
    // While the bar is narrower than its entries the extension button covers its trailing end.
    if (!place->extension->testAttribute(Qt::WA_WState_Hidden) && free.width() < bar->sizeHint().width()) {
        const int panel = bar->style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar);
        const int cut = place->extension->width() + panel;
        if (QApplication::layoutDirection() == Qt::RightToLeft)
            free.setLeft(free.left() + cut);
        else
            free.setRight(free.right() - cut);
    }

    // Separators and invisible entries have empty rectangles: they are neither on the bar nor moved.
    const auto moved = [&rects, &free](int i) { return !rects[i].isEmpty() && !free.contains(rects[i]); };
    if (!moved(index))
        return true;
    place->onBar = false;
    place->extensionIndex = 0;
    for (int i = 0; i < index; ++i)
        place->extensionIndex += moved(i) ? 1 : 0;
    return true;
}
