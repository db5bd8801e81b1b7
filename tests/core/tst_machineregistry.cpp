#include "core/machineregistry.h"
#include "core/qarm6.h"
#include "core/textcodec.h"
#include "tests/support/tempappdir.h"

#include <QtTest>

namespace {

const QByteArray kBase = "<robot><param>"
                         "<p alpha='0' a='0' d='127' theta='0'/>"
                         "<p alpha='-90' a='29.69' d='0' theta='-90'/>"
                         "</param></robot>";

QArm6* armOf(const MachineRegistry& registry, const QString& name)
{
    return dynamic_cast<QArm6*>(registry.findMachine(name));
}

}

class TestMachineRegistry : public QObject {
    Q_OBJECT

private slots:
    void machinesAreRegisteredByNameWithTheirFolders()
    {
        TempAppDir app;
        app.writeFile("res/config_m.xml",
            "<list>"
            "<machine name='Kelvary' config='six'/>"
            "<other name='Ignored' config='six'/>"
            "<Machine name='WrongCase' config='six'/>"
            "<machine name='Brix3' config='three'/>"
            "</list>");
        app.writeFile("res/six/Base.xml", kBase);
        app.writeFile("res/three/Base.xml", "<robot/>");

        MachineRegistry registry;
        registry.load(app.resPath("config_m.xml"));

        QCOMPARE(registry.machines().keys(), QStringList({ "Brix3", "Kelvary" }));
        QArm6* six = armOf(registry, "Kelvary");
        QVERIFY2(six, "every registered machine must be a QArm6");
        QCOMPARE(six->getConfig(), QString("six"));
        QCOMPARE(six->dhParams().size(), 2);
        QCOMPARE(six->baseXmlPath(), app.resPath("six/Base.xml"));
        QVERIFY(!registry.findMachine("kelvary"));
        QVERIFY(!registry.findMachine("WrongCase"));
    }

    void emptyPathReadsTheResourceFolderList()
    {
        TempAppDir app;
        app.writeFile("res/config_m.xml", "<m><machine name='Q6' config='q6'/></m>");
        MachineRegistry registry;
        registry.load();
        QVERIFY(registry.findMachine("Q6"));
    }

    void firstOfTwoEqualNamesStays()
    {
        TempAppDir app;
        app.writeFile("res/config_m.xml",
            "<m>"
            "<machine name='Kelvary' config='first'/>"
            "<machine name='Kelvary' config='second'/>"
            "</m>");
        MachineRegistry registry;
        registry.load(app.resPath("config_m.xml"));
        QCOMPARE(registry.machines().size(), 1);
        QCOMPARE(registry.findMachine("Kelvary")->getConfig(), QString("first"));
    }

    void missingAttributesAndUtf8Names()
    {
        TempAppDir app;
        app.writeFile(
            "res/config_m.xml", "<m><machine/><machine name='Arm \xC3\xA9t\xC3\xA9'/></m>");
        MachineRegistry registry;
        registry.load(app.resPath("config_m.xml"));
        QVERIFY(registry.findMachine(QString()));
        QVERIFY(registry.findMachine(QString::fromUtf8("Arm \xC3\xA9t\xC3\xA9")));
        QCOMPARE(registry.findMachine(QString())->getConfig(), QString());
    }

    void machineWithoutFilesIsStillRegistered()
    {
        TempAppDir app;
        app.writeFile("res/config_m.xml", "<m><machine name='Ghost' config='no-such-folder'/></m>");
        MachineRegistry registry;
        registry.load(app.resPath("config_m.xml"));
        QArm6* ghost = armOf(registry, "Ghost");
        QVERIFY(ghost);
        QVERIFY(ghost->dhParams().isEmpty());
        QVERIFY(ghost->triggers().isEmpty());
        const QString log = fromGbk(app.readFile("data/error.log"));
        QVERIFY2(log.contains("no-such-folder/Base.xml"),
            qPrintable("the log should name the missing Base.xml:\n" + log));
    }

    void brokenListsLeaveTheRegistryEmptyWithALogLine_data()
    {
        QTest::addColumn<bool>("writeIt");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("logText");

        QTest::newRow("missing") << false << QByteArray() << "XML_ERROR_FILE_NOT_FOUND";
        QTest::newRow("empty") << true << QByteArray() << "XML_ERROR_EMPTY_DOCUMENT";
        QTest::newRow("broken") << true << QByteArray("<m><machine name='Kelvary'") << "Error=";
        // A cut list is named by where it ends, not by its root's line alone.
        QTest::newRow("cut after its first machine")
            << true << QByteArray("<m>\n  <machine name='Kelvary' config='Kelvary'/>\n")
            << "config_m.xml ends early, at line 2: what opens at line 1 is not closed";
        QTest::newRow("a bad tag mid-file")
            << true << QByteArray("<m>\n  <1machine/>\n</m>\n") << "Line number=2 file=";
        QTest::newRow("no root element")
            << true << QByteArray("<?xml version='1.0'?><!-- x -->")
            << QString::fromUtf8("config file parse error\xEF\xBC\x9A");
    }

    void brokenListsLeaveTheRegistryEmptyWithALogLine()
    {
        QFETCH(bool, writeIt);
        QFETCH(QByteArray, content);
        QFETCH(QString, logText);
        TempAppDir app;
        if (writeIt)
            app.writeFile("res/config_m.xml", content);

        MachineRegistry registry;
        registry.load(app.resPath("config_m.xml"));

        QVERIFY(registry.machines().isEmpty());
        QVERIFY(!registry.currentMachine());
        const QString log = fromGbk(app.readFile("data/error.log"));
        QVERIFY2(log.contains(logText), qPrintable("log lacks \"" + logText + "\":\n" + log));
        QCOMPARE(log.count('\n'), 1);
    }

    void reloadReplacesTheMachines()
    {
        TempAppDir app;
        app.writeFile("res/config_m.xml", "<m><machine name='A'/></m>");
        MachineRegistry registry;
        registry.load(app.resPath("config_m.xml"));
        app.writeFile("res/config_m.xml", "<m><machine name='B'/></m>");
        registry.load(app.resPath("config_m.xml"));
        QCOMPARE(registry.machines().keys(), QStringList({ "B" }));
    }

    void currentMachineFollowsTheCurrentName()
    {
        TempAppDir app;
        app.writeFile("res/config_m.xml", "<m><machine name='Kelvary'/><machine name='Q6'/></m>");
        MachineRegistry registry;
        registry.load(app.resPath("config_m.xml"));
        QVERIFY(!registry.currentMachine());
        registry.setCurrentName("Q6");
        QCOMPARE(registry.currentMachine(), registry.findMachine("Q6"));
        registry.setCurrentName("q6");
        QVERIFY(!registry.currentMachine());
    }

    // What the program takes from the machine files it ships.
    void shippedMachineFilesLoad()
    {
        TempAppDir app(TempAppDir::ShippedResources);
        MachineRegistry registry;
        registry.load();
        QCOMPARE(registry.machines().keys(), QStringList({ "Brix3", "Kelvary", "Q6" }));
        QVERIFY2(
            app.readFile("data/error.log").isEmpty(), app.readFile("data/error.log").constData());

        const struct {
            const char* name;
            int rows;
        } expected[] = { { "Kelvary", 6 }, { "Q6", 4 }, { "Brix3", 3 } };
        for (const auto& machine : expected) {
            QArm6* arm = armOf(registry, machine.name);
            QVERIFY2(arm, machine.name);
            QVERIFY2(QFile::exists(arm->baseXmlPath()), machine.name);
            QVERIFY2(QFile::exists(arm->cartesianXmlPath()), machine.name);
            QCOMPARE(arm->dhParams().size(), machine.rows);

            // Every pen move must give a line the firmware takes, pen-down moves with the feed.
            QVERIFY(arm->upCode().startsWith("M20 G90 G00 X%0.2f Y%0.2f Z%0.2f"));
            QVERIFY(arm->downCode().startsWith("M20 G90 G01 X%0.2f Y%0.2f Z%0.2f"));
            QVERIFY2(arm->penUpHeight() > 0, machine.name);
            const CVec3 home = applyDrawingTransform(arm->drawTransform(), CVec3(200, 10, 0));
            QCOMPARE(home.x, 200.0f);
            QCOMPARE(home.y, 10.0f);

            QCOMPARE(arm->keyGcode("SuctionCup", "On"), QString("M3S1000"));
            QCOMPARE(arm->keyGcode("SuctionCup", "Off"), QString("M3S0"));
            QCOMPARE(arm->keyGcode("Gripper", "On"), QString("M3S40"));
            QCOMPARE(arm->keyGcode("Gripper", "Off"), QString("M3S60"));
        }

        // The six-axis link lengths that the kinematics reads.
        QArm6* six = armOf(registry, "Kelvary");
        QCOMPARE(six->dhParam(0)->d, 127.0f);
        QCOMPARE(six->dhParam(1)->a, 29.69f);
        QCOMPARE(six->dhParam(2)->a, 108.0f);
        QCOMPARE(six->dhParam(3)->a, 20.0f);
        QCOMPARE(six->dhParam(3)->d, 168.98f);
        QCOMPARE(six->dhParam(5)->d, -24.28f);
    }
};

QTEST_GUILESS_MAIN(TestMachineRegistry)
#include "tst_machineregistry.moc"
