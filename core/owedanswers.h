#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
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
// line's) for its own. A run sends its next line only when nothing older is owed.
//
// An answer is known by its shape (isAnswer): a line that begins or ends with the word "ok", or
// one that holds an error word. A status report, the model-tag line, a line that carries a
// query's value ("o110=...", "O106,1", "$46=...") or holds "ok" inside a word pays and refuses
// nothing, whatever words it holds. While a stop's end is not known, answers pay the lines the
// stop dropped, never a line written after it (see STOP).
//
// A conversation is one port kept open to one device. What empties the device's input ends it
// and forgets everything owed: the port opened, closed or lost, the device's start-up banner (a
// line that begins with it once leading noise is set aside). A run belongs to the conversation
// it began in; the link sends nothing of it into another. Neither a status report nor a clock
// forgets.
//
// STOP ("%"): the device drops every line it has not taken; the answers of the lines it took
// may still come, however late (a dwell answers when it ends, homing when the arm is home).
// Whatever was owed is settled at once, and every answer up to the end of the stopped
// conversation is the stopped run's: it pays the dropped lines in order, never a later line.
// While that end is not known the record holds: the link keeps back every further line that
// owes an answer (holding()), so nothing written after the stop is on the wire, and a run does
// not start (isClear()). The end is known by the stop's state, one of:
//   - MarkerDue, on a device that identified itself on this port (a model tag came; a restart
//     keeps it): the identification query (markerLine()) goes out once a burst of stops is
//     over (markerDelayMs() after the last "%"), or at once when a run waits (wantMarker()).
//   - MarkerAwaited: the marker is out. The device answers it after every answer of the
//     stopped conversation, with its model tag and "ok" in either order, or both on one line.
//     Answers before its tag pay the dropped lines. An error reply ("error:8": a line that
//     begins with "error") may be a dropped line's or the marker's own refusal: the marker goes
//     out once more (MarkerDue), and an error reply to that one too gives it up. A report that
//     holds an error word but is no error reply (an alarm) gives nothing up.
//   - TagCame: the marker's tag came, so the stopped conversation is over; its "ok" may still
//     follow. The next answer, or settleQuietMs() without one (the "ok" came first), ends it.
//   - Window: answers pay nothing until none came for settleQuietMs(), at most settleBoundMs()
//     after it opened. It opens after a stop on a device that has not identified itself, after
//     a marker's answer while the answers of earlier markers may still come (a second stop may
//     have dropped the marker awaited, or the device may have taken it after all, and so with
//     an identification query the stop found owed: they come right behind; once each has sent
//     its tag, and an "ok" came on the last tag's line or after it, the window closes early:
//     an "ok" before a tag may be a later stop's own, as an arm may answer "%"), and when the
//     marker is given up: unanswered within markerBoundMs(), or refused twice. A marker given
//     up leaves the device unidentified: until its model tag comes again, stops settle by the
//     window. Its tag, should it come after the window (with no identification query owed),
//     is the stop's and pays nothing, with its "ok" when both stand on one line; its "ok" on a
//     line of its own pays a line, like any other "ok". Once an identification query written
//     after it has its answer, the marker's came before or is lost: a tag after that "ok"
//     (a device that answers "ok" first) is the query's.
//   - None: the end is known; answers pay lines in order.
// Only the link's clock (expire(), at the time msUntilDeadline() gives) moves a stop past a
// time: it writes nothing and ends no window by itself, and the record's queries change nothing
// and read the state as the clock left it.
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

    // The link writes text (or, while the record holds, keeps it back to write once it no
    // longer does); each of its lines (split at line feeds) that the device answers is owed one
    // answer, on behalf of run (0: no run). Answers the number of the last line of the text
    // owed (0: none owed). keep: keep that line's answer for takeAnswer(). Counted before the
    // bytes go out: the answer may be read before the write returns.
    quint64 written(const QString& text, quint64 run = 0, bool keep = false);
    // A write counted by written() failed at once: its lines, still unanswered, are owed
    // nothing.
    void notWritten(const QString& text);
    // The count lines up to last, kept back by the link, never went out: they are settled
    // without an answer (a waiter of a kept answer gets an empty text) once the lines before
    // them are paid. Their numbers stay theirs.
    void unsent(quint64 last, int count);
    // The device identified itself (a probe's reply held its model tag) since the port opened.
    void identified();
    bool isIdentified() const;

    struct Answer {
        quint64 line = 0; // the line it paid; 0: none
        quint64 run = 0; // that line's run; 0: none
        bool restarted = false; // the start-up banner: the conversation ended
        bool stopped = false; // it belongs to a line a stop dropped, or to the stop itself
    };
    // One line the link read. An answer pays the oldest line owed, or while a stop's end is not
    // known, a dropped line or the stop itself (Answer::stopped); a line that is no answer pays
    // nothing, but a marker's model tag is the stop's (Answer::stopped). So is the answer of a
    // marker given up, however late: a line holding its tag, alone or with its "ok", pays
    // nothing. The banner forgets everything owed.
    Answer received(const QString& line);
    // The device's input is gone: the conversation ended for the reason given.
    void forget(ConversationEnd why);
    // The answer of a line written with keep, once it came; false while it is owed. A line
    // forgotten before its answer came answers an empty text.
    bool takeAnswer(quint64 line, QString* answer);
    // Nobody waits for that line's answer any more.
    void dropKept(quint64 line);

    // ---- the link's side of a stop: its marker and its clock

    // Lines that owe an answer wait in the link: a stop's end is not known yet.
    bool holding() const;
    // The marker is to be written now (its burst of stops is over, or a refusal asked for it
    // once more).
    bool markerDue() const;
    // The link writes the marker now: from here on its answer is awaited.
    QString takeMarker();
    // Runs the record's clock up to now: gives up a marker unanswered past its bound (logged),
    // ends a marker whose tag came and a window that have been quiet long enough. True when
    // anything changed.
    bool expire();
    // How long until expire() or markerDue() may change something; -1: nothing is due.
    int msUntilDeadline() const;
    // A run waits for the stop's end: a marker still waiting for its burst to end goes now.
    void wantMarker();
    // Called (on any thread) when the link's clock should look at once; the link sets it.
    void setWakeLink(std::function<void()> wake);

    // The number a caller keeps for its line while the link is writing it: greater than every
    // number, so that no answer read meanwhile counts as the line's own or a later one's.
    static constexpr quint64 PendingLine = ~quint64(0);

    int owed() const;
    // Lines owed that another sender than run sent (all of them for a Run() that is no run),
    // of those numbered below before (all of them for 0).
    int owedToOthers(const Run& run, quint64 before = 0) const;
    // The number of the newest line written that owes an answer.
    quint64 newest() const;
    // Whether the line numbered so has had its answer (or was forgotten or settled by a stop).
    // 0 always has.
    bool isAnswered(quint64 line) const;
    // A window is open (after a stop on a device that has not identified itself, for the
    // answers of markers behind the one that ended the wait, or after a marker was given up).
    bool isSettling() const;
    // Nothing owed and nothing holding: a run's first line pairs with its own answer.
    bool isClear() const;
    // A marker is due or awaited (0 or 1).
    int markersOwed() const;

    // The answers one line of the wire owes: none for an empty line (the device skips it), for
    // the controls "!", "~" and "%" (not answered, or settled: see STOP), for questions ("?",
    // "o162?", "O163=?") and the controller box's reads ("o101", "o102", "o110",
    // "o114<name>"), answered by a report or their values; one otherwise.
    static int answersOwed(const QString& wireLine);
    // The answers the lines of a text (split at line feeds) owe together.
    static int answersOwedIn(const QString& text);
    static bool isStop(const QString& wireLine);
    // "ok" as a word at the start or the end of the line ("ok", "ok #3", "Kelvary,V2 ok").
    static bool isOk(const QString& line);
    // A line that carries a query's value: the box's "o1NN=...", "O1NN=..." or "O1NN,...", a
    // setting's "$N=...".
    static bool isValueLine(const QString& line);
    // The devices' model tags, each with its comma ("Kelvary,", "Norvo,", "Brix3,", "Q6,",
    // "ZK7,"), which the answer to the identification query carries.
    static const QStringList& modelTags();
    // A line that holds a model tag as a word of its own.
    static bool isModelTagLine(const QString& line);
    // "ok", or an error reply standing in for it (a stop word of the link or of the players).
    static bool isAnswer(const QString& line);
    // An answer that refuses its line: an answer that is no "ok", or one that holds an error word.
    // A line that is no answer refuses nothing.
    static bool isRefusal(const QString& line);
    // An error reply: a line that begins with the word "error" in any case ("error:8",
    // "Error: E118"), the shape of a line's refusal; a report that only holds an error word
    // elsewhere ("Soft limit triggered", "ALARM: Locked") is none.
    static bool isErrorReply(const QString& line);
    // A status report: a line in angle brackets. It answers a query, never a line.
    static bool isStatusReport(const QString& line);
    // The start-up banner: a line that begins with "ROVANA Robot", in any letter case, once the
    // noise a board sends while it resets (control bytes, NUL, 0xFF, an invalid byte's
    // replacement character, blanks) is set aside.
    static bool isBanner(const QString& line);
    // The line the link writes behind a stop; its answer carries the model tag.
    static QString markerLine();

    // ---- a run that must start with nothing owed

    enum class StartWait { Clear, Stopped, TimedOut, Ended };
    // The one wait of the link and its runs: blocks the calling thread until done() holds (Clear),
    // stopped() holds, run's conversation ends (a run with no conversation never ends) or the
    // deadline passes. On the thread that owns the link it handles that thread's events
    // meanwhile, blocking until an event or a short tick (the answers and the link's clock
    // arrive as its events); another thread sleeps until the record changes or a tick passes.
    // done() is asked first, before any wait.
    StartWait waitUntil(const Run& run, const std::function<bool()>& done,
        const std::function<bool()>& stopped, QDeadlineTimer deadline) const;
    // What a page shows while it waits: the text of waitingText().
    using Waiting = std::function<void(const QString& text)>;
    // waitUntil, and waiting(text) once, when the wait has lasted noticeMs: so that the page
    // says why it waits.
    StartWait waitSaying(const Run& run, const std::function<bool()>& done,
        const std::function<bool()>& stopped, QDeadlineTimer deadline, int noticeMs,
        const QString& text, const Waiting& waiting) const;
    // Blocks until isClear(), stopped() holds or run's conversation ends. waiting() runs once,
    // with waitingText(run), so that the page can say what it waits for: at once when an answer
    // is owed, or once a stop's end has been awaited for WaitNoticeMs. While lines are owed the
    // wait ends TimedOut after startBoundMs() (timedOutText(run) says why); a stop's end has
    // the link's clock as its bound (markerBoundMs(), the window's), after which the record no
    // longer holds. A marker still waiting for its burst of stops to end goes at once
    // (wantMarker()).
    StartWait waitForStart(
        const Run& run, const std::function<bool()>& stopped, const Waiting& waiting = {});
    // Blocks while the record holds (a stop's end is not known yet), run's conversation goes on
    // and, for at most the marker's bound and a window beyond it, the link's clock has not
    // ended the hold; waiting() runs once the wait has lasted WaitNoticeMs. For a stopped
    // run's closing line, which the link keeps back meanwhile.
    StartWait waitForStopsEnd(const Run& run, const Waiting& waiting = {}) const;
    // The wait before each further line of a run: until no line of another sender is owed (one
    // put between the run's lines), stopped() holds or run's conversation ends. No bound: what
    // is owed was sent after the run's own answered line and comes right after it.
    StartWait waitForNextLine(const Run& run, const std::function<bool()>& stopped) const;
    // Wakes the threads in waitUntil() to look again (the link collected a reply line).
    void touch();
    // The bound of the start wait while lines are owed. Tests shorten it.
    static int& startBoundMs();
    static constexpr int DefaultStartBoundMs = 30000;
    // A window ends after this long without an answer...
    static int& settleQuietMs();
    static constexpr int DefaultSettleQuietMs = 300;
    // ...and at the latest this long after it opened.
    static int& settleBoundMs();
    static constexpr int DefaultSettleBoundMs = 900;
    // How long a marker's answer may take: longer than homing, which the device answers, in
    // order, before it.
    static int& markerBoundMs();
    static constexpr int DefaultMarkerBoundMs = 30000;
    // The marker goes out this long after the last "%" of a burst (a held STOP repeats it).
    static int& markerDelayMs();
    static constexpr int DefaultMarkerDelayMs = 150;
    // A run that waits this long for a stop's end says so.
    static constexpr int WaitNoticeMs = 500;
    // What a run about to start waits for, as its page says it: the end of a stop, or of a
    // program's line (a run stopped without STOP left it owed), or a line that no program sent
    // (the console, a jog, the window's homing).
    QString waitingText(const Run& run) const;
    // Why the run did not start once startBoundMs() ran out.
    QString timedOutText(const Run& run) const;
    static QString stoppedWaitingText();
    static QString othersWaitingText();
    static QString stoppedTimedOutText();
    static QString othersTimedOutText();

private:
    struct Owed {
        quint64 run = 0;
        bool keep = false;
        bool unsent = false; // never went out: settled as soon as it is the oldest
        bool query = false; // the identification query: its answer carries the model tag
    };
    struct Dropped {
        quint64 line = 0;
        quint64 run = 0;
    };
    // How far the end of the last stop is known (see the class comment).
    enum class Stop { None, MarkerDue, MarkerAwaited, TagCame, Window };
    void forgetLocked(ConversationEnd why);
    bool holdingLocked() const;
    // What run waits for: a stopped program (a stop's end, or the oldest line owed that run did
    // not send is a program's) or a line that no program sent.
    bool waitsForAProgramLocked(const Run& run) const;
    // closesOnStrays: only earlier markers' answers can come, so the window closes once each of
    // them came whole; otherwise (late answers of dropped lines may come too) only when quiet.
    void openWindowLocked(qint64 now, bool closesOnStrays = false);
    // The stopped conversation is over (the marker's answer came): answers pay in order, after
    // a window when earlier markers' answers may still come.
    Answer markerAnsweredLocked(qint64 now);
    // An error reply while the marker was awaited.
    Answer markerRefusedLocked(qint64 now);
    // The marker is given up: a window, then pairing by order again.
    void giveUpMarkerLocked(qint64 now, const QString& why);
    // A line read while a window is open.
    Answer windowReceivedLocked(qint64 now, bool tag, bool answer);
    Answer payLocked(const QString& line);
    // An identification query is owed: a model tag may be its answer.
    bool queryOwedLocked() const;
    void settleUnsentLocked();
    Answer staleLocked();
    Answer stopAnswerLocked() const;
    void changedLocked() const;
    static qint64 nowMs();

    mutable QMutex m_lock;
    mutable QWaitCondition m_changed;
    quint64 m_written = 0; // number of the newest line owed
    quint64 m_paid = 0; // every line up to this one is answered
    std::deque<Owed> m_owed; // lines m_paid + 1 .. m_written, oldest first
    QHash<quint64, QString> m_kept; // answers of kept lines, until taken
    quint64 m_conversation = 1;
    quint64 m_lastRun = 0;
    QHash<quint64, ConversationEnd> m_ends; // the recent conversations that ended
    // Lines the last stops dropped whose answers may still come, oldest first; what comes
    // beyond them is the stop's own (m_stopLine, a number settled at once).
    std::deque<Dropped> m_dropped;
    quint64 m_stopLine = 0;
    quint64 m_stopRun = 0;
    bool m_identified = false; // a model tag came in this conversation
    Stop m_stop = Stop::None;
    // nowMs() times: MarkerDue goes out at m_since; MarkerAwaited went out, TagCame's tag came
    // and a Window opened at m_since. m_lastAnswer: the window's latest answer.
    qint64 m_since = 0;
    qint64 m_lastAnswer = 0;
    bool m_remarked = false; // the awaited marker is the one written again after an error reply
    // A marker was given up and its tag has not come since: it may still come, however late.
    bool m_markerGivenUp = false;
    // Markers whose answers may still come, right behind the one that ended the wait.
    int m_strays = 0;
    bool m_closesOnStrays = false;
    // What the open window has seen of them: their tags, and whether an "ok" came on the
    // latest tag's line or after it. Each window starts afresh: what an earlier one saw is no
    // answer to the stop that opened this one.
    struct StraysSeen {
        int tags = 0;
        bool okBehindTag = false;
    };
    StraysSeen m_seen;
    std::function<void()> m_wakeLink;
};