#pragma once

#include "teach/teachpoint.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QHash>
#include <QHeaderView>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

#include <memory>

class WndTeach;
class XmlPanel;

// A teaching page on a throw-away app folder with the shipped resources: settings loaded for
// one arm family, its machine current, and a jog panel built from the machine's joint panel.
class TeachBench {
public:
    TeachBench();
    ~TeachBench();

    // 6, 4 or 3; also rebuilds the page, which reads the family once.
    bool setFamily(int family);
    WndTeach* page() const { return m_page.get(); }
    XmlPanel* panel() const { return m_panel.get(); }
    TempAppDir& app() { return m_app; }

    // A point file below the data folder; answers its path.
    QString writeData(const QString& name, const QByteArray& text);
    int rows() const;
    QString cell(int row, int col) const;
    TeachPoint point(int row) const;
    // Types into a cell as the table's editor would commit it.
    void type(int row, int col, const QString& text);
    // Pumps events until the player has stopped; false when it still runs after ms.
    bool waitStopped(int ms = WaitBoundMs);
    // Puts the point-file text of the whole table together, as a save would.
    QByteArray saved();
    // Rows whose widgets are built, and widgets in the table's viewport once those taken down
    // are deleted: what a table of thousands of rows keeps alive.
    int rowsWithWidgets() const;
    int viewportWidgets() const;
    // The rows the table shows, whole or in part.
    int rowsInView() const;

    static QString machineFor(int family);
    // "0, name,...": a point line with the given six axes and mode, no trigger or accessory.
    static QByteArray line(const QString& name, double x, int mode = 0);

private:
    TempAppDir m_app;
    std::unique_ptr<XmlPanel> m_panel;
    std::unique_ptr<WndTeach> m_page;
};

// The stock delegate, counting how often the view places the widget of each cell. Cells, not
// widgets: a widget taken down and built again is the same cell.
class CellPlacements : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        ++placements[qMakePair(index.row(), index.column())];
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    }
    // The most times one cell was placed, and which.
    int most(int* row = nullptr) const
    {
        int most = 0;
        for (auto it = placements.cbegin(); it != placements.cend(); ++it) {
            if (it.value() > most) {
                most = it.value();
                if (row)
                    *row = it.key().first;
            }
        }
        return most;
    }
    mutable QHash<QPair<int, int>, int> placements;
};

// A row header that counts the layouts of its view: each asks it for its size.
class CountingRowHeader : public QHeaderView {
public:
    CountingRowHeader()
        : QHeaderView(Qt::Vertical)
    {
    }
    QSize sizeHint() const override
    {
        ++asked;
        return QHeaderView::sizeHint();
    }
    mutable int asked = 0;
};
