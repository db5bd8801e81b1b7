#include "teach/teachtable.h"

#include <QApplication>
#include <QSet>
#include <QStyleOptionViewItem>

TeachTable::TeachTable(QWidget* parent)
    : QTableWidgetEx(parent)
{
}

void TeachTable::beginFill()
{
    if (m_fills++ > 0)
        return;
    m_updatesWereEnabled = updatesEnabled();
    setUpdatesEnabled(false);
    // Children of a hidden viewport are shown without the cost of a shown child (synthetic
    // mouse enter and leave, backing-store regions): they are only marked to be shown.
    m_viewportWasVisible = viewport()->isVisibleTo(this);
    if (m_viewportWasVisible && !viewport()->hasFocus()
        && !viewport()->isAncestorOf(QApplication::focusWidget()))
        viewport()->hide();
    else
        m_viewportWasVisible = false;
}

void TeachTable::endFill()
{
    if (m_fills == 0 || --m_fills > 0)
        return;
    if (m_viewportWasVisible)
        viewport()->show();
    updateGeometries();
    setUpdatesEnabled(m_updatesWereEnabled);
}

void TeachTable::holdRow(int row)
{
    for (int c = 0; c < columnCount(); ++c) {
        if (QWidget* w = cellWidget(row, c))
            w->hide();
    }
}

bool TeachTable::rowsInView(int& first, int& last) const
{
    const int rows = rowCount();
    if (rows == 0 || m_fills > 0 || !isVisible())
        return false;
    first = rowAt(0);
    last = rowAt(viewport()->height() - 1);
    if (first < 0)
        first = 0;
    if (last < 0)
        last = rows - 1;
    return true;
}

void TeachTable::updateEditorGeometries()
{
    int first = 0;
    int last = -1;
    if (m_prepare && !m_preparing && rowsInView(first, last)) {
        // Every row in view gets its widgets before any is placed. A new cell widget posts a
        // layout of the whole view, which the next visualRect runs, and that layout places the
        // rows in view again: built and placed row by row, the view laid itself out (the
        // headers' size hints, every widget in view) once for each row that came into view.
        m_preparing = true;
        for (int r = first; r <= last; ++r)
            m_prepare(r);
        m_preparing = false;
        // The layout the new widgets posted places them, and so ends this pass.
        const int placed = m_placements;
        executeDelayedItemsLayout();
        if (m_placements != placed)
            return;
    }
    ++m_placements;
    QVector<QPointer<QWidget>> shown;
    QSet<QWidget*> shownSet;
    if (rowsInView(first, last)) {
        QStyleOptionViewItem option = viewOptions();
        for (int r = first; r <= last; ++r) {
            for (int c = 0; c < columnCount(); ++c) {
                const QModelIndex index = model()->index(r, c);
                QWidget* w = indexWidget(index);
                if (!w)
                    continue;
                option.rect = visualRect(index);
                if (!option.rect.isValid()) {
                    w->hide();
                    continue;
                }
                w->show();
                if (QAbstractItemDelegate* delegate = itemDelegate(index))
                    delegate->updateEditorGeometry(w, option, index);
                shown << w;
                shownSet.insert(w);
            }
        }
    }
    // Widgets that left the view are hidden, but for the one being typed into.
    QWidget* focus = QApplication::focusWidget();
    for (const QPointer<QWidget>& w : qAsConst(m_shown)) {
        if (w && !shownSet.contains(w) && w != focus && !w->isAncestorOf(focus))
            w->hide();
    }
    m_shown = shown;
}

void TeachTable::scrollContentsBy(int dx, int dy)
{
    QTableWidgetEx::scrollContentsBy(dx, dy);
    updateEditorGeometries();
}

void TeachTable::showEvent(QShowEvent* event)
{
    QTableWidgetEx::showEvent(event);
    // Rows written while the table was hidden get their widgets now: a table shown again at
    // the size it had gets no resize, and so no other call.
    updateEditorGeometries();
}
