#include "core/qextserialenumerator.h"

#include <QElapsedTimer>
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
    QByteArray stamp;
    QList<QextPortInfo> ports;
    int count = 0;
    // A change was seen and its second scan is still due.
    bool settling = false;
    QElapsedTimer changeSeen;
    QextSerialEnumerator::StampFunction stampOf;
    QextSerialEnumerator::ScanFunction scan;
};

// Guarded: the link lists ports on the threads of scripts too.
QMutex s_scanLock;
SystemScan s_scan;

QByteArray devStamp()
{
    struct stat dev;
    if (::stat("/dev", &dev) != 0)
        return QByteArray();
    return QByteArray::number(qint64(dev.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qint64(dev.st_mtim.tv_nsec));
}

QList<QextPortInfo> scanSystem()
{
    QList<QextPortInfo> ports;
    const QList<QSerialPortInfo> system = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& port : system)
        ports.append(fromSystem(port));
    return ports;
}

QList<QextPortInfo> systemPorts()
{
    QMutexLocker lock(&s_scanLock);
    // Read before the scan: a node added while it runs changes the stamp again.
    const QByteArray stamp = s_scan.stampOf ? s_scan.stampOf() : devStamp();
    const bool known = !stamp.isEmpty();
    const bool moved = !known || !s_scan.valid || stamp != s_scan.stamp;
    const bool settleDue
        = s_scan.settling && s_scan.changeSeen.hasExpired(QextSerialEnumerator::SettleMs);
    if (!moved && !settleDue)
        return s_scan.ports;
    const QList<QextPortInfo> ports = s_scan.scan ? s_scan.scan() : scanSystem();
    ++s_scan.count;
    // A change since an earlier scan (not the first scan, nor a stamp that cannot be read)
    // gets its second scan; the second scan ends the wait.
    s_scan.settling = known && moved && s_scan.valid;
    if (s_scan.settling)
        s_scan.changeSeen.start();
    s_scan.valid = known;
    s_scan.stamp = stamp;
    s_scan.ports = ports;
    return ports;
}

bool systemSettling()
{
    QMutexLocker lock(&s_scanLock);
    return s_scan.settling;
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

void QextSerialEnumerator::setSystemSource(StampFunction stamp, ScanFunction scan)
{
    QMutexLocker lock(&s_scanLock);
    s_scan.stampOf = std::move(stamp);
    s_scan.scan = std::move(scan);
    s_scan.valid = false;
    s_scan.settling = false;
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
    const QList<QextPortInfo> listed = getPorts();
    const bool settling = systemSettling();
    const QList<QextPortInfo> before = m_known;
    QList<QextPortInfo> now;
    for (const QextPortInfo& port : listed) {
        // Left for a later poll, which reports it with its identity.
        if (settling && port.vendorID == 0 && port.productID == 0 && !containsPort(before, port))
            continue;
        now.append(port);
    }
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
