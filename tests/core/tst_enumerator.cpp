// The port enumerator: extra ports from the environment and hot-plug by polling.
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "core/qextserialenumerator.h"
#include "tests/support/simdevice.h"
#include "tests/support/testwaits.h"

namespace {

QList<QextPortInfo> extraOnly(const QStringList& paths)
{
    QList<QextPortInfo> found;
    for (const QextPortInfo& p : QextSerialEnumerator::getPorts()) {
        if (paths.contains(p.portName))
            found.append(p);
    }
    return found;
}

} // namespace

class TestEnumerator : public QObject {
    Q_OBJECT

private slots:
    void extraPortsAreListedAsCh340WhenTheyExist()
    {
        QTemporaryDir dir;
        SimDevice dev;
        QVERIFY(dev.start());
        const QString link = dir.filePath(QStringLiteral("arm link"));
        QVERIFY(QFile::link(dev.portPath(), link));
        const QString dangling = dir.filePath(QStringLiteral("gone"));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nothing")), dangling));
        const QString missing = dir.filePath(QStringLiteral("missing"));
        qputenv("ROVANA_EXTRA_PORTS",
            (";" + dev.portPath() + ";" + missing + ";;" + link + ";" + dangling).toUtf8());

        const QList<QextPortInfo> ports = extraOnly({ dev.portPath(), link, missing, dangling });
        QCOMPARE(ports.size(), 2);
        QCOMPARE(ports.at(0).portName, dev.portPath());
        QCOMPARE(ports.at(1).portName, link);
        for (const QextPortInfo& p : ports) {
            QCOMPARE(p.physName, p.portName);
            QCOMPARE(p.friendName, QStringLiteral("USB-SERIAL CH340"));
            QCOMPARE(p.enumName, QStringLiteral("USB"));
            QCOMPARE(p.vendorID, 0x1A86);
            QCOMPARE(p.productID, 0x7523);
        }
        qunsetenv("ROVANA_EXTRA_PORTS");
    }

    void portsThatComeAndGoAreReported()
    {
        QTemporaryDir dir;
        SimDevice dev;
        QVERIFY(dev.start());
        const QString link = dir.filePath(QStringLiteral("arm"));
        qputenv("ROVANA_EXTRA_PORTS", (link + ";" + dev.portPath()).toUtf8());

        QextSerialEnumerator enumerator;
        enumerator.setUpNotifications();
        QSignalSpy found(&enumerator, &QextSerialEnumerator::deviceDiscovered);
        QSignalSpy lost(&enumerator, &QextSerialEnumerator::deviceRemoved);

        // Ports present at set-up are known, not new.
        enumerator.poll();
        QCOMPARE(found.count(), 0);

        // The poll runs by itself once a second.
        QVERIFY(QFile::link(dev.portPath(), link));
        QVERIFY(found.wait(3000));
        QCOMPARE(found.count(), 1);
        QCOMPARE(found.at(0).at(0).value<QextPortInfo>().portName, link);

        QVERIFY(QFile::remove(link));
        enumerator.poll();
        QCOMPARE(lost.count(), 1);
        QCOMPARE(lost.at(0).at(0).value<QextPortInfo>().portName, link);

        // A device that hangs up takes its path with it, whoever gets its terminal next.
        const QString path = dev.portPath();
        dev.hangUp();
        QVERIFY(!QFileInfo::exists(path));
        enumerator.poll();
        QCOMPARE(lost.count(), 2);
        QCOMPARE(lost.at(1).at(0).value<QextPortInfo>().portName, path);
        QCOMPARE(found.count(), 1);
        qunsetenv("ROVANA_EXTRA_PORTS");
    }

    void portPluggedBeforeItsIdentityIsFoundWithIt()
    {
        // The kernel makes the node first; udev fills in vendor and product a moment later,
        // which moves the stamp no more.
        QextPortInfo bare;
        bare.portName = QStringLiteral("ttyUSB7");
        bare.physName = QStringLiteral("/dev/ttyUSB7");
        bare.friendName = QStringLiteral("USB2.0-Serial");
        bare.enumName = QStringLiteral("USB");
        QextPortInfo arm = bare;
        arm.friendName = QStringLiteral("USB-SERIAL CH340");
        arm.vendorID = QextSerialEnumerator::Ch340Vendor;
        arm.productID = QextSerialEnumerator::Ch340Product;
        // A port whose identity never comes is still reported, once the change has settled.
        QextPortInfo plain = bare;
        plain.portName = QStringLiteral("ttyACM3");
        plain.physName = QStringLiteral("/dev/ttyACM3");

        QByteArray stamp = "1";
        QList<QextPortInfo> system;
        int scans = 0;
        QextSerialEnumerator::setSystemSource([&] { return stamp; },
            [&] {
                ++scans;
                return system;
            });
        QextSerialEnumerator enumerator;
        enumerator.setUpNotifications();
        QSignalSpy found(&enumerator, &QextSerialEnumerator::deviceDiscovered);

        stamp = "2";
        system = { bare, plain };
        enumerator.poll();
        QCOMPARE(found.count(), 0);
        system = { arm, plain };
        // The poll runs by itself: the second scan finds the arm as a CH340 port.
        QTRY_COMPARE_WITH_TIMEOUT(found.count(), 2, WaitBoundMs);
        QCOMPARE(found.at(0).at(0).value<QextPortInfo>(), arm);
        QCOMPARE(found.at(1).at(0).value<QextPortInfo>(), plain);
        QVERIFY(QextSerialEnumerator::getPorts().contains(arm));

        // Settled: listings scan again only when the stamp moves.
        const int settled = scans;
        enumerator.poll();
        QextSerialEnumerator::getPorts();
        QCOMPARE(scans, settled);
        stamp = "3";
        QextSerialEnumerator::getPorts();
        QCOMPARE(scans, settled + 1);
        QextSerialEnumerator::setSystemSource({}, {});
    }
};

QTEST_GUILESS_MAIN(TestEnumerator)
#include "tst_enumerator.moc"
