// The teaching player: plays the table on the device with an "ok" handshake per line, and the
// same engine routing its lines into a G-code file (export) or a controller-box program
// (download). Everything runs on the GUI thread; the waits are nested event loops.
#include "teach/wndteach.h"

#include "core/apppaths.h"
#include "core/machineregistry.h"
#include "core/qarm.h"
#include "core/qcomboboxex.h"
#include "core/qserial.h"
#include "core/qtablewidgetex.h"
#include "core/textcodec.h"
#include "core/xsysconfig.h"
#include "panels/controlboxwidget.h"
#include "panels/xmlpanel.h"
#include "teach/teachgcode.h"
#include "teach/wndteachform.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QThread>

namespace {

const int ColAccessory = 12;
const int ColAccessoryValue = 13;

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
    const int repeats
        = outputMode != OutputDevice ? 1 : repeatCount(ui->lineEditRepeatValue->text());
    for (int i = 0; i < repeats; ++i) {
        // The previous repetition plays on the timer; its ticks wake this wait.
        while (running == 1)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // A stop asked for between two repetitions ends the program too.
        if (g_teachStopAll || aborted || (i > 0 && m_playState == PlayStopRequested))
            return;
        startPlayback(0, ui->tableWidget->rowCount());
    }
}

void WndTeach::OnBtnStepRun()
{
    const int row = ui->tableWidget->currentRow();
    startPlayback(row, row + 1);
}

void WndTeach::startPlayback(int first, int end)
{
    m_answers.endRun();
    m_unwaitedTail = 0;
    m_statusPoll.stop();
    m_playState = PlayStarted;
    firstRow = first;
    endRow = end;
    currentRow = first;
    motionSent = false;
    lastSendTime.start();
    setRunning(1);
    // Answers still owed to a stopped run come first, so that this run's first line waits
    // for its own "ok"; Stop ends this wait too.
    QDeadlineTimer owedWait(OwedAnswers::StoppedWaitMs);
    while (m_answers.owedByStopped() > 0 && !owedWait.hasExpired() && running == 1) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    m_answers.forgetStopped();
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
        stopPlayback();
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
    // Clicks, received lines and the main window's stop are handled inside this wait.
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
        m_playState = PlayAwaitingOk;
        emitLine(TeachGcode::motionLine(point, offsets));
        motionSent = true;
        return true;
    }

    readRow(currentRow, point);
    QString text;
    if (point.trigger != tr("None")) {
        QArm* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine());
        const QString commands = arm ? arm->keyGcode(point.trigger, point.triggerValue) : QString();
        text = TeachGcode::triggerText(commands, accessoryCommand());
    } else {
        text = accessoryCommand();
    }
    if (!text.isEmpty()) {
        m_playState = PlayAwaitingOk;
        emitLine(text);
    }
    // No wait for the "ok" of the pause line; its answer is still owed and counted.
    const QString pause = TeachGcode::pauseLine(point.values[7]);
    if (!pause.isEmpty())
        emitLine(pause, false);
    motionSent = false;
    ++currentRow;
    ui->tableWidget->selectRow(currentRow);
    ui->tableWidget->setFocus();
    return true;
}

QString WndTeach::accessoryCommand()
{
    ensureRowWidgets(currentRow);
    QTableWidgetEx* table = ui->tableWidget;
    QWidget* accessory = table->cellWidget(currentRow, ColAccessory);
    if (!accessory || accessory->objectName() != QLatin1String("comBoxSlider")
        || !qobject_cast<QComboBoxEx*>(accessory)
        || static_cast<QComboBoxEx*>(accessory)->currentText() == tr("None"))
        return QString();
    QWidget* values = table->cellWidget(currentRow, ColAccessoryValue);
    if (!values || values->objectName() != QLatin1String("SliderValue"))
        return QString();
    auto* value = values->findChild<QLineEdit*>(QStringLiteral("lineEditValue"));
    auto* speed = values->findChild<QLineEdit*>(QStringLiteral("lineEditSpeed"));
    if (!value || !speed)
        return QString();
    auto* kind = values->findChild<QComboBox*>(QStringLiteral("comboBoxType"));
    return TeachGcode::accessoryCommand(values->property("gcode").toString(),
        kind ? kind->currentData().toString() : QStringLiteral("G90"), value->text(),
        speed->text());
}

void WndTeach::emitLine(const QString& line, bool waited)
{
    QString programName;
    if (!outputFile.isEmpty()) {
        QFile file(outputFile);
        if (file.open(QIODevice::ReadWrite | QIODevice::Append)) {
            file.write(toGbk(line + QLatin1Char('\n')));
            programName = QFileInfo(outputFile).baseName();
        }
    }
    // The answers to the lines before a waited line come before its own; the answers to those
    // after it (a pause line) do not hold the next step back. Counted before the write: the
    // link may deliver an answer while it writes.
    const int lines = OwedAnswers::lineCount(line);
    if (waited)
        m_unwaitedTail = 0;
    if (outputMode > OutputDevice) {
        if (outputMode == OutputDownload) {
            QByteArray reply;
            const bool opened = g_QSerial.sendAndWait(
                QStringLiteral("o120") + programName, reply, 3000, QByteArrayLiteral("ok"));
            // A stop during the wait has closed the bracket already: nothing may follow it.
            if (running == 0)
                return;
            if (!opened) {
                stopPlayback();
                return;
            }
            // The box answers in order: once "o120" is answered, nothing sent before it is
            // still to be answered (the wait itself drops what was unread). Its "ok" reached
            // the reply slot too, but answers none of the program's lines.
            m_answers.clear();
        }
        ++outputMode;
        if (!waited)
            m_unwaitedTail += lines;
        sendOwed(line);
    } else if (outputMode < OutputDevice) {
        // An export acknowledges its own lines.
        m_answers.sent(1);
        OnSerialMessage(SerialReceived, QStringLiteral("ok"));
    } else {
        if (!waited)
            m_unwaitedTail += lines;
        sendOwed(line);
    }
}

bool WndTeach::sendOwed(const QString& line)
{
    const int lines = OwedAnswers::lineCount(line);
    m_answers.sent(lines);
    if (g_QSerial.send(line))
        return true;
    m_answers.unsent(lines);
    return false;
}

void WndTeach::OnSerialMessage(int type, QString message)
{
    // Every answer pays for the oldest line owed, in any state: an error reply stands in for
    // the "ok" of the line it refuses.
    const bool stopWord = type == SerialReceived && holdsStopWord(message);
    const OwedAnswers::Answer answer = m_answers.take(type, message, stopWord);
    if (type == SerialClosed || type == SerialWriteError) {
        m_playState = PlayStopRequested;
        return;
    }
    if (type != SerialReceived)
        return;
    if (stopWord) {
        m_playState = PlayStopRequested;
    } else if (message.contains(QLatin1String("ok"))) {
        // Only the answer to this run's last waited line lets the next step go; an answer
        // owed to a stopped run's line answers nothing of this one.
        if (answer == OwedAnswers::Answer::Current && m_answers.owed() <= m_unwaitedTail
            && m_playState != PlayStopped && m_playState != PlayStopRequested)
            m_playState = PlayOkReceived;
    }
}

void WndTeach::stopPlayback()
{
    m_answers.endRun();
    motionSent = false;
    playerTimer.stop();
    lastSendTime.start();
    setRunning(0);
    // A stop asked for after the last step, before the tick that ends the repetition, still
    // ends the program: no further repetition starts.
    if (m_playState == PlayStopRequested)
        aborted = true;
    m_playState = PlayStopped;
    if (outputMode != OutputDevice) {
        if (outputMode > OutputDevice)
            g_QSerial.send(QStringLiteral("o121"));
        outputMode = OutputDevice;
        outputFile.clear();
    } else {
        // The arm may still run the queued moves: follow it until it stops.
        m_statusPoll.start();
    }
}

// ---- export and download

void WndTeach::startOutput(const QString& gcodePath, TeachOutputMode mode)
{
    QFile file(gcodePath);
    if (file.open(QIODevice::ReadWrite | QIODevice::Truncate))
        file.close();
    outputFile = gcodePath;
    outputMode = mode;
    OnBtnRun();
}

void WndTeach::onBtnExportGCode()
{
    QString gcodePath;
    if (currentFile.isEmpty()) {
        gcodePath = QFileDialog::getSaveFileName(this, tr("Select File"),
            appDir() + QStringLiteral("/data/"), tr("GCode Files(*.gcode)"));
        if (gcodePath.isEmpty())
            return;
        currentFile = TeachGcode::pointPathFor(gcodePath);
    } else {
        gcodePath = TeachGcode::gcodePathFor(currentFile);
    }
    startOutput(gcodePath, OutputExport);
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
    currentFile = pointPath;
    startOutput(gcodePath, OutputDownload);
}
