#pragma once

#include "core/qtablewidgetex.h"

#include <QPointer>
#include <QVector>

#include <functional>

// The teaching table, with a row of cell widgets for each of thousands of points. The stock
// view shows every cell widget and places each one at every layout pass, and showing or
// placing a child costs in proportion to its siblings, so a table of thousands of rows froze
// for minutes. This table shows and places only the widgets of the rows in view; the others
// stay hidden until they scroll into view. What the widgets hold is the same either way.
// While the table is not visible no row is in view: a page filled while hidden (never laid
// out, so every row seemed in view) used to build and show the widgets of all its rows, which
// took minutes for thousands. Rows in view get their widgets when the table is shown, all of
// them before any is placed, so that the layout their new widgets ask for runs once.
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

protected:
    void updateEditorGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;

private:
    // The rows in view, when widgets are shown at all (a table visible and not being filled).
    bool rowsInView(int& first, int& last) const;

    QVector<QPointer<QWidget>> m_shown;
    std::function<void(int)> m_prepare;
    bool m_preparing = false;
    int m_placements = 0; // passes that placed the widgets in view
    int m_fills = 0;
    bool m_viewportWasVisible = false;
    bool m_updatesWereEnabled = true;
};
