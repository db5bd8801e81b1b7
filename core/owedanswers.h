#pragma once

#include <QMutex>
#include <QString>

#include <functional>

// The answers that the device owes for the lines the link wrote: one record for the whole link,
// fed by the link itself as it writes and reads. The device answers every line it takes with
// one "ok" (or an error reply in its place), in the order the lines came, so each answer pays
// the oldest line owed. Every owed line gets a number; a run pairs its line with that line's
// own answer through isAnswered() and never with an answer owed to an earlier line (of a
// stopped run, of another page, a jog line).
//
// Only what empties the device's input forgets: the port opened or closed, the device's
// start-up banner. Neither a status report (an idle arm may still hold unread lines) nor a
// clock does. Thread-safe: script threads write while the GUI thread reads.
class OwedAnswers {
public:
    // The link writes text; each of its lines (split at line feeds) that the device answers is
    // owed one answer. Answers the number of the last line of the text owed (0: none owed).
    // Counted before the bytes go out: the answer may be read before the write returns.
    quint64 written(const QString& text);
    // A write counted by written() failed: its lines, still unanswered, are owed nothing.
    void notWritten(const QString& text);
    // One line the link read. An answer pays the oldest line owed and answers its number; any
    // other line answers 0. The banner forgets everything owed.
    quint64 received(const QString& line);
    // The device's input is gone (port opened, closed or reopened).
    void forget();

    // The number a caller keeps for its line while the link is writing it: greater than every
    // number, so that no answer read meanwhile counts as the line's own or a later one's.
    static constexpr quint64 PendingLine = ~quint64(0);

    int owed() const;
    // The number of the newest line written that owes an answer.
    quint64 newest() const;
    // Whether the line numbered so has had its answer (or was forgotten). 0 always has.
    bool isAnswered(quint64 line) const;

    // The answers one line of the wire owes: none for an empty line (the device skips it), for
    // the controls "!" and "~" (not answered), for questions ("?", "o162?", "O163=?") and the
    // controller box's reads ("o101", "o102", "o110", "o114<name>"), answered by a report or
    // their values; one otherwise. "%" owes one, and the device drops every line it has not
    // taken yet.
    static int answersOwed(const QString& wireLine);
    // "ok", or an error reply standing in for it.
    static bool isAnswer(const QString& line);
    // A status report: a line in angle brackets. It answers a query, never a line.
    static bool isStatusReport(const QString& line);
    static bool isBanner(const QString& line);

    // ---- a run that must start with nothing owed

    enum class StartWait { Clear, Stopped, TimedOut };
    // Blocks the calling thread, handling its events, until nothing is owed, stopped() holds or
    // startBoundMs() has passed. waiting() runs once when the wait begins (there is something
    // owed), so that the page can say why it waits.
    StartWait waitForStart(const std::function<bool()>& stopped,
        const std::function<void()>& waiting = {}) const;
    // The bound of that wait: longer than homing, whose answer comes when the arm is home.
    // Tests shorten it.
    static int& startBoundMs();
    static constexpr int DefaultStartBoundMs = 30000;
    // What a page shows while it waits, and when the wait ran out and the run did not start.
    static QString waitingText();
    static QString timedOutText();

private:
    mutable QMutex m_lock;
    quint64 m_written = 0; // number of the newest line owed
    quint64 m_paid = 0; // every line up to this one is answered
    quint64 m_drop = 0; // an owed "%": its answer settles every line before it
};
