#pragma once

// What every row of the conversation table shares: the cases, a log of the wire as the link
// reports it, and the steps of a case that do not depend on the page.
//
// The device names the line each of its answers belongs to ("ok #3": the third line it
// received), so that the log tells when every answer came and whose it was. A run line that
// went out before the answer to an earlier line came could have been paired with that answer:
// that is the fault every row looks for.

#include "core/owedanswers.h"
#include "core/qserial.h"
#include "tests/mainwindow/devicefaults/faultbench.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// A run pressed at once after STOP sends its first line within this long of the stop's end (the
// answer to its marker, once the arm ended the pause or homing it was in): well past the
// settle window, far below the wait for an answer that never comes.
constexpr int RunAfterStopBoundMs = 1500;
// A pause line or homing under way at STOP, as the arm carries it out: its answer comes this
// long after the line, and the arm reads no other line meanwhile but "%" and "?".
constexpr int PauseMs = 2500;

// The link's messages in order, each sent line numbered as the device numbers the lines it
// receives (from 1, since the log began), each received line with the number its tag names.
class WireLog : public QObject {
public:
    WireLog();
    struct Event {
        int type = 0;
        QString text;
        int number = 0; // a sent line's number, a received answer's tag (0: none)
        qint64 ms = 0; // since the log began
    };
    const QList<Event>& events() const { return m_events; }
    QStringList sent() const;
    // Numbers the sent lines as the device numbered the lines it received (every one of them,
    // since the log began), in case the link wrote a line it did not report: the marker "$v"
    // right after a STOP. Empty when they agree so; else how they differ.
    QString alignWith(const QStringList& deviceLines);
    // The indexes in events() of one run's lines sent in [from, to) (to -1: the end), by their
    // place: the sent lines that follow runLines in order, each text taken where it stands in
    // the run (a text the run sends twice is two lines), any other line passed over; after a
    // whole run, its trailing lines the same way.
    QList<int> runEvents(const QStringList& runLines, int from, int to,
        const QStringList& trailing = QStringList()) const;
    // Every sent line at these events has had its answer.
    bool answered(const QList<int>& events) const;
    // The lines at runEvents that went out before the answer to an earlier line came, each with
    // the answer that came after it. An answer to a line at or before a STOP's marker that
    // went out before the run line is none of its: the device answers in order, so the
    // marker's answer tells where the stopped run's answers end.
    QStringList early(const QList<int>& runEvents) const;
    qint64 now() const { return m_clock.elapsed(); }
    // Marks now in the log: the index the next event gets.
    int mark() const { return m_events.size(); }

private:
    QList<Event> m_events;
    int m_sent = 0;
    QList<int> m_markers; // the numbers of the markers after a STOP, in order
    QElapsedTimer m_clock;
};

// One page's part of the table. prepare shows the page with its program; start begins a run
// (waiting, bounded, until Run can be pressed; for a page whose run is a nested loop it returns
// when the run ended); runLines are the lines one whole run sends, in order; words is what the
// page shows of its runs (log, notice, output).
struct ConvPage {
    const char* key;
    bool stoppable = true; // STOP ends its run (a download is not stopped by STOP)
    std::function<void(FaultBench&)> prepare;
    std::function<void(FaultBench&)> start;
    std::function<bool(FaultBench&)> running;
    std::function<QStringList(FaultBench&)> runLines;
    std::function<QString(FaultBench&)> words;
    // The words a run ended by its refused struck line leaves (empty: the page shows none).
    std::function<QString(const QString& refusal)> refusedWords;
    // Lines a stopped run still sends after STOP, before the next run may start (a download
    // closing the box's program).
    QStringList closing;
    // Lines a run sends as it ends, after its last line or at STOP (a drawing's pen lift above
    // where it stands), known once prepare ran. After a whole run they too wait for the answers
    // before them; after STOP they are closing lines.
    std::function<QStringList(FaultBench&)> trailing;
    // Lets go of what prepare set up beyond the bench; run when the row ends, passed or not.
    std::function<void()> finish;
};

class ConvRow;

// One case of the table: how the device answers, what strikes the run at which of its lines,
// and what the case checks beyond the checks every row of its kind makes (runConversationCase).
struct ConvCase {
    QString name;
    // STOP is pressed and Run again at once (on the pages whose run STOP ends); the run after
    // STOP is judged.
    bool stop = false;
    // The conversation ends mid-run, the run with it, for this reason.
    ConversationEnd end = ConversationEnd::None;
    // How late the device answers every line: late enough that answers are on their way when
    // the case strikes, as a busy arm answers.
    int delayMs = 80;
    // The run's last line is refused (in a STOP row, the last line of the run after STOP).
    bool refuseLast = false;
    // Lines before STOP may go out one line ahead (what pairing in order makes of a stray "ok").
    bool aheadBeforeStop = false;
    // The device as it answers the window's probe (how it answers "$v").
    std::function<void(SimDevice&)> beforeProbe;
    // The device's answers beyond the usual ones, set before the run.
    std::function<void(ConvRow&)> setUp;
    // What strikes the run strikeAfterMs after the run line at index strikeLine went out. With
    // no strike in a STOP row, STOP comes before the run, on an idle arm (or idleStop does what
    // comes before the run: STOP pressed twice, held, during homing).
    int strikeLine = -1;
    int strikeAfterMs = 0;
    std::function<void(ConvRow&)> strike;
    std::function<void(ConvRow&)> idleStop;
    // The run after STOP waits long enough that its page says so first.
    bool waitShown = false;
    // The device does not answer the marker: its bound for the row. The run after STOP starts
    // within it, after the waiting text.
    int markerBoundMs = 0;
    // Right after the run ended: what the case still waits for before it is judged.
    std::function<void(ConvRow&)> afterEnd;
    std::function<void(ConvRow&)> verdict;
};

// The cases in the table's order.
const QList<ConvCase>& conversationCases();

// Runs the case at that index of conversationCases() against the bench's window, failing
// through QVERIFY and friends.
void runConversationCase(FaultBench& bench, const ConvPage& page, int caseIndex);

// Adds the rows of every case that applies to page: its column "conversationCase" holds the
// case's index.
void addConversationRows(const ConvPage& page);

// The pages, each from a file of its own.
ConvPage teachConversation();
ConvPage gcodeConversation();
ConvPage gcodeDownloadConversation();
ConvPage pythonConversation();
ConvPage blockConversation();
ConvPage blockDownloadConversation();
ConvPage drawingConversation();
ConvPage boxDownloadConversation();
ConvPage teachDownloadConversation();
