#include "scripting/c2pythoninterface.h"

#include "core/machineregistry.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "core/secretmask.h"
#include "core/usertextfile.h"
#include "core/xsysconfig.h"
#include "geometry/armkinematics.h"
#include "scripting/scriptreplies.h"
#include "scripting/scriptwaits.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cmath>
#include <cstring>
#include <limits>

C2PythonInterface g_C2PythonInterface;

C2PythonInterface::C2PythonInterface()
    : m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    m_runStart = m_clock();
}

C2PythonInterface::~C2PythonInterface() = default;

C2PythonInterface* C2PythonInterface::instance() { return &g_C2PythonInterface; }

QString C2PythonInterface::rateWarning()
{
    return QCoreApplication::translate(
        "C2PythonInterface", "c funtions are called too fast to be called, pls check your script!");
}

QString C2PythonInterface::refusedText(const QString& line, const QString& answer)
{
    return QCoreApplication::translate(
        "C2PythonInterface", "The program ended: the device refused \"%1\" and answered \"%2\".")
        .arg(line, answer);
}

QString C2PythonInterface::reportedText(const QString& answer)
{
    return QCoreApplication::translate(
        "C2PythonInterface", "The program ended: the device answered \"%1\".")
        .arg(answer);
}

QString C2PythonInterface::stoppedText()
{
    return QCoreApplication::translate("C2PythonInterface", "The program ended: it was stopped.");
}

QString C2PythonInterface::tooFastText()
{
    return QCoreApplication::translate("C2PythonInterface",
        "The device command was not sent: the script calls the device too fast.");
}

QString C2PythonInterface::lastAnswerMissingText(const QString& line, int seconds)
{
    return QCoreApplication::translate("C2PythonInterface",
        "The program ended: the device did not answer its last line \"%1\" within %2 s.")
        .arg(line)
        .arg(seconds);
}

void C2PythonInterface::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); });
}

bool C2PythonInterface::resetRun()
{
    // The last run's last answer, if nobody took it, is not kept on.
    if (m_awaitedLine != 0)
        g_QSerial.owedAnswers().dropKept(m_awaitedLine);
    const OwedAnswers::Run run = g_QSerial.owedAnswers().beginRun();
    m_runConversation = run.conversation;
    m_runId = run.id;
    m_linkEnd = int(ConversationEnd::None);
    m_sendFailure = int(SendFailure::None);
    m_awaitedLine = 0;
    m_awaitedText.clear();
    m_readFirst = 0;
    m_readLast = 0;
    m_readText.clear();
    {
        QMutexLocker lock(&m_endLock);
        m_end = EndReason();
    }
    m_callTooFast = false;
    m_refusedTooFast = false;
    m_lineSent = false;
    m_commandCount = 0;
    m_runStart = m_clock();
    m_warning = true;
    m_pause = false;
    m_state = LinkIdle;
    m_statusPoll.stop();
    m_record.clear();
    m_recordOnly = false;
    return true;
}

template <typename Pred> void C2PythonInterface::waitWhile(Pred pred)
{
    g_QSerial.owedAnswers().waitUntil(
        OwedAnswers::Run(), [&] { return !pred(); }, {}, QDeadlineTimer::Forever);
}

bool C2PythonInterface::waitForClearStart()
{
    if (m_lineSent)
        return true;
    QString why;
    const OwedAnswers::StartWait wait = ScriptWaits::beforeFirstLine(
        run(), [this] { return m_state.load() == LinkAborted; },
        [this](const QString& text) { emit sigLogInfo(text); }, &why);
    if (wait == OwedAnswers::StartWait::TimedOut) {
        // Said once, by the call that fails or the download that does not open.
        recordEnd(EndKind::StartTimedOut, 0, why);
        m_state = LinkAborted;
    }
    if (wait == OwedAnswers::StartWait::Ended)
        linkEnded();
    if (wait != OwedAnswers::StartWait::Clear)
        return false;
    m_lineSent = true;
    return true;
}

bool C2PythonInterface::sendLine(const char* line)
{
    m_callTooFast = false;
    if (!line || !*line)
        return true;
    if (m_record.isSet()) {
        // Recorded before the guard and the waits: a refused line still stands in the file. A
        // line the record did not take (removed, read-only, a full disk, a pipe put in its
        // place) ends the run before it goes out: the record is the run's product.
        const QString notRecorded
            = m_record.appendLine(QByteArray::fromRawData(line, int(std::strlen(line))));
        if (!notRecorded.isEmpty()) {
            callFailed(notRecorded);
            return false;
        }
        if (m_recordOnly)
            return true;
    }
    if (!checkRate()) {
        m_callTooFast = true;
        m_refusedTooFast = true;
        return false;
    }
    waitWhile([this] { return m_pause.load(); });
    if (!waitForClearStart())
        return false;
    // Each line waits for the answer to the line before, that line's own by its number.
    waitForLastLine(10);
    if (linkEnded())
        return false;
    // Claim the line for this call; a stop that comes in between is never overwritten.
    int state = m_state.load();
    if (m_beforeClaim)
        m_beforeClaim();
    do {
        if (state == LinkAborted)
            return false;
    } while (!m_state.compare_exchange_weak(state, LinkAwaitingOk));
    m_replyHandled = false;
    m_awaitedText = QString::fromUtf8(line);
    // The link numbers the line before it goes out and keeps its answer; the next call waits
    // for it and judges it. A line that did not go out fails the call and ends the run: the
    // link's conversation ended, no port is open, the write failed, or a stop dropped the line
    // while it waited (the run is then aborted already and ends as stopped).
    if (!g_QSerial.send(QString::fromUtf8(line), run(), &m_awaitedLine, true,
            [this] { return m_state.load() == LinkAborted; })) {
        m_awaitedLine = 0;
        if (!linkEnded() && m_state.exchange(LinkAborted) != LinkAborted) {
            int none = int(SendFailure::None);
            m_sendFailure.compare_exchange_strong(
                none, int(g_QSerial.isOpen() ? SendFailure::NotWritten : SendFailure::NotOpen));
        }
        return false;
    }
    // A line the device does not answer ("?"), or that did not go out, waits for nothing.
    if (m_awaitedLine == 0) {
        int awaiting = LinkAwaitingOk;
        m_state.compare_exchange_strong(awaiting, LinkOkReceived);
    }
    return true;
}

void C2PythonInterface::waitForLastLine(int stepMs)
{
    const OwedAnswers& owed = g_QSerial.owedAnswers();
    bool stepped = false;
    while (m_state.load() == LinkAwaitingOk && !linkEnded()) {
        // The line's own answer, and every line sent meanwhile by another sender answered:
        // the next line goes out with nothing older owed. It goes once the reply slot has
        // handled the answer, or after one step (an answer that reached no slot): the pace of
        // a virtual robot, whose made-up answer is in the record before the send returns.
        if ((stepped || m_replyHandled.load()) && owed.isAnswered(m_awaitedLine)
            && owed.owedToOthers(run()) == 0) {
            judgeLastLine();
            return;
        }
        QCoreApplication::processEvents();
        QThread::msleep(ulong(stepMs));
        stepped = true;
    }
}

void C2PythonInterface::waitForRunEnd()
{
    if (m_state.load() != LinkAwaitingOk || linkEnded())
        return;
    const OwedAnswers::StartWait wait = ScriptWaits::lastAnswer(
        run(), m_awaitedLine, [this] { return m_state.load() != LinkAwaitingOk; },
        [this](const QString& text) { emit sigLogInfo(text); });
    switch (wait) {
    case OwedAnswers::StartWait::Clear:
        judgeLastLine();
        break;
    case OwedAnswers::StartWait::TimedOut: {
        // Whether the device took the line is not known: the run cannot claim its end.
        recordEnd(EndKind::LastAnswerMissing, m_awaitedLine);
        int awaiting = LinkAwaitingOk;
        m_state.compare_exchange_strong(awaiting, LinkAborted);
        break;
    }
    case OwedAnswers::StartWait::Ended:
        linkEnded();
        break;
    case OwedAnswers::StartWait::Stopped:
        break;
    }
}

void C2PythonInterface::judgeLastLine()
{
    // Judged here, from the line's own answer: the page's handler of the same answer may run
    // only after this thread has seen the line answered.
    QString answer;
    const bool refused = g_QSerial.owedAnswers().takeAnswer(m_awaitedLine, &answer)
        && isScriptFailureReply(answer);
    if (refused)
        recordEnd(EndKind::Refused, m_awaitedLine, answer.trimmed());
    int awaiting = LinkAwaitingOk;
    m_state.compare_exchange_strong(awaiting, refused ? LinkAborted : LinkOkReceived);
}

C2PythonInterface::ReadResult C2PythonInterface::sendAndRead(
    const QString& line, int timeoutMs, const QByteArray& expect, QByteArray* reply)
{
    m_callTooFast = false;
    waitWhile([this] { return m_pause.load(); });
    if (!waitForClearStart())
        return ReadResult::RunOver;
    waitForLastLine(10);
    if (linkEnded() || aborted())
        return ReadResult::RunOver;
    OwedAnswers& owed = g_QSerial.owedAnswers();
    m_readText = line;
    m_readFirst = owed.newest() + 1;
    m_readLast = OwedAnswers::PendingLine;
    const bool read = g_QSerial.sendAndWait(
        line, *reply, timeoutMs, expect, [this] { return aborted(); }, run());
    // Numbered by now; whatever the link wrote after it is another sender's.
    m_readLast = owed.newest();
    if (read)
        return ReadResult::Read;
    if (linkEnded() || aborted())
        return ReadResult::RunOver;
    // Refused: the run ends as on a refused paced line, with the reason the reply slot records
    // for the same answer, whichever of the two threads sees it first.
    const QStringList lines = QString::fromUtf8(*reply).split(QLatin1Char('\n'));
    for (const QString& answer : lines) {
        if (isScriptFailureReply(answer)) {
            recordEnd(EndKind::Refused, m_readLast, answer.trimmed());
            m_state = LinkAborted;
            return ReadResult::RunOver;
        }
    }
    return ReadResult::Failed;
}

bool C2PythonInterface::lastReadAnswered() const
{
    return m_readFirst != 0 && m_readLast >= m_readFirst
        && g_QSerial.owedAnswers().isAnswered(m_readLast);
}

void C2PythonInterface::callFailed(const QString& why)
{
    recordEnd(EndKind::CallFailed, 0, why);
    m_state = LinkAborted;
}

bool C2PythonInterface::linkEnded()
{
    if (ConversationEnd(m_linkEnd.load()) != ConversationEnd::None)
        return true;
    const OwedAnswers& owed = g_QSerial.owedAnswers();
    const OwedAnswers::Run current = run();
    if (owed.isCurrent(current))
        return false;
    int none = int(ConversationEnd::None);
    m_linkEnd.compare_exchange_strong(none, int(owed.endOf(current.conversation)));
    m_state = LinkAborted;
    m_statusPoll.stop();
    return true;
}

void C2PythonInterface::recordEnd(EndKind kind, quint64 line, const QString& answer)
{
    QMutexLocker lock(&m_endLock);
    if (m_end.kind == EndKind::None)
        m_end = EndReason { kind, line, answer };
}

C2PythonInterface::EndReason C2PythonInterface::endReason() const
{
    QMutexLocker lock(&m_endLock);
    return m_end;
}

QString C2PythonInterface::lineText(quint64 line) const
{
    if (line == 0)
        return QString();
    if (line == m_awaitedLine)
        return maskSecrets(m_awaitedText.trimmed());
    if (line >= m_readFirst && line <= m_readLast)
        return maskSecrets(m_readText.trimmed());
    return QString();
}

QString C2PythonInterface::refusalText() const
{
    // A call refused as too fast fails by itself; the run goes on unless the script ends.
    if (m_callTooFast && !aborted())
        return tooFastText();
    const QString why = whyEnded();
    if (!why.isEmpty())
        return why;
    return QCoreApplication::translate(
        "C2PythonInterface", "The program ended: the device command was not sent.");
}

QString C2PythonInterface::whyEnded() const
{
    // The conversation's end and a line that did not go out are known for certain; they say
    // more than a stop pressed because of them.
    const auto end = ConversationEnd(m_linkEnd.load());
    if (end != ConversationEnd::None)
        return OwedAnswers::endedText(end);
    const auto failure = SendFailure(m_sendFailure.load());
    if (failure != SendFailure::None)
        return sendFailureText(failure);
    const EndReason reason = endReason();
    switch (reason.kind) {
    case EndKind::None:
        break;
    case EndKind::Stopped:
        return stoppedText();
    case EndKind::Refused: {
        // An alarm that answered no line, or an answer to the download's own lines.
        const QString line = lineText(reason.line);
        return line.isEmpty() ? reportedText(reason.answer) : refusedText(line, reason.answer);
    }
    case EndKind::StartTimedOut:
    case EndKind::CallFailed:
        return reason.answer;
    case EndKind::LastAnswerMissing:
        return lastAnswerMissingText(
            lineText(reason.line), int(std::ceil(ScriptWaits::lastAnswerBoundMs() / 1000.0)));
    }
    return m_refusedTooFast ? tooFastText() : QString();
}

QString C2PythonInterface::sendFailureText(SendFailure failure)
{
    switch (failure) {
    case SendFailure::None:
        break;
    case SendFailure::NotOpen:
        return QCoreApplication::translate("C2PythonInterface",
            "The program ended: no port is open, so the device command was not sent.");
    case SendFailure::NotWritten:
        return QCoreApplication::translate(
            "C2PythonInterface", "The program ended: the device command could not be written.");
    }
    return QString();
}

void C2PythonInterface::log(const char* text)
{
    if (text && checkRate())
        emit sigLogInfo(QString::fromUtf8(text));
}

void C2PythonInterface::sendDirect(const QString& line) { g_QSerial.send(line); }

bool C2PythonInterface::checkRate()
{
    ++m_commandCount;
    const qint64 elapsed = m_clock() - m_runStart;
    const float rate = elapsed == 0 ? std::numeric_limits<float>::infinity()
                                    : float(m_commandCount) / float(elapsed);
    if (rate > 10.0f) {
        if (m_warning) {
            m_warning = false;
            emit sigLogInfo(rateWarning());
        }
        return false;
    }
    return true;
}

QString C2PythonInterface::setRecordFile(const QString& path)
{
    m_record.clear();
    if (path.isEmpty())
        return QString();
    // The gate's checks run here, once for the run; each line is then appended on its own.
    // Emptied in place, not replaced through the save road: the run's lines go into this very
    // file one by one, and each append says its own failure.
    QFile file(path);
    const QString refusal
        = UserTextFile::openForWritingLogged(file, QIODevice::WriteOnly | QIODevice::Truncate);
    if (refusal.isEmpty())
        m_record.setPath(path);
    return refusal;
}

void C2PythonInterface::closeRecordFile()
{
    const QString notKept = m_record.finish();
    if (!notKept.isEmpty())
        callFailed(notKept);
}

void C2PythonInterface::abort()
{
    recordEnd(EndKind::Stopped);
    m_state = LinkAborted;
    m_pause = false;
    m_statusPoll.stop();
}

void C2PythonInterface::setFinishing()
{
    // Nothing of an ended run goes to the device of another conversation.
    if (linkEnded())
        return;
    m_state = LinkFinishing;
    m_statusPoll.start();
}

void C2PythonInterface::OnSerialMessage(int type, QString message)
{
    const int state = m_state.load();
    // The port closed, lost, reopened or changed, or the device restarted, while a run went on.
    if (state != LinkIdle && linkEnded())
        return;
    if (type == SerialClosed || type == SerialWriteError) {
        // A write that failed on the link's thread while this run went on: its call says so.
        if (type == SerialWriteError && state != LinkIdle && state != LinkAborted) {
            int none = int(SendFailure::None);
            m_sendFailure.compare_exchange_strong(none, int(SendFailure::NotWritten));
        }
        m_state = LinkAborted;
        return;
    }
    if (type != SerialReceived)
        return;
    // The script thread pairs each line with its own answer by number. An error reply to this
    // run's line, or an alarm that answers no line, ends the run; one to another sender's line
    // (a stopped run's, another page's, a jog) is none of its business. Status reports are the
    // status poll's: it follows only the answers to its own queries.
    if (isScriptFailureReply(message) && !g_QSerial.answersOtherSender(run())) {
        // Recorded before the state changes: the script thread names it once it sees the abort.
        recordEnd(EndKind::Refused, g_QSerial.answeringLine(),
            g_QSerial.isDeliveringSecret() ? QString::fromLatin1(SecretMask) : message.trimmed());
        m_state = LinkAborted;
    } else if (state == LinkAwaitingOk) {
        m_replyHandled = true;
    }
}

namespace BlocklyCallBack {

QVector<double> dof6(double x, double y, double z, double rx, double ry, double rz)
{
    const auto* arm = qobject_cast<QArm6*>(g_MachineRegistry.currentMachine());
    if (!arm || arm->dhParams().size() != 6)
        return QVector<double>(6, ArmKinematics::OutOfLimit);
    ArmKinematics solver;
    solver.setup(arm);
    return solver.inverse(x, y, z, rx, ry, rz);
}

} // namespace BlocklyCallBack
