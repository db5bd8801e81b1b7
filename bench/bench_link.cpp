// Round trips per second: QSerial::sendAndWait against the simulated device over a pty, next to
// a plain C loop that writes a line and reads "ok" on the same kind of pty; and the CPU time
// that a wait for a device that never answers takes per second of waiting.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "core/qserial.h"
#include "tests/support/simdevice.h"

namespace {

constexpr qint64 kRunMs = 3000;

double linkRate(const QString& path)
{
    qputenv("ROVANA_EXTRA_PORTS", path.toUtf8());
    QSerial serial;
    serial.init();
    if (!serial.open(path, 115200)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 0;
    }
    QByteArray reply;
    QElapsedTimer timer;
    timer.start();
    long trips = 0;
    while (timer.elapsed() < kRunMs) {
        if (!serial.sendAndWait(QStringLiteral("G0 X1"), reply, 3000, "ok")) {
            std::fprintf(stderr, "round trip %ld failed: %s\n", trips, reply.constData());
            return 0;
        }
        ++trips;
    }
    const double rate = trips * 1000.0 / timer.elapsed();
    serial.close();
    serial.shutdown();
    return rate;
}

double plainRate(const QString& path)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return 0;
    termios tio;
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    static const char line[] = "G0 X1\n";
    char buf[256];
    QElapsedTimer timer;
    timer.start();
    long trips = 0;
    while (timer.elapsed() < kRunMs) {
        if (::write(fd, line, sizeof line - 1) != ssize_t(sizeof line - 1))
            break;
        size_t have = 0;
        for (;;) {
            const ssize_t n = ::read(fd, buf + have, sizeof buf - 1 - have);
            if (n <= 0)
                break;
            have += size_t(n);
            buf[have] = 0;
            if (std::strstr(buf, "ok\r\n"))
                break;
            if (have >= sizeof buf - 1)
                have = 0;
        }
        ++trips;
    }
    const double rate = trips * 1000.0 / timer.elapsed();
    ::close(fd);
    return rate;
}

double processCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Percent of one core that sendAndWait uses while the device stays silent until the time-out.
double silentWaitLoad(const QString& path, double* wallSeconds)
{
    qputenv("ROVANA_EXTRA_PORTS", path.toUtf8());
    QSerial serial;
    // No init(): its hot-plug poll runs whether or not a wait does, and is not the wait's cost.
    if (!serial.open(path, 115200)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return -1;
    }
    QByteArray reply;
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = processCpuSeconds();
    serial.sendAndWait(QStringLiteral("G0 X1"), reply, 2000, "ok");
    const double cpu = processCpuSeconds() - cpuBefore;
    *wallSeconds = timer.elapsed() / 1000.0;
    serial.close();
    serial.shutdown();
    return *wallSeconds > 0 ? 100.0 * cpu / *wallSeconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SimDevice linkDevice;
    SimDevice plainDevice;
    SimDevice silentDevice;
    silentDevice.setSilent(true);
    if (!linkDevice.start() || !plainDevice.start() || !silentDevice.start()) {
        std::fprintf(stderr, "cannot start the simulated device: %s\n",
            qPrintable(linkDevice.errorString()));
        return 1;
    }
    const double plain = plainRate(plainDevice.portPath());
    const double link = linkRate(linkDevice.portPath());
    std::printf("plain C write/read loop : %10.0f round trips/s\n", plain);
    std::printf("QSerial::sendAndWait    : %10.0f round trips/s\n", link);
    std::printf("ratio link/plain        : %10.3f\n", plain > 0 ? link / plain : 0.0);
    double wall = 0;
    const double load = silentWaitLoad(silentDevice.portPath(), &wall);
    std::printf("silent wait (2000 ms)   : %10.2f s wall, %6.1f %% of one core\n", wall, load);
    return link > 0 && plain > 0 && load >= 0 ? 0 : 1;
}
