#include "core/qextserialenumerator.h"

#include <QFileInfo>
#include <QMutex>
#include <QSerialPortInfo>
#include <QTimer>

#include <sys/stat.h>

namespace {

QList<QextPortInfo>& testPorts()
{
    static QList<QextPortInfo> ports;
    return ports;
}

// The sysfs path of a tty's device tells which bus it sits on.
QString busOf(const QString& ttyName)
{
    if (ttyName.startsWith(QLatin1String("rfcomm")))
        return QStringLiteral("BTHENUM");
    const QString device
        = QFileInfo(QStringLiteral("/sys/class/tty/%1/device").arg(ttyName)).canonicalFilePath();
    if (device.contains(QLatin1String("/usb")))
        return QStringLiteral("USB");
    return QString();
}

QextPortInfo fromSystem(const QSerialPortInfo& port)
{
    QextPortInfo info;
    info.portName = port.portName();
    info.physName = port.systemLocation();
    info.friendName = port.description();
    info.enumName = busOf(port.portName());
    if (port.hasVendorIdentifier())
        info.vendorID = port.vendorIdentifier();
    if (port.hasProductIdentifier())
        info.productID = port.productIdentifier();
    // The CH340 driver on Linux describes the chip vaguely ("USB2.0-Serial"); name it the
    // way the port lists and their filters know it.
    if (info.vendorID == QextSerialEnumerator::Ch340Vendor
        && info.productID == QextSerialEnumerator::Ch340Product
        && !info.friendName.contains(QLatin1String("CH340"), Qt::CaseInsensitive))
        info.friendName = QStringLiteral("USB-SERIAL CH340");
    return info;
}

struct SystemScan {
    bool valid = false;
    timespec devChanged {};
    QList<QextPortInfo> ports;
    int count = 0;
};

// Guarded: the link lists ports on the threads of scripts too.
QMutex s_scanLock;
SystemScan s_scan;

QList<QextPortInfo> systemPorts()
{
    QMutexLocker lock(&s_scanLock);
    // Read before the scan: a node added while it runs changes the time again.
    struct stat dev;
    const bool known = ::stat("/dev", &dev) == 0;
    if (known && s_scan.valid && dev.st_mtim.tv_sec == s_scan.devChanged.tv_sec
        && dev.st_mtim.tv_nsec == s_scan.devChanged.tv_nsec)
        return s_scan.ports;
    QList<QextPortInfo> ports;
    const QList<QSerialPortInfo> system = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& port : system)
        ports.append(fromSystem(port));
    ++s_scan.count;
    s_scan.valid = known;
    if (known)
        s_scan.devChanged = dev.st_mtim;
    s_scan.ports = ports;
    return ports;
}

QList<QextPortInfo> extraPorts()
{
    QList<QextPortInfo> ports;
    const QString list = qEnvironmentVariable("ROVANA_EXTRA_PORTS");
    const QStringList paths = list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        QextPortInfo info;
        info.portName = path;
        info.physName = path;
        info.friendName = QStringLiteral("USB-SERIAL CH340");
        info.enumName = QStringLiteral("USB");
        info.vendorID = QextSerialEnumerator::Ch340Vendor;
        info.productID = QextSerialEnumerator::Ch340Product;
        ports.append(info);
    }
    return ports;
}

bool containsPort(const QList<QextPortInfo>& list, const QextPortInfo& port)
{
    for (const QextPortInfo& p : list) {
        if (p.portName == port.portName && p.physName == port.physName)
            return true;
    }
    return false;
}

} // namespace

bool operator==(const QextPortInfo& a, const QextPortInfo& b)
{
    return a.portName == b.portName && a.physName == b.physName && a.friendName == b.friendName
        && a.enumName == b.enumName && a.vendorID == b.vendorID && a.productID == b.productID;
}

QextSerialEnumerator::QextSerialEnumerator(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<QextPortInfo>("QextPortInfo");
}

QextSerialEnumerator::~QextSerialEnumerator() = default;

int QextSerialEnumerator::scanCount()
{
    QMutexLocker lock(&s_scanLock);
    return s_scan.count;
}

QList<QextPortInfo> QextSerialEnumerator::getPorts()
{
    QList<QextPortInfo> ports = systemPorts();
    for (const QextPortInfo& extra : extraPorts()) {
        if (!containsPort(ports, extra))
            ports.append(extra);
    }
    ports += testPorts();
    return ports;
}

void QextSerialEnumerator::setTestPorts(const QList<QextPortInfo>& ports) { testPorts() = ports; }

void QextSerialEnumerator::setUpNotifications()
{
    if (m_timer)
        return;
    m_known = getPorts();
    m_timer = new QTimer(this);
    m_timer->setInterval(PollIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &QextSerialEnumerator::poll);
    m_timer->start();
}

void QextSerialEnumerator::poll()
{
    const QList<QextPortInfo> now = getPorts();
    const QList<QextPortInfo> before = m_known;
    // Store first: a receiver may run a nested event loop that polls again.
    m_known = now;
    for (const QextPortInfo& port : before) {
        if (!containsPort(now, port))
            emit deviceRemoved(port);
    }
    for (const QextPortInfo& port : now) {
        if (!containsPort(before, port))
            emit deviceDiscovered(port);
    }
}
