// The port enumerator: extra ports from the environment and hot-plug by polling.
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "core/qextserialenumerator.h"
#include "tests/support/simdevice.h"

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
};

QTEST_GUILESS_MAIN(TestEnumerator)
#include "tst_enumerator.moc"
