// The jog panel at work: move lines per arm family and run mode, jog buttons and keys, the
// value interface, soft limits from the device's settings and reloads while lines arrive.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QAbstractButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "panels/toolcontorl.h"
#include "panels/toolglobals.h"
#include "panels/xmlcontroler.h"
#include "panels/xmlpanel.h"
#include "tests/panels/panelfixture.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/testwaits.h"

namespace {

// The index is the axis number throughout: pose lists, expected tooltips and showJointTarget(2,
// ...) for pz count in this order, and a move line writes the same six as X, Y, Z, A, B, C.
// Reordering the keys would silently pair texts with the wrong fields.
const char* const PoseKeys[6] = { "px", "py", "pz", "pa", "pb", "pc" };

// Pose fields, jog buttons for x and z, a limited joint and the tool panel.
QString jogFile(const QStringList& pose, const QString& reset, bool withTool)
{
    // The reset text goes in as raw attributes, such as z="5". They are offsets added to the pose
    // when a move line is built; the fields themselves go on showing the pose without them.
    QString body = QStringLiteral("<reset %1/>\n<group>").arg(reset);
    // A pose list may be shorter than six: the axes it leaves out start at "0", so { "10", "0",
    // "7.5" } gives zeros for pa, pb and pc.
    for (int i = 0; i < 6; ++i)
        body += QStringLiteral("<edit pname=\"%1\">%2</edit>").arg(PoseKeys[i], pose.value(i, "0"));
    // The speed field's 1500 differs from the tool panel's speeds used in the tests on purpose of
    // comparison: no expected move line carries F1500, so a feed read from this field would show
    // up as a mismatch.
    body += QStringLiteral(R"(</group>
<group><button pname="x_dec">-</button><button pname="x_inc">+</button>
  <button pname="z_dec">-</button><button pname="z_inc">+</button></group>
<group><edit pname="speed">1500</edit><edit pname="slideEdit">0</edit>
  <combox pname="slideMode"><item itemcode="G90 G00 ">G00</item></combox></group>)");
    // The comboxwidget element is what brings the tool panel into the page. Without it a move goes
    // out with feed 2000 and the jog step is 5.
    if (withTool)
        body += QStringLiteral("\n<group><comboxwidget width=\"255\" height=\"360\"/></group>");
    return body;
}

// The lookup goes by object name, and the pointer must not be null. A test that holds a tool panel
// which may already be deleted has to check its QPointer before calling this.
QLabel* toolLabel(ToolContorl* tool)
{
    return tool->findChild<QLabel*>("labelToolCoordinate");
}

}

// Qt Test calls the private slots: initTestCase once, init before each test and each data row, and
// a function ending in _data first to supply the rows. The tests load a panel from a written or
// shipped file, act on it by click, key or serial message, and compare the complete list of sent
// lines, so a surplus line fails as surely as a missing one. Panels talk through the globals
// g_QSerial, g_SysConfig, g_ToolSpeed and g_ToolStep, which outlive a single test and therefore
// have to be put back.
class TestJogPanel : public QObject
{
    Q_OBJECT

private:
    // Qt Test uses one object of this class for the whole run, so the bench, its device and the
    // recorded lines are shared by all tests. Whatever a test changes on the device, such as a
    // prepared reply, it has to take back itself.
    PanelBench m_bench;

    // Gives null when the key is missing or belongs to another kind of widget. Most callers use
    // the result directly, so the type asked for must match the element in the panel file:
    // QLineEdit for edit, QToolButton for button.
    template <typename T> T* control(XmlPanel& panel, const QString& pname)
    {
        return qobject_cast<T*>(panel.findEdit(pname));
    }
    // The file name is the same on each call; the returned path is what loadPanelFile needs. A
    // test that wants another pose after a mode change calls this again and loads the result.
    QString writeJog(const QStringList& pose = {}, const QString& reset = "", bool withTool = true)
    {
        return m_bench.writeGroups("jog.xml", jogFile(pose, reset, withTool));
    }
    // Speed and step live in globals that a tool panel takes its texts from. A test that needs
    // other values sets them before it builds the panel, as the 750 and "fast" cases do.
    void setToolDefaults()
    {
        g_ToolSpeed = QStringLiteral("2000");
        g_ToolStep = QStringLiteral("5");
    }

private slots:
    // A failure here makes Qt Test skip the tests, which is right because they need the bench
    // running.
    void initTestCase() { QVERIFY2(m_bench.start(), qPrintable(m_bench.error())); }
    // Runs before each data row too. It returns to the six-axis settings and the default speed and
    // step, since rows below switch family, prefix and speed. Clearing comes last, so that the
    // list of sent lines is empty when the test body starts.
    void init()
    {
        QVERIFY(m_bench.loadSettings(6));
        setToolDefaults();
        m_bench.clear();
    }

    void exampleJogLineReachesTheDevice()
    {
        XmlPanel panel;
        panel.loadPanelFile(writeJog({ "15", "20", "30" }, R"(z="5")"));
        panel.setMode(0);
        // waitForLines(1) and first() look at whatever the device holds, so lines that came in
        // earlier must go, or one of them could be taken for the move.
        m_bench.device().clearReceived();
        panel.jogMove();
        const QByteArray line = "M21 G90 G00 X15.00 Y20.00 Z35.00 A0.00 B0.00 C0.00 F2000.00";
        // The device gets the line over the link and needs a bounded wait, while m_bench.sent is
        // already complete when jogMove returns. Z shows the offset at work: 30 from the field
        // plus 5 from the reset gives Z35.00.
        QVERIFY(m_bench.device().waitForLines(1, WaitBoundMs));
        QCOMPARE(m_bench.device().receivedLines().first(), line);
        QCOMPARE(m_bench.sent, QStringList { QString::fromLatin1(line) });
    }

    // All rows share one pose and one set of offsets: X 15 + 1.5 = 16.50, Y 20 + 0, Z 30 + 5 =
    // 35.00, A 4 + 0, B 5 + 5.25 = 10.25, C 6 - 2 = 4.00. What varies is the prefix, the number of
    // axes and the feed.
    void jogLineFollowsFamilyAndMode_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<bool>("threeAxisFlag");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("cartesian");
        QTest::addColumn<bool>("withTool");
        QTest::addColumn<QString>("line");
        const QString six = "G90 G00 X16.50 Y20.00 Z35.00 A4.00 B10.25 C4.00 F%1.00";
        QTest::newRow("six-axis, joint") << 6 << false << 0 << "M20" << true << "M21 " + six.arg(750);
        QTest::newRow("six-axis, cartesian") << 6 << false << 1 << "M20" << true << "M20 " + six.arg(750);
        // An empty prefix still leaves its separating blank, so the line starts with " G90". A
        // mode that is neither 0 nor 1 adds no prefix and no blank, as the next row shows.
        QTest::newRow("cartesian prefix empty") << 6 << false << 1 << "" << true << " " + six.arg(750);
        QTest::newRow("other mode, no prefix") << 6 << false << 7 << "M20" << true << six.arg(750);
        // The global speed is 750 here and the speed field says 1500, yet the feed is 2000:
        // without a tool panel neither of them is used.
        QTest::newRow("no tool panel: feed 2000") << 6 << false << 0 << "M20" << false << "M21 " + six.arg(2000);
        QTest::newRow("four-axis") << 4 << false << 0 << "M20" << true
                                   << "M21 G90 G00 X16.50 Y20.00 Z35.00 A4.00 F750.00";
        QTest::newRow("three-axis") << 3 << false << 1 << "M20" << true
                                    << "M20 G90 G00 X16.50 Y20.00 Z35.00 F750.00";
        QTest::newRow("both flags: three-axis wins") << 4 << true << 0 << "M20" << true
                                                     << "M21 G90 G00 X16.50 Y20.00 Z35.00 F750.00";
    }
    void jogLineFollowsFamilyAndMode()
    {
        QFETCH(int, family);
        QFETCH(bool, threeAxisFlag);
        QFETCH(int, mode);
        QFETCH(QString, cartesian);
        QFETCH(bool, withTool);
        QFETCH(QString, line);
        // Loads the settings a second time, over those from init, because the row picks its own
        // family and Cartesian prefix. "M21" stays the joint prefix in all rows.
        QVERIFY(m_bench.loadSettings(family, "M21", cartesian));
        // Has to follow loadSettings: the four-axis family is already set by then, and adding the
        // three-axis flag produces the state with both flags. The line then ends after Z, with no
        // A.
        if (threeAxisFlag)
            g_SysConfig.set3Axis(true);
        g_ToolSpeed = QStringLiteral("750");
        XmlPanel panel;
        // Pose texts are read as numbers: blanks around them do not matter.
        panel.loadPanelFile(writeJog({ "15", " 20 ", "30", "4", "5", "6" }, R"(x="1.5" z="5" b="5.25" c="-2")", withTool));
        panel.setMode(mode);
        panel.jogMove();
        QCOMPARE(m_bench.sent, QStringList { line });
    }

    // Each pose puts its bad text at the last index, so the warning must name that field: { "1",
    // "abc" } makes py the culprit and { "1", "2", "3", "4", "1800.5" } makes it pb. The speed
    // rows leave the pose empty, which keeps all fields at "0".
    void textsThatAreNoNumbersMoveNothing_data()
    {
        QTest::addColumn<QStringList>("pose");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("warning"); // the start of the warning
        // Texts written by program bypass the validators; none of them may reach the device as
        // 0 (or as "nan").
        QTest::newRow("a word") << QStringList { "1", "abc" } << "2000" << "5"
                                << "The field \"py\" holds no number.";
        QTest::newRow("nan") << QStringList { "nan" } << "2000" << "5"
                             << "The field \"px\" holds no number.";
        QTest::newRow("a half-typed sign") << QStringList { "1", "2", "-" } << "2000" << "5"
                                           << "The field \"pz\" holds no number.";
        QTest::newRow("empty") << QStringList { "1", "2", "3", "" } << "2000" << "5"
                               << "The field \"pa\" is empty.";
        QTest::newRow("beyond the edit range") << QStringList { "1", "2", "3", "4", "1800.5" }
                                               << "2000" << "5"
                                               << "The field \"pb\" holds a number outside";
        QTest::newRow("speed inf") << QStringList {} << "inf" << "5"
                                   << "The field \"Speed\" holds no whole number.";
        QTest::newRow("speed empty") << QStringList {} << "" << "5"
                                     << "The field \"Speed\" is empty.";
    }
    void textsThatAreNoNumbersMoveNothing()
    {
        QFETCH(QStringList, pose);
        QFETCH(QString, speed);
        QFETCH(QString, step);
        QFETCH(QString, warning);
        // Both globals are set before the panel is built, so the tool panel starts out with the
        // bad speed instead of having it typed in.
        g_ToolSpeed = speed;
        g_ToolStep = step;
        XmlPanel panel;
        panel.loadPanelFile(writeJog());
        // As another page's setValue or a paste past the validator would.
        for (int i = 0; i < pose.size(); ++i)
            control<QLineEdit>(panel, PoseKeys[i])->setText(pose.at(i));
        // The answer has to be queued before jogMove: the warning is a modal box and the call does
        // not come back until something closes it.
        ModalAnswerer answerer;
        answerer.clickButton(QStringLiteral("btnClose"));
        panel.jogMove();
        QVERIFY(answerer.allAnswered());
        QVERIFY2(answerer.last().text.startsWith(warning), qPrintable(answerer.last().text));
        QCOMPARE(m_bench.sent, QStringList {});
        // A jog button neither moves nor rewrites a field that holds no number.
        if (!pose.isEmpty()) {
            // The x button is used for all pose rows, also where another axis is the bad one: a
            // jog of X still needs the whole pose for its line, so it must be refused as well. The
            // speed rows have an empty pose and stop before this.
            answerer.clickButton(QStringLiteral("btnClose"));
            control<QToolButton>(panel, "x_inc")->click();
            QVERIFY(answerer.allAnswered());
            QCOMPARE(m_bench.sent, QStringList {});
            // Just the "nan" row names px, the field the button would have stepped. Its text must
            // still read "nan" and not a sum such as "5".
            if (warning.contains(QLatin1String("\"px\"")))
                QCOMPARE(panel.getValue("px"), pose.first());
        }
    }

    // The field takes the step and the line takes the offset on top: px goes 10 + 5 = 15 while X
    // is sent as 15 + 1 = 16.00. The second click starts from the pose the first one left, so
    // X16.00 appears again beside Z 7.5 - 5 = 2.50.
    void jogButtonsStepTheFieldAndMove()
    {
        XmlPanel panel;
        panel.loadPanelFile(writeJog({ "10", "0", "7.5" }, R"(x="1")"));
        QSignalSpy z(&panel, &XmlPanel::updateZNumber);
        control<QToolButton>(panel, "x_inc")->click();
        QCOMPARE(panel.getValue("px"), QString("15"));
        control<QToolButton>(panel, "z_dec")->click();
        QCOMPARE(panel.getValue("pz"), QString("2.5"));
        // Jogging Z by button does not emit updateZNumber. The keys do emit it, see
        // keysJogTheAxes.
        QCOMPARE(z.count(), 0);
        QCOMPARE(m_bench.sent,
            (QStringList { "M21 G90 G00 X16.00 Y0.00 Z7.50 A0.00 B0.00 C0.00 F2000.00",
                "M21 G90 G00 X16.00 Y0.00 Z2.50 A0.00 B0.00 C0.00 F2000.00" }));

        // The step comes from the tool panel; without one it is 5.
        panel.getToolPanel()->findChild<QLineEdit*>("lineStep")->setText("10");
        // The new step counts from the next click without a reload: 15 - 10 = 5.
        control<QToolButton>(panel, "x_dec")->click();
        QCOMPARE(panel.getValue("px"), QString("5"));
    }

    // The shipped Cartesian panel, Y at 23.1 and another part of the move not ready (X
    // emptied, or the tool panel's speed): Y+ by button, key or wheel, three times. Each is
    // refused with a warning; no field changes and nothing is sent. Once the fault is mended
    // the next jog moves Y one step from 23.1, carrying none of the refused steps.
    void refusedJogChangesNoField_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("warning"); // the start of the warning
        QTest::addColumn<QString>("y"); // Y of the next good jog
        for (const char* how : { "button", "key", "wheel" }) {
            // A wheel notch moves the field by 1 and a button or key by the step of 5, hence 23.1
            // + 1 = 24.10 against 23.1 + 5 = 28.10. Had the three refused steps been kept, the
            // button would end at 43.10.
            const QString y = QLatin1String(how) == "wheel" ? "24.10" : "28.10";
            QTest::newRow(qPrintable(QString("%1, X empty").arg(how)))
                << how << "x" << "The field \"X\" is empty." << y;
            QTest::newRow(qPrintable(QString("%1, speed no number").arg(how)))
                << how << "speed" << "The field \"Speed\" holds no whole number." << y;
        }
    }
    void refusedJogChangesNoField()
    {
        QFETCH(QString, how);
        QFETCH(QString, fault);
        QFETCH(QString, warning);
        QFETCH(QString, y);
        // Must come before makePanel, so that the tool panel is built with this text. The check on
        // the speed field further down compares against the same global.
        if (fault == "speed")
            g_ToolSpeed = QStringLiteral("fast");
        std::unique_ptr<XmlPanel> panel(
            makePanel(m_bench.app().path() + QStringLiteral("/res/Kelvary/Cartesian.xml")));
        panel->setMode(1);
        // The X entry is the one that depends on the fault: empty for "x", a good number for
        // "speed". The other five are valid in both cases, so just one part of the move is not
        // ready.
        const QStringList pose = { fault == "x" ? "" : "242.2", "23.1", "150", "180", "0", "0" };
        for (int i = 0; i < 6; ++i)
            control<QLineEdit>(*panel, PoseKeys[i])->setText(pose.at(i));
        auto* py = control<QLineEdit>(*panel, "py");
        auto* speed = panel->getToolPanel()->findChild<QLineEdit*>("lineSpeed");
        QVERIFY(py && speed);
        QSignalSpy z(panel.get(), &XmlPanel::updateZNumber);
        // One jog of Y by the row's means. The key goes to the panel itself, the wheel to the
        // field, which must have the focus first; 120 is one notch in Qt's wheel units. If the
        // focus cannot be had, nothing turns and the count of answered warnings fails the test.
        auto jogY = [&] {
            if (how == "button")
                control<QToolButton>(*panel, "y_inc")->click();
            else if (how == "key")
                QTest::keyClick(panel.get(), Qt::Key_2);
            else if (focusControl(py)) // a warning took the focus to the field it names
                turnWheel(py, 120);
        };
        ModalAnswerer answerer;
        // One answer for each of the three attempts. Fewer warnings leave an answer unused and
        // fail allAnswered; further ones land in unexpected.
        answerer.accept().accept().accept();
        for (int i = 0; i < 3; ++i)
            jogY();
        QVERIFY(answerer.allAnswered());
        QVERIFY(answerer.unexpected().isEmpty());
        QVERIFY2(answerer.last().text.startsWith(warning), qPrintable(answerer.last().text));
        QCOMPARE(m_bench.sent, QStringList {});
        for (int i = 0; i < 6; ++i)
            QCOMPARE(panel->getValue(PoseKeys[i]), pose.at(i));
        QCOMPARE(speed->text(), g_ToolSpeed);
        QCOMPARE(z.count(), 0);

        if (fault == "x")
            control<QLineEdit>(*panel, "px")->setText("242.2");
        else
            speed->setText("2000");
        jogY();
        // The list holds a single line for all four attempts, which shows that the refused ones
        // were not merely delayed and sent later.
        QCOMPARE(m_bench.sent,
            QStringList { "M20 G90 G00 X242.20 Y" + y + " Z150.00 A180.00 B0.00 C0.00 F2000.00" });
        // The field shows one decimal where the line has two, so the last character is cut off:
        // "28.10" becomes "28.1".
        QCOMPARE(panel->getValue("py"), y.left(4));
    }

    // A mistyped value past a field's limit is clamped and the warning names the field and
    // its limit. Enter closes the warning: pressed on the box, released on the field. That
    // release moves nothing; a Return of the user's afterwards sends the clamped value.
    void closingTheLimitWarningMovesNothing_data()
    {
        QTest::addColumn<QString>("panelFile"); // empty: a rail field of its own
        QTest::addColumn<QString>("pname");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("line"); // sent by the later Return
        QTest::newRow("J2 of the joint panel")
            << "res/Kelvary/Angle.xml" << "py"
            << "Input value exceeds the limit of the field \"J2\": -90 to 90. The field now "
               "holds 90; nothing was sent."
            << "M21 G90 G00 X0.00 Y90.00 Z0.00 A0.00 B0.00 C0.00 F2000.00";
        QTest::newRow("a field that sends its own line")
            << "" << "slideEdit"
            << "Input value exceeds the limit of the field \"Slider\": 0 to 50. The field now "
               "holds 50; nothing was sent."
            << "G90 G00 D50 F2000";
    }
    void closingTheLimitWarningMovesNothing()
    {
        QFETCH(QString, panelFile);
        QFETCH(QString, pname);
        QFETCH(QString, warning);
        QFETCH(QString, line);
        // The second row gets a panel file of its own, with a field that carries a gcode and
        // reacts to Enter. Its %1 is filled with the field's value, so the clamped 50 goes out as
        // D50, without the joint prefix M21.
        const QString path = panelFile.isEmpty()
            ? m_bench.writeGroups("rail.xml", R"(<group><label>Slider:</label>
  <edit pname="slideEdit" minnum="0" maxnum="50" event="enter" gcode="G90 G00 D%1 F2000">0</edit></group>)")
            : m_bench.app().path() + '/' + panelFile;
        std::unique_ptr<XmlPanel> panel(makePanel(path));
        panel->setMode(0);
        auto* field = control<QLineEdit>(*panel, pname);
        QVERIFY(focusControl(field));
        // Selecting the "0" makes the first key replace it, so the field reads "9" and then "99".
        // The first is inside both limits, -90 to 90 and 0 to 50, and the second is outside both:
        // the warning comes with the second key.
        field->selectAll();
        ModalAnswerer answerer;
        // Sends the press alone, without its release: the press closes the box, and the release is
        // delivered to the field afterwards, as with a real keyboard. The close button serves as
        // target when nothing in the box has the focus.
        answerer.call([](QWidget* box) {
            QWidget* focused = box->focusWidget();
            QTest::keyPress(focused ? focused : ModalAnswerer::findButton(box, "btnClose"),
                Qt::Key_Return);
        });
        QTest::keyClicks(field, "99");
        QVERIFY(answerer.allAnswered());
        QVERIFY(answerer.unexpected().isEmpty());
        QCOMPARE(field->text(), line.contains("Y90") ? QString("90") : QString("50"));
        // Return and the keypad's Enter are different key codes in Qt, so both releases are tried.
        // Neither may send the clamped value.
        QTest::keyRelease(field, Qt::Key_Return);
        QTest::keyRelease(field, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(m_bench.sent, QStringList {});
        QCOMPARE(answerer.last().text, warning);

        m_bench.device().clearReceived();
        QTest::keyClick(field, Qt::Key_Return);
        // A full click, press and release together, sends exactly one line. With the two stray
        // releases before it, this separates acting on a press from acting on a release.
        QCOMPARE(m_bench.sent, QStringList { line });
        QVERIFY(m_bench.device().waitForLines(1, WaitBoundMs));
        QCOMPARE(m_bench.device().receivedLines(), QList<QByteArray> { line.toLatin1() });
    }

    // Two ways to have no pose field: px is missing altogether, and pz exists but is a button. In
    // both cases the jog button finds no line edit to step and sends no move.
    void jogButtonWithoutAPoseFieldDoesNothing()
    {
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("nofield.xml", R"(<group>
  <button pname="x_inc">+</button><button pname="pz">not an edit</button><button pname="z_inc">+</button></group>)"));
        control<QToolButton>(panel, "x_inc")->click();
        control<QToolButton>(panel, "z_inc")->click();
        QCOMPARE(m_bench.sent, QStringList {});
    }

    // Z starts at 7.5 with a step of 5, so adding gives 12.5 and subtracting 2.5. Alt subtracts
    // when it is the lone modifier, apart from the keypad flag; together with Shift the key adds,
    // as it does with Ctrl.
    void keysJogTheAxes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("pz");
        QTest::addColumn<bool>("moved");
        QTest::newRow("3 adds the step") << int(Qt::Key_3) << int(Qt::NoModifier) << "12.5" << true;
        QTest::newRow("Alt+3 subtracts") << int(Qt::Key_3) << int(Qt::AltModifier) << "2.5" << true;
        QTest::newRow("Alt+keypad 3 subtracts")
            << int(Qt::Key_3) << int(Qt::AltModifier | Qt::KeypadModifier) << "2.5" << true;
        QTest::newRow("Ctrl+3 is the plain branch") << int(Qt::Key_3) << int(Qt::ControlModifier) << "12.5" << true;
        QTest::newRow("Alt+Shift+3 is the plain branch")
            << int(Qt::Key_3) << int(Qt::AltModifier | Qt::ShiftModifier) << "12.5" << true;
        QTest::newRow("7 does nothing") << int(Qt::Key_7) << int(Qt::NoModifier) << "7.5" << false;
        QTest::newRow("Alt+X does nothing") << int(Qt::Key_X) << int(Qt::AltModifier) << "7.5" << false;
    }
    void keysJogTheAxes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, pz);
        QFETCH(bool, moved);
        XmlPanel panel;
        panel.loadPanelFile(writeJog({ "0", "0", "7.5" }));
        QSignalSpy z(&panel, &XmlPanel::updateZNumber);
        // The key goes to the panel and not to one of its fields, so the digit cannot end up as
        // typed text.
        QTest::keyClick(&panel, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(panel.getValue("pz"), pz);
        QCOMPARE(m_bench.sent.size(), moved ? 1 : 0);
        // A key jog of Z emits updateZNumber once, carrying the text shown in the field.
        QCOMPARE(z.count(), moved ? 1 : 0);
        if (moved) {
            QCOMPARE(z.first().first().toString(), pz);
            // The blanks and the extra zero make the match exact: 12.5 is looked for as " Z12.50
            // ".
            QVERIFY(m_bench.sent.first().contains(" Z" + pz + "0 "));
        }
    }

    // Unlike a jog button, a key whose field is absent still sends the pose. Axes without a field
    // count as 0, so the line holds X3.00 and zeros for the rest.
    void keyForAMissingFieldStillMoves()
    {
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("partial.xml", R"(<group><edit pname="px">3</edit></group>)"));
        QTest::keyClick(&panel, Qt::Key_5);
        QCOMPARE(m_bench.sent, QStringList { "M21 G90 G00 X3.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00" });
    }

    // The arrow keys change the jog step by 1, read back here under the key "precision": 5, then 7
    // after two Ups, then 6 after one Down. The current row stays put and no move is sent.
    void upAndDownGoToTheToolPanelOnly()
    {
        XmlPanel panel;
        panel.loadPanelFile(writeJog());
        panel.setCurrentRow(1);
        QTest::keyClick(&panel, Qt::Key_Up);
        QTest::keyClick(&panel, Qt::Key_Up);
        QCOMPARE(panel.getValue("precision"), QString("7"));
        QTest::keyClick(&panel, Qt::Key_Down);
        QCOMPARE(panel.getValue("precision"), QString("6"));
        QCOMPARE(panel.currentRow(), 1);
        QCOMPARE(m_bench.sent, QStringList {});
    }

    // The shortcut clicks the buttons row by row, so the first row's line comes first. A gcode
    // with a semicolon goes out as separate lines, which makes three lines from two buttons. For
    // Alt+F the second row has an edit under the button's name, and it is passed over.
    void altOAndAltFClickTheGripperButtonsOfEveryRow()
    {
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("grip.xml", R"(
  <group><button pname="btn_gripper_on" gcode="M3S1000">on</button>
         <button pname="btn_gripper_off" gcode="M3S0">off</button></group>
  <group><button pname="btn_gripper_on" gcode="M3S40;M4E45">on</button>
         <edit pname="btn_gripper_off">not a button</edit></group>)"));
        QTest::keyClick(&panel, Qt::Key_O, Qt::AltModifier);
        QCOMPARE(m_bench.sent, (QStringList { "M3S1000", "M3S40", "M4E45" }));
        m_bench.clear();
        QTest::keyClick(&panel, Qt::Key_F, Qt::AltModifier);
        QCOMPARE(m_bench.sent, QStringList { "M3S0" });
        m_bench.clear();
        QTest::keyClick(&panel, Qt::Key_O);
        QCOMPARE(m_bench.sent, QStringList {});
    }

    // The text is cut after the first decimal and not rounded: 12.36 gives 12.3 where rounding
    // would give 12.4. It works on characters, so "-0.05" keeps its sign as "-0.0", and "1.2.3"
    // loses all behind the digit that follows the first point.
    void setValueCutsToOneDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two decimals") << "12.36" << "12.3";
        QTest::newRow("whole") << "12" << "12";
        QTest::newRow("small negative") << "-0.05" << "-0.0";
        QTest::newRow("two points") << "1.2.3" << "1.2";
        QTest::newRow("trailing point") << "12." << "12.";
    }
    void setValueCutsToOneDecimal()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        XmlPanel panel;
        panel.loadPanelFile(writeJog());
        QSignalSpy z(&panel, &XmlPanel::updateZNumber);
        panel.setValue("px", text);
        QCOMPARE(panel.getValue("px"), shown);
        QCOMPARE(z.count(), 0);
        // Writing pz tells listeners once, with the cut text and not the text passed in. Writing
        // px before it emitted nothing.
        panel.setValue("pz", text);
        QCOMPARE(panel.getValue("pz"), shown);
        QCOMPARE(z.count(), 1);
        QCOMPARE(z.first().first().toString(), shown);
        QCOMPARE(m_bench.sent, QStringList {});
    }

    void valueInterfaceByKey()
    {
        XmlPanel panel;
        panel.loadPanelFile(writeJog());
        // A rail value goes to two places: the tool panel's number field gets the full text,
        // 12.36, while the panel's own field gets the cut one, 12.3.
        panel.setValue("slideEdit", "12.36");
        QCOMPARE(panel.getToolPanel()->findChild<QLineEdit*>("lineEditNumber")->text(), QString("12.36"));
        QCOMPARE(panel.getValue("slideEdit"), QString("12.3"));
        QCOMPARE(panel.getValue("speed"), QString("1500"));

        // Only plain line edits answer.
        QCOMPARE(panel.getValue("x_inc"), QString());
        QCOMPARE(panel.getValue("slideMode"), QString());
        QCOMPARE(panel.getValue("nothing"), QString());
        panel.setValue("x_inc", "3");
        QCOMPARE(control<QToolButton>(panel, "x_inc")->text(), QString("+"));

        panel.getToolPanel()->findChild<QLineEdit*>("lineStep")->setText("10");
        // The key "precision" is answered from the tool panel's step although the file has no such
        // field. jogStep gives the same step as a number.
        QCOMPARE(panel.getValue("precision"), QString("10"));
        QCOMPARE(panel.jogStep(), 10.f);

        // Without a tool panel the step falls back to 5, and writing slideEdit must cope with the
        // second target being absent.
        XmlPanel bare;
        bare.loadPanelFile(writeJog({}, "", false));
        QCOMPARE(bare.getValue("precision"), QString("5"));
        bare.setValue("slideEdit", "7.77");
        QCOMPARE(bare.getValue("slideEdit"), QString("7.7"));
        QCOMPARE(bare.getMode(), 0);
        bare.setMode(1);
        QCOMPARE(bare.getMode(), 1);
    }

    // A report or another page's joint target written into a field whose whole text the user
    // selected keeps it selected, so the next key replaces the text instead of appending.
    void aWrittenFieldKeepsAWholeSelection_data()
    {
        QTest::addColumn<bool>("report");
        QTest::newRow("a report") << true;
        QTest::newRow("another page's joint target") << false;
    }
    void aWrittenFieldKeepsAWholeSelection()
    {
        QFETCH(bool, report);
        std::unique_ptr<XmlPanel> panel(makePanel(writeJog()));
        panel->setMode(0);
        auto* px = control<QLineEdit>(*panel, "px");
        QVERIFY(focusControl(px));
        px->selectAll();
        // Both ways of writing cut 7.25 to 7.2. Joint targets name the field by axis number, where
        // 0 is px.
        if (report)
            panel->showReportedValue("px", "7.25");
        else
            panel->showJointTarget(0, "7.25");
        QCOMPARE(px->text(), QString("7.2"));
        // Checked before typing, since the next key depends on it: with the selection lost, the 3
        // would be added to the 7.2 instead of replacing it.
        QCOMPARE(px->selectedText(), QString("7.2"));
        QTest::keyClicks(px, "3");
        QCOMPARE(px->text(), QString("3"));
        // The user's key makes px a typed field. The text written before it by program is not what
        // counts here.
        QCOMPARE(panel->typedFields(), QStringList { "px" });
    }

    // Esc in a field with typed text shows its axis' pose again, ends the notice under the rows
    // and tells the drawing page the Z shown; Esc in a field with nothing typed changes
    // nothing. Another page's joint target leaves typed text, and Esc then shows that target.
    void escTakesTypedTextBackAndSaysSo()
    {
        std::unique_ptr<XmlPanel> panel(makePanel(writeJog({ "0", "0", "7.5" })));
        panel->setMode(0);
        auto* pz = control<QLineEdit>(*panel, "pz");
        QSignalSpy z(panel.get(), &XmlPanel::updateZNumber);
        panel->showNotice("The jog was not sent: no port is open.");
        // Nothing has been typed yet, so this Esc must leave the text, the notice and the signal
        // count as they are. It is the counterpart to the second Esc below.
        QTest::keyClick(pz, Qt::Key_Escape);
        QCOMPARE(pz->text(), QString("7.5"));
        QCOMPARE(panel->jogNotice(), QString("The jog was not sent: no port is open."));
        QCOMPARE(z.count(), 0);

        QVERIFY(focusControl(pz));
        pz->selectAll();
        QTest::keyClicks(pz, "12");
        // The target for axis 2 is remembered but not shown, because pz holds typed text. The
        // signal count stays 0 as well: neither typing nor the hidden target reports a new Z.
        panel->showJointTarget(2, "20");
        QCOMPARE(pz->text(), QString("12"));
        QCOMPARE(z.count(), 0);
        QTest::keyClick(pz, Qt::Key_Escape);
        // Esc brings up the latest target and not the 7.5 shown before the typing. It is written
        // with one decimal, so "20" appears as "20.0".
        QCOMPARE(pz->text(), QString("20.0"));
        QVERIFY(panel->typedFields().isEmpty());
        QVERIFY(panel->jogNotice().isEmpty());
        QCOMPARE(z.count(), 1);
        QCOMPARE(z.first().first().toString(), QString("20.0"));
        QCOMPARE(m_bench.sent, QStringList {});
    }

    // A copy button's number is put into a pose field for the user to move to: it is typed
    // text, tinted and kept over reports, until Esc takes it back.
    void aCopyButtonsNumberIsTypedText()
    {
        XmlPanel panel;
        // A gcode that starts with @ names a field: the click copies the button's own text, 12.5,
        // into px and sends no line.
        panel.loadPanelFile(m_bench.writeGroups("copypose.xml", R"(
  <group><edit pname="px">0</edit><button pname="copy" gcode="@px">12.5</button></group>)"));
        auto* px = control<QLineEdit>(panel, "px");
        control<QToolButton>(panel, "copy")->click();
        QCOMPARE(px->text(), QString("12.5"));
        QCOMPARE(panel.typedFields(), QStringList { "px" });
        QVERIFY(!px->styleSheet().isEmpty());
        // The report is held back while typed text stands, but it is kept: the Esc below shows
        // 3.0, the reported 3.00 with one decimal, and removes the tint.
        panel.showReportedValue("px", "3.00");
        QCOMPARE(px->text(), QString("12.5"));
        QTest::keyClick(px, Qt::Key_Escape);
        QCOMPARE(px->text(), QString("3.0"));
        QVERIFY(px->styleSheet().isEmpty());
        QCOMPARE(m_bench.sent, QStringList {});
    }

    // With the virtual robot (no device) a move of the panel's own controls counts as sent: its
    // field moves and nothing is said.
    void aMoveCountsAsSentWithTheVirtualRobot_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("line");
        QTest::newRow("J1 + button") << "x_inc" << "px" << "5"
                                     << "M21 G90 G00 X5.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00";
        // The rail button sends an absolute move (G90) to -10 and the J7 button a relative one
        // (G91) by 5. Starting from 0, the field ends up showing the same number as the line's D
        // in both rows.
        QTest::newRow("rail -10 button") << "slide" << "slideEdit" << "-10" << "G90 G00 D-10 F2000";
        QTest::newRow("J7 + button") << "btnTypeAdd" << "slideEdit" << "5" << "G91 G01 D5 F2000";
    }
    void aMoveCountsAsSentWithTheVirtualRobot()
    {
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(QString, shown);
        QFETCH(QString, line);
        // The two calls differ in the fourth argument alone: 1 starts the virtual robot, 0 brings
        // the device link back. The guard runs when the function is left, also when a failed check
        // returns early; otherwise later tests would run without the device.
        g_QSerial.startModbus(QStringLiteral("127.0.0.1"), 0, 1, 1, 1, 1);
        const auto serialAgain = qScopeGuard(
            [] { g_QSerial.startModbus(QStringLiteral("127.0.0.1"), 0, 1, 0, 1, 1); });
        QCOMPARE(g_QSerial.linkMode(), 1);
        std::unique_ptr<XmlPanel> panel(
            makePanel(m_bench.app().path() + QStringLiteral("/res/Kelvary/Angle.xml")));
        panel->setMode(0);
        // The J7 button sits in the tool panel, the others in the panel's rows. The local string
        // named control hides the member template of that name, hence the direct cast here.
        auto* button = control == "btnTypeAdd"
            ? panel->getToolPanel()->findChild<QAbstractButton*>(control)
            : qobject_cast<QAbstractButton*>(panel->findEdit(control));
        QVERIFY(button);
        button->click();
        QCOMPARE(m_bench.sent, QStringList { line });
        QCOMPARE(panel->getValue(key), shown);
        QVERIFY(panel->jogNotice().isEmpty());
    }

    void settingValueIsScannedAfterTheKey_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("number");
        QTest::newRow("plain") << "$134=150.000" << "150.000";
        // Blanks between digits are skipped as well, so "1 2 0" is read as 120. A number ends at
        // the first character that does not belong to it, in the next row the bracket before
        // "max".
        QTest::newRow("blanks skipped") << "$135= 1 2 0" << "120";
        QTest::newRow("ends at a letter") << "$136=45.5 (max)" << "45.5";
        // A value that begins with a sign is not scanned: the rest of the line comes back as it
        // is, carriage return included. Callers must be able to convert such a text.
        QTest::newRow("sign: the rest of the line") << "$136=-20\r" << "-20\r";
        QTest::newRow("key inside a longer line") << "ok $134=7" << "7";
    }
    void settingValueIsScannedAfterTheKey()
    {
        QFETCH(QString, line);
        QFETCH(QString, number);
        // Takes five characters from the dollar sign on, that is the key with its equals sign,
        // such as "$134=". In the last row the key does not stand at the start of the line.
        const QString key = line.mid(line.indexOf('$'), 5);
        QCOMPARE(XmlPanel::extractSettingValue(line, key), number);
    }

    void softLimitsFollowTheDeviceSettings()
    {
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("soft.xml", R"(<group>
  <edit pname="px" minnum="-90" maxnum="120">0</edit><edit pname="py" minnum="-10" maxnum="90">0</edit>
  <edit pname="pz" minnum="-30" maxnum="30">0</edit><edit pname="pb" minnum="-90" maxnum="90">0</edit>
  <edit pname="pc">0</edit></group>)"));
        QWidget* px = panel.findEdit("px");
        // Emits the message directly, without the device. The panel handles it before the call
        // returns, so the checks after it need no wait.
        auto received = [](const QString& line) { emit g_QSerial.sigMessage(SerialReceived, line); };

        received("$134=150.000");
        QCOMPARE(px->property("maxnum").toFloat(), 150.f);
        QCOMPARE(px->toolTip(), QString("-90 ~ 150"));
        received("$144=100");
        // The $14x settings hold the size of the negative limit, so the sign is turned: 100
        // becomes a minimum of -100.
        QCOMPARE(px->property("minnum").toFloat(), -100.f);
        QCOMPARE(px->toolTip(), QString("-100 ~ 150"));
        // Zero, a word, "nan" and "inf" are refused as limits, and the earlier 150 and -100 stay,
        // in the property as in the tooltip.
        received("$134=0");
        QCOMPARE(px->property("maxnum").toFloat(), 150.f);
        received("$134=abc");
        QCOMPARE(px->toolTip(), QString("-100 ~ 150"));
        received("$134=nan");
        received("$144=inf");
        QCOMPARE(px->property("maxnum").toFloat(), 150.f);
        QCOMPARE(px->property("minnum").toFloat(), -100.f);
        QCOMPARE(px->toolTip(), QString("-100 ~ 150"));

        received("$135= 1 2 0");
        QCOMPARE(panel.findEdit("py")->property("maxnum").toFloat(), 120.f);
        received("$136=-20");
        QCOMPARE(panel.findEdit("pz")->property("maxnum").toFloat(), -20.f);
        received("$146=-20");
        // Turning the sign applies to negative values too: -20 becomes a minimum of 20. With the
        // maximum at -20 the range is reversed, and it is taken and shown as it stands.
        QCOMPARE(panel.findEdit("pz")->property("minnum").toFloat(), 20.f);
        QCOMPARE(panel.findEdit("pz")->toolTip(), QString("20 ~ -20"));

        // Only the first key found counts.
        received("$131=45 $134=77");
        // First means first in the order the panel looks for keys, not first in the line: $131
        // stands further left, yet $134 is applied and pb keeps its 90.
        QCOMPARE(px->property("maxnum").toFloat(), 77.f);
        QCOMPARE(panel.findEdit("pb")->property("maxnum").toFloat(), 90.f);

        // A field without limits takes the property but no tooltip and no clamping.
        received("$132=33");
        QWidget* pc = panel.findEdit("pc");
        QCOMPARE(pc->property("maxnum").toFloat(), 33.f);
        QVERIFY(pc->toolTip().isEmpty());
        ModalAnswerer answerer;
        static_cast<QLineEdit*>(pc)->setText("99");
        QCOMPARE(panel.getValue("pc"), QString("99"));
        QVERIFY(answerer.seen().isEmpty() && answerer.unexpected().isEmpty());

        // Other message types and Cartesian mode change nothing.
        for (int type : { SerialOpened, SerialClosed, SerialWriteError, SerialReset })
            emit g_QSerial.sigMessage(type, "$134=10");
        // Mode 1 is the Cartesian one, where the fields are no joint angles and the joint limits
        // do not apply. The 77 from before stays.
        panel.setMode(1);
        received("$134=10");
        QCOMPARE(px->property("maxnum").toFloat(), 77.f);
    }

    void softLimitsFromASettingsDumpAndFromEchoes()
    {
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("dump.xml", R"(<group>
  <edit pname="px" minnum="-1" maxnum="1">0</edit><edit pname="py" minnum="-1" maxnum="1">0</edit>
  <edit pname="pz" minnum="-1" maxnum="1">0</edit><edit pname="pa" minnum="-1" maxnum="1">0</edit>
  <edit pname="pb" minnum="-1" maxnum="1">0</edit><edit pname="pc" minnum="-1" maxnum="1">0</edit></group>)"));
        // The dump holds maxima under $130 to $136 and minima under $140 to $146. Numbers ending
        // in 4, 5 and 6 belong to px, py and pz, those ending in 0, 1 and 2 to pa, pb and pc.
        m_bench.device().setReply("$$",
            SimReply::lines({ "$130=170.000", "$131=90.000", "$132=95.000", "$134=160.000", "$135=85.000",
                "$136=80.000", "$140=175.000", "$141=91.000", "$142=96.000", "$144=165.000",
                "$145=86.000", "$146=81.000", "ok" }));
        QVERIFY(g_QSerial.send("$$"));
        // In the order of PoseKeys, not of the dump: px first, from $144=165 and $134=160, which
        // gives "-165 ~ 160".
        const QStringList tips = { "-165 ~ 160", "-86 ~ 85", "-81 ~ 80", "-175 ~ 170", "-91 ~ 90", "-96 ~ 95" };
        for (int i = 0; i < 6; ++i)
            QTRY_COMPARE(panel.findEdit(PoseKeys[i])->toolTip(), tips.at(i));

        // A setting the program sends applies through its echo at once.
        QVERIFY(g_QSerial.send("$134=100"));
        // No wait is needed here, unlike with the dump above: the sent line is announced while
        // send is still running, and the panel applies it from there. The minimum of -165 is left
        // alone.
        QCOMPARE(panel.findEdit("px")->toolTip(), QString("-165 ~ 100"));
        m_bench.device().removeReply("$$");
    }

    void toolPanelReceiverIsConnectedAgainAfterAModeChange()
    {
        XmlPanel panel;
        panel.loadPanelFile(writeJog());
        panel.setMode(0);
        // Stands for the pages connected after the panel: it sees what the tool panel showed
        // when its turn came.
        QString seenByPage;
        QObject page;
        // Qt calls the slots of a signal in the order they were connected. This one is connected
        // after setMode(0), so the tool panel's receiver has its turn first and the page already
        // sees X:3.
        connect(&g_QSerial, &QSerial::sigMessage, &page,
            [&](int, const QString&) { seenByPage = toolLabel(panel.getToolPanel())->text(); });

        emit g_QSerial.sigMessage(SerialReceived, "$46=3");
        QCOMPARE(seenByPage, QString("X:3 Y:0 Z:0"));

        // The main window reloads the file of the new mode, then passes the mode on.
        panel.loadPanelFile(writeJog({ "200", "0", "150" }));
        panel.setMode(1);
        emit g_QSerial.sigMessage(SerialReceived, "$46=4");
        // The reload made a new tool panel, and its receiver was connected after the page's slot.
        // The page therefore still sees the untouched X:0, and the label reads X:4 once all
        // receivers have had their turn.
        QCOMPARE(seenByPage, QString("X:0 Y:0 Z:0"));
        QCOMPARE(toolLabel(panel.getToolPanel())->text(), QString("X:4 Y:0 Z:0"));
    }

    void reloadWhileALineIsDelivered()
    {
        XmlPanel panel;
        const QString path = writeJog();
        QObject mainWindow;
        // Connected before the panel loads its file, so this slot runs first. The reload then
        // happens in the middle of the delivery, with the old tool panel's receiver still waiting
        // for its turn.
        connect(&g_QSerial, &QSerial::sigMessage, &mainWindow, [&](int type, const QString& text) {
            if (type == SerialReceived && text.contains("M:1>")) {
                panel.loadPanelFile(path);
                panel.setMode(1);
            }
        });
        panel.loadPanelFile(path);
        QPointer<ToolContorl> oldTool = panel.getToolPanel();

        emit g_QSerial.sigMessage(SerialReceived, "$46=9 <Idle,M:1>");
        QVERIFY(panel.getToolPanel() != oldTool.data());
        // The old panel may be gone already or still wait for its deletion; in the second case its
        // label must not have changed to X:9.
        QVERIFY2(oldTool.isNull() || toolLabel(oldTool)->text() == "X:0 Y:0 Z:0",
            "the retired tool panel must not take the line");
        // The new panel does not take the line either: Qt does not call a connection made while
        // the signal is being emitted.
        QCOMPARE(toolLabel(panel.getToolPanel())->text(), QString("X:0 Y:0 Z:0"));
        QCOMPARE(panel.getMode(), 1);
        QTRY_VERIFY(oldTool.isNull());
    }

    void reloadInsideARowSlot()
    {
        XmlPanel panel;
        const QString path = m_bench.writeGroups("inside.xml", R"(<group>
  <edit pname="px">1</edit><button pname="x_inc">+</button><button pname="list" gcode="G1;G2;G3">go</button></group>
  <group><comboxwidget width="255" height="360"/></group>)");
        panel.loadPanelFile(path);
        // Every echo of a sent line reloads the panel, as a mode switch may while a line is
        // delivered synchronously. The control whose slot sent it must outlive that slot.
        QPointer<QWidget> sender;
        QList<bool> senderAlive;
        QObject mainWindow;
        connect(&g_QSerial, &QSerial::sigMessage, &mainWindow, [&](int type, const QString&) {
            if (type != SerialSent)
                return;
            // The state is noted before the reload, so each entry tells whether the control
            // survived the reloads of the earlier echoes. For "G1;G2;G3" the third entry covers
            // two reloads inside the same click.
            senderAlive.append(!sender.isNull());
            panel.loadPanelFile(path);
        });

        sender = control<QToolButton>(panel, "list");
        static_cast<QToolButton*>(sender.data())->click();
        QCOMPARE(m_bench.sent, (QStringList { "G1", "G2", "G3" }));
        QCOMPARE(senderAlive, (QList<bool> { true, true, true }));
        // The control is deleted later, from the event loop, which is why this one waits and the
        // check before it does not.
        QTRY_VERIFY(sender.isNull());

        m_bench.clear();
        senderAlive.clear();
        sender = control<QToolButton>(panel, "x_inc");
        static_cast<QToolButton*>(sender.data())->click();
        // The last reload put px back to the file's 1, so the jog sends 1 + 5 = 6.
        QCOMPARE(m_bench.sent, QStringList { "M21 G90 G00 X6.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00" });
        QVERIFY2(!sender.isNull(), "the jog button outlives the click that jogged");
        QTRY_VERIFY(sender.isNull());

        m_bench.clear();
        senderAlive.clear();
        sender = panel.getToolPanel();
        sender->findChild<QCheckBox*>("checkBoxCustom")->setChecked(true);
        auto* offsetX = sender->findChild<QLineEdit*>("lineEditCustomX");
        offsetX->setText("1");
        sender->findChild<QLineEdit*>("lineEditCustomY")->setText("0");
        sender->findChild<QLineEdit*>("lineEditCustomZ")->setText("-0");
        // Return in the X offset sends all three offsets. The "-0" typed for Z goes out as a plain
        // 0.
        QTest::keyClick(offsetX, Qt::Key_Return);
        // The offsets go out 100 ms apart: the reload after the first one deletes the panel,
        // and the other two still go.
        QTRY_COMPARE(m_bench.sent, (QStringList { "$46=1", "$47=0", "$48=0" }));
        // Just the first echo is checked for a living panel; by the later ones it may be deleted
        // already.
        QCOMPARE(senderAlive.value(0), true);
        QTRY_VERIFY(sender.isNull());
    }

    void reloadWhileTheLimitWarningIsOpen()
    {
        XmlPanel panel;
        const QString path = m_bench.writeGroups(
            "warn.xml", R"(<group><edit pname="px" minnum="-10" maxnum="10">0</edit></group>)");
        panel.loadPanelFile(path);
        QPointer<QLineEdit> edit = control<QLineEdit>(panel, "px");
        ModalAnswerer answerer;
        // Runs while the warning is open, so the edit being checked is replaced before setValue
        // has returned from the box.
        answerer.setInspector([&](QWidget*) { panel.loadPanelFile(path); });
        answerer.accept();
        panel.setValue("px", "50");
        QCOMPARE(answerer.seen().size(), 1);
        QVERIFY2(answerer.unexpected().isEmpty(), "one warning per refusal");
        QVERIFY(panel.findEdit("px") != edit.data());
        // The new field shows the 0 from the file. The clamped 10 belongs to the old edit and must
        // not be carried over.
        QCOMPARE(panel.getValue("px"), QString("0"));
        QVERIFY2(!edit.isNull(), "the edit outlives the check that showed the warning");
        QTRY_VERIFY(edit.isNull());
    }
};

// Supplies main with a QApplication, which the widgets need. The moc include below it is required
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestJogPanel)
#include "tst_jogpanel.moc"
