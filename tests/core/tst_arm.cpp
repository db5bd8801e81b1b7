/*
 * Checks the base arm class: reading a Base.xml into link rows and triggers, refusing files it
 * cannot read, signalling state and run-mode changes, and building the panel file paths. Tests
 * that read files write them into a temporary app folder of their own, select a machine folder
 * with setConfig, call load and compare what the getters return. The signal tests drive an arm
 * with no files at all and count emissions with a QSignalSpy.
 */
#include "core/qarm.h"
#include "core/textcodec.h"
#include "tests/support/tempappdir.h"

#include <QSignalSpy>
#include <QtTest>

class TestArm : public QObject {
    Q_OBJECT

private:
    static void writeBase(const TempAppDir& app, const QByteArray& xml)
    {
        app.writeFile("res/arm/Base.xml", xml);
    }

private slots:
    void linkTableRowsInFileOrder()
    {
        TempAppDir app;
        // Four rows may come out. Tag names match in any case, so P counts and other does not.
        // Attribute names are case-sensitive, so Alpha='7' reads 0, as do the empty, unreadable
        // and overflowing values beside it. An element without attributes still gives a row of
        // zeros. The second param block is ignored; its alpha 99 would be a fifth row.
        writeBase(app,
            "<robot>"
            "<param>"
            "<p alpha='-90' a='29.69' d='127' theta='-90'/>"
            "<other alpha='5'/>"
            "<P alpha='1' a='2' d='3' theta='4'/>"
            "<p Alpha='7' a='' d='abc' theta='1e999'/>"
            "<p/>"
            "</param>"
            "<param><p alpha='99'/></param>"
            "</robot>");
        QArm arm;
        arm.setConfig("arm");
        QVERIFY(arm.load());

        const struct {
            float alpha, a, d, theta;
        } expected[]
            = { { -90, 29.69f, 127, -90 }, { 1, 2, 3, 4 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } };
        QCOMPARE(arm.dhParams().size(), 4);
        for (int i = 0; i < 4; ++i) {
            const DhParam* row = arm.dhParam(i);
            QVERIFY(row);
            QCOMPARE(row->alpha, expected[i].alpha);
            QCOMPARE(row->a, expected[i].a);
            QCOMPARE(row->d, expected[i].d);
            QCOMPARE(row->theta, expected[i].theta);
        }
        // One step outside either end gives a null row, not a crash or a neighbouring row.
        QVERIFY(!arm.dhParam(-1));
        QVERIFY(!arm.dhParam(4));

        // A second load starts the table afresh.
        QVERIFY(arm.load());
        QCOMPARE(arm.dhParams().size(), 4);
    }

    void triggersAndKeyCommands()
    {
        TempAppDir app;
        // Trigger and key tags also match in any case. The second Pump is dropped whole: it
        // neither replaces the first nor adds its key to the three already there.
        writeBase(app,
            "<robot><trigger>"
            "<t name='Pump' keytype='list'>"
            "<key name='ON' value='1' gcode='M3S1000'/>"
            "<KEY name='OFF' gcode='M3S0'/>"
            "<key name='ON' value='9' gcode='second'/>"
            "</t>"
            "<T name='Laser' keytype='List'><key name='ON' gcode='M3S500'/></T>"
            "<t name='Power' keytype='value'/>"
            "<t name='Pump' keytype='list'><key name='ON' gcode='later'/></t>"
            "</trigger></robot>");
        QArm arm;
        arm.setConfig("arm");
        QVERIFY(arm.load());

        // The names come back sorted; the file has them as Pump, Laser, Power.
        QCOMPARE(arm.triggers().keys(), QStringList({ "Laser", "Power", "Pump" }));
        const ArmTrigger* pump = arm.findTrigger("Pump");
        QVERIFY(pump);
        QVERIFY(pump->isList());
        QCOMPARE(pump->keys.size(), 3);
        QCOMPARE(pump->keys.at(0).value, 1.0f);
        QCOMPARE(pump->keys.at(1).value, 0.0f);
        QVERIFY(!arm.findTrigger("pump"));

        QCOMPARE(arm.keyGcode("Pump", "ON"), QString("M3S1000")); // first key of that name
        QCOMPARE(arm.keyGcode("Pump", "OFF"), QString("M3S0"));
        QCOMPARE(arm.keyGcode("Pump", "on"), QString());
        QCOMPARE(arm.keyGcode("Laser", "ON"), QString()); // "List" is not "list"
        QCOMPARE(arm.keyGcode("Missing", "ON"), QString());
        QCOMPARE(arm.triggerKeyType("Power"), QString("value"));
        QCOMPARE(arm.triggerKeyType("Missing"), QString());
    }

    void brokenBaseFilesFailWithALogLine_data()
    {
        QTest::addColumn<bool>("writeIt");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("logText");

        QTest::newRow("missing") << false << QByteArray() << "XML_ERROR_FILE_NOT_FOUND";
        QTest::newRow("empty") << true << QByteArray() << "XML_ERROR_EMPTY_DOCUMENT";
        QTest::newRow("broken") << true << QByteArray("<robot><param><p a='1'></robot>")
                                << "Error=";
        QTest::newRow("cut inside its link table")
            << true << QByteArray("<robot>\n  <param>\n    <p a='1'/>\n    <p a=")
            << "Base.xml ends early, at line 4: what opens at line 4 is not closed";
        QTest::newRow("no root element")
            << true << QByteArray("<!-- nothing -->")
            << QString::fromUtf8("config file parse error\xEF\xBC\x9A");
    }

    void brokenBaseFilesFailWithALogLine()
    {
        QFETCH(bool, writeIt);
        QFETCH(QByteArray, content);
        QFETCH(QString, logText);
        TempAppDir app;
        if (writeIt)
            writeBase(app, content);
        QArm arm;
        arm.setConfig("arm");
        // This row must be gone after the failed load: the table is emptied even when no file can
        // be read.
        arm.addDhParam(1, 2, 3, 4);

        QVERIFY(!arm.load());
        QVERIFY(arm.dhParams().isEmpty());
        const QString log = fromGbk(app.readFile("data/error.log"));
        QVERIFY2(log.contains(logText), qPrintable("log lacks \"" + logText + "\":\n" + log));
        QCOMPARE(log.count('\n'), 1);
    }

    void stateChangesAreSignalledOnce()
    {
        QArm arm;
        QSignalSpy spy(&arm, &QArm::stateChanged);
        arm.SwitchState(0);
        QCOMPARE(spy.count(), 0);
        // State numbers are not range-checked, so 5 is taken. The signal carries the old state,
        // then the new one.
        arm.SwitchState(5);
        QCOMPARE(arm.getState(), 5);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0), QVariantList({ 0, 5 }));
        arm.SwitchState(5);
        QCOMPARE(spy.count(), 1);
    }

    void runModeTakesOnlyJointAndCartesian()
    {
        QArm arm;
        QSignalSpy spy(&arm, &QArm::changeMode);
        // 2 and -1 are refused and 0 is already set, so none of the three may signal.
        arm.SwitchRunMode(2);
        arm.SwitchRunMode(-1);
        arm.SwitchRunMode(0);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(arm.getRunMode(), 0);
        arm.SwitchRunMode(1);
        QCOMPARE(arm.getRunMode(), 1);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0), QVariantList({ 0, 1 }));
    }

    void panelFileFollowsTheRunMode()
    {
        TempAppDir app;
        QArm arm;
        arm.setConfig("Kelvary");
        // The files need not exist, since only the path is built.
        QCOMPARE(arm.panelXmlPath(), app.resPath("Kelvary/Angle.xml"));
        arm.SwitchRunMode(1);
        QCOMPARE(arm.panelXmlPath(), app.resPath("Kelvary/Cartesian.xml"));
        QCOMPARE(arm.resetXmlPath(), app.resPath("Kelvary/reset.xml"));
    }

    void baseArmNeitherMovesNorReads()
    {
        QArm arm;
        QVERIFY(!arm.moveTo(1, 2, 3, 4));
        QCOMPARE(arm.onReply("ok"), 0);
        QCOMPARE(arm.getState(), 0);
    }
};

// Runs the private slots in the order declared, under a QCoreApplication and so without a display.
// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestArm)
#include "tst_arm.moc"
