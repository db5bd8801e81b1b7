// The jog panel's pose after other senders' moves, in the main window against the simulated
// arm with its motion: a jog carries where the arm stands, never an older pose nor a pose
// reported while the arm moved; a jog pressed before the pose is known waits for the arm to
// stand, says so, and ends unsent at its bound, at STOP and at Esc. A port that opens, by
// whichever road, finds the arm where it stands; a move that is not sent leaves the fields and
// says why, and a press while one waits is not sent; text typed into a watched field stays the
// user's, whatever the arm reports, until a move carries it or Esc takes it back, and Esc never
// brings back a pose from before a move that was sent.
#include "mainwindow/devicerunstate.h"
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"
#include "panels/engineermode.h"
#include "panels/toolcontorl.h"
#include "panels/xmlpanel.h"
#include "scripting/gcodewidget.h"
#include "tests/params/settingswindow.h"
#include "core/posewatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QToolButton>
#include <QWheelEvent>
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
    void init()
    {
        setUpWindow();
        m_reports = 0;
        m_reportCount = QObject::connect(&g_QSerial, &QSerial::sigMessage,
            [this](int type, const QString& line) {
                if (type == SerialReceived && OwedAnswers::isStatusReport(line))
                    ++m_reports;
            });
    }
    void cleanup()
    {
        QObject::disconnect(m_reportCount);
        XmlPanel::jogWaitTiming() = XmlPanel::JogWaitTiming();
        busyPollTiming() = BusyPollTiming();
        tearDownWindow();
    }

    void jogAfterConsoleMoveCarriesTheArmsPose_data();
    void jogAfterConsoleMoveCarriesTheArmsPose();
    void cartesianJogAfterGcodeRunKeepsTheArmsXAndZ();
    void waitRunsOutSendingNothing();
    void stopOrEscEndsTheWait_data();
    void stopOrEscEndsTheWait();
    void aMoveNotSentLeavesTheFields_data();
    void aMoveNotSentLeavesTheFields();
    void portOpenedAfterAMoveFindsTheArm();
    void everyRoadToAPortFindsTheArm_data();
    void everyRoadToAPortFindsTheArm();
    void typedFieldsKeepTheirTextAfterTheWait();
    void typedTextStaysThroughTheReportsOfAMove();
    void aSentJogEndsTheTypedText();
    void escTakesTypedTextBack();
    void typedTextInEveryWatchedField_data();
    void typedTextInEveryWatchedField();
    void escAfterASentMoveShowsItsTarget_data();
    void escAfterASentMoveShowsItsTarget();
    void aReportAskedBeforeAJogDoesNotBringItsPoseBack();
    void aRailMoveDuringAStopsHold_data();
    void aRailMoveDuringAStopsHold();
    void aPoseBeyondTheFieldsLimitsIsShownAsReported();
    void reportsThatDoNotShowTheStoodArm_data();
    void reportsThatDoNotShowTheStoodArm();
    void theWaitAsksTheArmItself();
    void theWaitEndsOnlyWithThePoseKnown();
    void portClosingEndsTheWait();
    void followStartsOnceTheMoveIsAnswered();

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
    // The arm (without its motion) stands with J1 and J2 at these angles, in a run mode.
    void armStandsAt(double j1, double j2, int mode = 0)
    {
        SimStatus standing;
        standing.joints[4] = j1;
        standing.joints[5] = j2;
        standing.mode = mode;
        m_device->setStatus(standing);
    }
    // The arm stands with J1 to J3 and the rail at these positions, in joint mode.
    void armStandsAt(double j1, double j2, double j3, double rail)
    {
        SimStatus standing;
        standing.joints[4] = j1;
        standing.joints[5] = j2;
        standing.joints[6] = j3;
        standing.joints[3] = rail;
        m_device->setStatus(standing);
    }
    // A report of a standing arm with J1 at j1 and J2 at j2, as the device writes it.
    static QByteArray standingReport(double j1, double j2 = 0)
    {
        SimStatus standing;
        standing.joints[4] = j1;
        standing.joints[5] = j2;
        return standing.report() + "\r\n";
    }
    // A watched field by key: a pose field, the rail's, or the tool panel's extra-axis field.
    QLineEdit* field(const QString& key) const
    {
        if (key == XmlPanel::toolAxisKey())
            return panel()->getToolPanel()->positionField();
        return pose(qPrintable(key));
    }
    // The six pose fields, the rail's and the tool panel's extra-axis field.
    QStringList poseTexts() const
    {
        QStringList texts;
        for (const char* key : { "px", "py", "pz", "pa", "pb", "pc", "slideEdit" })
            texts << pose(key)->text();
        texts << field(XmlPanel::toolAxisKey())->text();
        return texts;
    }
    QAbstractButton* toolButton(const char* name) const
    {
        return panel()->getToolPanel()->findChild<QAbstractButton*>(QLatin1String(name));
    }
    // A control of the panel pressed as a user does: a button by pname, a tool panel button by
    // object name, "key1", "key2", "wheel:<pname>", "return:<key>" (Return in a watched
    // field), "btn_zeropos" (ZERO of the connection bar).
    void press(const QString& control)
    {
        if (control.startsWith(QLatin1String("key"))) {
            QTest::keyClick(panel(), Qt::Key(Qt::Key_0 + control.mid(3).toInt()));
        } else if (control.startsWith(QLatin1String("wheel:"))) {
            // Only a field the user clicked into in the active window turns with the wheel.
            QLineEdit* edit = field(control.mid(6));
            QApplication::setActiveWindow(m_window.get());
            QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
            QTest::mouseClick(edit, Qt::LeftButton);
            const QPoint at = edit->rect().center();
            QWheelEvent wheel(at, edit->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(edit, &wheel);
        } else if (control.startsWith(QLatin1String("return:"))) {
            QTest::keyClick(field(control.mid(7)), Qt::Key_Return);
        } else if (control == QLatin1String("btn_zeropos")) {
            m_window->form()->btn_zeropos->click();
        } else if (control == QLatin1String("slide")) {
            railButton()->click();
        } else if (control.startsWith(QLatin1String("btn"))) {
            toolButton(qPrintable(control))->click();
        } else {
            auto* button = qobject_cast<QAbstractButton*>(panel()->findEdit(control));
            QVERIFY2(button, qPrintable(control));
            button->click();
        }
    }
    QAbstractButton* railButton() const
    {
        // The first of the rail's buttons: "-10".
        return qobject_cast<QAbstractButton*>(panel()->findEdit(QStringLiteral("slide")));
    }
    // A report of the arm now, once it came: the fields that follow the arm show it.
    bool reportNow()
    {
        const int before = m_reports;
        g_QSerial.send(QStringLiteral("?"));
        return QTest::qWaitFor([&] { return m_reports > before; }, WaitBoundMs);
    }
    // Status reports read since the function began.
    int m_reports = 0;
    QMetaObject::Connection m_reportCount;
    bool setPort(bool open)
    {
        if (g_QSerial.isOpen() != open)
            m_window->form()->btn_connect->click();
        if (!open)
            return !g_QSerial.isOpen();
        // Nothing of the connection is pending: its "$$" went out and was answered.
        return QTest::qWaitFor([this] { return g_QSerial.isOpen(); }, WaitBoundMs)
            && received(*m_device, "$$")
            && QTest::qWaitFor(
                [] { return g_QSerial.owedAnswers().owed() == 0; }, WaitBoundMs);
    }
    // The user types text into a watched field, as keys.
    void typeInto(const QString& key, const QString& text)
    {
        QLineEdit* edit = field(key);
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // A window at a first start, not connected: the arm runs, its port listed, and saved in
    // the settings or not; the panel shows its file's fields.
    bool startUnconnected(bool savedPort)
    {
        m_device.reset(new SimDevice(SimDevice::Kelvary));
        m_device->setModel(SimDevice::Kelvary, "V2.0.1.7");
        m_device->setSettingsDump(true);
        if (!m_device->start())
            return false;
        m_echoes.reset(new LinkEchoes(*m_device));
        qputenv("ROVANA_EXTRA_PORTS", m_device->portPath().toUtf8());
        QList<QPair<QString, QString>> changes = { { "<showHelp>0</showHelp>", "<showHelp>1</showHelp>" },
            { "<debug>0</debug>", "<debug>1</debug>" } };
        if (savedPort)
            changes.append({ "<port></port>", "<port>" + m_device->portPath() + "</port>" });
        if (!m_dir->replaceInFile(QStringLiteral("res/config.xml"), changes) || !g_SysConfig.load())
            return false;
        m_window.reset(new MainWindow());
        m_window->resize(1200, 800);
        m_window->show();
        return !g_QSerial.isOpen();
    }
    // From a pose the panel knew, a console move that leaves J1 standing at 15 (the arm's
    // motion off); what the device got is forgotten.
    bool consoleMovedJ1To15()
    {
        armStandsAt(0, 0);
        g_QSerial.poseWatch().reset();
        typeInConsole(QStringLiteral("M21 G90 G00 X15 Y0 Z0 A0 B0 C0 F2000"));
        const bool sent = received(*m_device, "M21 G90 G00 X15 Y0 Z0 A0 B0 C0 F2000");
        armStandsAt(15, 0);
        return clearDevice() && sent;
    }
    // J2 (or Y) one step up, and the one jog line the device got for it, once it came.
    QByteArray jogYOnce()
    {
        panel()->stepAndJog(pose("py"), 5);
        if (!QTest::qWaitFor(
                [this] { return jogLines(m_device->receivedLines()).size() == 1; }, WaitBoundMs))
            return "(" + describe(m_device->receivedLines()).toUtf8() + ")";
        return jogLines(m_device->receivedLines()).first();
    }
    // A status query of the test's own, answered by a report of the standing arm: the pose is
    // known afterwards.
    bool askTheArm()
    {
        g_QSerial.send(QStringLiteral("?"));
        return QTest::qWaitFor([] { return g_QSerial.poseWatch().isKnown(); }, WaitBoundMs);
    }
    // Connected, with the pose known: the arm (without its motion) reported standing there.
    bool connectWithTheArmAt(double j1, double j2)
    {
        if (!connect())
            return false;
        armStandsAt(j1, j2);
        return askTheArm();
    }
    // The panel's follow of the arm after another sender's move never asks: only a jog's wait
    // does.
    static void noFollow() { busyPollTiming().tickMs = 3600 * 1000; }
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
        QCOMPARE(panel()->jogNotice(),
            QStringLiteral("Waiting for the arm to stand before the jog..."));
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
    QCOMPARE(panel()->jogNotice(),
        QStringLiteral("The jog was not sent: the arm did not report standing within 1 s."));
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
    QCOMPARE(panel()->jogNotice(), QStringLiteral("The waiting jog was cancelled."));
    // The arm stands afterwards: the jog whose wait ended stays unsent.
    m_device->setStatus(SimStatus());
    QTest::qWait(500);
    QVERIFY2(jogLines(m_device->receivedLines()).isEmpty(),
        qPrintable(describe(m_device->receivedLines())));
}

// A move of the panel's own controls on a link that fails (no port open, or the device hung up
// and the link has not heard of it yet) sends nothing, leaves every field as it was and says
// why; with no port, the first press after the port opened moves only what it names.
void TestJogPose::aMoveNotSentLeavesTheFields_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("cartesian");
    QTest::addColumn<bool>("hungUp");
    // What the first press after connecting sends (no port rows), and what its field shows.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("shownKey");
    QTest::addColumn<QString>("shown");
    const QByteArray jointJ1 = "M21 G90 G00 X45.00 Y25.00 Z0.00 A0.00 B0.00 C0.00 F2000.00";
    const QByteArray railTo25 = "G90 G00 D25 F2000";
    const QString tool = XmlPanel::toolAxisKey();
    QTest::newRow("J1 + button, no port") << "x_inc" << false << false << jointJ1 << "px" << "45";
    QTest::newRow("key 1, no port") << "key1" << false << false << jointJ1 << "px" << "45";
    QTest::newRow("wheel in J1, no port")
        << "wheel:px" << false << false
        << QByteArray("M21 G90 G00 X41.00 Y25.00 Z0.00 A0.00 B0.00 C0.00 F2000.00") << "px" << "41";
    QTest::newRow("J=0, no port") << "ZeroPosition" << false << false
                                  << QByteArray("M21 G90 G00 X0 Y0 Z0 A0 B0 C0 F2000") << "px"
                                  << "0";
    QTest::newRow("ZERO of the connection bar, no port")
        << "btn_zeropos" << false << false
        << QByteArray("M21 G90 G00 X0 Y0 Z0 A0 B0 C0 F2000") << "px" << "0";
    QTest::newRow("X + button, Cartesian, no port")
        << "x_inc" << true << false
        << QByteArray("M20 G90 G00 X205.00 Y0.00 Z150.00 A0.00 B0.00 C0.00 F2000.00") << "px"
        << "205";
    QTest::newRow("rail -10 button, no port")
        << "slide" << false << false << QByteArray("G90 G00 D-10 F2000") << "slideEdit" << "-10";
    QTest::newRow("Return in the rail's field, no port")
        << "return:slideEdit" << false << false << railTo25 << "slideEdit" << "25";
    QTest::newRow("J7 + button, no port")
        << "btnTypeAdd" << false << false << QByteArray("G91 G01 D5 F2000") << tool << "5";
    QTest::newRow("Return in J7's field, no port")
        << "return:" + tool << false << false << railTo25 << tool << "25";
    QTest::newRow("J2 + button, hung up") << "y_inc" << false << true << QByteArray() << "" << "";
    QTest::newRow("ZERO of the connection bar, hung up")
        << "btn_zeropos" << false << true << QByteArray() << "" << "";
    QTest::newRow("rail -10 button, hung up") << "slide" << false << true << QByteArray() << ""
                                              << "";
    QTest::newRow("J7 + button, hung up") << "btnTypeAdd" << false << true << QByteArray() << ""
                                          << "";
}

void TestJogPose::aMoveNotSentLeavesTheFields()
{
    QFETCH(QString, control);
    QFETCH(bool, cartesian);
    QFETCH(bool, hungUp);
    QFETCH(QByteArray, line);
    QFETCH(QString, shownKey);
    QFETCH(QString, shown);
    noFollow();
    QVERIFY(connect());
    // The command page, where the user turns the wheel (its first showing may connect).
    m_window->ShowDebugPanel();
    armStandsAt(40, 25, cartesian ? 1 : 0);
    if (cartesian) {
        m_window->form()->btn_mode_coord->click();
        QTRY_COMPARE_WITH_TIMEOUT(panel()->getMode(), 1, WaitBoundMs);
    }
    // The port's opening left the pose unknown until the arm reports standing (the switch to
    // Cartesian mode asks it).
    QVERIFY(cartesian || !g_QSerial.poseWatch().isKnown());
    QVERIFY(askTheArm());
    QTRY_COMPARE_WITH_TIMEOUT(pose("px")->text(), cartesian ? QStringLiteral("200.0")
                                                            : QStringLiteral("40.0"),
        WaitBoundMs);
    // Return moves to what the user typed.
    if (control.startsWith(QLatin1String("return:")))
        typeInto(control.mid(7), QStringLiteral("25"));
    const QStringList before = poseTexts();
    const QStringList typed = panel()->typedFields();

    // Whatever the link wrote before the port closed is no press of this test's.
    if (hungUp)
        m_device->hangUp();
    else
        QVERIFY(setPort(false));
    QVERIFY(hungUp || clearDevice());
    const QString notice = hungUp ? QStringLiteral("The jog was not sent: the port could not be written.")
                                  : QStringLiteral("The jog was not sent: no port is open.");
    for (int i = 0; i < (hungUp ? 1 : 3); ++i) {
        press(control);
        QCOMPARE(poseTexts(), before);
        QCOMPARE(panel()->typedFields(), typed);
        QCOMPARE(panel()->jogNotice(), notice);
    }
    if (hungUp)
        return;
    QVERIFY(m_device->receivedLines().isEmpty());

    QVERIFY(setPort(true));
    QVERIFY(askTheArm());
    QVERIFY(clearDevice());
    press(control);
    QVERIFY2(received(*m_device, line), qPrintable(describe(m_device->receivedLines())));
    QTRY_COMPARE_WITH_TIMEOUT(field(shownKey)->text(), shown, WaitBoundMs);
    QVERIFY(panel()->typedFields().isEmpty());
    QVERIFY(panel()->jogNotice().isEmpty());
}

// The port closed while a move was under way and opened once the arm stood: the fields that
// showed the moving arm are no pose to jog from.
void TestJogPose::portOpenedAfterAMoveFindsTheArm()
{
    noFollow();
    QVERIFY(connect());
    QVERIFY2(m_device->setMotion(true), qPrintable(m_device->errorString()));
    g_QSerial.poseWatch().reset();
    typeInConsole(QStringLiteral("M21 G90 G01 X40 F600"));
    QVERIFY(received(*m_device, "M21 G90 G01 X40 F600"));
    // A report of the arm in mid-move reaches the fields, as the busy poll brings it.
    QTRY_VERIFY_WITH_TIMEOUT(m_device->currentStatus().joints[4] > 2, WaitBoundMs);
    g_QSerial.send(QStringLiteral("?"));
    QTRY_VERIFY_WITH_TIMEOUT(pose("px")->text().toDouble() > 0, WaitBoundMs);
    QVERIFY(setPort(false));
    const double shown = pose("px")->text().toDouble();
    QVERIFY2(shown < 40, qPrintable(pose("px")->text()));
    // The arm goes on to stand at 40 with the port closed.
    QTRY_VERIFY_WITH_TIMEOUT(m_device->currentStatus().state == "Idle"
            && m_device->currentStatus().joints[4] == 40,
        2 * WaitBoundMs);

    QVERIFY(setPort(true));
    QVERIFY(clearDevice());
    QCOMPARE(jogYOnce(), QByteArray("M21 G90 G00 X40.00 Y5.00 Z0.00 A0.00 B0.00 C0.00 F2000.00"));
}

// Every road that opens a port is one open event: the arm moved while no port was open (or
// stood there before the program started), and J2 + pressed at once after the open asks the
// arm first and then moves J2 alone from where the arm stands.
void TestJogPose::everyRoadToAPortFindsTheArm_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("connection button") << "button";
    QTest::newRow("saved port at start-up") << "saved";
    QTest::newRow("scan at start-up") << "startScan";
    QTest::newRow("scan button") << "scanButton";
    QTest::newRow("device found again") << "arrival";
}

void TestJogPose::everyRoadToAPortFindsTheArm()
{
    QFETCH(QString, road);
    noFollow();
    ModalAnswerer answerer;
    if (road == QLatin1String("saved") || road == QLatin1String("startScan")) {
        QVERIFY(startUnconnected(road == QLatin1String("saved")));
        QCOMPARE(pose("px")->text(), QStringLiteral("0"));
    } else {
        QVERIFY(connectWithTheArmAt(5, 5));
        QTRY_COMPARE_WITH_TIMEOUT(pose("py")->text(), QStringLiteral("5.0"), WaitBoundMs);
        QVERIFY(setPort(false));
        // A scan finds what no saved port names.
        if (road != QLatin1String("button"))
            g_SysConfig.setSerialPort(QString());
    }
    armStandsAt(30, 20, 10, 0);
    QVERIFY(clearDevice());

    if (road == QLatin1String("button"))
        m_window->form()->btn_connect->click();
    else if (road == QLatin1String("scanButton"))
        m_window->form()->btnAutoScanCom->click();
    else if (road == QLatin1String("arrival"))
        m_window->OnSerialDeviceChanged(1, m_device->portPath());
    else
        m_window->ShowDebugPanel();
    QVERIFY(g_QSerial.isOpen());
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.last().text));

    press(QStringLiteral("y_inc"));
    const QByteArray jog = "M21 G90 G00 X30.00 Y25.00 Z10.00 A0.00 B0.00 C0.00 F2000.00";
    QVERIFY2(received(*m_device, jog), qPrintable(describe(m_device->receivedLines())));
    const Lines got = m_device->receivedLines();
    QVERIFY2(got.indexOf("?") >= 0 && got.indexOf("?") < got.indexOf(jog), qPrintable(describe(got)));
    QCOMPARE(jogLines(got), Lines { jog });
}

// Two fields typed and Return in the second right after another sender's move: after the wait
// for the arm, the move goes to both typed fields over the stood pose.
void TestJogPose::typedFieldsKeepTheirTextAfterTheWait()
{
    QVERIFY(connect());
    QVERIFY2(m_device->setMotion(true), qPrintable(m_device->errorString()));
    typeInConsole(QStringLiteral("M21 G90 G00 X15 Y0 Z10 A0 B0 C0 F2000"));
    QVERIFY(received(*m_device, "M21 G90 G00 X15 Y0 Z10 A0 B0 C0 F2000"));
    QVERIFY(clearDevice());
    typeInto("px", QStringLiteral("30"));
    typeInto("py", QStringLiteral("20"));
    panel()->jogMove();
    QVERIFY(panel()->isJogWaiting());
    const QByteArray jog = "M21 G90 G00 X30.00 Y20.00 Z10.00 A0.00 B0.00 C0.00 F2000.00";
    QVERIFY2(received(*m_device, jog), qPrintable(describe(m_device->receivedLines())));
    QCOMPARE(jogLines(m_device->receivedLines()), Lines { jog });
    QCOMPARE(pose("px")->text(), QStringLiteral("30"));
    QCOMPARE(pose("py")->text(), QStringLiteral("20"));
}

// The user types into two fields while another sender's slow move runs, and the window's
// reports of the moving arm come between the two fields and between two keys of the second:
// each typed text stays as typed, the other fields follow the arm, and Return moves the typed
// joints to their typed values and the rest to where the arm came to stand.
void TestJogPose::typedTextStaysThroughTheReportsOfAMove()
{
    noFollow();
    QVERIFY(connect());
    QVERIFY2(m_device->setMotion(true), qPrintable(m_device->errorString()));
    m_device->useManualClock();
    QVERIFY(askTheArm());
    const QByteArray move = "M21 G90 G01 X30 Y10 Z20 A0 B0 C0 F150";
    typeInConsole(QString::fromLatin1(move));
    QVERIFY(received(*m_device, move));
    m_device->advanceClock(1000);

    typeInto("px", QStringLiteral("45"));
    QVERIFY(reportNow());
    QVERIFY2(pose("py")->text().toDouble() > 0, qPrintable(pose("py")->text()));
    QCOMPARE(pose("px")->text(), QStringLiteral("45"));
    QVERIFY(!pose("px")->styleSheet().isEmpty());
    QVERIFY(pose("py")->styleSheet().isEmpty());

    typeInto("pz", QStringLiteral("1"));
    const QString j2 = pose("py")->text();
    m_device->advanceClock(1000);
    QVERIFY(reportNow());
    QVERIFY2(pose("py")->text() != j2, qPrintable(pose("py")->text()));
    QTest::keyClicks(pose("pz"), QStringLiteral("0"));
    QCOMPARE(pose("pz")->text(), QStringLiteral("10"));
    QCOMPARE(pose("px")->text(), QStringLiteral("45"));

    QVERIFY(clearDevice());
    QTest::keyClick(pose("pz"), Qt::Key_Return);
    QVERIFY(panel()->isJogWaiting());
    QVERIFY(m_device->stepArm());
    const QByteArray jog = "M21 G90 G00 X45.00 Y10.00 Z10.00 A0.00 B0.00 C0.00 F2000.00";
    QVERIFY2(received(*m_device, jog), qPrintable(describe(m_device->receivedLines())));
    QCOMPARE(jogLines(m_device->receivedLines()), Lines { jog });
    QVERIFY(panel()->typedFields().isEmpty());
    QVERIFY(pose("px")->styleSheet().isEmpty());
}

// J1 typed and sent; another sender then takes J1 back to 0. The text is no longer the user's:
// the next jog of J2 finds J1 where the arm stands, and leaves it there.
void TestJogPose::aSentJogEndsTheTypedText()
{
    noFollow();
    QVERIFY(connectWithTheArmAt(0, 0));
    typeInto("px", QStringLiteral("30"));
    QTest::keyClick(pose("px"), Qt::Key_Return);
    QVERIFY(received(*m_device, "M21 G90 G00 X30.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00"));
    typeInConsole(QStringLiteral("M21 G90 G00 X0 Y0 Z0 A0 B0 C0 F2000"));
    QVERIFY(received(*m_device, "M21 G90 G00 X0 Y0 Z0 A0 B0 C0 F2000"));
    QVERIFY(clearDevice());
    QCOMPARE(jogYOnce(), QByteArray("M21 G90 G00 X0.00 Y5.00 Z0.00 A0.00 B0.00 C0.00 F2000.00"));
    QCOMPARE(pose("px")->text(), QStringLiteral("0.0"));
}

// Esc in a field with typed text shows the pose last reported there again, so the next jog
// carries that; Esc while a jog waits only ends the wait, and the text stays.
void TestJogPose::escTakesTypedTextBack()
{
    noFollow();
    QVERIFY(connectWithTheArmAt(12, 0));
    QTRY_COMPARE_WITH_TIMEOUT(pose("px")->text(), QStringLiteral("12.0"), WaitBoundMs);
    typeInto("px", QStringLiteral("45"));

    // A move of another sender, reported under way: Return in J2 waits for the arm.
    SimStatus moving;
    moving.state = "Run";
    moving.joints[4] = 12;
    m_device->setStatus(moving);
    typeInConsole(QStringLiteral("M21 G90 G00 X12 Y0 Z0 A0 B0 C0 F2000"));
    QVERIFY(received(*m_device, "M21 G90 G00 X12 Y0 Z0 A0 B0 C0 F2000"));
    QVERIFY(clearDevice());
    panel()->jogMove();
    QVERIFY(panel()->isJogWaiting());
    QTest::keyClick(pose("px"), Qt::Key_Escape);
    QVERIFY(!panel()->isJogWaiting());
    QCOMPARE(pose("px")->text(), QStringLiteral("45"));
    QCOMPARE(panel()->typedFields(), QStringList { QStringLiteral("px") });

    QTest::keyClick(pose("px"), Qt::Key_Escape);
    QCOMPARE(pose("px")->text(), QStringLiteral("12.0"));
    QVERIFY(panel()->typedFields().isEmpty());
    QVERIFY(pose("px")->styleSheet().isEmpty());
    armStandsAt(12, 0);
    QCOMPARE(jogYOnce(), QByteArray("M21 G90 G00 X12.00 Y5.00 Z0.00 A0.00 B0.00 C0.00 F2000.00"));
}

// Text typed into each watched field (a pose field, the rail's, the tool panel's extra axis)
// is the user's: tinted, kept over the arm's reports and over Shift+Esc; Esc takes it back to
// the reported pose (and a second Esc changes nothing); typed again, Return sends it and the
// field shows it, no longer tinted.
void TestJogPose::typedTextInEveryWatchedField_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("J1") << "px" << "13.0"
                        << QByteArray("M21 G90 G00 X25.00 Y3.00 Z0.00 A0.00 B0.00 C0.00 F2000.00");
    QTest::newRow("the rail's field") << "slideEdit" << "41" << QByteArray("G90 G00 D25 F2000");
    QTest::newRow("J7's field") << XmlPanel::toolAxisKey() << "41"
                                << QByteArray("G90 G00 D25 F2000");
}

void TestJogPose::typedTextInEveryWatchedField()
{
    QFETCH(QString, key);
    QFETCH(QString, reported);
    QFETCH(QByteArray, line);
    noFollow();
    QVERIFY(connect());
    armStandsAt(12, 3, 0, 40);
    QVERIFY(askTheArm());
    QTRY_COMPARE_WITH_TIMEOUT(pose("px")->text(), QStringLiteral("12.0"), WaitBoundMs);
    QLineEdit* edit = field(key);
    typeInto(key, QStringLiteral("25"));
    QCOMPARE(panel()->typedFields(), QStringList { key });
    QVERIFY(!edit->styleSheet().isEmpty());

    // The arm moved (another program, a hand): its report leaves the typed text.
    armStandsAt(13, 3, 0, 41);
    QVERIFY(reportNow());
    // The other fields follow the arm.
    if (key == QLatin1String("px"))
        QCOMPARE(pose("slideEdit")->text(), QStringLiteral("41"));
    else
        QCOMPARE(pose("px")->text(), QStringLiteral("13.0"));
    QCOMPARE(edit->text(), QStringLiteral("25"));
    QTest::keyClick(edit, Qt::Key_Escape, Qt::ShiftModifier);
    QCOMPARE(edit->text(), QStringLiteral("25"));
    QCOMPARE(panel()->typedFields(), QStringList { key });

    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(edit->text(), reported);
    QVERIFY(panel()->typedFields().isEmpty());
    QVERIFY(edit->styleSheet().isEmpty());
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(edit->text(), reported);

    typeInto(key, QStringLiteral("25"));
    QVERIFY(clearDevice());
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY2(received(*m_device, line), qPrintable(describe(m_device->receivedLines())));
    QCOMPARE(edit->text(), QStringLiteral("25"));
    QVERIFY(panel()->typedFields().isEmpty());
    QVERIFY(edit->styleSheet().isEmpty());
}

// A move that went out, then a key typed by mistake into a field of its axis and Esc: the field
// shows where the move sent the axis, not the pose reported before it, and the next press goes
// on from there (J1 + for the joints: the others stay where they were sent).
void TestJogPose::escAfterASentMoveShowsItsTarget_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QByteArray>("line");
    const QByteArray j1From12 = "M21 G90 G00 X17.00 Y%1 Z0.00 A0.00 B0.00 C0.00 F2000.00";
    auto j1With = [&j1From12](const char* y) { return QByteArray(j1From12).replace("%1", y); };
    QTest::newRow("J2 + button") << "y_inc" << "py" << "8" << "x_inc" << j1With("8.00");
    QTest::newRow("wheel in J2") << "wheel:py" << "py" << "4" << "x_inc" << j1With("4.00");
    QTest::newRow("key 2") << "key2" << "py" << "8" << "x_inc" << j1With("8.00");
    QTest::newRow("Return in J2") << "return:py" << "py" << "9" << "x_inc" << j1With("9.00");
    // The arm reports standing where the zero move sent it before the J1 jog is computed.
    const QByteArray fromZero = "M21 G90 G00 X5.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00";
    QTest::newRow("ZERO of the connection bar") << "btn_zeropos" << "py" << "0" << "x_inc"
                                                << fromZero;
    QTest::newRow("J=0") << "ZeroPosition" << "py" << "0" << "x_inc" << fromZero;
    QTest::newRow("rail -10") << "slide" << "slideEdit" << "-10" << "slide"
                              << QByteArray("G90 G00 D-20 F2000");
    QTest::newRow("J7 +") << "btnTypeAdd" << XmlPanel::toolAxisKey() << "5" << "btnTypeAdd"
                          << QByteArray("G91 G01 D5 F2000");
}

void TestJogPose::escAfterASentMoveShowsItsTarget()
{
    QFETCH(QString, move);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    QFETCH(QString, next);
    QFETCH(QByteArray, line);
    noFollow();
    QVERIFY(connectWithTheArmAt(12, 3));
    // The command page, where the user turns the wheel; the query its showing may send is
    // answered before the move.
    m_window->ShowDebugPanel();
    QTRY_COMPARE_WITH_TIMEOUT(g_QSerial.poseWatch().queriesInFlight(), 0, WaitBoundMs);
    QTRY_COMPARE_WITH_TIMEOUT(pose("py")->text(), QStringLiteral("3.0"), WaitBoundMs);
    if (move == QLatin1String("return:py"))
        typeInto(QStringLiteral("py"), QStringLiteral("9"));
    QVERIFY(clearDevice());
    press(move);
    // The field shows the move's target once the move went out.
    QTRY_COMPARE_WITH_TIMEOUT(field(key)->text(), shown, WaitBoundMs);
    QVERIFY(!m_device->receivedLines().isEmpty() || m_device->waitForLines(1, WaitBoundMs));
    if (move.contains(QLatin1String("zero"), Qt::CaseInsensitive))
        armStandsAt(0, 0);

    typeInto(key, QStringLiteral("7"));
    QTest::keyClick(field(key), Qt::Key_Escape);
    QCOMPARE(field(key)->text(), shown);
    QVERIFY(clearDevice());
    press(next);
    QVERIFY2(received(*m_device, line), qPrintable(describe(m_device->receivedLines())));
    if (next == QLatin1String("x_inc"))
        QCOMPARE(jogLines(m_device->receivedLines()), Lines { line });
}

// A status query written before a jog is answered after it, with the pose from before: the
// field keeps the jog's target, Esc shows it, and the next jog asks the arm again.
void TestJogPose::aReportAskedBeforeAJogDoesNotBringItsPoseBack()
{
    noFollow();
    QVERIFY(connectWithTheArmAt(12, 3));
    QTRY_COMPARE_WITH_TIMEOUT(pose("py")->text(), QStringLiteral("3.0"), WaitBoundMs);
    m_device->setReply("?", SimReply::silence());
    g_QSerial.send(QStringLiteral("?"));
    QVERIFY(received(*m_device, "?"));
    press(QStringLiteral("y_inc"));
    QVERIFY(received(*m_device, "M21 G90 G00 X12.00 Y8.00 Z0.00 A0.00 B0.00 C0.00 F2000.00"));
    QCOMPARE(pose("py")->text(), QStringLiteral("8"));

    const int before = m_reports;
    m_device->write(standingReport(12, 3));
    QVERIFY(QTest::qWaitFor([&] { return m_reports > before; }, WaitBoundMs));
    QCOMPARE(pose("py")->text(), QStringLiteral("8"));
    QVERIFY(!g_QSerial.poseWatch().isKnown());
    typeInto(QStringLiteral("py"), QStringLiteral("7"));
    QTest::keyClick(pose("py"), Qt::Key_Escape);
    QCOMPARE(pose("py")->text(), QStringLiteral("8"));

    m_device->removeReply("?");
    armStandsAt(12, 8);
    QVERIFY(clearDevice());
    press(QStringLiteral("x_inc"));
    const QByteArray jog = "M21 G90 G00 X17.00 Y8.00 Z0.00 A0.00 B0.00 C0.00 F2000.00";
    QVERIFY2(received(*m_device, jog), qPrintable(describe(m_device->receivedLines())));
    QVERIFY(m_device->receivedLines().indexOf("?") < m_device->receivedLines().indexOf(jog));
}

// The rail pressed right after STOP, while the arm ends a dwell: its line waits for the stop's
// end, the panel saying so, and goes then; a second press meanwhile is not sent (it would read
// the field the first has not written yet), and the panel says so; a second STOP drops the
// waiting line, or the port closes under it: the rail's field stays, and the panel says why.
void TestJogPose::aRailMoveDuringAStopsHold_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("noticeMeanwhile");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("sent");
    const QString waiting = QStringLiteral("Waiting for the arm to end its stop before the jog...");
    QTest::newRow("the arm ends its dwell") << "" << waiting << "" << 1;
    QTest::newRow("pressed again while it waits")
        << "press" << "This press was not sent: an earlier jog is still waiting." << "" << 1;
    QTest::newRow("STOP again while it waits")
        << "stop" << waiting << "The jog was not sent: STOP dropped it." << 0;
    QTest::newRow("the port closes while it waits")
        << "close" << waiting << "The jog was not sent: the port closed." << 0;
}

void TestJogPose::aRailMoveDuringAStopsHold()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, noticeMeanwhile);
    QFETCH(QString, notice);
    QFETCH(int, sent);
    noFollow();
    QVERIFY(connectWithTheArmAt(0, 0));
    QTRY_COMPARE_WITH_TIMEOUT(pose("px")->text(), QStringLiteral("0.0"), WaitBoundMs);
    const QStringList before = poseTexts();
    m_device->setRealtimeStop(true);
    m_device->setReply("G4 P3", SimReply::lines({ "ok" }, 1500));
    QVERIFY(g_QSerial.send(QStringLiteral("G4 P3")));
    QVERIFY(received(*m_device, "G4 P3"));
    m_window->form()->btn_stop->click();
    QVERIFY(g_QSerial.owedAnswers().holding());
    QString shownWhileHeld;
    QString shownMeanwhile;
    // Run inside the rail's wait for its kept-back line (and go with this function).
    QTimer during;
    during.setSingleShot(true);
    QObject::connect(&during, &QTimer::timeout, [&] { shownWhileHeld = panel()->jogNotice(); });
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, [&] {
        if (meanwhile == QLatin1String("press"))
            railButton()->click();
        else if (meanwhile == QLatin1String("stop"))
            m_window->form()->btn_stop->click();
        else if (meanwhile == QLatin1String("close"))
            m_window->form()->btn_connect->click();
        shownMeanwhile = panel()->jogNotice();
    });
    during.start(0);
    later.start(300);
    railButton()->click();
    QCOMPARE(shownWhileHeld, QStringLiteral("Waiting for the arm to end its stop before the jog..."));
    QCOMPARE(shownMeanwhile, noticeMeanwhile);
    QCOMPARE(panel()->jogNotice(), notice);
    if (meanwhile == QLatin1String("close")) {
        QVERIFY(!g_QSerial.isOpen());
        QVERIFY(clearDevice());
        QCOMPARE(poseTexts(), before);
        return;
    }
    QVERIFY(QTest::qWaitFor([] { return g_QSerial.owedAnswers().isClear(); }, WaitBoundMs));
    g_QSerial.send(QStringLiteral("MARK"));
    QVERIFY(received(*m_device, "MARK"));
    const Lines got = m_device->receivedLines();
    QCOMPARE(got.count("G90 G00 D-10 F2000"), sent);
    if (!sent) {
        QCOMPARE(poseTexts(), before);
        return;
    }
    QCOMPARE(pose("slideEdit")->text(), QStringLiteral("-10"));
    // The next press, with nothing waiting, goes on from there.
    QVERIFY(clearDevice());
    railButton()->click();
    QVERIFY2(received(*m_device, "G90 G00 D-20 F2000"), qPrintable(describe(m_device->receivedLines())));
}

// The panel's file bounds J1 to 170 degrees; an arm whose own limits are wider (or that was
// turned by hand) stands at 175. Its report is shown as it came, with no warning about a value
// nobody typed; a jog of J2 is then refused with J1's range rather than turning J1 to the
// limit, and J1 typed within its range moves J1 alone.
void TestJogPose::aPoseBeyondTheFieldsLimitsIsShownAsReported()
{
    QVERIFY(connect());
    ModalAnswerer answerer; // a box beyond the queued answers is rejected and recorded
    armStandsAt(0, 0);
    g_QSerial.poseWatch().reset();
    typeInConsole(QStringLiteral("M21 G90 G00 X175 Y0 Z0 A0 B0 C0 F2000"));
    QVERIFY(received(*m_device, "M21 G90 G00 X175 Y0 Z0 A0 B0 C0 F2000"));
    armStandsAt(175, 0);
    QTRY_VERIFY_WITH_TIMEOUT(g_QSerial.poseWatch().isKnown(), WaitBoundMs);
    QTRY_COMPARE_WITH_TIMEOUT(pose("px")->text(), QStringLiteral("175.0"), WaitBoundMs);
    QVERIFY2(answerer.unexpected().isEmpty(), qPrintable(answerer.unexpected().value(0).text));
    QVERIFY(clearDevice());

    answerer.accept();
    panel()->stepAndJog(pose("py"), 5);
    QVERIFY(answerer.waitUntilAnswered());
    QVERIFY2(answerer.last().text.contains(QLatin1String("outside its range of -170 to 170")),
        qPrintable(answerer.last().text));
    QCOMPARE(pose("px")->text(), QStringLiteral("175.0"));
    QCOMPARE(pose("py")->text(), QStringLiteral("0.0"));

    typeInto("px", QStringLiteral("170"));
    panel()->jogMove();
    const QByteArray jog = "M21 G90 G00 X170.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00";
    QVERIFY2(received(*m_device, jog), qPrintable(describe(m_device->receivedLines())));
    QCOMPARE(jogLines(m_device->receivedLines()), Lines { jog });
    QVERIFY(answerer.unexpected().isEmpty());
}

// Reports that do not show where the arm stands once its moves are done make no pose known: a
// report that answers a query written before the move, and one read while the move's "ok" is
// still owed. The jog after them asks again and carries where the arm stands.
void TestJogPose::reportsThatDoNotShowTheStoodArm_data()
{
    QTest::addColumn<bool>("okOwed");
    QTest::newRow("answers a query written before the move") << false;
    QTest::newRow("read while the move's ok is owed") << true;
}

void TestJogPose::reportsThatDoNotShowTheStoodArm()
{
    QFETCH(bool, okOwed);
    noFollow();
    QVERIFY(connect());
    armStandsAt(0, 0);
    g_QSerial.poseWatch().reset();
    // The query whose report the test writes itself, late.
    m_device->setReply("?", SimReply::silence());
    const QByteArray move = "M21 G90 G00 X40 Y0 Z0 A0 B0 C0 F2000";
    if (okOwed) {
        m_device->holdAnswers(true);
        typeInConsole(QString::fromLatin1(move));
        g_QSerial.send(QStringLiteral("?"));
        QVERIFY(received(*m_device, "?"));
    } else {
        g_QSerial.send(QStringLiteral("?"));
        QVERIFY(received(*m_device, "?"));
        typeInConsole(QString::fromLatin1(move));
        QVERIFY(received(*m_device, move));
        QTRY_COMPARE_WITH_TIMEOUT(g_QSerial.owedAnswers().owed(), 0, WaitBoundMs);
    }
    // The arm's report from before it moved.
    m_device->write(standingReport(0));
    QTRY_COMPARE_WITH_TIMEOUT(pose("px")->text(), QStringLiteral("0.0"), WaitBoundMs);
    QVERIFY(!g_QSerial.poseWatch().isKnown());
    if (okOwed) {
        m_device->holdAnswers(false);
        QVERIFY(m_device->releaseHeld());
        QTRY_COMPARE_WITH_TIMEOUT(g_QSerial.owedAnswers().owed(), 0, WaitBoundMs);
    }
    m_device->removeReply("?");
    armStandsAt(40, 0);
    QVERIFY(clearDevice());
    QCOMPARE(jogYOnce(), QByteArray("M21 G90 G00 X40.00 Y5.00 Z0.00 A0.00 B0.00 C0.00 F2000.00"));
}

// With nobody else asking (the window's follow asks only much later), the waiting jog asks the
// arm itself and goes once the arm reports standing.
void TestJogPose::theWaitAsksTheArmItself()
{
    noFollow();
    QVERIFY(connect());
    QVERIFY(consoleMovedJ1To15());
    panel()->stepAndJog(pose("py"), 5);
    QVERIFY(panel()->isJogWaiting());
    const QByteArray jog = "M21 G90 G00 X15.00 Y5.00 Z0.00 A0.00 B0.00 C0.00 F2000.00";
    QVERIFY2(received(*m_device, jog), qPrintable(describe(m_device->receivedLines())));
    QVERIFY(m_device->receivedLines().contains("?"));
}

// The pose known, then lost again before the waiting jog ran (another sender's move in the
// same turn): the jog waits on for the arm to stand where that move took it.
void TestJogPose::theWaitEndsOnlyWithThePoseKnown()
{
    noFollow();
    QVERIFY(connect());
    QVERIFY(consoleMovedJ1To15());
    const QString other = QStringLiteral("M21 G90 G00 X25 Y0 Z0 A0 B0 C0 F2000");
    QMetaObject::Connection once;
    once = QObject::connect(&g_QSerial.poseWatch(), &PoseWatch::poseKnown, [&] {
        QObject::disconnect(once);
        armStandsAt(25, 0);
        g_QSerial.send(other);
    });
    const auto disconnect = qScopeGuard([&] { QObject::disconnect(once); });
    panel()->stepAndJog(pose("py"), 5);
    QVERIFY(panel()->isJogWaiting());
    const QByteArray jog = "M21 G90 G00 X25.00 Y5.00 Z0.00 A0.00 B0.00 C0.00 F2000.00";
    QVERIFY2(received(*m_device, jog), qPrintable(describe(m_device->receivedLines())));
    QCOMPARE(jogLines(m_device->receivedLines()), Lines { jog });
}

// The port closing ends the wait unsent; the arm found standing after the port opened again
// does not send the old jog.
void TestJogPose::portClosingEndsTheWait()
{
    QVERIFY(connect());
    armReportsRunning();
    typeInConsole(QStringLiteral("M21 G90 G00 X15 Y0 Z0 A0 B0 C0 F2000"));
    QVERIFY(received(*m_device, "M21 G90 G00 X15 Y0 Z0 A0 B0 C0 F2000"));
    panel()->stepAndJog(pose("py"), 5);
    QVERIFY(panel()->isJogWaiting());
    QVERIFY(setPort(false));
    QVERIFY(!panel()->isJogWaiting());
    QCOMPARE(panel()->jogNotice(), QStringLiteral("The jog was not sent: the port closed."));
    armStandsAt(15, 0);
    QVERIFY(setPort(true));
    QVERIFY(clearDevice());
    QVERIFY(askTheArm());
    QTest::qWait(300);
    QVERIFY2(jogLines(m_device->receivedLines()).isEmpty(),
        qPrintable(describe(m_device->receivedLines())));
}

// The window follows the arm after another sender's move only once that move is answered: a
// report asked before would be read with the move still owed, and the follow would end with
// the fields unknown.
void TestJogPose::followStartsOnceTheMoveIsAnswered()
{
    busyPollTiming().tickMs = 50;
    QVERIFY(connectWithTheArmAt(0, 0));
    QVERIFY(clearDevice());
    m_device->holdAnswers(true);
    typeInConsole(QStringLiteral("M21 G90 G00 X15 Y0 Z0 A0 B0 C0 F2000"));
    QVERIFY(received(*m_device, "M21 G90 G00 X15 Y0 Z0 A0 B0 C0 F2000"));
    // Well past the quiet time with the move's answer held.
    QTest::qWait(3 * PoseWatch::QuietMs);
    QVERIFY2(!m_device->receivedLines().contains("?"), qPrintable(describe(m_device->receivedLines())));
    armStandsAt(15, 0);
    m_device->holdAnswers(false);
    QVERIFY(m_device->releaseHeld());
    // The follow brings the stood pose without a jog.
    QTRY_VERIFY_WITH_TIMEOUT(g_QSerial.poseWatch().isKnown(), WaitBoundMs);
    QCOMPARE(pose("px")->text(), QStringLiteral("15.0"));
}

QTEST_MAIN(TestJogPose)
#include "tst_jogpose.moc"
