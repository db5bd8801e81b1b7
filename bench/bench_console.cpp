// The command page's console under a talkative device, the page shown on a display: a burst of
// 20,000 short lines (about 430 KB) and twenty lines of 60,000 characters, each sent once at
// the pace of the wire (115200 baud) and once as fast as the pseudo-terminal takes it, with the
// program's style sheet and an arm model reading every line, as in the program. Prints the
// lines per second the link took in against the wire's, the time from the last line taken in
// to its being shown, the longest time the window did not run its event loop, and the
// resident memory after each burst.
// Run under a display: xvfb-run -a build/bench/bench_console
#include "core/machineregistry.h"
#include "core/qserial.h"
#include "panels/engineermode.h"
#include "tests/panels_console/consolebench.h"
#include "tests/support/simdevice.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int Baud = 115200;
constexpr int WireBytesPerSecond = Baud / 10; // 8 data bits, a start and a stop bit
// The device writes the paced bursts in slices of this length, one slice per its wire time.
constexpr int SliceMs = 20;

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// The longest gap between two ticks of a timer that asks to run every millisecond: the time
// the window could not answer its user.
class FreezeMeter : public QObject {
public:
    FreezeMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = qMax(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start(1);
    }
    double longestMs() const { return m_longest / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

struct Figures {
    int lines = 0;
    double intakeLinesPerSecond = 0;
    double wireLinesPerSecond = 0;
    double sendSeconds = 0; // the device's writing
    double lagMs = -1; // last byte written to last line shown; -1: never shown
    double longestFreezeMs = 0;
    qint64 residentKb = 0;
};

QString lastShown(QTextBrowser* console)
{
    const QString text = console->document()->lastBlock().text();
    const int stamp = text.indexOf(QLatin1String("]: "));
    return stamp < 0 ? text : text.mid(stamp + 3);
}

Figures runBurst(SimDevice& device, QTextBrowser* console, const QList<QByteArray>& lines,
    bool paced, const QString& lastText)
{
    Figures f;
    f.lines = lines.size();
    QByteArray all;
    for (const QByteArray& line : lines)
        all += line + "\r\n";
    f.wireLinesPerSecond = double(WireBytesPerSecond) * lines.size() / all.size();

    int taken = 0;
    QElapsedTimer clock;
    qint64 firstNs = -1;
    qint64 lastNs = -1;
    const auto counter
        = QObject::connect(&g_QSerial, &QSerial::sigMessage, [&](int type, const QString&) {
              if (type != SerialReceived)
                  return;
              lastNs = clock.nsecsElapsed();
              if (firstNs < 0)
                  firstNs = lastNs;
              ++taken;
          });

    QList<QByteArray> chunks;
    const int slice = paced ? WireBytesPerSecond * SliceMs / 1000 : 4096;
    for (int from = 0; from < all.size(); from += slice)
        chunks.append(all.mid(from, slice));

    FreezeMeter meter;
    clock.start();
    meter.start();
    device.writeChunks(chunks, paced ? SliceMs : 0);
    // The device's writes end when the terminal has taken the last chunk; the page then has to
    // show the last line.
    const qint64 sendMs = qint64(1000.0 * all.size() / (paced ? WireBytesPerSecond : 1e9));
    QElapsedTimer bound;
    bound.start();
    while (bound.elapsed() < sendMs + 120000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (taken == lines.size() && lastShown(console).startsWith(lastText))
            break;
    }
    const double shownNs = clock.nsecsElapsed();
    if (taken != lines.size() || !lastShown(console).startsWith(lastText))
        std::fprintf(stderr, "took %d of %d lines; the console ends in \"%s\"\n", taken,
            lines.size(), qPrintable(lastShown(console).left(40)));
    QObject::disconnect(counter);
    f.longestFreezeMs = meter.longestMs();
    if (taken == lines.size() && lastShown(console).startsWith(lastText)) {
        f.sendSeconds = paced ? double(all.size()) / WireBytesPerSecond : (lastNs - firstNs) / 1e9;
        f.lagMs = (shownNs - lastNs) / 1e6;
    }
    f.intakeLinesPerSecond = lastNs > firstNs ? (taken - 1) * 1e9 / double(lastNs - firstNs) : 0;
    f.residentKb = residentKb();
    return f;
}

void print(const char* title, const Figures& f)
{
    std::printf("%-44s %6d lines  taken at %7.1f lines/s (wire %5.1f)  longest freeze %7.1f ms"
                "  last line shown %s  resident %.1f MiB\n",
        title, f.lines, f.intakeLinesPerSecond, f.wireLinesPerSecond, f.longestFreezeMs,
        f.lagMs < 0 ? "never"
                    : qPrintable(QString::number(f.lagMs, 'f', 0) + " ms after it was taken"),
        f.residentKb / 1024.0);
    std::fflush(stdout);
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_console needs a display: xvfb-run -a %s\n", argv[0]);
        return 1;
    }
    QApplication app(argc, argv);
    QFile style(QStringLiteral(":/res/qss/mainstyle.qss"));
    if (style.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(style.readAll()));
    ConsoleBench bench;
    SimDevice device;
    if (!bench.loadSettings() || !device.start() || !bench.openLink(device.portPath())) {
        std::fprintf(stderr, "set-up failed: %s %s\n", qPrintable(bench.error()),
            qPrintable(device.errorString()));
        return 1;
    }
    g_MachineRegistry.load();
    g_MachineRegistry.setCurrentName(QStringLiteral("Kelvary"));
    engineermode page;
    page.resize(1200, 700);
    page.show();
    QTextBrowser* console = page.findChild<QTextBrowser*>(QStringLiteral("consoleInfo"));
    QCoreApplication::processEvents();

    // Short lines of a talkative firmware, about 21.5 bytes each with their line end.
    QList<QByteArray> shortLines;
    for (int i = 0; i < 20000; ++i)
        shortLines.append(QByteArray("T:") + QByteArray::number(20000 + i) + " B:0.0/0.0 W:1");
    const QByteArray longBody(60000, 'x');
    QList<QByteArray> longLines;
    for (int i = 0; i < 20; ++i)
        longLines.append(QByteArray::number(100 + i) + longBody.mid(3));
    const QString lastShort = QString::fromLatin1(shortLines.last());
    const QString lastLong = QString::fromLatin1(longLines.last());

    std::printf("command page console, shown at 1200x700 on display %s, resident %.1f MiB before\n",
        qPrintable(qEnvironmentVariable("DISPLAY")), residentKb() / 1024.0);
    print("20,000 short lines at the wire's pace",
        runBurst(device, console, shortLines, true, lastShort));
    print("20,000 short lines flat out", runBurst(device, console, shortLines, false, lastShort));
    print("20 lines of 60,000 characters, wire's pace",
        runBurst(device, console, longLines, true, lastLong.left(20)));
    print("20 lines of 60,000 characters, flat out",
        runBurst(device, console, longLines, false, lastLong.left(20)));
    return 0;
}
