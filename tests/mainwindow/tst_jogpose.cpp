// The jog panel's pose after other senders' moves, in the main window against the simulated
// arm with its motion: a jog carries where the arm stands, never an older pose nor a pose
// reported while the arm moved; a jog pressed before the pose is known waits for the arm to
// stand, says so, and ends unsent at its bound, at STOP and at Esc.
#include "mainwindow/devicerunstate.h"
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"
#include "panels/engineermode.h"
#include "panels/xmlpanel.h"
#include "scripting/gcodewidget.h"
#include "tests/params/settingswindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>

namespace {

using Lines = QList<QByteArray>;

// The jog lines among what the device received: the moves of either run mode that carry a
// feed of two decimals, as only the panel writes them.
Lines jogLines(const Lines& received)
{
    Lines jogs;
    for (const QByteArray& line : received) {
        if ((line.startsWith("M21 G90 G00 X") || line.startsWith("M20 G90 G00 X"))
            && line.endsWith(".00") && line.contains(" F"))
            jogs << line;
    }
    return jogs;
}

// The number after word in a move line.
double wordValue(const QByteArray& line, char word)
{
    const QRegularExpression re(QStringLiteral("\\b%1(-?[0-9.]+)").arg(QLatin1Char(word)));
    return re.match(QString::fromLatin1(line)).captured(1).toDouble();
}

} // namespace

class TestJogPose : public QObject, private SettingsWindowFixture {
    Q_OBJECT
private slots:
    void initTestCase() { g_QSerial.init(); }
    void init() { setUpWindow(); }
    void cleanup()
    {
        XmlPanel::jogWaitTiming() = XmlPanel::JogWaitTiming();
        tearDownWindow();
    }

    void jogAfterConsoleMoveCarriesTheArmsPose_data();
    void jogAfterConsoleMoveCarriesTheArmsPose();
    void cartesianJogAfterGcodeRunKeepsTheArmsXAndZ();
    void waitRunsOutSendingNothing();
    void stopOrEscEndsTheWait_data();
    void stopOrEscEndsTheWait();

private:
    bool connect()
    {
        return connectArm(SimDevice::Kelvary, { { "<debug>0</debug>", "<debug>1</debug>" } });
    }
    XmlPanel* panel() const { return m_window->jogPanel(); }
    QLineEdit* pose(const char* key) const
    {
        return qobject_cast<QLineEdit*>(panel()->findEdit(QLatin1String(key)));
    }
    void typeInConsole(const QString& line)
    {
        engineermode* page = m_window->commandPage();
        page->findChild<QLineEdit*>(QStringLiteral("editCMD"))->setText(line);
        page->findChild<QPushButton*>(QStringLiteral("buttonSend"))->click();
    }
    // The panel shows the pose of an earlier run: what it would send back to without the wait.
    void showStalePose()
    {
        const char* keys[6] = { "px", "py", "pz", "pa", "pb", "pc" };
        const char* stale[6] = { "2.7", "52.1", "0.2", "0", "-42.3", "1.6" };
        for (int i = 0; i < 6; ++i)
            pose(keys[i])->setText(QLatin1String(stale[i]));
    }
    // The arm answers every status query with a report of a moving arm.
    void armReportsRunning()
    {
        SimStatus running;
        running.state = "Run";
        m_device->setStatus(running);
    }
};

void TestJogPose::jogAfterConsoleMoveCarriesTheArmsPose_data()
{
    QTest::addColumn<bool>("during");
    // The jog pressed while the console's move is under way (the reports of the moving arm
    // come first), and the one pressed once the window's follow has brought the stood pose.
    QTest::newRow("jog during the move") << true;
    QTest::newRow("jog after the follow") << false;
}

void TestJogPose::jogAfterConsoleMoveCarriesTheArmsPose()
{
    QFETCH(bool, during);
    QVERIFY(connect());
    QVERIFY2(m_device->setMotion(true), qPrintable(m_device->errorString()));
    showStalePose();
    // A long move, so that the jog pressed at once sees the arm move.
    const QByteArray console = during ? "M21 G90 G00 X45 Y0 Z0 A0 B0 C0 F2000"
                                      : "M21 G90 G00 X15 Y0 Z0 A0 B0 C0 F2000";
    typeInConsole(QString::fromLatin1(console));
    QVERIFY(received(*m_device, console));
    QVERIFY(!g_QSerial.poseWatch().isKnown());
    if (!during) {
        // The follow after the answer: the fields take the stood pose without a jog.
        QTRY_VERIFY_WITH_TIMEOUT(g_QSerial.poseWatch().isKnown(), WaitBoundMs);
        QCOMPARE(pose("px")->text(), QStringLiteral("15.0"));
        QCOMPARE(pose("pb")->text(), QStringLiteral("0.0"));
    }
    QVERIFY(clearDevice());
    panel()->stepAndJog(pose("py"), 5);
    if (during) {
        QVERIFY(panel()->isJogWaiting());
        QVERIFY2(panel()->jogNotice().contains(QLatin1String("Waiting")),
            qPrintable(panel()->jogNotice()));
        QVERIFY(jogLines(m_device->receivedLines()).isEmpty());
    }
    const QByteArray jog = during ? "M21 G90 G00 X45.00 Y5.00 Z0.00 A0.00 B0.00 C0.00 F2000.00"
                                  : "M21 G90 G00 X15.00 Y5.00 Z0.00 A0.00 B0.00 C0.00 F2000.00";
    QVERIFY2(received(*m_device, jog), qPrintable(describe(m_device->receivedLines())));
    // The one jog line, nothing of the stale pose nor of a report in mid-move before it.
    QCOMPARE(jogLines(m_device->receivedLines()), Lines { jog });
    QVERIFY(!panel()->isJogWaiting());
    QVERIFY(panel()->jogNotice().isEmpty());
}

void TestJogPose::cartesianJogAfterGcodeRunKeepsTheArmsXAndZ()
{
    QVERIFY(connect());
    QVERIFY2(m_device->setMotion(true), qPrintable(m_device->errorString()));
    m_device->setClockRate(4);
    // The panel in Cartesian mode, its fields from the arm's report.
    m_window->form()->btn_mode_coord->click();
    QTRY_COMPARE_WITH_TIMEOUT(panel()->getMode(), 1, WaitBoundMs);
    QTRY_VERIFY_WITH_TIMEOUT(g_QSerial.poseWatch().isKnown(), WaitBoundMs);
    const SimStatus start = m_device->currentStatus();
    // The fields show one decimal, cut.
    QTRY_VERIFY_WITH_TIMEOUT(
        qAbs(pose("pz")->text().toDouble() - start.cartesian[2]) < 0.11, WaitBoundMs);

    // Absolute moves that end 30 mm lower and 20 mm further out than the fields show.
    const auto at = [&start](double dx, double dy, double dz) {
        return QString::asprintf("G90 G00 X%.1f Y%.1f Z%.1f", start.cartesian[0] + dx,
            start.cartesian[1] + dy, start.cartesian[2] + dz);
    };
    const QStringList program = { at(10, 0, -10), at(20, 10, -20), at(20, -10, -30) };
    QVERIFY(m_dir->writeFile(
        QStringLiteral("data/moves.gcode"), program.join(QLatin1Char('\n')).toUtf8() + '\n'));
    GcodeWidget* page = m_window->gcodePage();
    QVERIFY(page);
    page->setFile(m_dir->dataPath(QStringLiteral("moves.gcode")));
    page->form()->btnStart->click();
    QVERIFY(received(*m_device, program.last().toLatin1()));
    QTRY_VERIFY_WITH_TIMEOUT(page->form()->btnStart->isEnabled(), WaitBoundMs);

    QVERIFY(clearDevice());
    panel()->stepAndJog(pose("py"), 5);
    QTRY_COMPARE_WITH_TIMEOUT(jogLines(m_device->receivedLines()).size(), 1, 2 * WaitBoundMs);
    const QByteArray jog = jogLines(m_device->receivedLines()).first();
    QVERIFY2(jog.startsWith("M20 "), jog.constData());
    // X and Z where the run left the arm (the fields show one decimal), Y one step on.
    const QByteArray last = program.last().toLatin1();
    QVERIFY2(qAbs(wordValue(jog, 'X') - wordValue(last, 'X')) < 0.11, jog.constData());
    QVERIFY2(qAbs(wordValue(jog, 'Z') - wordValue(last, 'Z')) < 0.11, jog.constData());
    QVERIFY2(qAbs(wordValue(jog, 'Y') - (wordValue(last, 'Y') + 5)) < 0.11, jog.constData());
}

void TestJogPose::waitRunsOutSendingNothing()
{
    XmlPanel::jogWaitTiming().boundMs = 400;
    QVERIFY(connect());
    armReportsRunning();
    typeInConsole(QStringLiteral("M21 G90 G00 X15 Y0 Z0 A0 B0 C0 F2000"));
    QVERIFY(received(*m_device, "M21 G90 G00 X15 Y0 Z0 A0 B0 C0 F2000"));
    QVERIFY(clearDevice());
    panel()->stepAndJog(pose("py"), 5);
    QVERIFY(panel()->isJogWaiting());
    // It asks the arm meanwhile.
    QVERIFY(received(*m_device, "?"));
    QTRY_VERIFY_WITH_TIMEOUT(!panel()->isJogWaiting(), WaitBoundMs);
    QVERIFY2(panel()->jogNotice().contains(QLatin1String("not sent"))
            && panel()->jogNotice().contains(QLatin1String("standing")),
        qPrintable(panel()->jogNotice()));
    // The arm stands afterwards: the jog that ran out stays unsent.
    m_device->setStatus(SimStatus());
    QTest::qWait(300);
    QVERIFY2(jogLines(m_device->receivedLines()).isEmpty(),
        qPrintable(describe(m_device->receivedLines())));
    QCOMPARE(pose("py")->text().toDouble(), 0.0);
}

void TestJogPose::stopOrEscEndsTheWait_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("STOP") << true;
    QTest::newRow("Esc") << false;
}

void TestJogPose::stopOrEscEndsTheWait()
{
    QFETCH(bool, stop);
    QVERIFY(connect());
    armReportsRunning();
    typeInConsole(QStringLiteral("M21 G90 G00 X15 Y0 Z0 A0 B0 C0 F2000"));
    QVERIFY(received(*m_device, "M21 G90 G00 X15 Y0 Z0 A0 B0 C0 F2000"));
    QVERIFY(clearDevice());
    panel()->stepAndJog(pose("py"), 5);
    QVERIFY(panel()->isJogWaiting());
    if (stop)
        m_window->form()->btn_stop->click();
    else
        QTest::keyClick(panel(), Qt::Key_Escape);
    QVERIFY(!panel()->isJogWaiting());
    QVERIFY2(panel()->jogNotice().contains(QLatin1String("cancelled")),
        qPrintable(panel()->jogNotice()));
    // The arm stands afterwards: the jog whose wait ended stays unsent.
    m_device->setStatus(SimStatus());
    QTest::qWait(500);
    QVERIFY2(jogLines(m_device->receivedLines()).isEmpty(),
        qPrintable(describe(m_device->receivedLines())));
}

QTEST_MAIN(TestJogPose)
#include "tst_jogpose.moc"
