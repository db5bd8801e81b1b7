#include "tests/mainwindow/conversation/conversationbench.h"

#include "ui_mainwindow.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSerialPort>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <poll.h>

namespace {

// A jog step, as the jog panel sends it: another sender's line.
const QString Jog = QStringLiteral("G91 G01 Y0.5 F2000");
// How a refused line's answer begins; the device adds the line's tag.
const QString Refusal = QStringLiteral("error:22 #");
// The marker the link may write after a STOP: the device's "$v".
const QString Marker = QStringLiteral("$v");

SimReply ok(int delayMs) { return SimReply::lines({ "ok" }, delayMs); }
SimReply refusal(int delayMs) { return SimReply::lines({ Refusal.toUtf8() + '?' }, delayMs); }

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

bool holdsStop(const QString& sent)
{
    for (const QString& line : sent.split(QLatin1Char('\n'))) {
        if (OwedAnswers::isStop(line))
            return true;
    }
    return false;
}

// A marker: "$v" right after a stop, or again after a marker (the link asks once more when
// a refusal came while it waited).
bool isMarker(const QStringList& deviceLines, int i)
{
    return i > 0 && deviceLines.at(i) == Marker
        && (OwedAnswers::isStop(deviceLines.at(i - 1)) || isMarker(deviceLines, i - 1));
}

// Runs action once, when the run line at index is reported sent: the run's lines followed in
// order from now on, any other line passed over (a text the run sends twice is two lines).
class OnRunLine : public QObject {
public:
    OnRunLine(const QStringList& lines, int index, std::function<void()> action)
    {
        connect(&g_QSerial, &QSerial::sigMessage, this,
            [this, lines, index, action](int type, const QString& text) {
                if (type != SerialSent || m_next > index || text.trimmed() != lines.at(m_next))
                    return;
                if (m_next++ == index)
                    action();
            });
    }

private:
    int m_next = 0;
};

} // namespace

// One row under way: the page, the case, the wire's log, and what the shared steps and the
// case's parts tell each other.
class ConvRow {
public:
    ConvRow(FaultBench& bench, const ConvPage& page, const ConvCase& c)
        : bench(bench)
        , page(page)
        , c(c)
        , m_markerBound(OwedAnswers::markerBoundMs())
    {
        if (c.markerBoundMs > 0)
            OwedAnswers::markerBoundMs() = c.markerBoundMs;
    }
    ~ConvRow() { OwedAnswers::markerBoundMs() = m_markerBound; }

    void run();

    FaultBench& bench;
    const ConvPage& page;
    const ConvCase& c;
    SimDevice* arm = nullptr;
    QStringList lines; // one whole run's
    QStringList trailing;
    std::unique_ptr<WireLog> log;
    std::unique_ptr<SimDevice> other; // a second device, on another port
    bool reconnected = false;

    // Timers and watches of the row end with it, whether it passed or not.
    QObject scope;
    void later(int ms, std::function<void()> fn) { QTimer::singleShot(ms, &scope, fn); }

    void pressStop() { bench.window()->form()->btn_stop->click(); }
    // Alt+S held down: the key's press, then a release and a press for every auto-repeat, about
    // 25 a second, and the last release when the key comes up. A loaded machine delivers fewer
    // repeats: stopKeyReleases counts those the window got.
    void holdStop(int ms, std::function<void()> then)
    {
        const auto key = [this](QEvent::Type type, bool repeat) {
            QKeyEvent event(type, Qt::Key_S, Qt::AltModifier, QStringLiteral("s"), repeat);
            QCoreApplication::sendEvent(bench.window(), &event);
        };
        key(QEvent::KeyPress, false);
        auto* repeat = new QTimer(&scope);
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        QObject::connect(repeat, &QTimer::timeout, &scope, [this, key, repeat, since, ms, then] {
            const bool last = since->elapsed() >= ms;
            key(QEvent::KeyRelease, !last);
            ++stopKeyReleases;
            if (!last) {
                key(QEvent::KeyPress, true);
                return;
            }
            repeat->stop();
            then();
        });
        repeat->start(40);
    }
    int stopKeyReleases = 0;
    // The page said that the run after STOP waits, before that run sent its first line.
    bool sawWaiting() const { return m_sawWaiting; }
    // Run afterMs from now: the run after STOP.
    void runAgain(int afterMs);
    void stopAndRunAgain(int runAfterMs)
    {
        pressStop();
        runAgain(runAfterMs);
    }
    // The device answers the first run's line at index so (by its place among the lines the
    // device receives from now on).
    void replyToRunLine(int index, const SimReply& reply)
    {
        arm->setReplyToLine(index + 1, reply);
        m_numbered << index;
    }
    // What the page showed since the run after STOP sent its first line.
    QString shownSinceSecondRun() const
    {
        const QString now = page.words(bench);
        return m_secondRunFirstLine && now.startsWith(m_wordsAtSecondRun)
            ? now.mid(m_wordsAtSecondRun.size())
            : now;
    }
    // A received line that the log holds.
    bool receivedLine(const QString& text) const
    {
        for (const WireLog::Event& e : log->events()) {
            if (e.type == SerialReceived && e.text == text)
                return true;
        }
        return false;
    }

private:
    void play();
    void checkWire();
    void findRuns();
    void judgeNotEnded();
    void judgeEarly();
    void judgeStop();
    void judgeRun();
    void judgeEnd();
    void judgeRefusal();
    // The refusal of the run's last line, armed when the line before it goes out.
    void refuseLastFromNow();

    bool m_struck = false;
    // The run after STOP: where the log stood at its Run, when Run was pressed, that it was.
    int m_secondRunFrom = -1;
    qint64 m_secondRunClick = -1;
    bool m_secondStarted = false;
    bool m_secondRunFirstLine = false;
    QString m_wordsAtSecondRun;
    QList<int> m_numbered; // run lines whose answer a case set by place
    std::unique_ptr<OnRunLine> m_strike;
    std::unique_ptr<OnRunLine> m_refuser;
    std::unique_ptr<QObject> m_secondWatch;
    // The page said it waits before the run after STOP sent its first line.
    bool m_sawWaiting = false;
    const int m_markerBound;

    // The runs found by place once they ended.
    int m_secondFrom = -1; // the event of the run after STOP's first line
    QStringList m_stale; // the stopped run's texts after STOP
    QList<int> m_staleEvents;
    QStringList m_afterRun; // run texts sent after the last whole run's lines
    QList<int> m_runEvents;
};

void ConvRow::runAgain(int afterMs)
{
    later(afterMs, [this] {
        m_secondRunFrom = log->mark();
        m_secondRunClick = log->now();
        m_secondWatch.reset(new QObject());
        QObject::connect(&g_QSerial, &QSerial::sigMessage, m_secondWatch.get(),
            [this](int type, const QString& text) {
                if (type != SerialSent || m_secondRunFirstLine || !lines.contains(text.trimmed()))
                    return;
                m_secondRunFirstLine = true;
                m_wordsAtSecondRun = page.words(bench);
            });
        // What the page shows while the run waits to start (a notice may go once it starts).
        auto* look = new QTimer(m_secondWatch.get());
        QObject::connect(look, &QTimer::timeout, m_secondWatch.get(), [this, look] {
            if (m_secondRunFirstLine) {
                look->stop();
                return;
            }
            m_sawWaiting = m_sawWaiting || page.words(bench).contains(OwedAnswers::stoppedWaitingText());
        });
        look->start(50);
        if (c.refuseLast)
            refuseLastFromNow();
        page.start(bench);
        m_secondStarted = true;
    });
}

void ConvRow::refuseLastFromNow()
{
    const QByteArray last = lines.last().toUtf8();
    const int delay = c.delayMs;
    SimDevice* device = arm;
    m_refuser.reset(new OnRunLine(lines, lines.size() - 2, [device, last, delay] {
        device->setReplies(last, { refusal(delay), ok(delay) });
    }));
}

void ConvRow::run()
{
    QVERIFY(bench.open());
    arm = bench.arm();
    if (c.beforeProbe)
        c.beforeProbe(*arm);
    // Identified as the window identifies a device on a port it opened.
    QByteArray identity;
    QVERIFY2(g_QSerial.probe(arm->portPath(), identity), identity.constData());
    // A probe whose first answer was slow asked again: the later answers are read before the
    // row begins, so that none of them passes for an answer of the row's. The device answers
    // in order, so they have been read once the answer to a status query came.
    auto reported = std::make_shared<bool>(false);
    const QMetaObject::Connection report = QObject::connect(&g_QSerial, &QSerial::sigMessage,
        [reported](int type, const QString& text) {
            *reported = *reported || (type == SerialReceived && OwedAnswers::isStatusReport(text));
        });
    QVERIFY(g_QSerial.send(QStringLiteral("?")));
    const bool probeAnswersRead = QTest::qWaitFor([&] { return *reported; }, WaitBoundMs);
    QObject::disconnect(report);
    QVERIFY2(probeAnswersRead, "the device did not answer a status query after the probe");
    arm->setAnswerTags(true);
    page.prepare(bench);
    if (QTest::currentTestFailed())
        return;
    lines = page.runLines(bench);
    trailing = page.trailing ? page.trailing(bench) : QStringList();
    // A run may send one text more than once (a drawing closes its outline where it began):
    // its lines are told apart by their place.
    QVERIFY2(lines.size() >= 4, qPrintable(lines.join('|')));
    QVERIFY(QTest::qWaitFor([] { return g_QSerial.owedAnswers().isClear(); }, WaitBoundMs));

    arm->setDefaultReply(ok(c.delayMs));
    arm->clearReceived();
    log.reset(new WireLog());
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
                        : e.type == SerialReceived ? "<"
                                                   : "-",
                    qPrintable(e.text));
        }
    } showOnFailure { *log };
    if (c.setUp)
        c.setUp(*this);
    if (QTest::currentTestFailed())
        return;

    play();
    if (QTest::currentTestFailed())
        return;
    checkWire();
    if (QTest::currentTestFailed())
        return;
    findRuns();
    if (QTest::currentTestFailed())
        return;
    if (c.end == ConversationEnd::None)
        judgeNotEnded();
    if (QTest::currentTestFailed())
        return;
    judgeEarly();
    if (QTest::currentTestFailed())
        return;
    if (c.stop)
        judgeStop();
    else if (c.end != ConversationEnd::None)
        judgeEnd();
    else
        judgeRun();
    if (QTest::currentTestFailed())
        return;
    if (c.refuseLast)
        judgeRefusal();
    if (QTest::currentTestFailed())
        return;
    if (c.verdict)
        c.verdict(*this);
    if (QTest::currentTestFailed())
        return;
    if (other) {
        g_QSerial.close();
        other.reset();
    }
    QVERIFY2(bench.closeWindow(), "the window did not close within the bound");
}

// Starts the run, lets the case strike, and waits until every run ended.
void ConvRow::play()
{
    if (c.strike) {
        const auto strike = c.strike;
        const int afterMs = c.strikeAfterMs;
        m_strike.reset(new OnRunLine(lines, c.strikeLine, [this, strike, afterMs] {
            later(afterMs, [this, strike] {
                m_struck = true;
                strike(*this);
            });
        }));
    }
    if (c.stop && !c.strike) {
        // STOP on an idle arm, then Run at once.
        if (c.idleStop)
            c.idleStop(*this);
        else
            stopAndRunAgain(10);
        QVERIFY(QTest::qWaitFor([&] { return m_secondStarted; }, WaitBoundMs));
    } else {
        if (c.refuseLast && !c.stop)
            refuseLastFromNow();
        page.start(bench);
    }
    QVERIFY2(QTest::qWaitFor([&] { return m_struck || !page.running(bench); }, WaitBoundMs),
        "the run did not reach the case's moment");
    if (c.stop)
        QVERIFY(QTest::qWaitFor([&] { return m_secondStarted; }, WaitBoundMs));
    QVERIFY2(
        QTest::qWaitFor([&] { return !page.running(bench); }, WaitBoundMs), "the run did not end");
    if (c.afterEnd)
        c.afterEnd(*this);
}

// Everything sent has reached the device, and the device numbers as the log does.
void ConvRow::checkWire()
{
    if (c.end != ConversationEnd::None)
        return;
    // The device may still be reading the last lines.
    QStringList got;
    QString differ;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            got = deviceLines(*arm);
            differ = log->alignWith(got);
            return differ.isEmpty();
        },
        WaitBoundMs));
    QVERIFY2(differ.isEmpty(), qPrintable(differ));
    // The lines whose answers the case set by place are the run lines it meant.
    for (int index : m_numbered)
        QVERIFY2(got.value(index) == lines.at(index),
            qPrintable(QStringLiteral("the device's line %1 is \"%2\", not the run's \"%3\"")
                           .arg(index + 1)
                           .arg(got.value(index), lines.at(index))));
}

// The runs' lines by place (a text may stand twice in a run, and a lift or closing line may
// repeat a run line's text): the run after STOP begins at the first sent line from which the
// run's lines follow whole; the run texts sent before it are the stopped run's.
void ConvRow::findRuns()
{
    if (c.stop) {
        QVERIFY(m_secondRunFrom >= 0);
        const QList<WireLog::Event>& events = log->events();
        QList<int> sentRun;
        for (int i = m_secondRunFrom; i < events.size(); ++i) {
            if (events.at(i).type == SerialSent && lines.contains(events.at(i).text))
                sentRun << i;
        }
        const auto textAt = [&](int k) { return events.at(sentRun.at(k)).text; };
        // The stopped run's lines after STOP wait for the answers before them too.
        for (int k = 0; k + lines.size() <= sentRun.size() && m_secondFrom < 0; ++k) {
            bool whole = true;
            for (int m = 0; m < lines.size() && whole; ++m)
                whole = textAt(k + m) == lines.at(m);
            if (whole) {
                m_secondFrom = sentRun.at(k);
                for (int m = k + lines.size(); m < sentRun.size(); ++m)
                    m_afterRun << textAt(m);
            } else {
                m_stale << textAt(k);
                m_staleEvents << sentRun.at(k);
            }
        }
        QStringList texts;
        for (int k = 0; k < sentRun.size(); ++k)
            texts << textAt(k);
        QVERIFY2(m_secondFrom >= 0,
            qPrintable(QStringLiteral("the run after STOP did not send its lines whole: ")
                + (texts.isEmpty() ? QStringLiteral("none sent") : texts.join('|'))
                + QStringLiteral(" (the run's lines: ") + lines.join('|') + QLatin1Char(')')));
    }
    m_runEvents = log->runEvents(lines, 0, m_secondFrom, trailing);
    if (m_secondFrom >= 0)
        m_runEvents += m_staleEvents + log->runEvents(lines, m_secondFrom, -1, trailing);
}

// Nothing ended the conversation: no run says that it did.
void ConvRow::judgeNotEnded()
{
    const QString words = page.words(bench);
    for (ConversationEnd end :
        { ConversationEnd::Opened, ConversationEnd::Closed, ConversationEnd::Lost,
            ConversationEnd::Reopened, ConversationEnd::PortChanged, ConversationEnd::Restarted })
        QVERIFY2(!words.contains(OwedAnswers::endedText(end)), qPrintable(words));
}

// No run line went out before an earlier line's answer came. The answers to the runs' lines
// must have come first (a silenced line's never does): such a line shows only then.
void ConvRow::judgeEarly()
{
    if (c.end == ConversationEnd::None)
        static_cast<void>(
            QTest::qWaitFor([&] { return log->answered(m_runEvents); }, 5 * c.delayMs + 1000));
    QStringList early = log->early(m_runEvents);
    if (c.aheadBeforeStop) {
        // By the line's number: the run after STOP sends the same texts as the one before.
        int firstAfterStop = 0;
        for (int i = m_secondRunFrom; i < log->events().size() && firstAfterStop == 0; ++i) {
            if (log->events().at(i).type == SerialSent)
                firstAfterStop = log->events().at(i).number;
        }
        QStringList afterStop;
        for (const QString& e : early) {
            const int number = e.section(QStringLiteral("(line "), 1).section(')', 0, 0).toInt();
            if (number >= firstAfterStop)
                afterStop << e;
        }
        early = afterStop;
    }
    QVERIFY2(early.isEmpty(), qPrintable(early.join('\n')));
}

// The run after STOP: whole, each line paired with its own answer, started at once. Of the
// stopped run, only its closing lines may follow STOP; after the new run, only the lines that
// end a whole run.
void ConvRow::judgeStop()
{
    for (const QString& line : m_stale)
        QVERIFY2(
            page.closing.contains(line) || trailing.contains(line), qPrintable(m_stale.join('|')));
    for (const QString& line : m_afterRun)
        QVERIFY2(trailing.contains(line), qPrintable(m_afterRun.join('|')));
    // The run after STOP starts at once, or once the stop's end is known (the answer to its
    // marker, which the arm gives once it ended a pause or homing under way) and the lines that
    // the stopped run still sent after STOP (a download's closing line, a drawing's pen lift)
    // have had their answers.
    const QList<WireLog::Event>& events = log->events();
    int stop = m_secondFrom;
    while (stop >= 0 && !(events.at(stop).type == SerialSent && holdsStop(events.at(stop).text)))
        --stop;
    qint64 from = m_secondRunClick;
    QString since = QStringLiteral("Run");
    for (int i = stop + 1; stop >= 0 && i < m_secondFrom; ++i) {
        const WireLog::Event& e = events.at(i);
        if (e.type != SerialSent)
            continue;
        for (int j = i + 1; j < m_secondFrom; ++j) {
            if (events.at(j).type == SerialReceived && events.at(j).number == e.number
                && events.at(j).ms > from) {
                from = events.at(j).ms;
                since = QStringLiteral("the answer to \"%1\"").arg(e.text);
            }
        }
    }
    const qint64 latency = events.at(m_secondFrom).ms - from;
    qInfo("%s: the run after STOP sent its first line %lld ms after %s", page.key, latency,
        qPrintable(since));
    // A marker not answered ends its wait at its bound.
    const int bound = c.markerBoundMs + RunAfterStopBoundMs;
    QVERIFY2(latency < bound,
        qPrintable(QStringLiteral("the run after STOP sent its first line %1 ms after %2")
                       .arg(latency)
                       .arg(since)));
    // A run that waits says so within about a second (a stopped run that still ends may have
    // taken the wait on itself before Run could be pressed).
    const bool waited = events.at(m_secondFrom).ms - m_secondRunClick > 1000;
    if ((c.waitShown || c.markerBoundMs > 0) && waited)
        QVERIFY2(m_sawWaiting,
            qPrintable(
                QStringLiteral("the page did not say that the run waits: ") + page.words(bench)));
}

// A run that nothing ended: every run line went out in order, each once every earlier line was
// answered.
void ConvRow::judgeRun()
{
    const QStringList sentRun = runLinesIn(log->sent(), lines);
    QCOMPARE(sentRun.mid(0, lines.size()).join('|'), lines.join('|'));
    for (const QString& line : sentRun.mid(lines.size()))
        QVERIFY2(trailing.contains(line), qPrintable(sentRun.join('|')));
}

// The run ended with its conversation and says why.
void ConvRow::judgeEnd()
{
    const QString words = page.words(bench);
    QVERIFY2(words.contains(OwedAnswers::endedText(c.end)), qPrintable(words));
    // Whatever of it would still go out has had its chance.
    QTest::qWait(200);
}

// The refusal answered the run's last line, and the page shows it as that line's.
void ConvRow::judgeRefusal()
{
    const QList<int> run = log->runEvents(lines, c.stop ? m_secondFrom : 0, -1);
    QVERIFY(run.size() == lines.size());
    const int last = log->events().at(run.last()).number;
    QStringList refusals;
    for (const WireLog::Event& e : log->events()) {
        if (e.type == SerialReceived && e.text.startsWith(Refusal))
            refusals << e.text;
    }
    QVERIFY2(refusals.contains(Refusal + QString::number(last)),
        qPrintable(QStringLiteral("the run's last line is line %1; the refusals: %2")
                       .arg(last)
                       .arg(refusals.join('|'))));
    const QString shown = page.refusedWords ? page.refusedWords(Refusal) : QString();
    // A page may show its refusal once the line's delivery is over (a message box).
    if (!shown.isEmpty())
        QVERIFY2(QTest::qWaitFor([&] { return page.words(bench).contains(shown); }, WaitBoundMs),
            qPrintable(page.words(bench)));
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

QString WireLog::alignWith(const QStringList& device)
{
    m_markers.clear();
    int d = 0;
    bool agree = true;
    for (Event& e : m_events) {
        if (e.type != SerialSent)
            continue;
        // One write may carry several lines: the event is numbered as its last one.
        for (const QString& line : e.text.split(QLatin1Char('\n'))) {
            const QString text = line.trimmed();
            while (d < device.size() && device.at(d) != text && isMarker(device, d))
                m_markers << ++d;
            if (d >= device.size() || device.at(d) != text) {
                agree = false;
                break;
            }
            if (isMarker(device, d))
                m_markers << d + 1;
            e.number = ++d;
        }
        if (!agree)
            break;
    }
    while (agree && d < device.size() && isMarker(device, d))
        m_markers << ++d;
    if (!agree || d != device.size())
        return QStringLiteral("the device received %1; the link reported %2")
            .arg(device.join('|'), sent().join('|'));
    m_sent = d;
    return QString();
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
        int stopped = 0; // answers up to this line's are a stopped run's
        for (int marker : m_markers) {
            if (marker < s.number)
                stopped = marker;
        }
        for (int j = i + 1; j < m_events.size(); ++j) {
            const Event& r = m_events.at(j);
            if (r.type == SerialReceived && r.number > stopped && r.number < s.number)
                faults << QStringLiteral("\"%1\" (line %2) went out before \"%3\" came")
                              .arg(s.text)
                              .arg(s.number)
                              .arg(r.text);
        }
    }
    return faults;
}

namespace {

ConvCase midRunCase(const QString& name, int delayMs)
{
    ConvCase c;
    c.name = name;
    c.delayMs = delayMs;
    return c;
}

// STOP strikeAfterMs after the run line at index went out, Run runAfterMs after STOP.
ConvCase stopCase(
    const QString& name, int delayMs, int strikeLine, int strikeAfterMs, int runAfterMs = 10)
{
    ConvCase c = midRunCase(name, delayMs);
    c.stop = true;
    c.strikeLine = strikeLine;
    c.strikeAfterMs = strikeAfterMs;
    c.strike = [runAfterMs](ConvRow& row) { row.stopAndRunAgain(runAfterMs); };
    return c;
}

ConvCase endCase(const QString& name, ConversationEnd end)
{
    ConvCase c = midRunCase(name, 80);
    c.end = end;
    c.strikeLine = 1;
    c.strikeAfterMs = 30;
    return c;
}

// The stopped run's 2nd line refused while the refusal is on its way at STOP.
ConvCase refusalAtStop(int delayMs)
{
    ConvCase c
        = stopCase(QStringLiteral("refusal in flight at STOP, answers %1 ms late").arg(delayMs),
            delayMs, 1, 20);
    c.setUp = [delayMs](ConvRow& row) { row.replyToRunLine(1, refusal(delayMs)); };
    // The stopped run's refusal is not the new run's failure.
    c.verdict = [](ConvRow& row) {
        const QString shown = row.shownSinceSecondRun();
        QVERIFY2(!shown.contains(QLatin1String("error:22")), qPrintable(shown));
    };
    return c;
}

// The stopped run's 3rd line answered long after STOP, as homing answers once the arm is home
// and a dwell when it ends; the run after STOP's last line refused.
ConvCase lateAnswerAfterStop(bool stopAnswered)
{
    ConvCase c = stopCase(QStringLiteral("answer 6 s late after STOP, %1, last line refused")
                              .arg(stopAnswered ? "STOP answered" : "STOP not answered"),
        80, 2, 500, 50);
    c.refuseLast = true;
    c.setUp = [stopAnswered](ConvRow& row) {
        row.replyToRunLine(2, ok(6000));
        // The device reads STOP once that answer is out, and answers it in turn.
        if (!stopAnswered)
            row.arm->setReply("%", SimReply::silence());
    };
    return c;
}

// A run line never answered, STOP, and STOP's own answer late.
ConvCase stopAnsweredLate(int stopDelayMs)
{
    ConvCase c = stopCase(
        QStringLiteral("missing ok then STOP answered %1 ms late").arg(stopDelayMs), 80, 2, 300);
    c.setUp = [stopDelayMs](ConvRow& row) {
        row.replyToRunLine(2, SimReply::silence());
        row.arm->setReply("%", ok(stopDelayMs));
    };
    return c;
}

// Another sender's read answered mid-run with a value, late enough that the run's next line
// is out before it comes.
ConvCase valueMidRun(const QString& name, const QString& read, const QByteArray& value)
{
    ConvCase c = midRunCase(name, 200);
    c.setUp = [read, value](ConvRow& row) {
        row.arm->setReply(read.toUtf8(), SimReply::lines({ value }, row.c.delayMs));
    };
    c.strikeLine = 1;
    c.strikeAfterMs = 50;
    c.strike = [read](ConvRow&) { g_QSerial.send(read); };
    c.verdict = [read, value](ConvRow& row) {
        QVERIFY(row.log->sent().contains(read));
        QVERIFY2(row.receivedLine(QString::fromUtf8(value)), "the read was not answered");
    };
    return c;
}

// The arm carries out a dwell (the stopped run's 3rd line) or homing at STOP: it reads no
// other line until it is over but "%", which drops what it has not taken; that line's answer
// comes when it is over, then the marker's.
void armInPause(ConvRow& row)
{
    row.arm->setRealtimeStop(true);
    row.replyToRunLine(2, ok(PauseMs));
}

void armHoming(ConvRow& row)
{
    row.arm->setRealtimeStop(true);
    row.arm->setReply("$h", ok(PauseMs));
    // Homing has begun once its dwell is answered: the arm takes the homing line at once.
    row.arm->setReply("G4 P0.1", ok(0));
    g_QSerial.send(QStringLiteral("$h"));
    QVERIFY(row.arm->waitForLines(3, WaitBoundMs));
    QVERIFY(QTest::qWaitFor([] { return g_QSerial.owedAnswers().owed() == 2; }, WaitBoundMs));
}

void stopTwice(ConvRow& row)
{
    row.pressStop();
    row.later(150, [&row] { row.stopAndRunAgain(10); });
}

// A run after STOP that waits says so once it has waited WaitNoticeMs, counted from when the
// page's run began to wait: on a loaded machine long after Run (an interpreter starts first).
// A held STOP leaves little of the pause or homing to wait for, so from Run on the arm holds its
// answers (the pause's or homing's, the marker's) until the page said that the run waits, or
// until this bound when it never does: the run waits for what it was told, and a page that says
// nothing still starts its run over a second after Run, which the row judges.
constexpr int UntoldWaitMs = 10000;

void stopHeld(ConvRow& row)
{
    row.holdStop(1400, [&row] {
        row.arm->holdAnswers(true);
        row.runAgain(10);
        auto* watch = new QTimer(&row.scope);
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        QObject::connect(watch, &QTimer::timeout, &row.scope, [&row, watch, since] {
            if (!row.sawWaiting() && since->elapsed() < UntoldWaitMs)
                return;
            watch->stop();
            // Answers that come due from now on wait behind the held ones.
            row.arm->holdAnswers(false);
            row.arm->releaseHeld();
        });
        watch->start(5);
    });
}

// A held STOP sends "%" for every repeat the window got, and one marker once the burst is
// over.
void oneMarkerForTheBurst(ConvRow& row)
{
    const QStringList got = deviceLines(*row.arm);
    QVERIFY(row.stopKeyReleases > 1);
    QVERIFY2(got.count(QStringLiteral("%")) == row.stopKeyReleases,
        qPrintable(QStringLiteral("%1 key releases: %2")
                       .arg(row.stopKeyReleases)
                       .arg(got.join('|'))));
    QCOMPARE(got.count(Marker), 1);
}

ConvCase pauseCase(const QString& name, std::function<void(ConvRow&)> stop)
{
    ConvCase c = stopCase(name, 80, 2, 300);
    c.waitShown = true;
    c.setUp = armInPause;
    c.strike = stop;
    return c;
}

ConvCase homingCase(const QString& name, std::function<void(ConvRow&)> stop)
{
    ConvCase c = midRunCase(name, 80);
    c.stop = true;
    c.waitShown = true;
    c.idleStop = [stop](ConvRow& row) {
        armHoming(row);
        if (!QTest::currentTestFailed())
            stop(row);
    };
    return c;
}

// The marker's answer as the device gives it, set before the window's probe; probeAnswer: the
// probe's, when the device answered the window's "$v" otherwise than its marker.
ConvCase markerAnswerCase(
    const QString& name, const QByteArray& answer, const QByteArray& probeAnswer = QByteArray())
{
    ConvCase c = stopCase(name, 80, 1, 20);
    const QByteArray first = probeAnswer.isEmpty() ? answer : probeAnswer;
    c.beforeProbe
        = [first](SimDevice& device) { device.setReply("$v", SimReply::raw({ first })); };
    if (!probeAnswer.isEmpty())
        c.setUp = [answer](ConvRow& row) { row.arm->setReply("$v", SimReply::raw({ answer })); };
    return c;
}

// Lets the arm's held answers go once the link has read the device's answer tagged number:
// when the turn of the link's clock that this reading armed is over (a link that took what it
// read for the end of a stop has let the run's line go by then), long before that clock can
// close a quiet window. The link's own thread writes them, so a loaded machine cannot put them
// past that window, as it can an answer timed by a delay.
void releaseOnceRead(ConvRow& row, int number)
{
    auto read = std::make_shared<bool>(false);
    QObject::connect(&g_QSerial, &QSerial::sigMessage, &row.scope,
        [&row, number, read](int type, const QString& text) {
            if (type != SerialReceived || *read || SimDevice::answerTag(text) != number)
                return;
            *read = true;
            // Posted from the delivery, then a timer: behind the clock's turn, which the link
            // armed after the delivery.
            QMetaObject::invokeMethod(
                &row.scope, [&row] { row.later(0, [&row] { row.arm->releaseHeld(); }); },
                Qt::QueuedConnection);
        });
}

// STOP on an idle arm, and again once its marker is on the wire, before the arm answers it:
// both markers are answered, the first one's answer ends the wait, the second one's comes in
// the window behind it. The arm holds its answers and lets them go in its order: the first
// stop's at once, as an idle arm answers; the first marker's and the second stop's once the
// second marker has reached it (so that the link awaits that marker when they come); the second
// marker's once the link has read those (releaseOnceRead). Watched by a timer, not waited for:
// a page whose run is a nested loop runs it inside Run's click.
void stopAgainBehindTheMarker(ConvRow& row)
{
    auto again = std::make_shared<bool>(false);
    QObject::connect(&g_QSerial, &QSerial::sigMessage, &row.scope,
        [&row, again](int type, const QString& text) {
            if (type != SerialSent || text.trimmed() != Marker || *again)
                return;
            *again = true;
            row.stopAndRunAgain(10);
        });
    row.arm->holdAnswers(true);
    auto* watch = new QTimer(&row.scope);
    auto stopAnswered = std::make_shared<bool>(false);
    QObject::connect(watch, &QTimer::timeout, &row.scope, [&row, watch, stopAnswered] {
        const int held = row.arm->heldAnswers().size();
        if (!*stopAnswered) {
            *stopAnswered = held > 0 && row.arm->releaseHeld(1);
            return;
        }
        const QStringList got = deviceLines(*row.arm);
        if (got.count(Marker) < 2 || held < 3)
            return;
        watch->stop();
        // The run's lines are answered as usual, behind the second marker.
        row.arm->holdAnswers(false);
        // The second stop's answer, by its tag: its place among the lines the device received.
        releaseOnceRead(row, got.lastIndexOf(QStringLiteral("%")) + 1);
        row.arm->releaseHeld(2);
    });
    watch->start(5);
    row.pressStop();
}

// How the link's thread is held on the marker's tag: busy (no event handled), or handling its
// events in a wait of its own inside the tag's delivery.
enum class HeldOnTag { Busy, HandlingEvents };

// From STOP on, the arm holds its answers and lets them go up to its marker's tag; the tag's
// delivery lets the marker's "ok" go and holds the link's thread until that "ok" is in the port
// and the stop's quiet window after the tag is over, as a busy machine holds it. The device
// writes the "ok" before the hold and the hold waits for it to be readable, so no load can
// change which comes first.
void holdLinkOnTheTag(ConvRow& row, HeldOnTag how)
{
    row.arm->holdAnswers(true);
    auto marked = std::make_shared<bool>(false);
    auto held = std::make_shared<bool>(false);
    QObject::connect(&g_QSerial, &QSerial::sigMessage, &row.scope,
        [&row, how, marked, held](int type, const QString& text) {
            if (type == SerialSent && g_QSerial.isEchoingMarker())
                *marked = true;
            if (type != SerialReceived || !*marked || *held || !OwedAnswers::isModelTagLine(text))
                return;
            *held = true;
            QVERIFY2(row.arm->releaseHeld(), "the marker's ok was not held");
            auto* port = g_QSerial.findChild<QSerialPort*>();
            QVERIFY(port);
            pollfd fd {};
            fd.fd = int(port->handle());
            fd.events = POLLIN;
            QVERIFY2(::poll(&fd, 1, WaitBoundMs) == 1, "the marker's ok did not reach the port");
            const int holdMs = OwedAnswers::settleQuietMs() + 200;
            if (how == HeldOnTag::Busy)
                QThread::msleep(ulong(holdMs));
            else
                QTest::qWait(holdMs);
        });
    auto* watch = new QTimer(&row.scope);
    QObject::connect(watch, &QTimer::timeout, &row.scope, [&row, watch] {
        const QList<QByteArray> held = row.arm->heldAnswers();
        if (held.size() < 2
            || !OwedAnswers::isModelTagLine(QString::fromUtf8(held.at(held.size() - 2))))
            return;
        watch->stop();
        // The run's answers go as usual, behind the marker's "ok".
        row.arm->holdAnswers(false);
        row.arm->releaseHeld(held.size() - 1);
    });
    watch->start(5);
}

// STOP mid-run on an arm that answers its marker with its tag and then "ok", the link's thread
// held on the tag: the "ok" already in the port ends the stop, and the run after STOP's lines
// each pair with their own answers.
ConvCase heldOnTagCase(const QString& name, HeldOnTag how)
{
    ConvCase c = stopCase(name, 80, 1, 20);
    c.setUp = [](ConvRow& row) {
        row.arm->setReply("$v", SimReply::raw({ "Kelvary,V1.2.0\r\n", "ok\r\n" }));
    };
    c.strike = [how](ConvRow& row) {
        holdLinkOnTheTag(row, how);
        row.stopAndRunAgain(10);
    };
    return c;
}

ConvCase noisyBannerCase(const QString& name, const QByteArray& noise)
{
    ConvCase c = endCase(name, ConversationEnd::Restarted);
    c.strike = [noise](ConvRow& row) { row.arm->write(noise + "ROVANA Robot V1.2\r\n"); };
    return c;
}

QList<ConvCase> makeCases()
{
    QList<ConvCase> cases;

    ConvCase foreign = midRunCase(QStringLiteral("foreign line mid-run, last line refused"), 300);
    foreign.refuseLast = true;
    foreign.strikeLine = 1;
    foreign.strikeAfterMs = 100;
    foreign.strike = [](ConvRow&) { g_QSerial.send(Jog); };
    foreign.verdict = [](ConvRow& row) { QVERIFY(row.log->sent().contains(Jog)); };
    cases << foreign;

    cases << stopCase(QStringLiteral("answer in flight at STOP"), 80, 1, 20);
    cases << stopCase(QStringLiteral("STOP answered"), 80, -1, 0);
    cases.last().strike = nullptr;
    ConvCase silent = stopCase(QStringLiteral("STOP not answered"), 80, -1, 0);
    silent.strike = nullptr;
    silent.setUp = [](ConvRow& row) { row.arm->setReply("%", SimReply::silence()); };
    cases << silent;

    // One line ahead before STOP is what order pairing makes of a stray "ok"; after it, every
    // line pairs with its own answer again.
    ConvCase stray = stopCase(QStringLiteral("stray ok then STOP"), 200, 1, 50);
    stray.aheadBeforeStop = true;
    stray.strike = [](ConvRow& row) {
        row.arm->write("ok\r\n");
        row.later(400, [&row] { row.stopAndRunAgain(10); });
    };
    cases << stray;

    ConvCase missing = stopCase(QStringLiteral("missing ok then STOP"), 80, 2, 300);
    missing.setUp = [](ConvRow& row) { row.replyToRunLine(2, SimReply::silence()); };
    cases << missing;

    cases << refusalAtStop(80) << refusalAtStop(250);
    cases << lateAnswerAfterStop(false) << lateAnswerAfterStop(true);
    cases << stopAnsweredLate(700) << stopAnsweredLate(1000);

    // A box setting read back mid-run whose value holds the start-up banner's words.
    ConvCase name = valueMidRun(QStringLiteral("reply holding the banner's words mid-run"),
        QStringLiteral("o161?"), "o161=Rovana Robot lab");
    const auto readBack = name.verdict;
    name.verdict = [readBack](ConvRow& row) {
        readBack(row);
        const QString words = row.page.words(row.bench);
        QVERIFY2(
            !words.contains(OwedAnswers::endedText(ConversationEnd::Restarted)), qPrintable(words));
    };
    cases << name;
    // The box's file list read mid-run: a value that holds "ok" is no answer.
    ConvCase list
        = valueMidRun(QStringLiteral("reply holding ok in a value mid-run, last line refused"),
            QStringLiteral("o110"), "o110=/smoke.gcode,/Tokyo.gcode");
    list.refuseLast = true;
    cases << list;

    ConvCase changed
        = endCase(QStringLiteral("port changed mid-run"), ConversationEnd::PortChanged);
    changed.setUp = [](ConvRow& row) {
        row.other.reset(new SimDevice());
        QVERIFY2(row.other->start(), qPrintable(row.other->errorString()));
        row.other->setAnswerTags(true);
        qputenv("ROVANA_EXTRA_PORTS",
            (row.arm->portPath() + QLatin1Char(';') + row.other->portPath()).toUtf8());
    };
    changed.strike = [](ConvRow& row) { g_QSerial.open(row.other->portPath(), 115200); };
    // Nothing of the run reached the device of the next conversation.
    changed.verdict = [](ConvRow& row) {
        const QStringList next = deviceLines(*row.other);
        QVERIFY2(runLinesIn(next, row.lines).isEmpty(), qPrintable(next.join('|')));
    };
    cases << changed;

    ConvCase banner = endCase(QStringLiteral("banner mid-run"), ConversationEnd::Restarted);
    banner.strike = [](ConvRow& row) {
        row.arm->write("ROVANA Robot V1.2\r\n");
        // An unrelated answer later must not wake the ended run.
        row.later(1500, [&row] { row.arm->write("ok\r\n"); });
    };
    banner.afterEnd = [](ConvRow&) { QTest::qWait(1700); };
    // The same device: the lines before the restart and none after its banner came.
    banner.verdict = [](ConvRow& row) {
        const QStringList got = runLinesIn(deviceLines(*row.arm), row.lines);
        QVERIFY2(got == row.lines.mid(0, got.size()), qPrintable(got.join('|')));
        const QList<WireLog::Event>& events = row.log->events();
        int at = -1;
        for (int i = 0; i < events.size() && at < 0; ++i) {
            if (events.at(i).type == SerialReceived
                && events.at(i).text.startsWith(QLatin1String("ROVANA Robot")))
                at = i;
        }
        QVERIFY(at >= 0);
        for (int i = at + 1; i < events.size(); ++i) {
            const WireLog::Event& e = events.at(i);
            QVERIFY2(e.type != SerialSent || !row.lines.contains(e.text), qPrintable(e.text));
        }
    };
    cases << banner;

    // STOP however it comes, while the arm is in a pause line or homing.
    cases << pauseCase(QStringLiteral("STOP twice during a pause"), stopTwice);
    ConvCase heldPause = pauseCase(QStringLiteral("STOP held during a pause"), stopHeld);
    heldPause.verdict = oneMarkerForTheBurst;
    cases << heldPause;
    cases << homingCase(QStringLiteral("STOP twice during homing"), stopTwice);
    ConvCase heldHoming = homingCase(QStringLiteral("STOP held during homing"), stopHeld);
    heldHoming.verdict = oneMarkerForTheBurst;
    cases << heldHoming;

    // A device that answers its marker otherwise than the window's probe expects.
    ConvCase ignored = stopCase(QStringLiteral("marker not answered"), 80, 1, 20);
    ignored.setUp = [](ConvRow& row) { row.arm->setReply("$v", SimReply::silence()); };
    ignored.markerBoundMs = 2000;
    cases << ignored;
    ConvCase refused = stopCase(QStringLiteral("marker refused"), 80, 1, 20);
    refused.setUp = [](ConvRow& row) {
        row.arm->setReply("$v", SimReply::lines({ "error:8 #?" }, row.c.delayMs));
    };
    cases << refused;
    cases << markerAnswerCase(
        QStringLiteral("marker answered ok first"), "ok\r\nKelvary,V1.2.0\r\n");
    // The order of the probe's answer decides nothing: the marker's tag ends the wait either way.
    cases << markerAnswerCase(QStringLiteral("marker answered ok first, the probe tag first"),
        "ok\r\nKelvary,V1.2.0\r\n", "Kelvary,V1.2.0\r\nok\r\n");
    cases << markerAnswerCase(QStringLiteral("marker answered tag first, the probe ok first"),
        "Kelvary,V1.2.0\r\nok\r\n", "ok\r\nKelvary,V1.2.0\r\n");
    // The device answered one "$v" twice before the run: nothing it learned from that decides
    // how the marker's answer ends.
    ConvCase twice = stopCase(QStringLiteral("identification answered twice before STOP"), 80, 1, 20);
    twice.setUp = [](ConvRow& row) {
        const SimReply once = SimReply::lines({ "Kelvary,V1.2.0", "ok" });
        row.arm->setReplies("$v", { SimReply::lines({ "Kelvary,V1.2.0", "ok", "Kelvary,V1.2.0", "ok" }), once });
        // Both "ok"s of this "$v", told by the number the device gives its answers: an answer
        // to another line is none of them, whenever it comes.
        const int number = row.arm->receivedLines().size() + 1;
        QVERIFY(g_QSerial.send(Marker));
        int oks = 0;
        const bool both = QTest::qWaitFor(
            [&row, number, &oks] {
                oks = 0;
                for (const WireLog::Event& e : row.log->events())
                    oks += e.type == SerialReceived && OwedAnswers::isOk(e.text)
                            && e.number == number
                        ? 1
                        : 0;
                return oks >= 2;
            },
            WaitBoundMs);
        QStringList received;
        for (const WireLog::Event& e : row.log->events()) {
            if (e.type == SerialReceived)
                received << e.text;
        }
        QVERIFY2(both,
            qPrintable(QStringLiteral("%1 of the two \"ok\" of \"$v\" (line %2) came; the link read %3")
                           .arg(oks)
                           .arg(number)
                           .arg(received.join('|'))));
    };
    cases << twice;
    // Reports holding an error word while the marker is awaited, during a pause: no refusal of
    // the marker, whose answer comes after the pause's.
    cases << pauseCase(QStringLiteral("alarm reports while the marker is awaited"),
        [](ConvRow& row) {
            row.stopAndRunAgain(10);
            // Apart, so that the second comes while the marker asked for again is awaited.
            row.later(300, [&row] { row.arm->write("Soft limit triggered\r\n"); });
            row.later(600, [&row] { row.arm->write("ALARM: limit triggered\r\n"); });
        });
    // An error reply while the marker is awaited (a dropped line's or the marker's), and the
    // pause's answer more than a quiet window after it: the marker goes again, and the run
    // after STOP starts once the arm answered it.
    cases << pauseCase(QStringLiteral("error reply, then the pause's answer 2 s later"),
        [](ConvRow& row) {
            row.stopAndRunAgain(10);
            row.later(300, [&row] { row.arm->write("error:9\r\n"); });
        });
    ConvCase twiceIdle = stopCase(QStringLiteral("STOP again behind the marker, both answered"), 80, -1, 0);
    twiceIdle.strike = nullptr;
    twiceIdle.idleStop = stopAgainBehindTheMarker;
    twiceIdle.verdict = [](ConvRow& row) {
        QCOMPARE(deviceLines(*row.arm).count(Marker), 2);
        int tags = 0;
        for (const WireLog::Event& e : row.log->events())
            tags += e.type == SerialReceived && OwedAnswers::isModelTagLine(e.text) ? 1 : 0;
        QCOMPARE(tags, 2);
    };
    cases << twiceIdle;
    // Its line feed alone, so that the device's tag stands before the "ok" that ends it.
    cases << markerAnswerCase(
        QStringLiteral("marker answered on one line"), "Kelvary,V1.2.0 #? ok\n");

    cases << heldOnTagCase(
        QStringLiteral("marker's ok in the port while the link is busy on its tag"),
        HeldOnTag::Busy);
    cases << heldOnTagCase(
        QStringLiteral("marker's ok in the port while the link handles events on its tag"),
        HeldOnTag::HandlingEvents);

    cases << noisyBannerCase(QStringLiteral("banner behind 0xFF"), QByteArray("\xff"));
    cases << noisyBannerCase(QStringLiteral("banner behind NUL"), QByteArray(1, '\0'));

    ConvCase lost = endCase(QStringLiteral("device lost and back"), ConversationEnd::Lost);
    lost.strike = [](ConvRow& row) {
        SimReply gone;
        gone.hangUp = true;
        row.arm->send(gone);
        // Back at the same port: the program opens it again.
        row.later(600, [&row] {
            QVERIFY(!g_QSerial.isOpen());
            QVERIFY(row.arm->start());
            row.arm->clearReceived();
            row.arm->setAnswerTags(true);
            QVERIFY(g_QSerial.open(row.arm->portPath(), 115200));
            row.reconnected = true;
        });
    };
    lost.afterEnd = [](ConvRow& row) {
        QVERIFY(QTest::qWaitFor([&row] { return row.reconnected; }, WaitBoundMs));
    };
    // Nothing of the run reached the device once it was back.
    lost.verdict = [](ConvRow& row) {
        const QStringList next = deviceLines(*row.arm);
        QVERIFY2(runLinesIn(next, row.lines).isEmpty(), qPrintable(next.join('|')));
    };
    cases << lost;
    return cases;
}

} // namespace

const QList<ConvCase>& conversationCases()
{
    static const QList<ConvCase> cases = makeCases();
    return cases;
}

void addConversationRows(const ConvPage& page)
{
    const QList<ConvCase>& cases = conversationCases();
    for (int i = 0; i < cases.size(); ++i) {
        if (!page.stoppable && cases.at(i).stop)
            continue;
        QTest::newRow(qPrintable(QStringLiteral("%1 x %2").arg(page.key, cases.at(i).name))) << i;
    }
}

void runConversationCase(FaultBench& bench, const ConvPage& page, int caseIndex)
{
    ConvRow row(bench, page, conversationCases().at(caseIndex));
    row.run();
}
