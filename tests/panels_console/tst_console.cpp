// The command page's console against the simulated arm: colours, escaping, the position-echo
// filter, the 300-line cap, masked secrets, the recall history, status reports reaching the
// arm model and the jog panel, and a write error closing the link.
#include <QCheckBox>
#include <QLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include "core/machineregistry.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "core/textlines.h"
#include "panels/engineermode.h"
#include "panels/xmlpanel.h"
#include "tests/panels_console/consolebench.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simdevice.h"
#include "tests/support/testwaits.h"

namespace {

// Upper case, because loggedLines() upper-cases the colour it reads and QCOMPARE on strings is
// exact.
const QString Red = "#DD6D67";
const QString Amber = "#E6AA46";
const QString Grey = "#3C3F4F";

// The pose fields and the extra-axis field of a jog panel.
const char* const PanelXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<panel>
<group><edit pname="px">0</edit><edit pname="py">0</edit><edit pname="pz">0</edit>
<edit pname="pa">0</edit><edit pname="pb">0</edit><edit pname="pc">0</edit></group>
<group><edit pname="slideEdit">0</edit></group>
</panel>
)";

// Null when the current machine is missing or of another type. initTestCase() checks this once;
// the tests and cleanup() then dereference the result directly, so a test that changes the current
// name has to restore it.
QArm6* currentArm() { return dynamic_cast<QArm6*>(g_MachineRegistry.currentMachine()); }

}

// One simulated device, one serial link and one arm serve the whole run, while init() builds a new
// page and panel for each test. Input comes in three ways: typed into the page, sent by the device
// through the link, or handed straight to the page's own methods. Results are read back from the
// console, the panel fields and the arm. State left in the link or the arm therefore carries over
// to the next test unless init() or cleanup() resets it.
class TestConsole : public QObject {
    Q_OBJECT

private:
    ConsoleBench m_bench;
    SimDevice m_device;
    // Both are created in init() and deleted in cleanup(), so they are valid only while a test
    // runs.
    engineermode* m_page = nullptr;
    XmlPanel* m_panel = nullptr;

    QTextBrowser* console() const { return m_page->findChild<QTextBrowser*>("consoleInfo"); }
    QLineEdit* edit() const { return m_page->findChild<QLineEdit*>("editCMD"); }
    QWidget* commandLine() const { return m_page->findChild<QWidget*>("commandline"); }
    void setEchoFilter(bool on)
    {
        m_page->findChild<QCheckBox*>("checkBoxPosition")->setChecked(on);
    }
    // Has the same length and order as loggedLines(console()), so an index found here also selects
    // the colour there. Stamps are cut off so that comparisons don't depend on the time.
    QStringList texts() const
    {
        QStringList out;
        for (const LoggedLine& l : loggedLines(console()))
            out.append(withoutStamp(l.text));
        return out;
    }
    // Waits until the console's newest line is text.
    bool waitForLine(const QString& text)
    {
        // qWaitFor keeps the event loop running, so link and device events are handled between the
        // checks. Just the last line is compared: if another line may follow at once, wait with
        // contains() or a whole-list comparison instead.
        return QTest::qWaitFor(
            [&] { return !texts().isEmpty() && texts().last() == text; }, WaitBoundMs);
    }
    // Needs at least one line in the console, as last() must not be called on an empty list; wait
    // for a line first.
    QString lastColour() const { return loggedLines(console()).last().colour; }
    void deviceSays(const QByteArray& line) { m_device.send(SimReply::lines({ line })); }
    void typeAndSend(const QString& line)
    {
        // setText() replaces whatever a recall left in the edit, so the line sent is exactly the
        // one given, before the page trims it.
        edit()->setText(line);
        QTest::keyClick(edit(), Qt::Key_Return);
    }
    void releaseKey(Qt::Key key) { QTest::keyRelease(edit(), key); }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_bench.loadSettings(), qPrintable(m_bench.error()));
        // The device has to run before openLink(), which needs the port path it provides.
        QVERIFY2(m_device.start(), qPrintable(m_device.errorString()));
        QVERIFY2(m_bench.openLink(m_device.portPath()), qPrintable(m_bench.error()));
        // The panel file goes into the temporary app folder, where init() finds it again through
        // resPath().
        QVERIFY(m_bench.app().writeFile("res/panels/pose.xml", PanelXml));
        g_MachineRegistry.load();
        g_MachineRegistry.setCurrentName("Kelvary");
        QVERIFY(currentArm());
    }
    void init()
    {
        // A test may leave the link closed, as the write error test does. It is reopened before
        // the new page exists, because several tests compare the whole console and expect it to
        // start empty.
        if (!g_QSerial.isOpen())
            QVERIFY(m_bench.openLink(m_device.portPath()));
        m_page = new engineermode;
        // The main window's wiring: a typed line goes to the link unchanged.
        connect(
            m_page, &engineermode::sigCommand, [](const QString& line) { g_QSerial.send(line); });
        m_panel = new XmlPanel;
        m_panel->loadPanelFile(m_bench.app().resPath("panels/pose.xml"));
        m_page->setXmlPanel(m_panel);
        m_page->show();
        // Lines received during earlier tests would otherwise satisfy waitForLines(1) or turn up
        // as the first received line.
        m_device.clearReceived();
    }
    void cleanup()
    {
        delete m_page;
        delete m_panel;
        // The arm outlives the test, and a cartesian report leaves it in mode 1; the next test
        // should start in joint mode.
        currentArm()->SwitchRunMode(0);
    }

    void typedLineIsSentAndLoggedAsTextAfterItsEcho()
    {
        setEchoFilter(false);
        QSignalSpy commands(m_page, &engineermode::sigCommand);
        // The outer spaces show that the page trims the line. The tag and the entity show that it
        // is logged as text: read as HTML, the tag would vanish and "&amp;" would turn into "&".
        typeAndSend("  M117 <b>&amp; \"x\"  ");
        QCOMPARE(commands.count(), 1);
        QCOMPARE(commands.at(0).at(0).toString(), QString("M117 <b>&amp; \"x\""));
        // The device's "ok" may follow it at once.
        const QString sent = "M117 <b>&amp; \"x\"";
        QVERIFY2(QTest::qWaitFor([&] { return texts().contains(sent); }, WaitBoundMs),
            qPrintable(texts().join(" | ")));
        // The row is looked up by its text because an "ok" in another colour may already stand
        // below it.
        QCOMPARE(loggedLines(console()).at(texts().indexOf(sent)).colour, Grey);
        QVERIFY(m_device.waitForLines(1, WaitBoundMs));
        QCOMPARE(m_device.receivedLines().first(), QByteArray("M117 <b>&amp; \"x\""));
        QVERIFY(edit()->text().isEmpty());
    }

    void blankLineIsNeitherSentNorRecorded()
    {
        QSignalSpy commands(m_page, &engineermode::sigCommand);
        typeAndSend("   ");
        QCOMPARE(commands.count(), 0);
        QVERIFY(m_page->history().isEmpty());
        // The edit keeps its three spaces: a line that is blank after trimming is left alone, not
        // cleared as a sent one is.
        QCOMPARE(edit()->text(), QString("   "));
    }

    void receivedLineColour_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("colour");
        QTest::newRow("ok") << QByteArray("ok") << "ok" << Amber;
        QTest::newRow("lower-case error") << QByteArray("error:9") << "error:9" << Red;
        // The match is case-sensitive: "error:9" turns red, but "Error 22" has no lower-case
        // "error" and keeps the normal colour.
        QTest::newRow("capital Error alone") << QByteArray("Error 22") << "Error 22" << Amber;
        QTest::newRow("soft limit")
            << QByteArray("ALARM: Soft limit") << "ALARM: Soft limit" << Red;
        QTest::newRow("undefined") << QByteArray("Undefined feed") << "Undefined feed" << Red;
        // Covers two things at once: the tags and the bare ampersand appear literally, and the
        // line is still red although its error word sits between tags.
        QTest::newRow("markup from the device")
            << QByteArray("<i>fail</i> & co") << "<i>fail</i> & co" << Red;
        // The device's outer spaces are dropped, so "  Locked  " is shown as "Locked".
        QTest::newRow("trimmed") << QByteArray("  Locked  ") << "Locked" << Red;
    }
    void receivedLineColour()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, shown);
        QFETCH(QString, colour);
        setEchoFilter(false);
        deviceSays(line);
        QVERIFY2(waitForLine(shown), qPrintable(texts().join(" | ")));
        QCOMPARE(lastColour(), colour);
    }

    void linkNoticesAreRedEvenOnSuccess()
    {
        // The link is closed and reopened here without any fault, so red marks a notice about the
        // link itself, not a failure.
        QVERIFY(g_QSerial.close());
        QVERIFY2(waitForLine("close serial success!"), qPrintable(texts().join(" | ")));
        QCOMPARE(lastColour(), Red);
        QVERIFY(m_bench.openLink(m_device.portPath()));
        // Compared by its beginning, since the rest of the notice depends on the port.
        QTRY_VERIFY_WITH_TIMEOUT(texts().last().startsWith("init serial with port:"), WaitBoundMs);
        QCOMPARE(loggedLines(console()).last().colour, Red);
    }

    void writeErrorClosesTheLinkBeforeItIsLogged()
    {
        const QString error = "error:comamnd length=5,write=0,pls check serial status";
        // Emitting the signal stands in for a failed write. The checks below follow without any
        // wait, so they also require that the page closes the link and logs both lines before emit
        // returns.
        emit g_QSerial.sigMessage(SerialWriteError, error);
        QVERIFY(!g_QSerial.isOpen());
        const QList<LoggedLine> lines = loggedLines(console());
        // Guards the at(size - 2) below, which needs two lines.
        QVERIFY(lines.size() >= 2);
        // The close notice stands above the error, which proves the order: the link is closed
        // first and the error logged second.
        QCOMPARE(withoutStamp(lines.at(lines.size() - 2).text), QString("close serial success!"));
        QCOMPARE(lines.at(lines.size() - 2).colour, Red);
        QCOMPARE(withoutStamp(lines.last().text), error);
        QCOMPARE(lines.last().colour, Red);
    }

    void echoFilter_data()
    {
        QTest::addColumn<bool>("filterOn");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("logged");
        QTest::newRow("status report hidden") << true << "<Idle,J:0>" << false;
        // The filter looks for both brackets without regard to their order: "a>b<c" is hidden,
        // while "x<y" has just one of them and stays.
        QTest::newRow("brackets in any order hidden") << true << "a>b<c" << false;
        QTest::newRow("less-than alone kept") << true << "x<y" << true;
        // A question mark is enough to hide a line, even after a command such as "o105?".
        QTest::newRow("query hidden") << true << "o105?" << false;
        QTest::newRow("filter off: report kept") << false << "<Idle,J:0>" << true;
        QTest::newRow("filter off: query kept") << false << "?" << true;
    }
    void echoFilter()
    {
        QFETCH(bool, filterOn);
        QFETCH(QString, text);
        QFETCH(bool, logged);
        setEchoFilter(filterOn);
        // Goes straight to the page, so no echo or reply from the link can add lines and the whole
        // console can be compared.
        m_page->appendConsoleLine(text.toUtf8().constData(), "#E6AA46");
        QCOMPARE(texts(), logged ? QStringList { text } : QStringList {});
    }

    void hiddenStatusReportStillReachesArmAndPanel()
    {
        setEchoFilter(true);
        SimStatus status;
        const double joints[7] = { 10, 20, 30, 40, 50, 60, 70 };
        std::copy(joints, joints + 7, status.joints);
        m_device.setStatus(status);
        QVERIFY(g_QSerial.send("?"));
        // In joint mode px shows joint 4, here 50. Waiting for it proves that the report has been
        // handled, so the empty console checked below isn't merely a report that hasn't arrived
        // yet.
        QTRY_COMPARE_WITH_TIMEOUT(m_panel->getValue("px"), QString("50.0"), WaitBoundMs);
        QCOMPARE(currentArm()->joint(0), 10.0f);
        QVERIFY2(texts().isEmpty(), qPrintable(texts().join(" | ")));
    }

    void statusReportFillsPoseFieldsForTheRunMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("expected"); // px py pz pa pb pc slideEdit
        // Joints 4, 5, 6 (50, 60, 70) go to px, py, pz; joints 0, 1, 2 (10, 20, 30) to pa, pb, pc;
        // joint 3 to slideEdit. The six pose fields have one decimal, but slideEdit shows "40"
        // without one.
        QTest::newRow("joint mode: joints 4,5,6,0,1,2 and 3")
            << 0 << QStringList { "50.0", "60.0", "70.0", "10.0", "20.0", "30.0", "40" };
        // The pose value 201.25 is shown as "201.2". The extra axis still comes from joint 3 and
        // keeps its own form, "12.5".
        QTest::newRow("cartesian mode: pose, extra axis from joint 3")
            << 1 << QStringList { "201.2", "-5.5", "150.0", "1.0", "2.0", "3.0", "12.5" };
    }
    void statusReportFillsPoseFieldsForTheRunMode()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, expected);
        setEchoFilter(false);
        SimStatus status;
        // Joints and pose hold different numbers, so a field filled from the wrong source shows up
        // in the comparison.
        const double joints[7] = { 10, 20, 30, mode == 0 ? 40 : 12.5, 50, 60, 70 };
        const double pose[6] = { 201.25, -5.5, 150, 1, 2, 3 };
        std::copy(joints, joints + 7, status.joints);
        std::copy(pose, pose + 6, status.cartesian);
        // The report itself switches the arm into the mode, before the fields are written.
        status.mode = mode;
        // Starts from the opposite mode, 1 for row 0 and 0 for row 1, so that the wait below can't
        // succeed before the report has been handled.
        currentArm()->SwitchRunMode(1 - mode);
        deviceSays(status.report());
        QTRY_COMPARE_WITH_TIMEOUT(currentArm()->getRunMode(), mode, WaitBoundMs);
        const char* keys[] = { "px", "py", "pz", "pa", "pb", "pc", "slideEdit" };
        QStringList got;
        for (const char* k : keys)
            got.append(m_panel->getValue(k));
        // Compared without a further wait: the mode switch and the writing of the fields have to
        // happen in the same handling of the report.
        QCOMPARE(got, expected);
        QVERIFY(waitForLine(QString::fromLatin1(status.report())));
    }

    void statusReportWithoutPanelUpdatesOnlyTheArm()
    {
        // The panel is detached from the page but stays alive, so its fields can still be read and
        // cleanup() still deletes it.
        m_page->setXmlPanel(nullptr);
        SimStatus status;
        status.joints[0] = 33;
        deviceSays(status.report());
        QTRY_COMPARE_WITH_TIMEOUT(currentArm()->joint(0), 33.0f, WaitBoundMs);
        // pa would show joint 0, "33.0", if the report had reached the panel; "0" is the value
        // from the panel file.
        QCOMPARE(m_panel->getValue("pa"), QString("0"));
    }

    void withoutCurrentMachineTheReportIsOnlyLogged()
    {
        setEchoFilter(false);
        g_MachineRegistry.setCurrentName("no such arm");
        SimStatus status;
        status.joints[0] = 44;
        deviceSays(status.report());
        // The result is kept rather than verified here: a failing QVERIFY returns at once, which
        // would leave the unknown name set and cleanup() calling SwitchRunMode() on a null arm.
        const bool logged = waitForLine(QString::fromLatin1(status.report()));
        g_MachineRegistry.setCurrentName("Kelvary");
        QVERIFY(logged);
        QCOMPARE(m_panel->getValue("pa"), QString("0"));
        // The arm is current again, so its joint 0 can be read; 44 would mean that the report had
        // reached it after all.
        QVERIFY(currentArm()->joint(0) != 44.0f);
    }

    void consoleKeepsTheNewestThreeHundredLines()
    {
        setEchoFilter(false);
        for (int i = 0; i < 350; ++i)
            m_page->appendConsoleLine(QByteArray::number(i).constData(), "#E6AA46");
        const QStringList lines = texts();
        QCOMPARE(lines.size(), engineermode::MaxConsoleLines);
        // 350 lines numbered from 0, less the newest 300, means that 0 to 49 are dropped and 50 is
        // now the first.
        QCOMPARE(lines.first(), QString("50"));
        QCOMPARE(lines.last(), QString("349"));
    }

    // A line of 60,000 characters would hold the window for seconds at every layout: the
    // console shows its head and tail.
    void longLineFromTheDeviceShowsItsHeadAndTail()
    {
        setEchoFilter(false);
        const QByteArray line = "head" + QByteArray(60000, 'x') + "tail";
        deviceSays(line);
        // A short second line marks the end: once it is the newest, the long one stands complete
        // just above it.
        deviceSays("after");
        QVERIFY2(waitForLine("after"), qPrintable(texts().join(" | ").left(300)));
        // value() gives an empty string for an index out of range, so a missing line fails the
        // comparison instead of asserting.
        const QString shown = texts().value(texts().size() - 2);
        QCOMPARE(shown, TextLines::shown(QString::fromLatin1(line)));
        // The expected text comes from TextLines::shown() itself, so the length and both ends are
        // checked separately: 60,008 characters must shrink below 10,000 and keep "head" and
        // "tail".
        QVERIFY(shown.size() < 10000);
        QVERIFY(shown.startsWith("headxxx") && shown.endsWith("xxxtail"));
    }

    // The device's lines as one read delivers them: however many, the console takes them in
    // a few edits of its document, not one layout per line, and keeps the newest 300 in order.
    void burstOfLinesIsShownInAFewEdits()
    {
        setEchoFilter(false);
        int edits = 0;
        // contentsChange reports each edit of the document, so the counter measures how often the
        // console is touched, not how many lines it takes in.
        connect(console()->document(), &QTextDocument::contentsChange, this,
            [&edits](int, int, int) { ++edits; });
        // The loop never returns to the event loop, so the page gets all 20,000 lines in one go,
        // as from a single large read.
        for (int i = 0; i < 20000; ++i)
            m_page->OnSerialMessage(SerialReceived, QStringLiteral("T:%1 B:0.0/0.0").arg(i));
        QVERIFY(waitForLine("T:19999 B:0.0/0.0"));
        QVERIFY2(edits < 20, qPrintable(QStringLiteral("%1 edits").arg(edits)));
        const QStringList lines = texts();
        QCOMPARE(lines.size(), engineermode::MaxConsoleLines);
        // 20,000 lines less the 300 kept puts the first one at 19,700; checking each row also
        // proves that the order survived.
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(lines.at(i), QStringLiteral("T:%1 B:0.0/0.0").arg(19700 + i));
        QCOMPARE(lastColour(), Amber);
    }

    // Through the link: the answer to a secret query arrives with a burst behind it in one
    // write; the console shows them all in order, the answer masked.
    void secretAnswerInABurstStaysMasked()
    {
        setEchoFilter(false);
        QList<QByteArray> answer { "Sesame-42" };
        // The query's echo, the mask and 250 lines make 252, which stays below the 300-line cap,
        // so the comparison covers the whole burst.
        QStringList expected { "o162?", engineermode::Mask };
        for (int i = 0; i < 250; ++i) {
            answer.append("line " + QByteArray::number(i));
            expected.append(QStringLiteral("line %1").arg(i));
        }
        m_device.setReply("o162?", SimReply::lines(answer));
        QVERIFY(g_QSerial.send("o162?"));
        QVERIFY2(waitForLine("line 249"), qPrintable(texts().mid(0, 3).join(" | ")));
        QCOMPARE(texts(), expected);
    }

    void secretsNeverReachTheConsole()
    {
        setEchoFilter(false);
        m_device.setReply("o162?", SimReply::lines({ "Sesame-42" }));
        m_device.setReply("O163=?", SimReply::lines({ "O163=Sesame-42" }));
        // The command part stays readable and the value becomes eight asterisks whatever its
        // length: the nine characters of "Sesame-42" give the same mask as the eight of
        // "12345678".
        QVERIFY(g_QSerial.send("o162Sesame-42"));
        // Waiting for this "ok" before the next send fixes the order of the four lines compared
        // below.
        QVERIFY2(waitForLine("ok"), qPrintable(texts().join(" | ")));
        QVERIFY(g_QSerial.send("O151=12345678"));
        QTRY_COMPARE_WITH_TIMEOUT(
            texts(), QStringList({ "o162********", "ok", "O151=********", "ok" }), WaitBoundMs);
        QCOMPARE(loggedLines(console()).first().colour, Grey);
        QVERIFY(g_QSerial.send("o162?"));
        QVERIFY2(waitForLine("********"), qPrintable(texts().join(" | ")));
        QVERIFY(g_QSerial.send("O163=?"));
        // count() matches whole entries, so "o162********" from the earlier command isn't counted.
        // The answer "O163=Sesame-42" is masked as a whole, prefix included.
        QTRY_COMPARE_WITH_TIMEOUT(texts().count("********"), 2, WaitBoundMs);
        // A query answered by nothing secret is shown again as it comes.
        QVERIFY(g_QSerial.send("M114"));
        QVERIFY2(waitForLine("ok"), qPrintable(texts().join(" | ")));
        QVERIFY2(!console()->toPlainText().contains("Sesame")
                && !console()->toPlainText().contains("12345678"),
            qPrintable(console()->toPlainText()));
        // The list ends with "M114" and a plain "ok", which shows that the masking ended with the
        // secret answers.
        QCOMPARE(texts().mid(texts().indexOf("o162?")),
            QStringList({ "o162?", "********", "O163=?", "********", "M114", "ok" }));
    }

    void secretAnswerWithAnErrorWordStaysMaskedWhenTheWaitRepeatsIt()
    {
        setEchoFilter(false);
        m_device.setReply("o162?", SimReply::lines({ "failsafe-99" }));
        QByteArray reply;
        // The stop word ends the wait, however long the answer takes.
        QVERIFY(!g_QSerial.sendAndWait("o162?", reply, WaitBoundMs, "\n"));
        QCOMPARE(reply.trimmed(), QByteArray("failsafe-99"));
        // Two masks are expected, one for the line as received and one for its repetition by the
        // wait.
        QTRY_COMPARE_WITH_TIMEOUT(
            texts(), QStringList({ "o162?", "********", "********" }), WaitBoundMs);
        // The colour follows the hidden text: "failsafe-99" contains "fail", so its mask is red.
        QCOMPARE(lastColour(), Red);
    }

    void emptySecretAnswerLeavesNoMaskArmed()
    {
        // The box answers the password query with an empty line: that line ends the secret,
        // and the answers after it are shown as they come.
        setEchoFilter(false);
        m_device.setReply("o162?", SimReply::lines({ "" }));
        m_device.setReply("o160?", SimReply::lines({ "0" }));
        m_device.setReply("o165?", SimReply::lines({ "0502" }));
        // Sent back to back without waiting, so echoes and answers may interleave in the console.
        for (const char* query : { "o162?", "o160?", "o165?" })
            QVERIFY(g_QSerial.send(query));
        QVERIFY2(waitForLine("0502"), qPrintable(texts().join(" | ")));
        QStringList answers;
        for (const QString& line : texts()) {
            // Echoes end in a question mark and the answers don't, so dropping them leaves the
            // answers in an order that can be compared.
            if (!line.endsWith('?'))
                answers.append(line);
        }
        // The empty answer still gets one mask of its own; a mask left armed would hide the "0"
        // that follows.
        QCOMPARE(answers, QStringList({ engineermode::Mask, "0", "0502" }));
    }

    void history_data()
    {
        // Steps: "send:x" types and sends x, "up"/"down" release the key in the edit.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("editText");
        const QStringList abc { "send:a", "send:b", "send:c" };
        // The first up recalls the newest entry, c, and the second one b.
        QTest::newRow("up twice recalls b")
            << abc + QStringList { "up", "up" } << QStringList { "a", "b", "c" } << "b";
        // Two ups stand on b; sending it cuts off c behind it and doesn't store b a second time.
        QTest::newRow("sending a recalled entry drops the newer ones")
            << abc + QStringList { "up", "up", "send:b" } << QStringList { "a", "b" } << "";
        // c is cut off here as well, and x then follows b, the entry last recalled.
        QTest::newRow("sending a new line after recalling")
            << abc + QStringList { "up", "up", "send:x" } << QStringList { "a", "b", "x" } << "";
        QTest::newRow("repeated line stored once")
            << QStringList { "send:c", "send:c" } << QStringList { "c" } << "";
        QTest::newRow("up with no history does nothing")
            << QStringList { "up" } << QStringList {} << "";
        // Up recalls c; going down from there keeps c in the edit instead of clearing it.
        QTest::newRow("down on the newest keeps it")
            << abc + QStringList { "up", "down", "down" } << QStringList { "a", "b", "c" } << "c";
        // Five ups over three entries give c, b, a, a, a: the recall stops at the oldest and
        // doesn't wrap round.
        QTest::newRow("up past the oldest keeps the oldest")
            << abc + QStringList { "up", "up", "up", "up", "up" } << QStringList { "a", "b", "c" }
            << "a";
    }
    void history()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, history);
        QFETCH(QString, editText);
        for (const QString& step : steps) {
            if (step.startsWith("send:"))
                typeAndSend(step.mid(5));
            else
                releaseKey(step == "up" ? Qt::Key_Up : Qt::Key_Down);
        }
        QCOMPARE(m_page->history(), history);
        QCOMPARE(edit()->text(), editText);
    }

    void clearEntryOfTheContextMenuEmptiesTheConsole()
    {
        setEchoFilter(false);
        m_page->appendConsoleLine("something", "#E6AA46");
        ModalAnswerer answerer;
        // The choice is set up before the slot runs, because the result is checked as soon as the
        // slot returns.
        answerer.chooseMenuItem("Clear");
        m_page->slot_ConsoleMenu(QPoint());
        // Shows that the menu really came up and was answered, so the empty console is due to the
        // entry chosen.
        QVERIFY(answerer.allAnswered());
        QVERIFY(texts().isEmpty());
    }

    void jogPanelSitsInTheColumnWhileShown()
    {
        auto* column = m_page->findChild<QWidget*>("wdg_debug_control");
        QCOMPARE(m_panel->parentWidget(), column);
        // init() has already shown the page, so the panel is expected in the layout from the
        // start.
        QVERIFY(column->layout()->indexOf(m_panel) >= 0);
        m_page->hide();
        // Hiding the page takes the panel out of the layout, but the column remains its parent
        // widget.
        QCOMPARE(column->layout()->indexOf(m_panel), -1);
        QCOMPARE(m_panel->parentWidget(), column);
    }
};

QTEST_MAIN(TestConsole)
#include "tst_console.moc"
