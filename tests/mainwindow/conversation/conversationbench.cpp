#include "tests/mainwindow/conversation/conversationbench.h"

#include "core/owedanswers.h"
#include "ui_mainwindow.h"

#include <QPushButton>
#include <QSet>
#include <QTimer>

namespace {

// How late the device answers in each case: late enough that answers are on their way when the
// case strikes, as a busy arm answers. After a STOP, within the stop's quiet window (0.3 s): a
// later answer pays the next line, as the README says.
int answerDelay(ConvCase c)
{
    switch (c) {
    case ConvCase::Foreign:
        return 300;
    case ConvCase::StrayOkStop:
        return 200;
    default:
        return 80;
    }
}

// A jog step, as the jog panel sends it: another sender's line.
const QString Jog = QStringLiteral("G91 G01 Y0.5 F2000");

QStringList deviceLines(const SimDevice& device)
{
    QStringList lines;
    for (const QByteArray& line : device.receivedLines())
        lines << QString::fromUtf8(line);
    return lines;
}

QStringList runLinesIn(const QStringList& lines, const QStringList& runLines)
{
    QStringList found;
    for (const QString& line : lines) {
        if (runLines.contains(line))
            found << line;
    }
    return found;
}

// Runs action once, when the index-th line of the run is reported sent: the sending of its
// text that stands at that place in the run (the first run after the log began).
class OnRunLine : public QObject {
public:
    OnRunLine(const QStringList& lines, int index, std::function<void()> action)
    {
        const QString line = lines.at(index);
        const int place = lines.mid(0, index + 1).count(line);
        connect(&g_QSerial, &QSerial::sigMessage, this,
            [this, line, place, action](int type, const QString& text) {
                if (type != SerialSent || text.trimmed() != line || m_seen == place)
                    return;
                if (++m_seen == place)
                    action();
            });
    }

private:
    int m_seen = 0;
};

void pressStop(FaultBench& bench)
{
    bench.window()->form()->btn_stop->click();
}

ConversationEnd endOf(ConvCase c)
{
    switch (c) {
    case ConvCase::PortChanged:
        return ConversationEnd::PortChanged;
    case ConvCase::Banner:
        return ConversationEnd::Restarted;
    case ConvCase::LostAndBack:
        return ConversationEnd::Lost;
    default:
        return ConversationEnd::None;
    }
}

} // namespace

QString caseName(ConvCase c)
{
    switch (c) {
    case ConvCase::Foreign:
        return QStringLiteral("foreign line mid-run, last line refused");
    case ConvCase::InFlightStop:
        return QStringLiteral("answer in flight at STOP");
    case ConvCase::StopAnswered:
        return QStringLiteral("STOP answered");
    case ConvCase::StopSilent:
        return QStringLiteral("STOP not answered");
    case ConvCase::StrayOkStop:
        return QStringLiteral("stray ok then STOP");
    case ConvCase::MissingOkStop:
        return QStringLiteral("missing ok then STOP");
    case ConvCase::PortChanged:
        return QStringLiteral("port changed mid-run");
    case ConvCase::Banner:
        return QStringLiteral("banner mid-run");
    case ConvCase::LostAndBack:
        return QStringLiteral("device lost and back");
    }
    return QString();
}

bool isStopCase(ConvCase c)
{
    return c == ConvCase::InFlightStop || c == ConvCase::StopAnswered
        || c == ConvCase::StopSilent || c == ConvCase::StrayOkStop
        || c == ConvCase::MissingOkStop;
}

WireLog::WireLog()
{
    m_clock.start();
    connect(&g_QSerial, &QSerial::sigMessage, this, [this](int type, const QString& text) {
        Event e;
        e.type = type;
        e.text = text.trimmed();
        e.ms = m_clock.elapsed();
        if (type == SerialSent)
            e.number = ++m_sent;
        else if (type == SerialReceived)
            e.number = SimDevice::answerTag(text);
        m_events << e;
    });
}

QStringList WireLog::sent() const
{
    QStringList lines;
    for (const Event& e : m_events) {
        if (e.type == SerialSent)
            lines << e.text;
    }
    return lines;
}

QList<int> WireLog::runEvents(
    const QStringList& runLines, int from, int to, const QStringList& trailing) const
{
    QList<int> found;
    const QStringList all = runLines + trailing;
    const int end = to < 0 ? m_events.size() : qMin(to, m_events.size());
    for (int i = qMax(0, from); i < end && found.size() < all.size(); ++i) {
        const Event& e = m_events.at(i);
        if (e.type == SerialSent && e.text == all.at(found.size()))
            found << i;
    }
    return found;
}

bool WireLog::answered(const QList<int>& events) const
{
    QSet<int> tags;
    for (const Event& e : m_events) {
        if (e.type == SerialReceived && e.number > 0)
            tags.insert(e.number);
    }
    for (int i : events) {
        if (!tags.contains(m_events.at(i).number))
            return false;
    }
    return true;
}

QStringList WireLog::early(const QList<int>& runEvents) const
{
    QStringList faults;
    for (int i : runEvents) {
        const Event& s = m_events.at(i);
        for (int j = i + 1; j < m_events.size(); ++j) {
            const Event& r = m_events.at(j);
            if (r.type == SerialReceived && r.number > 0 && r.number < s.number)
                faults << QStringLiteral("\"%1\" (line %2) went out before \"%3\" came")
                              .arg(s.text)
                              .arg(s.number)
                              .arg(r.text);
        }
    }
    return faults;
}

void addConversationRows(const ConvPage& page)
{
    const QList<ConvCase> all = { ConvCase::Foreign, ConvCase::InFlightStop, ConvCase::StopAnswered,
        ConvCase::StopSilent, ConvCase::StrayOkStop, ConvCase::MissingOkStop,
        ConvCase::PortChanged, ConvCase::Banner, ConvCase::LostAndBack };
    for (ConvCase c : all) {
        if (!page.stoppable && isStopCase(c))
            continue;
        QTest::newRow(qPrintable(QStringLiteral("%1 x %2").arg(page.key, caseName(c)))) << c;
    }
}

void runConversationCase(FaultBench& bench, const ConvPage& page, ConvCase c)
{
    QVERIFY(bench.open());
    SimDevice* arm = bench.arm();
    arm->setAnswerTags(true);
    page.prepare(bench);
    if (QTest::currentTestFailed())
        return;
    const QStringList lines = page.runLines(bench);
    const QStringList trailing = page.trailing ? page.trailing(bench) : QStringList();
    // A run may send one text more than once (a drawing closes its outline where it began):
    // its lines are told apart by their place.
    QVERIFY2(lines.size() >= 4, qPrintable(lines.join('|')));
    QVERIFY(QTest::qWaitFor([] { return g_QSerial.owedAnswers().isClear(); }, WaitBoundMs));

    const int delay = answerDelay(c);
    arm->setDefaultReply(SimReply::lines({ "ok" }, delay));
    if (c == ConvCase::StopSilent)
        arm->setReply("%", SimReply::silence());
    const QString refusal = QStringLiteral("error:22 #");
    if (c == ConvCase::Foreign) {
        // The last line's text may stand earlier in the run: only its last sending is refused.
        QList<SimReply> replies;
        for (int i = 1; i < lines.count(lines.last()); ++i)
            replies << SimReply::lines({ "ok" }, delay);
        replies << SimReply::lines({ "error:22 #?" }, delay);
        arm->setReplies(lines.last().toUtf8(), replies);
    }

    std::unique_ptr<SimDevice> other;
    if (c == ConvCase::PortChanged) {
        other.reset(new SimDevice());
        QVERIFY2(other->start(), qPrintable(other->errorString()));
        other->setAnswerTags(true);
        qputenv("ROVANA_EXTRA_PORTS", (arm->portPath() + QLatin1Char(';') + other->portPath()).toUtf8());
    }

    arm->clearReceived();
    WireLog log;
    // A failed row shows the wire as the log saw it.
    struct ShowOnFailure {
        const WireLog& log;
        ~ShowOnFailure()
        {
            if (!QTest::currentTestFailed())
                return;
            for (const WireLog::Event& e : log.events())
                qInfo("%6lld ms %s %s", e.ms,
                    e.type == SerialSent ? qPrintable(QStringLiteral("> %1").arg(e.number))
                                         : e.type == SerialReceived ? "<" : "-",
                    qPrintable(e.text));
        }
    } showOnFailure { log };
    if (c == ConvCase::MissingOkStop)
        arm->setReplyToLine(3, SimReply::silence());

    // What strikes the run once its second line is out.
    bool struck = false;
    bool reconnected = false;
    int secondRunFrom = -1;
    qint64 secondRunClick = -1;
    bool secondStarted = false;
    const auto runAgain = [&] {
        QTimer::singleShot(10, [&] {
            secondRunFrom = log.mark();
            secondRunClick = log.now();
            page.start(bench);
            secondStarted = true;
        });
    };
    std::unique_ptr<OnRunLine> trigger;
    const auto onLine = [&](int index, int afterMs, std::function<void()> action) {
        trigger.reset(new OnRunLine(lines, index, [&struck, afterMs, action] {
            QTimer::singleShot(afterMs, [&struck, action] {
                struck = true;
                action();
            });
        }));
    };
    switch (c) {
    case ConvCase::Foreign:
        onLine(1, 100, [] { g_QSerial.send(Jog); });
        break;
    case ConvCase::InFlightStop:
        onLine(1, 20, [&] {
            pressStop(bench);
            runAgain();
        });
        break;
    case ConvCase::StopAnswered:
    case ConvCase::StopSilent:
        break;
    case ConvCase::StrayOkStop:
        onLine(1, 50, [&] {
            arm->write("ok\r\n");
            QTimer::singleShot(400, [&] {
                pressStop(bench);
                runAgain();
            });
        });
        break;
    case ConvCase::MissingOkStop:
        onLine(2, 300, [&] {
            pressStop(bench);
            runAgain();
        });
        break;
    case ConvCase::PortChanged:
        onLine(1, 30, [&] { g_QSerial.open(other->portPath(), 115200); });
        break;
    case ConvCase::Banner:
        onLine(1, 30, [&] {
            arm->write("ROVANA Robot V1.2\r\n");
            // An unrelated answer later must not wake the ended run.
            QTimer::singleShot(1500, [&] { arm->write("ok\r\n"); });
        });
        break;
    case ConvCase::LostAndBack:
        onLine(1, 30, [&] {
            SimReply gone;
            gone.hangUp = true;
            arm->send(gone);
            // Back at the same port: the program opens it again.
            QTimer::singleShot(600, [&] {
                QVERIFY(!g_QSerial.isOpen());
                QVERIFY(arm->start());
                arm->clearReceived();
                arm->setAnswerTags(true);
                QVERIFY(g_QSerial.open(arm->portPath(), 115200));
                reconnected = true;
            });
        });
        break;
    }

    if (c == ConvCase::StopAnswered || c == ConvCase::StopSilent) {
        // STOP on an idle arm, then Run at once.
        pressStop(bench);
        runAgain();
        QVERIFY(QTest::qWaitFor([&] { return secondStarted; }, WaitBoundMs));
    } else {
        page.start(bench);
    }
    QVERIFY2(QTest::qWaitFor([&] { return struck || !page.running(bench); }, WaitBoundMs),
        "the run did not reach the case's moment");
    if (isStopCase(c))
        QVERIFY(QTest::qWaitFor([&] { return secondStarted; }, WaitBoundMs));
    QVERIFY2(QTest::qWaitFor([&] { return !page.running(bench); }, WaitBoundMs),
        "the run did not end");
    if (c == ConvCase::Banner)
        QTest::qWait(1700); // the unrelated answer has come and gone
    if (c == ConvCase::LostAndBack)
        QVERIFY(QTest::qWaitFor([&] { return reconnected; }, WaitBoundMs));
    // Everything sent has reached the device, and the device numbers as the log does.
    if (endOf(c) == ConversationEnd::None) {
        QVERIFY(arm->waitForLines(log.sent().size(), WaitBoundMs));
        QCOMPARE(deviceLines(*arm).join('|'), log.sent().join('|'));
    }

    // The runs' lines by place (a text may stand twice in a run, and a lift or closing line may
    // repeat a run line's text): the run after STOP begins at the first sent line from which
    // the run's lines follow whole; the run texts sent before it are the stopped run's.
    int secondFrom = -1;
    QStringList stale;
    QList<int> staleEvents;
    QStringList afterRun; // run texts sent after the last whole run's lines
    if (isStopCase(c)) {
        QVERIFY(secondRunFrom >= 0);
        QList<int> sentRun;
        for (int i = secondRunFrom; i < log.events().size(); ++i) {
            const WireLog::Event& e = log.events().at(i);
            if (e.type == SerialSent && lines.contains(e.text))
                sentRun << i;
        }
        const auto textAt = [&](int k) { return log.events().at(sentRun.at(k)).text; };
        // The stopped run's lines after STOP wait for the answers before them too.
        for (int k = 0; k + lines.size() <= sentRun.size() && secondFrom < 0; ++k) {
            bool whole = true;
            for (int m = 0; m < lines.size() && whole; ++m)
                whole = textAt(k + m) == lines.at(m);
            if (whole) {
                secondFrom = sentRun.at(k);
                for (int m = k + lines.size(); m < sentRun.size(); ++m)
                    afterRun << textAt(m);
            } else {
                stale << textAt(k);
                staleEvents << sentRun.at(k);
            }
        }
        QStringList texts;
        for (int k = 0; k < sentRun.size(); ++k)
            texts << textAt(k);
        QVERIFY2(secondFrom >= 0,
            qPrintable(QStringLiteral("the run after STOP did not send its lines whole: ")
                + texts.join('|') + QStringLiteral(" (the run's lines: ") + lines.join('|')
                + QLatin1Char(')')));
    }
    QList<int> runEvents = log.runEvents(lines, 0, secondFrom, trailing);
    if (secondFrom >= 0)
        runEvents += staleEvents + log.runEvents(lines, secondFrom, -1, trailing);
    // The answers to the runs' lines have come (a silenced line's never does): a line that
    // went out before an earlier line's answer shows only then.
    if (endOf(c) == ConversationEnd::None)
        static_cast<void>(
            QTest::qWaitFor([&] { return log.answered(runEvents); }, 5 * delay + 1000));

    const QString words = page.words(bench);
    const QStringList early = log.early(runEvents);
    QVERIFY2(early.isEmpty() || c == ConvCase::StrayOkStop, qPrintable(early.join('\n')));

    switch (c) {
    case ConvCase::Foreign: {
        // Every run line went out, each once every earlier line was answered; the jog's answer
        // released none of them, and the refusal belongs to the run's last line.
        const QStringList sentRun = runLinesIn(log.sent(), lines);
        QCOMPARE(sentRun.mid(0, lines.size()).join('|'), lines.join('|'));
        for (const QString& line : sentRun.mid(lines.size()))
            QVERIFY2(trailing.contains(line), qPrintable(sentRun.join('|')));
        QVERIFY(log.sent().contains(Jog));
        const QString shown = page.refusedWords ? page.refusedWords(refusal) : QString();
        // A page may show its refusal once the line's delivery is over (a message box).
        if (!shown.isEmpty())
            QVERIFY2(QTest::qWaitFor([&] { return page.words(bench).contains(shown); },
                         WaitBoundMs),
                qPrintable(page.words(bench)));
        break;
    }
    case ConvCase::InFlightStop:
    case ConvCase::StopAnswered:
    case ConvCase::StopSilent:
    case ConvCase::StrayOkStop:
    case ConvCase::MissingOkStop: {
        // The run after STOP: whole, each line paired with its own answer, started at once.
        // Of the stopped run, only its closing lines may follow STOP; after the new run, only
        // the lines that end a whole run.
        for (const QString& line : stale)
            QVERIFY2(page.closing.contains(line) || trailing.contains(line),
                qPrintable(stale.join('|')));
        for (const QString& line : afterRun)
            QVERIFY2(trailing.contains(line), qPrintable(afterRun.join('|')));
        if (c == ConvCase::StrayOkStop) {
            // One line ahead before STOP is what order pairing makes of a stray "ok"; after it,
            // every line pairs with its own answer again.
            // By the line's number: the second run sends the same texts as the first.
            int firstAfterStop = 0;
            for (int i = secondRunFrom; i < log.events().size() && firstAfterStop == 0; ++i) {
                if (log.events().at(i).type == SerialSent)
                    firstAfterStop = log.events().at(i).number;
            }
            QStringList afterStop;
            for (const QString& e : early) {
                const int number = e.section(QStringLiteral("(line "), 1).section(')', 0, 0).toInt();
                if (number >= firstAfterStop)
                    afterStop << e;
            }
            QVERIFY2(afterStop.isEmpty(), qPrintable(afterStop.join('\n')));
        }
        const qint64 first = log.events().at(secondFrom).ms;
        const qint64 latency = first - secondRunClick;
        qInfo("%s: the run after STOP sent its first line %lld ms after Run", page.key,
            latency);
        // Within the stop's settle window and the device's late answers, far below the
        // 30 s wait for an answer that never comes.
        QVERIFY2(latency < OwedAnswers::DefaultSettleBoundMs + 5 * delay + 3000,
            qPrintable(QString::number(latency)));
        break;
    }
    case ConvCase::PortChanged:
    case ConvCase::Banner:
    case ConvCase::LostAndBack: {
        // The run ended with its conversation and says why; nothing of it reached the device
        // of the next one.
        const QString why = OwedAnswers::endedText(endOf(c));
        QVERIFY2(words.contains(why), qPrintable(words));
        const SimDevice* next = c == ConvCase::PortChanged ? other.get() : arm;
        QTest::qWait(200);
        const QStringList nextLines = deviceLines(*next);
        if (c == ConvCase::Banner) {
            // The same device: the lines before the restart and none after its banner came.
            const QStringList got = runLinesIn(nextLines, lines);
            QVERIFY2(got == lines.mid(0, got.size()), qPrintable(got.join('|')));
            int banner = -1;
            for (int i = 0; i < log.events().size() && banner < 0; ++i) {
                const WireLog::Event& e = log.events().at(i);
                if (e.type == SerialReceived && e.text.startsWith(QLatin1String("ROVANA Robot")))
                    banner = i;
            }
            QVERIFY(banner >= 0);
            for (int i = banner + 1; i < log.events().size(); ++i) {
                const WireLog::Event& e = log.events().at(i);
                QVERIFY2(e.type != SerialSent || !lines.contains(e.text), qPrintable(e.text));
            }
        } else {
            QVERIFY2(runLinesIn(nextLines, lines).isEmpty(), qPrintable(nextLines.join('|')));
        }
        break;
    }
    }
    if (other) {
        g_QSerial.close();
        other.reset();
    }
    QVERIFY2(bench.closeWindow(), "the window did not close within the bound");
}
