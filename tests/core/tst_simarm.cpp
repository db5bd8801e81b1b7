// The simulated arm that rovana-devsim offers: move lines and the status reports that follow,
// on the six-, four- and three-axis models, with the time stepped by the test.
#include <QtTest>

#include "tests/support/simarm.h"

#include <cmath>

namespace {

using Lines = QList<QByteArray>;
using Values = QList<double>;

// The report's fields, read the way the program reads them.
struct Report {
    QByteArray state;
    double joints[7] = {}; // J1..J6, rail
    double cartesian[6] = {};
    int io[2] = {};
    int mode = -1;
};

double after(const QByteArray& field) { return field.mid(field.indexOf(':') + 1).toDouble(); }

Report parse(const SimStatus& status)
{
    const QByteArray line = status.report();
    const QList<QByteArray> f = line.mid(1, line.size() - 2).split(',');
    Report r;
    if (f.size() != 17)
        return r;
    r.state = f.at(0);
    // J4, J5, J6, rail, J1, J2, J3: the fields the command page writes into the jog panel.
    const int slot[7] = { 3, 4, 5, 6, 0, 1, 2 };
    for (int i = 0; i < 7; ++i)
        r.joints[slot[i]] = after(f.at(1 + i));
    for (int i = 0; i < 6; ++i)
        r.cartesian[i] = after(f.at(8 + i));
    r.io[0] = int(after(f.at(14)));
    r.io[1] = int(after(f.at(15)));
    r.mode = int(after(f.at(16)));
    return r;
}

SimDevice::Model modelOf(const QString& name)
{
    SimDevice::Model model = SimDevice::Kelvary;
    SimDevice::modelFromName(name, &model);
    return model;
}

QString describe(const Report& r)
{
    QStringList j;
    for (double v : r.joints)
        j << QString::number(v, 'f', 2);
    return QString::fromLatin1(r.state) + " J " + j.join(' ') + " mode "
        + QString::number(r.mode);
}

} // namespace

class TestSimArm : public QObject {
    Q_OBJECT

    SimArm m_arm;
    qint64 m_now = 0;

    bool load(const QString& model)
    {
        int axes = 0;
        const QString dir = SimArm::shippedMachineDir(modelOf(model), &axes);
        m_now = 0;
        return m_arm.load(dir, axes);
    }
    // Sends a line at the current time and answers the device's reply text.
    QByteArray send(const QByteArray& line)
    {
        SimReply reply;
        if (!m_arm.handle(line, m_now, &reply))
            return "(not a motion line)";
        return reply.chunks.join();
    }
    Report report() const { return parse(m_arm.status(m_now)); }

private slots:
    void moveLinesAndTheReportsThatFollow_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<Values>("joints"); // J1..J6, rail
        QTest::addColumn<int>("mode");
        QTest::newRow("six: jog J1") << "Kelvary"
                                     << Lines { "M21 G90 G00 X5.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00" }
                                     << Values { 5, 0, 0, 0, 0, 0, 0 } << 0;
        QTest::newRow("six: all joints") << "Kelvary"
                                         << Lines { "M21 G90 G01 X10 Y-20 Z30 A-40 B50 C-60 F1000" }
                                         << Values { 10, -20, 30, -40, 50, -60, 0 } << 0;
        QTest::newRow("six: relative twice") << "Kelvary"
                                             << Lines { "M21 G91 G00 X5 F2000", "M21 G91 G00 X5 F2000" }
                                             << Values { 10, 0, 0, 0, 0, 0, 0 } << 0;
        QTest::newRow("six: stops at the limits") << "Kelvary"
                                                  << Lines { "M21 G90 G00 X400 Y-95 F2000" }
                                                  << Values { 170, -90, 0, 0, 0, 0, 0 } << 0;
        QTest::newRow("mode line alone") << "Kelvary" << Lines { "M20" }
                                         << Values { 0, 0, 0, 0, 0, 0, 0 } << 1;
        QTest::newRow("rail absolute, relative, bare")
            << "Kelvary" << Lines { "G90 G00 D100 F2000", "G91 G01 D-10 F2000", "G90 G00 D30 F2000", "D50 F2000" }
            << Values { 0, 0, 0, 0, 0, 0, 50 } << 0;
        QTest::newRow("four: joints") << "Q6" << Lines { "M21 G90 G00 X10 Y20 Z30 A40 F2000" }
                                      << Values { 10, 20, 30, 40, 0, 0, 0 } << 0;
        QTest::newRow("four: limits of its own file")
            << "Q6" << Lines { "M21 G90 G00 X150 Y-50 Z95 F2000" }
            << Values { 135, -10, 90, 0, 0, 0, 0 } << 0;
        QTest::newRow("three: joints, no fourth axis")
            << "Brix3" << Lines { "M21 G90 G00 X-30 Y40 Z50 A60 F2000" }
            << Values { -30, 40, 50, 0, 0, 0, 0 } << 0;
    }
    void moveLinesAndTheReportsThatFollow()
    {
        QFETCH(QString, model);
        QFETCH(Lines, lines);
        QFETCH(Values, joints);
        QFETCH(int, mode);
        QVERIFY2(load(model), qPrintable(m_arm.errorString()));
        for (const QByteArray& line : lines) {
            QCOMPARE(send(line), QByteArray("ok\r\n"));
            m_now += 60000; // every move is over a minute later
        }
        const Report r = report();
        QCOMPARE(r.state, QByteArray("Idle"));
        QCOMPARE(r.mode, mode);
        for (int i = 0; i < 7; ++i)
            QVERIFY2(std::fabs(r.joints[i] - joints.at(i)) < 0.01, qPrintable(describe(r)));
    }

    void aMoveRunsForItsDistanceOverTheFeed()
    {
        QVERIFY(load("Kelvary"));
        // 30 degrees at 600 per minute: three seconds.
        send("M21 G90 G00 X30 F600");
        m_now = 1500;
        Report r = report();
        QCOMPARE(r.state, QByteArray("Run"));
        QVERIFY2(std::fabs(r.joints[0] - 15) < 0.1, qPrintable(describe(r)));
        m_now = 2990;
        QCOMPARE(report().state, QByteArray("Run"));
        m_now = 3001;
        r = report();
        QCOMPARE(r.state, QByteArray("Idle"));
        QCOMPARE(r.joints[0], 30.0);
    }

    void cartesianMovesComeBackToTheirJoints_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("jointLine");
        QTest::newRow("six") << "Kelvary" << QByteArray("M21 G90 G00 X20 Y-15 Z25 A10 B-30 C15 F2000");
        QTest::newRow("four") << "Q6" << QByteArray("M21 G90 G00 X20 Y30 Z40 A15 F2000");
        QTest::newRow("three") << "Brix3" << QByteArray("M21 G90 G00 X-20 Y30 Z40 F2000");
    }
    void cartesianMovesComeBackToTheirJoints()
    {
        // A joint move gives the Cartesian pose (forward); moving away and then to that pose in
        // Cartesian mode (inverse) puts the joints back.
        QFETCH(QString, model);
        QFETCH(QByteArray, jointLine);
        QVERIFY(load(model));
        send(jointLine);
        m_now += 60000;
        const Report target = report();
        send("M21 G90 G00 X0 Y0 Z0 A0 B0 C0 F2000");
        m_now += 60000;
        QByteArray line = "M20 G90 G01";
        const char words[6] = { 'X', 'Y', 'Z', 'A', 'B', 'C' };
        for (int i = 0; i < 6; ++i)
            line += ' ' + QByteArray(1, words[i]) + QByteArray::number(target.cartesian[i], 'f', 4);
        if (model == "Q6") // its rotation travels in the last field, its line says A
            line = "M20 G90 G01 X" + QByteArray::number(target.cartesian[0], 'f', 4) + " Y"
                + QByteArray::number(target.cartesian[1], 'f', 4) + " Z"
                + QByteArray::number(target.cartesian[2], 'f', 4) + " A"
                + QByteArray::number(target.cartesian[5], 'f', 4);
        QCOMPARE(send(line + " F2000"), QByteArray("ok\r\n"));
        m_now += 60000;
        const Report r = report();
        QCOMPARE(r.mode, 1);
        for (int i = 0; i < 6; ++i)
            QVERIFY2(std::fabs(r.joints[i] - target.joints[i]) < 0.01,
                qPrintable(describe(r) + " / " + describe(target)));
        for (int i = 0; i < 3; ++i)
            QVERIFY(std::fabs(r.cartesian[i] - target.cartesian[i]) < 0.01);
    }

    void poseOutOfReachAnswersAnErrorAndStays_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("six") << "Kelvary";
        QTest::newRow("four") << "Q6";
        QTest::newRow("three") << "Brix3";
    }
    void poseOutOfReachAnswersAnErrorAndStays()
    {
        QFETCH(QString, model);
        QVERIFY(load(model));
        const Report before = report();
        QCOMPARE(send("M20 G90 G00 X900 Y0 Z100 F2000"), QByteArray("Error:E118 OUT OF WORKSPACE\r\n"));
        m_now += 60000;
        const Report r = report();
        QCOMPARE(r.state, QByteArray("Idle"));
        for (int i = 0; i < 7; ++i)
            QCOMPARE(r.joints[i], before.joints[i]);
    }

    void homingMovesHomeThenAnswersOk()
    {
        QVERIFY(load("Kelvary"));
        send("M21 G90 G00 X40 Y10 F2000");
        send("G90 G00 D80 F2000");
        m_now += 60000;
        SimReply reply;
        QVERIFY(m_arm.handle("$h", m_now, &reply));
        QCOMPARE(reply.chunks, Lines({ "homing moving\r\n", "ok\r\n" }));
        QCOMPARE(reply.gapMs, SimArm::HomingMs);
        QCOMPARE(report().state, QByteArray("Home"));
        m_now += SimArm::HomingMs;
        const Report r = report();
        QCOMPARE(r.state, QByteArray("Idle"));
        QCOMPARE(r.joints[0], 0.0);
        QCOMPARE(r.joints[1], 0.0);
        // "$h" is the arm alone; "$h7" the rail.
        QCOMPARE(r.joints[6], 80.0);
        m_arm.handle("$h7", m_now, &reply);
        m_now += SimArm::HomingMs;
        QCOMPARE(report().joints[6], 0.0);
    }

    void endToolLinesChangeTheIoFields()
    {
        QVERIFY(load("Kelvary"));
        QCOMPARE(send("M3S1000"), QByteArray("ok\r\n"));
        QCOMPARE(report().io[0], 1);
        QCOMPARE(report().io[1], 1000);
        send("M3 S0");
        QCOMPARE(report().io[0], 0);
        QCOMPARE(report().io[1], 0);
    }

    void otherLinesAreNotTheArms()
    {
        QVERIFY(load("Kelvary"));
        for (const QByteArray& line : Lines { "$$", "?", "$v", "o110", "%", "hello" })
            QCOMPARE(send(line), QByteArray("(not a motion line)"));
    }
};

QTEST_GUILESS_MAIN(TestSimArm)
#include "tst_simarm.moc"
