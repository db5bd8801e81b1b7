#pragma once

#include "core/qtablewidgetex.h"

#include <QPersistentModelIndex>
#include <QVector>

#include <functional>

// The teaching table, with a row of cell widgets for each of thousands of points. Only the rows
// in view hold widgets: the owner builds a row's widgets as it comes into view and takes them
// down, keeping what they hold, once it has left. The stock view shows and places every cell
// widget at every layout pass, and showing, placing or scrolling a child costs in proportion to
// its siblings (a scroll moves every child of the viewport, hidden ones too), so a table that
// kept the widgets of every row it had shown paid for all of them at each row an export or a
// run scrolled to. What a row holds is the same whether its widgets are built or not.
// A scroll leaves the widgets in view where the viewport moved them and builds and places only
// the rows that came into view; the layout of the whole view that their new widgets ask for is
// not run, since nothing else changed. A layout (a resize, rows inserted or removed, the first
// show) places every row in view. While the table is not visible, or being filled, no row is in
// view and nothing is built: a page filled while hidden used to build the widgets of every row.
class TeachTable : public QTableWidgetEx {
    Q_OBJECT
public:
    explicit TeachTable(QWidget* parent = nullptr);

    // Rows written in bulk between these two calls get their widgets with the view held: no
    // widget is shown or placed until the fill ends, and then only those in view.
    void beginFill();
    void endFill();
    // The widgets of a row just written stay hidden until the row is in view.
    void holdRow(int row);
    // Called for each row that comes into view before its widgets are placed, so that the
    // owner can build widgets it has put off.
    void setRowPreparer(std::function<void(int row)> prepare) { m_prepare = std::move(prepare); }
    // Called for each row whose widgets have left the view (hidden already), so that the owner
    // can take them down and keep what they hold. A row that holds the focus keeps its widgets
    // until it has lost it and a later pass finds it out of view.
    void setRowReleaser(std::function<void(int row)> release) { m_release = std::move(release); }

    void doItemsLayout() override;

protected:
    void updateEditorGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;

private:
    // The rows in view, when widgets are shown at all (a table visible and not being filled).
    bool rowsInView(int& first, int& last) const;
    // Builds and places the widgets of the rows in view: every one of them after a layout
    // (placeAll), only those that were not in view before after a scroll; the rows that left
    // give theirs up.
    void followView(bool placeAll);
    void placeRow(int row);
    bool holdsFocus(int row) const;

    // The rows that were in view at the last pass, or have kept the focus since.
    QVector<QPersistentModelIndex> m_rowsShown;
    std::function<void(int)> m_prepare;
    std::function<void(int)> m_release;
    bool m_following = false;
    // Set while rows get their widgets: the layout that a new cell widget posts is not run.
    bool m_holdingLayout = false;
    int m_layouts = 0; // layouts of the whole view that ran
    int m_fills = 0;
    bool m_viewportWasVisible = false;
    bool m_updatesWereEnabled = true;
};
