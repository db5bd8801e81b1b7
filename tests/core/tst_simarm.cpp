// The simulated arm that rovana-devsim offers: move lines and the status reports that follow,
// the planner queue that answers "ok" once a line is queued, dwells, homing after the queue and
// the hold, resume and stop controls, on the six-, four- and three-axis models, with the time
// stepped by the test; then the device's reading order over a pseudo-terminal.
#include <QtTest>
#include <QSerialPort>

#include "tests/support/simarm.h"
#include "tests/support/testwaits.h"

#include <cmath>

namespace {

using Lines = QList<QByteArray>;
using Values = QList<double>;

// The report's fields, read the way the program reads them.
struct Report {
    QByteArray state;
    double joints[7] = {}; // J1..J6, rail
    double cartesian[6] = {}; // x, y, z, then the rotations as the page shows them
    int io[2] = {};
    int mode = -1;
};

double after(const QByteArray& field) { return field.mid(field.indexOf(':') + 1).toDouble(); }

Report parseLine(const QByteArray& line, int axes)
{
    const QList<QByteArray> f = line.trimmed().mid(1, line.trimmed().size() - 2).split(',');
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
    // The four-axis arm's rotation travels in the last field.
    if (axes == 4) {
        r.cartesian[3] = after(f.at(13));
        r.cartesian[5] = after(f.at(11));
    }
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
    QStringList c;
    for (double v : r.cartesian)
        c << QString::number(v, 'f', 2);
    return QString::fromLatin1(r.state) + " J " + j.join(' ') + " P " + c.join(' ') + " mode "
        + QString::number(r.mode);
}

QByteArray num(double v) { return QByteArray::number(v, 'f', 4); }

} // namespace

class TestSimArm : public QObject {
    Q_OBJECT

    SimArm m_arm;
    int m_axes = 6;
    qint64 m_now = 0;
    bool m_cartesian = false;
    Report m_base; // the pose the queue tests start from

    bool load(const QString& model)
    {
        const QString dir = SimArm::shippedMachineDir(modelOf(model), &m_axes);
        m_now = 0;
        return m_arm.load(dir, m_axes);
    }
    // Hands a line in at the current time, after running the queue up to it: "ok", "held",
    // an error line, "(not a motion line)", or what the arm said on its own first.
    QByteArray send(const QByteArray& line)
    {
        QList<QByteArray> said = m_arm.advance(m_now);
        SimReply reply;
        switch (m_arm.take(line, m_now, &reply)) {
        case SimArm::Intake::NotMine:
            said.append("(not a motion line)");
            break;
        case SimArm::Intake::Held:
            said.append("held");
            break;
        case SimArm::Intake::Answered:
            said.append(reply.chunks.join().trimmed());
            break;
        }
        return said.join('\n');
    }
    Report report() const { return parseLine(m_arm.status(m_now).report(), m_axes); }
    Report reportAt(qint64 ms)
    {
        m_now = ms;
        m_arm.advance(m_now);
        return report();
    }

    // Loads the model and moves it to a pose away from the zero pose and its singularities,
    // in the row's mode; the queue tests count their time from there.
    bool prepareQueueRow()
    {
        QFETCH(QString, model);
        QFETCH(bool, cartesian);
        if (!load(model))
            return false;
        m_cartesian = cartesian;
        send("M21 G90 G00 X10 Y20 Z30 A10 B-30 C15 F2000");
        m_now = 60000;
        m_base = reportAt(m_now);
        if (cartesian && send("M20") != "ok")
            return false;
        return m_base.state == "Idle";
    }
    // A move 10 units (degrees in joint mode, millimetres in Cartesian mode) along the first
    // axis from the base pose, or back to it: one second at F600.
    QByteArray move(double offset) const
    {
        if (!m_cartesian) {
            QByteArray line = "M21 G90 G01 X" + num(m_base.joints[0] + offset);
            const char words[5] = { 'Y', 'Z', 'A', 'B', 'C' };
            for (int i = 1; i < 6; ++i)
                line += ' ' + QByteArray(1, words[i - 1]) + num(m_base.joints[i]);
            return line + " F600";
        }
        QByteArray line = "M20 G90 G01 X" + num(m_base.cartesian[0] + offset) + " Y"
            + num(m_base.cartesian[1]) + " Z" + num(m_base.cartesian[2]);
        if (m_axes == 6)
            line += " A" + num(m_base.cartesian[3]) + " B" + num(m_base.cartesian[4]) + " C"
                + num(m_base.cartesian[5]);
        else if (m_axes == 4)
            line += " A" + num(m_base.cartesian[3]);
        return line + " F600";
    }
    // The coordinate that the moves change, as the report gives it.
    double along(const Report& r) const { return m_cartesian ? r.cartesian[0] : r.joints[0]; }
    double base() const { return along(m_base); }
    // The report shows the base pose moved by offset along the first axis, the rest as it was.
    bool at(const Report& r, double offset) const
    {
        if (std::fabs(along(r) - (base() + offset)) > 0.02)
            return false;
        for (int i = 1; i < 3; ++i) {
            const double got = m_cartesian ? r.cartesian[i] : r.joints[i];
            const double was = m_cartesian ? m_base.cartesian[i] : m_base.joints[i];
            if (std::fabs(got - was) > 0.02)
                return false;
        }
        return true;
    }

    static void queueTable()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("cartesian");
        for (const char* model : { "Kelvary", "Q6", "ZK7", "Brix3" }) {
            QTest::addRow("%s joint", model) << QString::fromLatin1(model) << false;
            QTest::addRow("%s Cartesian", model) << QString::fromLatin1(model) << true;
        }
    }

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
        // Relative words count from where the queued lines leave the arm, not from where it
        // stands while they run.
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
        // All queued at once; a minute later every move is over.
        for (const QByteArray& line : lines)
            QCOMPARE(send(line), QByteArray("ok"));
        const Report r = reportAt(60000 * lines.size());
        QCOMPARE(r.state, QByteArray("Idle"));
        QCOMPARE(r.mode, mode);
        for (int i = 0; i < 7; ++i)
            QVERIFY2(std::fabs(r.joints[i] - joints.at(i)) < 0.01, qPrintable(describe(r)));
        QCOMPARE(m_arm.queued(), 0);
    }

    void aMoveRunsForItsDistanceOverTheFeed_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("ms");
        QTest::newRow("F600") << QByteArray("M21 G90 G00 X30 F600") << 3000;
        QTest::newRow("G01 without F: the default feed") << QByteArray("M21 G90 G01 X30") << 900;
        QTest::newRow("G00 without F: the top rate") << QByteArray("M21 G90 G00 X30") << 600;
        QTest::newRow("F beyond the arm's top rate") << QByteArray("M21 G90 G00 X30 F100000") << 600;
    }
    void aMoveRunsForItsDistanceOverTheFeed()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, ms);
        QVERIFY(load("Kelvary"));
        QCOMPARE(send(line), QByteArray("ok"));
        QCOMPARE(m_arm.nextChangeMs(), qint64(ms));
        Report r = reportAt(ms / 2);
        QCOMPARE(r.state, QByteArray("Run"));
        QVERIFY2(std::fabs(r.joints[0] - 15) < 0.1, qPrintable(describe(r)));
        QCOMPARE(reportAt(ms - 1).state, QByteArray("Run"));
        r = reportAt(ms);
        QCOMPARE(r.state, QByteArray("Idle"));
        QCOMPARE(r.joints[0], 30.0);
        QCOMPARE(m_arm.nextChangeMs(), qint64(-1));
    }

    void fullQueueHoldsTheNextOkUntilAMoveEnds_data() { queueTable(); }
    void fullQueueHoldsTheNextOkUntilAMoveEnds()
    {
        QVERIFY2(prepareQueueRow(), qPrintable(describe(m_base)));
        const qint64 t0 = m_now;
        // Sixteen one-second moves, there and back, fill the queue at once.
        for (int i = 0; i < SimArm::QueueSize; ++i)
            QVERIFY2(send(move(i % 2 ? 0 : 10)) == "ok", qPrintable(QString::number(i)));
        QCOMPARE(m_arm.queued(), SimArm::QueueSize);
        // The seventeenth line waits, and so does a dwell; a mode line takes no place.
        QCOMPARE(send(move(10)), QByteArray("held"));
        QCOMPARE(send("G4 P1"), QByteArray("held"));
        QCOMPARE(send(m_cartesian ? "M20" : "M21"), QByteArray("ok"));

        // Half way, on the line: a G01 in Cartesian mode runs straight, in joint mode its
        // joints run evenly.
        Report r = reportAt(t0 + 500);
        QCOMPARE(r.state, QByteArray("Run"));
        QVERIFY2(at(r, 5), qPrintable(describe(r)));
        QCOMPARE(r.mode, m_cartesian ? 1 : 0);
        m_now = t0 + 999;
        QCOMPARE(send(move(10)), QByteArray("held"));
        // The first move is over: one place, one "ok".
        m_now = t0 + 1000;
        QCOMPARE(send(move(10)), QByteArray("ok"));
        QVERIFY2(at(report(), 10), qPrintable(describe(report())));
        QCOMPARE(send(move(0)), QByteArray("held"));
        QCOMPARE(m_arm.nextChangeMs(), t0 + 2000);

        // Reports follow each move in turn; the seventeenth line ends the run, there.
        for (int i = 1; i <= SimArm::QueueSize; ++i) {
            r = reportAt(t0 + 1000 * i);
            QVERIFY2(at(r, i % 2 ? 10 : 0), qPrintable(QString::number(i) + ": " + describe(r)));
            QCOMPARE(r.state, QByteArray("Run"));
        }
        r = reportAt(t0 + 1000 * (SimArm::QueueSize + 1));
        QCOMPARE(r.state, QByteArray("Idle"));
        QVERIFY2(at(r, 10), qPrintable(describe(r)));
        QCOMPARE(m_arm.queued(), 0);
    }

    void dwellAndEndToolRunInTurn_data() { queueTable(); }
    void dwellAndEndToolRunInTurn()
    {
        QVERIFY(prepareQueueRow());
        const qint64 t0 = m_now;
        QCOMPARE(send(move(10)), QByteArray("ok"));
        QCOMPARE(send("G4 P0.5"), QByteArray("ok"));
        QCOMPARE(send("M3 S1000"), QByteArray("ok"));
        QCOMPARE(send(move(0)), QByteArray("ok"));
        QCOMPARE(m_arm.queued(), 4);
        // Dwelling at the first target, the tool not yet on.
        Report r = reportAt(t0 + 1200);
        QCOMPARE(r.state, QByteArray("Run"));
        QVERIFY2(at(r, 10), qPrintable(describe(r)));
        QCOMPARE(r.io[0], 0);
        // The dwell is over, the tool on, the move back under way.
        r = reportAt(t0 + 2000);
        QCOMPARE(r.state, QByteArray("Run"));
        QCOMPARE(r.io[0], 1);
        QCOMPARE(r.io[1], 1000);
        QVERIFY2(along(r) < base() + 9, qPrintable(describe(r)));
        r = reportAt(t0 + 2500);
        QCOMPARE(r.state, QByteArray("Idle"));
        QVERIFY2(at(r, 0), qPrintable(describe(r)));
        QCOMPARE(r.io[0], 1);
    }

    void homingWaitsForTheQueueAndHoldsLaterLines_data() { queueTable(); }
    void homingWaitsForTheQueueAndHoldsLaterLines()
    {
        QVERIFY(prepareQueueRow());
        const qint64 t0 = m_now;
        QCOMPARE(send(move(10)), QByteArray("ok"));
        QCOMPARE(send("$h"), QByteArray("held"));
        m_now = t0 + 1000;
        QCOMPARE(send("$h"), QByteArray("homing moving"));
        QCOMPARE(report().state, QByteArray("Home"));
        // The firmware reads no further line until it is home; the status still answers.
        QCOMPARE(send("G01 F2000"), QByteArray("held"));
        m_now = t0 + 1000 + SimArm::HomingMs - 1;
        QCOMPARE(send("G01 F2000"), QByteArray("held"));
        QCOMPARE(report().state, QByteArray("Home"));
        m_now = t0 + 1000 + SimArm::HomingMs;
        QCOMPARE(send("G01 F2000"), QByteArray("ok\nok"));
        const Report r = report();
        QCOMPARE(r.state, QByteArray("Idle"));
        for (int i = 0; i < 6; ++i)
            QVERIFY2(std::fabs(r.joints[i]) < 1e-9, qPrintable(describe(r)));
    }

    void holdResumeAndStopActOnTheQueue_data() { queueTable(); }
    void holdResumeAndStopActOnTheQueue()
    {
        QVERIFY(prepareQueueRow());
        const qint64 t0 = m_now;
        QCOMPARE(send(move(10)), QByteArray("ok"));
        QCOMPARE(send(move(0)), QByteArray("ok"));
        m_now = t0 + 400;
        QCOMPARE(m_arm.control("!", m_now), SimArm::Control::Hold);
        const Report held = reportAt(t0 + 3000);
        QCOMPARE(held.state, QByteArray("Hold"));
        QVERIFY2(along(held) > base() + 1 && along(held) < base() + 9, qPrintable(describe(held)));
        QCOMPARE(m_arm.nextChangeMs(), qint64(-1));
        // Lines still queue while held.
        QCOMPARE(send(move(10)), QByteArray("ok"));
        QCOMPARE(m_arm.control("~", m_now), SimArm::Control::Resume);
        // The first move had 600 ms to go.
        QCOMPARE(m_arm.nextChangeMs(), t0 + 3600);
        QVERIFY2(at(reportAt(t0 + 3600), 10), qPrintable(describe(report())));
        // Stopped in the middle of the move back: where it is, the rest dropped.
        m_now = t0 + 4100;
        QCOMPARE(m_arm.control("%", m_now), SimArm::Control::Stop);
        QCOMPARE(m_arm.queued(), 0);
        const Report stopped = reportAt(t0 + 20000);
        QCOMPARE(stopped.state, QByteArray("Idle"));
        QVERIFY2(along(stopped) > base() + 1 && along(stopped) < base() + 9,
            qPrintable(describe(stopped)));
        // A stopped arm takes new lines from where it stands.
        QCOMPARE(send(move(0)), QByteArray("ok"));
        QVERIFY2(at(reportAt(t0 + 30000), 0), qPrintable(describe(report())));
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
        // Cartesian mode (inverse) puts the joints back. Each family's report carries the pose
        // in its own form, which the reading above undoes.
        QFETCH(QString, model);
        QFETCH(QByteArray, jointLine);
        QVERIFY(load(model));
        send(jointLine);
        const Report target = reportAt(60000);
        send("M21 G90 G00 X0 Y0 Z0 A0 B0 C0 F2000");
        reportAt(120000);
        QByteArray line = "M20 G90 G01 X" + num(target.cartesian[0]) + " Y"
            + num(target.cartesian[1]) + " Z" + num(target.cartesian[2]);
        if (m_axes == 6)
            line += " A" + num(target.cartesian[3]) + " B" + num(target.cartesian[4]) + " C"
                + num(target.cartesian[5]);
        else if (m_axes == 4)
            line += " A" + num(target.cartesian[3]);
        QCOMPARE(send(line + " F2000"), QByteArray("ok"));
        const Report r = reportAt(180000);
        QCOMPARE(r.mode, 1);
        for (int i = 0; i < 6; ++i)
            QVERIFY2(std::fabs(r.joints[i] - target.joints[i]) < 0.01,
                qPrintable(describe(r) + " / " + describe(target)));
        for (int i = 0; i < 3; ++i)
            QVERIFY(std::fabs(r.cartesian[i] - target.cartesian[i]) < 0.01);
        // The four-axis rotation is its fourth joint; the three-axis arm has none.
        if (m_axes == 4)
            QCOMPARE(r.cartesian[3], 15.0);
        if (m_axes != 6) {
            QCOMPARE(r.cartesian[4], 0.0);
            QCOMPARE(r.cartesian[5], 0.0);
        }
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
        QCOMPARE(send("M20 G90 G00 X900 Y0 Z100 F2000"), QByteArray("Error:E118 OUT OF WORKSPACE"));
        QCOMPARE(m_arm.queued(), 0);
        const Report r = reportAt(60000);
        QCOMPARE(r.state, QByteArray("Idle"));
        for (int i = 0; i < 7; ++i)
            QCOMPARE(r.joints[i], before.joints[i]);
    }

    void homingTargetsTheArmOrTheRail()
    {
        QVERIFY(load("Kelvary"));
        send("M21 G90 G00 X40 Y10 F2000");
        send("G90 G00 D80 F2000");
        m_now = 60000;
        QCOMPARE(send("$h"), QByteArray("homing moving"));
        Report r = reportAt(m_now + SimArm::HomingMs);
        QCOMPARE(r.state, QByteArray("Idle"));
        QCOMPARE(r.joints[0], 0.0);
        QCOMPARE(r.joints[1], 0.0);
        // "$h" is the arm alone; "$h7" the rail.
        QCOMPARE(r.joints[6], 80.0);
        QCOMPARE(send("$h7"), QByteArray("homing moving"));
        QCOMPARE(reportAt(m_now + SimArm::HomingMs).joints[6], 0.0);
    }

    void otherLinesAreNotTheArms()
    {
        QVERIFY(load("Kelvary"));
        for (const QByteArray& line : Lines { "$$", "?", "$v", "o110", "hello" }) {
            QCOMPARE(send(line), QByteArray("(not a motion line)"));
            QCOMPARE(SimArm::controlOf(line), SimArm::Control::None);
        }
    }

    // The device reads lines in order: a line behind a held one waits for it, whatever it is,
    // while the status query and the controls are answered at once; the stop drops the lines
    // not yet taken and answers its own "ok".
    void deviceReadsInOrderAndAnswersControlsAtOnce()
    {
        SimDevice device(SimDevice::Kelvary);
        QVERIFY2(device.setMotion(true), qPrintable(device.errorString()));
        device.useManualClock();
        QVERIFY2(device.start(), qPrintable(device.errorString()));
        QSerialPort port(device.portPath());
        QVERIFY(port.open(QIODevice::ReadWrite));
        QByteArray in;
        auto readUntil = [&](int lines) {
            QElapsedTimer clock;
            clock.start();
            while (in.count('\n') < lines && clock.elapsed() < WaitBoundMs) {
                if (port.waitForReadyRead(50) || port.bytesAvailable())
                    in += port.readAll();
            }
            return in.count('\n') >= lines;
        };

        QByteArray stream;
        for (int i = 0; i < SimArm::QueueSize + 1; ++i)
            stream += "M21 G90 G01 X" + QByteArray::number(i % 2 ? 0 : 10) + " F600\n";
        stream += "$v\n?\n";
        port.write(stream);
        QVERIFY(readUntil(SimArm::QueueSize + 1));
        QVERIFY(device.waitForLines(SimArm::QueueSize + 3, WaitBoundMs));
        // A second query, read after every line above: whatever they were answered with came
        // before its report.
        port.write("?\n");
        QVERIFY(readUntil(SimArm::QueueSize + 2));
        // Sixteen "ok", then the status, which overtakes the held move and "$v".
        QList<QByteArray> got = in.trimmed().split('\n');
        QCOMPARE(got.size(), SimArm::QueueSize + 2);
        QCOMPARE(got.count("ok\r"), SimArm::QueueSize);
        QVERIFY2(
            got.at(SimArm::QueueSize).startsWith("<Run,"), got.at(SimArm::QueueSize).constData());
        QVERIFY2(got.last().startsWith("<Run,"), got.last().constData());

        // The first move ends: the held move is queued, and "$v" behind it answered.
        in.clear();
        QVERIFY(device.stepArm());
        QVERIFY(readUntil(3));
        QCOMPARE(in, QByteArray("ok\r\nKelvary,V1.2.0\r\nok\r\n"));

        // Held once more; the stop drops it and answers its own "ok" only.
        in.clear();
        port.write("G4 P1\n%\n");
        QVERIFY(readUntil(1));
        // The query's report marks the end of what the two lines were answered with.
        port.write("?\n");
        QVERIFY(readUntil(2));
        QVERIFY2(in.startsWith("ok\r\n<Idle,") && in.count('\n') == 2, in.constData());
        QCOMPARE(device.currentStatus().state, QByteArray("Idle"));
        QVERIFY(!device.stepArm());
        in.clear();
        port.write("!\n~\n?\n");
        QVERIFY(readUntil(1));
        QVERIFY2(in.startsWith("<Idle,"), in.constData());
        port.close();
        device.hangUp();
    }
};

QTEST_GUILESS_MAIN(TestSimArm)
#include "tst_simarm.moc"
