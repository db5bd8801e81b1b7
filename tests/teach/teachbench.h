#pragma once

#include "teach/teachpoint.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QString>
#include <QStringList>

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

    static QString machineFor(int family);
    // "0, name,...": a point line with the given six axes and mode, no trigger or accessory.
    static QByteArray line(const QString& name, double x, int mode = 0);

private:
    TempAppDir m_app;
    std::unique_ptr<XmlPanel> m_panel;
    std::unique_ptr<WndTeach> m_page;
};
