// The teaching page inside the real main window against the simulated arm: the pose that the
// device reports reaches the jog panel, Add records it, and New, the examples and undo ask the
// device for its status.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/machineregistry.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "panels/xmlpanel.h"
#include "teach/pointfile.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simdevice.h"
#include "tests/support/testwaits.h"
#include "tests/support/tempappdir.h"

#include <QElapsedTimer>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

class TestTeachDevice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void reportedPoseIsRecordedAndNewQueriesTheStatus();
};

void TestTeachDevice::initTestCase() { g_QSerial.init(); }

void TestTeachDevice::cleanup()
{
    g_QSerial.close();
    qunsetenv("ROVANA_EXTRA_PORTS");
    g_MachineRegistry.setCurrentName(QString());
}

void TestTeachDevice::reportedPoseIsRecordedAndNewQueriesTheStatus()
{
    TempAppDir dir(TempAppDir::ShippedResources);
    QVERIFY(dir.isValid());
    SimDevice device(SimDevice::Kelvary);
    QVERIFY2(device.start(), qPrintable(device.errorString()));
    qputenv("ROVANA_EXTRA_PORTS", device.portPath().toUtf8());
    SimStatus status;
    const double joints[7] = { 40.5, -30, 20, 0, 12.5, 25, -60 };
    std::copy(joints, joints + 7, status.joints);
    device.setStatus(status);

    QVERIFY(dir.replaceInFile(QStringLiteral("res/config.xml"),
        { { "<showHelp>0</showHelp>", "<showHelp>1</showHelp>" },
            { "<port></port>", QStringLiteral("<port>%1</port>").arg(device.portPath()) } }));
    QVERIFY(g_SysConfig.load());
    g_MachineRegistry.load();
    g_MachineRegistry.setCurrentName(QString());
    std::unique_ptr<MainWindow> w(new MainWindow());
    w->resize(1200, 800);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    ModalAnswerer answerer; // any dialog here is a fault and gets rejected

    w->ShowTeachPanel();
    QVERIFY(g_QSerial.isOpen());
    WndTeach* page = w->teachPage();
    QVERIFY(page->isVisible());
    XmlPanel* panel = page->xmlPanel();
    QCOMPARE(panel->parentWidget(), page->form()->XmlControl);
    QVERIFY(received(device, "?"));
    // The command page writes the reported joints into the panel: J5 J6 J7 J1 J2 J3 of the report.
    QTRY_COMPARE_WITH_TIMEOUT(panel->getValue(QStringLiteral("px")), QStringLiteral("12.5"), WaitBoundMs);
    QCOMPARE(panel->getValue(QStringLiteral("pa")), QStringLiteral("40.5"));

    page->form()->BtnAdd->click();
    QTableWidget* table = page->form()->tableWidget;
    QCOMPARE(table->rowCount(), 1);
    TeachPoint p;
    QVERIFY(page->readRow(0, p));
    QCOMPARE(PointFile::pointLine(p),
        QStringLiteral("0, ,12.50,25.00,-60.00,40.50,-30.00,20.00,2000.00,0.00,None,,None,||,0"));

    // New and an example both empty the table and ask for the status once.
    QVERIFY(received(device, "$$")); // the set-up after the probe is done
    device.clearReceived();
    page->form()->BtnNew->click();
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(received(device, "?"));
    QAction* example = page->examples()->actions().value(0);
    QVERIFY(example);
    example->trigger();
    QVERIFY(table->rowCount() > 0);
    QVERIFY(received(device, "?", 2));
    QCOMPARE(page->currentFilePath(), QString());

    // Undo goes back past the example (which left no step) to the point added: loading that
    // snapshot asks for the status too.
    page->form()->BtnUndo->click();
    QCOMPARE(table->rowCount(), 1);
    QVERIFY(page->readRow(0, p));
    QCOMPARE(p.values[0], 12.5f);
    QVERIFY(received(device, "?", 3));
    QTest::qWait(50);
    QCOMPARE(device.receivedLines(), QList<QByteArray>({ "?", "?", "?" }));
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.last().text));

    w.reset();
    device.hangUp();
}

QTEST_MAIN(TestTeachDevice)
#include "tst_teachdevice.moc"
