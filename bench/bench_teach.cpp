// Prints, in milliseconds, the time the teaching page needs to open a point file of 5,000
// points, to record one cell edit at that size (normaliser plus undo snapshot) and to undo it.
#include "core/machineregistry.h"
#include "core/xsysconfig.h"
#include "teach/pointfile.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/support/tempappdir.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int points = argc > 1 ? atoi(argv[1]) : 5000;

    TempAppDir dir(TempAppDir::ShippedResources);
    if (!dir.isValid() || !g_SysConfig.load())
        return 1;
    g_MachineRegistry.load();
    g_MachineRegistry.setCurrentName(QStringLiteral("Kelvary"));

    QByteArray text = PointFile::headerLine(QStringLiteral("Kelvary")).toUtf8() + '\n';
    for (int i = 0; i < points; ++i) {
        TeachPoint p;
        p.name = QStringLiteral("p%1").arg(i);
        for (int a = 0; a < 6; ++a)
            p.values[a] = float((i * 7 + a * 13) % 170);
        p.values[6] = 2000;
        p.trigger = i % 3 ? QStringLiteral("None") : QStringLiteral("Gripper");
        p.triggerValue = i % 3 ? QString() : QStringLiteral("On");
        p.accessory = i % 5 ? QStringLiteral("None") : QStringLiteral("Slider");
        p.accessoryValues = i % 5 ? QStringList({ "", "", "" }) : QStringList({ "", "10", "500" });
        text += PointFile::pointLine(p).toUtf8() + '\n';
    }
    dir.writeFile(QStringLiteral("data/big.pmt"), text);

    WndTeach page;
    // Loaded as an example is: the reader with snapshots held back, then the first snapshot, as
    // Open takes it after the file dialog.
    QAction open(nullptr);
    open.setProperty("FilePath", dir.dataPath(QStringLiteral("big.pmt")));
    QObject::connect(&open, SIGNAL(triggered(bool)), &page, SLOT(onActionExampleTriggered(bool)));
    QElapsedTimer clock;
    clock.start();
    open.trigger();
    page.onTableWidgetChanged();
    const qint64 openMs = clock.elapsed();

    QTableWidget* table = page.form()->tableWidget;
    clock.restart();
    table->item(points / 2, 3)->setText(QStringLiteral("12.345"));
    const qint64 editMs = clock.elapsed();

    clock.restart();
    page.OnBtnUndo();
    const qint64 undoMs = clock.elapsed();

    std::printf("points %d: open %lld ms, one cell edit %lld ms, undo %lld ms (snapshots %d)\n",
        table->rowCount(), static_cast<long long>(openMs), static_cast<long long>(editMs),
        static_cast<long long>(undoMs), page.snapshotList().size());
    return 0;
}
