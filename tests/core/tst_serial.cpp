// The serial link against the simulated device: a real QSerialPort on a pseudo-terminal.
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>

#include <cerrno>
#include <ctime>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "core/qserial.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

namespace {

double threadCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

using Message = QPair<int, QString>;

// Everything a link said, in order.
class MessageLog : public QObject {
public:
    explicit MessageLog(QSerial& serial)
    {
        QObject::connect(
            &serial, &QSerial::sigMessage, this, [this](int type, const QString& text) {
                all.append({ type, text });
            });
    }
    QList<Message> all;

    QStringList ofType(int type) const
    {
        QStringList texts;
        for (const Message& m : all) {
            if (m.first == type)
                texts.append(m.second);
        }
        return texts;
    }
};

void setExtraPorts(const QStringList& paths)
{
    qputenv("ROVANA_EXTRA_PORTS", paths.join(QLatin1Char(';')).toUtf8());
}

// Starts a call just after a whole second, so that whole-second time-outs do not fire early.
void alignToSecond()
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch() % 1000;
    if (ms > 50)
        QThread::msleep(1000 - ms + 5);
}

QByteArray moveLine(int x)
{
    return "M21 G90 G00 X" + QByteArray::number(x) + " Y2 Z3 A4 B5 C6 F2000";
}

int freeTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// sendAndWait as a page calls it (fromThread false) or as a script thread does.
bool sendAndWaitFrom(
    bool fromThread, QSerial& serial, const QString& line, QByteArray& reply, int timeoutMs)
{
    if (!fromThread)
        return serial.sendAndWait(line, reply, timeoutMs, "ok");
    bool answered = false;
    std::atomic<bool> done { false };
    QThread* script = QThread::create([&] {
        answered = serial.sendAndWait(line, reply, timeoutMs, "ok");
        done = true;
    });
    script->start();
    const bool ended = QTest::qWaitFor([&] { return done.load(); }, timeoutMs + 10000);
    script->wait();
    delete script;
    return ended && answered;
}

// A marker's answer whose "ok" comes once the link has read its tag.
constexpr int OnceTagRead = -1;

// Lets the device's held answers go once the link has read the line text (its nth time): when
// the turn of the link's clock that this reading armed is over (a link that took the line for
// the end of a stop has let a kept-back line go by then), long before that clock can close a
// quiet window. The link's own thread writes them, so a loaded machine cannot put them past
// that window, as it can an answer timed by a delay.
void releaseOnceRead(
    QSerial& serial, SimDevice& dev, const QString& text, QObject* scope, int nth = 1)
{
    auto seen = std::make_shared<int>(0);
    QObject::connect(&serial, &QSerial::sigMessage, scope,
        [&dev, text, seen, nth, scope](int type, const QString& line) {
            if (type != SerialReceived || *seen >= nth || line.trimmed() != text)
                return;
            if (++*seen < nth)
                return;
            // Posted from the delivery, then a timer: behind the clock's turn, which the link
            // armed after the delivery.
            QMetaObject::invokeMethod(
                scope,
                [&dev, scope] { QTimer::singleShot(0, scope, [&dev] { dev.releaseHeld(); }); },
                Qt::QueuedConnection);
        });
}

} // namespace

class TestSerial : public QObject {
    Q_OBJECT

private:
    TempAppDir m_app;
    SimDevice m_dev;
    QSerial m_serial;

    QString logText()
    {
        return QString::fromUtf8(m_app.readFile(QStringLiteral("data/error.log")));
    }
    // A second device with its own link, opened; for tests that break or reconfigure a link.
    bool openOwn(QSerial& serial, SimDevice& dev, const QStringList& morePorts = {})
    {
        if (!dev.start())
            return false;
        setExtraPorts(QStringList { m_dev.portPath(), dev.portPath() } + morePorts);
        serial.init();
        // Other tests change the listed ports; this link must not take that for hot-plug.
        serial.portEnumerator()->blockSignals(true);
        return serial.open(dev.portPath(), 115200);
    }

    // Opened and identified, as the window leaves a link before anyone sends on it.
    bool openIdentified(QSerial& serial, SimDevice& dev)
    {
        QByteArray probe;
        return openOwn(serial, dev) && serial.probe(serial.getPortName(), probe);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_dev.start(), qPrintable(m_dev.errorString()));
        setExtraPorts({ m_dev.portPath() });
        m_serial.init();
        m_serial.portEnumerator()->blockSignals(true);
        QVERIFY(m_serial.open(m_dev.portPath(), 115200));
    }

    void init()
    {
        setExtraPorts({ m_dev.portPath() });
        m_dev.setSilent(false);
        m_dev.setDefaultReply(SimReply::lines({ "ok" }));
        m_dev.setModel(SimDevice::Kelvary);
        // Answers owed to an earlier test arrive before this one starts counting: a STOP settles
        // what an earlier test left owed (lines a silent device never answered), and the device
        // answers in order, so once a line sent now is answered, nothing earlier is on its way.
        if (m_serial.isOpen()) {
            // Unanswered: an "ok" of the stop that a loaded machine delivers after the stop's
            // quiet window would pay the line below and leave its answer to the test.
            m_dev.setReply("%", SimReply::silence());
            QVERIFY(m_serial.send(QStringLiteral("%")));
            QVERIFY(QTest::qWaitFor([&] { return m_serial.owedAnswers().isClear(); }, WaitBoundMs));
            m_dev.removeReply("%");
            m_dev.setReply("sync", SimReply::lines({ "synced", "ok" }));
            QByteArray reply;
            QVERIFY(m_serial.sendAndWait("sync", reply, WaitBoundMs, "synced"));
            m_dev.removeReply("sync");
        }
        m_dev.clearReceived();
    }

    void openReportsEachOutcome_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QString>("lastText");
        QTest::newRow("port not listed") << "unlisted" << false << QList<int> {} << QString();
        QTest::newRow("listed but no terminal")
            << "file" << false << QList<int> { SerialReset, SerialClosed }
            << "init serial with port:%1,baudrate:9600 failed!";
        QTest::newRow("device") << "device" << true << QList<int> { SerialReset, SerialOpened }
                                << "init serial with port:%1,baudrate:9600 success!";
    }
    void openReportsEachOutcome()
    {
        QFETCH(QString, which);
        QFETCH(bool, opened);
        QFETCH(QList<int>, types);
        QFETCH(QString, lastText);
        QTemporaryDir dir;
        SimDevice dev;
        QVERIFY(dev.start());
        const QString file = dir.filePath(QStringLiteral("not-a-tty"));
        QFile(file).open(QIODevice::WriteOnly);
        setExtraPorts({ dev.portPath(), file });
        const QString name = which == "device" ? dev.portPath()
            : which == "file"                  ? file
                                               : QStringLiteral("/dev/nothere");

        QSerial serial;
        serial.init();
        MessageLog log(serial);
        // The baud given is only reported; the port always runs at 115200.
        QCOMPARE(serial.open(name, 9600), opened);
        QCOMPARE(serial.isOpen(), opened);
        QList<int> seen;
        for (const Message& m : log.all)
            seen.append(m.first);
        QCOMPARE(seen, types);
        if (!types.isEmpty()) {
            QCOMPARE(log.all.last().second, lastText.arg(name));
            QCOMPARE(serial.getPortName(), name);
        } else {
            QVERIFY(serial.getPortName().isEmpty());
        }
    }

    // The device on the open port hung up, and the port is opened anew (another device, or the
    // same one back) before the link heard of it: closing the dead port reports an error of its
    // own as part of the open, which must not end the open nor the new conversation.
    void openingAfterTheDeviceHungUpOpensTheNewPort()
    {
        SimDevice first;
        SimDevice second;
        QVERIFY(first.start());
        QVERIFY(second.start());
        setExtraPorts({ first.portPath(), second.portPath() });
        QSerial serial;
        serial.init();
        serial.portEnumerator()->blockSignals(true);
        QVERIFY(serial.open(first.portPath(), 115200));
        first.hangUp();
        // A hang of the open stops the test with its reason rather than at ctest's limit.
        std::atomic<bool> done { false };
        std::thread watchdog([&done] {
            for (int i = 0; i < 300 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!done)
                qFatal("opening a port after the device hung up did not return within 30 s");
        });
        const bool opened = serial.open(second.portPath(), 115200);
        done = true;
        watchdog.join();
        QVERIFY(opened);
        QVERIFY(serial.isOpen());
        QVERIFY(serial.send(QStringLiteral("after")));
        QVERIFY(received(second, "after"));
        QCoreApplication::processEvents();
        QVERIFY2(serial.isOpen(), "the dead port's error closed the new one");
    }

    void closeReportsEvenWithoutPort()
    {
        QSerial serial;
        MessageLog log(serial);
        QVERIFY(serial.close());
        QCOMPARE(log.all, (QList<Message> { { SerialClosed, "close serial success!" } }));
    }

    void emptyCommandIsRefusedSilently()
    {
        MessageLog log(m_serial);
        const int mirrored = m_serial.modbusServer().pendingCommands().size();
        QByteArray reply = "unchanged";
        QVERIFY(!m_serial.send(QString()));
        QVERIFY(!m_serial.sendAndWait(QString(), reply, 1000, "ok"));
        QTest::qWait(100);
        QVERIFY(log.all.isEmpty());
        QCOMPARE(reply, QByteArray("unchanged"));
        QVERIFY(m_dev.receivedLines().isEmpty());
        QCOMPARE(m_serial.modbusServer().pendingCommands().size(), mirrored);
    }

    void sentLineIsWrittenWholeAndEchoed_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("ascii") << "G90 G00 X1.00 Y2.00";
        // More UTF-8 bytes than characters: the whole encoding must go out.
        QTest::newRow("non-ascii program name") << QString::fromUtf8("o120=程序一号");
    }
    void sentLineIsWrittenWholeAndEchoed()
    {
        QFETCH(QString, command);
        MessageLog log(m_serial);
        QVERIFY(m_serial.send(command));
        QVERIFY(m_dev.waitForLines(1, WaitBoundMs));
        QCOMPARE(m_dev.receivedLines(), QList<QByteArray> { command.toUtf8() });
        QCOMPARE(log.ofType(SerialSent), QStringList { command });
        QVERIFY(log.ofType(SerialWriteError).isEmpty());
    }

    void everySentLineReachesTheMirror()
    {
        QList<ModbusCommand> before = m_serial.modbusServer().pendingCommands();
        auto lastMirroredX = [&] {
            const QList<ModbusCommand> now = m_serial.modbusServer().pendingCommands();
            return now.isEmpty() ? -1.0f : now.last().joints[0];
        };
        QVERIFY(m_serial.send(moveLine(11)));
        QCOMPARE(lastMirroredX(), 11.0f);
        QByteArray reply;
        QVERIFY(m_serial.sendAndWait(moveLine(12), reply, 3000, "ok"));
        QCOMPARE(lastMirroredX(), 12.0f);

        // Mirrored first, also when nothing can be written.
        QSerial closed;
        QVERIFY(!closed.send(moveLine(13)));
        QCOMPARE(closed.modbusServer().pendingCommands().size(), 1);
        QCOMPARE(closed.modbusServer().pendingCommands().last().joints[0], 13.0f);
        QCOMPARE(m_serial.modbusServer().pendingCommands().size(), qMin(before.size() + 2, 100));
    }

    void receivedLinesKeepCarriageReturnAndHoldPartialLine()
    {
        MessageLog log(m_serial);
        m_dev.write("ok\r\nhal");
        QTRY_COMPARE(log.ofType(SerialReceived), QStringList { "ok\r" });
        QTest::qWait(100);
        QCOMPARE(log.ofType(SerialReceived), QStringList { "ok\r" });
        m_dev.write("f\nthird\n");
        QTRY_COMPARE(log.ofType(SerialReceived), (QStringList { "ok\r", "half", "third" }));
    }

    // A receiver that handles events inside a line's delivery (a box, a wait of its own) lets
    // the port read on into its buffer, which it does not signal meanwhile: the lines read then
    // reach their receivers once that delivery is over, in order, though the device sends
    // nothing more.
    void linesReadDuringADeliveryFollowIt()
    {
        MessageLog log(m_serial);
        auto* port = m_serial.findChild<QSerialPort*>();
        QVERIFY(port);
        const QByteArray later = "second\r\nthird\r\n";
        bool held = false;
        bool readMeanwhile = false;
        QObject scope;
        QObject::connect(
            &m_serial, &QSerial::sigMessage, &scope, [&](int type, const QString& line) {
                if (type != SerialReceived || line != QLatin1String("first\r") || held)
                    return;
                held = true;
                m_dev.write(later);
                readMeanwhile = QTest::qWaitFor(
                    [&] { return port->bytesAvailable() >= later.size(); }, WaitBoundMs);
            });
        m_dev.write("first\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(log.ofType(SerialReceived),
            (QStringList { "first\r", "second\r", "third\r" }), WaitBoundMs);
        QVERIFY2(readMeanwhile, "the port did not read the later lines during the delivery");
    }

    void statusQueryIsAnsweredWithSeventeenFieldReport()
    {
        SimStatus status;
        status.state = "Run";
        status.cartesian[0] = 123.5;
        status.mode = 1;
        m_dev.setStatus(status);
        MessageLog log(m_serial);
        QVERIFY(m_serial.send("?"));
        QTRY_COMPARE(log.ofType(SerialReceived).size(), 1);
        QString line = log.ofType(SerialReceived).first();
        QVERIFY2(line.startsWith('<') && line.endsWith(">\r"), qPrintable(line));
        const QStringList fields = line.mid(1, line.size() - 3).split(',');
        QCOMPARE(fields.size(), 17);
        QCOMPARE(fields.at(0), QStringLiteral("Run"));
        QCOMPARE(fields.at(8), QStringLiteral("P:123.50"));
        QCOMPARE(fields.at(16), QStringLiteral("M:1"));
        // The first position is read from the third ':'-separated part: x, y, z.
        QVERIFY(line.split(':').at(2).startsWith("123.50,0.00,150.00,"));
        m_dev.setStatus(SimStatus());
    }

    void characterSplitAcrossReadsArrivesWhole()
    {
        MessageLog log(m_serial);
        // "café 中" with both multi-byte characters cut between two writes.
        m_dev.writeChunks({ "caf\xC3", "\xA9 \xE4\xB8", "\xAD\r\n" }, 60);
        QTRY_COMPARE(log.ofType(SerialReceived), QStringList { QString::fromUtf8("café 中\r") });
    }

    void homingLineIsWrappedInThreeLines_data()
    {
        QTest::addColumn<QString>("homing");
        QTest::newRow("lower case") << "$h";
        QTest::newRow("capitals") << "$H";
        QTest::newRow("axis homing") << "$HX";
    }
    void homingLineIsWrappedInThreeLines()
    {
        QFETCH(QString, homing);
        MessageLog log(m_serial);
        QVERIFY(m_serial.send(homing));
        QVERIFY(m_dev.waitForLines(3, WaitBoundMs));
        QCOMPARE(
            m_dev.receivedLines(), (QList<QByteArray> { "G4 P0.1", homing.toUtf8(), "G01 F2000" }));
        QCOMPARE(log.ofType(SerialSent), (QStringList { "G4 P0.1", homing, "G01 F2000" }));
    }

    void homingWaitIsWrittenAloneAndWaitsTwentySeconds_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("applied");
        QTest::newRow("homing") << "$h" << 500 << 20000;
        QTest::newRow("homing capitals, no limit given") << "$H" << 0 << 20000;
        QTest::newRow("other line") << "G0 X1" << 500 << 500;
        QTest::newRow("other line, no limit") << "G0 X1" << 0 << 0;
    }
    void homingWaitIsWrittenAloneAndWaitsTwentySeconds()
    {
        QFETCH(QString, command);
        QFETCH(int, given);
        QFETCH(int, applied);
        QCOMPARE(QSerial::effectiveTimeout(command, given), applied);
        if (applied != 20000)
            return;
        // The device takes longer than the given 500 ms could ever allow.
        m_dev.setReply(command.toUtf8(), SimReply::lines({ "ok" }, 1600));
        alignToSecond();
        QByteArray reply;
        QVERIFY(m_serial.sendAndWait(command, reply, 500, "ok"));
        QCOMPARE(reply, QByteArray("ok\r\n"));
        QCOMPARE(m_dev.receivedLines(), QList<QByteArray> { command.toUtf8() });
    }

    void waitEndsOnExpectedText()
    {
        m_dev.setReply("G1 X5", SimReply::raw({ "busy\r\n", "done ok\r\n" }, 100));
        QByteArray reply;
        QVERIFY(m_serial.sendAndWait("G1 X5", reply, 3000, "ok"));
        QCOMPARE(reply, QByteArray("busy\r\ndone ok\r\n"));
    }

    void echoOfWaitedCommandPrecedesLinesReadDuringItsWrite()
    {
        MessageLog log(m_serial);
        // A line that the device sent on its own lies unread when the command goes out; the
        // wait for the write reads it.
        m_dev.write("<Idle unasked>\r\n");
        QThread::msleep(50); // let it reach the terminal; no events run meanwhile
        QByteArray reply;
        QVERIFY(m_serial.sendAndWait("G0 X3", reply, 3000, "ok"));
        QTRY_VERIFY(log.ofType(SerialReceived).contains("<Idle unasked>\r"));
        const int echo = log.all.indexOf(Message(SerialSent, "G0 X3"));
        const int unasked = log.all.indexOf(Message(SerialReceived, "<Idle unasked>\r"));
        QVERIFY(echo >= 0);
        QVERIFY2(echo < unasked, "the echo came after a line read while it was written");
    }

    void emptyExpectedTextEndsAfterFirstPass()
    {
        m_dev.setSilent(true);
        QByteArray reply = "unchanged";
        QVERIFY(m_serial.sendAndWait("G0 X1", reply, 3000, QByteArray()));
        QVERIFY(reply.isEmpty());
    }

    void stopWordInCollectedReplyEndsWait_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QByteArray>("whole");
        const QList<QByteArray> words { "Locked", "limit triggered", "error", "OUT OF WORKSPACE",
            "fail", "Soft limit", "Error" };
        for (const QByteArray& w : words)
            QTest::newRow(w.constData())
                << QList<QByteArray> { "[" + w + "]\r\n" } << "[" + w + "]\r\n";
        QTest::newRow("inside a longer word")
            << QList<QByteArray> { "Terrors\r\n" } << QByteArray("Terrors\r\n");
        QTest::newRow("after a line of text")
            << QList<QByteArray> { "busy\r\nerror:22\r\n" } << QByteArray("busy\r\nerror:22\r\n");
        QTest::newRow("split across writes and lines")
            << QList<QByteArray> { "Soft li", "mit X\r\n" } << QByteArray("Soft limit X\r\n");
    }
    void stopWordInCollectedReplyEndsWait()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QByteArray, whole);
        // The stop word may only be complete after several writes, so the device sends the
        // pieces and then waits before anything else could end the wait.
        m_dev.setReply("G0 X9", SimReply::raw(chunks, 80));
        MessageLog log(m_serial);
        QByteArray reply;
        QVERIFY(!m_serial.sendAndWait("G0 X9", reply, 3000, "ok"));
        QCOMPARE(reply, whole);
        QVERIFY(!log.ofType(SerialReceived).isEmpty());
        QCOMPARE(log.ofType(SerialReceived).last(), QString::fromUtf8(whole));
    }

    // The wait pairs its line with that line's own answer by number: another sender's line
    // sent just before (a jog, a console line) neither releases nor refuses it.
    void ownAnswerDecidesTheWait_data()
    {
        QTest::addColumn<QByteArray>("jogAnswer");
        QTest::addColumn<QByteArray>("ownAnswer");
        QTest::addColumn<bool>("result");
        QTest::newRow("jog ok, own error") << QByteArray("ok") << QByteArray("error:22") << false;
        QTest::newRow("jog error, own ok") << QByteArray("error:9") << QByteArray("ok") << true;
        QTest::newRow("both ok") << QByteArray("ok") << QByteArray("ok") << true;
    }
    void ownAnswerDecidesTheWait()
    {
        QFETCH(QByteArray, jogAnswer);
        QFETCH(QByteArray, ownAnswer);
        QFETCH(bool, result);
        // Both answers come late and together, the jog's first, as a device answers in order.
        m_dev.setReply("G0 Y1", SimReply::silence());
        m_dev.setReply("G0 X5", SimReply::raw({ jogAnswer + "\r\n", ownAnswer + "\r\n" }, 150, 200));
        MessageLog log(m_serial);
        QVERIFY(m_serial.send("G0 Y1"));
        QByteArray reply;
        QCOMPARE(m_serial.sendAndWait("G0 X5", reply, 3000, "ok"), result);
        // The reply is the line's own: the jog's answer is the jog's.
        QCOMPARE(reply, ownAnswer + "\r\n");
        // The whole reply is shown again after a refusal, as the device's own lines were.
        const QStringList shown = log.ofType(SerialReceived);
        QCOMPARE(shown.mid(0, 2), QStringList({ QString(jogAnswer + "\r"), QString(ownAnswer + "\r") }));
        QCOMPARE(shown.size(), result ? 2 : 3);
        QCOMPARE(m_serial.owedAnswers().owed(), 0);
    }

    void timeoutRunsInWholeSeconds_data()
    {
        QTest::addColumn<int>("timeout");
        QTest::addColumn<int>("atLeast");
        QTest::addColumn<int>("below");
        QTest::newRow("500 ms ends within the first second") << 500 << 0 << 1500;
        QTest::newRow("1000 ms ends in the second second") << 1000 << 1000 << 2500;
    }
    void timeoutRunsInWholeSeconds()
    {
        QFETCH(int, timeout);
        QFETCH(int, atLeast);
        QFETCH(int, below);
        m_dev.setSilent(true);
        MessageLog log(m_serial);
        QByteArray reply;
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = threadCpuMs();
        QVERIFY(!m_serial.sendAndWait("G0 X3", reply, timeout, "ok"));
        const double cpu = threadCpuMs() - cpuBefore;
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(reply, QByteArray("timeout"));
        QCOMPARE(log.ofType(SerialReceived), QStringList { "timeout" });
        QVERIFY2(elapsed >= atLeast && elapsed < below, qPrintable(QString::number(elapsed)));
        // The wait sleeps until something arrives: it does not keep a core busy.
        if (elapsed > 200)
            QVERIFY2(cpu < 0.25 * double(elapsed),
                qPrintable(QString("%1 ms of CPU in %2 ms").arg(cpu).arg(elapsed)));
    }

    void timeoutZeroNeverTimesOut()
    {
        m_dev.setReply("G0 X4", SimReply::lines({ "ok" }, 2100));
        QByteArray reply;
        QVERIFY(m_serial.sendAndWait("G0 X4", reply, 0, "ok"));
        QCOMPARE(reply, QByteArray("ok\r\n"));
    }

    void passVerdictPutsStopWordsFirstAndLateRepliesBeforeTimeout_data()
    {
        QTest::addColumn<QByteArray>("collected");
        QTest::addColumn<QByteArray>("expect");
        QTest::addColumn<bool>("pastTimeout");
        QTest::addColumn<int>("verdict");
        QTest::newRow("nothing yet")
            << QByteArray() << QByteArray("ok") << false << int(QSerial::WaitGoOn);
        QTest::newRow("nothing in time")
            << QByteArray("busy") << QByteArray("ok") << true << int(QSerial::WaitTimedOut);
        QTest::newRow("reply") << QByteArray("ok\r\n") << QByteArray("ok") << false
                               << int(QSerial::WaitReplied);
        // The pass that holds the reply may itself run past the time-out; the reply has come.
        QTest::newRow("reply seen late")
            << QByteArray("ok\r\n") << QByteArray("ok") << true << int(QSerial::WaitReplied);
        QTest::newRow("empty expectation")
            << QByteArray() << QByteArray() << true << int(QSerial::WaitReplied);
        QTest::newRow("stop word beside reply") << QByteArray("ok\r\nfail\r\n") << QByteArray("ok")
                                                << false << int(QSerial::WaitStopWord);
        QTest::newRow("stop word, empty expectation")
            << QByteArray("Locked") << QByteArray() << true << int(QSerial::WaitStopWord);
    }
    void passVerdictPutsStopWordsFirstAndLateRepliesBeforeTimeout()
    {
        QFETCH(QByteArray, collected);
        QFETCH(QByteArray, expect);
        QFETCH(bool, pastTimeout);
        QFETCH(int, verdict);
        QCOMPARE(int(QSerial::judgeReply(collected, expect, pastTimeout)), verdict);
    }

    // A line sent at once after STOP, while the answer of a line the stop dropped is still on
    // its way, goes out once the stop has settled: that late answer pays nothing, and the
    // line is paired with its own answer (here a refusal), not the late "ok". From the owner
    // thread and from a script thread alike.
    void lineSentWhileAStopSettlesWaitsForItsOwnAnswer_data()
    {
        QTest::addColumn<bool>("fromThread");
        QTest::newRow("owner thread") << false;
        QTest::newRow("script thread") << true;
    }
    void lineSentWhileAStopSettlesWaitsForItsOwnAnswer()
    {
        QFETCH(bool, fromThread);
        m_dev.setReply("%", SimReply::silence());
        m_dev.setReply("G0 X2", SimReply::lines({ "error:5" }, 50));
        // The device has its answer ready and sends it right behind STOP, inside the window
        // that the stop opens on this device (it has not identified itself), however loaded
        // the machine.
        m_dev.holdAnswers(true);
        QVERIFY(m_serial.send(QStringLiteral("G0 X1")));
        QVERIFY(QTest::qWaitFor([&] { return !m_dev.heldAnswers().isEmpty(); }, WaitBoundMs));
        m_dev.holdAnswers(false);
        QVERIFY(m_serial.send(QStringLiteral("%")));
        QVERIFY(m_serial.owedAnswers().isSettling());
        QVERIFY(m_dev.releaseHeld());
        QByteArray reply;
        const bool answered = sendAndWaitFrom(fromThread, m_serial, "G0 X2", reply, WaitBoundMs);
        QVERIFY2(!answered, reply.constData());
        QVERIFY2(reply.contains("error:5"), reply.constData());
        m_dev.removeReply("%");
        m_dev.removeReply("G0 X2");
    }

    void sendFromScriptThreadRunsOnOwnerThread()
    {
        MessageLog log(m_serial);
        QStringList threadWarnings;
        static QStringList* warnings = nullptr;
        warnings = &threadWarnings;
        const QtMessageHandler previous
            = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& msg) {
                  if (msg.contains("thread", Qt::CaseInsensitive))
                      warnings->append(msg);
              });
        bool sent = false;
        bool waited = false;
        QByteArray reply;
        std::atomic<bool> done { false }; // what the thread wrote is read once this is set
        // The fire-and-forget line's answer comes late, after the waited line went out: it
        // pays its own line, and the wait takes only the next one.
        m_dev.setReply("G0 X7", SimReply::lines({ "ok" }, 100));
        QThread* script = QThread::create([&] {
            sent = m_serial.send("G0 X7");
            waited = m_serial.sendAndWait("G0 X8", reply, 3000, "ok");
            done = true;
        });
        script->start();
        QTRY_VERIFY_WITH_TIMEOUT(done.load(), 10000);
        script->wait();
        delete script;
        qInstallMessageHandler(previous);
        QVERIFY(sent);
        QVERIFY(waited);
        // The first line's answer came after the second line went out: it is not the reply,
        // which is the second line's own answer.
        QCOMPARE(reply, QByteArray("ok\r\n"));
        QCOMPARE(m_serial.owedAnswers().owed(), 0);
        QCOMPARE(m_dev.receivedLines(), (QList<QByteArray> { "G0 X7", "G0 X8" }));
        QTRY_COMPARE(log.ofType(SerialSent), (QStringList { "G0 X7", "G0 X8" }));
        QVERIFY2(threadWarnings.isEmpty(), qPrintable(threadWarnings.join('\n')));
    }

    void probeRecognisesEveryModelTag_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("Kelvary") << int(SimDevice::Kelvary);
        QTest::newRow("Q6") << int(SimDevice::Q6);
        QTest::newRow("ZK7") << int(SimDevice::ZK7);
        QTest::newRow("Brix3") << int(SimDevice::Brix3);
        QTest::newRow("Norvo") << int(SimDevice::Norvo);
    }
    void probeRecognisesEveryModelTag()
    {
        QFETCH(int, model);
        m_dev.setModel(SimDevice::Model(model), "V2.0.1");
        MessageLog log(m_serial);
        QByteArray reply;
        QVERIFY(m_serial.probe(QString(), reply));
        QCOMPARE(reply, SimDevice::modelTag(SimDevice::Model(model)) + "V2.0.1\r\nok\r\n");
        // The probe reads the port itself and tells nobody.
        QVERIFY(log.all.isEmpty());
        QCOMPARE(m_dev.receivedLines(), QList<QByteArray> { "$v" });
        // Lines reach the receivers again afterwards.
        m_dev.write("after\r\n");
        QTRY_COMPARE(log.ofType(SerialReceived), QStringList { "after\r" });
    }

    void probeFailsWhenOkAndTagComeInDifferentPasses()
    {
        QList<SimReply> halves;
        for (int i = 0; i < 8; ++i)
            halves.append(
                SimReply::lines({ i % 2 ? QByteArray("ok") : QByteArray("Kelvary,V1.2.0") }));
        m_dev.setReplies("$v", halves);
        QByteArray reply = "unchanged";
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!m_serial.probe(QString(), reply));
        QVERIFY2(timer.elapsed() >= 3000 && timer.elapsed() < 5000,
            qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(reply, QByteArray("unchanged"));
        QVERIFY(m_dev.receivedLines().size() >= 2);
    }

    void scanProbesOnlyCh340PortsAndLeavesTheAnswerOpen()
    {
        SimDevice otherChip;
        SimDevice silent;
        SimDevice answering(SimDevice::Q6);
        QVERIFY(otherChip.start() && silent.start() && answering.start());
        silent.setSilent(true);
        setExtraPorts({});
        auto port = [](const QString& path, int product) {
            QextPortInfo info;
            info.portName = info.physName = path;
            info.friendName = QStringLiteral("USB Serial");
            info.enumName = QStringLiteral("USB");
            info.vendorID = 0x1A86;
            info.productID = product;
            return info;
        };
        QextSerialEnumerator::setTestPorts({ port(otherChip.portPath(), 0x7522),
            port(silent.portPath(), 0x7523), port(answering.portPath(), 0x7523) });
        struct Forget {
            ~Forget() { QextSerialEnumerator::setTestPorts({}); }
        } forget;

        QSerial serial;
        serial.init();
        MessageLog log(serial);
        QByteArray reply;
        const QString found = serial.autoConnect(reply);

        QCOMPARE(found, answering.portPath());
        QCOMPARE(serial.getPortName(), found);
        QVERIFY(serial.isOpen());
        QVERIFY(reply.contains("Q6,") && reply.contains("ok"));
        QVERIFY(otherChip.receivedLines().isEmpty());
        QVERIFY(silent.receivedLines().contains("$v"));
        // The scan's open is the same event as any other open.
        const QString opened
            = QStringLiteral("init serial with port:%1,baudrate:115200 success!").arg(found);
        QCOMPARE(log.all, (QList<Message> { { SerialReset, QString() }, { SerialOpened, opened } }));
        // The port stays open for use.
        QVERIFY(serial.sendAndWait("G0 X1", reply, 3000, "ok"));
    }

    void portListsFilterByBusAndName_data()
    {
        QTest::addColumn<QString>("physName");
        QTest::addColumn<QString>("friendName");
        QTest::addColumn<QString>("enumName");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("named");
        QTest::newRow("usb bus") << "/dev/ttyACM0"
                                 << "Arduino"
                                 << "USB" << true << true;
        QTest::newRow("usb bus, any case") << "/dev/ttyACM0"
                                           << ""
                                           << "usb" << true << true;
        QTest::newRow("usb in device node") << "/dev/ttyUSB0"
                                            << ""
                                            << "" << true << true;
        QTest::newRow("ch340 in description") << "/dev/x"
                                              << "usb-serial ch340"
                                              << "" << true << true;
        QTest::newRow("bluetooth bus") << "/dev/rfcomm0"
                                       << ""
                                       << "BTHENUM" << true << false;
        QTest::newRow("bluetooth description")
            << "/dev/x" << QString::fromUtf8("蓝牙链接上的标准串行") << "" << true << false;
        QTest::newRow("bluetooth modem") << "\\Device\\BthModem0"
                                         << ""
                                         << "" << true << false;
        QTest::newRow("built-in port") << "/dev/ttyS0"
                                       << ""
                                       << "" << false << false;
    }
    void portListsFilterByBusAndName()
    {
        QFETCH(QString, physName);
        QFETCH(QString, friendName);
        QFETCH(QString, enumName);
        QFETCH(bool, available);
        QFETCH(bool, named);
        QextPortInfo info;
        info.portName = QStringLiteral("testport");
        info.physName = physName;
        info.friendName = friendName;
        info.enumName = enumName;
        QextSerialEnumerator::setTestPorts({ info });
        QSerial serial;
        const QList<QextPortInfo> ports = serial.getAvailablePorts();
        const QStringList names = serial.getPortNames();
        QextSerialEnumerator::setTestPorts({});
        QCOMPARE(ports.contains(info), available);
        QCOMPARE(names.contains("testport"), named);
        // The simulated device is listed as a CH340 port in both lists.
        QVERIFY(names.contains(m_dev.portPath()));
    }

    void hotPlugNoticesAreDeduplicated_data()
    {
        QTest::addColumn<QString>("reports");
        QTest::addColumn<QList<int>>("notices");
        QTest::newRow("arrive twice, leave twice, arrive") << "++--+" << QList<int> { +1, -1, +1 };
        QTest::newRow("arrive, leave, arrive") << "+-+" << QList<int> { +1, -1 };
    }
    void hotPlugNoticesAreDeduplicated()
    {
        QFETCH(QString, reports);
        QFETCH(QList<int>, notices);
        QextPortInfo usb;
        usb.portName = QStringLiteral("ttyUSB0");
        usb.physName = QStringLiteral("/dev/ttyUSB0");
        usb.enumName = QStringLiteral("USB");
        QSerial serial;
        QSignalSpy spy(&serial, &QSerial::sigOnDeviceChanged);
        for (QChar r : reports) {
            if (r == '+')
                serial.onDeviceDiscovered(usb);
            else
                serial.onDeviceRemoved(usb);
        }
        QList<int> seen;
        for (const QList<QVariant>& args : qAsConst(spy)) {
            seen.append(args.at(0).toInt());
            QCOMPARE(args.at(1).toString(), usb.portName);
        }
        QCOMPARE(seen, notices);
    }

    void bluetoothPortsGiveNoHotPlugNotice()
    {
        QextPortInfo bt;
        bt.portName = QStringLiteral("rfcomm0");
        bt.enumName = QStringLiteral("BTHENUM");
        QSerial serial;
        QSignalSpy spy(&serial, &QSerial::sigOnDeviceChanged);
        serial.onDeviceDiscovered(bt);
        serial.onDeviceRemoved(bt);
        QCOMPARE(spy.count(), 0);
    }

    void removingTheCurrentPortClosesItBeforeTheNotice()
    {
        // The port is reached through a link; taking the link away is the device leaving.
        QTemporaryDir dir;
        SimDevice dev;
        QVERIFY(dev.start());
        const QString link = dir.filePath(QStringLiteral("arm"));
        QVERIFY(QFile::link(dev.portPath(), link));
        setExtraPorts({ link });
        QList<QString> order; // outlives the link, which reports its closing once more
        QSerial serial;
        serial.init();
        QVERIFY(serial.open(link, 115200));

        connect(&serial, &QSerial::sigMessage, this, [&](int type, const QString& text) {
            order.append(QString::number(type) + " " + text);
        });
        connect(&serial, &QSerial::sigOnDeviceChanged, this, [&](int change, const QString& port) {
            order.append(QString::number(change) + " " + port);
        });
        QVERIFY(QFile::remove(link));
        serial.portEnumerator()->poll();
        QCOMPARE(order, (QList<QString> { "1 close serial success!", "-1 " + link }));
        QVERIFY(!serial.isOpen());
        QVERIFY(serial.getPortName().isEmpty());
    }

    void virtualRobotAnswersEveryCommand()
    {
        SimDevice dev;
        QSerial serial;
        QVERIFY(openOwn(serial, dev));
        const int tcpPort = freeTcpPort();
        serial.startModbus(QStringLiteral("127.0.0.1"), tcpPort, 1, 1, 50, 0);
        QCOMPARE(serial.linkMode(), 1);
        QTRY_VERIFY(serial.modbusServer().isRunning());
        dev.clearReceived();
        MessageLog log(serial);

        QVERIFY(serial.send("G0 X1"));
        QCOMPARE(log.all, (QList<Message> { { SerialSent, "G0 X1" }, { SerialReceived, "ok\n" } }));
        log.all.clear();
        QByteArray reply = "unchanged";
        QVERIFY(serial.sendAndWait("G0 X2", reply, 1000, "never"));
        QCOMPARE(reply, QByteArray("unchanged"));
        QCOMPARE(log.all, (QList<Message> { { SerialSent, "G0 X2" }, { SerialReceived, "ok\n" } }));
        // Nothing reaches the device; whatever it says is answered with a made-up "ok".
        QTest::qWait(100);
        QVERIFY(dev.receivedLines().isEmpty());
        log.all.clear();
        dev.write("Kelvary,V1\r\n");
        QTRY_COMPARE(log.all, (QList<Message> { { SerialReceived, "ok\n" } }));

        // Without a port, send still answers; a wait needs the port.
        serial.close();
        log.all.clear();
        QVERIFY(serial.send("G0 X3"));
        QCOMPARE(log.ofType(SerialReceived), QStringList { "ok\n" });
        QVERIFY(!serial.sendAndWait("G0 X4", reply, 1000, "ok"));

        // Shut-down stops the server's worker and waits for it.
        serial.shutdown();
        QVERIFY(!serial.modbusServer().isRunning());
    }

    void megabyteOfNoiseLosesNoWholeLine()
    {
        QByteArray noise(1024 * 1024, Qt::Uninitialized);
        QRandomGenerator rng(2026);
        for (char& c : noise)
            c = char(rng.bounded(256));
        MessageLog log(m_serial);
        m_dev.write(noise + "\nafter the noise\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(log.ofType(SerialReceived).contains("after the noise\r"), 20000);
        QByteArray reply;
        QVERIFY(m_serial.sendAndWait("G0 X6", reply, 3000, "ok"));
    }

    void endlessLineIsDroppedAndLaterLinesArrive()
    {
        MessageLog log(m_serial);
        m_dev.write(QByteArray(200 * 1024, 'x'));
        m_dev.write("still the same line\nnext\r\n");
        QTRY_COMPARE(log.ofType(SerialReceived), QStringList { "next\r" });
        QVERIFY(logText().contains("longer than 65536 characters"));
    }

    void hangUpDuringWaitEndsWaitAndKeepsWholeLines()
    {
        SimDevice dev;
        QSerial serial;
        QVERIFY(openOwn(serial, dev));
        dev.clearReceived();
        dev.setReply("G28", SimReply::raw({ "line one\r\n", "half a li" }, 50));
        MessageLog log(serial);
        // The kernel drops what a hung-up terminal still holds, so the device hangs up only once
        // the whole line has been read: a loaded machine must not turn this into a lost line.
        connect(&serial, &QSerial::sigMessage, &serial, [&dev](int type, const QString& line) {
            if (type == SerialReceived && line == QLatin1String("line one\r"))
                QTimer::singleShot(100, [&dev] { dev.hangUp(); });
        });
        QByteArray reply;
        // No time-out: only the hang-up can end this wait.
        QVERIFY(!serial.sendAndWait("G28", reply, 0, "ok"));
        QVERIFY(reply.startsWith("line one\r\n"));
        QVERIFY(log.ofType(SerialReceived).contains("line one\r"));
        // The wait ends as the device goes; the port closes once the event loop runs.
        QVERIFY(!serial.isOpen());
        QTRY_COMPARE(log.ofType(SerialClosed), QStringList { "close serial success!" });
        QVERIFY(logText().contains("failed"));
        QVERIFY(logText().contains("closed while waiting for the reply to: G28"));
        QVERIFY(!serial.send("G0"));
    }

    // A read error on a live line (a readiness report that found the bytes already read) is
    // not a hang-up, whichever error the port reports it as: the port stays open and reads on.
    void readErrorOnALiveLineKeepsThePortOpen_data()
    {
        QTest::addColumn<int>("error");
        QTest::newRow("read error") << int(QSerialPort::ReadError);
        QTest::newRow("resource error") << int(QSerialPort::ResourceError);
    }
    void readErrorOnALiveLineKeepsThePortOpen()
    {
        QFETCH(int, error);
        SimDevice dev;
        QSerial serial;
        QVERIFY(openOwn(serial, dev));
        auto* port = serial.findChild<QSerialPort*>();
        QVERIFY(port);
        emit port->errorOccurred(QSerialPort::SerialPortError(error));
        QTest::qWait(50);
        QVERIFY(serial.isOpen());
        QByteArray reply;
        QVERIFY(serial.sendAndWait("G0", reply, WaitBoundMs, "ok"));
        QVERIFY(serial.isOpen());
    }

    // A real would-block read: the port's readiness report comes when its bytes were taken
    // already (by another read of the port), so its read finds nothing; the port then reports
    // whatever the thread's last failed call left (the event loop's own would-block read,
    // EAGAIN) as a resource error, and stops reading. The link stays open and reads on.
    void wouldBlockReadKeepsTheLinkReading()
    {
        SimDevice dev;
        QSerial serial;
        QVERIFY(openOwn(serial, dev));
        auto* port = serial.findChild<QSerialPort*>();
        QVERIFY(port);
        QSocketNotifier* readiness = nullptr;
        for (QSocketNotifier* n : port->findChildren<QSocketNotifier*>()) {
            if (n->type() == QSocketNotifier::Read)
                readiness = n;
        }
        QVERIFY(readiness);
        bool wouldBlock = false;
        connect(port, &QSerialPort::errorOccurred, this, [&](QSerialPort::SerialPortError e) {
            wouldBlock = wouldBlock || e == QSerialPort::ResourceError;
        });
        // Nothing waits in the terminal: the report is stale.
        QEvent stale(QEvent::SockAct);
        errno = EAGAIN;
        QCoreApplication::sendEvent(readiness, &stale);
        QVERIFY2(wouldBlock, "the port's read did not report the would-block read");
        QTest::qWait(50);
        QVERIFY2(serial.isOpen(), "the link closed a live line as lost");
        // A line the device sends by itself arrives: the port reads again without a write.
        MessageLog log(serial);
        dev.write("homing moving\r\n");
        QTRY_VERIFY2(log.ofType(SerialReceived).contains(QStringLiteral("homing moving\r")),
            "the port stopped reading");
        QByteArray reply;
        QVERIFY2(serial.sendAndWait("G0", reply, WaitBoundMs, "ok"), reply.constData());
        QVERIFY(serial.isOpen());
    }

    // However many would-block reads the port reports, a live line stays open and reads on;
    // a line that really hangs up closes as lost.
    void wouldBlockStormKeepsALiveLineOpen()
    {
        SimDevice dev;
        QSerial serial;
        QVERIFY(openOwn(serial, dev));
        auto* port = serial.findChild<QSerialPort*>();
        QVERIFY(port);
        for (int i = 0; i < 1000; ++i) {
            errno = EAGAIN;
            emit port->errorOccurred(i % 2 ? QSerialPort::ResourceError : QSerialPort::ReadError);
        }
        QTest::qWait(50);
        QVERIFY2(serial.isOpen(), "a thousand would-block reads closed a live line");
        QByteArray reply;
        QVERIFY2(serial.sendAndWait("G0 X1", reply, WaitBoundMs, "ok"), reply.constData());
        MessageLog log(serial);
        dev.hangUp();
        QTRY_VERIFY_WITH_TIMEOUT(!serial.isOpen(), WaitBoundMs);
        QTRY_COMPARE_WITH_TIMEOUT(
            log.ofType(SerialClosed), QStringList { "close serial success!" }, WaitBoundMs);
        QVERIFY(logText().contains("failed"));
    }

    // Another program opens the device's node and reads it (a serial monitor, a port prober):
    // the link's reads find the bytes gone, again and again. The link keeps the port, and
    // reads on once the other reader lets go.
    void secondReaderOfTheNodeKeepsTheLinkOpen()
    {
        SimDevice dev;
        QSerial serial;
        QVERIFY(openOwn(serial, dev));
        // The port is opened for exclusive use; only a privileged process opens it again.
        const int other
            = ::open(dev.ptyPath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (other < 0)
            QSKIP("this machine lets no second reader open the device's node");
        auto* port = serial.findChild<QSerialPort*>();
        std::atomic<int> wouldBlocks { 0 };
        connect(port, &QSerialPort::errorOccurred, this, [&](QSerialPort::SerialPortError e) {
            if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError)
                ++wouldBlocks;
        });
        std::atomic<bool> reading { true };
        std::atomic<int> taken { 0 };
        std::atomic<bool> finished { false };
        // A reader blocked in read() is woken first, so the link's reads mostly find nothing.
        std::thread thief([&] {
            char buf[512];
            while (reading) {
                const ssize_t n = ::read(other, buf, sizeof buf);
                if (n > 0)
                    taken += int(n);
                else if (n < 0 && errno != EINTR)
                    break;
            }
            finished = true;
        });
        for (int i = 0; i < 1000 && wouldBlocks.load() < 200; ++i) {
            dev.write("unasked\r\n");
            QTest::qWait(5);
        }
        reading = false;
        // Wakes the other reader for its last read.
        QElapsedTimer since;
        since.start();
        while (!finished && since.elapsed() < WaitBoundMs) {
            dev.write("last\r\n");
            QTest::qWait(20);
        }
        thief.join();
        ::close(other);
        qInfo("the other reader took %d bytes; the link's port reported %d failed reads",
            taken.load(), wouldBlocks.load());
        QVERIFY2(wouldBlocks.load() > 0, "the link's reads never came up empty");
        QVERIFY2(serial.isOpen(), "a second reader of the node closed the link's port");
        QByteArray reply;
        QVERIFY2(serial.sendAndWait("G0 X1", reply, WaitBoundMs, "ok"), reply.constData());
    }

    // After STOP, on a device that identified itself, the link writes the marker behind "%":
    // an answer of the stopped conversation, however late, pays no later line, and a line sent
    // at once after STOP goes out once the marker is answered, paired with its own answer.
    void lateAnswerAfterStopPaysNoLaterLine_data()
    {
        QTest::addColumn<bool>("stopAnswered");
        QTest::newRow("stop not answered") << false;
        QTest::newRow("stop answered") << true;
    }
    void lateAnswerAfterStopPaysNoLaterLine()
    {
        QFETCH(bool, stopAnswered);
        SimDevice dev;
        QSerial serial;
        QVERIFY(openIdentified(serial, dev));
        dev.clearReceived();
        // The device answers in order: it reads "%" once the late answer is out.
        dev.setReply("G0 X1", SimReply::lines({ "ok" }, 1500));
        dev.setReply("%", stopAnswered ? SimReply::lines({ "ok" }) : SimReply::silence());
        dev.setReply("G0 X2", SimReply::lines({ "error:5" }));
        QVERIFY(serial.send("G0 X1"));
        QVERIFY(serial.send("%"));
        // The next line waits for the marker's answer.
        QVERIFY(serial.owedAnswers().holding());
        QByteArray reply;
        QVERIFY2(!serial.sendAndWait("G0 X2", reply, 10000, "ok"), "a late ok paid the line");
        QCOMPARE(reply, QByteArray("error:5\r\n"));
        QCOMPARE(dev.receivedLines(), (QList<QByteArray> { "G0 X1", "%", "$v", "G0 X2" }));
        QCOMPARE(serial.owedAnswers().markersOwed(), 0);
        QCOMPARE(serial.owedAnswers().owed(), 0);
    }

    // A line sent and waited for while the link holds after STOP (the arm still in a pause) is
    // kept back: it waits through the hold and its time-out counts from its write. A further
    // STOP drops it unsent, and then it never reaches the device: the caller is told "not
    // sent", never "timeout" for a line the arm carries out later.
    void waitedLineKeptBackByTheHold_data()
    {
        QTest::addColumn<bool>("secondStop");
        QTest::newRow("waits through the hold") << false;
        QTest::newRow("a second STOP drops it") << true;
    }
    void waitedLineKeptBackByTheHold()
    {
        QFETCH(bool, secondStop);
        SimDevice dev;
        QSerial serial;
        QVERIFY(openIdentified(serial, dev));
        dev.setRealtimeStop(true);
        dev.setReply("G4 P3", SimReply::lines({ "ok" }, 3000));
        dev.clearReceived();
        QVERIFY(serial.send("G4 P3"));
        QVERIFY(dev.waitForLines(1, WaitBoundMs));
        QVERIFY(serial.send("%"));
        if (secondStop)
            QTimer::singleShot(1500, &serial, [&serial] { serial.send("%"); });
        QByteArray reply;
        const bool answered = serial.sendAndWait("M20", reply, 1000, "ok");
        QVERIFY(QTest::qWaitFor([&] { return serial.owedAnswers().isClear(); }, WaitBoundMs));
        if (!secondStop) {
            QVERIFY2(answered, reply.constData());
            QCOMPARE(dev.receivedLines(), (QList<QByteArray> { "G4 P3", "%", "$v", "M20" }));
            return;
        }
        QVERIFY(!answered);
        QCOMPARE(reply, QByteArray(QSerial::NotSentReply));
        // Whatever the link still writes after the hold reaches the device before this.
        QVERIFY(serial.send("G0 X1"));
        QVERIFY(received(dev, "G0 X1"));
        QVERIFY2(!dev.receivedLines().contains("M20"), "a line told \"not sent\" went out");
    }

    // A box command sent while STOP's hold is on is kept back and written once the stop's end is
    // known. Its reply is its own answer alone and its verdict its own (here a refusal),
    // whatever order the marker's tag and "ok" come in: the tag and its "ok" within the quiet
    // window, the "ok" first, both on one line, late behind a dwell, or so late that the link
    // gave the marker up and wrote the command before the tag came.
    void keptBackCommandGetsOnlyItsOwnAnswer_data()
    {
        QTest::addColumn<QList<QByteArray>>("marker"); // the chunks of the marker's answer
        QTest::addColumn<int>("gapMs"); // between them, or OnceTagRead
        QTest::addColumn<int>("delayMs"); // before the first
        QTest::addColumn<int>("dwellMs"); // the dwell under way at STOP (0: none)
        QTest::addColumn<int>("markerBoundMs"); // 0: the link's own
        QTest::addColumn<bool>("fromThread");
        const QByteArray tag = "Kelvary,V1.2.0\r\n";
        const QByteArray ok = "ok\r\n";
        using C = QList<QByteArray>;
        QTest::newRow("tag first, ok inside the window")
            << C { tag, ok } << OnceTagRead << 0 << 0 << 0 << false;
        QTest::newRow("ok first") << C { ok, tag } << 50 << 0 << 0 << 0 << false;
        QTest::newRow("tag and ok on one line")
            << C { "Kelvary,V1.2.0 ok\r\n" } << 0 << 0 << 0 << 0 << false;
        QTest::newRow("late, behind a dwell") << C { tag, ok } << 0 << 0 << 1000 << 0 << false;
        QTest::newRow("ok first, tag past the marker's bound")
            << C { ok, tag } << 1000 << 0 << 0 << 300 << false;
        QTest::newRow("ok first, tag past the marker's bound, from a script thread")
            << C { ok, tag } << 1000 << 0 << 0 << 300 << true;
        QTest::newRow("one line past the marker's bound")
            << C { "Kelvary,V1.2.0 ok\r\n" } << 0 << 1000 << 0 << 300 << false;
    }
    void keptBackCommandGetsOnlyItsOwnAnswer()
    {
        QFETCH(QList<QByteArray>, marker);
        QFETCH(int, gapMs);
        QFETCH(int, delayMs);
        QFETCH(int, dwellMs);
        QFETCH(int, markerBoundMs);
        QFETCH(bool, fromThread);
        SimDevice dev;
        QSerial serial;
        QVERIFY(openIdentified(serial, dev));
        const ScopedMs bound(OwedAnswers::markerBoundMs(),
            markerBoundMs != 0 ? markerBoundMs : OwedAnswers::markerBoundMs());
        dev.setRealtimeStop(true);
        dev.setReply("$v", SimReply::raw(marker, qMax(gapMs, 0), delayMs));
        dev.setReply("o1051", SimReply::lines({ "error:3" }));
        dev.setReply("G4 P1", SimReply::lines({ "ok" }, dwellMs));
        dev.clearReceived();
        QObject scope;
        if (gapMs == OnceTagRead) {
            // Everything up to the tag as the device answers it, and then its "ok" once the
            // link has read the tag: inside the quiet window, however loaded the machine.
            dev.holdAnswers(true);
            auto* watch = new QTimer(&scope);
            connect(watch, &QTimer::timeout, &scope, [&, watch] {
                const QList<QByteArray> held = dev.heldAnswers();
                if (held.size() < 2 || held.mid(held.size() - 2) != marker)
                    return;
                watch->stop();
                dev.holdAnswers(false);
                releaseOnceRead(serial, dev, QString::fromUtf8(marker.first()).trimmed(), &scope);
                dev.releaseHeld(held.size() - 1);
            });
            watch->start(5);
        }
        if (dwellMs != 0) {
            QVERIFY(serial.send("G4 P1"));
            QVERIFY(dev.waitForLines(1, WaitBoundMs));
        }
        QVERIFY(serial.send("%"));
        QVERIFY(serial.owedAnswers().holding());
        QByteArray reply;
        const bool answered = sendAndWaitFrom(fromThread, serial, "o1051", reply, 5000);
        QVERIFY2(!answered, "the marker's answer passed for the box's own");
        QCOMPARE(reply, QByteArray("error:3\r\n"));
        QCOMPARE(dev.receivedLines().mid(dev.receivedLines().indexOf("%")),
            (QList<QByteArray> { "%", "$v", "o1051" }));
        QCOMPARE(serial.owedAnswers().owed(), 0);
    }

    // A second STOP before the arm answered the first "$v", on an arm that answers "%" with
    // "ok" and took both "$v": the "ok" of the second "%" comes between the two markers'
    // answers. A box command kept back meanwhile goes out only once the second marker's answer
    // came whole, and gets its own answer, never that marker's "ok" (here after the tag, in a
    // read of its own, once the link had its turn over the tag).
    void keptBackCommandAfterASecondStopGetsItsOwnAnswer_data()
    {
        QTest::addColumn<QList<QByteArray>>("marker"); // the chunks of each marker's answer
        QTest::addColumn<bool>("okOnceTagRead"); // the second one's last chunk goes then
        const QByteArray tag = "Kelvary,V1.2.0\r\n";
        const QByteArray ok = "ok\r\n";
        using C = QList<QByteArray>;
        QTest::newRow("tag first, the last ok once its tag was read") << C { tag, ok } << true;
        QTest::newRow("tag first, all at once") << C { tag, ok } << false;
        QTest::newRow("ok first") << C { ok, tag } << false;
        QTest::newRow("tag and ok on one line") << C { "Kelvary,V1.2.0 ok\r\n" } << false;
    }
    void keptBackCommandAfterASecondStopGetsItsOwnAnswer()
    {
        QFETCH(QList<QByteArray>, marker);
        QFETCH(bool, okOnceTagRead);
        SimDevice dev;
        QSerial serial;
        QVERIFY(openIdentified(serial, dev));
        dev.setReply("$v", SimReply::raw(marker));
        dev.setReply("%", SimReply::lines({ "ok" }));
        dev.setReply("o1051", SimReply::lines({ "error:3" }));
        dev.clearReceived();
        // Every answer waits in the device until both markers are out.
        dev.holdAnswers(true);
        QVERIFY(serial.send("%"));
        QVERIFY(dev.waitForLines(2, WaitBoundMs));
        QVERIFY(serial.send("%"));
        QVERIFY(dev.waitForLines(4, WaitBoundMs));
        QCOMPARE(dev.receivedLines(), (QList<QByteArray> { "%", "$v", "%", "$v" }));
        const int held = 2 * (1 + marker.size());
        QVERIFY(QTest::qWaitFor([&] { return dev.heldAnswers().size() == held; }, WaitBoundMs));
        QVERIFY(serial.owedAnswers().holding());
        dev.holdAnswers(false);
        QObject scope;
        if (okOnceTagRead)
            releaseOnceRead(serial, dev, QString::fromUtf8(marker.first()).trimmed(), &scope, 2);
        QVERIFY(dev.releaseHeld(okOnceTagRead ? held - 1 : -1));
        QByteArray reply;
        const bool answered = serial.sendAndWait("o1051", reply, 5000, "ok");
        QVERIFY2(!answered, "the second marker's ok passed for the box's own answer");
        QCOMPARE(reply, QByteArray("error:3\r\n"));
        QCOMPARE(dev.receivedLines(), (QList<QByteArray> { "%", "$v", "%", "$v", "o1051" }));
        QCOMPARE(serial.owedAnswers().owed(), 0);
    }

    // What the link cannot tell: after STOP, an arm that sends the tag of its "$v" answer at once
    // and its "ok" past the quiet window has the command kept back meanwhile written before that
    // "ok", which pays it; the command's own answer then pays the next line, and so on, one line
    // out of step (an "ok" is like any other). The README says so.
    void okPastTheQuietWindowPaysTheNextLine()
    {
        SimDevice dev;
        QSerial serial;
        QVERIFY(openIdentified(serial, dev));
        dev.setRealtimeStop(true);
        dev.setReply("$v",
            SimReply::raw({ "Kelvary,V1.2.0\r\n", "ok\r\n" }, OwedAnswers::settleQuietMs() + 1500));
        // Late enough that the next line is out before it comes.
        dev.setReply("o1051", SimReply::lines({ "error:3" }, 1000));
        dev.setReply("G0 X1", SimReply::lines({ "ok" }));
        dev.clearReceived();
        QVERIFY(serial.send("%"));
        QByteArray reply;
        QVERIFY(serial.sendAndWait("o1051", reply, 5000, "ok"));
        QCOMPARE(reply, QByteArray("ok\r\n"));
        QVERIFY(!serial.sendAndWait("G0 X1", reply, 5000, "ok"));
        QVERIFY2(reply.startsWith("error:3\r\n"), reply.constData());
        QCOMPARE(dev.receivedLines(), (QList<QByteArray> { "%", "$v", "o1051", "G0 X1" }));
    }

    // An identification query sent after a STOP whose marker the device left unanswered (given
    // up, its window over) takes the device's answer to it as its reply: tag and "ok" in either
    // order or on one line, whether the marker's answer came late before the query or never
    // comes. Only while no query is owed is a late tag the stop's; once a query has its answer,
    // the marker's has come or is lost, and a later query is answered as any is.
    void identificationAfterAGivenUpMarkerGetsItsOwnAnswer_data()
    {
        QTest::addColumn<QByteArray>("lateMarker"); // read before the query; empty: never
        QTest::addColumn<QByteArray>("answer"); // the device's answer to each query
        const QByteArray tagFirst = "Kelvary,V1.2.0\r\nok\r\n";
        const QByteArray okFirst = "ok\r\nKelvary,V1.2.0\r\n";
        const QByteArray oneLine = "Kelvary,V1.2.0 ok\r\n";
        QTest::newRow("marker never answered, tag first") << QByteArray() << tagFirst;
        QTest::newRow("marker never answered, ok first") << QByteArray() << okFirst;
        QTest::newRow("marker never answered, one line") << QByteArray() << oneLine;
        QTest::newRow("marker answered late before the query, tag first")
            << tagFirst << tagFirst;
        QTest::newRow("marker answered late on one line before the query, ok first")
            << oneLine << okFirst;
    }
    void identificationAfterAGivenUpMarkerGetsItsOwnAnswer()
    {
        QFETCH(QByteArray, lateMarker);
        QFETCH(QByteArray, answer);
        SimDevice dev;
        QSerial serial;
        QVERIFY(openIdentified(serial, dev));
        const ScopedMs bound(OwedAnswers::markerBoundMs(), 200);
        dev.setReply("$v", SimReply::silence());
        // Unanswered, so that no answer of the stop's own can come after the window.
        dev.setReply("%", SimReply::silence());
        dev.clearReceived();
        MessageLog log(serial);
        QVERIFY(serial.send("%"));
        QVERIFY(QTest::qWaitFor([&] { return !serial.owedAnswers().holding(); }, WaitBoundMs));
        QVERIFY(!serial.owedAnswers().isIdentified());
        QCOMPARE(dev.receivedLines(), (QList<QByteArray> { "%", "$v" }));
        if (!lateMarker.isEmpty()) {
            dev.write(lateMarker);
            QVERIFY(QTest::qWaitFor(
                [&] { return log.ofType(SerialReceived).size() == lateMarker.count('\n'); },
                WaitBoundMs));
        }
        // One write, so that the wait has the whole answer when its "ok" comes first.
        dev.setReply("$v", SimReply::raw({ answer }));
        dev.setReply("G0 X1", SimReply::lines({ "error:5" }));
        for (int query = 1; query <= 2; ++query) {
            QByteArray reply;
            QVERIFY2(serial.sendAndWait("$v", reply, 5000, "ok"),
                qPrintable(QStringLiteral("query %1: %2").arg(query).arg(reply.constData())));
            QVERIFY2(reply == answer,
                qPrintable(QStringLiteral("query %1 got \"%2\"").arg(query).arg(reply.constData())));
            QVERIFY(serial.owedAnswers().isIdentified());
            // The line after it is paired with its own answer: nothing went out of step.
            QVERIFY(!serial.sendAndWait("G0 X1", reply, 5000, "ok"));
            QCOMPARE(reply, QByteArray("error:5\r\n"));
        }
        QCOMPARE(serial.owedAnswers().owed(), 0);
    }

    // A run's line goes only when no other sender's line is owed before it: the link checks
    // that where it writes, so no jog slips between the run's "nothing owed" and its write. A
    // waited line that others' lines keep back past its time-out is never written.
    void runLineWaitsForOtherSendersLinesOwedBeforeIt()
    {
        SimDevice dev;
        QSerial serial;
        QVERIFY(openOwn(serial, dev));
        dev.setReply("G0 X9", SimReply::silence());
        dev.clearReceived();
        const OwedAnswers::Run run = serial.owedAnswers().beginRun();
        QVERIFY(serial.send("G0 X9")); // a jog
        QVERIFY(dev.waitForLines(1, WaitBoundMs));
        quint64 line = 0;
        QVERIFY(serial.send("G0 X1", run, &line));
        QVERIFY(line != 0);
        // Another jog goes behind the kept-back line, not before it.
        QVERIFY(serial.send("G0 X8"));
        QTest::qWait(200);
        QCOMPARE(dev.receivedLines(), QList<QByteArray> { "G0 X9" });
        dev.write("ok\r\n");
        QVERIFY(QTest::qWaitFor([&] { return serial.owedAnswers().isClear(); }, WaitBoundMs));
        QCOMPARE(dev.receivedLines(), (QList<QByteArray> { "G0 X9", "G0 X1", "G0 X8" }));

        dev.clearReceived();
        QVERIFY(serial.send("G0 X9"));
        QVERIFY(dev.waitForLines(1, WaitBoundMs));
        QByteArray reply;
        QVERIFY(!serial.sendAndWait("M60", reply, 1000, "ok", {}, run));
        QCOMPARE(reply, QByteArray(QSerial::NotSentReply));
        dev.write("ok\r\n");
        QVERIFY(QTest::qWaitFor([&] { return serial.owedAnswers().isClear(); }, WaitBoundMs));
        QVERIFY(serial.send("G0 X2"));
        QVERIFY(received(dev, "G0 X2"));
        QCOMPARE(dev.receivedLines(), (QList<QByteArray> { "G0 X9", "G0 X2" }));
    }

    // A device that has not identified itself gets no marker: the stop settles by its window.
    void stopOnAnUnidentifiedDeviceSendsNoMarker()
    {
        SimDevice dev;
        QSerial serial;
        QVERIFY(openOwn(serial, dev));
        dev.clearReceived();
        MessageLog log(serial);
        QVERIFY(serial.send("%"));
        QVERIFY(serial.owedAnswers().isSettling());
        QByteArray reply;
        QVERIFY(serial.sendAndWait("G0 X1", reply, WaitBoundMs, "ok"));
        QCOMPARE(dev.receivedLines(), (QList<QByteArray> { "%", "G0 X1" }));
        QCOMPARE(log.ofType(SerialSent), (QStringList { "%", "G0 X1" }));
    }

    // A query's reply is its own: a status report someone else asked for and an answer to
    // another line arriving first are no part of it; with no reply of its own it times out.
    void queryTakesItsOwnReply()
    {
        SimDevice dev;
        QSerial serial;
        QVERIFY(openOwn(serial, dev));
        dev.setReply("G0 X1", SimReply::silence());
        dev.setReply("o101",
            SimReply::lines(
                { "<Idle,J:0,0,0,0,0,0,0,P:0,0,0,0,0,0,I:0,O:0,M:1>", "ok", "NV-BOX V1.3.2" }));
        QVERIFY(serial.send("G0 X1"));
        QByteArray reply;
        QVERIFY(serial.sendAndWait("o101", reply, 2000, "\n"));
        QCOMPARE(reply, QByteArray("NV-BOX V1.3.2\r\n"));
        QCOMPARE(serial.owedAnswers().owed(), 0); // the "ok" paid the move
        dev.setReply(
            "o102", SimReply::lines({ "<Idle,J:0,0,0,0,0,0,0,P:0,0,0,0,0,0,I:0,O:0,M:1>" }));
        QVERIFY(!serial.sendAndWait("o102", reply, 1000, "\n"));
        QCOMPARE(reply, QByteArray("timeout"));
    }

    // A script thread's line that waited out a stop's settle window goes out only if its run
    // was not stopped meanwhile: the link asks just before the write.
    void stoppedScriptLineIsDroppedBeforeTheWrite()
    {
        SimDevice dev;
        QSerial serial;
        QVERIFY(openOwn(serial, dev));
        dev.clearReceived();
        // An answer that keeps coming keeps the window open while the script's line waits.
        dev.setReply("%", SimReply::raw({ "ok\r\n", "ok\r\n", "ok\r\n" }, 0, 150));
        QVERIFY(serial.send("%"));
        std::atomic<bool> stopped { false };
        std::atomic<bool> done { false };
        bool sent = true;
        std::thread stopper([&] {
            QThread::msleep(100);
            stopped = true;
        });
        QThread* script = QThread::create([&] {
            sent = serial.send(QStringLiteral("G0 X9"), OwedAnswers::Run(), nullptr, false,
                [&] { return stopped.load(); });
            done = true;
        });
        script->start();
        QTRY_VERIFY_WITH_TIMEOUT(done.load(), WaitBoundMs);
        script->wait();
        delete script;
        stopper.join();
        QVERIFY(!sent);
        QTest::qWait(100);
        QCOMPARE(dev.receivedLines(), QList<QByteArray> { "%" });
    }

    // Homing's dwell and feed rate are its lines: a stop that comes between them drops the rest.
    void homingLinesPassTheStopCheck()
    {
        SimDevice dev;
        QSerial serial;
        QVERIFY(openOwn(serial, dev));
        dev.clearReceived();
        int asked = 0;
        // Stopped once the homing line itself has gone out.
        QVERIFY(!serial.send(
            QStringLiteral("$h"), OwedAnswers::Run(), nullptr, false, [&] { return ++asked > 2; }));
        QVERIFY(dev.waitForLines(2, WaitBoundMs));
        QTest::qWait(100);
        QCOMPARE(dev.receivedLines(), (QList<QByteArray> { "G4 P0.1", "$h" }));
    }

    // A removal the port list reports late, after the same node was opened again, is no removal
    // of the port now open: its conversation goes on.
    void removalReportedAfterTheNodeCameBackKeepsThePortOpen()
    {
        SimDevice dev;
        QSerial serial;
        QVERIFY(openOwn(serial, dev));
        const quint64 conversation = serial.owedAnswers().conversation();
        QextPortInfo info;
        info.portName = dev.portPath();
        info.physName = dev.portPath();
        info.enumName = QStringLiteral("USB");
        serial.onDeviceRemoved(info);
        QVERIFY(serial.isOpen());
        QCOMPARE(serial.owedAnswers().conversation(), conversation);
        QByteArray reply;
        QVERIFY(serial.sendAndWait("G0", reply, WaitBoundMs, "ok"));
    }

    void hangUpDuringASecretWriteLogsItMasked()
    {
        SimDevice dev;
        QSerial serial;
        QVERIFY(openOwn(serial, dev));
        SimReply dying = SimReply::silence();
        dying.hangUp = true;
        dev.setReply("o162hunter2", dying);
        QByteArray reply;
        QVERIFY(!serial.sendAndWait("o162hunter2", reply, 0, "ok"));
        QVERIFY(logText().contains("closed while waiting for the reply to: o162********"));
        QVERIFY2(!logText().contains("hunter2"), "the WIFI password reached the program log");
    }
};

QTEST_GUILESS_MAIN(TestSerial)
#include "tst_serial.moc"
