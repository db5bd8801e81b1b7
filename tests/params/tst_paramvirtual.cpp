// The Virtual page: Apply and Save start, restart or stop the Modbus virtual robot; an
// independent libmodbus client watches the joints that the page's robot mirrors.
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "params/paramdialog.h"
#include "tests/modbus/mbtestclient.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QtTest>

#include <cmath>
#include <memory>

// Qt Test runs init() before and cleanup() after every slot and every data row, so each starts
// with its own application folder, simulated device and open port. g_QSerial and g_SysConfig are
// globals that outlive a row and have to be put back by hand.
class TestParamVirtual : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void applyAndSaveByMode_data();
    void applyAndSaveByMode();
    void developerModeHeldOffWhileChosen();
    void packingPostureMovesTheVirtualJoints();
    void refusedAddressIsNoSuccess();

private:
    ParamDialog* makeDialog();
    QString press(bool save, const QString& answerButton = QStringLiteral("Close"));
    void fill(int mode, const QString& ip, quint16 port);
    template <class T> T* find(const char* name)
    {
        return m_dialog->findChild<T*>(QLatin1String(name));
    }

    // Members are destroyed in reverse order, so the dialog goes first and the folder last, the
    // same order cleanup() keeps.
    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<SimDevice> m_device;
    std::unique_ptr<ParamDialog> m_dialog;
};

void TestParamVirtual::initTestCase()
{
    g_QSerial.init();
    // With its signals blocked, the enumerator cannot make any listener react to port changes
    // during a row.
    g_QSerial.portEnumerator()->blockSignals(true);
}

void TestParamVirtual::cleanupTestCase() { g_QSerial.shutdown(); }

void TestParamVirtual::init()
{
    m_dir.reset(new TempAppDir(TempAppDir::ShippedResources));
    // Loading after the folder has been replaced keeps values that an earlier row left in
    // g_SysConfig out of this one.
    QVERIFY(g_SysConfig.load());
    m_device.reset(new SimDevice(SimDevice::Kelvary));
    QVERIFY(m_device->start());
    qputenv("ROVANA_EXTRA_PORTS", m_device->portPath().toUtf8());
    QVERIFY(g_QSerial.open(m_device->portPath(), 115200));
}

void TestParamVirtual::cleanup()
{
    m_dialog.reset();
    // What a row started on the shared link is reset before the port closes and the device behind
    // it is destroyed.
    g_QSerial.startModbus(QString(), 0, 1, 0, 1, 1);
    g_QSerial.close();
    m_device.reset();
    qunsetenv("ROVANA_EXTRA_PORTS");
    m_dir.reset();
}

// Has to run before find(), fill() or press(), which all go through m_dialog. The returned pointer
// stays owned by m_dialog and dies with the next call or with cleanup().
ParamDialog* TestParamVirtual::makeDialog()
{
    m_dialog.reset(new ParamDialog());
    m_dialog->show();
    find<QStackedWidget>("stackedWidget")->setCurrentIndex(6);
    return m_dialog.get();
}

void TestParamVirtual::fill(int mode, const QString& ip, quint16 port)
{
    find<QComboBox>("comboxIOAEnable")->setCurrentIndex(mode);
    find<QLineEdit>("lineEditIOAip")->setText(ip);
    find<QLineEdit>("lineEditIOAport")->setText(QString::number(port));
    // The blanks check trimming: applyAndSaveByMode() expects the stored ID to be "1".
    find<QLineEdit>("lineEditIOAID")->setText(QStringLiteral(" 1 "));
    find<QLineEdit>("lineEditIOASpeed")->setText(QStringLiteral("2000"));
}

QString TestParamVirtual::press(bool save, const QString& answerButton)
{
    // The answer is prepared before the click because click() does not return while a modal box is
    // open. If the box was not answered, the "(no message)" text makes the caller's comparison
    // fail readably.
    ModalAnswerer answerer;
    answerer.clickButton(answerButton);
    find<QPushButton>(save ? "btnIOASave" : "btnIOAApply")->click();
    return answerer.allAnswered() ? answerer.last().text : QStringLiteral("(no message)");
}

void TestParamVirtual::applyAndSaveByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("save");
    // Three modes with two buttons each give six rows.
    for (int mode = 0; mode < 3; ++mode) {
        QTest::addRow("mode %d, Apply", mode) << mode << false;
        QTest::addRow("mode %d, Save", mode) << mode << true;
    }
}

void TestParamVirtual::applyAndSaveByMode()
{
    QFETCH(int, mode);
    QFETCH(bool, save);
    makeDialog();
    const quint16 port = freeLoopbackPort();
    fill(mode, QStringLiteral(" 127.0.0.1 "), port);
    QSignalSpy updated(m_dialog.get(), &ParamDialog::sigUpdateUseModbus);
    QSignalSpy link(&g_QSerial, &QSerial::sigMessage);
    QCOMPARE(press(save),
        save ? QStringLiteral("Saved successfully") : QStringLiteral("Apply successfully"));
    QCOMPARE(updated.count(), 1);
    QCOMPARE(g_SysConfig.getModbusUse(), mode);
    QCOMPARE(g_SysConfig.getModbusIp(), QStringLiteral("127.0.0.1"));
    QCOMPARE(g_SysConfig.getModbusId(), QStringLiteral("1"));
    QCOMPARE(g_SysConfig.getModbusStep(), QStringLiteral("5")); // the hidden field's stored value
    // Mode 0 uses the serial port alone, mode 1 the Modbus server alone, and mode 2 both together.
    QCOMPARE(g_QSerial.linkMode(), mode);
    QCOMPARE(g_QSerial.modbusServer().isListening(), mode != 0);
    // "Open": no device; every line is answered "ok" by the link itself.
    QCOMPARE(g_QSerial.isOpen(), mode != 1);
    if (mode == 1) {
        // Both records are emptied so that whatever shows up next comes from the G0 line.
        link.clear();
        m_device->clearReceived();
        QVERIFY(g_QSerial.send(QStringLiteral("G0 X1")));
        QCOMPARE(link.last().at(0).toInt(), int(SerialReceived));
        QCOMPARE(link.last().at(1).toString(), QStringLiteral("ok\n"));
        // Gives a line that did leak to the device time to arrive before the list is checked for
        // being empty.
        QTest::qWait(100);
        QVERIFY(m_device->receivedLines().isEmpty());
    }
    // Only a Save reaches the settings file.
    QVERIFY(g_SysConfig.save());
    const QByteArray file = m_dir->readFile(QStringLiteral("res/config.xml"));
    QCOMPARE(file.contains("<port>" + QByteArray::number(port) + "</port>"), save);
    // Mode 0 is the exception: the file holds a use value of 0 without any Save, so after Apply
    // the port is absent while this text is still found.
    QCOMPARE(file.contains("<use>" + QByteArray::number(mode) + "</use>"), save || mode == 0);
}

void TestParamVirtual::developerModeHeldOffWhileChosen()
{
    QVERIFY(m_dir->replaceInFile(QStringLiteral("res/config.xml"),
        { { QStringLiteral("<debug>0</debug>"), QStringLiteral("<debug>1</debug>") } }));
    // init() has already loaded the unedited file, so the changed debug value needs a second load.
    QVERIFY(g_SysConfig.load());
    makeDialog();
    auto* debug = find<QComboBox>("comboxbaseDebug");
    QCOMPARE(debug->currentIndex(), 1);
    // Choosing the mode is enough, with no Apply: the debug box is switched off, locked and its
    // setting cleared. Going back to mode 0 unlocks the box but does not restore the earlier
    // choice.
    find<QComboBox>("comboxIOAEnable")->setCurrentIndex(2);
    QVERIFY(!debug->isEnabled());
    QCOMPARE(debug->currentIndex(), 0);
    QCOMPARE(g_SysConfig.getDebugMode(), 0);
    QVERIFY(find<QWidget>("widgetDebug")->isHidden());
    QVERIFY(find<QWidget>("widgetIOAEnable")->isEnabled());
    find<QComboBox>("comboxIOAEnable")->setCurrentIndex(0);
    QVERIFY(debug->isEnabled());
    QVERIFY(find<QWidget>("widgetDebug")->isHidden()); // not shown again
    QVERIFY(!find<QWidget>("widgetIOAEnable")->isEnabled());
}

void TestParamVirtual::packingPostureMovesTheVirtualJoints()
{
    makeDialog();
    const quint16 port = freeLoopbackPort();
    fill(1, QString(), port); // empty: 127.0.0.1
    QCOMPARE(press(false), QStringLiteral("Apply successfully"));
    // With the serial port closed, the joints read below can only come from the virtual robot.
    QVERIFY(!g_QSerial.isOpen());
    ModalAnswerer answerer;
    answerer.clickButton(QStringLiteral("btnYes"));
    m_dialog->findChild<QPushButton*>(QStringLiteral("btnbasePacksize"))->click();
    QVERIFY(answerer.allAnswered());

    MbClient client(port);
    // libmodbus calls block until they are answered, and the server answering them lives in this
    // same process, hence offThread().
    QVERIFY(offThread([&] { return client.connect(); }));
    const float target[6] = { 0, -35, 40, 0, -90, 0 };
    QElapsedTimer clock;
    clock.start();
    QVector<float> joints;
    bool reached = false;
    while (!reached && clock.elapsed() < WaitBoundMs) {
        joints = offThread([&] { return client.joints(); });
        // A failed or short reading counts as not reached, which also keeps joints[k] within
        // range.
        reached = joints.size() == 6;
        for (int k = 0; reached && k < 6; ++k)
            reached = std::fabs(joints[k] - target[k]) < 0.01f;
        if (!reached)
            QTest::qWait(50);
    }
    // value() gives 0 for a missing index, so the message can be built even from an empty reading.
    QVERIFY2(reached,
        qPrintable(QString("joints %1 %2 %3 %4 %5 %6")
                       .arg(joints.value(0))
                       .arg(joints.value(1))
                       .arg(joints.value(2))
                       .arg(joints.value(3))
                       .arg(joints.value(4))
                       .arg(joints.value(5))));
}

void TestParamVirtual::refusedAddressIsNoSuccess()
{
    makeDialog();
    fill(2, QStringLiteral("localhost"), freeLoopbackPort());
    const QString refused = press(false);
    QVERIFY2(refused.startsWith(QLatin1String("The virtual robot was not started")),
        qPrintable(refused));
    QVERIFY(!g_QSerial.modbusServer().isListening());

    // A port in use is retried in the background: Apply says so beside its success.
    QTcpServer holder;
    // Port 0 lets the system pick a free port, and holder keeps it occupied until the test
    // returns.
    QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
    fill(2, QStringLiteral("127.0.0.1"), holder.serverPort());
    const QString retrying = press(true);
    // The line break in the expected prefix shows that further text follows the success message.
    QVERIFY2(retrying.startsWith(QLatin1String("Saved successfully\n")), qPrintable(retrying));
    QVERIFY(g_QSerial.modbusServer().isRetryPending());
}

// Widgets need a full application object, which this macro creates before running the slots.
QTEST_MAIN(TestParamVirtual)
#include "tst_paramvirtual.moc"
