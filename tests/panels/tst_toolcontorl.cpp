// The end-tool and extra-axis panel and the two-combo tool widget: the lines they send, the
// offsets they show, their keys and what survives a reload.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "panels/mcomboboxwidget.h"
#include "panels/toolcontorl.h"
#include "panels/toolglobals.h"
#include "panels/xmlpanel.h"
#include "tests/panels/panelfixture.h"
#include "tests/support/modalanswerer.h"

// Drives the real panel widgets through their child controls and compares the lines recorded in
// m_bench.sent, the labels and the shared globals with what is expected. The bench is started
// once; before each test, and before each row of a data-driven one, the settings, speed, step and
// recorded lines are put back. Widgets are built inside the tests, after that reset, so they start
// from known values. Most checks compare the whole list of sent lines, which catches an extra line
// as well as a missing or misplaced one.
class TestToolContorl : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests. Its list of sent lines keeps growing until clear() is called, so a test
    // that checks a later step clears it first.
    PanelBench m_bench;

    // Matches on type and object name together, so a control that was renamed or changed to
    // another class ends the whole run through qFatal. Callers can therefore use the result
    // without a null check.
    template <typename T> static T* child(QWidget* w, const char* name)
    {
        T* found = w->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    // Stands in for a user's choice. setCurrentIndex() alone does not emit activated(), so the
    // signal is raised by hand, in both its int and its QString form, to reach a slot connected to
    // either one. A handler that hears both would run twice.
    static void choose(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        QMetaObject::invokeMethod(box, "activated", Q_ARG(int, index));
        QMetaObject::invokeMethod(box, "activated", Q_ARG(QString, box->itemText(index)));
    }

private slots:
    void initTestCase() { QVERIFY2(m_bench.start(), qPrintable(m_bench.error())); }
    // Runs before every data row too. Family 6 is loaded again each time because
    // axisLabelFollowsTheFamily() switches to others. Speed 2000 and step 5 are the source of the
    // F2000 and D5 expected further down. The clear comes last, so nothing recorded during this
    // set-up counts in a test.
    void init()
    {
        QVERIFY(m_bench.loadSettings(6));
        g_ToolSpeed = QStringLiteral("2000");
        g_ToolStep = QStringLiteral("5");
        m_bench.clear();
    }

    void endToolTypesSetButtonsAndLines_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("onText");
        QTest::addColumn<QString>("offText");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("pneumatic") << 0 << "Inhale" << "Blow" << QStringList { "M3S1000", "M3S500", "M3S0" };
        QTest::newRow("servo gripper") << 1 << "Open" << "Close" << QStringList { "M3S40", "M3S60", "M3S0" };
        QTest::newRow("custom") << 2 << "" << "" << QStringList { "M3S0" };
    }
    void endToolTypesSetButtonsAndLines()
    {
        QFETCH(int, type);
        QFETCH(QString, onText);
        QFETCH(QString, offText);
        QFETCH(QStringList, lines);
        ToolContorl tool;
        tool.show();
        // Nothing is cleared after this choice, so the final comparison covers the choice as well
        // as the three clicks. For type 0 exactly three lines may go out, in click order: M3S1000,
        // M3S500, M3S0.
        choose(child<QComboBox>(&tool, "comboBoxTools"), type);
        auto* on = child<QToolButton>(&tool, "btnToolsOn");
        auto* off = child<QToolButton>(&tool, "btnToolsOff");
        QCOMPARE(on->isVisible(), type != 2);
        QCOMPARE(child<QToolButton>(&tool, "btnPowerOff")->isVisible(), type != 2);
        QCOMPARE(child<QSlider>(&tool, "horizontalSlider")->isVisible(), type == 2);
        if (type != 2) {
            QCOMPARE(on->text(), onText);
            QCOMPARE(off->text(), offText);
        }
        // Clicked even when hidden: a custom tool's buttons send nothing.
        on->click();
        off->click();
        child<QToolButton>(&tool, "btnPowerOff")->click();
        QCOMPARE(m_bench.sent, lines);
    }

    // One slider unit stands for 100 in the line: position 7 gives M3S700, position 9 gives
    // M3S900.
    void sliderSendsAtOnceOrAtRelease()
    {
        ToolContorl tool;
        auto* slider = child<QSlider>(&tool, "horizontalSlider");
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(slider->maximum(), 10);
        slider->setValue(6);
        m_bench.clear();
        // triggerAction() takes the path of a key press or a click beside the handle, unlike
        // setValue(). The page step is one unit, from 6 to 7.
        slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(m_bench.sent, QStringList { "M3S700" });

        // A drag sends one line, at release, even without a change.
        m_bench.clear();
        slider->setSliderDown(true);
        slider->setSliderPosition(2);
        slider->setSliderPosition(9);
        QCOMPARE(m_bench.sent, QStringList {});
        slider->setSliderDown(false);
        QCOMPARE(m_bench.sent, QStringList { "M3S900" });
        // Pressed and released at 9 without moving: the value does not change, yet the line goes
        // out again. Sending therefore cannot hang on a change of value alone.
        slider->setSliderDown(true);
        slider->setSliderDown(false);
        QCOMPARE(m_bench.sent, (QStringList { "M3S900", "M3S900" }));
    }

    // The buttons move relatively (G91) by the step, while Return in the position field moves
    // absolutely (G90) to the number typed. In both cases the field shows the resulting position.
    void extraAxisMoves()
    {
        ToolContorl tool;
        tool.show();
        auto* position = child<QLineEdit>(&tool, "lineEditNumber");
        QCOMPARE(position->text(), QString("0"));
        child<QToolButton>(&tool, "btnTypeAdd")->click();
        QCOMPARE(position->text(), QString("5"));
        child<QToolButton>(&tool, "btnTypeReduce")->click();
        QCOMPARE(position->text(), QString("0"));
        QCOMPARE(m_bench.sent, (QStringList { "G91 G01 D5 F2000", "G91 G01 D-5 F2000" }));

        // A position with decimals (from the status refresh) moves on from where it is.
        m_bench.clear();
        tool.setPosition("12.5");
        // Step 10 and one press down from speed 2000 to 500. The field goes from 12.5 to 22.5, but
        // the line carries the step alone, D10, because the move is relative.
        child<QToolButton>(&tool, "btn_step_10")->click();
        child<QToolButton>(&tool, "btnSpeedDeduct")->click();
        child<QToolButton>(&tool, "btnTypeAdd")->click();
        QCOMPARE(position->text(), QString("22.5"));
        QCOMPARE(m_bench.sent, QStringList { "G91 G01 D10 F500" });

        m_bench.clear();
        child<QToolButton>(&tool, "btnSpeedAdd")->click();
        position->setText("120");
        QTest::keyClick(position, Qt::Key_Return);
        QCOMPARE(m_bench.sent, QStringList { "G90 G00 D120 F2000" });
        QCOMPARE(position->text(), QString("120"));
        // A text the validator refuses gives no Return.
        position->setText("20000");
        QTest::keyClick(position, Qt::Key_Return);
        QCOMPARE(m_bench.sent.size(), 1);
    }

    // The texts are put in with setText(), which a validator does not filter, so values such as
    // 20001 or a lone sign can reach the move. The expected warnings are beginnings of the
    // message; "J7" is the axis name for the six-axis settings loaded in init().
    void fieldsThatAreNoNumbersMoveNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("warning");
        QTest::newRow("empty step") << "lineStep" << "" << "The field \"Step\" is empty.";
        QTest::newRow("empty speed") << "lineSpeed" << "" << "The field \"Speed\" is empty.";
        QTest::newRow("speed with decimals")
            << "lineSpeed" << "1500.5" << "The field \"Speed\" holds no whole number.";
        QTest::newRow("step beyond the range")
            << "lineStep" << "20001" << "The field \"Step\" holds a number outside";
        QTest::newRow("position a sign only")
            << "lineEditNumber" << "-" << "The field \"J7\" holds no number.";
    }
    // Speed, step and position were read as 0 when they held no number: a move with F0, or a
    // move by 0. Now nothing is sent, and the warning names the field.
    void fieldsThatAreNoNumbersMoveNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, warning);
        ToolContorl tool;
        child<QLineEdit>(&tool, qPrintable(field))->setText(text);
        // Has to be ready before the click: allAnswered() is checked as soon as click() returns,
        // with no waiting in between.
        ModalAnswerer answerer;
        answerer.clickButton(QStringLiteral("btnClose"));
        child<QToolButton>(&tool, "btnTypeAdd")->click();
        QVERIFY(answerer.allAnswered());
        QVERIFY2(answerer.last().text.startsWith(warning), qPrintable(answerer.last().text));
        QCOMPARE(m_bench.sent, QStringList {});
        // The refused text stays in the field, neither cleared nor replaced by a number.
        QCOMPARE(child<QLineEdit>(&tool, qPrintable(field))->text(), text);
    }

    void toolOffsetsAreWrittenOnReturn()
    {
        ToolContorl tool;
        auto* x = child<QLineEdit>(&tool, "lineEditCustomX");
        auto* z = child<QLineEdit>(&tool, "lineEditCustomZ");
        x->setText("1.5");
        child<QLineEdit>(&tool, "lineEditCustomY")->setText("0");
        z->setText("-20");
        // The check box is still off here, so Return must send nothing although all three offsets
        // are filled in.
        QTest::keyClick(z, Qt::Key_Return);
        QCOMPARE(m_bench.sent, QStringList {});

        child<QCheckBox>(&tool, "checkBoxCustom")->setChecked(true);
        // The lines go out 100 ms apart while the window keeps working: a timer due in 20 ms
        // runs before the second line goes.
        QElapsedTimer clock;
        clock.start();
        QList<qint64> sentAt;
        // Both go with this scope, whatever ends the test.
        QObject scope;
        // The serial object is global and outlives this test, while the lambda holds references to
        // local variables. Tying the connection to scope, declared after clock and sentAt, ends it
        // before those two are destroyed, also when a failed check returns early.
        connect(&g_QSerial, &QSerial::sigMessage, &scope, [&](int type, const QString&) {
            if (type == SerialSent)
                sentAt << clock.elapsed();
        });
        // Starts at -1 so that a timer that never ran can be told from one that ran before the
        // first line (0). The expected 1 means the first line leaves at once and the second is
        // still waiting after 20 ms.
        int linesWhenTimerRan = -1;
        QTimer probe;
        probe.setSingleShot(true);
        connect(&probe, &QTimer::timeout, &scope, [&] { linesWhenTimerRan = m_bench.sent.size(); });
        probe.start(20);
        QTest::keyClick(z, Qt::Key_Return);
        QTRY_COMPARE(m_bench.sent, (QStringList { "$46=1.5", "$47=0", "$48=-20" }));
        QCOMPARE(linesWhenTimerRan, 1);
        QCOMPARE(sentAt.size(), 3);
        // The limit is 95 and not 100 to leave room for the 5% tolerance of Qt's coarse timers.
        QVERIFY2(sentAt.at(1) - sentAt.at(0) >= 95 && sentAt.at(2) - sentAt.at(1) >= 95,
            "the offset lines were not sent 100 ms apart");
        // The echoes of its own lines show the offsets.
        QCOMPARE(child<QLabel>(&tool, "labelToolCoordinate")->text(), QString("X:1.5 Y:0 Z:-20"));

        // A second Return while lines are still paced queues its lines behind them.
        m_bench.clear();
        x->setText("2");
        // Both key presses come before the event loop gets to send the paced lines. The two sets
        // must arrive whole and in order, not interleaved and not merged into one.
        QTest::keyClick(z, Qt::Key_Return);
        QTest::keyClick(z, Qt::Key_Return);
        QTRY_COMPARE(m_bench.sent,
            (QStringList { "$46=2", "$47=0", "$48=-20", "$46=2", "$47=0", "$48=-20" }));
    }

    // The value is shown as the text received, so 12.500 keeps its zeros, and it ends before a
    // comment or carriage return. The key must match whole: $146 is not $46. Offsets add up over
    // messages, so $48 arriving after $46=4 leaves X at 4.
    void offsetsShownFromPassingLines_data()
    {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("shown");
        QTest::newRow("y with a comment") << QStringList { "$47=12.500 (tool y)" } << "X:0 Y:12.500 Z:0";
        QTest::newRow("not an offset key") << QStringList { "$146=-20" } << "X:0 Y:0 Z:0";
        QTest::newRow("one message, several lines")
            << QStringList { "$46=1\n$100=80\n$48=3\r" } << "X:1 Y:0 Z:3";
        QTest::newRow("one after another") << QStringList { "$46=4", "$48=-2.5" } << "X:4 Y:0 Z:-2.5";
        QTest::newRow("tags stay text") << QStringList { "$46=<h1>7</h1>" } << "X:<h1>7</h1> Y:0 Z:0";
    }
    void offsetsShownFromPassingLines()
    {
        QFETCH(QStringList, messages);
        QFETCH(QString, shown);
        ToolContorl tool;
        for (const QString& message : messages)
            emit g_QSerial.sigMessage(SerialReceived, message);
        QCOMPARE(child<QLabel>(&tool, "labelToolCoordinate")->text(), shown);
        // Without plain text, a QLabel would detect the tags and render them as a heading.
        QCOMPARE(child<QLabel>(&tool, "labelToolCoordinate")->textFormat(), Qt::PlainText);
    }

    // Up adds 1 and Down takes 1 away, with 1 as the floor. The keys are not held to the
    // validator's range: 20000 becomes 20001, a step that a move then refuses with a warning. A
    // text that is no number ends at 1 after Up, as if counted from 0.
    void upAndDownChangeTheStep_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("step");
        QTest::newRow("up past the validator") << "20000" << int(Qt::Key_Up) << "20001";
        QTest::newRow("down") << "5" << int(Qt::Key_Down) << "4";
        QTest::newRow("down stops at 1") << "1" << int(Qt::Key_Down) << "1";
        QTest::newRow("up from no number") << "x" << int(Qt::Key_Up) << "1";
        QTest::newRow("other keys") << "5" << int(Qt::Key_Left) << "5";
    }
    void upAndDownChangeTheStep()
    {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(QString, step);
        ToolContorl tool;
        child<QLineEdit>(&tool, "lineStep")->setText(start);
        // The key goes to the panel itself and not to the step field, so the field needs no focus
        // for it.
        QTest::keyClick(&tool, Qt::Key(key));
        QCOMPARE(child<QLineEdit>(&tool, "lineStep")->text(), step);
        QCOMPARE(g_ToolStep, step);
    }

    // The extra axis is numbered one past the family's own axes: 3 gives J4, 4 gives J5, 6 gives
    // J7.
    void axisLabelFollowsTheFamily_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("label");
        QTest::newRow("three-axis") << 3 << "J4";
        QTest::newRow("four-axis") << 4 << "J5";
        QTest::newRow("six-axis") << 6 << "J7";
    }
    void axisLabelFollowsTheFamily()
    {
        QFETCH(int, family);
        QFETCH(QString, label);
        // Loaded before the widget is built, so that the labels are made with this family.
        QVERIFY(m_bench.loadSettings(family));
        ToolContorl tool;
        QCOMPARE(child<QLabel>(&tool, "labelJ7")->text(), label);
        QCOMPARE(child<QToolButton>(&tool, "btnTypeReduce")->text(), label + "-");
        QCOMPARE(child<QToolButton>(&tool, "btnTypeAdd")->text(), label + "+");
    }

    // Speed and step live on in globals and come back after the panel file is loaded again; the
    // position does not, and returns from 40 to 0.
    void speedAndStepSurviveAReload()
    {
        XmlPanel panel;
        const QString path = m_bench.writeGroups("tool.xml",
            R"(<group><edit pname="px">0</edit></group><group><comboxwidget width="255" height="360"/></group>)");
        panel.loadPanelFile(path);
        ToolContorl* tool = panel.getToolPanel();
        child<QToolButton>(tool, "btnSpeedDeduct")->click();
        QTest::keyClick(&panel, Qt::Key_Up);
        tool->setPosition("40");
        QCOMPARE(g_toolAxisSpeed, QString("500"));
        QCOMPARE(g_toolAxisStep, QString("6"));

        panel.loadPanelFile(path);
        // Fetched again because loading the file can replace the tool panel, which would leave the
        // earlier pointer dangling.
        tool = panel.getToolPanel();
        QCOMPARE(child<QLineEdit>(tool, "lineSpeed")->text(), QString("500"));
        QCOMPARE(child<QLineEdit>(tool, "lineStep")->text(), QString("6"));
        QCOMPARE(child<QLineEdit>(tool, "lineEditNumber")->text(), QString("0"));
        QCOMPARE(child<QLabel>(tool, "labelToolCoordinate")->text(), QString("X:0 Y:0 Z:0"));
        // The panel's own jog uses the speed kept from the tool panel, hence F500.00 and not the
        // 2000 set in init().
        panel.jogMove();
        QCOMPARE(m_bench.sent.last(), QString("M21 G90 G00 X0.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F500.00"));
    }

    // Choosing an extra-axis type is passed on by the panel as its index and sends no line;
    // choosing an end tool is not announced. As choose() raises both forms of activated(), the
    // count of 3 also shows that one choice is announced once.
    void extraAxisTypeIsAnnounced()
    {
        XmlPanel panel;
        panel.loadPanelFile(m_bench.writeGroups("type.xml", R"(<group><comboxwidget width="255" height="360"/></group>)"));
        QSignalSpy names(&panel, &XmlPanel::updateToolName);
        ToolContorl* tool = panel.getToolPanel();
        choose(child<QComboBox>(tool, "comboBoxType"), 1);
        choose(child<QComboBox>(tool, "comboBoxType"), 2);
        choose(child<QComboBox>(tool, "comboBoxType"), 0);
        choose(child<QComboBox>(tool, "comboBoxTools"), 1);
        // A change by program is no choice.
        child<QComboBox>(tool, "comboBoxType")->setCurrentIndex(2);
        QCOMPARE(names.count(), 3);
        QCOMPARE(names.at(0).first().toInt(), 1);
        QCOMPARE(names.at(1).first().toInt(), 2);
        QCOMPARE(names.at(2).first().toInt(), 0);
        QCOMPARE(m_bench.sent, QStringList {});
    }

    void twoComboToolWidget()
    {
        MComboBoxWidget widget;
        QComboBox* tools = widget.firstCombo();
        QComboBox* actions = widget.secondCombo();
        QCOMPARE(actions->count(), 3);

        choose(tools, 1);
        QCOMPARE(actions->count(), 2);
        choose(actions, 0);
        // Nothing was cleared since the start, so this also shows that choosing the tool sends
        // nothing by itself. A single action may send two lines.
        QCOMPARE(m_bench.sent, (QStringList { "M3S40", "M4E45" }));

        m_bench.clear();
        choose(tools, 2);
        choose(actions, 1);
        QCOMPARE(m_bench.sent, QStringList { "M3S0" });

        // Chosen twice on purpose: the action list must be refilled, not appended to, so it still
        // holds 3 items.
        choose(tools, 0);
        choose(tools, 0);
        QCOMPARE(actions->count(), 3);
        m_bench.clear();
        choose(actions, 2);
        QCOMPARE(m_bench.sent, QStringList { "M3S500" });

        // The second box must not take over the first one's width when its own argument is -1.
        widget.setComboWidths(80, -1);
        QCOMPARE(tools->maximumWidth(), 80);
        QVERIFY(actions->maximumWidth() != 80);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because a Q_OBJECT class defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestToolContorl)
#include "tst_toolcontorl.moc"
