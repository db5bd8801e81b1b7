// The teaching page's download: the table's lines as a named program on the controller box.
#include "core/qserial.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/mainwindow/devicefaults/boxlink.h"
#include "tests/mainwindow/devicefaults/faultbench.h"
#include "tests/mainwindow/devicefaults/teachrows.h"

#include <QFile>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// The table's three rows as the player sends them: one motion line each, nothing else.
const Lines Program = { "M21 G90 G00 X1.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00",
    "M21 G90 G00 X2.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00",
    "M21 G90 G00 X3.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00" };
const QByteArray Open = "o120prog";
const QByteArray Close = "o121";

// The variant of a row: whether the fault ends the download, and whether it strikes the
// opening line rather than the second program line.
enum Outcome { GoesOn, Ends, EndsOnOpening };

void addRows()
{
    const QString download = QStringLiteral("teaching download");
    faultRow("teachdownload", download, HangUp, {}, Ends);
    faultRow("teachdownload", download, Garbage, {}, GoesOn);
    faultRow("teachdownload", download, LostOk, {}, Ends);
    // The user stops while "o120" waits: the bracket is closed and nothing follows it.
    faultRow(
        "teachdownload", download + QStringLiteral(", opening line"), LostOk, {}, EndsOnOpening);
    // The player's own stop words; "Error" is not among them and lets the download go on.
    for (const char* word : { "error", "Locked", "limit triggered", "OUT OF WORKSPACE",
             "Undefined feed", "fail", "Using reset", "Soft limit" })
        faultRow("teachdownload", download, StopWord, word, Ends);
    faultRow("teachdownload", download, StopWord, "Error", GoesOn);
}

Lines gcodeFile(FaultBench& bench)
{
    QFile file(bench.dir()->dataPath(QStringLiteral("prog.gcode")));
    if (!file.open(QIODevice::ReadOnly))
        return { "(no G-code file)" };
    Lines lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool idle(WndTeach& page)
{
    const Ui_WndTeach* f = page.form();
    return !page.isRunning() && f->BtnTransmit->isEnabled() && f->BtnRun->isVisibleTo(&page)
        && !f->BtnStop->isVisibleTo(&page);
}

void run(FaultBench& bench, const FaultCell& cell)
{
    const Fault fault = cell.fault;
    const Outcome outcome = Outcome(cell.variant);
    QVERIFY(bench.open());
    BoxLink link;
    QVERIFY(link.connect());
    SimControlBox* box = link.box();
    WndTeach* page = bench.window()->teachPage();
    QVERIFY(page);
    QTableWidget* table = page->form()->tableWidget;
    appendTeachPoints(*page, 3);
    QCOMPARE(table->rowCount(), 3);

    // The struck line and how many lines the box has received once it went out.
    const bool opening = outcome == EndsOnOpening;
    const QByteArray struck = opening ? Open : Program.at(1);
    const int struckAt = opening ? 1 : 3;
    box->setOverride(struck, faultReply(cell, outcome == GoesOn));
    // The box took the "o120" whose "ok" was lost: it closes the program with "ok".
    if (opening)
        box->setOverride(Close, SimReply::lines({ "ok" }));
    box->clearLines();

    ModalAnswerer answerer;
    answerer.enterText(QStringLiteral("prog"));
    const bool locked = cell.word == "Locked";
    if (locked)
        answerer.reject();

    // A lost "ok" is waited for until the user stops the download, a while after the struck
    // line: a player that did not wait would have sent the next line by then.
    QTimer watch;
    if (fault == LostOk) {
        QObject::connect(&watch, &QTimer::timeout, page, [&] {
            if (box->lines().size() >= struckAt) {
                watch.stop();
                QTimer::singleShot(100, page, [page] { page->form()->BtnStop->click(); });
            }
        });
        watch.start(10);
    }
    page->form()->BtnTransmit->click();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isRunning(), WaitBoundMs);
    watch.stop();
    QVERIFY(idle(*page));
    QCOMPARE(page->currentFilePath(), bench.dir()->dataPath(QStringLiteral("prog.pmt")));

    // The lines routed before the end: each but the one whose "o120" failed reaches the box,
    // and "o121" closes the bracket while the port lives. The G-code file is written only by a
    // download that played the whole table: one cut short leaves none.
    Lines routed = Program;
    if (outcome != GoesOn)
        routed = Program.mid(0, outcome == Ends ? 2 : 1);
    Lines expected = Lines({ Open }) + (opening ? Lines() : routed);
    if (fault != HangUp)
        expected << Close;
    QVERIFY(box->waitForLines(expected.size(), WaitBoundMs));
    const Lines received = box->lines();
    QVERIFY2(received == expected, received.join('|').constData());
    QCOMPARE(gcodeFile(bench), outcome == GoesOn ? routed : Lines { "(no G-code file)" });
    if (fault == HangUp)
        QVERIFY(!g_QSerial.isOpen());
    // A download that ends on a fault selects the row it ended on.
    if (outcome == Ends && fault != LostOk)
        QCOMPARE(table->currentRow(), 1);
    const QString dialogs = dialogFault(answerer, locked);
    QVERIFY2(dialogs.isEmpty(), qPrintable(dialogs));

    // A fresh box: the whole program is stored under the same name, no name asked for again.
    QVERIFY(link.connect());
    page->form()->BtnTransmit->click();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isRunning(), WaitBoundMs);
    const Lines whole = Lines({ Open }) + Program + Lines({ Close });
    QVERIFY(link.box()->waitForLines(whole.size(), WaitBoundMs));
    QVERIFY2(link.box()->lines() == whole, link.box()->lines().join('|').constData());
    QTRY_COMPARE_WITH_TIMEOUT(link.box()->programs().value("prog"), Program, WaitBoundMs);
    QCOMPARE(gcodeFile(bench), Program);
    QVERIFY(idle(*page));
    QVERIFY(unexpectedDialogs(answerer, locked).isEmpty());

    QVERIFY2(bench.closeWindow(), "the window did not close within the bound");
}

const FaultPageRegistration registration("teachdownload", addRows, run);

}
