#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <deque>
#include <functional>

// Why a conversation with the device ended: what a run that belonged to it tells the user.
enum class ConversationEnd {
    None, // it goes on
    Opened, // a port was opened while none was
    Closed, // the port was closed
    Lost, // the device went away: unplugged, powered off, the line hung up
    Reopened, // the same port was opened again
    PortChanged, // another port was opened in its place
    Restarted, // the device restarted (its start-up banner)
};

// The answers that the device owes for the lines the link wrote: one record for the whole link,
// fed by the link itself as it writes and reads. The device answers every line it takes with
// one "ok" (or an error reply in its place), in the order the lines came, so each answer pays
// the oldest line owed. Every owed line gets a number and remembers who sent it; a run pairs
// its line with that line's own answer through isAnswered(), and an answer tells whose line it
// paid, so that no run takes another sender's answer (a stopped run's, another page's, a jog
// line's) for its own. A run sends its next line only when nothing older is owed: its own
// awaited line and any line another sender put after it have had their answers (only lines of
// its own that it chose not to wait for may still be owed).
//
// An answer is known by its shape (isAnswer): a line that begins or ends with the word "ok", or
// one that holds an error word. A status report, the model-tag line, a line that carries a
// query's value ("o110=...", "O106,1", "$46=...") or holds "ok" inside a word pays and refuses
// nothing, whatever words it holds.
//
// A conversation is one port kept open to one device. What empties the device's input ends it
// and forgets everything owed: the port opened, closed or lost, the device's start-up banner (a
// line that begins with it). A run belongs to the conversation it began in; the link sends
// nothing of it into another. Neither a status report (an idle arm may still hold unread lines)
// nor a clock forgets.
//
// STOP ("%"): the device drops every line it has not taken; the answers of the lines it took
// may still come, however late (a dwell answers when it ends). Whatever was owed is settled at
// once, and every answer up to the end of the stopped conversation is the stopped run's: it
// pays the dropped lines in order (then the stop itself), never a later line. That end is known
// by a marker: once the device has identified itself on this port (its model tag came since the
// port opened; a restart keeps it),
// the link writes the marker line (markerLine(), the identification query) right behind "%", and
// since the device answers in order, its answer, the model-tag line and then "ok", comes after
// every answer of the stopped conversation. Lines written meanwhile are owed as usual and pair
// after it, so a run after STOP starts at once. A device that has not identified itself, or whose
// marker is not answered within markerBoundMs(), falls back to a settle window: answers that
// arrive within settleQuietMs() of each other, at most settleBoundMs() after the stop, pay
// nothing; a run waits for the window to end (isClear()), and the link holds lines until then.
//
// Thread-safe: script threads write while the GUI thread reads.
class OwedAnswers {
public:
    // A run's share of the conversation: its lines are told apart from every other sender's,
    // and it ends with the conversation it began in.
    struct Run {
        quint64 conversation = 0;
        quint64 id = 0; // 0: no run (a jog, the console, a panel)
        bool isRun() const { return id != 0; }
    };
    // A new run in the conversation under way.
    Run beginRun();
    quint64 conversation() const;
    bool isCurrent(const Run& run) const;
    // How the conversation numbered so ended: None while it goes on.
    ConversationEnd endOf(quint64 conversation) const;
    // What a page says when its run ended with its conversation.
    static QString endedText(ConversationEnd end);

    // The link writes text; each of its lines (split at line feeds) that the device answers is
    // owed one answer, on behalf of run (0: no run). Answers the number of the last line of the
    // text owed (0: none owed). keep: keep that line's answer for takeAnswer(). Counted before
    // the bytes go out: the answer may be read before the write returns.
    quint64 written(const QString& text, quint64 run = 0, bool keep = false);
    // After written() took a stop: the line the link writes right behind it, counted as written,
    // so that the end of the stopped conversation is known by its answer. Empty when the device
    // has not identified itself in this conversation: the settle window serves then.
    QString stopMarker();
    // A write counted by written() failed: its lines, still unanswered, are owed nothing (the
    // marker written with them included).
    void notWritten(const QString& text, bool withMarker = false);
    // The device identified itself (a probe's reply held its model tag) since the port opened.
    void identified();
    bool isIdentified() const;

    struct Answer {
        quint64 line = 0; // the line it paid; 0: none
        quint64 run = 0; // that line's run; 0: none
        bool restarted = false; // the start-up banner: the conversation ended
        bool stopped = false; // it belongs to a line a stop dropped, or to the stop itself
    };
    // One line the link read. An answer pays the oldest line owed, or after a stop, the dropped
    // lines (Answer::stopped); any other line pays nothing. The banner forgets everything owed.
    Answer received(const QString& line);
    // The device's input is gone: the conversation ended for the reason given.
    void forget(ConversationEnd why);
    // The answer of a line written with keep, once it came; false while it is owed. A line
    // forgotten before its answer came answers an empty text.
    bool takeAnswer(quint64 line, QString* answer);
    // Nobody waits for that line's answer any more.
    void dropKept(quint64 line);

    // The number a caller keeps for its line while the link is writing it: greater than every
    // number, so that no answer read meanwhile counts as the line's own or a later one's.
    static constexpr quint64 PendingLine = ~quint64(0);

    int owed() const;
    // Lines owed that another sender than run sent (all of them for a Run() that is no run).
    int owedToOthers(const Run& run) const;
    // The number of the newest line written that owes an answer.
    quint64 newest() const;
    // Whether the line numbered so has had its answer (or was forgotten or settled by a stop).
    // 0 always has.
    bool isAnswered(quint64 line) const;
    // A stop's settle window is open.
    bool isSettling() const;
    // Nothing owed and no stop settling: a run's first line pairs with its own answer. A marker
    // awaited does not count: the lines after it pair after its answer.
    bool isClear() const;
    // Markers written whose answer has not come.
    int markersOwed() const;

    // The answers one line of the wire owes: none for an empty line (the device skips it), for
    // the controls "!", "~" and "%" (not answered, or settled: see STOP), for questions ("?",
    // "o162?", "O163=?") and the controller box's reads ("o101", "o102", "o110",
    // "o114<name>"), answered by a report or their values; one otherwise.
    static int answersOwed(const QString& wireLine);
    static bool isStop(const QString& wireLine);
    // "ok" as a word at the start or the end of the line ("ok", "ok #3", "Kelvary,V2 ok").
    static bool isOk(const QString& line);
    // A line that carries a query's value: the box's "o1NN=...", "O1NN=..." or "O1NN,...", a
    // setting's "$N=...".
    static bool isValueLine(const QString& line);
    // The device's model tag ("Kelvary,", "Norvo,", "Brix3,", "Q6,", "ZK7,"), the answer to the
    // identification query.
    static bool isModelTagLine(const QString& line);
    // "ok", or an error reply standing in for it (a stop word of the link or of the players).
    static bool isAnswer(const QString& line);
    // An answer that refuses its line: an answer that is no "ok", or one that holds an error word.
    // A line that is no answer refuses nothing.
    static bool isRefusal(const QString& line);
    // A status report: a line in angle brackets. It answers a query, never a line.
    static bool isStatusReport(const QString& line);
    // The start-up banner: a line that begins with "ROVANA Robot", in any letter case.
    static bool isBanner(const QString& line);
    // The line the link writes behind a stop; its answer carries the model tag.
    static QString markerLine();

    // ---- a run that must start with nothing owed

    enum class StartWait { Clear, Stopped, TimedOut, Ended };
    // The one wait of the link and its runs: blocks the calling thread until done() holds (Clear),
    // stopped() holds, run's conversation ends (a run with no conversation never ends) or the
    // deadline passes. On the thread that owns the link it handles that thread's events
    // meanwhile, blocking until an event or a short tick (the answers arrive as its events);
    // another thread handles its own events and sleeps until the record changes or a tick
    // passes. done() is asked first, before any wait.
    StartWait waitUntil(const Run& run, const std::function<bool()>& done,
        const std::function<bool()>& stopped, QDeadlineTimer deadline) const;
    // Blocks until nothing is owed and no stop settles (isClear()), stopped() holds, run's
    // conversation ends or startBoundMs() has passed. waiting() runs once when the wait for an
    // owed answer begins, so that the page can say why it waits; a stop's short settle window
    // alone calls nothing.
    StartWait waitForStart(const Run& run, const std::function<bool()>& stopped,
        const std::function<void()>& waiting = {}) const;
    // The wait before each further line of a run: until no line of another sender is owed (one
    // put between the run's lines), stopped() holds or run's conversation ends. No bound: what
    // is owed was sent after the run's own answered line and comes right after it.
    StartWait waitForNextLine(const Run& run, const std::function<bool()>& stopped) const;
    // Wakes the threads in waitUntil() to look again (the link collected a reply line).
    void touch();
    // The bound of the start wait: longer than homing, whose answer comes when the arm is home.
    // Tests shorten it.
    static int& startBoundMs();
    static constexpr int DefaultStartBoundMs = 30000;
    // The settle window after a stop that no marker follows: it ends after this long without an
    // answer...
    static int& settleQuietMs();
    static constexpr int DefaultSettleQuietMs = 300;
    // ...and at the latest this long after the stop.
    static int& settleBoundMs();
    static constexpr int DefaultSettleBoundMs = 900;
    // How long a marker's answer may take: longer than homing, which the device answers, in
    // order, before it. Past it the record pairs by order again.
    static int& markerBoundMs();
    static constexpr int DefaultMarkerBoundMs = 30000;
    // What a page shows while it waits, and when the wait ran out and the run did not start.
    static QString waitingText();
    static QString timedOutText();

private:
    struct Owed {
        quint64 run = 0;
        bool keep = false;
    };
    struct Dropped {
        quint64 line = 0;
        quint64 run = 0;
    };
    void forgetLocked(ConversationEnd why);
    bool settlingLocked(qint64 now) const;
    // A marker unanswered past its bound is given up.
    void expireMarkersLocked(qint64 now) const;
    Answer payLocked(const QString& line) const;
    Answer staleLocked() const;
    void changedLocked() const;
    static qint64 nowMs();

    // Mutable: a marker that is overdue is given up by whichever call notices it first.
    mutable QMutex m_lock;
    mutable QWaitCondition m_changed;
    mutable quint64 m_written = 0; // number of the newest line owed
    mutable quint64 m_paid = 0; // every line up to this one is answered
    mutable std::deque<Owed> m_owed; // lines m_paid + 1 .. m_written, oldest first
    mutable QHash<quint64, QString> m_kept; // answers of kept lines, until taken
    quint64 m_conversation = 1;
    quint64 m_lastRun = 0;
    QHash<quint64, ConversationEnd> m_ends; // the recent conversations that ended
    // The settle window after a stop, in nowMs() time; m_settleFrom < 0: none.
    qint64 m_settleFrom = -1;
    qint64 m_lastSettleAnswer = -1;
    // Lines the last stops dropped whose answers may still come, oldest first; what comes
    // beyond them is the stop's own (m_stopLine, a number settled at once).
    mutable std::deque<Dropped> m_dropped;
    quint64 m_stopLine = 0;
    quint64 m_stopRun = 0;
    mutable bool m_identified = false; // the model tag came in this conversation
    bool m_markerDue = false; // a stop was written; its marker goes right behind it
    // The stops whose markers were written and not yet answered, oldest first: a marker's
    // answer is the stop's, and ends what that stop dropped.
    mutable std::deque<Dropped> m_markers;
    mutable bool m_markerTagCame = false; // the oldest marker's model tag came: "ok" is next
    mutable qint64 m_markerFrom = -1; // when the oldest marker awaited was written
    // Answers taken as the stopped run's while lines written after a marker were owed: should
    // the marker be given up, they pay those lines in order, as though no marker had gone out.
    mutable std::deque<QString> m_staleWhileOwed;
};
