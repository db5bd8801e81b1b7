// The drawing page's run.
#include "core/machineregistry.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "drawing/drawingpanel.h"
#include "drawing/drawingpanelform.h"
#include "drawing/graphicsview.h"
#include "tests/mainwindow/devicefaults/faultbench.h"
#include "ui_mainwindow.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// The variant of a drawing row: what the fault does to the run.
enum Outcome {
    GoesOn, // the run draws to its end
    Ends, // the run stops on the next tick, the port gone
    Waits, // the arm waits for an "ok" that never comes, until the user stops the run
    Refused, // an error word in place of the "ok" ends the run, the pen lifted where it stands
    Homed, // refused, then the user homes the locked arm from the window's dialog
};

// The fault strikes the run's third line: two points were taken, more are to come.
constexpr int Struck = 3;

void addRows()
{
    const QString run = QStringLiteral("drawing run");
    faultRow("drawing", run, HangUp, {}, Ends);
    faultRow("drawing", run, Garbage, {}, GoesOn);
    faultRow("drawing", run, LostOk, {}, Waits);
    // An error word of the link's list in place of the "ok" ends the run, and the page says at
    // which point and what the device answered. "Locked" also brings up the window's dialog and
    // "Error" shows in its status line.
    for (const char* word : { "Locked", "Error" })
        faultRow("drawing", run, StopWord, word, Refused);
    faultRow("drawing", run + QStringLiteral(" homed from the dialog"), StopWord, "Locked", Homed);
}

// The lines the link reported as sent and as received while it lives.
class LinkLines : public QObject {
public:
    LinkLines()
    {
        connect(&g_QSerial, &QSerial::sigMessage, this, [this](int type, const QString& text) {
            if (type == SerialSent)
                sent << text.toUtf8();
            else if (type == SerialReceived)
                received << text.trimmed().toUtf8();
        });
    }
    void clear()
    {
        sent.clear();
        received.clear();
    }
    Lines sent;
    Lines received;
};

// A run's clock that skips the start delay and lets every point go as soon as the arm takes
// it: each reading is ten seconds on from the one before.
GraphicsView::Clock fastClock()
{
    auto last = std::make_shared<QDateTime>(QDateTime::currentDateTime());
    return [last] {
        *last = last->addSecs(10);
        return *last;
    };
}

QByteArray word(const QByteArray& line, char letter)
{
    const QRegularExpression re(QStringLiteral("\\b%1(-?[0-9.]+)").arg(QLatin1Char(letter)));
    return re.match(QString::fromUtf8(line)).captured(0).toUtf8();
}

// The lift above the point of a run line: the pen-up form of the first line (a pen-up travel)
// with the X and Y of that point.
QByteArray liftAbove(const QByteArray& travel, const QByteArray& point)
{
    QByteArray lift = travel;
    lift.replace(word(travel, 'X'), word(point, 'X'));
    lift.replace(word(travel, 'Y'), word(point, 'Y'));
    return lift;
}

// The shipped machines, loaded while it lives; the rows of other pages run without machines,
// as before this row, so an empty list replaces them at the end.
struct MachinesLoaded {
    explicit MachinesLoaded(const TempAppDir& dir)
        : noMachines(dir.resPath(QStringLiteral("no_machines.xml")))
        , ok(dir.writeFile(QStringLiteral("res/no_machines.xml"), "<machines/>"))
    {
        g_MachineRegistry.load();
    }
    ~MachinesLoaded() { g_MachineRegistry.load(noMachines); }
    const QString noMachines;
    const bool ok;
};

// Run shown, Stop hidden, and the window's model choice free again.
bool runEnded(MainWindow& window)
{
    const drawingpanel& page = *window.drawingPage();
    return !page.graphicsView()->isRunning() && !page.form()->BtnRun->isHidden()
        && page.form()->BtnStop->isHidden() && window.form()->comboBox->isEnabled();
}

void run(FaultBench& bench, const FaultCell& cell)
{
    const Fault fault = cell.fault;
    const Outcome outcome = Outcome(cell.variant);
    QVERIFY(bench.open());
    // The machines, as the program loads them before its window, and the six-axis arm current
    // as the window makes it, taking its home from the first status report.
    const MachinesLoaded machines(*bench.dir());
    QVERIFY(machines.ok);
    QArm6::setFirstStatusPending(true);
    QVERIFY(QMetaObject::invokeMethod(
        bench.window(), "reloadMachine", Q_ARG(QString, QStringLiteral("Kelvary"))));
    SimDevice* arm = bench.arm();
    SimStatus cartesian;
    cartesian.mode = ArmCartesianMode;
    arm->setStatus(cartesian);

    // The DRAWING tab: Cartesian mode and a status query, answered before the run starts.
    LinkLines link;
    bench.window()->form()->buttonDraw->click();
    drawingpanel* page = bench.window()->drawingPage();
    QVERIFY(page && page->isVisible());
    QVERIFY(received(*arm, "?"));
    QTRY_VERIFY_WITH_TIMEOUT(
        !link.received.isEmpty() && link.received.last().startsWith('<'), WaitBoundMs);
    auto* machine = qobject_cast<QArm6*>(g_MachineRegistry.currentMachine());
    QVERIFY(machine);
    QTRY_COMPARE_WITH_TIMEOUT(int(machine->getState()), int(ArmIdle), WaitBoundMs);

    GraphicsView* view = page->graphicsView();
    view->setClock(fastClock());
    page->form()->plainTextEdit->setPlainText(QStringLiteral("L"));
    page->form()->btn_AddText->click();

    ModalAnswerer answerer;
    const bool locked = cell.word == "Locked";
    const bool refused = outcome == Refused || outcome == Homed;
    // The page's warning and the window's locked tip come up in either order.
    const auto answer = [outcome](QWidget* dialog) {
        auto* homing = dialog->findChild<QAbstractButton*>(QStringLiteral("btnHoming"));
        if (outcome == Homed && homing)
            homing->click();
        else
            static_cast<QDialog*>(dialog)->reject();
    };
    if (refused)
        answerer.call(answer);
    if (locked)
        answerer.call(answer);

    arm->clearReceived();
    link.clear();
    arm->setReplyToLine(Struck, faultReply(cell));
    page->form()->BtnRun->click();
    QVERIFY(view->isRunning() && !page->form()->BtnStop->isHidden());
    QVERIFY(view->points().size() > Struck + 1);

    if (outcome == Homed) {
        // The homing lines are in and answered: the arm is free again, yet no point follows.
        QVERIFY(received(*arm, "G01 F2000"));
        QTRY_VERIFY_WITH_TIMEOUT(!view->isRunning(), WaitBoundMs);
    } else if (outcome == Refused) {
        QTRY_VERIFY_WITH_TIMEOUT(!view->isRunning(), WaitBoundMs);
    } else if (outcome == Waits) {
        // The struck line is in and its word is back (or no answer comes): the arm stays busy.
        QVERIFY(arm->waitForLines(Struck, WaitBoundMs));
        if (fault == StopWord) {
            QTRY_VERIFY_WITH_TIMEOUT(link.received.contains(cell.word + " 22"), WaitBoundMs);
        }
        // Many ticks pass, none of which hands over a point; then the user stops the run.
        QTest::qWait(50);
        QCOMPARE(int(machine->getState()), int(ArmMoveSent));
        QVERIFY(view->isRunning());
        QCOMPARE(link.sent.size(), Struck);
        page->form()->BtnStop->click();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!view->isRunning(), WaitBoundMs);
    QVERIFY(runEnded(*bench.window()));
    QVERIFY(arm->waitForLines(link.sent.size(), WaitBoundMs));
    const Lines faulted = arm->receivedLines();
    QCOMPARE(faulted.join('\n'), link.sent.join('\n'));
    if (fault == HangUp)
        QVERIFY(!g_QSerial.isOpen());
    if (cell.word == "Error")
        QVERIFY2(bench.window()->form()->labelSysState->text().contains("Error 22"),
            qPrintable(bench.window()->form()->labelSysState->text()));
    if (refused) {
        QTRY_VERIFY_WITH_TIMEOUT(answerer.allAnswered(), WaitBoundMs);
        QVERIFY2(answerer.unexpected().isEmpty() && answerer.errors().isEmpty(),
            qPrintable(unexpectedDialogs(answerer, locked).join('\n')));
        QStringList shown;
        for (const ModalAnswerer::Seen& seen : answerer.seen())
            shown << seen.className + QLatin1Char(' ') + seen.text;
        QVERIFY2(shown.contains(QStringLiteral("XMessageBox The drawing stopped at point %1 of %2: "
                                               "the device answered \"%3 22\".")
                                    .arg(Struck)
                                    .arg(view->points().size())
                                    .arg(QString::fromLatin1(cell.word))),
            qPrintable(shown.join('\n')));
        QCOMPARE(shown.size(), locked ? 2 : 1);
    } else {
        const QString dialogs = dialogFault(answerer, locked);
        QVERIFY2(dialogs.isEmpty(), qPrintable(dialogs));
    }

    // A fresh device: the whole drawing again, every point and the lift above the last one.
    QVERIFY(bench.connectDevice());
    bench.arm()->clearReceived();
    link.clear();
    page->form()->BtnRun->click();
    QTRY_VERIFY_WITH_TIMEOUT(!view->isRunning(), WaitBoundMs);
    QVERIFY(runEnded(*bench.window()));
    const int points = view->points().size();
    QVERIFY(bench.arm()->waitForLines(points + 1, WaitBoundMs));
    const Lines good = bench.arm()->receivedLines();
    QCOMPARE(good.join('\n'), link.sent.join('\n'));
    QCOMPARE(good.size(), points + 1);
    QCOMPARE(good.last(), liftAbove(good.first(), good.at(points - 1)));

    // What the faulted run sent: the good run's lines up to where the fault struck, then what
    // ends the run there.
    const Lines head = good.mid(0, Struck);
    // Above the first point the arm did not take; after a refusal, above the point before the
    // refused one, where the pen stands.
    const QByteArray lift = liftAbove(good.first(), good.at(Struck));
    const QByteArray liftWhereItStands = liftAbove(good.first(), good.at(Struck - 2));
    switch (outcome) {
    case GoesOn:
        QCOMPARE(faulted, good);
        break;
    case Ends:
        // The lift of the stop found no port.
        QCOMPARE(faulted, head);
        break;
    case Waits:
        QCOMPARE(faulted, head + Lines({ lift }));
        break;
    case Refused:
        QCOMPARE(faulted, head + Lines({ liftWhereItStands }));
        break;
    case Homed:
        // The run ended on the word; the homing line wrapped by the link follows.
        QCOMPARE(faulted, head + Lines({ liftWhereItStands, "G4 P0.1", "$h", "G01 F2000" }));
        break;
    }

    QVERIFY2(bench.closeWindow(), "the window did not close within the bound");
}

const FaultPageRegistration registration("drawing", addRows, run);

}
