// The teaching player: plays the table on the device with an "ok" handshake per line, and the
// same engine routing its lines into a G-code file (export) or a controller-box program
// (download). Everything runs on the GUI thread; the waits are nested event loops.
#include "teach/wndteach.h"

#include "core/apppaths.h"
#include "core/checkedsave.h"
#include "core/machineregistry.h"
#include "core/qarm.h"
#include "core/qserial.h"
#include "core/qtablewidgetex.h"
#include "core/textcodec.h"
#include "core/xsysconfig.h"
#include "panels/controlboxwidget.h"
#include "panels/xmlpanel.h"
#include "teach/teachgcode.h"
#include "teach/wndteachform.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QThread>

namespace {

// The received lines that end a run. "Error" with a capital letter is not among them.
const char* const StopWords[] = { "Locked", "limit triggered", "error", "OUT OF WORKSPACE",
    "Undefined", "fail", "Using reset", "Soft limit" };

bool holdsStopWord(const QString& line)
{
    for (const char* word : StopWords) {
        if (line.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

// The repeat edit as a count of 1 to 100: no number or 0 gives 1, anything above 100 (a
// negative number taken unsigned, too) gives 100.
int repeatCount(const QString& text)
{
    bool ok = false;
    const uint count = uint(text.trimmed().toInt(&ok, 10));
    if (!ok || count == 0)
        return 1;
    return count > 100 ? 100 : int(count);
}

}

void WndTeach::OnBtnRun()
{
    if (running == 1) {
        // A step waiting for "ok" sees the stop after its wait and sends nothing.
        if (m_playState == PlayAwaitingOk)
            m_playState = PlayStopRequested;
        g_teachStopAll = true;
        stopPlayback();
        return;
    }
    g_teachStopAll = false;
    aborted = false;
    // Every repetition belongs to the conversation the Run began in.
    m_run = g_QSerial.owedAnswers().beginRun();
    const int repeats
        = outputMode != OutputDevice ? 1 : repeatCount(ui->lineEditRepeatValue->text());
    for (int i = 0; i < repeats; ++i) {
        // The previous repetition plays on the timer; its ticks wake this wait.
        while (running == 1)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // A stop asked for between two repetitions ends the program too.
        if (g_teachStopAll || aborted || (i > 0 && m_playState == PlayStopRequested))
            return;
        startPlayback(0, ui->tableWidget->rowCount(), i > 0);
    }
}

void WndTeach::OnBtnStepRun()
{
    const int row = ui->tableWidget->currentRow();
    m_run = g_QSerial.owedAnswers().beginRun();
    startPlayback(row, row + 1);
}

bool WndTeach::refuseWithoutPort()
{
    // The virtual robot answers without a port.
    if (outputMode < OutputDevice || g_QSerial.isOpen() || g_QSerial.linkMode() == 1)
        return false;
    // Nothing would reach the arm nor answer: the run would play its rows into nothing.
    if (!endIfConversationEnded())
        showPlayerNotice(OwedAnswers::endedText(ConversationEnd::Closed));
    return true;
}

void WndTeach::startPlayback(int first, int end, bool laterRepetition)
{
    if (refuseWithoutPort()) {
        aborted = true;
        // A download ends its bracket and drops its file as any stopped one does.
        if (outputMode != OutputDevice)
            stopPlayback();
        m_playState = PlayStopped;
        return;
    }
    m_awaitedLine = 0;
    m_statusPoll.stop();
    m_playState = PlayStarted;
    firstRow = first;
    endRow = end;
    currentRow = first;
    motionSent = false;
    lastSendTime.start();
    setRunning(1);
    // The first line goes out with nothing older owed, so that every answer this run takes
    // is its own; Stop ends the wait, and a wait that runs out starts nothing.
    if (outputMode >= OutputDevice) {
        OwedAnswers& owed = g_QSerial.owedAnswers();
        const auto stopped = [this] { return running != 1 || m_playState == PlayStopRequested; };
        // A later repetition waits for the answer of the last one's pause line, and of any line
        // sent meanwhile, as a step waits for its line's: without a bound, for as long as the
        // arm works through its queue. Nothing owed then is older than the program.
        if (laterRepetition)
            owed.wantMarker();
        const OwedAnswers::StartWait wait = laterRepetition
            ? owed.waitUntil(
                m_run, [&owed] { return owed.isClear(); }, stopped, QDeadlineTimer::Forever)
            : owed.waitForStart(
                m_run, stopped, [this](const QString& text) { showPlayerNotice(text); });
        if (wait == OwedAnswers::StartWait::TimedOut) {
            showPlayerNotice(g_QSerial.owedAnswers().timedOutText(m_run));
            m_playState = PlayStopRequested;
        } else if (wait == OwedAnswers::StartWait::Ended) {
            endIfConversationEnded();
        } else {
            showPlayerNotice(QString());
        }
        if (wait != OwedAnswers::StartWait::Clear) {
            if (running == 1)
                stopPlayback();
            aborted = true;
            return;
        }
    }
    if (running != 1)
        return;
    // The first motion line goes out at once, not on the first tick.
    sendStep();
    // A download whose "o120" failed has stopped already; an idle timer would tick for ever.
    if (running == 1)
        playerTimer.start();
}

void WndTeach::OnTick()
{
    // A tick suspended in a step's wait is never joined by another one.
    if (running != 1 || inTick)
        return;
    if (currentRow < firstRow || currentRow >= endRow) {
        stopPlayback(currentRow >= endRow);
        return;
    }
    TeachPoint point;
    if (!readRow(currentRow, point)) {
        stopPlayback();
        return;
    }
    QElapsedTimer now;
    now.start();
    // The pause is stored in seconds but compared with milliseconds: the device carries it
    // out through the "G4 P" line, this only spaces the steps.
    if (float(lastSendTime.elapsed()) >= point.values[7]) {
        inTick = true;
        sendStep();
        inTick = false;
        lastSendTime = now;
    }
}

bool WndTeach::sendStep()
{
    if (currentRow < firstRow || currentRow >= endRow)
        return false;
    // Clicks, received lines and the main window's stop are handled inside this wait, which
    // ends on the awaited line's own answer (OnSerialMessage).
    while (m_playState == PlayAwaitingOk) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    if (running == 0)
        return false;
    if (m_playState == PlayStopRequested) {
        aborted = true;
        stopPlayback();
        ui->tableWidget->selectRow(currentRow);
        ui->tableWidget->setFocus();
        return false;
    }

    TeachPoint point;
    if (!motionSent) {
        if (!readRow(currentRow, point))
            return true;
        float offsets[6];
        for (int i = 0; i < 6; ++i)
            offsets[i] = m_xmlPanel ? m_xmlPanel->getAxisOffset(i) : 0.0f;
        awaitNextLine();
        emitLine(TeachGcode::motionLine(point, offsets));
        motionSent = true;
        return true;
    }

    readRow(currentRow, point);
    QString text;
    if (point.trigger != tr("None")) {
        QArm* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine());
        const QString commands = arm ? arm->keyGcode(point.trigger, point.triggerValue) : QString();
        text = TeachGcode::triggerText(commands, accessoryCommand(point));
    } else {
        text = accessoryCommand(point);
    }
    if (!text.isEmpty()) {
        awaitNextLine();
        emitLine(text);
    }
    // No wait for the "ok" of the pause line: the next step waits for its own line's answer,
    // which comes after it.
    const QString pause = TeachGcode::pauseLine(point.values[7]);
    if (!pause.isEmpty())
        emitLine(pause, false);
    motionSent = false;
    ++currentRow;
    ui->tableWidget->selectRow(currentRow);
    ui->tableWidget->setFocus();
    return true;
}

QString WndTeach::accessoryCommand(const TeachPoint& point) const
{
    if (point.accessory == tr("None") || point.accessoryValues.size() < 3)
        return QString();
    // The conveyor's move kind selector holds "Relative" (G91) or "Absolute" (G90); the slider
    // has none and moves absolutely.
    const bool relative = point.accessory == tr("Conveyor")
        && point.accessoryValues.at(0) != tr("Absolute");
    return TeachGcode::accessoryCommand(QStringLiteral("G01"),
        relative ? QStringLiteral("G91") : QStringLiteral("G90"), point.accessoryValues.at(1),
        point.accessoryValues.at(2));
}

void WndTeach::emitLine(const QString& line, bool waited)
{
    QString programName;
    if (m_output) {
        // A failed write is remembered by the file and refuses its commit.
        m_output->write(toGbk(line + QLatin1Char('\n')));
        programName = QFileInfo(outputFile).baseName();
    }
    if (outputMode > OutputDevice) {
        if (outputMode == OutputDownload) {
            QByteArray reply;
            const bool opened = g_QSerial.sendAndWait(QStringLiteral("o120") + programName,
                reply, 3000, QByteArrayLiteral("ok"), {}, m_run);
            // A stop during the wait has closed the bracket already: nothing may follow it.
            if (running == 0)
                return;
            if (!opened) {
                stopPlayback();
                return;
            }
        }
        ++outputMode;
        sendOwed(line, waited);
    } else if (outputMode < OutputDevice) {
        // An export acknowledges its own lines.
        if (waited) {
            m_awaitedLine = 0;
            if (m_playState == PlayAwaitingOk)
                m_playState = PlayOkReceived;
        }
    } else {
        sendOwed(line, waited);
    }
}

void WndTeach::awaitNextLine()
{
    m_playState = PlayAwaitingOk;
    // Until the line is sent its number is unknown: no answer read before (the "ok" of a
    // download's opening line, of a pause line) lets the step go on.
    m_awaitedLine = OwedAnswers::PendingLine;
}

bool WndTeach::sendOwed(const QString& line, bool waited)
{
    // The next step waits for the answer of this line's last line; a line that owes nothing
    // (or did not go out) holds nothing back.
    const bool sent = waited ? g_QSerial.send(line, m_run, &m_awaitedLine)
                             : g_QSerial.send(line, m_run);
    if (waited && m_awaitedLine == 0 && m_playState == PlayAwaitingOk)
        m_playState = PlayOkReceived;
    // A line that found the port closed (its device gone, not yet closed as lost) ends the run
    // and says why; one the link refused for an ended conversation says that.
    if (!sent && (endIfConversationEnded() || refuseWithoutPort()))
        m_playState = PlayStopRequested;
    return sent;
}

void WndTeach::showPlayerNotice(const QString& text)
{
    if (!m_playerNotice) {
        if (text.isEmpty())
            return;
        m_playerNotice = new QLabel(ui->TeachControlWidget);
        m_playerNotice->setObjectName(QStringLiteral("labelPlayerNotice"));
        m_playerNotice->setTextFormat(Qt::PlainText);
        m_playerNotice->setWordWrap(true);
        ui->verticalLayout_2->addWidget(m_playerNotice);
    }
    m_playerNotice->setText(text);
    m_playerNotice->setVisible(!text.isEmpty());
}

bool WndTeach::endIfConversationEnded()
{
    OwedAnswers& owed = g_QSerial.owedAnswers();
    if (owed.isCurrent(m_run))
        return false;
    if (m_playState != PlayStopped)
        m_playState = PlayStopRequested;
    showPlayerNotice(OwedAnswers::endedText(owed.endOf(m_run.conversation)));
    return true;
}

void WndTeach::OnSerialMessage(int type, QString message)
{
    // Which line an answer belongs to, the link's record decides (QSerial::answeringRun).
    // Only an answer can refuse a line: a value the device reads back ("o161=...") holds any
    // words a user typed.
    const bool stopWord
        = type == SerialReceived && OwedAnswers::isAnswer(message) && holdsStopWord(message);
    // A port closed, lost, reopened or changed, or a restarted device, ends the run.
    if (running == 1 && outputMode >= OutputDevice && endIfConversationEnded())
        return;
    if (type == SerialClosed || type == SerialWriteError) {
        m_playState = PlayStopRequested;
        return;
    }
    if (type != SerialReceived)
        return;
    // An error reply to another sender's line (a jog, another page) refuses none of this run.
    if (stopWord && g_QSerial.answersOtherSender(m_run))
        return;
    if (stopWord) {
        m_playState = PlayStopRequested;
    } else if (m_playState == PlayAwaitingOk && g_QSerial.owedAnswers().isAnswered(m_awaitedLine)
        && g_QSerial.owedAnswers().owedToOthers(m_run) == 0) {
        // The answer to this run's last waited line lets the next step go, whatever it says
        // beside the stop words, once every line sent meanwhile by another sender (a jog,
        // another page) has had its own too: the next line goes out with nothing older owed but
        // the run's own pause line. An answer to another line answers nothing of this run. The
        // link's record pairs them.
        m_playState = PlayOkReceived;
    }
}

void WndTeach::stopPlayback(bool tableDone)
{
    motionSent = false;
    playerTimer.stop();
    lastSendTime.start();
    setRunning(0);
    // A stop asked for after the last step, before the tick that ends the repetition, still
    // ends the program: no further repetition starts.
    if (m_playState == PlayStopRequested)
        aborted = true;
    m_playState = PlayStopped;
    // Nothing of a run goes to a device of another conversation, its closing line and its
    // status follow included.
    const bool current = g_QSerial.owedAnswers().isCurrent(m_run);
    if (outputMode != OutputDevice) {
        if (outputMode > OutputDevice)
            g_QSerial.send(QStringLiteral("o121"), m_run);
        outputMode = OutputDevice;
        outputFile.clear();
        finishOutput(tableDone);
    } else if (current) {
        // The arm may still run the queued moves: follow it until it stops.
        m_statusPoll.start();
    }
}

// ---- export and download

bool WndTeach::openOutput(const QString& gcodePath)
{
    // Written beside the old file and renamed over it at the end, as every save of the
    // program is: an export cut short never leaves a cut file in its place.
    auto file = std::make_unique<CheckedSave>(gcodePath);
    if (!file->open()) {
        refuse(QT_TR_NOOP("The G-code file could not be written."), file->failureLine(gcodePath));
        return false;
    }
    m_output = std::move(file);
    return true;
}

void WndTeach::startOutput(TeachOutputMode mode)
{
    showPlayerNotice(QString());
    outputFile = m_output->fileName();
    outputMode = mode;
    OnBtnRun();
}

void WndTeach::finishOutput(bool whole)
{
    const std::unique_ptr<CheckedSave> file = std::move(m_output);
    if (!file)
        return;
    if (!whole) {
        file->cancel();
        // Beside what stopped the run, if the player said it.
        QString text = tr("Stopped before the end of the table: the G-code file %1 was not "
                          "written.")
                           .arg(QFileInfo(file->fileName()).fileName());
        if (m_playerNotice && !m_playerNotice->isHidden() && !m_playerNotice->text().isEmpty())
            text = m_playerNotice->text() + QLatin1Char('\n') + text;
        showPlayerNotice(text);
        return;
    }
    if (!file->commit())
        refuse(QT_TR_NOOP("The G-code file could not be written."),
            file->failureLine(file->fileName()));
}

void WndTeach::onBtnExportGCode()
{
    QString gcodePath;
    if (currentFile.isEmpty()) {
        gcodePath = QFileDialog::getSaveFileName(this, tr("Select File"),
            appDir() + QStringLiteral("/data/"), tr("GCode Files(*.gcode)"));
        if (gcodePath.isEmpty() || !openOutput(gcodePath))
            return;
        currentFile = TeachGcode::pointPathFor(gcodePath);
    } else {
        gcodePath = TeachGcode::gcodePathFor(currentFile);
        if (!openOutput(gcodePath))
            return;
    }
    startOutput(OutputExport);
}

void WndTeach::onBtnTransmit()
{
    if (!g_QSerial.isOpen()) {
        QMessageBox::warning(this, tr("Error"), tr("No device connected"));
        return;
    }
    QString pointPath = currentFile;
    QString gcodePath;
    if (pointPath.isEmpty()) {
        bool ok = false;
        const QString name = QInputDialog::getText(this, tr("File name"),
            tr("Please enter a file name"), QLineEdit::Normal, QString(), &ok);
        if (!ok || name.isEmpty())
            return;
        if (!ControlBoxWidget::isSafeProgramName(name)) {
            QMessageBox::warning(this, tr("Error"), tr("Invalid program name"));
            return;
        }
        pointPath = appDir() + QStringLiteral("/data/") + name + QStringLiteral(".pmt");
        gcodePath = appDir() + QStringLiteral("/data/") + name + QStringLiteral(".gcode");
    } else {
        gcodePath = TeachGcode::gcodePathFor(pointPath);
    }
    // The name goes into a device line: a file name with a line break or a space must not
    // become a second command or a name the box cannot store.
    if (!ControlBoxWidget::isSafeProgramName(QFileInfo(gcodePath).baseName())) {
        QMessageBox::warning(this, tr("Error"), tr("Invalid program name"));
        return;
    }
    // Nothing goes to the box unless its program is kept in the file too.
    if (!openOutput(gcodePath))
        return;
    currentFile = pointPath;
    startOutput(OutputDownload);
}
