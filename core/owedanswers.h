#pragma once

#include <QMutex>
#include <QString>

// The answers that the device owes for the lines a run sent. The device answers every line it
// takes with one "ok" (or with an error reply in its place), in the order the lines came; a
// run that stops while answers are owed leaves them on their way, and they must never be taken
// for the answers to the next run's lines. So a new run first waits for what a stopped run is
// owed, StoppedWaitMs at most: an answer that has not come by then (an "ok" the device lost,
// or the wait of another page's command dropped) is taken as lost. Thread-safe: a script
// thread records its lines while the GUI thread's reply slot takes the answers.
class OwedAnswers {
public:
    enum class Answer {
        Current, // answers a line of the run under way
        Stopped, // answers a line of a run that has stopped
        Unowed, // an answer, but nothing was owed
        None, // no answer at all
    };

    // Lines of the current run go out, each owed one answer. Recorded before the write: the
    // link may deliver the answer before its send returns.
    void sent(int lines = 1);
    // Lines recorded by sent() that could not be written after all.
    void unsent(int lines = 1);
    // The run has ended or stopped: what it still owes belongs to a stopped run.
    void endRun();
    // What stopped runs were owed is taken as lost.
    void forgetStopped();
    static constexpr int StoppedWaitMs = 3000;
    // Nothing sent before can be answered any more.
    void clear();

    // One message of the link (QSerial::sigMessage). A port opened, closed or about to be
    // opened, and the start-up banner of a device that restarted, clear the record; an idle
    // status report (an idle arm has answered every line it took) forgets what stopped runs
    // owed; an "ok", or a failure reply (failure: the receiver's own judgement), pays for the
    // oldest line owed.
    Answer take(int type, const QString& message, bool failure = false);
    // An answer judged by the receiver itself: pays for the oldest line owed.
    Answer pay();
    // The port events clear the record even while no receiver of the record listens; for a
    // record that lives as long as the program.
    void followPortEvents();

    int owed() const; // by the run under way
    int owedByStopped() const;

    // The number of lines the link writes for a text: its non-empty lines.
    static int lineCount(const QString& text);

private:
    mutable QMutex m_lock;
    int m_current = 0;
    int m_stopped = 0;
    bool m_following = false;
};
