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

void TeachTable::doItemsLayout()
{
    // Asked for by the new widgets of rows that come into view, which are placed where they are
    // built; nothing else of the view changed. Run, it measured the headers and placed every
    // row in view again for each row an export scrolled to.
    if (m_holdingLayout)
        return;
    ++m_layouts;
    QTableWidgetEx::doItemsLayout();
}

void TeachTable::updateEditorGeometries() { followView(true); }

void TeachTable::scrollContentsBy(int dx, int dy)
{
    // The viewport moved the widgets in view with itself.
    QTableWidgetEx::scrollContentsBy(dx, dy);
    followView(false);
}

void TeachTable::showEvent(QShowEvent* event)
{
    QTableWidgetEx::showEvent(event);
    // Rows written while the table was hidden get their widgets now: a table shown again at
    // the size it had gets no resize, and so no other call.
    updateEditorGeometries();
}

bool TeachTable::holdsFocus(int row) const
{
    const QWidget* focus[] = { QApplication::focusWidget(), window()->focusWidget() };
    for (int c = 0; c < columnCount(); ++c) {
        const QWidget* w = cellWidget(row, c);
        for (const QWidget* f : focus) {
            if (w && f && (w == f || w->isAncestorOf(f)))
                return true;
        }
    }
    return false;
}

void TeachTable::placeRow(int row)
{
    QStyleOptionViewItem option = viewOptions();
    for (int c = 0; c < columnCount(); ++c) {
        const QModelIndex index = model()->index(row, c);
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
    }
}

void TeachTable::followView(bool placeAll)
{
    int first = 0;
    int last = -1;
    if (m_following || !rowsInView(first, last))
        return;
    // A layout asked for before this pass (rows inserted, a column resized) runs now, and
    // places every row in view itself; none is pending once the rows below get their widgets.
    const int layouts = m_layouts;
    executeDelayedItemsLayout();
    if (m_layouts != layouts)
        return;
    m_following = true;

    QSet<int> shown;
    for (const QPersistentModelIndex& index : qAsConst(m_rowsShown)) {
        if (index.isValid())
            shown.insert(index.row());
    }
    QVector<int> entering;
    for (int r = first; r <= last; ++r) {
        if (placeAll || !shown.contains(r))
            entering << r;
    }
    // Every entering row gets its widgets before any is placed. The first new cell widget asks
    // for a layout of the whole view, which the next visualRect would run.
    if (m_prepare && !entering.isEmpty()) {
        m_holdingLayout = true;
        for (int r : qAsConst(entering))
            m_prepare(r);
        executeDelayedItemsLayout();
        m_holdingLayout = false;
    }
    for (int r : qAsConst(entering))
        placeRow(r);

    QVector<QPersistentModelIndex> kept;
    kept.reserve(last - first + 1);
    for (int r = first; r <= last; ++r)
        kept << QPersistentModelIndex(model()->index(r, 0));
    for (int r : qAsConst(shown)) {
        if (r >= first && r <= last)
            continue;
        // The widget being typed into stays as it is.
        if (holdsFocus(r)) {
            kept << QPersistentModelIndex(model()->index(r, 0));
            continue;
        }
        holdRow(r);
        if (m_release)
            m_release(r);
    }
    m_rowsShown = kept;
    m_following = false;
}
