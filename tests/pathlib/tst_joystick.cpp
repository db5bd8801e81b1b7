/*
 * Feeds the joystick reader and its polling thread from a fake provider, so no device is needed.
 * Installing a provider looks the functions up at once; the poller then calls the fakes from its
 * own thread, where they take canned answers from a queue and count their calls. A poller test
 * therefore prepares the provider and the queue first, starts the thread, and reads the bare
 * counters only after the thread has ended. Decoding is also tested alone, by filling the reading
 * by hand.
 */
#include "pathlib/joy_thread.h"
#include "pathlib/joystickapi.h"

#include <QMutex>
#include <QSignalSpy>
#include <QtTest>
#include <cstring>
#include <deque>

namespace {
// Canned answers of the fake interface, taken in turn; the last one repeats.
struct Canned {
    joyinfoex_tag record;
    quint32 result;
};
// Guards the queue and the counters below, which the poller's thread changes while the test thread
// fills or watches them.
QMutex g_mutex;
std::deque<Canned> g_canned;
int g_reads = 0;
int g_probes = 0;
quint32 g_requestedSize = 0;
quint32 g_requestedFlags = 0;

// Size and flags are noted first, because the record then overwrites the whole structure, dwSize
// included. A failing canned answer fills it too, so a test can tell a reading that was merely
// replaced from one that was decoded.
quint32 fakeGetPosEx(quint32 joystick, joyinfoex_tag* info)
{
    QMutexLocker lock(&g_mutex);
    ++g_reads;
    g_requestedSize = info->dwSize;
    g_requestedFlags = info->dwFlags;
    if (joystick != 0 || g_canned.empty())
        return 167; // no such joystick
    const Canned c = g_canned.front();
    // The last answer stays queued: with four answers, read 5 and later get the fourth again,
    // however long the poller runs.
    if (g_canned.size() > 1)
        g_canned.pop_front();
    *info = c.record;
    return c.result;
}

quint32 fakeGetDevCaps(quintptr joystick, void*, quint32 size)
{
    QMutexLocker lock(&g_mutex);
    ++g_probes;
    return joystick == 0 && size == 728 ? 0 : 165;
}

// Keeps the names in the order they are asked for and hands out the two fakes; other names get
// null. withPosEx has to be changed before the provider is installed, since that is when the names
// are resolved.
class FakeProvider : public JoystickProvider
{
public:
    bool withPosEx = true;
    QStringList asked;
    QFunctionPointer resolve(const char* name) override
    {
        asked << name;
        if (withPosEx && std::strcmp(name, "joyGetPosEx") == 0)
            return reinterpret_cast<QFunctionPointer>(&fakeGetPosEx);
        if (std::strcmp(name, "joyGetDevCapsW") == 0)
            return reinterpret_cast<QFunctionPointer>(&fakeGetDevCaps);
        return nullptr;
    }
};

// The axes get consecutive values, so a field taken from the wrong place shows: x = 100 gives 101
// for y up to 105 for v.
joyinfoex_tag record(quint32 x, quint32 buttons, quint32 pov)
{
    joyinfoex_tag r;
    r.dwXpos = x;
    r.dwYpos = x + 1;
    r.dwZpos = x + 2;
    r.dwRpos = x + 3;
    r.dwUpos = x + 4;
    r.dwVpos = x + 5;
    r.dwButtons = buttons;
    r.dwPOV = pov;
    return r;
}

int reads()
{
    QMutexLocker lock(&g_mutex);
    return g_reads;
}

// Starts a test's count from zero. The noted size and flags are kept until the next read replaces
// them.
void reset(std::deque<Canned> canned)
{
    QMutexLocker lock(&g_mutex);
    g_canned = std::move(canned);
    g_reads = g_probes = 0;
}

bool allEmpty(const JoystickFunctions& f)
{
    return !f.joySetCapture && !f.joyReleaseCapture && !f.joyGetPosEx && !f.joyGetPos
        && !f.joyGetThreshold && !f.joyGetDevCapsW && !f.joyGetNumDevs;
}
}

class TestJoystick : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void decodeButtonsAndAxes();
    void decodePointOfView_data();
    void decodePointOfView();
    void defaultProviderResolvesNothing();
    void pollerEmitsOnlySuccessfulReads();
    void pollerStopsOnRequestWithinAPass();
    void pollerRefusesToRunWithoutGetPosEx();
};

// Qt Test runs this after each test function, even one left early by a failed check, so the next
// test does not start with this one's provider.
void TestJoystick::cleanup()
{
    setJoystickProvider(nullptr);
}

void TestJoystick::decodeButtonsAndAxes()
{
    Joy_Thread joy;
    QVERIFY(!joy.button1 && !joy.povUp && joy.x == 0 && joy.z == 0);
    // 0x81 has bits 0 and 7 set, which are buttons 1 and 8.
    joy.reading = record(100, 0x81, 65535);
    joy.decode();
    const bool expected[8] = { true, false, false, false, false, false, false, true };
    const bool buttons[8] = { joy.button1, joy.button2, joy.button3, joy.button4, joy.button5,
        joy.button6, joy.button7, joy.button8 };
    for (int i = 0; i < 8; ++i)
        QVERIFY2(buttons[i] == expected[i], qPrintable(QString("button%1").arg(i + 1)));
    // x, y, u, r, z from their own fields.
    QCOMPARE(joy.x, 100);
    QCOMPARE(joy.y, 101);
    QCOMPARE(joy.z, 102);
    QCOMPARE(joy.r, 103);
    QCOMPARE(joy.u, 104);

    // Every bit set: all buttons, axes -1, a hat value that is no direction.
    joy.povUp = joy.povLeft = true;
    // The two flags set just above prove that an unknown hat value clears them instead of leaving
    // them alone.
    std::memset(static_cast<void*>(&joy.reading), 0xFF, sizeof joy.reading);
    joy.decode();
    QVERIFY(joy.button1 && joy.button2 && joy.button3 && joy.button4 && joy.button5
        && joy.button6 && joy.button7 && joy.button8);
    QCOMPARE(joy.x, -1);
    QCOMPARE(joy.u, -1);
    QVERIFY(!joy.povUp && !joy.povDown && !joy.povLeft && !joy.povRight);

    joy.reading.dwButtons = 0x100; // beyond button 8
    joy.decode();
    QVERIFY(!joy.button1 && !joy.button8);
}

// Hat angles are hundredths of a degree clockwise from forward, so 4500 is 45 degrees. The values
// of a row go through one reader in turn, which lets a row show what survives from the value
// before.
void TestJoystick::decodePointOfView_data()
{
    QTest::addColumn<QList<quint32>>("povs");
    QTest::addColumn<QString>("flags"); // u d l r
    QTest::newRow("forward") << QList<quint32> { 0 } << "u...";
    QTest::newRow("forward right") << QList<quint32> { 4500 } << "u..r";
    QTest::newRow("right") << QList<quint32> { 9000 } << "...r";
    QTest::newRow("back right") << QList<quint32> { 13500 } << ".d.r";
    QTest::newRow("back") << QList<quint32> { 18000 } << ".d..";
    QTest::newRow("back left") << QList<quint32> { 22500 } << ".dl.";
    QTest::newRow("left") << QList<quint32> { 27000 } << "..l.";
    QTest::newRow("forward left") << QList<quint32> { 31500 } << "u.l.";
    // A listed value leaves the flags it does not name.
    QTest::newRow("forward then forward right") << QList<quint32> { 0, 4500 } << "u..r";
    // 9000 sets the right flag and leaves the down flag of 18000, so this ends like "back right",
    // unlike 9000 alone.
    QTest::newRow("back then right") << QList<quint32> { 18000, 9000 } << ".d.r";
    QTest::newRow("then centred") << QList<quint32> { 0, 4500, 65535 } << "....";
    QTest::newRow("unlisted angle") << QList<quint32> { 27000, 4501 } << "....";
}

void TestJoystick::decodePointOfView()
{
    QFETCH(QList<quint32>, povs);
    QFETCH(QString, flags);
    Joy_Thread joy;
    for (quint32 pov : povs) {
        joy.reading.dwPOV = pov;
        joy.decode();
    }
    QString seen;
    seen += joy.povUp ? 'u' : '.';
    seen += joy.povDown ? 'd' : '.';
    seen += joy.povLeft ? 'l' : '.';
    seen += joy.povRight ? 'r' : '.';
    QCOMPARE(seen, flags);
}

void TestJoystick::defaultProviderResolvesNothing()
{
    // The look-up made before main, through the default provider.
    QVERIFY(allEmpty(joystickFunctions()));
    // Without a function the read fails, yet the structure comes back with its size filled in.
    const auto [reading, ok] = readJoystick();
    QVERIFY(!ok);
    QCOMPARE(reading.dwSize, 52u);
    probeJoystick(); // nothing to call, nothing called

    FakeProvider fake;
    setJoystickProvider(&fake);
    QCOMPARE(fake.asked,
        QStringList({ "joySetCapture", "joyReleaseCapture", "joyGetPosEx", "joyGetPos",
            "joyGetThreshold", "joyGetDevCapsW", "joyGetNumDevs" }));
    QVERIFY(joystickFunctions().joyGetPosEx && joystickFunctions().joyGetDevCapsW);
    setJoystickProvider(nullptr);
    QVERIFY(allEmpty(joystickFunctions()));

    Joy_Thread joy;
    QSignalSpy rows(&joy, &Joy_Thread::JoySignal_row);
    // Nobody asks this thread to stop; with no function to call it has to end by itself.
    joy.start();
    QVERIFY(joy.wait(5000));
    QCOMPARE(rows.count(), 0);
}

void TestJoystick::pollerEmitsOnlySuccessfulReads()
{
    FakeProvider fake;
    setJoystickProvider(&fake);
    reset({ { record(1, 0x1, 0), 0 }, { record(2, 0x2, 9000), 6 }, { record(3, 0x4, 18000), 0 },
        { record(4, 0x8, 27000), 167 } });
    Joy_Thread joy;
    QSignalSpy rows(&joy, &Joy_Thread::JoySignal_row);
    joy.start();
    // Four reads: the first and third succeed; the last failure repeats from then on.
    QTRY_VERIFY_WITH_TIMEOUT(reads() >= 5, 5000);
    joy.requestInterruption();
    QVERIFY(joy.wait(5000));
    QCOMPARE(g_probes, 1);
    QCOMPARE(g_requestedSize, 52u);
    QCOMPARE(g_requestedFlags, 0xFFu);
    QCOMPARE(rows.count(), 2);
    QCOMPARE(qvariant_cast<joyinfoex_tag>(rows.at(0).at(0)).dwXpos, 1u);
    QCOMPARE(qvariant_cast<joyinfoex_tag>(rows.at(1).at(0)).dwXpos, 3u);
    // The failed read replaced the reading but was not decoded.
    QCOMPARE(joy.reading.dwXpos, 4u);
    QCOMPARE(joy.x, 3);
    // Button 3 and the down flag come from the third record, button 4 and left would come from the
    // fourth. povUp is not checked: hat 0 of the first record set it, and 18000 does not clear it.
    QVERIFY(joy.button3 && !joy.button4);
    QVERIFY(joy.povDown && !joy.povLeft);
}

void TestJoystick::pollerStopsOnRequestWithinAPass()
{
    FakeProvider fake;
    setJoystickProvider(&fake);
    reset({ { record(7, 0, 0), 0 } });
    QObject receiver; // lives on this thread: the signal arrives queued
    int received = 0;
    quint32 lastX = 0;
    auto joy = std::make_unique<Joy_Thread>();
    // The lambda runs on the test thread, when the waiting macro below processes events, so the
    // variables it captures need no lock.
    connect(joy.get(), &Joy_Thread::JoySignal_row, &receiver,
        [&](joyinfoex_tag r) {
            ++received;
            lastX = r.dwXpos;
        },
        Qt::QueuedConnection);
    joy->start();
    QTRY_VERIFY_WITH_TIMEOUT(received >= 1, 5000);
    QCOMPARE(lastX, 7u);
    QElapsedTimer timer;
    timer.start();
    joy.reset(); // the destructor asks for the end and waits
    // One pass is a 100 ms sleep and a read.
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
}

void TestJoystick::pollerRefusesToRunWithoutGetPosEx()
{
    FakeProvider fake;
    fake.withPosEx = false;
    setJoystickProvider(&fake);
    reset({ { record(1, 0, 0), 0 } });
    Joy_Thread joy;
    QSignalSpy rows(&joy, &Joy_Thread::JoySignal_row);
    joy.start();
    // The thread ends unasked, and does so before the probe: both counters stay 0 although an
    // answer is queued.
    QVERIFY(joy.wait(5000));
    QCOMPARE(rows.count(), 0);
    QCOMPARE(g_probes, 0);
    QCOMPARE(g_reads, 0);
}

// Queued signals need an event loop, so this main creates a QCoreApplication, without any GUI.
QTEST_GUILESS_MAIN(TestJoystick)
#include "tst_joystick.moc"
