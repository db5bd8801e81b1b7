#include "core/qtablewidgetex.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>

QTableWidgetEx::QTableWidgetEx(QWidget* parent)
    : QTableWidget(parent)
{
}

void QTableWidgetEx::contextMenuEvent(QContextMenuEvent* event)
{
    if (!popupMenu)
        return;
    if (!itemAt(event->pos()))
        return;
    // The chosen action's own triggered() does the work; the returned action is not needed.
    popupMenu->exec(QCursor::pos());
    event->accept();
}
