/*
 * Checks how the program's settings are read from res/config.xml, which defaults fill the gaps,
 * and what a save writes back. A test writes a small file into a TempAppDir, calls load(), may
 * change values through setters, calls save(), and then inspects the file with tinyxml2 directly
 * instead of trusting the settings class to read its own output. load() and save() take no path,
 * so the TempAppDir has to be created first and stay alive. Other tests cover failures: a broken
 * file, a vanished file, a read-only folder and a target that cannot be replaced.
 */
#include "core/xsysconfig.h"
#include "tests/support/tempappdir.h"
#include "tests/support/fileoverrides.h"

#include <QtTest>
#include <tinyxml2.h>

#include <unistd.h>

// Reads one element's text of a saved file, independent of the settings code.
static QString savedText(const TempAppDir& app, const char* parent, const char* name)
{
    // The result points at one of three outcomes besides real text: a file that does not parse, an
    // element that is absent, and an element that is present but empty, which gives an empty
    // string. The two marker texts keep a failed comparison readable.
    tinyxml2::XMLDocument doc;
    if (doc.Parse(app.readFile("res/config.xml").constData()) != tinyxml2::XML_SUCCESS)
        return "<unparsable>";
    tinyxml2::XMLElement* node = doc.FirstChildElement();
    // A null parent means that the element is looked up directly below the root. Each step passes
    // a null node on, so a missing parent ends as "<missing>" and not as a crash.
    if (parent)
        node = node ? node->FirstChildElement(parent) : nullptr;
    node = node ? node->FirstChildElement(name) : nullptr;
    if (!node)
        return "<missing>";
    // GetText() returns null for an element without text, which is a valid saved value here.
    return QString::fromUtf8(node->GetText() ? node->GetText() : "");
}

class TestXSysConfig : public QObject
{
    Q_OBJECT

private slots:
    void onlyLanguageGivesEveryDefault()
    {
        TempAppDir app;
        app.writeFile("res/config.xml", "<config><language>3</language></config>");
        XSysConfig config;
        // A file with a single setting is still a successful load; the absent ones take defaults
        // and are no error.
        QVERIFY(config.load());
        QCOMPARE(config.getSerialPort(), QString());
        QCOMPARE(config.getBaudrate(), 0);
        QCOMPARE(config.getDrawSpeed(), 0.0f);
        QCOMPARE(config.getGcodeQuery(), QString());
        QCOMPARE(config.getGcodeAngle(), QString());
        QVERIFY(!config.isBlocklyEnabled() && !config.isPythonEnabled() && !config.isUnityEnabled()
                && !config.isGcodeItemEnabled() && !config.isControlBoxEnabled()
                && !config.isScratchItemEnabled() && !config.isLeapmotionEnabled());
        // The interval is the one number here whose default is not zero, and 1000 is also its
        // lower limit, as the readRules rows show.
        QCOMPARE(config.getLeapmotionInterval(), 1000);
        QCOMPARE(config.getLanguage(), QString("3"));
        // This font goes with a language element that is present. Without one the default is
        // Arial, which readRules checks.
        QCOMPARE(config.getWindowFont(), QString("Microsoft YaHei"));
        // With no kelvraarc element the family falls back to six axes.
        QVERIFY(config.is6Axis() && !config.is4Axis() && !config.is3Axis());
        QVERIFY(!config.getShowStart() && !config.getShowHelp());
        QCOMPARE(config.getDebugMode(), 0);
        QCOMPARE(config.getModbusIp(), QString());
        QCOMPARE(config.getModbusPort(), QString());
        QCOMPARE(config.getModbusUse(), 0);
    }

    void family_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<int>("family");
        QTest::newRow("3") << QByteArray("<kelvraarc>3</kelvraarc>") << 3;
        QTest::newRow("4") << QByteArray("<kelvraarc>4</kelvraarc>") << 4;
        QTest::newRow("6") << QByteArray("<kelvraarc>6</kelvraarc>") << 6;
        // Only 3 and 4 select another family. A number outside the known ones, empty text, a word
        // and a missing element all end at 6.
        QTest::newRow("5") << QByteArray("<kelvraarc>5</kelvraarc>") << 6;
        QTest::newRow("empty") << QByteArray("<kelvraarc></kelvraarc>") << 6;
        QTest::newRow("abc") << QByteArray("<kelvraarc>abc</kelvraarc>") << 6;
        QTest::newRow("missing") << QByteArray() << 6;
    }

    void family()
    {
        QFETCH(QByteArray, element);
        QFETCH(int, family);
        TempAppDir app;
        app.writeFile("res/config.xml", "<config>" + element + "</config>");
        XSysConfig config;
        QVERIFY(config.load());
        // The three flags are compared separately, so a load that sets two of them at once fails
        // as well.
        QCOMPARE(config.is3Axis(), family == 3);
        QCOMPARE(config.is4Axis(), family == 4);
        QCOMPARE(config.is6Axis(), family == 6);
    }

    void readRules_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        // 200 is raised to the minimum of 1000 and not rejected.
        QTest::newRow("interval below 1000") << QByteArray("<leapmotion><interval>200</interval></leapmotion>")
                                             << "interval" << "1000";
        // The attribute is read as a number, and any value other than zero tested here turns the
        // switch on: 2 gives on, while "no" and a missing attribute give off.
        QTest::newRow("switch enable 2") << QByteArray("<blockly enable=\"2\"/>") << "blockly" << "1";
        QTest::newRow("switch without enable") << QByteArray("<blockly/>") << "blockly" << "0";
        QTest::newRow("switch enable no") << QByteArray("<blockly enable=\"no\"/>") << "blockly" << "0";
        // The language is compared as text. Read as a number, 02 would equal 2 and wrongly count
        // as Chinese.
        QTest::newRow("language 02 is not Chinese") << QByteArray("<language>02</language>")
                                                   << "chinese" << "0";
        QTest::newRow("language 2 is Chinese") << QByteArray("<language>2</language>") << "chinese" << "1";
        QTest::newRow("missing language gives Arial") << QByteArray() << "font" << "Arial";
        // An element that is present but empty differs from a missing one: the language stays
        // empty, yet the font is the one used when a language is given.
        QTest::newRow("empty language stays empty") << QByteArray("<language/>") << "language" << "";
        QTest::newRow("empty language gives YaHei") << QByteArray("<language/>") << "font"
                                                    << "Microsoft YaHei";
        QTest::newRow("font kept") << QByteArray("<language>1</language><windowfont>Sans</windowfont>")
                                   << "font" << "Sans";
        QTest::newRow("baud rate not a number") << QByteArray("<Serial><baudrate>fast</baudrate></Serial>")
                                                << "baud" << "0";
        // 1.25 has an exact binary form, so the float prints back as the same text.
        QTest::newRow("draw speed with point") << QByteArray("<drawsettings><speed>1.25</speed></drawsettings>")
                                               << "speed" << "1.25";
        // The number is kept as read, although a save writes it only as a switch.
        QTest::newRow("debug text") << QByteArray("<debug>7</debug>") << "debug" << "7";
        QTest::newRow("modbus use") << QByteArray("<modbus><use>2</use></modbus>") << "use" << "2";
    }

    void readRules()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, what);
        QFETCH(QString, expected);
        TempAppDir app;
        app.writeFile("res/config.xml", "<config>" + body + "</config>");
        XSysConfig c;
        QVERIFY(c.load());
        // Each row names one entry of this map. A new row needs a key that exists here, because
        // value() returns an empty string for an unknown key, which would match an expected empty
        // text.
        const QMap<QString, QString> seen {
            { "interval", QString::number(c.getLeapmotionInterval()) },
            { "blockly", c.isBlocklyEnabled() ? "1" : "0" },
            { "chinese", c.isChinese() ? "1" : "0" },
            { "font", c.getWindowFont() },
            { "language", c.getLanguage() },
            { "baud", QString::number(c.getBaudrate()) },
            { "speed", QString::number(c.getDrawSpeed()) },
            { "debug", QString::number(c.getDebugMode()) },
            { "use", QString::number(c.getModbusUse()) },
        };
        QCOMPARE(seen.value(what), expected);
    }

    void saveWritesTheSavedKeysInTheirForm()
    {
        TempAppDir app;
        app.writeFile("res/config.xml",
                      "<config><drawsettings><speed>12</speed></drawsettings>"
                      "<language>1</language></config>");
        XSysConfig config;
        QVERIFY(config.load());
        // 2 is chosen to show that the saved form is a switch: the file must then hold 1, not 2.
        config.setDebugMode(2);
        config.setShowStart(true);
        config.setSerialPort("/dev/ttyUSB0");
        config.setMachineFamily(4);
        QVERIFY(config.save());
        // The speed was read as 12 and is written with four decimals.
        QCOMPARE(savedText(app, "drawsettings", "speed"), QString("12.0000"));
        QCOMPARE(savedText(app, nullptr, "debug"), QString("1"));
        QCOMPARE(savedText(app, nullptr, "showStart"), QString("1"));
        QCOMPARE(savedText(app, nullptr, "showHelp"), QString("0"));
        QCOMPARE(savedText(app, "Serial", "port"), QString("/dev/ttyUSB0"));
        // The file had no Serial element, so the save creates it with both children, including the
        // baud rate that was never set and is still 0.
        QCOMPARE(savedText(app, "Serial", "baudrate"), QString("0"));
        QCOMPARE(savedText(app, nullptr, "kelvraarc"), QString("4"));
        // The family of this run stays until the restart.
        QVERIFY(config.is6Axis());
        QVERIFY(!config.is4Axis());
        // The three-axis switch acts at once on its own flag and is never saved.
        config.set3Axis(true);
        // Two flags are true at the same time here, which load() never produces in the family
        // rows. Code that asks for the family must not assume that exactly one is set after
        // set3Axis().
        QVERIFY(config.is3Axis() && config.is6Axis() && !config.is4Axis());
        QVERIFY(config.save());
        // The second save still writes 4, the family chosen with setMachineFamily(), so neither
        // the running family nor the three-axis flag leaks into the file.
        QCOMPARE(savedText(app, nullptr, "kelvraarc"), QString("4"));
    }

    void saveAppendsModbusInOrder()
    {
        TempAppDir app;
        // The tail element is unknown to the settings and marks the end of the old content, so
        // whatever follows it was added by the save.
        app.writeFile("res/config.xml", "<config><language>1</language><tail/></config>");
        XSysConfig config;
        QVERIFY(config.load());
        config.setModbusPort("8502");
        QVERIFY(config.save());
        tinyxml2::XMLDocument doc;
        QCOMPARE(doc.Parse(app.readFile("res/config.xml").constData()), tinyxml2::XML_SUCCESS);
        tinyxml2::XMLElement* root = doc.FirstChildElement();
        // New elements follow the existing ones, modbus first of the new.
        QCOMPARE(QString(root->FirstChildElement()->Name()), QString("language"));
        QCOMPARE(QString(root->FirstChildElement()->NextSiblingElement()->Name()), QString("tail"));
        QStringList newOrder;
        for (auto* e = root->FirstChildElement("tail")->NextSiblingElement(); e; e = e->NextSiblingElement())
            newOrder << e->Name();
        // This pins the order in which new elements are appended. Language is absent from the list
        // because it already existed and is updated where it stands.
        QCOMPARE(newOrder, QStringList({ "modbus", "Serial", "drawsettings", "windowfont", "kelvraarc",
                                         "showStart", "showHelp", "debug" }));
        QStringList modbus;
        for (auto* e = root->FirstChildElement("modbus")->FirstChildElement(); e; e = e->NextSiblingElement())
            modbus << QString(e->Name()) + "=" + QString::fromUtf8(e->GetText() ? e->GetText() : "");
        // Only the port was set. The other children are still written, the use switch as 0 and the
        // texts as empty elements.
        QCOMPARE(modbus, QStringList({ "use=0", "ip=", "port=8502", "id=", "speed=", "step=" }));
    }

    void saveKeepsWhatItDoesNotWrite()
    {
        TempAppDir app;
        const QByteArray gcode = "<gcode>\n        <query>?</query>\n        <angle>M21</angle>"
                                 "<!-- keep me --><cartesian>M20</cartesian>\n    </gcode>";
        // The sample mixes settings that are read but not rewritten, a comment, an unknown element
        // with an attribute and an escaped character, and a switch, so a save that rebuilt the
        // file from its own values would lose some of them.
        app.writeFile("res/config.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n    "
                                        + gcode + "\n    <unknown a=\"1\">x &amp; y</unknown>\n"
                                                  "    <blockly enable=\"1\"/>\n</config>\n");
        XSysConfig config;
        QVERIFY(config.load());
        QVERIFY(config.save());
        const QByteArray saved = app.readFile("res/config.xml");
        // The library re-indents on writing; what counts is every child, text and comment.
        QByteArray flat = saved;
        // Spaces are removed everywhere, also inside the comment, which is why "keep me" is looked
        // for as "keepme".
        flat.replace(" ", "").replace("\n", "");
        QVERIFY2(flat.contains("<gcode><query>?</query><angle>M21</angle><!--keepme-->"
                               "<cartesian>M20</cartesian></gcode>"),
                 saved.constData());
        // These pieces contain no indentation of their own, so they are searched in the saved
        // bytes as they are. The ampersand must come back escaped.
        QVERIFY(saved.contains("<unknown a=\"1\">x &amp; y</unknown>"));
        QVERIFY(saved.contains("<blockly enable=\"1\"/>"));
        QVERIFY(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        // A second object reads the result, so the values cannot come from the memory of the
        // first.
        XSysConfig again;
        QVERIFY(again.load());
        QCOMPARE(again.getGcodeAngle(), QString("M21"));
        QVERIFY(again.isBlocklyEnabled());
    }

    void saveModbusFlagOffLeavesTheElement()
    {
        TempAppDir app;
        app.writeFile("res/config.xml", "<config><modbus><ip>10.0.0.9</ip></modbus></config>");
        XSysConfig config;
        QVERIFY(config.load());
        config.setModbusIp("127.0.0.1");
        // The new address stays in memory only. With the flag off the old address must survive,
        // and no missing child such as use may be added to the element either.
        config.setSaveModbus(false);
        QVERIFY(config.save());
        QCOMPARE(savedText(app, "modbus", "ip"), QString("10.0.0.9"));
        QCOMPARE(savedText(app, "modbus", "use"), QString("<missing>"));
    }

    void saveAfterTheFileVanishedWritesItAnew()
    {
        TempAppDir app;
        app.writeFile("res/config.xml", "<settings><language>4</language><gcode><query>?</query></gcode></settings>");
        XSysConfig config;
        QVERIFY(config.load());
        // The file goes away between load and save, so the save has nothing to merge its values
        // into.
        QFile::remove(app.resPath("config.xml"));
        QVERIFY(config.save());
        QCOMPARE(savedText(app, nullptr, "language"), QString("4"));
        // The query was loaded, but a save does not write gcode settings; they are kept only as
        // long as the file on disk still has them.
        QCOMPARE(savedText(app, "gcode", "query"), QString("<missing>"));
        tinyxml2::XMLDocument doc;
        doc.Parse(app.readFile("res/config.xml").constData());
        // The old root was called settings. A file written anew gets the root name config.
        QCOMPARE(QString(doc.FirstChildElement()->Name()), QString("config"));
    }

    void lockedFolderWithAWritableFileIsSavedInPlace()
    {
        TempAppDir app;
        app.writeFile("res/config.xml", "<config><language>1</language></config>");
        XSysConfig config;
        QVERIFY(config.load());
        config.setSerialPort("/dev/ttyUSB3");
        const QString folder = app.resPath(QString());
        // Without write permission on the folder no file can be created or renamed in it, while
        // the existing file itself can still be written. The save must then fall back to writing
        // into that file.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        // The destructor gives the folder its write permission back on each way out, including the
        // early returns hidden in QVERIFY and QSKIP. It is declared after the TempAppDir and so
        // runs before it, while the folder still has to be cleaned up.
        struct Unlock {
            QString folder;
            ~Unlock() { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
        } unlock { folder };
        // The tests may run as root, which writes anywhere: the save runs on a thread of its
        // own that has given up the right to bypass file permissions (capabilities are per
        // thread; the rest of the process keeps them).
        bool saved = false;
        // The first callback reports whether the folder is really read-only for the caller, the
        // second does the save. The result is stored and checked afterwards, because a QVERIFY
        // inside a lambda would only leave the lambda.
        const bool arranged = runWithoutFileOverrides(
            [&] { return !QFileInfo(folder).isWritable(); }, [&] { saved = config.save(); });
        // On a system where the permission cannot be made to count, a successful save would prove
        // nothing, so the test is skipped.
        if (!arranged)
            QSKIP("cannot make the folder read-only for this process");
        QVERIFY(saved);
        QCOMPARE(savedText(app, "Serial", "port"), QString("/dev/ttyUSB3"));
    }

    void unwritableTargetFailsAndLogs()
    {
        TempAppDir app;
        app.writeFile("res/config.xml", "<config><language>1</language></config>");
        XSysConfig config;
        QVERIFY(config.load());
        // A folder in the file's place cannot be replaced, even by root.
        QFile::remove(app.resPath("config.xml"));
        QVERIFY(QDir().mkpath(app.resPath("config.xml")));
        QVERIFY(!config.save());
        QVERIFY(app.readFile("data/error.log").contains("config save failed"));
        // The failed save must also leave alone what stands in the file's place.
        QVERIFY(QFileInfo(app.resPath("config.xml")).isDir());
    }

    void failedLoadChangesNothing()
    {
        TempAppDir app;
        // The root element is never closed, so the language that can be seen in the text must not
        // be taken over.
        app.writeFile("res/config.xml", "<config><language>3</language>");
        XSysConfig config;
        QVERIFY(!config.load());
        QCOMPARE(config.getLanguage(), QString());
        // Not even defaults are applied: after a successful load the font would be set and the
        // family would be six axes.
        QCOMPARE(config.getWindowFont(), QString());
        QVERIFY(!config.is6Axis());
    }

    void shippedSettingsMakeAWorkingProgram()
    {
        // This runs on the shipped resources, so a change to the shipped config.xml may need a
        // matching change to the values below.
        TempAppDir app(TempAppDir::ShippedResources);
        XSysConfig config;
        QVERIFY(config.load());
        QCOMPARE(config.getBaudrate(), 115200);
        QCOMPARE(config.getGcodeQuery(), QString("?"));
        QCOMPARE(config.getGcodeAngle(), QString("M21"));
        QCOMPARE(config.getGcodeCartesian(), QString("M20"));
        QVERIFY(config.isBlocklyEnabled() && config.isPythonEnabled() && config.isGcodeItemEnabled()
                && config.isControlBoxEnabled() && config.isScratchItemEnabled());
        QCOMPARE(config.getLanguage(), QString("1"));
        QVERIFY(config.is6Axis());
        QCOMPARE(config.getModbusUse(), 0);
    }
};

// The settings need no window, so the tests run on a QCoreApplication. The moc output is included
// because the Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(TestXSysConfig)
#include "tst_xsysconfig.moc"
