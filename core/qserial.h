#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "core/owedanswers.h"
#include "core/posewatch.h"
#include "core/qextserialenumerator.h"
#include "modbus/modbusthread.h"

class QTextDecoder;

// The kinds of sigMessage.
enum SerialMessageType {
    SerialOpened = 0, // "init serial with port:%s,baudrate:%d success!"
    SerialClosed = 1, // open failed, or the port was closed
    SerialWriteError = 2, // the port took less than the whole line
    SerialSent = 3, // echo of a sent line, without its line feed
    SerialReceived = 4, // one received line, "timeout", a failing reply, or "ok\n" (virtual robot)
    SerialReset = 5, // a port is about to be opened, or a scan starts
};

// What QSerial::startModbus made of its values: a refused address or port keeps the server
// off, a failed listen is retried in the background.
enum class ModbusStart { Stopped, Started, Retrying, Refused };

// The one serial link to every device (g_QSerial). Owns the port, frames commands as lines,
// splits received bytes into lines and reports both through sigMessage. Every sent line is
// handed to the Modbus virtual robot, which the link holds.
//
// The port belongs to the thread that built the link (the GUI thread). send() and
// sendAndWait() may be called from script threads: their port work is carried out on the
// owner thread while the caller waits.
//
// Every line that owes an answer is numbered in owedAnswers() before it goes out, and every
// answer pays the oldest line owed there: a caller pairs its line with that line's own answer
// by the number, never by text collected since its write. A run (OwedAnswers::Run) sends
// through the overloads that take it: the link refuses its lines once its conversation ended
// (the port closed, lost, reopened or changed, the device restarted).
//
// After a stop, until the record knows where the stopped conversation ends (its marker's answer
// or its settle window, OwedAnswers::holding()), the link keeps back every line that owes an
// answer and writes them, in order, once it does; a further stop drops them unsent. A run's
// line is kept back too while a line of another sender is owed before it: the check and the
// write are one step of the link's thread, so no other line slips in between. A sender that
// waits for its kept-back line (sendAndWait, a script thread) may give it up; it is then taken
// back and never written. The link's clock (a timer on its thread) writes the marker once a
// burst of stops is over, ends the record's windows and gives up a marker unanswered past its
// bound, and lets kept-back lines go, whether or not anybody asks the record anything.
class QSerial : public QObject {
    Q_OBJECT
public:
    QSerial();
    ~QSerial() override;

    void init();
    void shutdown();
    ModbusStart startModbus(
        const QString& ip, int port, int serverId, int use, int speed, int step);

    bool open(const QString& port, int baud);
    // The user closes the port; close(ConversationEnd::Lost) when the device went away.
    bool close();
    bool close(ConversationEnd why);
    bool isOpen();
    QString getPortName() const;

    // line: the number of the last line of cmd that owes an answer (0 when none does or the
    // write failed), so that the caller can wait for that line's own answer
    // (owedAnswers().isAnswered(line)). Set on the link's thread before the line goes out, so
    // that a receiver of the answer already finds it there.
    bool send(const QString& cmd, quint64* line = nullptr);
    // The same for a line of run: refused (false, nothing sent, mirrored or shown) once the
    // run's conversation has ended. keep: the answer of line is kept for the sender to judge
    // (owedAnswers().takeAnswer(line)) on its own thread, in step with its being answered.
    // cancelled: asked on the link's thread just before the write (after a stop's settle
    // window): true drops the line unsent, as a run stopped while its line waited.
    bool send(const QString& cmd, const OwedAnswers::Run& run, quint64* line = nullptr,
        bool keep = false, const std::function<bool()>& cancelled = {});
    // A move of the jog panel's own controls, sent on the link's thread: as send(), but the
    // line counts as sent only once its bytes are out, so that the panel shows a pose only for
    // a line the arm got. A line the link keeps back (a stop's hold) is waited for, this
    // thread handling its events meanwhile.
    MoveSent sendMove(const QString& cmd);
    // A line that owes an answer waits for its own answer, by its number: true for "ok", false
    // for an error reply (the whole reply is shown again as a received message). A line that
    // owes none (a question, a box read) waits until its reply holds expect; an empty expect
    // waits for nothing but the write (true after the first look). The reply holds the wait's
    // own lines only (isOwnReply): never a status report it did not ask for, nor an answer to
    // another line. Both end false on an error word in that reply (for a line owing none), the
    // time-out (whole seconds from the write; 0: none; reply "timeout"), the port closing, the
    // conversation ending, or cancelled (asked on every look), with the answer still owed in
    // owedAnswers(). run: the line is the run's, refused once its conversation ended.
    // A line the link keeps back (a stop's hold, or for a run, another sender's line owed
    // before it) waits to be written: through the hold, which the link's clock bounds, then for
    // at most the time-out. When that wait ends first (a further stop drops it, the
    // conversation ends, cancelled, or the time-out passes while other lines keep it back) the
    // line is taken back and never written: false with the reply NotSentReply. So "timeout"
    // always means a line the device got and did not answer in time.
    bool sendAndWait(const QString& cmd, QByteArray& reply, int timeoutMs,
        const QByteArray& expect, const std::function<bool()>& cancelled = {},
        const OwedAnswers::Run& run = {});
    bool probe(const QString& port, QByteArray& reply);
    QString autoConnect(QByteArray& reply);

    QList<QextPortInfo> getAvailablePorts();
    QStringList getPortNames();

    bool getIOADIValue(short index, ushort* value);
    bool getIOAFIValue(short index, float* value);
    bool setIOADOValue(short index, short value);
    bool setIOAFOValue(short index, float value);

    // The time-out that sendAndWait applies to a command: homing lines wait 20 s.
    static int effectiveTimeout(const QString& cmd, int timeoutMs);
    // A stop word contained in the reply, or an empty array.
    static QByteArray findStopWord(const QByteArray& reply);
    // What one pass of sendAndWait makes of the reply collected so far.
    enum WaitVerdict { WaitGoOn, WaitReplied, WaitStopWord, WaitTimedOut };
    static WaitVerdict judgeReply(
        const QByteArray& collected, const QByteArray& expect, bool pastTimeout);
    // The port filters of getAvailablePorts() and getPortNames().
    static bool isListedPort(const QextPortInfo& info);
    static bool isUsbPort(const QextPortInfo& info);

    // True for a line whose answer is a secret of the user: the controller box's WIFI password
    // and its Bluetooth pairing code.
    static bool isSecretQuery(const QString& line);
    // True while sigMessage delivers a received line that answers a secret query (the first
    // line received after such a query went out, whatever it holds). Receivers that show or
    // log received lines read it inside their slot; it is valid for direct deliveries only.
    bool isDeliveringSecret() const { return m_deliveringSecret.load(); }

    // The answers the device owes for what the link wrote: every page and run pairs its lines
    // with their own answers through it.
    OwedAnswers& owedAnswers() { return m_owed; }
    // Whether the jog panel's pose is the arm's, judged from every line the link writes and
    // reads; it hears each message before any other receiver.
    PoseWatch& poseWatch() { return m_poseWatch; }
    // While sigMessage delivers a received line: the number of the owed line it answers (0 when
    // it answers none), and the run that sent that line (0: no run). Valid for direct
    // deliveries only, like isDeliveringSecret().
    quint64 answeringLine() const { return m_answeringLine.load(); }
    quint64 answeringRun() const { return m_answeringRun.load(); }
    // While sigMessage delivers a received line: whether it answers a line that another sender
    // sent (a stopped run, another page, a jog), so that it is none of run's business. A line
    // that answers no line at all (an alarm while nothing is owed) is everybody's.
    bool answersOtherSender(const OwedAnswers::Run& run) const
    {
        return m_answeringLine.load() != 0 && m_answeringRun.load() != run.id;
    }
    // While sigMessage echoes the link's own stop marker (SerialSent): a line that no page
    // sent, so that a page showing its own lines leaves it out. Direct deliveries only.
    bool isEchoingMarker() const { return m_echoingMarker.load(); }

    // Waits of the link that tests may shorten; the program keeps the defaults.
    struct Timing {
        int settleMs = 1000; // after a port opens: the boards reset
        int probeMs = 3000; // a probe without an answer ends after this
        int probeReadMs = 500; // each probe pass waits this long for input
    };
    static Timing& timing();

    int linkMode() const { return m_linkMode; }
    ModbusThread& modbusServer() { return modbus; }
    QextSerialEnumerator* portEnumerator() const { return enumerator; }

    // A held-back partial line longer than this is dropped up to its line feed (and logged): a
    // device that never ends a line must not grow the buffer without bound.
    static constexpr int MaxPartialLine = 64 * 1024;
    static constexpr int HomingTimeoutMs = 20000;
    // sendAndWait's reply for a line kept back and never written.
    static constexpr const char* NotSentReply = "not sent";

signals:
    void sigMessage(int type, QString cmd);
    void sigOnDeviceChanged(int change, QString port);

public slots:
    void OnReceive();
    void onDeviceDiscovered(const QextPortInfo& info);
    void onDeviceRemoved(const QextPortInfo& info);

private slots:
    void onPortError(QSerialPort::SerialPortError error);
    // Runs the work that other threads handed over (onOwnerThread).
    void runHandedOver();
    // The link's clock: runs the record's clock, writes a due marker, lets kept-back lines go
    // and arms itself for the record's next deadline.
    void serviceRecord();

private:
    // Whether the open port's line has really hung up (the system reports it gone).
    bool lineHungUp();
    // The device is gone: the line hung up or the port's node was removed.
    bool deviceGone();
    struct WriteResult {
        qint64 written = -1;
        bool flushed = false;
        bool keptBack = false; // EndedWrite: the line was kept back and never went out
    };
    // Port work of send/sendAndWait, run on the owner thread.
    // owedLine: set to the number of the written text's last owed line before the bytes go out.
    // run: the sender; when its conversation is set and has ended, nothing is written and the
    // result is EndedWrite. keep: the last line's answer is kept for the waiter.
    static constexpr qint64 EndedWrite = -2;
    // echo: shown as sent (SerialSent) on the owner thread once all of bytes went out.
    // giveUp: asked while the line is kept back; true takes it out of the outbox unsent.
    WriteResult writeLine(const QByteArray& bytes, bool startWaiting, bool secret,
        quint64* owedLine, const OwedAnswers::Run& run, bool keep = false,
        const QString& echo = QString(), const std::function<bool()>& cancelled = {},
        const std::function<bool()>& giveUp = {});
    qint64 writeBytes(const QByteArray& bytes, bool startWaiting, bool secret, quint64* owedLine,
        const OwedAnswers::Run& run, bool keep = false, const QString& echo = QString(),
        const std::function<bool()>& cancelled = {});
    bool sendLine(const QString& cmd, const OwedAnswers::Run& run, quint64* owedLine,
        bool keep = false, const std::function<bool()>& cancelled = {},
        MoveSent* move = nullptr);
    // Emits one received line, marked as a secret answer while the receivers run. A line
    // shown again pays nothing and carries the line and run it answered.
    struct Shown {
        quint64 line = 0;
        quint64 run = 0;
    };
    // fromPort: the line came from the port: it may be a secret query's answer and a wait's
    // reply.
    void deliver(const QString& line, bool fromPort);
    void deliverAgain(const QString& text, bool secret, Shown answered);
    void emitReceived(const QString& line, bool secret, Shown answered);
    // Whether a received line belongs to the reply that a wait collects for its line ownLine
    // (0: a line that owes no answer): its own answer, or a line that answers no line nor a
    // stop (a marker's tag, however late) and is no status report (unless the wait asked for
    // one).
    static bool isOwnReply(
        const QString& line, const OwedAnswers::Answer& answer, quint64 ownLine, bool statusQuery);
    QByteArray replyCopy();
    // The waits of sendAndWait: one at a time; the wait for the line's own reply; its end.
    enum class WaitOutcome { Answered, Refused, StopWord, Settled, Ended, Cancelled, TimedOut };
    bool beginWait(const QString& cmd);
    WaitOutcome awaitReply(quint64 number, const QByteArray& expect, int timeout,
        const std::function<bool()>& cancelled, const OwedAnswers::Run& owner, QByteArray* reply);
    void giveUpWait(quint64 number);
    void endWait();
    bool waitWritten(); // waitForBytesWritten, bounded
    // Reads and delivers what was received and not yet read, before a wait's line goes out:
    // answers to earlier lines reach their receivers, not the wait's reply.
    void drainInput();
    // Splits what the port's buffer holds into lines behind those not yet delivered; false when
    // it held nothing.
    bool takeReceived();
    // Delivers the lines read and not yet delivered, oldest first. A wait inside a delivery
    // that reads the port again delivers the earlier lines before the ones it read.
    void deliverReceived();
    // Reads what the port already holds, what the system has not handed to it yet included,
    // and delivers it.
    void readWaiting();
    bool inputWaiting(); // the system holds received bytes for the port
    bool portIsOpen();
    // Runs fn on the owner thread and waits for it when called from another thread.
    template <typename Fn> void onOwnerThread(Fn fn);
    // Lines that owe an answer, kept back while the record holds; written in order once it
    // no longer does. Under the mutex.
    // A script thread's line waits with its thread until it went out (1) or was dropped (2):
    // unsent, as a stop or its run's end drops it, its send fails as before the write.
    using Fate = std::shared_ptr<std::atomic<int>>;
    struct HeldLine {
        QByteArray bytes;
        QString echo;
        bool secret = false;
        quint64 conversation = 0;
        quint64 run = 0; // its run's id: it waits for the other senders' lines owed before it
        quint64 last = 0; // its last owed line's number
        int count = 0; // the lines it owes answers for
        bool startsWait = false; // sendAndWait's line: its reply starts when it goes out
        std::function<bool()> cancelled; // asked before the write; its sender waits meanwhile
        Fate fate;
    };
    std::deque<HeldLine> m_outbox;
    // Drops what waits in the outbox (under the mutex): a stop or the conversation's end
    // settles it in the record.
    void dropOutbox();
    // Takes the line of that fate out of the outbox, unsent and settled, unless it went out.
    void withdrawHeld(const Fate& fate);
    // Owner thread: the last writeBytes kept its line back, with this fate.
    Fate m_lastHeld;
    QTimer m_recordClock;
    void writeMarker();
    void releaseHeld();
    // Runs serviceRecord once control is back in the event loop (not inside a delivery or a
    // write).
    void scheduleService();
    // The port failed for good: its conversation ends now and the port closes from the event
    // loop.
    void portFailed(const QString& why);
    struct HandedOver {
        std::function<void()> work;
        bool done = false;
    };
    std::mutex m_handOverLock;
    std::condition_variable m_handOverDone;
    std::deque<HandedOver*> m_handedOver;
    void resetDecoder();

    QSerialPort port;
    QMutex mutex;
    QString lineBuffer;
    std::deque<QString> m_received; // lines read and not yet delivered, under the mutex
    bool m_probing = false; // the probe reads the port itself
    QextSerialEnumerator* enumerator = nullptr;
    QByteArray replyBuffer;
    bool waitingReply = false;
    QString waitingCommand; // the command whose reply sendAndWait collects
    // The number of the waited line (PendingLine until it is written; 0 when it owes no
    // answer), and whether it is a status query: what of the received lines is its reply.
    quint64 waitingLine = 0;
    bool waitingStatusQuery = false;
    // A secret query went out: the next received line answers it.
    bool m_secretPending = false;
    // Read by the receivers of a delivery, which may run on other threads than the link's.
    std::atomic<bool> m_deliveringSecret { false };
    OwedAnswers m_owed;
    std::atomic<quint64> m_answeringLine { 0 };
    std::atomic<quint64> m_answeringRun { 0 };
    std::atomic<bool> m_echoingMarker { false };
    ModbusThread modbus;
    int m_linkMode = 0;
    QString currentPort;
    QString lastArrivedPort;
    QString lastRemovedPort;

    // Set while the rest of an over-long line is being dropped up to its line feed.
    bool droppingLine = false;
    // A failed port is to be closed from the event loop; read by script threads.
    std::atomic<bool> closePending { false };
    int m_portGeneration = 0; // owner thread: counts the ports opened and closed
    // Closes the port and clears what was read, without ending the conversation.
    void closePort();
    // Keeps a character that arrives split across two reads whole.
    std::unique_ptr<QTextDecoder> decoder;
    PoseWatch m_poseWatch { this };
};

extern QSerial g_QSerial;
