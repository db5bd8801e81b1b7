#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// One answer of the simulated device to one received line.
struct SimReply {
    QList<QByteArray> chunks; // written in order, each with its own write() call
    int delayMs = 0; // before the first chunk
    int gapMs = 0; // between chunks
    bool hangUp = false; // hang up the line after the chunks

    // Each line followed by "\r\n", all in one write.
    static SimReply lines(const QList<QByteArray>& lines, int delayMs = 0);
    // Raw chunks, one write each, gapMs apart.
    static SimReply raw(const QList<QByteArray>& chunks, int gapMs = 0, int delayMs = 0);
    static SimReply silence();
};

// The values of one status report: "<state,J:j0,j1..j6,P:x,y,z,rx,ry,rz,I:io0,O:io1,M:mode>".
struct SimStatus {
    QByteArray state = "Idle";
    double joints[7] = { 0, 0, 0, 0, 0, 0, 0 };
    double cartesian[6] = { 200, 0, 150, 0, 0, 0 };
    int io[2] = { 0, 0 };
    int mode = 0;

    QByteArray report() const; // the 17-field line, without line end
};

class SimArm;

// A device on the far side of a pseudo-terminal that answers like the arm firmware. The link
// under test opens portPath() with a real QSerialPort. The device runs on its own thread,
// records every line it receives and answers from a table: exact received line (without its
// line end) -> a list of replies used in turn, the last one repeating. Lines without an entry
// get the default reply ("ok").
class SimDevice {
public:
    enum Model { Kelvary, Q6, ZK7, Brix3, Norvo };

    explicit SimDevice(Model model = Kelvary);
    ~SimDevice();
    SimDevice(const SimDevice&) = delete;
    SimDevice& operator=(const SimDevice&) = delete;

    // Opens a new pseudo-terminal and starts answering. False with errorString() on failure.
    bool start();
    // Ends the device: the line hangs up for whoever has the port open. Waits for the thread.
    void hangUp();
    bool isRunning() const;
    // The device's own path: a link to its terminal in a folder of its own, there while the
    // device runs. Tests list this path, never the bare terminal, whose number the system
    // hands to the next process that asks once the device has hung up.
    QString portPath() const;
    // The terminal itself ("/dev/pts/N").
    QString ptyPath() const;
    QString errorString() const;

    // The model tag with its comma, as the "$v" answer carries it ("Kelvary,").
    static QByteArray modelTag(Model model);
    static bool modelFromName(const QString& name, Model* model);
    // Rebuilds the built-in answers ("$v", "?", "$h") for the model.
    void setModel(Model model, const QByteArray& version = "V1.2.0");

    void setReplies(const QByteArray& line, const QList<SimReply>& replies);
    void setReply(const QByteArray& line, const SimReply& reply);
    void removeReply(const QByteArray& line);
    // The number-th line received from now on (1 for the next) gets this reply instead of its
    // usual one, once: for streams whose lines are told apart by their place, not their text.
    void setReplyToLine(int number, const SimReply& reply);
    void setDefaultReply(const SimReply& reply);
    // Every received line is recorded and answered with nothing.
    void setSilent(bool silent);
    // The device reads on while it carries out a line whose answer comes late (a reply with a
    // delay, as a dwell or homing answers once it is over), as an arm's firmware does: it takes
    // no further line meanwhile, but the controls ("!", "~", "%") and the status query act at
    // once, and "%" drops the lines received and not yet taken; the late answer still comes.
    // Off (the default), the device reads nothing while it waits to answer. Without motion.
    void setRealtimeStop(bool on);
    // Every read of the port is handled this much later: the device reading late. The
    // environment variable ROVANA_SIM_READ_DELAY_MS sets it for every device of a process.
    void setReadDelay(int ms);
    // Answers name the line they answer, so that a test tells whose answer came when: without
    // the motion model, each "ok" line of a reply to a received line becomes "ok #<n>", and a
    // "#?" in the reply becomes "#<n>", n being the line's place in receivedLines() (from 1).
    void setAnswerTags(bool on);
    // The n of a tagged answer; 0 for a line without a tag.
    static int answerTag(const QString& line);
    void setStatus(const SimStatus& status);
    // The arm moves on its move lines, homing, end-tool and rail lines, and its status report
    // follows (off by default: tests set the reports they expect). Reads the model's shipped
    // machine files; false with errorString() when they cannot be read.
    // With motion, lines are read as an arm's firmware reads them: in order, a move or dwell
    // answered once it is queued, and a line that the full queue or homing holds back keeps
    // every later one waiting. The status query and the controls ("!", "~", "%") act at once.
    bool setMotion(bool on);
    // The device as rovana-devsim runs it for a person without an arm: the settings dump
    // answered and the arm moving. False with errorString() when the arm's files cannot be read.
    bool setUpAsStandalone();
    // The arm's clock runs rate times as fast as the machine's: for tests that want an arm that
    // answers and reports like one without waiting for its pace.
    void setClockRate(double rate);
    // The arm's time stands still but for advanceClock() and stepArm(), so that a test sees
    // each point of a run in turn however loaded the machine is.
    void useManualClock();
    void advanceClock(qint64 ms);
    // Moves the manual clock to the end of the arm's move, dwell or homing under way; false
    // when nothing is under way.
    bool stepArm();
    // What the status query would answer now.
    SimStatus currentStatus() const;
    // A further line answered with the status report ("?" always is, unless a rule says else).
    void addStatusQuery(const QByteArray& line);

    // The settings dump: "$$" answered with one "$<key>=<value>" line per setting, then "ok".
    // Off by default (a bare "ok" then). A received "$<key>=<value>" line for a listed key
    // changes the value. Lines end in CR LF, or in LF alone when asked.
    void setSettingsDump(bool on);
    void setDumpLineFeedOnly(bool lineFeedOnly);
    void setSetting(int key, const QByteArray& value);
    QByteArray setting(int key) const;

    // The device works out its answers as usual but writes none of them until the test lets
    // them go: so that a test orders an answer after what the program did with the one before
    // (read it, had its clock's turn), not by a delay that a loaded machine stretches. Held
    // answers keep their order and lose their delays and gaps (the realtime stop's busy time
    // over a line still passes first); each chunk is held as it is. Off, answers keep their
    // delays again, and one that comes due while earlier ones are still held waits behind
    // them. Unasked output and a reply that hangs up are not held.
    void holdAnswers(bool on);
    // The chunks held, oldest first.
    QList<QByteArray> heldAnswers() const;
    // Writes the first count chunks held (all for -1) in one write, on the calling thread, before
    // it returns: the program's thread may call it, for an answer that fits the terminal (some
    // KB). False when nothing went out.
    bool releaseHeld(int count = -1);

    // Unasked output from the device. Queued: the device thread writes it, so the caller may be
    // the thread that reads the port.
    void write(const QByteArray& bytes);
    void writeChunks(const QList<QByteArray>& chunks, int gapMs);
    void send(const SimReply& output);

    // Received lines without their line end (a carriage return before the line feed removed).
    QList<QByteArray> receivedLines() const;
    // Every line received since the device started, clearReceived() or not: what a test
    // compares with the lines the link wrote to know that none is still on its way.
    qint64 receivedInAll() const;
    // Waits until at least count lines were received in total, or the time-out. On the
    // application's thread the wait processes events, so the program keeps reading the port.
    bool waitForLines(int count, int timeoutMs) const;
    void clearReceived();

private:
    struct Rule {
        QList<SimReply> replies;
        int used = 0;
    };

    void run();
    void wake();
    void drainOutbox();
    void handleLine(const QByteArray& line);
    // The answer to a line the device takes, without motion: tag names the line in its
    // answers, count is its place among every line received.
    SimReply replyForLocked(const QByteArray& line, int tag, qint64 count);
    // With the realtime stop: takes the lines received in order until one answers late.
    void takeUnread();
    // The late answer is due: writes it and takes the next lines. -1: none waits.
    int busyTimeout() const;
    void finishBusy();
    // The arm's side, under m_lock: the time, the queue run up to now, and the lines it took.
    qint64 nowLocked() const;
    void advanceArmLocked(qint64 now, QList<SimReply>* out);
    void takeWaitingLocked(qint64 now, QList<SimReply>* out);
    SimReply dumpLocked() const; // the "$$" answer
    // The ms until the arm's queue changes next; -1 while nothing is due.
    int armTimeout() const;
    void runArm();
    // Writes (or holds, see holdAnswers()) an answer; unasked output is never held.
    void perform(const SimReply& reply, bool answer = true);
    bool writeAllLocked(const QByteArray& bytes); // under m_writeLock
    // Under m_writeLock: true when answers are held, and then chunk is held.
    bool holdLocked(const QByteArray& chunk);
    // An answer that the port's reader takes none of for this long is dropped.
    static constexpr int StalledWriteLimitMs = 15000;
    bool pause(int ms); // false when the device is being stopped
    void closeFds();
    bool makeLink();
    void removeLink();

    mutable std::mutex m_lock; // table, status, received lines
    mutable std::condition_variable m_received;
    std::mutex m_writeLock; // taken before m_lock where both are
    std::mutex m_wakeLock; // the wake pipe's ends, closed by the device's thread
    std::thread m_thread;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_running { false };

    int m_master = -1;
    int m_slave = -1; // held open so that the line stays up while no port is open
    int m_wake[2] = { -1, -1 };
    QString m_path; // the terminal
    QString m_linkDir; // made at the first start, removed with the device
    QString m_link;
    QString m_error;

    std::unique_ptr<SimArm> m_arm;
    QList<QByteArray> m_waiting; // received lines the arm has not taken yet, in order
    std::chrono::steady_clock::time_point m_epoch = std::chrono::steady_clock::now();
    double m_clockRate = 1; // arm ms per machine ms since m_epoch, from m_epochArmMs
    qint64 m_epochArmMs = 0;
    bool m_manualClock = false;
    qint64 m_manualNow = 0;
    Model m_model = Kelvary;
    QHash<QByteArray, Rule> m_rules;
    QMap<qint64, SimReply> m_numbered; // keyed by the running count of received lines
    qint64 m_lineCount = 0; // every line received, not reset by clearReceived()
    SimReply m_default;
    bool m_silent = false;
    bool m_tagAnswers = false;
    SimStatus m_status;
    QList<QByteArray> m_statusQueries;
    QList<QByteArray> m_lines;
    QList<SimReply> m_outbox;
    bool m_holding = false;
    QList<QByteArray> m_held;
    QByteArray m_partial;

    struct Unread {
        QByteArray line;
        int tag = 0;
        qint64 count = 0;
    };
    bool m_realtime = false;
    QList<Unread> m_unread;
    bool m_busy = false;
    std::chrono::steady_clock::time_point m_busyUntil;
    SimReply m_busyReply;
    std::atomic<int> m_readDelayMs { 0 };

    QMap<int, QByteArray> m_settings;
    bool m_dump = false;
    bool m_dumpLf = false;
};
