// Building the jog panel from a panel file: kinds, attributes, row sizes, offsets, reloads.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include "core/machineregistry.h"
#include "panels/toolcontorl.h"
#include "panels/xmlcontroler.h"
#include "panels/xmlpanel.h"
#include "tests/panels/panelfixture.h"
#include "tests/support/modalanswerer.h"

// Writes small panel files through PanelBench, loads them into an XmlPanel and inspects the
// widgets, sizes, offsets and skip counts that result. Most tests find a control by its pname
// through findEdit, mainly with the control helper, while titles and tool panels are found as
// children. Reloading matters throughout: some tests load several files into one panel to see what
// is replaced and what stays. The bench must be started in initTestCase before a file is written,
// and its sent list is cleared where a test compares it.
class TestPanelLoader : public QObject
{
    Q_OBJECT

private:
    PanelBench m_bench;

    // Null has two causes here, no control of that pname or a control of another kind, so a
    // non-null result proves both the name and the widget class.
    template <typename T> T* control(XmlPanel& panel, const QString& pname)
    {
        return qobject_cast<T*>(panel.findEdit(pname));
    }

private slots:
    void initTestCase() { QVERIFY2(m_bench.start(), qPrintable(m_bench.error())); }

    // One file holds each kind of element once or more, along with near misses: a capital in an
    // element name, a capital in an attribute name, an unknown element and item elements of the
    // wrong name. The checks follow the order of the file.
    void everyKindBuildsItsWidget()
    {
        const QString path = m_bench.writeGroups("kinds.xml", R"(
  <group>
    <title name="t" width="200" height="34">MOTION CONTROL</title>
    <label pname="lab" width="40">J1</label>
    <Button pname="btn" name="b1" tip="go" gcode="M3S1" width="45">Go</Button>
    <checkbox pname="chk" checked="A" uncheck="B">ON</checkbox>
    <edit pname="plain" width="70">12.5</edit>
    <slider pname="sl" minnum="1.9" maxnum="13.7" width="120"/>
    <unknown pname="nothing"/>
    <edit Pname="wrongcase">1</edit>
  </group>
  <group>
    <combox pname="cb" comboxid="c1">
      <first itemcode="skipped">before</first>
      <item itemcode="d1">one</item>
      <other itemcode="d2">two</other>
    </combox>
    <combox2 pname="cb2">
      <item gcode="not-an-item">x</item>
      <item2 gcode="G1">g-one</item2>
    </combox2>
  </group>)");
        XmlPanel panel;
        panel.loadPanelFile(path);
        QCOMPARE(panel.getRows().size(), 2);
        QCOMPARE(panel.count(), 2);

        auto* label = control<QLabel>(panel, "lab");
        QVERIFY(label);
        QCOMPARE(label->text(), QString("J1"));
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        // The file gives the label a width but no height, so 25 is the default height; the button
        // further down gets it the same way.
        QCOMPARE(label->size(), QSize(40, 25));

        // Element names are matched in lower case.
        auto* button = control<QToolButton>(panel, "btn");
        QVERIFY2(button, "an element spelled Button builds a button");
        QCOMPARE(button->objectName(), QString("b1"));
        QCOMPARE(button->toolTip(), QString("go"));
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(button->autoRepeat());
        QCOMPARE(button->autoRepeatDelay(), 1000);
        QCOMPARE(button->autoRepeatInterval(), 500);
        QCOMPARE(button->size(), QSize(45, 25));

        QVERIFY(control<QCheckBox>(panel, "chk"));

        auto* edit = control<QLineEdit>(panel, "plain");
        QVERIFY(edit);
        QCOMPARE(edit->text(), QString("12.5"));
        // Tested with & because the alignment may carry a vertical flag as well.
        QVERIFY(edit->alignment() & Qt::AlignRight);
        auto* validator = qobject_cast<const QDoubleValidator*>(edit->validator());
        QVERIFY(validator);
        // Without minnum and maxnum the validator still bounds the field, to -1800 and 1800 with
        // one decimal.
        QCOMPARE(validator->bottom(), -1800.0);
        QCOMPARE(validator->top(), 1800.0);
        QCOMPARE(validator->decimals(), 1);
        QVERIFY2(edit->toolTip().isEmpty() && !edit->property("maxnum").isValid(),
            "an edit without limits gets neither tooltip nor limit properties");

        auto* slider = control<QSlider>(panel, "sl");
        QVERIFY(slider);
        // The limits are cut to whole numbers, not rounded: 1.9 becomes 1 and 13.7 becomes 13,
        // where rounding would give 2 and 14.
        QCOMPARE(slider->minimum(), 1);
        QCOMPARE(slider->maximum(), 13);
        QCOMPARE(slider->pageStep(), 1);
        QCOMPARE(slider->tickPosition(), QSlider::TicksAbove);

        QVERIFY2(!panel.findEdit("nothing"), "an unknown element creates no control");
        QVERIFY2(!panel.findEdit("wrongcase"), "attribute names are matched exactly");
        // The seven are the title, label, button, check box, slider and two edits. The edit with
        // the attribute Pname is built and counted too; it just cannot be found by name. The
        // unknown element adds nothing.
        QCOMPARE(panel.getRows().first()->getControls().size(), 7);

        // Items run from the first item element to the last sibling, whatever its name.
        auto* combo = control<QComboBox>(panel, "cb");
        QVERIFY(combo);
        // The element before the first item is left out, and the one named other after it counts,
        // which leaves "one" and "two".
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(1), QString("two"));
        QCOMPARE(combo->itemData(1).toString(), QString("d2"));
        auto* combo2 = control<QComboBox>(panel, "cb2");
        QVERIFY(combo2);
        // In a combox2 the list starts at the first item2 and the data comes from gcode, so the
        // plain item before it is passed over.
        QCOMPARE(combo2->count(), 1);
        QCOMPARE(combo2->itemData(0).toString(), QString("G1"));

        // The title has no pname, so it is looked up by its object name, which comes from the name
        // attribute.
        auto* title = panel.getRows().first()->findChild<QWidget*>("t");
        QVERIFY(title);
        QCOMPARE(title->size(), QSize(200, 34));
        const QList<QLabel*> parts = title->findChildren<QLabel*>();
        // Children come back in creation order: first the 32 by 32 label, then the one with the
        // text.
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts.at(0)->size(), QSize(32, 32));
        QCOMPARE(parts.at(1)->text(), QString("MOTION CONTROL"));
    }

    // Bad values are not treated alike. A width that is no number becomes 0, whereas a height of
    // -3 falls back to the default 25.
    void widthAndHeightAttributes_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QSize>("size");
        QTest::newRow("defaults") << "" << QSize(60, 25);
        QTest::newRow("given") << R"(width="80" height="40")" << QSize(80, 40);
        QTest::newRow("width not a number") << R"(width="wide")" << QSize(0, 25);
        QTest::newRow("height zero or negative") << R"(height="-3")" << QSize(60, 25);
    }
    // The attributes are pasted into a label with a pname, and the resulting widget size is
    // compared.
    void widthAndHeightAttributes()
    {
        QFETCH(QString, attributes);
        QFETCH(QSize, size);
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups(
            "size.xml", QString("<group><label pname=\"l\" %1>x</label></group>").arg(attributes)));
        QVERIFY(panel.findEdit("l"));
        QCOMPARE(panel.findEdit("l")->size(), size);
    }

    // Row heights depend on the rows before. The tallest element so far plus 2 gives the height,
    // so row 1, itself 25 high, gets 40 + 2 = 42 from row 0. The width is that of the row's last
    // element, not the widest: row 3 holds 70 and then 50 and ends up 50 wide.
    void rowSizeHintsRunOverTheWholeFile()
    {
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("rows.xml", R"(
  <group><label width="100" height="40">a</label></group>
  <group><label width="90" height="25">b</label></group>
  <group/>
  <group><label width="70">c</label><button name="btn_setPenHeight" width="50">p</button></group>
  <group><label width="30" height="12">d</label><foo width="77" height="3"/></group>)"));
        QCOMPARE(panel.count(), 5);
        QCOMPARE(panel.item(0)->sizeHint(), QSize(100, 42));
        QCOMPARE(panel.item(1)->sizeHint(), QSize(90, 42));
        QVERIFY2(!panel.item(2)->sizeHint().isValid(), "a row without controls keeps the default size");
        // The row with the pen height button is 60 high. That height is not carried on, since the
        // next row is back at 42.
        QCOMPARE(panel.item(3)->sizeHint(), QSize(50, 60));
        // An unknown element still sets the row width.
        QCOMPARE(panel.item(4)->sizeHint(), QSize(77, 42));
    }

    // The icon follows the name attribute, not pname. A name that merely starts with a known one,
    // such as btn_gripper_on_2, gets none.
    void buttonIconsNeedTheExactName()
    {
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("icons.xml", R"(<group>
  <button pname="on" name="btn_gripper_on">on</button>
  <button pname="off" name="btn_gripper_off">off</button>
  <button pname="pen" name="btn_setPenHeight">pen</button>
  <button pname="near" name="btn_gripper_on_2">near</button>
</group>)"));
        for (const char* pname : { "on", "off", "pen" })
            QVERIFY2(!control<QToolButton>(panel, pname)->icon().isNull(), pname);
        QVERIFY(control<QToolButton>(panel, "near")->icon().isNull());
    }

    // With a maximum alone the minimum counts as 0, in the tooltip as well as in the property.
    // Fractions keep their digits.
    void editLimitsGiveTooltipAndProperties_data()
    {
        QTest::addColumn<QString>("limits");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<float>("minimum");
        QTest::addColumn<float>("maximum");
        QTest::newRow("both") << R"(minnum="-180" maxnum="180")" << "-180 ~ 180" << -180.f << 180.f;
        QTest::newRow("maximum only") << R"(maxnum="100")" << "0 ~ 100" << 0.f << 100.f;
        QTest::newRow("fractions") << R"(minnum="-2.5" maxnum="12.25")" << "-2.5 ~ 12.25" << -2.5f << 12.25f;
    }
    // The limits must reach the edit twice, as a tooltip for the user and as the minnum and maxnum
    // properties.
    void editLimitsGiveTooltipAndProperties()
    {
        QFETCH(QString, limits);
        QFETCH(QString, tooltip);
        QFETCH(float, minimum);
        QFETCH(float, maximum);
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups(
            "limits.xml", QString("<group><edit pname=\"e\" %1>0</edit></group>").arg(limits)));
        QWidget* edit = panel.findEdit("e");
        QVERIFY(edit);
        QCOMPARE(edit->toolTip(), tooltip);
        QCOMPARE(edit->property("minnum").toFloat(), minimum);
        QCOMPARE(edit->property("maxnum").toFloat(), maximum);
    }

    // Offsets are indexed 0 to 5 for x, y, z, a, b, c. Axes the element does not name, here z and
    // b, are 0, and the blank in " -2" does no harm.
    void offsetsComeFromTheResetElement()
    {
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups(
            "reset.xml", R"(<reset x="1.5" y=" -2" a="0.25" c="7"/><group><label>x</label></group>)"));
        const float expected[6] = { 1.5f, -2.f, 0.f, 0.25f, 0.f, 7.f };
        for (int i = 0; i < 6; ++i)
            QCOMPARE(panel.getAxisOffset(i), expected[i]);
        // An index outside 0 to 5 gives 0.
        QCOMPARE(panel.getAxisOffset(6), 0.f);
        QCOMPARE(panel.getAxisOffset(-1), 0.f);
        QCOMPARE(panel.skippedEntries(), 0);

        // A file that does not load leaves an empty panel and the offsets of the last one.
        panel.loadPanelFile(m_bench.app().path() + "/res/panels/missing.xml");
        QCOMPARE(panel.count(), 0);
        QVERIFY(panel.getRows().isEmpty());
        QCOMPARE(panel.getAxisOffset(0), 1.5f);

        // The label is not closed, so the text is not well-formed XML; no row is built from the
        // part before the error.
        panel.loadPanelFile(m_bench.writePanel("broken.xml", "<panel><group><label>x</group>"));
        QCOMPARE(panel.count(), 0);
        QVERIFY(!panel.getToolPanel());

        // Groups are the root's group children only; other elements between them are skipped.
        panel.loadPanelFile(m_bench.writeGroups("mixed.xml",
            "<group><label pname=\"a\">a</label></group><note/><group><label pname=\"b\">b</label></group>"
            "<other><group><label pname=\"c\">c</label></group></other>"));
        // Two rows, for a and b. The group with c is nested in another element and is therefore
        // not a child of the root.
        QCOMPARE(panel.count(), 2);
        QVERIFY(panel.findEdit("b"));
        QVERIFY(!panel.findEdit("c"));
    }

    // Values of a panel file pass the test of a typed number; an entry that fails is skipped
    // and counted, never read as 0, and the rest of the file loads.
    void valuesThatAreNoNumbersAreSkippedAndCounted_data()
    {
        QTest::addColumn<QString>("reset");
        QTest::addColumn<QString>("bad");
        QTest::newRow("a word") << R"(z="five")" << "five";
        QTest::newRow("nan") << R"(a="nan")" << "nan";
        QTest::newRow("infinity") << R"(b="-inf")" << "-inf";
        QTest::newRow("values stuck together") << R"(z="10X500")" << "10X500";
        QTest::newRow("an exponent") << R"(y="1e9")" << "1e9";
        QTest::newRow("a sign alone") << R"(c="-")" << "-";
        QTest::newRow("past the range") << R"(b="100001")" << "100001";
    }
    // A good file is loaded first so that left-over offsets would show. The bad value is put in
    // with replace() instead of arg(), because the gcode texts in the file contain their own %1
    // and %2.
    void valuesThatAreNoNumbersAreSkippedAndCounted()
    {
        QFETCH(QString, reset);
        QFETCH(QString, bad);
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("good.xml", R"(<reset x="3" c="4"/>)"));
        QCOMPARE(panel.getAxisOffset(0), 3.f);
        // The same bad value in every kind of entry that carries a number.
        panel.loadPanelFile(m_bench.writeGroups("bad.xml",
            QString(R"(<reset x="1" RESET/>
<group><label>J1</label><edit pname="px">BAD</edit><edit pname="py" maxnum="BAD">2</edit>
  <edit pname="pz" minnum="-5" maxnum="5">3</edit></group>
<group><button pname="slide" gcode="D%1 F%2">BAD</button><button pname="copy" gcode="@px">BAD</button>
  <button pname="go" gcode="M5">BAD</button><slider pname="pen" minnum="0" maxnum="BAD"/></group>)")
                .replace("RESET", reset)
                .replace("BAD", bad)));
        // The offsets: none of them, not the good half, nor those of the file before.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(panel.getAxisOffset(i), 0.f);
        // The reset, two edits, two number buttons and the slider; a button whose text is a
        // caption keeps it, and the good edit loads.
        QCOMPARE(panel.skippedEntries(), 6);
        // The slide button and the copy button with "@px" use their text as a number, so a bad one
        // drops them. The slider goes because of its maximum.
        QVERIFY(!panel.findEdit("slide") && !panel.findEdit("copy") && !panel.findEdit("pen"));
        QCOMPARE(qobject_cast<QToolButton*>(panel.findEdit("go"))->text(), bad);
        QCOMPARE(panel.getValue("pz"), QString("3"));
        // The edits stay, empty and unlimited: a move that needs them names them.
        QCOMPARE(panel.getValue("px"), QString());
        // Here the text "2" was good and the maximum was bad, yet the field is left empty: the
        // entry is rejected as a whole.
        QCOMPARE(panel.getValue("py"), QString());
        QVERIFY(!panel.findEdit("py")->property("maxnum").isValid());
        m_bench.clear();
        ModalAnswerer answerer;
        // The answer has to be arranged before jogMove, as the message is modal and would hold the
        // test up. It names the field J1, after the label in front of px.
        answerer.clickButton(QStringLiteral("btnClose"));
        panel.jogMove();
        QVERIFY(answerer.allAnswered());
        QVERIFY2(answerer.last().text.startsWith("The field \"J1\" is empty."),
            qPrintable(answerer.last().text));
        QCOMPARE(m_bench.sent, QStringList());
    }

    // The file has two tool panels, so this covers three things: which one getToolPanel returns,
    // that both relay their signal, and that a second load replaces rows and tool panels.
    void reloadReplacesRowsAndToolPanel()
    {
        const QString path = m_bench.writeGroups("tools.xml", R"(
  <group><edit pname="px">1</edit></group>
  <group><comboxwidget width="255" height="360"/></group>
  <group><comboxwidget width="255" height="360"/></group>)");
        XmlPanel panel;
        // Connected before the load, so that a signal sent while the panel is being built would be
        // counted.
        QSignalSpy relayed(&panel, &XmlPanel::updateToolName);
        panel.loadPanelFile(path);
        QCOMPARE(relayed.count(), 0);
        const QList<ToolContorl*> tools = panel.findChildren<ToolContorl*>();
        QCOMPARE(tools.size(), 2);
        // With two tool panels in the file the later one is returned.
        QCOMPARE(panel.getToolPanel(), tools.last());
        QCOMPARE(panel.getToolPanel()->size(), QSize(255, 360));

        // Both tool panels relay their type choice.
        for (ToolContorl* tool : tools) {
            auto* type = tool->findChild<QComboBox*>("comboBoxType");
            type->setCurrentIndex(1);
            // setCurrentIndex does not emit activated, which QComboBox keeps for a choice by the
            // user, so the signal is invoked by hand.
            QMetaObject::invokeMethod(type, "activated", Q_ARG(int, 1));
        }
        QCOMPARE(relayed.count(), 2);
        QCOMPARE(relayed.last().at(0).toInt(), 1);

        // A QPointer turns null when its object is destroyed, which lets the test watch the old
        // widgets without touching freed memory.
        QPointer<QWidget> oldEdit = panel.findEdit("px");
        QPointer<ToolContorl> oldTool = panel.getToolPanel();
        panel.loadPanelFile(path);
        QVERIFY(panel.findEdit("px") != oldEdit.data());
        QVERIFY(panel.getToolPanel() != oldTool.data());
        QCOMPARE(panel.getRows().size(), 3);
        // The wait runs the event loop, so the old rows may also be deleted a little later than
        // the load returns.
        QTRY_VERIFY2(oldEdit.isNull() && oldTool.isNull(), "the rows of the earlier load are deleted");
    }

    // In Cartesian mode the home pose has the arm's 200 and 150 in x and z with two decimals; in
    // joint mode all six values are "0".
    void resetPositionEditsWritesTheHomePose_data()
    {
        QTest::addColumn<int>("runMode");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("cartesian") << 1 << QStringList { "200.00", "0.00", "150.00", "0", "0", "0" };
        QTest::newRow("joint") << 0 << QStringList { "0", "0", "0", "0", "0", "0" };
    }
    // Needs a current arm, made here with the values 200 and 150. The file gives pb to a button
    // instead of an edit, to show that a control of another kind under a pose name is left alone.
    void resetPositionEditsWritesTheHomePose()
    {
        QFETCH(int, runMode);
        QFETCH(QStringList, values);
        QVERIFY(m_bench.makeCurrentArm("Kelvary", 200, 150, runMode));
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("pose.xml", R"(<group>
  <edit pname="px">1</edit><edit pname="py">2</edit><edit pname="pz">3.25</edit>
  <edit pname="pa">4</edit><button pname="pb">5</button><edit pname="pc">6</edit></group>)"));
        QSignalSpy zSpy(&panel, &XmlPanel::updateZNumber);
        panel.resetPositionEdits();
        const char* keys[6] = { "px", "py", "pz", "pa", "pb", "pc" };
        for (int i = 0; i < 6; ++i) {
            // The cast is null for pb, so its comparison is passed over; the button's text is
            // checked after the loop.
            if (auto* edit = control<QLineEdit>(panel, keys[i]))
                QCOMPARE(edit->text(), values.at(i));
        }
        QCOMPARE(control<QToolButton>(panel, "pb")->text(), QString("5"));
        // Writing pz this way does not emit updateZNumber.
        QCOMPARE(zSpy.count(), 0);

        // Without a current arm nothing changes.
        g_MachineRegistry.setCurrentName(QStringLiteral("no such machine"));
        control<QLineEdit>(panel, "px")->setText("9");
        panel.resetPositionEdits();
        QCOMPARE(control<QLineEdit>(panel, "px")->text(), QString("9"));
    }
};

QTEST_MAIN(TestPanelLoader)
#include "tst_panelloader.moc"
