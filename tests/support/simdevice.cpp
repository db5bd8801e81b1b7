/*
 * Plays a serial device on a pseudo-terminal, reached through a symlink that keeps its name from
 * one start to the next. A thread of its own polls the terminal and a wake pipe, cuts the input
 * into lines, picks a reply to each from scripted rules, stored settings, a simulated arm or a
 * default, and writes it out with its delays and gaps. Other threads change the state under
 * m_lock, queue output in m_outbox and wake the loop through the pipe. Where locks nest,
 * m_writeLock is taken before m_lock or m_wakeLock. perform() takes m_lock itself, so replies are
 * worked out under that lock and sent after it is released.
 */
#include "tests/support/simdevice.h"

#include "tests/support/simarm.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

// Joins the lines into one chunk, each ended by CR LF, so that no gap can fall between them: {
// "a", "ok" } goes out as "a\r\nok\r\n".
SimReply SimReply::lines(const QList<QByteArray>& lines, int delayMs)
{
    SimReply reply;
    QByteArray all;
    for (const QByteArray& line : lines)
        all += line + "\r\n";
    reply.chunks.append(all);
    reply.delayMs = delayMs;
    return reply;
}

// Takes the bytes as they are and adds no line ends. delayMs passes before the first chunk, gapMs
// between one chunk and the next.
SimReply SimReply::raw(const QList<QByteArray>& chunks, int gapMs, int delayMs)
{
    SimReply reply;
    reply.chunks = chunks;
    reply.gapMs = gapMs;
    reply.delayMs = delayMs;
    return reply;
}

SimReply SimReply::silence() { return SimReply(); }

static QByteArray num(double v) { return QByteArray::number(v, 'f', 2); }

// One line without its line end, which SimReply::lines adds: the state, seven joints, six
// cartesian values, two io numbers and the mode. Values carry two decimals, so a joint at 90 reads
// "90.00".
QByteArray SimStatus::report() const
{
    QByteArray r = "<" + state + ",J:" + num(joints[0]);
    for (int i = 1; i < 7; ++i)
        r += "," + num(joints[i]);
    r += ",P:" + num(cartesian[0]);
    for (int i = 1; i < 6; ++i)
        r += "," + num(cartesian[i]);
    r += ",I:" + QByteArray::number(io[0]) + ",O:" + QByteArray::number(io[1])
        + ",M:" + QByteArray::number(mode) + ">";
    return r;
}

namespace {

// The dump of a six-axis arm: motor and stroke values by firmware axis digit (0 .. 6 are page
// axes 4, 5, 6, 7, 1, 2, 3), limits as the shipped joint panel has them.
const struct {
    int key;
    // Kept as text, so that the dump gives back the same digits ("0" stays apart from "0.000").
    const char* value;
} DumpDefaults[] = { { 20, "0" }, { 21, "1" }, { 23, "16" }, { 27, "0.000" }, { 40, "0" },
    { 41, "0.000" }, { 42, "0.000" }, { 43, "0.000" }, { 46, "0.000" }, { 47, "0.000" },
    { 48, "0.000" }, { 49, "20.000" }, { 100, "32.000" }, { 101, "22.712" }, { 102, "11.356" },
    { 103, "211.111" }, { 104, "38.482" }, { 105, "113.100" }, { 106, "40.000" },
    { 110, "3000.000" }, { 111, "1500.000" }, { 112, "2000.000" }, { 113, "2000.000" },
    { 114, "2000.000" }, { 115, "2500.000" }, { 116, "2000.000" }, { 120, "80.000" },
    { 121, "80.000" }, { 122, "50.000" }, { 123, "500.000" }, { 124, "150.000" },
    { 125, "150.000" }, { 126, "50.000" }, { 130, "180.000" }, { 131, "120.000" },
    { 132, "360.000" }, { 133, "0.000" }, { 134, "170.000" }, { 135, "90.000" }, { 136, "90.000" },
    { 140, "180.000" }, { 141, "120.000" }, { 142, "360.000" }, { 143, "0.000" },
    { 144, "170.000" }, { 145, "90.000" }, { 146, "90.000" } };

}

SimDevice::SimDevice(Model model)
{
    // The keys put in here also decide which "$<key>=<value>" lines are stored later: a line with
    // a key that is not in the table changes nothing.
    for (const auto& d : DumpDefaults)
        m_settings.insert(d.key, d.value);
    m_default = SimReply::lines({ "ok" });
    m_statusQueries.append("?");
    setModel(model);
    // An unset or non-numeric variable reads as 0, which means no delay.
    m_readDelayMs = qMax(0, qEnvironmentVariableIntValue("ROVANA_SIM_READ_DELAY_MS"));
}

// The thread has to be joined before the members it uses go away. rmdir removes only an empty
// folder, so hangUp() takes the link out of it first.
SimDevice::~SimDevice()
{
    hangUp();
    if (!m_linkDir.isEmpty())
        ::rmdir(m_linkDir.toLocal8Bit().constData());
}

// Makes the folder once and keeps its name, so a restarted device has the same port path although
// the pseudo-terminal behind it may be another one.
bool SimDevice::makeLink()
{
    if (m_linkDir.isEmpty()) {
        QByteArray dir = QDir::tempPath().toLocal8Bit() + "/rovana-sim-XXXXXX";
        // mkdtemp writes the chosen characters over the X's in this very buffer, which is why it
        // gets data() and why dir is read again afterwards.
        if (!::mkdtemp(dir.data())) {
            m_error = QStringLiteral("link folder: %1").arg(QString::fromLocal8Bit(strerror(errno)));
            return false;
        }
        // A folder "/tmp/rovana-sim-Ab12Cd" leads to the link "/tmp/rovana-sim-Ab12Cd/ttyAb12Cd".
        m_linkDir = QString::fromLocal8Bit(dir);
        // The serial port's lock file is named after the last part of the path: unique too.
        m_link = m_linkDir + QStringLiteral("/tty") + m_linkDir.section(QLatin1Char('-'), -1);
    }
    // A link left from an earlier start has to go first, since symlink fails on a name that
    // exists.
    const QByteArray link = m_link.toLocal8Bit();
    ::unlink(link.constData());
    if (::symlink(m_path.toLocal8Bit().constData(), link.constData()) != 0) {
        m_error = QStringLiteral("link: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    return true;
}

// Keeps m_link itself for the next start. It may run twice, once when a reply hangs up and again
// in hangUp(); the second unlink then finds nothing.
void SimDevice::removeLink()
{
    if (!m_link.isEmpty())
        ::unlink(m_link.toLocal8Bit().constData());
}

// The comma belongs to the tag, as setModel() appends the version straight to it: "Q6," and "1.0"
// give "Q6,1.0".
QByteArray SimDevice::modelTag(Model model)
{
    switch (model) {
    case Kelvary:
        return "Kelvary,";
    case Q6:
        return "Q6,";
    case ZK7:
        return "ZK7,";
    case Brix3:
        return "Brix3,";
    case Norvo:
        return "Norvo,";
    }
    return QByteArray();
}

// Compares the whole name without regard to case. When nothing matches, *model is left as it was.
bool SimDevice::modelFromName(const QString& name, Model* model)
{
    static const struct {
        const char* name;
        Model model;
    } names[] = { { "Kelvary", Kelvary }, { "Q6", Q6 }, { "ZK7", ZK7 }, { "Brix3", Brix3 },
        { "Norvo", Norvo } };
    for (const auto& n : names) {
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            *model = n.model;
            return true;
        }
    }
    return false;
}

// Replaces whatever rules "$v", "$h" and "$H" had, so own replies to them must be set afterwards.
// Call it before setMotion(true): that picks the arm by the model and removes the two homing
// rules, which would otherwise answer in the arm's place.
void SimDevice::setModel(Model model, const QByteArray& version)
{
    {
        // Released before the setReply() calls, which lock the same non-recursive mutex.
        std::lock_guard<std::mutex> g(m_lock);
        m_model = model;
    }
    setReply("$v", SimReply::lines({ modelTag(model) + version, "ok" }));
    setReply("$h", SimReply::lines({ "ok" }));
    setReply("$H", SimReply::lines({ "ok" }));
}

// The replies are used in turn and the last one repeats: with two of them, the third match gets
// the second again. Setting a line anew starts from its first reply; an empty list counts as no
// rule.
void SimDevice::setReplies(const QByteArray& line, const QList<SimReply>& replies)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_rules.insert(line, Rule { replies, 0 });
}

void SimDevice::setReply(const QByteArray& line, const SimReply& reply)
{
    setReplies(line, { reply });
}

// Counts from now, with 1 as the next line: after 5 received lines, number 2 is stored under 7.
// The reply is used once and goes before any rule. clearReceived() does not shift it, because
// m_lineCount runs on.
void SimDevice::setReplyToLine(int number, const SimReply& reply)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_numbered.insert(m_lineCount + number, reply);
}

void SimDevice::removeReply(const QByteArray& line)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_rules.remove(line);
}

void SimDevice::setAnswerTags(bool on)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_tagAnswers = on;
}

// Reads the digits after the last '#', so "ok #12" gives 12. No '#' or no digit after it gives 0,
// which no line has as its tag, since tags start at 1.
int SimDevice::answerTag(const QString& line)
{
    const int hash = line.lastIndexOf(QLatin1Char('#'));
    if (hash < 0)
        return 0;
    int end = hash + 1;
    while (end < line.size() && line.at(end).isDigit())
        ++end;
    return line.midRef(hash + 1, end - hash - 1).toInt();
}

void SimDevice::setDefaultReply(const SimReply& reply)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_default = reply;
}

// Lines are still recorded and counted while silent, but they store no setting, use up no reply
// and do not reach the arm.
void SimDevice::setSilent(bool silent)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_silent = silent;
}

// Switching either way forgets the lines not yet taken and the delayed answer still due. The mode
// has no effect while an arm is attached, see handleLine().
void SimDevice::setRealtimeStop(bool on)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_realtime = on;
    m_unread.clear();
    m_busy = false;
}

void SimDevice::setReadDelay(int ms) { m_readDelayMs = qMax(0, ms); }

// Poll timeout until the delayed answer is due, -1 for none. The cast cuts off the fraction, so 1
// is added: with 4.6 ms left it returns 5, not 4, and the loop does not wake too early. The cap of
// a minute only costs one more pass.
int SimDevice::busyTimeout() const
{
    std::lock_guard<std::mutex> g(m_lock);
    if (!m_busy)
        return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        m_busyUntil - std::chrono::steady_clock::now())
                          .count();
    return int(qBound<qint64>(0, left + 1, 60000));
}

// Called on every pass of the loop and does nothing until the time has come. Once the delayed
// answer is out, the lines that queued up behind it get their turn.
void SimDevice::finishBusy()
{
    SimReply reply;
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (!m_busy || std::chrono::steady_clock::now() < m_busyUntil)
            return;
        m_busy = false;
        reply = m_busyReply;
    }
    perform(reply);
    if (!m_stop)
        takeUnread();
}

// Answers the unread lines in order. A reply with a delay is not slept through: it is parked with
// its due time and the thread goes back to polling, so that a stop or a status query can still be
// read meanwhile. With a first reply delayed by 500 ms, the second line stays in m_unread until
// finishBusy() has sent the first answer.
void SimDevice::takeUnread()
{
    for (;;) {
        SimReply reply;
        {
            std::lock_guard<std::mutex> g(m_lock);
            if (m_busy || m_unread.isEmpty())
                return;
            const Unread next = m_unread.takeFirst();
            reply = replyForLocked(next.line, next.tag, next.count);
            if (reply.delayMs > 0) {
                m_busy = true;
                m_busyUntil
                    = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
                m_busyReply = reply;
                // The wait is done by busyTimeout(); left in place, perform() would wait a second
                // time.
                m_busyReply.delayMs = 0;
                return;
            }
        }
        perform(reply);
        if (m_stop)
            return;
    }
}

// Picks the reply in a fixed order: numbered, rule, dump, status, default. A numbered reply comes
// before the setting is stored, so such a line changes no setting. tag and count are those the
// line had on arrival, as others may have come in since. Call with m_lock held.
SimReply SimDevice::replyForLocked(const QByteArray& line, int tag, qint64 count)
{
    const auto tagged = [this, tag](SimReply reply) {
        if (!m_tagAnswers)
            return reply;
        const QByteArray n = QByteArray::number(tag);
        for (QByteArray& chunk : reply.chunks) {
            chunk.replace("ok\r\n", "ok #" + n + "\r\n");
            chunk.replace("#?", "#" + n);
        }
        return reply;
    };
    if (m_numbered.contains(count))
        return tagged(m_numbered.take(count));
    // "$110=500" gives key 110 and value "500". The test eq > 1 asks for at least one character
    // between '$' and '='.
    const int eq = line.indexOf('=');
    bool isKey = false;
    const int key = line.startsWith('$') && eq > 1 ? line.mid(1, eq - 1).toInt(&isKey) : 0;
    if (isKey && m_settings.contains(key))
        m_settings.insert(key, line.mid(eq + 1));
    auto rule = m_rules.find(line);
    if (rule != m_rules.end() && !rule->replies.isEmpty()) {
        // used grows past the end of the list; qMin then keeps to the last reply.
        const SimReply reply = rule->replies.at(qMin(rule->used, rule->replies.size() - 1));
        ++rule->used;
        return tagged(reply);
    }
    if (m_dump && line == "$$")
        return dumpLocked();
    if (m_statusQueries.contains(line))
        return SimReply::lines({ m_status.report() });
    return tagged(m_default);
}

void SimDevice::setStatus(const SimStatus& status)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_status = status;
}

// Builds and loads the new arm before anything is replaced, so a failure leaves the old state and
// only sets the error text. Switching motion off drops the arm with its waiting lines, but does
// not bring back the homing rules, and "$h" then gets the default reply.
bool SimDevice::setMotion(bool on)
{
    std::unique_ptr<SimArm> arm;
    if (on) {
        Model model;
        {
            std::lock_guard<std::mutex> g(m_lock);
            model = m_model;
        }
        int axes = 0;
        const QString dir = SimArm::shippedMachineDir(model, &axes);
        arm = std::make_unique<SimArm>();
        if (axes == 0 || !arm->load(dir, axes)) {
            m_error = axes == 0 ? QStringLiteral("the controller box has no arm") : arm->errorString();
            return false;
        }
        // Homing is the arm's own now.
        removeReply("$h");
        removeReply("$H");
    }
    std::lock_guard<std::mutex> g(m_lock);
    m_arm = std::move(arm);
    m_waiting.clear();
    return true;
}

bool SimDevice::setUpAsStandalone()
{
    setSettingsDump(true);
    setDumpLineFeedOnly(false);
    return setMotion(true);
}

// Makes the present arm time the new starting point, so that a change of rate does not make the
// time jump. At arm time 1000 with a new rate of 10, 50 ms later the clock shows 1500. A rate of
// zero or less counts as 1.
void SimDevice::setClockRate(double rate)
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        // Has to come before m_epoch and m_clockRate change, since nowLocked() works with both.
        m_epochArmMs = nowLocked();
        m_epoch = std::chrono::steady_clock::now();
        m_clockRate = rate > 0 ? rate : 1;
    }
    // The loop may be sleeping on a timeout worked out with the old rate.
    wake();
}

// Freezes the clock at the present arm time. A second call does not touch the time reached since.
// The arm then moves on when advanceClock() or stepArm() wakes the loop, not by a timeout.
void SimDevice::useManualClock()
{
    std::lock_guard<std::mutex> g(m_lock);
    if (!m_manualClock)
        m_manualNow = nowLocked();
    m_manualClock = true;
}

// Negative steps count as 0, so the time does not run back. Before useManualClock() a step has no
// lasting effect, as that call sets m_manualNow anew.
void SimDevice::advanceClock(qint64 ms)
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_manualNow += qMax<qint64>(0, ms);
    }
    wake();
}

// Sets the manual clock to the arm's next change, however far off it is. Returns false without an
// arm or when no change is ahead.
bool SimDevice::stepArm()
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (!m_arm)
            return false;
        // Run the queue up to the present first, so that a second step goes one further even
        // before the device's thread has looked.
        QList<SimReply> said;
        advanceArmLocked(nowLocked(), &said);
        // Queued rather than sent, because this runs in the caller's thread with m_lock held.
        m_outbox.append(said);
        const qint64 next = m_arm->nextChangeMs();
        if (next < 0)
            return false;
        // The next change can lie before the present; the clock must not go back to it.
        m_manualNow = qMax(m_manualNow, next);
    }
    wake();
    return true;
}

SimStatus SimDevice::currentStatus() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_arm ? m_arm->status(nowLocked()) : m_status;
}

// Milliseconds of arm time, with m_lock held: the manual time, or the real time since m_epoch
// multiplied by the rate and added to the arm time at that moment.
qint64 SimDevice::nowLocked() const
{
    if (m_manualClock)
        return m_manualNow;
    const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - m_epoch;
    return m_epochArmMs + qint64(since.count() * m_clockRate);
}

// Each line the arm has to say up to now becomes a reply of its own in out. The caller sends them
// once m_lock is free.
void SimDevice::advanceArmLocked(qint64 now, QList<SimReply>* out)
{
    if (!m_arm)
        return;
    for (const QByteArray& line : m_arm->advance(now))
        out->append(SimReply::lines({ line }));
}

// One chunk for the whole dump, so it goes out without gaps. The closing "ok" has the same line
// end as the settings.
SimReply SimDevice::dumpLocked() const
{
    const QByteArray end = m_dumpLf ? "\n" : "\r\n";
    QByteArray all;
    for (auto it = m_settings.constBegin(); it != m_settings.constEnd(); ++it)
        all += "$" + QByteArray::number(it.key()) + "=" + it.value() + end;
    return SimReply::raw({ all + "ok" + end });
}

// Takes lines in their order until the arm holds one back. That line stays first and blocks those
// behind it until a later call, from runArm() or the next received line. Rules and the dump go
// before the arm, so a scripted line does not reach it. Needs m_lock and an attached arm.
void SimDevice::takeWaitingLocked(qint64 now, QList<SimReply>* out)
{
    while (!m_waiting.isEmpty()) {
        const QByteArray line = m_waiting.first();
        SimReply reply;
        auto rule = m_rules.find(line);
        if (rule != m_rules.end() && !rule->replies.isEmpty()) {
            reply = rule->replies.at(qMin(rule->used, rule->replies.size() - 1));
            ++rule->used;
        } else if (m_dump && line == "$$") {
            reply = dumpLocked();
        } else {
            const SimArm::Intake intake = m_arm->take(line, now, &reply);
            if (intake == SimArm::Intake::Held)
                return;
            if (intake == SimArm::Intake::NotMine)
                reply = m_default;
        }
        m_waiting.removeFirst();
        out->append(reply);
    }
}

// Real milliseconds until the arm's next change, -1 when no timeout is needed. A change 100 arm
// milliseconds ahead at rate 3 gives 33.3, rounded up to 34.
int SimDevice::armTimeout() const
{
    std::lock_guard<std::mutex> g(m_lock);
    if (!m_arm || m_manualClock)
        return -1;
    const qint64 next = m_arm->nextChangeMs();
    if (next < 0)
        return -1;
    // Rounded up, so that the wake does not come a moment before the change.
    return int(qBound<double>(0, std::ceil(double(next - nowLocked()) / m_clockRate), 60000));
}

// Brings the arm up to the present before it offers the waiting lines again, so that what the arm
// says about ended moves goes out ahead of the answers to those lines.
void SimDevice::runArm()
{
    QList<SimReply> out;
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (!m_arm)
            return;
        const qint64 now = nowLocked();
        advanceArmLocked(now, &out);
        takeWaitingLocked(now, &out);
    }
    for (const SimReply& reply : out) {
        perform(reply);
        if (m_stop)
            return;
    }
}

void SimDevice::addStatusQuery(const QByteArray& line)
{
    std::lock_guard<std::mutex> g(m_lock);
    if (!m_statusQueries.contains(line))
        m_statusQueries.append(line);
}

void SimDevice::setSettingsDump(bool on)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_dump = on;
}

void SimDevice::setDumpLineFeedOnly(bool lineFeedOnly)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_dumpLf = lineFeedOnly;
}

// Unlike a received "$<key>=<value>", this also adds a key that was not listed, which from then on
// shows up in the dump and can be written.
void SimDevice::setSetting(int key, const QByteArray& value)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_settings.insert(key, value);
}

QByteArray SimDevice::setting(int key) const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_settings.value(key);
}

// Opens a fresh pseudo-terminal and starts the thread; when already running it just returns true.
// Each failure after the open closes what was opened so far.
bool SimDevice::start()
{
    if (m_running)
        return true;
    // A device that hung up by its own reply left its thread to be joined.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) {
        // The old thread has to be joined, since assigning a new one to a std::thread that is
        // still joinable ends the program.
        m_stop = true;
        wake();
        m_thread.join();
    }
    closeFds();
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        m_error
            = QStringLiteral("pseudo-terminal: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        closeFds();
        return false;
    }
    char name[128] = {};
    if (ptsname_r(m_master, name, sizeof name) != 0) {
        m_error = QStringLiteral("ptsname: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        closeFds();
        return false;
    }
    m_path = QString::fromLocal8Bit(name);
    if (!makeLink()) {
        closeFds();
        return false;
    }
    // The device keeps this end open itself. Otherwise the master would report a hang-up and fail
    // its reads whenever no program has the port open. Raw mode keeps the terminal from echoing
    // and from changing line ends.
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slave >= 0) {
        termios tio;
        if (tcgetattr(m_slave, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(m_slave, TCSANOW, &tio);
        }
    }
    // writeAllLocked() relies on a full terminal giving EAGAIN; a blocking write would see neither
    // m_stop nor the stall limit.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // Non-blocking at both ends: the reader empties the pipe until read fails, and wake() must not
    // hang on a full one.
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_error = QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        closeFds();
        return false;
    }
    {
        // What the last run left over must not be glued to the first line of this one or sent into
        // it.
        std::lock_guard<std::mutex> g(m_lock);
        m_partial.clear();
        m_outbox.clear();
        m_held.clear();
    }
    m_stop = false;
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return true;
}

// Stops the loop and joins it before the descriptors it polls are closed. The check of the thread
// id keeps the device's thread from joining itself.
void SimDevice::hangUp()
{
    m_stop = true;
    wake();
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
    removeLink();
    closeFds();
    m_running = false;
}

bool SimDevice::isRunning() const { return m_running; }

QString SimDevice::portPath() const { return m_link; }

QString SimDevice::ptyPath() const { return m_path; }

QString SimDevice::errorString() const { return m_error; }

// Takes both locks, so that no write or wake meets a descriptor that is closed, or already reused
// for something else. The -1 makes a second call harmless. The caller must hold neither lock.
void SimDevice::closeFds()
{
    std::lock_guard<std::mutex> w(m_writeLock);
    std::lock_guard<std::mutex> k(m_wakeLock);
    for (int* fd : { &m_master, &m_slave, &m_wake[0], &m_wake[1] }) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

// Only queues the bytes and returns before they are sent. As output of its own and not an answer,
// it is not kept back by holdAnswers().
void SimDevice::write(const QByteArray& bytes) { send(SimReply::raw({ bytes })); }

void SimDevice::writeChunks(const QList<QByteArray>& chunks, int gapMs)
{
    send(SimReply::raw(chunks, gapMs));
}

void SimDevice::send(const SimReply& output)
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_outbox.append(output);
    }
    wake();
}

void SimDevice::wake()
{
    // The device's thread closes the pipe when a reply hangs the line up. Not the write lock:
    // a long answer holds it until the port is read, and the caller may be the reader.
    std::lock_guard<std::mutex> k(m_wakeLock);
    if (m_wake[1] >= 0) {
        // The value does not matter. If the pipe is full the byte is lost, but then poll wakes
        // anyway.
        const char c = 'x';
        (void)::write(m_wake[1], &c, 1);
    }
}

// Empties the pipe before it looks at the queue. In the other order, output queued between the two
// steps would lose its wake and lie there until something else happened.
void SimDevice::drainOutbox()
{
    char sink[64];
    while (::read(m_wake[0], sink, sizeof sink) > 0) { }
    for (;;) {
        SimReply next;
        {
            std::lock_guard<std::mutex> g(m_lock);
            if (m_outbox.isEmpty())
                return;
            next = m_outbox.takeFirst();
        }
        perform(next, false);
        if (m_stop)
            return;
    }
}

// Returns true once all bytes are in the terminal, false on a stop, an error or a stall, when part
// of them may already be out. Call with m_writeLock held.
bool SimDevice::writeAllLocked(const QByteArray& bytes)
{
    if (m_master < 0)
        return false;
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    // The terminal holds only about 20 KB; a longer answer goes through as fast as the port is
    // read. A port that nobody reads must not stall the device for good, but a reader that a
    // loaded machine holds up for a few seconds must not lose the middle of an answer either:
    // the bound is generous, and giving up says so.
    using Clock = std::chrono::steady_clock;
    auto lastProgress = Clock::now();
    while (left > 0) {
        if (m_stop)
            return false;
        const ssize_t n = ::write(m_master, p, size_t(left));
        if (n > 0) {
            p += n;
            left -= n;
            // The stall limit runs from the last byte taken, not from the start, so a long answer
            // may take longer than the limit as long as the port is being read.
            lastProgress = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        if (Clock::now() - lastProgress > std::chrono::milliseconds(StalledWriteLimitMs)) {
            std::fprintf(stderr, "simulated device: the port was not read for %d ms; %lld of %d "
                                 "bytes of an answer dropped\n",
                StalledWriteLimitMs, static_cast<long long>(left), bytes.size());
            return false;
        }
        pollfd out { m_master, POLLOUT, 0 };
        ::poll(&out, 1, 100);
    }
    return true;
}

// Waits on the wake pipe instead of sleeping, so that hangUp() cuts it short. Returns false when
// the device is stopping, and the caller must then send no more.
bool SimDevice::pause(int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(qMax(ms, 0));
    for (;;) {
        if (m_stop)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            return true;
        // Wakes for queued output come here too; that output waits for the run loop.
        pollfd wakeFd { m_wake[0], POLLIN, 0 };
        // The bytes have to be read away, or poll would return at once each time and the wait
        // would spin.
        if (::poll(&wakeFd, 1, int(left)) > 0) {
            char sink[64];
            while (::read(m_wake[0], sink, sizeof sink) > 0) { }
        }
    }
}

QList<QByteArray> SimDevice::receivedLines() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_lines;
}

// Runs on through clearReceived(), unlike the size of receivedLines().
qint64 SimDevice::receivedInAll() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_lineCount;
}

// Waits until the lines kept since the last clearReceived() number at least count, and returns
// false when the time is up. In the application's own thread it handles events between short
// waits.
bool SimDevice::waitForLines(int count, int timeoutMs) const
{
    const auto arrived = [&] { return m_lines.size() >= count; };
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->thread() != QThread::currentThread()) {
        std::unique_lock<std::mutex> g(m_lock);
        return m_received.wait_for(g, std::chrono::milliseconds(timeoutMs), arrived);
    }
    // The program's thread keeps reading the port meanwhile: the device reads the next lines
    // only once its answer to the earlier ones is written, and an answer longer than the
    // terminal holds is written only as fast as the program reads it.
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        {
            std::unique_lock<std::mutex> g(m_lock);
            // Short slices, with m_lock released before the events are handled: handlers may call
            // the device, and its thread needs the lock to record lines.
            if (m_received.wait_for(g, std::chrono::milliseconds(5), arrived))
                return true;
        }
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Answer tags begin at 1 again, as they are taken from the size of this list.
void SimDevice::clearReceived()
{
    std::lock_guard<std::mutex> g(m_lock);
    m_lines.clear();
}

// The device's thread. Each pass sends queued output, moves the arm on, sleeps until input, a wake
// or the next due time, and then handles the complete lines.
void SimDevice::run()
{
    char buf[4096];
    while (!m_stop) {
        // Output queued while an answer was being paced, and the arm's moves that ended.
        drainOutbox();
        runArm();
        if (m_stop)
            break;
        pollfd fds[2] = { { m_master, POLLIN, 0 }, { m_wake[0], POLLIN, 0 } };
        const int arm = armTimeout();
        const int busy = busyTimeout();
        // The earlier of the two times, where -1 means none: 20 and -1 give 20, 20 and 5 give 5,
        // and two times -1 waits without limit.
        const int timeout = arm < 0 ? busy : busy < 0 ? arm : qMin(arm, busy);
        if (::poll(fds, 2, timeout) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (m_stop)
            break;
        drainOutbox();
        finishBusy();
        if (m_stop)
            break;
        if (!(fds[0].revents & POLLIN))
            continue;
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            continue;
        if (m_readDelayMs > 0 && !pause(m_readDelayMs))
            break;
        // A read may end in the middle of a line. "a\r\nb" yields the line "a" and leaves "b" in
        // m_partial for the next read. Empty lines are dropped and not counted.
        QList<QByteArray> complete;
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_partial.append(buf, int(n));
            int nl;
            while ((nl = m_partial.indexOf('\n')) >= 0) {
                QByteArray line = m_partial.left(nl);
                m_partial.remove(0, nl + 1);
                if (line.endsWith('\r'))
                    line.chop(1);
                if (!line.isEmpty())
                    complete.append(line);
            }
        }
        for (const QByteArray& line : complete) {
            handleLine(line);
            if (m_stop)
                break;
        }
        drainOutbox();
    }
}

// Records the line, then answers it in one of two ways. In real-time mode without an arm, controls
// and status queries are answered at once and other lines queue in m_unread. Otherwise the reply
// is worked out here, by the arm if there is one, and its delay holds up the reading of further
// lines.
void SimDevice::handleLine(const QByteArray& line)
{
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (m_realtime && !m_arm) {
            m_lines.append(line);
            ++m_lineCount;
            m_received.notify_all();
            if (m_silent)
                return;
            const SimArm::Control control = SimArm::controlOf(line);
            if (control != SimArm::Control::None || m_statusQueries.contains(line)) {
                // Acts at once, ahead of the lines waiting to be taken; the stop drops them.
                if (control == SimArm::Control::Stop)
                    m_unread.clear();
                // The delay is dropped, since waiting here would hold up the lines that follow.
                SimReply reply = replyForLocked(line, m_lines.size(), m_lineCount);
                reply.delayMs = 0;
                lock.unlock();
                perform(reply);
                return;
            }
            // Stored with its tag and count of this moment, so that a numbered reply and the tag
            // still fit the line when it is taken later.
            m_unread.append(Unread { line, int(m_lines.size()), m_lineCount });
            lock.unlock();
            takeUnread();
            return;
        }
    }
    QList<SimReply> out;
    // Names the line in the answers to it.
    const auto tagged = [this](SimReply reply) {
        // With an arm, an answer may belong to a line that waited, so the number of the newest
        // line would name the wrong one.
        if (!m_tagAnswers || m_arm)
            return reply;
        const QByteArray n = QByteArray::number(m_lines.size());
        for (QByteArray& chunk : reply.chunks) {
            chunk.replace("ok\r\n", "ok #" + n + "\r\n");
            chunk.replace("#?", "#" + n);
        }
        return reply;
    };
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_lines.append(line);
        ++m_lineCount;
        m_received.notify_all();
        if (m_silent)
            return;
        // Goes before everything else, so the arm does not see such a line and a setting in it is
        // not stored.
        if (m_numbered.contains(m_lineCount)) {
            const SimReply reply = tagged(m_numbered.take(m_lineCount));
            lock.unlock();
            perform(reply);
            return;
        }
        // "$<key>=<value>" stores a listed setting; the reply is the usual one.
        const int eq = line.indexOf('=');
        bool isKey = false;
        const int key = line.startsWith('$') && eq > 1 ? line.mid(1, eq - 1).toInt(&isKey) : 0;
        if (isKey && m_settings.contains(key))
            m_settings.insert(key, line.mid(eq + 1));
        const qint64 now = nowLocked();
        auto rule = m_rules.find(line);
        const bool ruled = rule != m_rules.end() && !rule->replies.isEmpty();
        const auto ruleReply = [&] {
            const SimReply reply = rule->replies.at(qMin(rule->used, rule->replies.size() - 1));
            ++rule->used;
            return reply;
        };
        if (m_arm) {
            // What the arm has to say up to now goes out ahead of the answer to this line.
            advanceArmLocked(now, &out);
            const SimArm::Control control = m_arm->control(line, now);
            if (control != SimArm::Control::None) {
                // Hold and resume are answered with nothing; the stop drops the lines not yet
                // taken, whose "ok" never comes, and answers its own.
                if (control == SimArm::Control::Stop)
                    m_waiting.clear();
                if (ruled)
                    out.append(ruleReply());
                else if (control == SimArm::Control::Stop)
                    out.append(SimReply::lines({ "ok" }));
            } else if (m_statusQueries.contains(line)) {
                out.append(ruled ? ruleReply() : SimReply::lines({ m_arm->status(now).report() }));
            } else {
                // Queued even if the arm could take it at once, so that it does not overtake lines
                // already waiting.
                m_waiting.append(line);
                takeWaitingLocked(now, &out);
            }
        } else if (ruled) {
            out.append(tagged(ruleReply()));
        } else if (m_dump && line == "$$") {
            out.append(dumpLocked());
        } else if (m_statusQueries.contains(line)) {
            out.append(SimReply::lines({ m_status.report() }));
        } else {
            out.append(tagged(m_default));
        }
    }
    for (const SimReply& reply : out) {
        perform(reply);
        if (m_stop)
            return;
    }
}

// Switching off does not send what is held. Until releaseHeld() has emptied the list, later
// answers line up behind it.
void SimDevice::holdAnswers(bool on)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_holding = on;
}

QList<QByteArray> SimDevice::heldAnswers() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_held;
}

// Counts chunks, not whole answers; a negative count releases all. Returns true only if there was
// something to send and all of it was written.
bool SimDevice::releaseHeld(int count)
{
    // Under the write lock, so that no answer worked out meanwhile goes out ahead of these.
    std::lock_guard<std::mutex> w(m_writeLock);
    QByteArray bytes;
    {
        std::lock_guard<std::mutex> g(m_lock);
        const int n = count < 0 ? m_held.size() : qMin(count, m_held.size());
        for (int i = 0; i < n; ++i)
            bytes += m_held.takeFirst();
    }
    return !bytes.isEmpty() && writeAllLocked(bytes);
}

// Returns true if the chunk was kept and must not be written now. perform() asks for each chunk,
// so holding that begins in the middle of a paced answer catches the rest. Call with m_writeLock
// held and m_lock free.
bool SimDevice::holdLocked(const QByteArray& chunk)
{
    std::lock_guard<std::mutex> g(m_lock);
    // Behind the answers still held, in the device's order.
    if (!m_holding && m_held.isEmpty())
        return false;
    m_held.append(chunk);
    return true;
}

// Sends one reply: the delay, the chunks with their gaps, then the hang-up if asked for. answer is
// false for output from the outbox, which is not held back. A stop during a wait leaves the rest
// unsent.
void SimDevice::perform(const SimReply& reply, bool answer)
{
    if (answer && !reply.hangUp) {
        // Held whole, without its delay and gaps: the test's release is its timing.
        std::lock_guard<std::mutex> w(m_writeLock);
        std::lock_guard<std::mutex> g(m_lock);
        if (m_holding) {
            m_held.append(reply.chunks);
            return;
        }
    }
    if (!pause(reply.delayMs))
        return;
    for (int i = 0; i < reply.chunks.size(); ++i) {
        if (i > 0 && !pause(reply.gapMs))
            return;
        // Taken for each chunk and not through the gaps, so that other threads can get the lock in
        // between.
        std::lock_guard<std::mutex> w(m_writeLock);
        if (!answer || !holdLocked(reply.chunks.at(i)))
            writeAllLocked(reply.chunks.at(i));
    }
    if (reply.hangUp) {
        // This is the device's own thread, which cannot join itself; the loop ends on m_stop, and
        // start() or hangUp() joins it later.
        m_stop = true;
        removeLink();
        closeFds();
        m_running = false;
    }
}
