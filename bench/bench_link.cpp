// Round trips per second: QSerial::sendAndWait against the simulated device over a pty, next to
// a plain C loop that writes a line and reads "ok" on the same kind of pty.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SimDevice linkDevice;
    SimDevice plainDevice;
    if (!linkDevice.start() || !plainDevice.start()) {
        std::fprintf(stderr, "cannot start the simulated device: %s\n",
            qPrintable(linkDevice.errorString()));
        return 1;
    }
    const double plain = plainRate(plainDevice.portPath());
    const double link = linkRate(linkDevice.portPath());
    std::printf("plain C write/read loop : %10.0f round trips/s\n", plain);
    std::printf("QSerial::sendAndWait    : %10.0f round trips/s\n", link);
    std::printf("ratio link/plain        : %10.3f\n", plain > 0 ? link / plain : 0.0);
    return link > 0 && plain > 0 ? 0 : 1;
}
