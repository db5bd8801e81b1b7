// An export killed part-way: the G-code file is the old one or the new one, whole, never the
// lines written up to the kill. The export runs in a child process (this program re-run with
// "--export-child"), which reports the row the player is on and is killed with SIGKILL there.
#include "core/applog.h"
#include "core/apppaths.h"
#include "core/machineregistry.h"
#include "core/qarm.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "panels/xmlpanel.h"
#include "teach/teachgcode.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/support/modalanswerer.h"
#include "tests/teach/teachbench.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

const int Rows = 100;

// Three lines a row: the move, the suction cup's command and a pause short enough not to hold
// the export back.
QVector<TeachPoint> program()
{
    QVector<TeachPoint> points;
    for (int i = 0; i < Rows; ++i) {
        TeachPoint p;
        p.values[0] = float(i);
        p.values[6] = 2000;
        p.values[7] = 1;
        p.trigger = QStringLiteral("SuctionCup");
        p.triggerValue = QStringLiteral("On");
        p.accessory = QStringLiteral("None");
        points << p;
    }
    return points;
}

QByteArray exported()
{
    const float offsets[6] = { 0, 0, 0, 0, 0, 0 };
    QByteArray text;
    for (const TeachPoint& p : program())
        text += TeachGcode::motionLine(p, offsets).toUtf8() + "\nM3S1000\nG4 P1\n";
    return text;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The child: the page on the parent's app folder, exporting the program into target. Prints
// "exporting" once the export runs, then "row N" as the player moves on to row N.
int exportChild(const QString& app, const QString& target)
{
    setAppDirOverride(app);
    g_AppLog.reopen();
    if (!g_SysConfig.load())
        return 2;
    g_MachineRegistry.load();
    g_MachineRegistry.setCurrentName(QStringLiteral("Kelvary"));
    auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine());
    if (!arm)
        return 3;
    g_QSerial.init();
    XmlPanel panel;
    panel.loadPanelFile(arm->angleXmlPath());
    WndTeach page;
    page.setXmlPanel(&panel);
    page.insertRows(0, program());
    QTableWidget* table = page.form()->tableWidget;
    QObject::connect(table, &QTableWidget::itemSelectionChanged, [table] {
        std::printf("row %d\n", table->currentRow());
        std::fflush(stdout);
    });
    // The file exists: the dialog asks before it is replaced.
    ModalAnswerer answerer;
    answerer.chooseFile(target).clickButton(QStringLiteral("Yes"));
    page.form()->BtnExportGCode->click();
    if (!answerer.allAnswered() || !page.isRunning())
        return 4;
    std::printf("exporting\n");
    std::fflush(stdout);
    while (page.isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}

}

class TestTeachExportKill : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void killedExportLeavesAWholeFile();

private:
    // Runs the child; kills it once it reports row killAt (never when -1). False when the
    // child failed to start, to export, or to reach that row within the bound.
    bool runChild(int killAt, QString* why);

    std::unique_ptr<TeachBench> m_bench;
    QString m_target;
};

void TestTeachExportKill::init()
{
    m_bench.reset(new TeachBench());
    QVERIFY(m_bench->setFamily(6));
    m_target = m_bench->app().dataPath(QStringLiteral("prog.gcode"));
}

void TestTeachExportKill::cleanup() { m_bench.reset(); }

bool TestTeachExportKill::runChild(int killAt, QString* why)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--export-child"), m_bench->app().path(), m_target });
    if (!child.waitForStarted(WaitBoundMs)) {
        *why = QStringLiteral("the child did not start");
        return false;
    }
    // A bound for a child on a busy machine, not a measure of it.
    QDeadlineTimer deadline(60000);
    bool exporting = false;
    bool reached = false;
    while (!reached && child.state() == QProcess::Running && !deadline.hasExpired()) {
        if (!child.canReadLine()) {
            child.waitForReadyRead(100);
            continue;
        }
        const QByteArray line = child.readLine().trimmed();
        if (line == "exporting")
            exporting = true;
        else if (exporting && killAt >= 0 && line.startsWith("row ")
            && line.mid(4).toInt() >= killAt)
            reached = true;
    }
    if (reached)
        child.kill();
    if (child.state() != QProcess::NotRunning
        && !child.waitForFinished(int(qMax<qint64>(deadline.remainingTime(), WaitBoundMs)))) {
        child.kill();
        child.waitForFinished();
        *why = QStringLiteral("the child did not end in time");
        return false;
    }
    if (killAt >= 0 && !reached) {
        *why = QStringLiteral("the child ended before row %1 (%2)")
                   .arg(killAt)
                   .arg(exporting ? QStringLiteral("exporting") : QStringLiteral("no export"));
        return false;
    }
    if (killAt < 0 && (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)) {
        *why = QStringLiteral("the child's export failed with %1").arg(child.exitCode());
        return false;
    }
    return true;
}

void TestTeachExportKill::killedExportLeavesAWholeFile()
{
    const QByteArray old = QByteArray("G0 X0 ; an older export\n").repeated(50);
    const QByteArray fresh = exported();
    QString why;

    // Run to its end, the export replaces the old file whole.
    QVERIFY(m_bench->app().writeFile(QStringLiteral("data/prog.gcode"), old));
    QVERIFY2(runChild(-1, &why), qPrintable(why));
    QCOMPARE(readAll(m_target), fresh);

    // Killed anywhere from its first row to its last, the old file stays whole.
    for (int killAt = 1; killAt < Rows; killAt += 7) {
        QVERIFY(m_bench->app().writeFile(QStringLiteral("data/prog.gcode"), old));
        QVERIFY2(runChild(killAt, &why), qPrintable(why));
        const QByteArray left = readAll(m_target);
        QVERIFY2(left == old || left == fresh,
            qPrintable(QStringLiteral("killed at row %1, the file holds %2 lines of the new "
                                      "export's %3")
                           .arg(killAt)
                           .arg(left.count('\n'))
                           .arg(fresh.count('\n'))));
    }
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc >= 4 && QByteArray(argv[1]) == "--export-child")
        return exportChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestTeachExportKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_teachexportkill.moc"
