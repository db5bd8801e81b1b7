// The teaching page's player.
#include "core/qserial.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/mainwindow/devicefaults/faultbench.h"
#include "tests/mainwindow/devicefaults/teachrows.h"

#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// The variant of a player row: whether the fault ends the run.
enum Outcome { GoesOn, Ends };

void addRows()
{
    const QString player = QStringLiteral("teaching player");
    faultRow("teach", player, HangUp, {}, Ends);
    faultRow("teach", player, Garbage, {}, GoesOn);
    faultRow("teach", player, LostOk, {}, Ends);
    // The player's own stop words; "Error" is not among them and lets the run go on.
    for (const char* word : { "error", "Locked", "limit triggered", "OUT OF WORKSPACE",
             "Undefined feed", "fail", "Using reset", "Soft limit" })
        faultRow("teach", player, StopWord, word, Ends);
    faultRow("teach", player, StopWord, "Error", GoesOn);
}

void run(FaultBench& bench, const FaultCell& cell)
{
    const Fault fault = cell.fault;
    const bool ends = cell.variant == Ends;
    QVERIFY(bench.open());
    WndTeach* page = bench.window()->teachPage();
    QVERIFY(page);
    QTableWidget* table = page->form()->tableWidget;
    appendTeachPoints(*page, 3);
    QCOMPARE(table->rowCount(), 3);
    table->setCurrentCell(2, 0);

    // The fault strikes the second row's line.
    bench.arm()->setReplyToLine(2, faultReply(cell, !ends));
    ModalAnswerer answerer;
    const bool locked = cell.word == "Locked";
    if (locked)
        answerer.reject();

    // A lost "ok" is waited for until the user stops the run.
    SimDevice* arm = bench.arm();
    arm->clearReceived();
    QTimer watch;
    if (fault == LostOk) {
        QObject::connect(&watch, &QTimer::timeout, page, [&] {
            if (arm->receivedLines().size() >= 2) {
                watch.stop();
                page->form()->BtnStop->click();
            }
        });
        watch.start(10);
    }
    page->form()->BtnRun->click();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isRunning(), WaitBoundMs);
    watch.stop();

    if (ends) {
        // The run ends on the struck row, selected; a hang-up leaves no port for the query.
        QCOMPARE(table->currentRow(), 1);
        const int expected = fault == HangUp ? 2 : 3;
        QVERIFY(arm->waitForLines(expected, WaitBoundMs));
        const Lines received = arm->receivedLines();
        QVERIFY2(received.size() == expected, received.join('|').constData());
        if (fault != HangUp)
            QCOMPARE(received.last(), QByteArray("?"));
        else
            QVERIFY(!g_QSerial.isOpen());
    } else {
        QVERIFY(arm->waitForLines(4, WaitBoundMs));
        const Lines received = arm->receivedLines();
        QVERIFY2(received.size() == 4 && received.last() == "?", received.join('|').constData());
    }
    const QString dialogs = dialogFault(answerer, locked);
    QVERIFY2(dialogs.isEmpty(), qPrintable(dialogs));

    // A fresh device: a whole run again, three rows and the status query.
    QVERIFY(bench.connectDevice());
    table->setCurrentCell(0, 0);
    page->form()->BtnRun->click();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isRunning(), WaitBoundMs);
    QVERIFY(bench.arm()->waitForLines(4, WaitBoundMs));
    const Lines again = bench.arm()->receivedLines();
    QVERIFY2(again.size() == 4 && again.last() == "?", again.join('|').constData());

    QVERIFY2(bench.closeWindow(), "the window did not close within the bound");
}

const FaultPageRegistration registration("teach", addRows, run);

}
