// The main window against a device that misbehaves in the middle of a stream: it hangs up, sends
// garbage, loses the "ok" of a line or answers with a stop word. One row per page and fault,
// each page's rows in a file of its own under devicefaults/. In every row the page ends as it
// should, keeps what arrived whole, the window closes, and the page works again once a fresh
// device is connected.
#include "core/qserial.h"
#include "tests/mainwindow/devicefaults/faultbench.h"

#include <QtTest>

class TestDeviceFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void scenario_data();
    void scenario();

private:
    std::unique_ptr<FaultBench> m_bench;
};

void TestDeviceFaults::initTestCase()
{
    g_QSerial.init();
    // The simulated device does not reset when its port opens.
    QSerial::timing().settleMs = 0;
}

void TestDeviceFaults::cleanup()
{
    m_bench.reset();
}

void TestDeviceFaults::scenario_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("variant");
    for (const FaultPage& page : faultPages())
        page.addRows();
}

void TestDeviceFaults::scenario()
{
    QFETCH(QByteArray, page);
    QFETCH(Fault, fault);
    QFETCH(QByteArray, word);
    QFETCH(int, variant);
    const FaultCell cell { fault, word, variant };
    for (const FaultPage& p : faultPages()) {
        if (page == p.key) {
            m_bench.reset(new FaultBench());
            p.run(*m_bench, cell);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no page \"%1\"").arg(QString::fromUtf8(page))));
}

QTEST_MAIN(TestDeviceFaults)
#include "tst_devicefaults.moc"
