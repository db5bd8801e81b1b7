#pragma once

#include "core/owedanswers.h"
#include "core/statusfollower.h"
#include "scripting/recordfile.h"

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

struct _object;

// What the bridge knows of the command line last sent for a block script.
enum BridgeLinkState {
    LinkIdle = 0, // no command awaits a reply
    LinkAwaitingOk = 1, // a paced line went out and its "ok" is awaited
    LinkAborted = 2, // serial fault, error line, Stop or the link's end: every further paced
                     // send fails
    LinkOkReceived = 3, // an "ok" arrived
    LinkFinishing = 4, // the script ended; the status poll follows the arm until it stops
};

// The bridge between block scripts and the device: paces command lines on "ok", records them
// for an export or download, refuses calls that come too fast, and holds the pause and abort
// switches. One global instance on the GUI thread; the script thread calls it during a run.
class C2PythonInterface : public QObject {
    Q_OBJECT
public:
    C2PythonInterface();
    ~C2PythonInterface() override;

    static C2PythonInterface* instance();

    // Per-run reset, on the script thread at the start of every run. Always true.
    bool resetRun();
    // The paced send of one UTF-8 line; false when the run is aborted or the call too fast.
    bool sendLine(const char* line);
    // Before the run's first line (a download's opening line included): waits until nothing
    // older is owed (ScriptWaits::beforeFirstLine); false when the run was stopped, its
    // conversation ended or the wait ran out.
    bool waitForClearStart();
    // A device call that reads (the colour sensor's query): its line goes as a paced line
    // does, after the answer to the run's line before it, and waits for its own reply within
    // timeoutMs (*reply: what came). RunOver: the run was stopped or its link ended, or the
    // device refused this line or an earlier one (refusalText() says why); Failed: no reading
    // came, and the caller names why (callFailed()).
    enum class ReadResult { Read, RunOver, Failed };
    ReadResult sendAndRead(
        const QString& line, int timeoutMs, const QByteArray& expect, QByteArray* reply);
    // The last read's line went out and has had its answer (one that brought no reading).
    bool lastReadAnswered() const;
    // A device call of the run could not be carried out: the run ends, saying why.
    void callFailed(const QString& why);
    void log(const char* text);
    void sendDirect(const QString& line);
    // The rate guard: at most 10 guarded calls per millisecond on average since the run start.
    bool checkRate();
    // The file that records the run's lines (an export or a download), emptied. Empty when
    // it opened; else why not (a pipe or a device in its place is not opened), and the run
    // does not start.
    QString setRecordFile(const QString& path);
    // The script has returned: closes the record file. One that did not keep what it took
    // (a failed close) ends the run as a failed call, saying why. A no-op once closed.
    void closeRecordFile();
    // The run was aborted: refused, stopped, a line not sent, or its link ended.
    bool aborted() const { return m_state.load() == LinkAborted; }
    // A device call of this run was refused as too fast (the script may have caught it).
    bool refusedTooFast() const { return m_refusedTooFast; }
    void setRecordOnly() { m_recordOnly = true; }
    QString recordFile() const { return m_record.path(); }

    void pause() { m_pause = true; }
    void abort();
    int linkState() const { return m_state.load(); }
    // The run's share of the conversation with the device (set by resetRun).
    OwedAnswers::Run run() const { return OwedAnswers::Run { m_runConversation, m_runId }; }
    // True once the run's conversation has ended (the port closed, lost, reopened or changed,
    // the device restarted): the run is aborted. Either thread may ask.
    bool linkEnded();
    // Why the last paced send was refused, as the script's error says it. On the script thread.
    QString refusalText() const;
    // Why the run ended early: what aborted it, or a call refused as too fast; empty when
    // neither happened. On the script thread.
    QString whyEnded() const;
    // Why a line that the run claimed did not go out (no port open, the write failed): the run
    // ends as it ends with its link, saying why.
    enum class SendFailure { None, NotOpen, NotWritten };
    static QString sendFailureText(SendFailure failure);
    // On the script thread, before a next line: waits, handling its events in steps, until the
    // last paced line has its own answer and nothing that another sender put on the link since
    // is owed, the run is aborted or its link ended.
    void waitForLastLine(int stepMs);
    // At the run's end: the script's last line is judged by its own answer alone, as every
    // earlier line is by the next call, so that a refused last line ends the run as refused
    // (ScriptWaits::lastAnswer: said after a while, and past the bound the run ends saying
    // that the line had no answer). Another sender's line owed meanwhile is none of the run's.
    void waitForRunEnd();
    void setIdle() { m_state = LinkIdle; }
    // The script has ended: the status poll follows the arm until it stops (ended by the next
    // run, Stop or a closed port).
    void setFinishing();
    const StatusFollower& statusPoll() const { return m_statusPoll; }
    int callCount() const { return m_commandCount; }

    // Milliseconds since the epoch; a seam so that tests can set the elapsed time.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);
    // Runs on the sending thread after a paced send read the run's state and before it claims
    // the line: a seam where a test stops the run at that instant. Set while no run sends.
    void setBeforeClaim(std::function<void()> hook) { m_beforeClaim = std::move(hook); }

    static QString rateWarning();
    // What the page says when a run ends early, and why.
    static QString refusedText(const QString& line, const QString& answer);
    static QString reportedText(const QString& answer);
    static QString stoppedText();
    static QString tooFastText();
    static QString lastAnswerMissingText(const QString& line, int seconds);

public slots:
    void OnSerialMessage(int type, QString message);

signals:
    void sigLogInfo(QString szLog);

private:
    // Processes the calling thread's events in 10 ms steps while the condition holds.
    template <typename Pred> void waitWhile(Pred pred);

    // What ended the run, kept from the moment it happened: the first reason stands (a stop
    // after a refusal does not hide the refusal, nor a late refusal a stop). Either thread
    // records; the script thread reads.
    enum class EndKind { None, Stopped, Refused, StartTimedOut, LastAnswerMissing, CallFailed };
    struct EndReason {
        EndKind kind = EndKind::None;
        quint64 line = 0; // the owed line the device's answer paid; 0: it paid none
        QString answer; // the device's answer, or what the page says (StartTimedOut, CallFailed)
    };
    void recordEnd(EndKind kind, quint64 line = 0, const QString& answer = QString());
    EndReason endReason() const;
    // The last paced line has its own answer: judged by it, the run goes on or is refused.
    void judgeLastLine();
    // The run's line numbered so, as the script sent it, secrets masked; empty when the number
    // is not the run's last paced line nor the line of its last read.
    QString lineText(quint64 line) const;

    qint64 m_runStart = 0;
    int m_commandCount = 0;
    bool m_warning = true;
    std::atomic<int> m_state { LinkIdle };
    std::atomic<bool> m_pause { false };
    // The number, in the link's record of owed answers, of the run's last line: only its own
    // answer lets the next line go. The script thread alone reads and writes it (the link sets
    // it while that thread waits for the send).
    quint64 m_awaitedLine = 0;
    QString m_awaitedText; // that line, as the script passed it (script thread only)
    // The numbers the link gave the last read's line, and its text (script thread only): a
    // refusal of it names it.
    quint64 m_readFirst = 0;
    quint64 m_readLast = 0;
    QString m_readText;
    // The reply slot has handled a received line since the last paced line went out. The
    // next line is paced by it, as by the device's answer: in virtual-robot mode the made-up
    // "ok" is in the record before the send returns, and a script that never waited would
    // call faster than the rate guard allows.
    std::atomic<bool> m_replyHandled { false };
    bool m_lineSent = false; // the run's first line has gone out
    std::atomic<quint64> m_runConversation { 0 };
    std::atomic<quint64> m_runId { 0 };
    std::atomic<int> m_linkEnd { int(ConversationEnd::None) };
    std::atomic<int> m_sendFailure { int(SendFailure::None) };
    std::function<void()> m_beforeClaim;
    mutable QMutex m_endLock;
    EndReason m_end; // under m_endLock
    bool m_callTooFast = false; // the last paced send was refused as too fast (script thread)
    bool m_refusedTooFast = false; // one of the run's was (script thread)
    RecordFile m_record; // set on the script thread as the run starts
    bool m_recordOnly = false;
    Clock m_clock;
    StatusFollower m_statusPoll;
};

extern C2PythonInterface g_C2PythonInterface;

// The built-in module "BlocklyCallBack" of block scripts.
extern "C" struct _object* initPythonWrap(void);

namespace BlocklyCallBack {
// Registers the module as built-in; call before every interpreter start. False on failure.
bool registerModule();
// The joints for a pose on the current six-axis machine; six 1000s (out of reach) without one.
QVector<double> dof6(double x, double y, double z, double rx, double ry, double rz);
}
