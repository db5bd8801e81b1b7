// The controller-box panel's program download, against the simulated box.
#include "core/qserial.h"
#include "panels/controlboxwidget.h"
#include "tests/mainwindow/devicefaults/boxlink.h"
#include "tests/mainwindow/devicefaults/faultbench.h"
#include "tests/support/colouredlog.h"

#include <QComboBox>
#include <QPushButton>
#include <QTextBrowser>

namespace {

const Lines Program = { "G90", "G01 X10 Y20", "G01 X30 Y40", "M3S0" };
// The line the fault strikes: the second of the program.
const QByteArray Struck = Program.at(1);
// What the panel reads again after a download.
const Lines Refresh = { "o101", "o102", "o105?", "o106?", "o110", "o180?" };

const char* const SentColour = "#3C3F4F";
const char* const ReplyColour = "#E6AA46";
const char* const FailColour = "#DD6D67";

// The panel's log, entry by entry, each as its colour and its text (cut short).
QStringList logOf(ControlBoxWidget& page)
{
    QStringList entries
        = colouredEntries(*page.findChild<QTextBrowser*>("textBrowserMessage")->document(), 40);
    for (QString& entry : entries)
        entry = entry.trimmed();
    return entries;
}

QStringList fileList(ControlBoxWidget& page)
{
    QStringList names;
    const QComboBox* list = page.findChild<QComboBox*>("comboBoxFileList");
    for (int i = 0; i < list->count(); ++i)
        names << list->itemText(i);
    return names;
}

// Clicks "Write file" (the open dialog's answer is queued); the download runs inside the
// click. False when it took longer than the bound.
bool download(ControlBoxWidget& page)
{
    QElapsedTimer clock;
    clock.start();
    page.findChild<QPushButton*>("btnWriteFile")->click();
    return clock.elapsed() < WaitBoundMs;
}

void addRows()
{
    // The panel waits through the link, whose stop words these are; "Error" is among them.
    faultRows("box", QStringLiteral("box download"), 0,
        { "Locked", "limit triggered", "error", "OUT OF WORKSPACE", "fail", "Soft limit",
            "Error" });
}

void run(FaultBench& bench, const FaultCell& cell)
{
    const Fault fault = cell.fault;
    QVERIFY(bench.open());
    BoxLink link;
    QVERIFY(link.connect());
    QByteArray content;
    for (const QByteArray& line : Program)
        content += line + '\n';
    QVERIFY(bench.dir()->writeFile(QStringLiteral("data/prog.gcode"), content));
    const QString path = bench.dir()->dataPath(QStringLiteral("prog.gcode"));

    ControlBoxWidget* page = bench.window()->controlBoxPage();
    QVERIFY(page);
    // The "Box" tab shows the panel, which reads the box at once.
    bench.window()->onBtnControlboxClicked();
    QVERIFY(page->isVisible());
    QVERIFY(fileList(*page).isEmpty());

    link.box()->setOverride(Struck, faultReply(cell));
    link.box()->clearLines();
    ModalAnswerer answerer;
    answerer.chooseFile(path);
    // "Locked" brings up the window's own dialog; no other fault may open one.
    const bool locked = cell.word == "Locked";
    if (locked)
        answerer.reject();
    QVERIFY2(download(*page), "the download did not end within the bound");
    QVERIFY(page->findChild<QPushButton*>("btnWriteFile")->isEnabled());
    QVERIFY(!page->isBusy());

    const Lines received = link.box()->lines();
    const Lines bracket = Lines({ "o120prog" }) + Program + Lines({ "o121" });
    const QStringList log = logOf(*page);
    const QString sent = QLatin1String(SentColour) + QLatin1Char(' ');
    const QString fail = QLatin1String(FailColour) + QLatin1Char(' ');
    if (fault == HangUp) {
        // Nothing reaches a box that is gone: the download ends on the struck line and says
        // so; the panel's reading of the box fails at once.
        QCOMPARE(received, Lines({ "o120prog", Program.at(0), Struck }));
        QVERIFY(!g_QSerial.isOpen());
        QVERIFY2(log.contains(fail + "Write file failed"), qPrintable(log.join('\n')));
        QVERIFY2(!log.join('\n').contains("Write file finish"), qPrintable(log.join('\n')));
        QVERIFY(fileList(*page).isEmpty());
    } else {
        // Every line goes in and "o121" closes the program, whatever the struck line got; the
        // box's copy lacks the struck line, whose answer came from the fault.
        QCOMPARE(received, bracket + Refresh);
        Lines stored = Program;
        stored.removeAll(Struck);
        QCOMPARE(link.box()->programs().value("prog"), stored);
        QCOMPARE(fileList(*page), QStringList({ "prog" }));
        QVERIFY2(log.contains(sent + "Write file finish"), qPrintable(log.join('\n')));
        // The struck line's answer, as the panel logged it.
        const int at = log.indexOf(sent + QString::fromUtf8(Struck));
        QVERIFY2(at >= 0 && at + 1 < log.size(), qPrintable(log.join('\n')));
        const QString answer = log.at(at + 1);
        if (fault == Garbage)
            QVERIFY2(answer.startsWith(QLatin1String(ReplyColour)), qPrintable(answer));
        else if (fault == LostOk)
            QCOMPARE(answer, fail + "timeout");
        else
            QCOMPARE(answer, fail + QString::fromUtf8(cell.word) + " 22");
    }
    if (locked) {
        QVERIFY(answerer.waitUntilAnswered(WaitBoundMs));
        QVERIFY(answerer.seen().size() >= 2);
        QCOMPARE(answerer.seen().at(1).className, QStringLiteral("OperateTip"));
    }
    const QStringList dialogs = unexpectedDialogs(answerer, locked);
    QVERIFY2(dialogs.isEmpty(), qPrintable(dialogs.join('\n')));

    // A fresh box: the whole program goes in and is stored.
    QVERIFY(link.connect());
    answerer.chooseFile(path);
    QVERIFY(download(*page));
    QVERIFY(answerer.allAnswered());
    QVERIFY2(link.box()->lines() == bracket + Refresh, qPrintable(logOf(*page).join('\n')));
    QCOMPARE(link.box()->programs().value("prog"), Program);
    QCOMPARE(fileList(*page), QStringList({ "prog" }));
    QVERIFY(unexpectedDialogs(answerer, locked).isEmpty());

    QVERIFY2(bench.closeWindow(), "the window did not close within the bound");
}

const FaultPageRegistration registration("box", addRows, run);

}
