// The Python page's run and download.
#include "core/qserial.h"
#include "scripting/codeeditor.h"
#include "scripting/pythonprogram.h"
#include "scripting/xpythonthread.h"
#include "tests/mainwindow/devicefaults/faultbench.h"

#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

namespace {

enum Stream { Run, Download };

// What a fault does to the script: it goes on (the reply, the line's own answer, released its
// wait), it waits for an answer until the user stops it, or it ends with its conversation (the
// device hung up or restarted) and says why.
enum Outcome { GoesOn, Waits, Ended };

// Four command lines through the shipped API, then a text that shows the script went on.
const QString Script = QStringLiteral("from kelvary import *\n"
                                      "from PythonCallBack import receiveMessage\n"
                                      "api=Kelvary()\n"
                                      "api.move_to(200, 0, 150)\n"
                                      "api.move_to(210, 10, 150)\n"
                                      "api.gripper(True)\n"
                                      "api.move_to(200, 0, 160)\n"
                                      "receiveMessage('went on')\n");
const Lines Program = { "M20 G90 G00 X200.00 Y0.00 Z150.00 A0.00 B0.00 C0.00 F2000.00",
    "M20 G90 G00 X210.00 Y10.00 Z150.00 A0.00 B0.00 C0.00 F2000.00", "M3S1000",
    "M20 G90 G00 X200.00 Y0.00 Z160.00 A0.00 B0.00 C0.00 F2000.00" };
// The fault strikes the script's second line; the lines up to it arrive in every row.
const Lines Head = Program.mid(0, 2);
const QByteArray Open = "o120arm";
const QByteArray Close = "o121";
const QString Complete = QStringLiteral("python script execution complete.");

Outcome outcomeOf(const FaultCell& cell)
{
    if (cell.fault == HangUp || cell.word == "ROVANA Robot")
        return Ended;
    if (cell.fault == LostOk)
        return Waits;
    // "Error" is no stop word of the page: the line is shown, and as the line's answer it
    // lets the script go on like the stop words do.
    return GoesOn;
}

QString endedText(const FaultCell& cell)
{
    return OwedAnswers::endedText(
        cell.fault == HangUp ? ConversationEnd::Lost : ConversationEnd::Restarted);
}

QStringList outputOf(Pythonprogram& page)
{
    const QString text = page.output()->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QToolButton* button(Pythonprogram& page, const char* name)
{
    return page.findChild<QToolButton*>(QLatin1String(name));
}

bool pageIdle(Pythonprogram& page)
{
    return !page.isRunning() && !button(page, "BtnRun")->isHidden()
        && button(page, "BtnRun")->isEnabled() && button(page, "BtnDownload")->isEnabled()
        && button(page, "BtnStop")->isHidden();
}

// Starts the stream and waits (events flowing: the script's writes are carried out on this
// thread) until the run is over.
bool runStream(Pythonprogram& page, Stream stream)
{
    button(page, stream == Run ? "BtnRun" : "BtnDownload")->click();
    QDeadlineTimer deadline(WaitBoundMs);
    while (page.isRunning() && !deadline.hasExpired())
        QTest::qWait(5);
    return !page.isRunning();
}

Lines framed(const Lines& lines, Stream stream, bool closed)
{
    if (stream == Run)
        return lines;
    return Lines({ Open }) + lines + (closed ? Lines({ Close }) : Lines());
}

void addRows()
{
    const QList<QPair<Stream, QString>> streams = { { Run, QStringLiteral("Python run") },
        { Download, QStringLiteral("Python download") } };
    // The page's own stop words and the device's start-up banner, then "Error", which is not
    // among them.
    for (const auto& s : streams)
        faultRows("python", s.second, s.first,
            { "Locked", "limit triggered", "error", "OUT OF WORKSPACE", "Undefined", "fail",
                "Using reset", "Soft limit", "ROVANA Robot", "Error" });
}

// The Python page sends no status query of its own.
QByteArray runLines(const SimDevice& arm) { return receivedWithoutPolls(arm, 0); }

void run(FaultBench& bench, const FaultCell& cell)
{
    const Stream stream = Stream(cell.variant);
    const Outcome outcome = outcomeOf(cell);
    QVERIFY(bench.open());
    Pythonprogram* page = bench.window()->pythonPage();
    QVERIFY(page);
    page->editor()->setPlainText(Script);
    // A saved script downloads under its own name, without asking for one.
    page->saveFile(bench.dir()->dataPath(QStringLiteral("arm.py")));
    QCOMPARE(page->currentFile(), bench.dir()->dataPath(QStringLiteral("arm.py")));

    SimDevice* arm = bench.arm();
    const int struck = stream == Run ? 2 : 3;
    arm->setReplyToLine(struck, faultReply(cell));
    ModalAnswerer answerer;
    const bool locked = cell.word == "Locked";
    if (locked)
        answerer.reject();

    // A script that waits for an "ok" waits until the user stops it, once the device has the
    // line and the page shows the reply, if any.
    QTimer watch;
    if (outcome == Waits) {
        QObject::connect(&watch, &QTimer::timeout, page, [&] {
            if (arm->receivedLines().size() >= struck
                && page->output()->toPlainText().contains(QString::fromUtf8(cell.word))) {
                watch.stop();
                button(*page, "BtnStop")->click();
            }
        });
        watch.start(10);
    }
    arm->clearReceived();
    QVERIFY2(runStream(*page, stream), "the run did not end within the bound");
    watch.stop();
    QVERIFY(pageIdle(*page));

    // Every line up to the fault arrived; a released script sends the rest, the box's program
    // is closed unless the link is gone.
    const Lines sent = outcome == GoesOn ? Program : Head;
    // Nothing of an ended run, its closing line included, reaches a device.
    const Lines expected = framed(sent, stream, outcome != Ended);
    // The run may end before the device has read its last line.
    QVERIFY(arm->waitForLines(expected.size(), WaitBoundMs));
    QTRY_COMPARE_WITH_TIMEOUT(runLines(*arm), expected.join('|'), WaitBoundMs);
    if (cell.fault == HangUp)
        QVERIFY(!g_QSerial.isOpen());
    if (stream == Download) {
        // The record holds every line the script sent, also those the device never got; a
        // stopped or ended script sent none after the struck line.
        const Lines recorded = outcome == GoesOn ? Program : Head;
        QCOMPARE(
            bench.dir()->readFile(QStringLiteral("data/arm.gcode")), recorded.join('\n') + '\n');
    }

    const QStringList shown = outputOf(*page);
    const QString all = shown.join('\n');
    // A refusal of the struck line is shown with the line and counted at the end.
    const bool refused = cell.fault == StopWord && outcome == GoesOn;
    const QString counted = QStringLiteral("Lines the device refused: 1");
    // The run ends once its lines' answers came: after its last words only the count of
    // refusals follows. An ended run says why and that it did not run to its end, a stopped one
    // that it was stopped, neither that it completed.
    const QString last = outcome == Ended ? XPythonThread::endedEarlyText()
        : outcome == Waits                ? QStringLiteral("The script was stopped.")
                                          : Complete;
    const int end = shown.lastIndexOf(last);
    QVERIFY2(end >= 0 && shown.mid(end + 1) == (refused ? QStringList { counted } : QStringList()),
        qPrintable(all));
    if (outcome == Ended)
        QVERIFY2(end > 0 && shown.at(end - 1) == endedText(cell), qPrintable(all));
    QVERIFY2((shown.last() == counted) == refused, qPrintable(all));
    QVERIFY2(shown.contains(Complete) == (outcome == GoesOn), qPrintable(all));
    QVERIFY2(shown.contains(QStringLiteral("went on")) == (outcome == GoesOn), qPrintable(all));
    QVERIFY2(shown.contains(QStringLiteral("Stop execution of Python.")) == (outcome == Waits),
        qPrintable(all));
    if (outcome == Waits)
        QVERIFY2(shown.contains(QStringLiteral("The script was stopped.")), qPrintable(all));
    // A stop word's line releases the script, shown as the refusal of the struck line.
    if (refused) {
        const QString refusal
            = QStringLiteral("The device refused \"%1\": %2 22")
                  .arg(QString::fromUtf8(Program.at(1)), QString::fromUtf8(cell.word));
        QVERIFY2(shown.contains(refusal), qPrintable(all));
        QCOMPARE(all.count(QString::fromUtf8(cell.word)), 1);
    }

    const QString dialogs = dialogFault(answerer, locked);
    QVERIFY2(dialogs.isEmpty(), qPrintable(dialogs));

    // A fresh device: the same stream runs whole again.
    QVERIFY(bench.connectDevice());
    QVERIFY2(runStream(*page, stream), "the run did not end within the bound");
    const Lines whole = framed(Program, stream, true);
    QVERIFY(bench.arm()->waitForLines(whole.size(), WaitBoundMs));
    QTRY_COMPARE_WITH_TIMEOUT(runLines(*bench.arm()), whole.join('|'), WaitBoundMs);
    const QStringList again = outputOf(*page);
    QVERIFY2(again.contains(QStringLiteral("went on")) && again.contains(Complete),
        qPrintable(again.join('\n')));

    QVERIFY2(bench.closeWindow(), "the window did not close within the bound");
}

const FaultPageRegistration registration("python", addRows, run);

}
