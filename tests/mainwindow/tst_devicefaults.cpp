// The main window against a device that misbehaves in the middle of a stream: it hangs up, sends
// garbage, loses the "ok" of a line or answers with a stop word. One row per page and fault. In
// every row the page ends as it should, keeps what arrived whole, the window closes, and the
// page works again once a fresh device is connected.
#include "core/machineregistry.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "mainwindow/mainwindow.h"
#include "scripting/gcodewidget.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cctype>
#include <functional>
#include <memory>

namespace {

using Lines = QList<QByteArray>;

enum Fault { HangUp, Garbage, LostOk, StopWord };
enum Stream { GcodeRun, GcodeDownload };

const Lines Program = { "G90", "G01 X10 Y20", "G01 X30 Y40", "M3S0" };
// The line the fault strikes: the second of the program.
const QByteArray Struck = Program.at(1);

// Bytes that hold no stop word and no line end: random bytes with every letter and line end
// moved above ASCII, invalid UTF-8, and a megabyte without a line end. The "ok" that follows on
// a line of its own answers the line.
QByteArray garbage()
{
    QRandomGenerator random(30);
    QByteArray bytes(4096, '\0');
    for (char& c : bytes) {
        uchar b = uchar(random.bounded(256));
        if (std::isalpha(b) || b == '\r' || b == '\n')
            b |= 0x80;
        c = char(b);
    }
    return bytes;
}

// The page's log, entry by entry, each as its colour and text.
QStringList logOf(GcodeWidget& page)
{
    QStringList entries;
    const QTextDocument* doc = page.form()->textBrowserResult->document();
    if (doc->isEmpty())
        return entries;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QString colour = QStringLiteral("-");
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            colour = it.fragment().charFormat().foreground().color().name().toUpper();
            break;
        }
        entries << colour + QLatin1Char(' ') + block.text().left(200);
    }
    return entries;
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

// Runs action once, when the link echoes the line sent (its reply is then awaited).
class OnSent : public QObject {
public:
    OnSent(const QString& line, std::function<void()> action)
    {
        connect(&g_QSerial, &QSerial::sigMessage, this,
            [this, line, action](int type, const QString& text) {
                if (type == SerialSent && text == line && !m_done) {
                    m_done = true;
                    action();
                }
            });
    }
    bool done() const { return m_done; }

private:
    bool m_done = false;
};

}

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Stream)

class TestDeviceFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void gcodePage_data();
    void gcodePage();
    void teachPlayer_data();
    void teachPlayer();

private:
    bool connectDevice();

    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<SimDevice> m_arm;
};

void TestDeviceFaults::initTestCase()
{
    g_QSerial.init();
    // The simulated device does not reset when its port opens.
    QSerial::timing().settleMs = 0;
}

void TestDeviceFaults::cleanup()
{
    g_QSerial.close();
    qunsetenv("ROVANA_EXTRA_PORTS");
    m_arm.reset();
    m_dir.reset();
}

// A fresh device, opened behind the window's back so that no version or settings query of the
// window's own runs in between.
bool TestDeviceFaults::connectDevice()
{
    const QSignalBlocker quiet(&g_QSerial);
    g_QSerial.close();
    m_arm.reset(new SimDevice());
    if (!m_arm->start())
        return false;
    qputenv("ROVANA_EXTRA_PORTS", m_arm->portPath().toUtf8());
    return g_QSerial.open(m_arm->portPath(), 115200);
}

void TestDeviceFaults::gcodePage_data()
{
    QTest::addColumn<Stream>("stream");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QByteArray>("word");

    const QList<QPair<Stream, const char*>> streams
        = { { GcodeRun, "G-code run" }, { GcodeDownload, "G-code download" } };
    for (const auto& s : streams) {
        QTest::newRow(qPrintable(QString("%1 x hang-up").arg(s.second)))
            << s.first << HangUp << QByteArray();
        QTest::newRow(qPrintable(QString("%1 x garbage").arg(s.second)))
            << s.first << Garbage << QByteArray();
        QTest::newRow(qPrintable(QString("%1 x lost ok").arg(s.second)))
            << s.first << LostOk << QByteArray();
        // The link's stop words; "Error" is among them.
        for (const char* word : { "Locked", "limit triggered", "error", "OUT OF WORKSPACE", "fail",
                 "Soft limit", "Error" }) {
            QTest::newRow(qPrintable(QString("%1 x stop word \"%2\"").arg(s.second, word)))
                << s.first << StopWord << QByteArray(word);
        }
    }
}

void TestDeviceFaults::gcodePage()
{
    QFETCH(Stream, stream);
    QFETCH(Fault, fault);
    QFETCH(QByteArray, word);

    m_dir.reset(new TempAppDir(TempAppDir::ShippedResources));
    QVERIFY(m_dir->isValid());
    QVERIFY(g_SysConfig.load());
    g_MachineRegistry.setCurrentName(QString());
    MainWindow::resetDeviceRunState();
    QVERIFY(connectDevice());

    auto window = std::make_unique<MainWindow>();
    // The test connects the devices itself: the window's scan on a port's arrival would close
    // and reopen the port under a running stream at a moment of the system's choosing.
    QObject::disconnect(&g_QSerial, &QSerial::sigOnDeviceChanged, window.get(), nullptr);
    window->show();
    GcodeWidget* page = window->gcodePage();
    QVERIFY(page);
    QByteArray content;
    for (const QByteArray& line : Program)
        content += line + '\n';
    QVERIFY(m_dir->writeFile(QStringLiteral("data/prog.gcode"), content));
    page->setFile(m_dir->dataPath(QStringLiteral("prog.gcode")));
    page->form()->textBrowserResult->clear();

    const QByteArray reply = "G01 X10 Y20 " + word + " at line 2";
    switch (fault) {
    case HangUp: {
        SimReply r;
        r.hangUp = true;
        m_arm->setReply(Struck, r);
        break;
    }
    case Garbage:
        m_arm->setReply(Struck,
            SimReply::raw({ garbage(), "\xff\xfe\xc3\x28\xed\xa0\x80", QByteArray(1 << 20, '#'),
                "\r\nok\r\n" }));
        break;
    case LostOk:
        m_arm->setReply(Struck, SimReply::silence());
        break;
    case StopWord:
        m_arm->setReply(Struck, SimReply::lines({ reply }));
        break;
    }

    // A lost "ok" is awaited without end: the user stops the page, which lets the awaited line
    // complete, and then closes the port, the one way to end that wait.
    std::unique_ptr<OnSent> user;
    if (fault == LostOk) {
        user.reset(new OnSent(QString::fromUtf8(Struck), [page] {
            QTimer::singleShot(100, [page] {
                page->form()->btnStop->click();
                QTimer::singleShot(200, [] { g_QSerial.close(); });
            });
        }));
    }

    // "Locked" brings up the window's own dialog; no other fault may open one.
    ModalAnswerer answerer;
    const bool locked = word == "Locked";
    if (locked)
        answerer.reject();

    m_arm->clearReceived();
    QElapsedTimer clock;
    clock.start();
    if (stream == GcodeRun)
        page->form()->btnStart->click();
    else
        page->form()->btnDownload->click();
    QVERIFY2(clock.elapsed() < WaitBoundMs, "the stream did not end within the bound");
    // A download leaves every button as it was: enabled.
    QVERIFY(stream == GcodeDownload ? page->form()->btnStop->isEnabled() : pageIdle(*page));

    const Lines received = m_arm->receivedLines();
    const Lines head = Program.mid(0, 2);
    const QByteArray open = "o120prog";
    const QStringList log = logOf(*page);
    if (stream == GcodeRun) {
        if (fault == Garbage) {
            QCOMPARE(received, Program);
            QVERIFY2(log.size() == 2 * Program.size(), qPrintable(log.join('\n')));
            QVERIFY(!log.last().startsWith(QLatin1String(GcodeWidget::FailColour)));
        } else {
            // The run ends on the struck line with the error entry; no later line goes out.
            QCOMPARE(received, head);
            QVERIFY2(log.size() == 4, qPrintable(log.join('\n')));
            // Without a reply the error entry has no text.
            QCOMPARE(log.last(),
                fault == StopWord ? failEntry(QString::fromUtf8(reply) + QLatin1Char(' '))
                                  : QStringLiteral("- "));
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
    if (locked) {
        QVERIFY(answerer.waitUntilAnswered(WaitBoundMs));
        QCOMPARE(answerer.last().className, QStringLiteral("OperateTip"));
    }
    // The locked tip may come up more than once for one reply; nothing else may.
    QStringList dialogs;
    for (const ModalAnswerer::Seen& seen : answerer.unexpected()) {
        if (!locked || seen.className != QLatin1String("OperateTip"))
            dialogs << seen.className + QLatin1Char(' ') + seen.text;
    }
    QVERIFY2(dialogs.isEmpty(), qPrintable(dialogs.join('\n')));
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));

    // A fresh device: the page works again.
    QVERIFY(connectDevice());
    page->form()->textBrowserResult->clear();
    page->form()->btnStart->click();
    QVERIFY(pageIdle(*page));
    QCOMPARE(m_arm->receivedLines().join('|'), Program.join('|'));
    QCOMPARE(logOf(*page).size(), 2 * Program.size());

    // The window closes within the bound.
    clock.restart();
    window->close();
    window.reset();
    QVERIFY2(clock.elapsed() < WaitBoundMs, "the window did not close within the bound");
}

void TestDeviceFaults::teachPlayer_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<bool>("ends");
    QTest::newRow("teaching player x hang-up") << HangUp << QByteArray() << true;
    QTest::newRow("teaching player x garbage") << Garbage << QByteArray() << false;
    QTest::newRow("teaching player x lost ok") << LostOk << QByteArray() << true;
    // The player's own stop words; "Error" is not among them and lets the run go on.
    for (const char* word : { "error", "Locked", "limit triggered", "OUT OF WORKSPACE",
             "Undefined feed", "fail", "Using reset", "Soft limit" }) {
        QTest::newRow(qPrintable(QString("teaching player x stop word \"%1\"").arg(word)))
            << StopWord << QByteArray(word) << true;
    }
    QTest::newRow("teaching player x \"Error\", no stop word of its own")
        << StopWord << QByteArray("Error") << false;
}

void TestDeviceFaults::teachPlayer()
{
    QFETCH(Fault, fault);
    QFETCH(QByteArray, word);
    QFETCH(bool, ends);

    m_dir.reset(new TempAppDir(TempAppDir::ShippedResources));
    QVERIFY(m_dir->isValid());
    QVERIFY(g_SysConfig.load());
    g_MachineRegistry.setCurrentName(QString());
    MainWindow::resetDeviceRunState();
    QVERIFY(connectDevice());
    auto window = std::make_unique<MainWindow>();
    // The test connects the devices itself: the window's scan on a port's arrival would close
    // and reopen the port under a running stream at a moment of the system's choosing.
    QObject::disconnect(&g_QSerial, &QSerial::sigOnDeviceChanged, window.get(), nullptr);
    window->show();
    WndTeach* page = window->teachPage();
    QVERIFY(page);
    QTableWidget* table = page->form()->tableWidget;
    for (int i = 1; i <= 3; ++i) {
        TeachPoint p;
        p.values[0] = float(i);
        p.values[6] = 2000;
        p.trigger = QStringLiteral("None");
        p.accessory = QStringLiteral("None");
        page->appendRow(p);
    }
    QCOMPARE(table->rowCount(), 3);
    table->setCurrentCell(2, 0);

    // The fault strikes the second row's line.
    switch (fault) {
    case HangUp:
        m_arm->setReplyToLine(2, SimReply { {}, 0, 0, true });
        break;
    case Garbage:
        m_arm->setReplyToLine(2,
            SimReply::raw({ garbage(), "\xff\xfe\xc3\x28\xed\xa0\x80", QByteArray(1 << 20, '#'),
                "\r\nok\r\n" }));
        break;
    case LostOk:
        m_arm->setReplyToLine(2, SimReply::silence());
        break;
    case StopWord:
        m_arm->setReplyToLine(
            2, ends ? SimReply::lines({ word + " 22" }) : SimReply::lines({ word + " 22", "ok" }));
        break;
    }
    ModalAnswerer answerer;
    const bool locked = word == "Locked";
    if (locked)
        answerer.reject();

    // A lost "ok" is waited for until the user stops the run.
    m_arm->clearReceived();
    QTimer watch;
    if (fault == LostOk) {
        connect(&watch, &QTimer::timeout, page, [&] {
            if (m_arm->receivedLines().size() >= 2) {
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
        QVERIFY(m_arm->waitForLines(expected, WaitBoundMs));
        const Lines received = m_arm->receivedLines();
        QVERIFY2(received.size() == expected, received.join('|').constData());
        if (fault != HangUp)
            QCOMPARE(received.last(), QByteArray("?"));
        else
            QVERIFY(!g_QSerial.isOpen());
    } else {
        QVERIFY(m_arm->waitForLines(4, WaitBoundMs));
        const Lines received = m_arm->receivedLines();
        QVERIFY2(received.size() == 4 && received.last() == "?", received.join('|').constData());
    }
    if (locked) {
        QVERIFY(answerer.waitUntilAnswered(WaitBoundMs));
        QCOMPARE(answerer.last().className, QStringLiteral("OperateTip"));
    }
    QStringList dialogs;
    for (const ModalAnswerer::Seen& seen : answerer.unexpected()) {
        if (!locked || seen.className != QLatin1String("OperateTip"))
            dialogs << seen.className + QLatin1Char(' ') + seen.text;
    }
    QVERIFY2(dialogs.isEmpty(), qPrintable(dialogs.join('\n')));

    // A fresh device: a whole run again, three rows and the status query.
    QVERIFY(connectDevice());
    table->setCurrentCell(0, 0);
    page->form()->BtnRun->click();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isRunning(), WaitBoundMs);
    QVERIFY(m_arm->waitForLines(4, WaitBoundMs));
    const Lines again = m_arm->receivedLines();
    QVERIFY2(again.size() == 4 && again.last() == "?", again.join('|').constData());

    QElapsedTimer clock;
    clock.start();
    window->close();
    window.reset();
    QVERIFY2(clock.elapsed() < WaitBoundMs, "the window did not close within the bound");
}

QTEST_MAIN(TestDeviceFaults)
#include "tst_devicefaults.moc"
