// What the row controls of the jog panel send: command lists, templates, item buttons, the
// special buttons, check boxes, combo boxes, the slider, limited edits and edit events.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include "core/machineregistry.h"
#include "core/qarm6.h"
#include "panels/xmlcontroler.h"
#include "panels/xmlpanel.h"
#include "tests/panels/panelfixture.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/testwaits.h"

namespace {

// Six pose fields with known values. The templates in the tests below depend on them: $px gives
// 10, $py gives 20.5 and $pz gives 30.
QString poseGroup()
{
    return QStringLiteral(R"(<group>
  <edit pname="px">10</edit><edit pname="py">20.5</edit><edit pname="pz">30</edit>
  <edit pname="pa">0</edit><edit pname="pb">0</edit><edit pname="pc">0</edit></group>)");
}

// The ampersand must be replaced first. Done later, it would hit the entities already inserted and
// turn &quot; into &amp;quot;. Single quotes stay as they are, since the attributes are written in
// double quotes.
QString xmlEscape(QString text)
{
    return text.replace('&', "&amp;").replace('"', "&quot;").replace('<', "&lt;");
}

}

// Loads small panel files, operates their controls by click, key, wheel or setText, and compares
// the lines collected in PanelBench::sent. Many tests also check field texts, and one reads what
// arrived at the bench's device. Where a warning is expected, a ModalAnswerer gets its answer
// before the action, because a modal dialog would otherwise block the test. init clears the bench
// before each data row, and several tests clear it again once their set-up is done.
class TestPanelRows : public QObject
{
    Q_OBJECT

private:
    PanelBench m_bench;

    template <typename T> T* control(XmlPanel& panel, const QString& pname)
    {
        return qobject_cast<T*>(panel.findEdit(pname));
    }

    // Puts the pose fields in a row before the button, so templates have something to look up. The
    // two texts go through one arg call on purpose: it fills both places in a single pass. Chained
    // calls would replace the %1 inside a gcode template that had just been inserted.
    QString writeButton(const QString& attributes, const QString& text = "b")
    {
        return m_bench.writeGroups("button.xml",
            poseGroup() + QString("<group><button pname=\"btn\" %1>%2</button></group>").arg(attributes, text));
    }

private slots:
    void initTestCase() { QVERIFY2(m_bench.start(), qPrintable(m_bench.error())); }
    void init() { m_bench.clear(); }

    // A plain text is split at semicolons, and empty parts send nothing. A text that starts with #
    // is a template: the part in braces is the line, the names after $ are fields, and their
    // values fill %1, %2 and so on.
    void buttonSendsItsCommandText_data()
    {
        QTest::addColumn<QString>("gcode");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one line") << "M3S1000" << QStringList { "M3S1000" };
        QTest::newRow("list") << "G28;M3S0" << QStringList { "G28", "M3S0" };
        QTest::newRow("empty") << "" << QStringList {};
        QTest::newRow("trailing separator") << "M5;" << QStringList { "M5" };
        // The parts are not trimmed, so the blank stays in front of M5.
        QTest::newRow("spaces kept") << "G1; M5" << QStringList { "G1", " M5" };
        QTest::newRow("template") << "#pos '{G90 G00 X%1 Y%2 Z%3 F2000}' '($px,$py,$pz)'"
                                  << QStringList { "G90 G00 X10 Y20.5 Z30 F2000" };
        QTest::newRow("template, blanks around") << "  #pos '{X%1}' '($px)'  " << QStringList { "X10" };
        // A blank after the comma makes the name unknown, so just $px is filled in and the other
        // markers stay in the line.
        QTest::newRow("template, spaces after commas")
            << "#p '{X%1 Y%2 Z%3}' '($px, $py, $pz)'" << QStringList { "X10 Y%2 Z%3" };
        // A field that does not exist takes up no marker. The value of pz moves up into %2, giving
        // Y30, and %3 is left over.
        QTest::newRow("template, unknown edit")
            << "#p '{X%1 Y%2 Z%3}' '($px,$nope,$pz)'" << QStringList { "X10 Y30 Z%3" };
        // The 5 has no $ and is ignored, so the value of py becomes the first one and lands in %1.
        QTest::newRow("template, plain parameters ignored")
            << "#p '{A%1 B%2}' '(5,$py)'" << QStringList { "A20.5 B%2" };
        QTest::newRow("template, more values than markers") << "#p '{X%1}' '($px,$py)'" << QStringList { "X10" };
        // Without the single quotes the template is not recognised, and nothing is sent, not even
        // the raw text.
        QTest::newRow("template that does not match") << "#pos {X%1} ($px)" << QStringList {};
        // A template makes exactly one line; the semicolon in it does not split.
        QTest::newRow("template, not split on ;") << "#p '{X%1;M5}' '($px)'" << QStringList { "X10;M5" };
    }
    // The command is escaped first so that quotes or ampersands in a row cannot break the XML
    // attribute around it.
    void buttonSendsItsCommandText()
    {
        QFETCH(QString, gcode);
        QFETCH(QStringList, lines);
        XmlPanel panel;
        panel.loadPanelFile(writeButton(QString("gcode=\"%1\"").arg(xmlEscape(gcode))));
        control<QToolButton>(panel, "btn")->click();
        QCOMPARE(m_bench.sent, lines);
    }

    // The data of the combo's item is a list of entries separated by |, each with a code, a colon
    // and commands. For code2 the entry "code2:CMD2;CMD3" is found, and its command part is split
    // into CMD2 and CMD3.
    void itemButtonLooksUpTheComboData_data()
    {
        QTest::addColumn<QString>("buttonAttributes");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("lines");
        const QString data = "code1:CMD1|code2:CMD2;CMD3";
        QTest::newRow("second code") << R"(buttonid="c" itemcode="code2")" << data << QStringList { "CMD2", "CMD3" };
        QTest::newRow("first code") << R"(buttonid="c" itemcode="code1")" << data << QStringList { "CMD1" };
        QTest::newRow("unknown code") << R"(buttonid="c" itemcode="code9")" << data << QStringList {};
        // "plain" has no colon and is passed over, so a:X1 is the first usable entry.
        QTest::newRow("no itemcode takes the first entry with a colon")
            << R"(buttonid="c")" << "plain|a:X1|b:X2" << QStringList { "X1" };
        // The commands start after the last colon, so "k:a:B1" sends B1 and not "a:B1".
        QTest::newRow("after the last colon") << R"(buttonid="c" itemcode="k")" << "k:a:B1" << QStringList { "B1" };
        // The code is searched for in the entire entry, so M5 is also found when it stands behind
        // the colon.
        QTest::newRow("code in the command part") << R"(buttonid="c" itemcode="M5")" << "x:M5" << QStringList { "M5" };
        // The first match decides. "k:" has no command, and the later "k:M1" is not tried.
        QTest::newRow("entry ending in colon ends the look-up")
            << R"(buttonid="c" itemcode="k")" << "k:|k:M1" << QStringList {};
        QTest::newRow("other combo id") << R"(buttonid="z" itemcode="code1")" << data << QStringList {};
    }
    // The button has a gcode of its own, which must not appear in the result, because
    // type="itembutton" takes the command from the combo with the matching id.
    void itemButtonLooksUpTheComboData()
    {
        QFETCH(QString, buttonAttributes);
        QFETCH(QString, data);
        QFETCH(QStringList, lines);
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("item.xml",
            QString(R"(<group>
  <combox pname="box" comboxid="c"><item itemcode="%1">tool</item></combox>
  <button pname="btn" type="itembutton" gcode="IGNORED" %2>b</button></group>)")
                .arg(xmlEscape(data), buttonAttributes)));
        m_bench.clear();
        control<QToolButton>(panel, "btn")->click();
        QCOMPARE(m_bench.sent, lines);
    }

    // Neither the button nor the second combo gives an id, and that makes them a pair. The first
    // combo knows the same code but has the id x, so its NAMED is not sent.
    void itemButtonWithoutIdsUsesCombosWithoutId()
    {
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("item2.xml", R"(<group>
  <combox pname="named" comboxid="x"><item itemcode="on:NAMED">a</item></combox>
  <combox pname="anon"><item itemcode="on:ANON">a</item></combox>
  <button pname="btn" type="itembutton" itemcode="on">b</button></group>)"));
        control<QToolButton>(panel, "btn")->click();
        QCOMPARE(m_bench.sent, QStringList { "ANON" });

        // A combo without a current item offers nothing.
        control<QComboBox>(panel, "anon")->setCurrentIndex(-1);
        // Cleared after the selection was removed, so that just the click counts.
        m_bench.clear();
        control<QToolButton>(panel, "btn")->click();
        QCOMPARE(m_bench.sent, QStringList {});
    }

    // A gcode that starts with @ names an edit of the button's own row, and the button's text is
    // the number written there. No device line results.
    void copyButtonWritesItsNumberIntoAnEditOfItsRow()
    {
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("copy.xml", R"(
  <group><edit pname="elsewhere">1</edit></group>
  <group><edit pname="target">1</edit><edit pname="lim" minnum="-5" maxnum="50">1</edit>
    <button pname="b1" gcode="@target">12.500</button>
    <button pname="b2" gcode=" @target">abc</button>
    <button pname="b3" gcode="@elsewhere">7</button>
    <button pname="b4" gcode="@lim">20</button></group>)"));
        control<QToolButton>(panel, "b1")->click();
        // The text is rewritten as a number, which turns 12.500 into 12.5.
        QCOMPARE(control<QLineEdit>(panel, "target")->text(), QString("12.5"));
        // A copy button whose number is none would write 0: the file's entry is skipped.
        QVERIFY(!panel.findEdit("b2"));
        // The blank in " @target" does not hide that b2 is a copy button; "abc" is then no number,
        // and the entry counts as skipped.
        QCOMPARE(panel.skippedEntries(), 1);
        control<QToolButton>(panel, "b3")->click();
        // The field exists, but in another row, so it keeps its 1.
        QCOMPARE(control<QLineEdit>(panel, "elsewhere")->text(), QString("1"));
        control<QToolButton>(panel, "b4")->click();
        QCOMPARE(control<QLineEdit>(panel, "lim")->text(), QString("20"));
        QCOMPARE(m_bench.sent, QStringList {});
    }

    // The pen height button stores the value of pz in the arm's drawing transform and emits
    // penHeightChanged; its gcode M3S9 is not sent. Both buttons share one pname, so the test
    // tells them apart by object name.
    void setPenHeightStoresPzAsDrawingOffset()
    {
        QVERIFY(m_bench.makeCurrentArm("Kelvary", 200, 150, 1));
        auto* arm = dynamic_cast<QArm6*>(g_MachineRegistry.currentMachine());
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("pen.xml",
            poseGroup()
                + "<group><button pname=\"SetPenHeight\" name=\"btn_setPenHeight\" gcode=\"M3S9\">Set Pen Height</button>"
                  "<button pname=\"SetPenHeight\" name=\"other\" gcode=\"#p '{Z%1}' '($pz)'\">t</button></group>"));
        QSignalSpy pen(&panel, &XmlPanel::penHeightChanged);
        control<QLineEdit>(panel, "pz")->setText("42.5");
        panel.getRows().last()->findChild<QToolButton*>("btn_setPenHeight")->click();
        QCOMPARE(pen.count(), 1);
        // The typed 42.5 has to arrive in the arm itself, not just in the signal.
        QCOMPARE(arm->drawTransform().t.z, 42.5f);
        QCOMPARE(m_bench.sent, QStringList {});

        // A text that starts with the number sign is a template, whatever the pname.
        panel.getRows().last()->findChild<QToolButton*>("other")->click();
        QCOMPARE(m_bench.sent, QStringList { "Z42.5" });
        QCOMPARE(pen.count(), 1);

        // With no machine of that name there is no arm to store the height in, and the signal
        // stays away: the count remains 1.
        g_MachineRegistry.setCurrentName("none");
        panel.getRows().last()->findChild<QToolButton*>("btn_setPenHeight")->click();
        QCOMPARE(pen.count(), 1);
    }

    // The home pose takes x and z from the arm in Cartesian mode, here 200 and 150, and is zero
    // throughout in joint mode.
    void zeroPositionSendsThenWritesTheHomePose_data()
    {
        QTest::addColumn<int>("runMode");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("cartesian") << 1 << QStringList { "200", "0", "150", "0", "0", "0" };
        QTest::newRow("joint") << 0 << QStringList { "0", "0", "0", "0", "0", "0" };
    }
    // The button has two effects, both checked: its command list goes out as two lines, and the
    // six pose fields take the home pose. The fields start with other values, 10, 20.5 and 30, so
    // a write that did not happen would show.
    void zeroPositionSendsThenWritesTheHomePose()
    {
        QFETCH(int, runMode);
        QFETCH(QStringList, values);
        QVERIFY(m_bench.makeCurrentArm("Kelvary", 200, 150, runMode));
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("zero.xml", poseGroup() + R"(<group>
  <button pname="ZeroPosition" gcode="M21 G90 G00 X0 Y0 Z0 A0 B0 C0 F2000;M20">0</button></group>)"));
        QSignalSpy z(&panel, &XmlPanel::updateZNumber);
        control<QToolButton>(panel, "ZeroPosition")->click();
        QCOMPARE(m_bench.sent, (QStringList { "M21 G90 G00 X0 Y0 Z0 A0 B0 C0 F2000", "M20" }));
        const char* keys[6] = { "px", "py", "pz", "pa", "pb", "pc" };
        for (int i = 0; i < 6; ++i)
            QCOMPARE(panel.getValue(keys[i]), values.at(i));
        // Writing the home pose into pz does not count as a change of Z to report.
        QCOMPARE(z.count(), 0);
    }

    // The button's text is a signed step added to slideEdit, which starts at 100: -10 gives D90
    // and 10 gives D110. The columns line and position are what is sent and what the field shows
    // afterwards.
    void slideButtonMovesTheRail_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("position");
        QTest::newRow("plus, empty speed: nothing") << "10" << "" << "" << "100";
        QTest::newRow("speed a word: nothing") << "10" << "fast" << "" << "100";
        // The blanks around 500 are dropped before the value goes into the line.
        QTest::newRow("minus, given speed") << "-10" << " 500 " << "G90 G01 D90 F500" << "90";
        // A speed of 0 is a number and passes, but the line gets F2000 in its place.
        QTest::newRow("speed 0") << "10" << "0" << "G90 G01 D110 F2000" << "110";
    }
    // The line is put together from three controls: the data of slideMode in front, then D from
    // the new position and F from the speed. SPEED and LABEL are filled in with replace() because
    // the gcode contains %1 and %2.
    void slideButtonMovesTheRail()
    {
        QFETCH(QString, label);
        QFETCH(QString, speed);
        QFETCH(QString, line);
        QFETCH(QString, position);
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("slide.xml", QString(R"(
  <group><combox pname="slideMode"><item itemcode="G90 G00 ">G00</item><item itemcode="G90 G01 ">G01</item></combox>
    <edit pname="slideEdit">100</edit><edit pname="speed">SPEED</edit></group>
  <group><button pname="slide" gcode="D%1 F%2">LABEL</button></group>)")
                                                                 .replace("SPEED", speed)
                                                                 .replace("LABEL", label)));
        // Choosing the second item gives the line its "G90 G01 " start. Clearing afterwards drops
        // whatever the choice itself may have sent.
        control<QComboBox>(panel, "slideMode")->setCurrentIndex(1);
        m_bench.clear();
        // A speed that is no number was read as 0, and 0 as the usual 2000: now it moves nothing.
        ModalAnswerer answerer;
        // A refused move warns once, so an answer is queued in those rows alone; in the others a
        // dialog would be unexpected and fail the test.
        if (line.isEmpty())
            answerer.accept();
        control<QToolButton>(panel, "slide")->click();
        QCOMPARE(m_bench.sent, line.isEmpty() ? QStringList {} : QStringList { line });
        // On a refused move the position stays at 100, so the field does not run ahead of the
        // rail.
        QCOMPARE(panel.getValue("slideEdit"), position);
        QVERIFY(answerer.allAnswered() && answerer.unexpected().isEmpty());
        if (line.isEmpty())
            QVERIFY2(answerer.last().text.startsWith("The field \"speed\""), qPrintable(answerer.last().text));
    }

    // There is no slideEdit to add the step to, so no line can be made.
    void slideButtonWithoutPositionFieldSendsNothing()
    {
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups(
            "slide2.xml", R"(<group><button pname="slide" gcode="D%1 F%2">10</button></group>)"));
        control<QToolButton>(panel, "slide")->click();
        QCOMPARE(m_bench.sent, QStringList {});
    }

    // The first click checks the box and sends the list in checked, split at the semicolon; the
    // second unchecks it and sends uncheck.
    void checkBoxSendsCheckedThenUncheck()
    {
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups(
            "check.xml", R"(<group><checkbox pname="c" checked="M3S1000;M8" uncheck="M3S0">ON</checkbox></group>)"));
        auto* box = control<QCheckBox>(panel, "c");
        box->click();
        box->click();
        QCOMPARE(m_bench.sent, (QStringList { "M3S1000", "M8", "M3S0" }));
    }

    // Item data is sent as it stands: "k:M1;M2" goes out as one line, neither split at the
    // semicolon nor looked up by code. Loading sends nothing, although the combo then shows its
    // first item.
    void comboSendsTheDataOfANewCurrentItem()
    {
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("combo.xml", R"(<group>
  <combox2 pname="c"><item2 gcode="M3S0">a</item2><item2 gcode="k:M1;M2">b</item2><item2>c</item2></combox2></group>)"));
        QCOMPARE(m_bench.sent, QStringList {});
        auto* box = control<QComboBox>(panel, "c");
        box->setCurrentIndex(1);
        // Selecting the item that is already current changes nothing and sends nothing. The third
        // item, chosen next, has no gcode and is silent too.
        box->setCurrentIndex(1);
        box->setCurrentIndex(2);
        box->setCurrentIndex(0);
        QCOMPARE(m_bench.sent, (QStringList { "k:M1;M2", "M3S0" }));
    }

    // The expected values fall by 5 for each step from 65: 1 gives 65 - 5 = 60, 5 gives 40, and 13
    // gives 0.
    void sliderSendsTheServoValue_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("line");
        QTest::newRow("1") << 1 << "M3 S60";
        QTest::newRow("5") << 5 << "M3 S40";
        QTest::newRow("13") << 13 << "M3 S0";
        QTest::newRow("0") << 0 << "M3 S65";
    }
    void sliderSendsTheServoValue()
    {
        QFETCH(int, value);
        QFETCH(QString, line);
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups(
            "slider.xml", R"(<group><slider pname="s" minnum="0" maxnum="13"/></group>)"));
        auto* slider = control<QSlider>(panel, "s");
        // QSlider reports nothing when set to the value it already has, so it is first moved
        // elsewhere. For the value 0 that is 2, since the slider starts at its minimum 0.
        slider->setValue(value == 0 ? 2 : 0);
        m_bench.clear();
        slider->setValue(value);
        QCOMPARE(m_bench.sent, QStringList { line });
    }

    // The column shown is the text after the check, and warnings is the number of dialogs. Text
    // that is not yet a number behaves like 0 in these rows.
    void limitedEditClampsWithAWarning_data()
    {
        QTest::addColumn<QString>("limits");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("warnings");
        QTest::newRow("inside") << R"(minnum="-90" maxnum="120")" << "55.5" << "55.5" << 0;
        QTest::newRow("above") << R"(minnum="-90" maxnum="120")" << "130" << "120" << 1;
        QTest::newRow("below") << R"(minnum="-90" maxnum="120")" << "-95" << "-90" << 1;
        // Taken as 0, the lone minus lies above the maximum of -10 and is replaced by it.
        QTest::newRow("minus alone in a negative range") << R"(minnum="-180" maxnum="-10")" << "-" << "-10" << 1;
        // An empty field, taken as 0, is below 5 and jumps to the minimum.
        QTest::newRow("cleared with a positive minimum") << R"(minnum="5" maxnum="50")" << "" << "5" << 1;
        // Without minnum the lower limit is 0, so -1 is corrected to 0.
        QTest::newRow("maximum only refuses negatives") << R"(maxnum="100")" << "-1" << "0" << 1;
        // The number -0.1 has no exact binary form. Typed exactly at the limit it must still pass,
        // without a warning caused by rounding.
        QTest::newRow("negative fraction at the limit") << R"(minnum="-5" maxnum="-0.1")" << "-0.1" << "-0.1" << 0;
    }
    // The check runs on text set from code as well, so setText is enough to trigger it.
    void limitedEditClampsWithAWarning()
    {
        QFETCH(QString, limits);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, warnings);
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups(
            "limited.xml", QString(R"(<group><edit pname="e" %1>-20</edit></group>)").arg(limits)));
        auto* edit = control<QLineEdit>(panel, "e");
        ModalAnswerer answerer;
        // One answer per expected warning, queued before the text is set.
        for (int i = 0; i < warnings; ++i)
            answerer.accept();
        edit->setText(typed);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(answerer.seen().size(), warnings);
        QVERIFY(answerer.unexpected().isEmpty());
        if (warnings) {
            QCOMPARE(answerer.last().title, QString("Warning"));
            const QString text = answerer.last().text;
            // The message names the field and the value it now holds, so after typing 130 the user
            // reads that the field holds 120.
            QVERIFY2(text.startsWith("Input value exceeds the limit of the field \"e\": ")
                    && text.contains(" now holds " + shown + ";"),
                qPrintable(text));
        }
    }

    // The three fields differ in their event attribute: wheel steps and jogs, enter sends the
    // field's own line, and pz has none. The pose axes missing from the file appear as 0.00 in the
    // jog line.
    void wheelOnAPoseEditStepsByOneAndJogs()
    {
        loadDefaultSettings();
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("wheel.xml", R"(<group>
  <edit pname="px" event="wheel" minnum="-10" maxnum="10.5">10</edit>
  <edit pname="py" event="enter" gcode=" G90 G00 D%1 F2000 ">7</edit>
  <edit pname="pz">3</edit></group>)"));
        auto* px = control<QLineEdit>(panel, "px");
        // The wheel acts on a pose field only once the user has clicked or tabbed into it.
        QVERIFY(focusControl(px));
        // Builds a wheel event by hand with the turn in the vertical angle delta; 120 is one notch
        // of a usual mouse wheel. sendEvent delivers it at once, so the result can be checked on
        // the next line.
        auto wheel = [px](int delta) {
            QWheelEvent event(QPointF(5, 5), px->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, delta),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(px, &event);
        };
        // One notch down takes 10 to 9, and the jog line carries X9.00 with the values of the
        // other fields.
        wheel(-120);
        QCOMPARE(px->text(), QString("9"));
        QCOMPARE(m_bench.sent, QStringList { "M21 G90 G00 X9.00 Y7.00 Z3.00 A0.00 B0.00 C0.00 F2000.00" });

        // A turn past the limit moves nothing and says so: neither the field nor the arm goes
        // to a clipped value.
        ModalAnswerer answerer;
        // The first notch goes from 9 back to 10 and jogs. The second would reach 11, above 10.5,
        // and brings the one warning. That leaves two lines in total since the start.
        answerer.accept();
        wheel(120);
        wheel(120);
        QCOMPARE(px->text(), QString("10"));
        QCOMPARE(answerer.seen().size(), 1);
        QVERIFY2(answerer.last().text.contains("outside its range of -10 to 10.5"),
            qPrintable(answerer.last().text));
        QCOMPARE(m_bench.sent.size(), 2);
        QVERIFY(m_bench.sent.at(1).contains("X10.00 "));

        // Return on a wheel edit jogs; on an enter edit it sends the edit's own line.
        m_bench.clear();
        QTest::keyClick(px, Qt::Key_Return);
        // Enter on the keypad counts like Return. The blanks around the gcode of py are trimmed,
        // and %1 takes its 7.
        QTest::keyClick(control<QLineEdit>(panel, "py"), Qt::Key_Enter, Qt::KeypadModifier);
        // Without an event attribute the key sends nothing, which is why two lines are expected
        // from three key presses.
        QTest::keyClick(control<QLineEdit>(panel, "pz"), Qt::Key_Return);
        QCOMPARE(m_bench.sent,
            (QStringList { "M21 G90 G00 X10.00 Y7.00 Z3.00 A0.00 B0.00 C0.00 F2000.00", "G90 G00 D7 F2000" }));
    }

    // A line break in a field would start a second device line. A paste does not get past the
    // fields' number validator; a text set past it sends nothing, with a warning.
    void lineBreakInAFieldNeverReachesTheWire()
    {
        loadDefaultSettings();
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("breaks.xml",
            poseGroup()
                + "<group><edit pname=\"e\" event=\"enter\" gcode=\"G90 G00 D%1 F2000\">7</edit>"
                  "<button pname=\"btn\" gcode=\"#pos '{G90 G00 X%1 Y%2}' '($px,$py)'\">b</button>"
                  "</group>"));
        auto* e = control<QLineEdit>(panel, "e");
        const QString injection = "5\n$N0=G28 X0";
        QApplication::clipboard()->setText(injection);
        e->selectAll();
        e->paste();
        QTest::keyClick(e, Qt::Key_Return);
        // The paste was refused, so the field still holds its 7, and Return sends that.
        QCOMPARE(m_bench.sent, QStringList { "G90 G00 D7 F2000" });

        m_bench.clear();
        ModalAnswerer answerer;
        // Two warnings are expected, one from the enter field and one from the button whose
        // template reads py.
        answerer.accept().accept();
        e->setText(injection);
        QTest::keyClick(e, Qt::Key_Return);
        control<QLineEdit>(panel, "py")->setText(injection);
        control<QToolButton>(panel, "btn")->click();
        QCOMPARE(m_bench.sent, QStringList {});
        QCOMPARE(answerer.seen().size(), 2);
        QVERIFY(answerer.unexpected().isEmpty());
        QVERIFY(answerer.last().text.contains("control character"));
    }

    // The rail's enter field x text set past its validator (as another page or a status line
    // sets it) -> the line on the wire, or nothing and the warning. What is checked is what is
    // sent: the trimmed number.
    void enterFieldSendsTheNumberItChecked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("warning");
        const QString moved = "G90 G00 D12.5 F2000";
        QTest::newRow("a number") << "12.5" << moved << "";
        QTest::newRow("spaces around") << "  12.5 " << moved << "";
        QTest::newRow("a line end after") << "12.5\n" << moved << "";
        QTest::newRow("two lines") << "12.5\n7" << ""
                                   << "The field \"Slider\" holds a line break or another "
                                      "control character";
        QTest::newRow("a word") << "abc" << "" << "The field \"Slider\" holds no number.";
        QTest::newRow("empty") << "" << "" << "The field \"Slider\" is empty.";
        // The edit has no limits in the file, so the default range of -1800 to 1800 applies.
        QTest::newRow("out of range") << "1800.5" << ""
                                      << "The field \"Slider\" holds a number outside its range "
                                         "of -1800 to 1800.";
        // Forty digits are far out of range as well, but it is the length that gets reported.
        QTest::newRow("very long") << QString(40, QLatin1Char('1')) << ""
                                   << "The field \"Slider\" holds a number of more than 20 "
                                      "characters";
    }
    // The field has no name of its own for the user; the messages call it Slider, after the label
    // in front of it and without the colon.
    void enterFieldSendsTheNumberItChecked()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QFETCH(QString, warning);
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("enter.xml", R"(<group><label>Slider:</label>
  <edit pname="slideEdit" event="enter" gcode="G90 G00 D%1 F2000">0</edit></group>)"));
        auto* edit = control<QLineEdit>(panel, "slideEdit");
        edit->setText(text);
        // Empties what the device has received so far, since its list is compared as a whole
        // below.
        m_bench.device().clearReceived();
        ModalAnswerer answerer;
        if (!warning.isEmpty())
            answerer.accept();
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(answerer.allAnswered());
        QVERIFY(answerer.unexpected().isEmpty());
        if (line.isEmpty()) {
            QCOMPARE(m_bench.sent, QStringList {});
            QVERIFY2(answerer.last().text.startsWith(warning), qPrintable(answerer.last().text));
            // A refused text stays in the field as it was typed, so the user can correct it.
            QCOMPARE(edit->text(), text);
        } else {
            QCOMPARE(m_bench.sent, QStringList { line });
            // The device gets its bytes some time after the click, so the test waits for the line,
            // up to a bound, before it compares. Comparing the list then shows the line arrived
            // unchanged and alone.
            QVERIFY(m_bench.device().waitForLines(1, WaitBoundMs));
            QCOMPARE(m_bench.device().receivedLines(), QList<QByteArray> { line.toLatin1() });
        }
    }

    // The extra gcode does not replace the jog, it goes out before it. The first click sends M5
    // and moves x from 10 to 15 with a step of 5; the second starts from that 15 and returns to
    // 10, so the field must have been updated in between.
    void jogButtonRunsItsOwnCommandThenJogs()
    {
        loadDefaultSettings();
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("jogbtn.xml", R"(<group>
  <edit pname="px">10</edit><button pname="x_inc" gcode="M5">+</button><button pname="x_dec">-</button></group>)"));
        control<QToolButton>(panel, "x_inc")->click();
        control<QToolButton>(panel, "x_dec")->click();
        QCOMPARE(m_bench.sent,
            (QStringList { "M5", "M21 G90 G00 X15.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00",
                "M21 G90 G00 X10.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00" }));
    }

private:
    // Loads the settings of family 6, which is why the jog lines expected above include A, B and
    // C. It is no slot, so Qt Test does not run it as a test.
    void loadDefaultSettings() { QVERIFY(m_bench.loadSettings(6)); }
};

QTEST_MAIN(TestPanelRows)
#include "tst_panelrows.moc"
