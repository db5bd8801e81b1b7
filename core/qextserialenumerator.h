#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;

// One serial port as the link sees it. USB ports carry enumName "USB"; ports reached over
// Bluetooth (rfcomm) carry "BTHENUM".
struct QextPortInfo {
    QString portName; // the name shown to the user and handed to QSerialPort
    QString physName; // the device node
    QString friendName; // a readable description
    QString enumName; // the bus the port hangs on
    int vendorID = 0;
    int productID = 0;
};
Q_DECLARE_METATYPE(QextPortInfo)

bool operator==(const QextPortInfo& a, const QextPortInfo& b);

// Lists the serial ports of the machine and reports ports that come and go. Hot-plug is a
// poll that compares port lists once a second; it never opens a port.
//
// The environment variable ROVANA_EXTRA_PORTS adds ports (paths separated by ';', typically
// pseudo-terminals or links to them). Each path that exists is listed as a USB CH340 port, so
// a simulated device is found, scanned and hot-plugged like a real arm.
class QextSerialEnumerator : public QObject {
    Q_OBJECT
public:
    explicit QextSerialEnumerator(QObject* parent = nullptr);
    ~QextSerialEnumerator() override;

    // The ports of the system and the extra ones. The system's ports are scanned again only
    // when /dev has changed since the last scan: a scan reads a thousand or so sysfs files,
    // and every serial port that comes or goes adds or removes a node in /dev. The kernel makes
    // a plugged port's node first and udev fills in its vendor and product a moment later, and
    // that moves /dev's time no more: a change is scanned once more SettleMs after it was seen.
    static QList<QextPortInfo> getPorts();
    // The scans of the system's ports made so far in this process.
    static int scanCount();

    // Where the system's ports come from: a stamp that changes whenever a port may have come
    // or gone (empty when it cannot be read: every listing scans), and the scan. Tests set
    // their own; empty functions bring back /dev's change time and the serial port list.
    using StampFunction = std::function<QByteArray()>;
    using ScanFunction = std::function<QList<QextPortInfo>()>;
    static void setSystemSource(StampFunction stamp, ScanFunction scan);

    // Records appended to every listing, for tests that need ports of other kinds (another
    // product id, a Bluetooth port) next to the pseudo-terminals of ROVANA_EXTRA_PORTS.
    static void setTestPorts(const QList<QextPortInfo>& ports);

    // Starts the hot-plug poll. The current ports count as known: only later changes are
    // reported.
    void setUpNotifications();

    static constexpr int PollIntervalMs = 1000;
    static constexpr int SettleMs = 1000;
    static constexpr int Ch340Vendor = 0x1A86;
    static constexpr int Ch340Product = 0x7523;

public slots:
    // One comparison of the port list with the previous one; the poll timer calls it. A new
    // port without vendor and product is reported only once its change has settled: its
    // identity may still be on its way.
    void poll();

signals:
    void deviceDiscovered(const QextPortInfo& info);
    void deviceRemoved(const QextPortInfo& info);

private:
    QTimer* m_timer = nullptr;
    QList<QextPortInfo> m_known;
};
