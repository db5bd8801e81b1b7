// The G-code page's run and download.
#include "core/qserial.h"
#include "scripting/gcodewidget.h"
#include "tests/mainwindow/devicefaults/faultbench.h"
#include "tests/support/colouredlog.h"

#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

namespace {

enum Stream { Run, Download };

const Lines Program = { "G90", "G01 X10 Y20", "G01 X30 Y40", "M3S0" };
// The line the fault strikes: the second of the program.
const QByteArray Struck = Program.at(1);

// The page's log, entry by entry, each as its colour and text.
QStringList logOf(GcodeWidget& page)
{
    return colouredEntries(*page.form()->textBrowserResult->document(), 200);
}

QString sentEntry(const QString& text)
{
    return QLatin1String(GcodeWidget::SentColour) + QLatin1Char(' ') + text;
}

QString failEntry(const QString& text)
{
    return QLatin1String(GcodeWidget::FailColour) + QLatin1Char(' ') + text;
}

bool pageIdle(GcodeWidget& page)
{
    const Ui_GcodeWidget* f = page.form();
    return f->btnOpen->isEnabled() && f->btnClear->isEnabled() && f->btnStart->isEnabled()
        && f->btnDownload->isEnabled() && !f->btnStop->isEnabled();
}

void addRows()
{
    const QList<QPair<Stream, QString>> streams = { { Run, QStringLiteral("G-code run") },
        { Download, QStringLiteral("G-code download") } };
    // The link's stop words; "Error" is among them.
    for (const auto& s : streams)
        faultRows("gcode", s.second, s.first,
            { "Locked", "limit triggered", "error", "OUT OF WORKSPACE", "fail", "Soft limit",
                "Error" });
}

void run(FaultBench& bench, const FaultCell& cell)
{
    const Stream stream = Stream(cell.variant);
    const Fault fault = cell.fault;
    QVERIFY(bench.open());
    GcodeWidget* page = bench.window()->gcodePage();
    QVERIFY(page);
    QByteArray content;
    for (const QByteArray& line : Program)
        content += line + '\n';
    QVERIFY(bench.dir()->writeFile(QStringLiteral("data/prog.gcode"), content));
    page->setFile(bench.dir()->dataPath(QStringLiteral("prog.gcode")));
    page->form()->textBrowserResult->clear();

    // The stop word stands inside the device's line here: the link looks for it anywhere.
    const QByteArray reply = "G01 X10 Y20 " + cell.word + " at line 2";
    bench.arm()->setReply(
        Struck, fault == StopWord ? SimReply::lines({ reply }) : faultReply(cell));

    // A lost "ok" is awaited without end: the user stops the page, which ends the run at once,
    // the answer still owed, and then closes the port.
    std::unique_ptr<OnSent> user;
    auto closed = std::make_shared<bool>(false);
    if (fault == LostOk) {
        user.reset(new OnSent(QString::fromUtf8(Struck), [page, closed] {
            QTimer::singleShot(100, [page, closed] {
                page->form()->btnStop->click();
                QTimer::singleShot(200, [closed] {
                    g_QSerial.close();
                    *closed = true;
                });
            });
        }));
    }

    // "Locked" brings up the window's own dialog; no other fault may open one.
    ModalAnswerer answerer;
    const bool locked = cell.word == "Locked";
    if (locked)
        answerer.reject();

    bench.arm()->clearReceived();
    QElapsedTimer clock;
    clock.start();
    if (stream == Run)
        page->form()->btnStart->click();
    else
        page->form()->btnDownload->click();
    QVERIFY2(clock.elapsed() < WaitBoundMs, "the stream did not end within the bound");
    // A download leaves every button as it was: enabled.
    QVERIFY(stream == Download ? page->form()->btnStop->isEnabled() : pageIdle(*page));

    const Lines received = bench.arm()->receivedLines();
    const Lines head = Program.mid(0, 2);
    const QByteArray open = "o120prog";
    const QStringList log = logOf(*page);
    if (stream == Run) {
        if (fault == Garbage) {
            QCOMPARE(received, Program);
            QVERIFY2(log.size() == 2 * Program.size(), qPrintable(log.join('\n')));
            QVERIFY(!log.last().startsWith(QLatin1String(GcodeWidget::FailColour)));
        } else {
            // The run ends on the struck line with the error entry (none when stopped while the
            // answer was awaited); no later line goes out.
            QCOMPARE(received, head);
            if (fault == LostOk) {
                QVERIFY2(log.size() == 3, qPrintable(log.join('\n')));
                QCOMPARE(log.last(), sentEntry(QString::fromUtf8(Struck)));
                // The user's close comes after the run has ended; no later case may meet it.
                QTRY_VERIFY_WITH_TIMEOUT(*closed, WaitBoundMs);
            } else {
                QVERIFY2(log.size() == 4, qPrintable(log.join('\n')));
                // A hang-up ends the run with its conversation, and the page says why.
                QCOMPARE(log.last(),
                    fault == StopWord
                        ? failEntry(QString::fromUtf8(reply) + QLatin1Char(' '))
                        : failEntry(OwedAnswers::endedText(ConversationEnd::Lost)));
            }
        }
    } else {
        if (fault == Garbage || fault == StopWord) {
            // The box closes the program whether or not every line went in.
            const Lines expected = fault == Garbage ? Lines({ open }) + Program + Lines({ "o121" })
                                                    : Lines({ open }) + head + Lines({ "o121" });
            QCOMPARE(received, expected);
        } else {
            // The port is gone: nothing further, not even the closing line, can go out.
            QCOMPARE(received, Lines({ open }) + head);
        }
    }
    if (fault == HangUp || fault == LostOk)
        QVERIFY(!g_QSerial.isOpen());
    if (user)
        QVERIFY(user->done());
    const QString dialogs = dialogFault(answerer, locked);
    QVERIFY2(dialogs.isEmpty(), qPrintable(dialogs));

    // A fresh device: the page works again.
    QVERIFY(bench.connectDevice());
    page->form()->textBrowserResult->clear();
    page->form()->btnStart->click();
    QVERIFY(pageIdle(*page));
    QCOMPARE(bench.arm()->receivedLines().join('|'), Program.join('|'));
    QCOMPARE(logOf(*page).size(), 2 * Program.size());

    QVERIFY2(bench.closeWindow(), "the window did not close within the bound");
}

const FaultPageRegistration registration("gcode", addRows, run);

}
