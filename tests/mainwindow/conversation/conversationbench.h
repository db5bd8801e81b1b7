#pragma once

// What every row of the conversation table shares: the cases, a log of the wire as the link
// reports it, and the steps of a case that do not depend on the page.
//
// The device names the line each of its answers belongs to ("ok #3": the third line it
// received), so that the log tells when every answer came and whose it was. A run line that
// went out before the answer to an earlier line came could have been paired with that answer:
// that is the fault every row looks for.

#include "core/qserial.h"
#include "tests/mainwindow/devicefaults/faultbench.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

enum class ConvCase {
    Foreign, // another sender's line mid-run; the run's struck line refused
    InFlightStop, // STOP while an answer is on its way, Run again at once
    StopAnswered, // STOP on an idle arm that answers "%", Run again at once
    StopSilent, // the same with a device that does not answer "%"
    StrayOkStop, // the device sends an "ok" nobody asked for mid-run, then STOP and Run
    MissingOkStop, // the device never answers a run line, then STOP and Run
    PortChanged, // another port opened mid-run
    Banner, // the device restarts mid-run
    LostAndBack, // the device is lost mid-run and comes back at the same port
};
Q_DECLARE_METATYPE(ConvCase)

QString caseName(ConvCase c);
bool isStopCase(ConvCase c);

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
    // The indexes in events() of one run's lines sent in [from, to) (to -1: the end), by their
    // place: the sent lines that follow runLines in order, each text taken where it stands in
    // the run (a text the run sends twice is two lines), any other line passed over; after a
    // whole run, its trailing lines the same way.
    QList<int> runEvents(const QStringList& runLines, int from, int to,
        const QStringList& trailing = QStringList()) const;
    // Every sent line at these events has had its answer.
    bool answered(const QList<int>& events) const;
    // The lines at runEvents that went out before the answer to an earlier line came, each with
    // the answer that came after it.
    QStringList early(const QList<int>& runEvents) const;
    qint64 now() const { return m_clock.elapsed(); }
    // Marks now in the log: the index the next event gets.
    int mark() const { return m_events.size(); }

private:
    QList<Event> m_events;
    int m_sent = 0;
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

// Runs one case of page against the bench's window, failing through QVERIFY and friends.
void runConversationCase(FaultBench& bench, const ConvPage& page, ConvCase c);

// Adds the rows of every case that applies to page.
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
