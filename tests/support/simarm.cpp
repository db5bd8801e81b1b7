#include "tests/support/simarm.h"

#include "geometry/armkinematics.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
double rad(double deg) { return deg * Pi / 180.0; }
double deg(double r) { return r * 180.0 / Pi; }

const char* const PoseKeys[6] = { "px", "py", "pz", "pa", "pb", "pc" };

// The words of a G-code line ("M21 G90 G00 X5.00", "M3S1000"): letter and number pairs.
bool parseWords(const QByteArray& line, QList<QPair<char, double>>* words)
{
    static const QRegularExpression word(
        QStringLiteral("\\s*([A-Za-z])\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+))"));
    const QString text = QString::fromLatin1(line);
    int at = 0;
    while (at < text.size()) {
        const QRegularExpressionMatch m = word.match(text, at, QRegularExpression::NormalMatch,
            QRegularExpression::AnchoredMatchOption);
        if (!m.hasMatch())
            return text.mid(at).trimmed().isEmpty();
        words->append({ m.captured(1).toUpper().at(0).toLatin1(), m.captured(2).toDouble() });
        at = m.capturedEnd();
    }
    return !words->isEmpty();
}

SimReply ok() { return SimReply::lines({ "ok" }); }

} // namespace

QString SimArm::shippedMachineDir(SimDevice::Model model, int* axes)
{
    const QString root = QStringLiteral(ROVANA_SHIPPED_MACHINES "/");
    switch (model) {
    case SimDevice::Kelvary:
        *axes = 6;
        return root + QStringLiteral("Kelvary");
    case SimDevice::Q6:
    case SimDevice::ZK7:
        *axes = 4;
        return root + QStringLiteral("Q6");
    case SimDevice::Brix3:
        *axes = 3;
        return root + QStringLiteral("Brix3");
    case SimDevice::Norvo:
        break;
    }
    *axes = 0;
    return QString();
}

bool SimArm::load(const QString& machineDir, int axes)
{
    m_axes = axes;
    m_table.clear();
    QFile base(machineDir + QStringLiteral("/Base.xml"));
    QFile angle(machineDir + QStringLiteral("/Angle.xml"));
    if (!base.open(QIODevice::ReadOnly) || !angle.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read the machine files in %1").arg(machineDir);
        return false;
    }
    QXmlStreamReader rows(&base);
    while (!rows.atEnd()) {
        rows.readNext();
        if (!rows.isStartElement() || rows.name() != QLatin1String("p"))
            continue;
        const QXmlStreamAttributes a = rows.attributes();
        m_table.append({ a.value("alpha").toFloat(), a.value("a").toFloat(),
            a.value("d").toFloat(), a.value("theta").toFloat() });
    }
    QXmlStreamReader panel(&angle);
    while (!panel.atEnd()) {
        panel.readNext();
        if (!panel.isStartElement() || panel.name() != QLatin1String("edit"))
            continue;
        const QXmlStreamAttributes a = panel.attributes();
        for (int i = 0; i < 6; ++i) {
            if (a.value("pname") == QLatin1String(PoseKeys[i])) {
                m_min[i] = a.value("minnum").toDouble();
                m_max[i] = a.value("maxnum").toDouble();
            }
        }
    }
    const int needed = axes == 6 ? 6 : 2;
    if (m_table.size() < needed) {
        m_error = QStringLiteral("the link table of %1 is too short").arg(machineDir);
        return false;
    }
    // A fresh arm at its zero pose, in joint mode.
    m_queue.clear();
    m_done = Pose();
    m_doneIo[0] = m_doneIo[1] = 0;
    m_headStart = m_heldAt = 0;
    m_held = m_relative = m_straight = false;
    m_mode = 0;
    m_feed = DefaultFeed;
    return true;
}

SimArm::Pose SimArm::poseAt(qint64 nowMs, int io[2], QByteArray* state) const
{
    Pose p = m_done;
    io[0] = m_doneIo[0];
    io[1] = m_doneIo[1];
    *state = "Idle";
    const qint64 now = m_held ? qMin(nowMs, m_heldAt) : nowMs;
    qint64 start = m_headStart;
    for (const Segment& s : m_queue) {
        if (now < start + s.durationMs) {
            // Under way (or held on the way).
            p = along(s, p, double(qMax<qint64>(0, now - start)) / double(s.durationMs));
            *state = s.kind == Segment::Home ? "Home" : (m_held ? "Hold" : "Run");
            return p;
        }
        p = s.to;
        io[0] = s.io[0];
        io[1] = s.io[1];
        start += s.durationMs;
    }
    return p;
}

SimArm::Pose SimArm::along(const Segment& s, const Pose& from, double f) const
{
    Pose p = from;
    for (int i = 0; i < 7; ++i)
        p.joints[i] += (s.to.joints[i] - from.joints[i]) * f;
    if (s.straight) {
        double c[6];
        for (int i = 0; i < 6; ++i)
            c[i] = s.fromCartesian[i] + (s.toCartesian[i] - s.fromCartesian[i]) * f;
        double joints[6];
        // Both ends lie in reach; a point between that does not keeps the even joints.
        if (inverse(c, joints))
            std::copy(joints, joints + 6, p.joints);
    }
    return p;
}

SimArm::Pose SimArm::plannedEnd() const { return m_queue.isEmpty() ? m_done : m_queue.last().to; }

const int* SimArm::plannedIo() const { return m_queue.isEmpty() ? m_doneIo : m_queue.last().io; }

void SimArm::push(const Segment& segment, qint64 nowMs)
{
    if (m_queue.isEmpty()) {
        m_headStart = nowMs;
        // A hold that came while the queue was empty holds the new line from its start.
        if (m_held)
            m_heldAt = nowMs;
    }
    m_queue.append(segment);
}

qint64 SimArm::durationOf(double distance, double feed)
{
    return std::llround(distance / std::min(feed, MaxFeed) * 60000.0);
}

QList<QByteArray> SimArm::advance(qint64 nowMs)
{
    QList<QByteArray> said;
    const qint64 now = m_held ? qMin(nowMs, m_heldAt) : nowMs;
    while (!m_queue.isEmpty() && now >= m_headStart + m_queue.first().durationMs) {
        const Segment s = m_queue.takeFirst();
        m_done = s.to;
        m_doneIo[0] = s.io[0];
        m_doneIo[1] = s.io[1];
        m_headStart += s.durationMs;
        if (s.kind == Segment::Home)
            said.append("ok");
    }
    return said;
}

qint64 SimArm::nextChangeMs() const
{
    if (m_queue.isEmpty() || m_held)
        return -1;
    return m_headStart + m_queue.first().durationMs;
}

SimArm::Control SimArm::controlOf(const QByteArray& line)
{
    const QByteArray c = line.trimmed();
    if (c == "!")
        return Control::Hold;
    if (c == "~")
        return Control::Resume;
    if (c == "%")
        return Control::Stop;
    return Control::None;
}

SimArm::Control SimArm::control(const QByteArray& line, qint64 nowMs)
{
    const Control c = controlOf(line);
    switch (c) {
    case Control::None:
        break;
    case Control::Hold:
        if (!m_held) {
            m_held = true;
            m_heldAt = nowMs;
        }
        break;
    case Control::Resume:
        if (m_held) {
            // The head segment starts later by the time it stood.
            if (!m_queue.isEmpty())
                m_headStart += qMax<qint64>(0, nowMs - m_heldAt);
            m_held = false;
        }
        break;
    case Control::Stop: {
        // Stopped where it is, homing included; what was queued is dropped, the hold with it.
        int io[2];
        QByteArray state;
        m_done = poseAt(nowMs, io, &state);
        m_doneIo[0] = io[0];
        m_doneIo[1] = io[1];
        m_queue.clear();
        m_held = false;
        break;
    }
    }
    return c;
}

bool SimArm::withinLimits(const double joints[6]) const
{
    for (int i = 0; i < m_axes && i < 6; ++i) {
        const bool limited = m_min[i] != 0 || m_max[i] != 0;
        if (!std::isfinite(joints[i])
            || (limited && (joints[i] < m_min[i] - 1e-6 || joints[i] > m_max[i] + 1e-6)))
            return false;
    }
    return true;
}

void SimArm::armLengths(double* upper, double* fore) const
{
    // The lengths of the link table after the base; the three-axis file lists one, which both
    // segments take.
    QVector<double> lengths;
    for (int i = 1; i < m_table.size(); ++i) {
        if (m_table.at(i).a > 0)
            lengths.append(m_table.at(i).a);
    }
    *upper = lengths.value(0);
    *fore = lengths.value(1, *upper);
}

void SimArm::forward(const double joints[6], double c[6]) const
{
    std::fill(c, c + 6, 0.0);
    if (m_axes == 6) {
        // The chain whose axis directions the six-axis solver builds in, with the lengths of
        // the link table; its last link points back from the wrist to the tool.
        const DhParam& r0 = m_table.at(0);
        const DhParam& r1 = m_table.at(1);
        const DhParam& r2 = m_table.at(2);
        const DhParam& r3 = m_table.at(3);
        const DhParam& r5 = m_table.at(5);
        const QVector<DhParam> chain { { 0, 0, r0.d, 0 }, { -90, r1.a, 0, -90 }, { 0, r2.a, 0, 0 },
            { -90, r3.a, r3.d, 0 }, { 90, 0, 0, 90 }, { 90, 0, -r5.d, 0 } };
        const CMat34 m = forwardKinematics(chain, joints);
        c[0] = m.t.x;
        c[1] = m.t.y;
        c[2] = m.t.z;
        // R = Rz(rz) * Ry(ry) * Rx(rx), the solver's order.
        c[4] = deg(std::asin(std::max(-1.0, std::min(1.0, -double(m.R.element(2, 0))))));
        c[3] = deg(std::atan2(double(m.R.element(2, 1)), double(m.R.element(2, 2))));
        c[5] = deg(std::atan2(double(m.R.element(1, 0)), double(m.R.element(0, 0))));
        return;
    }
    // Three and four axes: an upright upper arm and a level forearm at zero; joint 2 leans the
    // upper arm forward, joint 3 lowers the forearm.
    double l1 = 0;
    double l2 = 0;
    armLengths(&l1, &l2);
    const double reach = l1 * std::sin(rad(joints[1])) + l2 * std::cos(rad(joints[2]));
    c[0] = reach * std::cos(rad(joints[0]));
    c[1] = reach * std::sin(rad(joints[0]));
    c[2] = m_table.at(0).d + l1 * std::cos(rad(joints[1])) - l2 * std::sin(rad(joints[2]));
    if (m_axes == 4)
        c[3] = joints[3];
}

bool SimArm::inverse(const double c[6], double j[6]) const
{
    std::fill(j, j + 6, 0.0);
    if (m_axes == 6) {
        ArmKinematics solver;
        solver.setup(m_table);
        const QVector<double> r = solver.inverse(c[0], c[1], c[2], c[3], c[4], c[5]);
        for (int i = 0; i < 6; ++i) {
            // The solver's marker for an angle outside its own limits (1090 and 910 included).
            if (std::fabs(r.at(i)) >= 900)
                return false;
            j[i] = r.at(i);
        }
        return withinLimits(j);
    }
    double l1 = 0;
    double l2 = 0;
    armLengths(&l1, &l2);
    const double r = std::hypot(c[0], c[1]);
    const double h = c[2] - m_table.at(0).d;
    const double dist = std::hypot(r, h);
    if (dist > l1 + l2 || dist < std::fabs(l1 - l2) || dist <= 0)
        return false;
    j[0] = deg(std::atan2(c[1], c[0]));
    const double towards = std::atan2(r, h); // from upright
    const double spread = std::acos(
        std::max(-1.0, std::min(1.0, (l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist))));
    const double upper = towards - spread;
    j[1] = deg(upper);
    const double vr = r - l1 * std::sin(upper);
    const double vh = h - l1 * std::cos(upper);
    j[2] = deg(std::atan2(-vh, vr));
    if (m_axes == 4)
        j[3] = c[3];
    return withinLimits(j);
}

SimArm::Intake SimArm::take(const QByteArray& raw, qint64 nowMs, SimReply* answer)
{
    const QByteArray line = raw.trimmed();
    const bool homing = !m_queue.isEmpty() && m_queue.first().kind == Segment::Home;
    if (line.startsWith("$h") || line.startsWith("$H")) {
        // Homing starts once the queued lines have run.
        if (!m_queue.isEmpty())
            return Intake::Held;
        // The arm ("$h"), the rail ("$h7") or both ("$h0") run to their home; "$h6" (the end
        // tools) moves no axis.
        const QByteArray target = line.mid(2);
        Segment home;
        home.kind = Segment::Home;
        home.to = m_done;
        if (target.isEmpty() || target == "0")
            std::fill(home.to.joints, home.to.joints + 6, 0.0);
        if (target == "7" || target == "0")
            home.to.joints[6] = 0;
        home.durationMs = HomingMs;
        home.io[0] = m_doneIo[0];
        home.io[1] = m_doneIo[1];
        push(home, nowMs);
        // Its "ok" comes from advance() once it is home.
        *answer = SimReply::lines({ "homing moving" });
        return Intake::Answered;
    }
    QList<QPair<char, double>> words;
    if (line.isEmpty() || !QByteArray("GMDXYZABCF").contains(char(std::toupper(line.at(0))))
        || !parseWords(line, &words))
        return Intake::NotMine;
    // While homing the firmware reads no further line.
    if (homing)
        return Intake::Held;

    int mode = m_mode;
    bool relative = m_relative;
    bool straight = m_straight;
    double feed = m_feed;
    bool feedGiven = false;
    bool axisWords = false;
    bool dwell = false;
    double dwellSeconds = 0;
    bool tool = false;
    int io[2] = { plannedIo()[0], plannedIo()[1] };
    double given[7];
    bool has[7] = { false, false, false, false, false, false, false };
    const char axes[7] = { 'X', 'Y', 'Z', 'A', 'B', 'C', 'D' };
    for (const auto& w : words) {
        switch (w.first) {
        case 'M':
            if (w.second == 20)
                mode = 1;
            else if (w.second == 21)
                mode = 0;
            break;
        case 'G':
            if (w.second == 90)
                relative = false;
            else if (w.second == 91)
                relative = true;
            else if (w.second == 4)
                dwell = true;
            else if (w.second == 1)
                straight = true;
            else if (w.second == 0 || w.second == 5)
                straight = false;
            break;
        case 'P':
            dwellSeconds = w.second;
            break;
        case 'F':
            if (w.second > 0) {
                feed = w.second;
                feedGiven = true;
            }
            break;
        case 'S':
            // The end tool: on while it gets power, and the power it gets.
            tool = true;
            io[0] = w.second > 0 ? 1 : 0;
            io[1] = int(w.second);
            break;
        default:
            for (int i = 0; i < 7; ++i) {
                if (axes[i] == w.first) {
                    given[i] = w.second;
                    has[i] = true;
                    axisWords = true;
                }
            }
        }
    }
    // A dwell, a move or an end-tool change takes a place in the queue; a line that only sets
    // the mode, the feed or G90/G91 is done once it is read.
    const bool queues = dwell || axisWords || tool;
    if (queues && m_queue.size() >= QueueSize)
        return Intake::Held;
    m_mode = mode;
    m_relative = relative;
    m_straight = straight;
    m_feed = feed;

    Segment next;
    next.to = plannedEnd();
    next.io[0] = io[0];
    next.io[1] = io[1];
    if (dwell) {
        next.kind = Segment::Dwell;
        next.durationMs = qint64(std::max(0.0, dwellSeconds) * 1000.0);
        push(next, nowMs);
        *answer = ok();
        return Intake::Answered;
    }
    if (!axisWords) {
        if (tool) {
            next.kind = Segment::Tool;
            push(next, nowMs);
        }
        *answer = ok();
        return Intake::Answered;
    }

    const Pose from = plannedEnd();
    Pose& target = next.to;
    double distance = 0;
    if (has[6]) {
        target.joints[6] = relative ? from.joints[6] + given[6] : given[6];
        distance = std::fabs(target.joints[6] - from.joints[6]);
    }
    bool armMoves = false;
    for (int i = 0; i < m_axes; ++i)
        armMoves = armMoves || has[i];
    if (armMoves && mode == 0) {
        for (int i = 0; i < m_axes; ++i) {
            if (!has[i])
                continue;
            double v = relative ? from.joints[i] + given[i] : given[i];
            // The firmware stops each joint at its limit.
            if (m_min[i] != 0 || m_max[i] != 0)
                v = std::max(m_min[i], std::min(m_max[i], v));
            target.joints[i] = v;
            distance = std::max(distance, std::fabs(v - from.joints[i]));
        }
    } else if (armMoves) {
        double start[6];
        forward(from.joints, start);
        double to[6];
        std::copy(start, start + 6, to);
        // Cartesian words: X Y Z, then the rotations the model has.
        const int count = m_axes == 6 ? 6 : (m_axes == 4 ? 4 : 3);
        for (int i = 0; i < count; ++i) {
            if (has[i])
                to[i] = relative ? start[i] + given[i] : given[i];
        }
        double joints[6];
        if (!inverse(to, joints)) {
            *answer = SimReply::lines({ "Error:E118 OUT OF WORKSPACE" });
            return Intake::Answered;
        }
        std::copy(joints, joints + 6, target.joints);
        if (straight) {
            next.straight = true;
            std::copy(start, start + 6, next.fromCartesian);
            // The pose the joints give, so that the line ends where the move does; each
            // rotation turns the short way round.
            forward(joints, next.toCartesian);
            for (int i = 3; i < 6; ++i)
                next.toCartesian[i] = start[i]
                    + std::remainder(next.toCartesian[i] - start[i], 360.0);
        }
        distance = std::max(distance,
            std::sqrt(std::pow(to[0] - start[0], 2) + std::pow(to[1] - start[1], 2)
                + std::pow(to[2] - start[2], 2)));
        for (int i = 3; i < count; ++i)
            distance = std::max(distance, std::fabs(to[i] - start[i]));
    }
    next.kind = Segment::Move;
    // A G01 runs at the feed; a G00 at the feed its own line gives, else at the top rate.
    next.durationMs = durationOf(distance, straight || feedGiven ? feed : MaxFeed);
    push(next, nowMs);
    *answer = ok();
    return Intake::Answered;
}

SimStatus SimArm::status(qint64 nowMs) const
{
    SimStatus s;
    int io[2];
    const Pose p = poseAt(nowMs, io, &s.state);
    // The report's joint fields: J4, J5, J6, the rail, then J1, J2, J3.
    const int order[7] = { 3, 4, 5, 6, 0, 1, 2 };
    for (int i = 0; i < 7; ++i)
        s.joints[i] = p.joints[order[i]];
    double c[6];
    forward(p.joints, c);
    for (int i = 0; i < 6; ++i)
        s.cartesian[i] = c[i];
    if (m_axes == 4) {
        // The four-axis report carries its rotation in the last field.
        s.cartesian[3] = 0;
        s.cartesian[5] = c[3];
    }
    s.io[0] = io[0];
    s.io[1] = io[1];
    s.mode = m_mode;
    return s;
}
