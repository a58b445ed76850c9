/*
 * Gives the area and both of its scroll bars the same accessible name, whether or not the bars are
 * shown.
 */
#include "core/ui/scroll_area_name.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

void nameScrollArea(QAbstractScrollArea *area, const QString &name)
{
    area->setAccessibleName(name);
    area->verticalScrollBar()->setAccessibleName(name);
    area->horizontalScrollBar()->setAccessibleName(name);
}
