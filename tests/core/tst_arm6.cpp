/*
 * Checks QArm6 from both ends: status reports and replies going in through onReply, and the lines
 * moveTo sends out through the global serial link. loadArm writes machine files into a temporary
 * folder and loads an arm from them, while a LinkWatch records what is sent and feeds replies
 * back. The link runs in virtual-robot mode, so a line it sends is answered before moveTo returns.
 * g_QSerial, g_SysConfig and the first-status flag outlive a single test, so a test that depends
 * on changing one sets it up or puts it back itself.
 */
#include "core/machineregistry.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "core/textcodec.h"
#include "core/xsysconfig.h"
#include "tests/support/tempappdir.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <climits>
#include <memory>

namespace {

// Even tests that ignore the link table need a valid base file, because the arm reads
// Cartesian.xml only after Base.xml has loaded.
const QByteArray kSixAxisBase = "<robot><param>"
                                "<p alpha='0' a='0' d='127' theta='0'/>"
                                "<p alpha='-90' a='29.69' d='0' theta='-90'/>"
                                "<p alpha='0' a='108' d='0' theta='0'/>"
                                "<p alpha='-90' a='20' d='168.98' theta='0'/>"
                                "<p alpha='90' a='0' d='0' theta='0'/>"
                                "<p alpha='-90' a='0' d='-24.28' theta='0'/>"
                                "</param></robot>";

// Drawing x goes to arm Y and drawing y to arm X, with offsets, so a mix-up of rows and
// columns shows in the line.
const QByteArray kSwappedDrawing
    = "<panel><drawing a11='0' a12='1' a13='0' a14='100'"
      " a21='1' a22='0' a23='0' a24='-5' a31='0' a32='0' a33='1' a34='20'>"
      "<up-code>M20 G90 G00 X%0.2f Y%0.2f Z%0.2f</up-code>"
      "<down-code>M20 G90 G01 X%0.2f Y%0.2f Z%0.2f</down-code>"
      "<pen-up>12</pen-up><before-up>M3S0</before-up><after-down/>"
      "</drawing></panel>";

// Matrix entries left out read as 0, so the diagonal and the height offset are enough: the point
// (150, 50, 0) becomes (150, 50, 150).
const QByteArray kJointDrawing = "<panel><drawing a11='1' a22='1' a33='1' a34='150'>"
                                 "<up-code>M21 G90 G00 X%0.2f Y%0.2f Z%0.2f</up-code>"
                                 "<down-code>M21 G90 G01 X%0.2f Y%0.2f Z%0.2f</down-code>"
                                 "<pen-up>10</pen-up></drawing></panel>";

// The values every status test starts from.
const QString kBaseline = "<Idle,J:1,2,3,4,5,6,7,P:11,12,13,14,15,16,I:1,O:2,M:0>";

// Keeps the baseline values, so a test can vary just the state word or the run-mode field. Neither
// argument may contain a comma, or the report no longer has 17 fields.
QString reportWith(const QString& stateWord, const QString& modeField = "M:0")
{
    return "<" + stateWord + ",J:1,2,3,4,5,6,7,P:11,12,13,14,15,16,I:1,O:2," + modeField + ">";
}

// A null QByteArray means the file is not written at all, which is how tests get a missing file.
// The result of load() is not checked here, since some tests need an arm whose load failed.
std::unique_ptr<QArm6> loadArm(const TempAppDir& app, const QString& folder, const QByteArray& base,
    const QByteArray& cartesian)
{
    if (!base.isNull())
        app.writeFile("res/" + folder + "/Base.xml", base);
    if (!cartesian.isNull())
        app.writeFile("res/" + folder + "/Cartesian.xml", cartesian);
    auto arm = std::make_unique<QArm6>();
    arm->setConfig(folder);
    arm->load();
    return arm;
}

// Watches the link the way the command page does: records every sent line and hands every
// received line, trimmed, to the arm.
class LinkWatch : public QObject {
public:
    // Without an arm, replies are dropped and the arm's state stays as the test set it. With one,
    // the arm must outlive this object; the tests create it first, so the watcher is destroyed
    // before it. Passing this as the connection's context ends the connection with the watcher.
    explicit LinkWatch(QArm6* arm = nullptr)
    {
        connect(&g_QSerial, &QSerial::sigMessage, this, [this, arm](int type, const QString& text) {
            if (type == SerialSent)
                sent << text;
            else if (type == SerialReceived && arm)
                arm->onReply(text.trimmed());
        });
    }
    QStringList sent;
};

QVector<float> joints(const QArm6& arm)
{
    QVector<float> v;
    for (int i = 0; i < 7; ++i)
        v << arm.joint(i);
    return v;
}

QVector<float> cartesians(const QArm6& arm)
{
    QVector<float> v;
    for (int i = 0; i < 6; ++i)
        v << arm.cartesian(i);
    return v;
}

QVector<int> ios(const QArm6& arm) { return { arm.ioValue(0), arm.ioValue(1) }; }

// Sets the machine family that decides the order of the rotation fields. It returns void because
// QVERIFY leaves by a plain return, so a failed load ends this helper but not the calling test.
// The setting is global and stays for later tests.
void useFamily(const TempAppDir& app, int family)
{
    app.writeFile("res/config.xml",
        "<config><kelvraarc>" + QByteArray::number(family) + "</kelvraarc></config>");
    QVERIFY(g_SysConfig.load());
}

}

class TestArm6 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Virtual-robot mode: every sent line is echoed and answered with a made-up "ok".
        g_QSerial.startModbus("127.0.0.1", 0, 1, 1, 1, 1);
        QCOMPARE(g_QSerial.linkMode(), 1);
    }

    void cleanupTestCase() { g_QSerial.shutdown(); }

    // The result is 2 for a report whose values were taken, 1 for a bracketed line with the wrong
    // number of fields, and 0 for a line not taken as a report. The 17 fields are the state word,
    // seven joints, six positions, two I/O values and the run mode. The first joint, the first
    // position, both I/O values and the mode carry a label with a colon.
    void statusReportValues_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("result");
        QTest::addColumn<QVector<float>>("joints");
        QTest::addColumn<QVector<float>>("cartesian");
        QTest::addColumn<QVector<int>>("io");

        const QVector<float> baseJoints { 1, 2, 3, 4, 5, 6, 7 };
        const QVector<float> baseCart { 11, 12, 13, 14, 15, 16 };
        const QVector<int> baseIo { 1, 2 };

        QTest::newRow("17 fields are taken")
            << "<Idle,Angle:10.5,-20,30,40,50,60,70,Cart:198.67,0.5,230.72,-1,2,-3,IN:1,OUT:0,Mode:"
               "0>"
            << 2 << QVector<float> { 10.5f, -20, 30, 40, 50, 60, 70 }
            << QVector<float> { 198.67f, 0.5f, 230.72f, -1, 2, -3 } << QVector<int> { 1, 0 };
        QTest::newRow("16 fields change nothing") << "<Idle,J:9,9,9,9,9,9,9,P:9,9,9,9,9,9,I:9,O:9>"
                                                  << 1 << baseJoints << baseCart << baseIo;
        QTest::newRow("18 fields change nothing")
            << "<Idle,J:9,9,9,9,9,9,9,P:9,9,9,9,9,9,I:9,O:9,M:0,9>" << 1 << baseJoints << baseCart
            << baseIo;
        QTest::newRow("empty brackets") << "<>" << 1 << baseJoints << baseCart << baseIo;
        QTest::newRow("homing report is not taken")
            << "<Home,J:9,9,9,9,9,9,9,P:9,9,9,9,9,9,I:9,O:9,M:0>" << 0 << baseJoints << baseCart
            << baseIo;
        QTest::newRow("unclosed report is not taken")
            << "<Idle,J:9,9,9,9,9,9,9,P:9,9,9,9,9,9,I:9,O:9,M:0" << 0 << baseJoints << baseCart
            << baseIo;
        // A labelled field is read after its colon. With no colon it is left alone, so joint 0
        // stays 1 and position 0 stays 11, while the unlabelled fields after them become 9.
        QTest::newRow("labels without colon keep their values")
            << "<Idle,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,M0>" << 2
            << QVector<float> { 1, 9, 9, 9, 9, 9, 9 } << QVector<float> { 11, 9, 9, 9, 9, 9 }
            << baseIo;
        // The number is the text between the first and the second colon: J:5:7 gives 5.
        QTest::newRow("a further colon ends the number")
            << "<Idle,J:5:7,2,3,4,5,6,7,P:6:1,12,13,14,15,16,I:3:4,O:1:2,M:0:1>" << 2
            << QVector<float> { 5, 2, 3, 4, 5, 6, 7 } << QVector<float> { 6, 12, 13, 14, 15, 16 }
            << QVector<int> { 3, 1 };
        QTest::newRow("second I/O field alone")
            << "<Idle,J:1,2,3,4,5,6,7,P:11,12,13,14,15,16,I,O:7,M:0>" << 2 << baseJoints << baseCart
            << QVector<int> { 1, 7 };
        // A value too large for a float, such as 1e50 or -1e39, reads 0 like unreadable text. 1e20
        // does fit a float and is then limited to INT_MAX as an int, while -7.9 is truncated to
        // -7.
        QTest::newRow("unreadable, huge and not-a-number values read 0")
            << "<Idle,J:abc,x,,1e50,nan,inf,-1e39,P:--1,12,13,1.5.5,15,16,I:1e20,O:-7.9,M:0>" << 2
            << QVector<float> { 0, 0, 0, 0, 0, 0, 0 } << QVector<float> { 0, 12, 13, 0, 15, 16 }
            << QVector<int> { INT_MAX, -7 };
        // The line has to be split with its empty parts kept. Dropping them would leave 6 fields
        // instead of 17, and the report would be rejected.
        QTest::newRow("empty fields count")
            << "<Idle,J:,,,,,,,P:,,,,,,I:,O:,M:0>" << 2 << QVector<float>(7, 0.0f)
            << QVector<float>(6, 0.0f) << QVector<int> { 0, 0 };
        QTest::newRow("not a report") << "Info: J:9,9" << 0 << baseJoints << baseCart << baseIo;
    }

    void statusReportValues()
    {
        QFETCH(QString, line);
        QFETCH(int, result);
        TempAppDir app;
        QArm6 arm;
        QCOMPARE(arm.onReply(kBaseline), 2);

        QCOMPARE(arm.onReply(line), result);
        QTEST(joints(arm), "joints");
        QTEST(cartesians(arm), "cartesian");
        QTEST(ios(arm), "io");
        QCOMPARE(arm.joint(7), 0.0f);
        QCOMPARE(arm.joint(-1), 0.0f);
        QCOMPARE(arm.cartesian(6), 0.0f);
        QCOMPARE(arm.ioValue(2), 0);
    }

    // The mode is read as a number and then truncated, so 1.9 means 1 and -0.5 means 0. Unreadable
    // text reads 0 and so selects joint mode, but a readable number that gives neither 0 nor 1
    // leaves the mode as it was.
    void runModeFromTheLastField_data()
    {
        QTest::addColumn<int>("initialMode");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("expectedMode");

        QTest::newRow("1.9 truncates to 1") << 0 << "M:1.9" << 1;
        QTest::newRow("2 is no mode") << 0 << "M:2" << 0;
        QTest::newRow("2 keeps Cartesian") << 1 << "M:2" << 1;
        QTest::newRow("0 switches to joint") << 1 << "M:0" << 0;
        QTest::newRow("-0.5 truncates to 0") << 1 << "M:-0.5" << 0;
        QTest::newRow("huge number changes nothing") << 0 << "M:1e30" << 0;
        QTest::newRow("no colon keeps the mode") << 1 << "M1" << 1;
        QTest::newRow("unreadable reads 0") << 1 << "M:abc" << 0;
        QTest::newRow("further colon ends the number") << 0 << "M:1:0" << 1;
    }

    void runModeFromTheLastField()
    {
        QFETCH(int, initialMode);
        QFETCH(QString, field);
        QFETCH(int, expectedMode);
        QArm6 arm;
        arm.SwitchRunMode(initialMode);
        QSignalSpy spy(&arm, &QArm::changeMode);

        QCOMPARE(arm.onReply(reportWith("Idle", field)), 2);
        QCOMPARE(arm.getRunMode(), expectedMode);
        QCOMPARE(spy.count(), expectedMode == initialMode ? 0 : 1);
    }

    // The states are 0 idle, 1 command sent, 2 running and 3 move sent. An ok takes 1 to 2, but 3
    // straight to 0. A report that is taken ends 3 whatever its state word, ends 2 only if that
    // word is Idle, and leaves 1 alone, as the ok is still to come. The unknown states 5 and 7
    // fall back to 0.
    void stateRule_data()
    {
        QTest::addColumn<int>("initialState");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("expectedState");

        QTest::newRow("command sent, ok: running") << 1 << "ok" << 2;
        QTest::newRow("command sent, idle report: unchanged") << 1 << reportWith("Idle") << 1;
        QTest::newRow("running, ok: unchanged") << 2 << "ok" << 2;
        QTest::newRow("running, idle report: idle") << 2 << reportWith("Idle") << 0;
        QTest::newRow("running, run report: unchanged") << 2 << reportWith("Run") << 2;
        QTest::newRow("running, state word is case-sensitive") << 2 << reportWith("idle") << 2;
        QTest::newRow("move sent, ok: idle") << 3 << "ok" << 0;
        QTest::newRow("move sent, ok inside a line: idle") << 3 << "  ok\r" << 0;
        QTest::newRow("move sent, any report: idle") << 3 << reportWith("Run") << 0;
        QTest::newRow("move sent, 16 fields: unchanged")
            << 3 << "<Idle,J:9,9,9,9,9,9,9,P:9,9,9,9,9,9,I:9,O:9>" << 3;
        QTest::newRow("move sent, homing report: unchanged") << 3 << reportWith("Home") << 3;
        QTest::newRow("idle, run report: idle") << 0 << reportWith("Run") << 0;
        QTest::newRow("unknown state, ok: idle") << 5 << "ok" << 0;
        QTest::newRow("unknown state, report: idle") << 7 << reportWith("Alarm") << 0;
    }

    void stateRule()
    {
        QFETCH(int, initialState);
        QFETCH(QString, line);
        QFETCH(int, expectedState);
        QArm6 arm;
        arm.SwitchState(initialState);
        arm.onReply(line);
        QCOMPARE(arm.getState(), expectedState);
    }

    // Receivers of both signals still see the previous report's values, state first.
    void signalsPrecedeTheNewValues()
    {
        QArm6 arm;
        QCOMPARE(arm.onReply(kBaseline), 2);
        arm.SwitchState(ArmRunning);
        QStringList seen;
        connect(&arm, &QArm::stateChanged, this, [&](int from, int to) {
            seen << QString("state %1->%2 j0=%3").arg(from).arg(to).arg(arm.joint(0));
        });
        connect(&arm, &QArm::changeMode, this, [&](int from, int to) {
            seen << QString("mode %1->%2 x=%3").arg(from).arg(to).arg(arm.cartesian(0));
        });

        QCOMPARE(arm.onReply("<Idle,J:50,2,3,4,5,6,7,P:99,12,13,14,15,16,I:1,O:2,M:1>"), 2);
        QCOMPARE(seen, QStringList({ "state 2->0 j0=1", "mode 0->1 x=11" }));
        QCOMPARE(arm.joint(0), 50.0f);
        QCOMPARE(arm.cartesian(0), 99.0f);
    }

    // Family 4 exchanges the first and third rotation fields, so 14, 15, 16 are stored as 16, 15,
    // 14; family 6 keeps the order of the line. Family 6 is loaded last, so the global setting is
    // not left at 4 for the tests that follow.
    void fourAxisArmSwapsTheRotationFields()
    {
        TempAppDir app;
        const QString line = "<Idle,J:1,2,3,4,5,6,7,P:11,12,13,14,15,16,I:1,O:2,M:0>";
        QArm6 arm;
        useFamily(app, 4);
        arm.onReply(line);
        const QVector<float> fourAxis = cartesians(arm);
        useFamily(app, 6);
        arm.onReply(line);
        QCOMPARE(fourAxis, QVector<float>({ 11, 12, 13, 16, 15, 14 }));
        QCOMPARE(cartesians(arm), QVector<float>({ 11, 12, 13, 14, 15, 16 }));
    }

    void firstStatusPositionIsTakenOncePerRun()
    {
        // The flag is static and an earlier test's report may have used it up, so the test sets it
        // itself.
        QArm6::setFirstStatusPending(true);
        QArm6 arm;
        arm.onReply("<Alarm,J:0,0,0,0,0,0,0>"); // too few ":" parts: not taken, still pending
        QVERIFY(QArm6::isFirstStatusPending());
        arm.onReply("<Alarm,J:1,2,3,4,5,6,7,P: 198.5 ,0, 230.25 ,0,0,0,I:0,O:0,M:0>");
        QVERIFY(!QArm6::isFirstStatusPending());
        QCOMPARE(arm.getHomeX(), 198.5f);
        QCOMPARE(arm.getHomeY(), 0.0f);
        QCOMPARE(arm.getHomeZ(), 230.25f);

        arm.onReply("<Idle,J:1,2,3,4,5,6,7,P:50,60,70,0,0,0,I:0,O:0,M:0>");
        QCOMPARE(arm.getHomeX(), 198.5f);
        QCOMPARE(arm.getHomeY(), 0.0f);
        QCOMPARE(arm.getHomeZ(), 230.25f);

        // The flag belongs to the program, not to one arm.
        QArm6 other;
        other.onReply("<Idle,J:1,2,3,4,5,6,7,P:50,60,70,0,0,0,I:0,O:0,M:0>");
        QCOMPARE(other.getHomeX(), 0.0f);
    }

    void robotBannerAsksForTheStatus()
    {
        QArm6 arm;
        // The watcher gets no arm, so the virtual robot's answer to the query is not fed back. The
        // banner is no report, hence the 0, yet it makes the arm send the query by itself.
        LinkWatch link;
        QCOMPARE(arm.onReply("Pelmor Robot ready"), 0);
        QCOMPARE(link.sent, QStringList({ "?" }));
    }

    // Kinds 1 and 3 fill the up-code; kinds 2 and 4 fill the down-code and get the feed appended.
    void moveLines_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<float>("z");
        QTest::addColumn<QString>("expected");

        // The swapped matrix turns (10, 30) into X = 30 + 100 = 130 and Y = 10 - 5 = 5. The z of 5
        // is not sent as such: the pen-up height 12 replaces it, and 12 + 20 gives 32.
        QTest::newRow("lift: pen-up height, no feed")
            << "cart" << 1 << 1 << 10.f << 30.f << 5.f << "M20 G90 G00 X130.00 Y5.00 Z32.00";
        QTest::newRow("pen down: feed appended")
            << "cart" << 1 << 2 << 10.f << 30.f << 0.f << "M20 G90 G01 X130.00 Y5.00 Z20.00 F500";
        // A z of 0 is not raised to the pen-up height, even for a pen-up kind, so Z is the bare
        // offset 20.
        QTest::newRow("pen-up travel at z 0: no feed")
            << "cart" << 1 << 3 << 10.f << 30.f << 0.f << "M20 G90 G00 X130.00 Y5.00 Z20.00";
        QTest::newRow("draw: feed appended")
            << "cart" << 1 << 4 << -2.5f << 1.f << 0.f << "M20 G90 G01 X101.00 Y-7.50 Z20.00 F500";
        QTest::newRow("z below 0 is kept")
            << "cart" << 1 << 4 << 10.f << 30.f << -3.f << "M20 G90 G01 X130.00 Y5.00 Z17.00 F500";
        // In joint mode the three numbers are angles in degrees. Joint 1 is atan2(50, 150) =
        // 18.43. Y is joint 2 plus 90, so -1.07 stands for a joint 2 of -91.07.
        QTest::newRow("joint mode: joints 1, 2 (+90) and 3")
            << "joint" << 0 << 4 << 150.f << 50.f << 0.f << "M21 G90 G01 X18.43 Y-1.07 Z47.77 F500";
        QTest::newRow("joint mode lift")
            << "joint" << 0 << 1 << 150.f << 50.f << 0.f << "M21 G90 G00 X18.43 Y-1.07 Z47.77";
        QTest::newRow("joint mode pen down")
            << "joint" << 0 << 2 << 150.f << 50.f << 0.f << "M21 G90 G01 X18.43 Y-1.07 Z47.77 F500";
        QTest::newRow("joint mode pen-up travel")
            << "joint" << 0 << 3 << 150.f << 50.f << 0.f << "M21 G90 G00 X18.43 Y-1.07 Z47.77";
        QTest::newRow("joint mode out of reach: markers go out as they come")
            << "joint" << 0 << 3 << 1000.f << 0.f << 0.f << "M21 G90 G00 X0.00 Y1090.00 Z1000.00";
    }

    void moveLines()
    {
        QFETCH(QString, folder);
        QFETCH(int, mode);
        QFETCH(int, kind);
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(float, z);
        QFETCH(QString, expected);
        TempAppDir app;
        auto arm = loadArm(
            app, folder, kSixAxisBase, folder == "cart" ? kSwappedDrawing : kJointDrawing);
        arm->SwitchRunMode(mode);
        LinkWatch link(arm.get());

        QVERIFY(arm->moveTo(x, y, z, kind));
        QCOMPARE(link.sent, QStringList({ expected }));
    }

    // The made-up "ok" of the virtual robot arrives inside the send and must end the move,
    // or a drawing run would wait forever.
    void virtualRobotReplyEndsEachMove()
    {
        TempAppDir app;
        auto arm = loadArm(app, "cart", kSixAxisBase, kSwappedDrawing);
        arm->SwitchRunMode(ArmCartesianMode);
        LinkWatch link(arm.get());
        QSignalSpy spy(arm.get(), &QArm::stateChanged);

        QVERIFY(arm->moveTo(0, 0, 0, PenDown));
        QCOMPARE(arm->getState(), int(ArmIdle));
        QVERIFY(arm->moveTo(1, 0, 0, PenDownDraw));
        QCOMPARE(link.sent.size(), 2);
        // Two moves give four changes, 0 to 3 and 3 to 0 each time. The state must become 3 before
        // the line goes out: set afterwards, it would overwrite the idle state the ok had just
        // brought, and the second moveTo would be refused.
        QCOMPARE(spy.count(), 4);
        QCOMPARE(spy.at(0), QVariantList({ 0, 3 }));
        QCOMPARE(spy.at(1), QVariantList({ 3, 0 }));
    }

    void closedPortStillMarksTheMoveSent()
    {
        TempAppDir app;
        auto arm = loadArm(app, "cart", kSixAxisBase, kSwappedDrawing);
        LinkWatch link(arm.get());
        // The results go into locals and the link is started again before the first check, because
        // a failing QVERIFY returns at once and would leave the later tests with a link that sends
        // nothing.
        g_QSerial.startModbus("127.0.0.1", 0, 1, 0, 1, 1);
        const bool accepted = arm->moveTo(0, 0, 0, PenDownDraw);
        const int state = arm->getState();
        g_QSerial.startModbus("127.0.0.1", 0, 1, 1, 1, 1);

        QVERIFY(accepted);
        QCOMPARE(state, int(ArmMoveSent));
        QVERIFY(link.sent.isEmpty());
        QVERIFY(!arm->moveTo(0, 0, 0, PenDownDraw));
        arm->onReply("ok");
        QCOMPARE(arm->getState(), int(ArmIdle));
    }

    void busyArmRefusesMoves_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("command sent") << 1;
        QTest::newRow("running") << 2;
        QTest::newRow("move sent") << 3;
    }

    void busyArmRefusesMoves()
    {
        QFETCH(int, state);
        TempAppDir app;
        auto arm = loadArm(app, "cart", kSixAxisBase, kSwappedDrawing);
        arm->SwitchState(state);
        LinkWatch link;
        QVERIFY(!arm->moveTo(1, 2, 0, PenDownDraw));
        QVERIFY(link.sent.isEmpty());
        QCOMPARE(arm->getState(), state);
    }

    void penHeightAndFeedApplyToLaterMoves()
    {
        TempAppDir app;
        auto arm = loadArm(app, "cart", kSixAxisBase, kSwappedDrawing);
        arm->SwitchRunMode(ArmCartesianMode);
        LinkWatch link(arm.get());
        arm->setDrawOffsetZ(-7.5f);
        arm->setFeed(1200);
        QVERIFY(arm->moveTo(10, 30, 0, PenDownDraw));
        QVERIFY(arm->moveTo(10, 30, 5, PenLift));
        // The new offset replaces the file's 20 instead of adding to it: drawing gives 0 - 7.5 =
        // -7.50 and the lift 12 - 7.5 = 4.50. The feed shows on the down line alone.
        QCOMPARE(link.sent,
            QStringList(
                { "M20 G90 G01 X130.00 Y5.00 Z-7.50 F1200", "M20 G90 G00 X130.00 Y5.00 Z4.50" }));
    }

    void drawingElementIsRead()
    {
        TempAppDir app;
        auto arm = loadArm(app, "cart", kSixAxisBase, kSwappedDrawing);
        QCOMPARE(arm->penUpHeight(), 12.0f);
        QCOMPARE(arm->beforeUp(), QString("M3S0"));
        QCOMPARE(arm->afterDown(), QString());
        // The file names no feed, so this is the default.
        QCOMPARE(arm->feed(), 500);
    }

    void drawingWithoutAttributesMapsEveryPointToTheOrigin()
    {
        TempAppDir app;
        // With no attributes each matrix entry reads 0, so (25, -40) lands on (0, 0). That differs
        // from a missing Cartesian.xml, which leaves the transform as the identity.
        auto arm = loadArm(app, "bare", kSixAxisBase,
            "<panel><drawing><down-code>G01 X%0.2f Y%0.2f Z%0.2f</down-code>"
            "</drawing></panel>");
        arm->SwitchRunMode(ArmCartesianMode);
        LinkWatch link(arm.get());
        QVERIFY(arm->moveTo(25, -40, 0, PenDownDraw));
        QCOMPARE(link.sent, QStringList({ "G01 X0.00 Y0.00 Z0.00 F500" }));
    }

    void missingDrawingGivesEmptyTemplates()
    {
        TempAppDir app;
        auto arm = loadArm(app, "nodraw", kSixAxisBase, QByteArray());
        arm->SwitchRunMode(ArmCartesianMode);
        LinkWatch link(arm.get());

        // An empty pen-up line is refused by the link, so no "ok" comes back.
        QVERIFY(arm->moveTo(1, 2, 5, PenUpTravel));
        QCOMPARE(arm->getState(), int(ArmMoveSent));
        QVERIFY(link.sent.isEmpty());
        arm->SwitchState(ArmIdle);
        QVERIFY(arm->moveTo(1, 2, 0, PenDownDraw));
        // The feed is appended even to an empty down-code. The line is then no longer empty, so
        // the link sends it.
        QCOMPARE(link.sent, QStringList({ " F500" }));
        const CVec3 p = applyDrawingTransform(arm->drawTransform(), CVec3(1, 2, 3));
        QCOMPARE(p.x, 1.0f);
        QCOMPARE(p.y, 2.0f);
        QCOMPARE(p.z, 3.0f);
    }

    void drawingIsNotReadWhenBaseFails()
    {
        TempAppDir app;
        // Cartesian.xml is there and valid, but loading stops at the missing Base.xml, so the
        // templates stay empty and the pen-up height stays 0.
        auto arm = loadArm(app, "nobase", QByteArray(), kSwappedDrawing);
        QVERIFY(arm->dhParams().isEmpty());
        QVERIFY(arm->upCode().isEmpty());
        QCOMPARE(arm->penUpHeight(), 0.0f);
    }

    // A template may hold up to three floating-point conversions, one each for x, y and z, filled
    // in that order: a lone Z%0.1f therefore prints the first number, 1.5. Conversions such as %s,
    // %d and %n, or a star width, would take an argument of another type, and %Lf expects a long
    // double. A refused template is filled as an empty string.
    void moveTemplates_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("filled"); // with 1.5, -2, 3

        QTest::newRow("plain") << "X%0.2f Y%0.2f Z%0.2f" << true << "X1.50 Y-2.00 Z3.00";
        QTest::newRow("percent sign") << "%%X%.1f" << true << "%X1.5";
        QTest::newRow("flags, width, l") << "%+08.3lf|%e|%g" << true << "+001.500|-2.000000e+00|3";
        QTest::newRow("fewer numbers") << "G01 Z%0.1f" << true << "G01 Z1.5";
        QTest::newRow("no conversion") << "M3S0" << true << "M3S0";
        QTest::newRow("string conversion") << "X%s" << false << "";
        QTest::newRow("integer conversion") << "X%d" << false << "";
        QTest::newRow("write-back conversion") << "X%n" << false << "";
        QTest::newRow("four numbers") << "%f %f %f %f" << false << "";
        QTest::newRow("star width") << "%*f" << false << "";
        QTest::newRow("huge width") << "%99999f" << false << "";
        QTest::newRow("long double") << "%Lf" << false << "";
        QTest::newRow("trailing percent") << "X%" << false << "";
    }

    void moveTemplates()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, valid);
        QFETCH(QString, filled);
        QCOMPARE(isValidMoveTemplate(pattern), valid);
        QCOMPARE(formatMoveTemplate(pattern, 1.5, -2, 3), filled);
    }

    // The shipped machine files must give lines the firmware takes: pen-up moves as rapid
    // moves without a feed, pen-down moves as linear moves with one.
    void shippedMachinesBuildFirmwareLines()
    {
        TempAppDir app(TempAppDir::ShippedResources);
        MachineRegistry registry;
        registry.load();
        // The anchors make each pattern cover the whole line, so an up line with a feed or a down
        // line without one does not match.
        const QRegularExpression upLine(
            "^M20 G90 G00 X-?\\d+\\.\\d\\d Y-?\\d+\\.\\d\\d Z-?\\d+\\.\\d\\d$");
        const QRegularExpression downLine(
            "^M20 G90 G01 X-?\\d+\\.\\d\\d Y-?\\d+\\.\\d\\d Z-?\\d+\\.\\d\\d F500$");
        for (const QString name : { "Kelvary", "Q6", "Brix3" }) {
            QArm6* arm = dynamic_cast<QArm6*>(registry.findMachine(name));
            QVERIFY2(arm, qPrintable(name));
            arm->SwitchRunMode(ArmCartesianMode);
            // A new watcher for each machine starts with an empty list. It also hands the ok back
            // to the arm; without that the second moveTo would be refused.
            LinkWatch link(arm);
            QVERIFY(arm->moveTo(200, 10, 5, PenUpTravel));
            QVERIFY(arm->moveTo(200, 10, 0, PenDown));
            QVERIFY(arm->moveTo(210, -10, 0, PenDownDraw));
            QVERIFY(arm->moveTo(210, -10, 5, PenLift));
            QCOMPARE(link.sent.size(), 4);
            for (int i : { 0, 3 })
                QVERIFY2(upLine.match(link.sent.at(i)).hasMatch(), qPrintable(link.sent.at(i)));
            for (int i : { 1, 2 })
                QVERIFY2(downLine.match(link.sent.at(i)).hasMatch(), qPrintable(link.sent.at(i)));
            // The drawing page hands over arm coordinates: X and Y pass unchanged, the pen
            // lifts above the paper.
            QVERIFY2(link.sent.at(1).startsWith("M20 G90 G01 X200.00 Y10.00 Z"),
                qPrintable(link.sent.at(1)));
            QVERIFY(arm->penUpHeight() > 0);
        }
    }

    void unsafeTemplateIsRefusedWithALogLine()
    {
        TempAppDir app;
        auto arm = loadArm(app, "bad", kSixAxisBase,
            "<panel><drawing a11='1' a22='1' a33='1'>"
            "<up-code>G00 X%s%n</up-code>"
            "<down-code>G01 X%0.2f Y%0.2f Z%0.2f</down-code>"
            "</drawing></panel>");
        // The two templates are judged separately: the up-code is refused and left empty while the
        // valid down-code is kept. The log line quotes the refused text.
        QVERIFY(arm->upCode().isEmpty());
        QCOMPARE(arm->downCode(), QString("G01 X%0.2f Y%0.2f Z%0.2f"));
        const QString log = fromGbk(app.readFile("data/error.log"));
        QVERIFY2(
            log.contains("drawing template refused") && log.contains("G00 X%s%n"), qPrintable(log));
    }
};

QTEST_GUILESS_MAIN(TestArm6)
#include "tst_arm6.moc"
