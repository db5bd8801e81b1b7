// The mouse wheel over the jog panel's controls: without keyboard focus a turn scrolls the panel
// and sends nothing; once the user has clicked or tabbed into a control, it acts as before.
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include "core/machineregistry.h"
#include "core/qarm.h"
#include "panels/toolcontorl.h"
#include "panels/toolglobals.h"
#include "panels/xmlpanel.h"
#include "tests/panels/panelfixture.h"

class TestPanelWheel : public QObject {
    Q_OBJECT

private:
    PanelBench m_bench;

    // The control of a row by pname, or of the tool panel by object name ("tool:<name>").
    static QWidget* findControl(XmlPanel& panel, const QString& name)
    {
        if (name.startsWith("tool:"))
            return panel.getToolPanel()->findChild<QWidget*>(name.mid(5));
        return panel.findEdit(name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_bench.start(), qPrintable(m_bench.error()));
        QVERIFY(m_bench.loadSettings(6));
        g_MachineRegistry.load();
    }
    void init()
    {
        g_ToolSpeed = QStringLiteral("2000");
        g_ToolStep = QStringLiteral("5");
        m_bench.clear();
    }

    void wheelActsOnlyOnTheFocusedControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("focusedSends");
        QTest::addColumn<int>("focusedIndex"); // combo boxes: the item after the turn

        QTest::newRow("pose field marked wheel")
            << "px" << QStringList { "M21 G90 G00 X1.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00" }
            << -1;
        QTest::newRow("pen slider") << "pen" << QStringList { "M3 S60" } << -1;
        QTest::newRow("slide-rail mode") << "slideMode" << QStringList { "G90 G00 " } << 0;
        QTest::newRow("tool power slider")
            << "tool:horizontalSlider" << QStringList { "M3S100" } << -1;
        QTest::newRow("tool choice") << "tool:comboBoxTools" << QStringList() << 0;
        QTest::newRow("extra-axis type") << "tool:comboBoxType" << QStringList() << 0;
    }
    void wheelActsOnlyOnTheFocusedControl()
    {
        QFETCH(QString, control);
        QFETCH(QStringList, focusedSends);
        QFETCH(int, focusedIndex);

        auto* arm = dynamic_cast<QArm*>(g_MachineRegistry.findMachine("Kelvary"));
        QVERIFY(arm);
        XmlPanel panel;
        panel.loadPanelFile(arm->angleXmlPath());
        panel.resize(265, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        ToolContorl* tool = panel.getToolPanel();
        QVERIFY(tool);
        // The power slider is there only for the custom tool.
        QMetaObject::invokeMethod(tool, "onComboxToolsActivated", Q_ARG(int, 2));

        QWidget* w = findControl(panel, control);
        QVERIFY2(w, qPrintable(control));
        // Combo boxes start one item down, so that a turn up has somewhere to go.
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            const QSignalBlocker quiet(box);
            box->setCurrentIndex(1);
        }
        QSignalSpy toolName(tool, SIGNAL(updateToolName(int)));
        QScrollBar* scroll = panel.verticalScrollBar();
        QVERIFY2(scroll->maximum() > 0, "the panel is taller than its window");
        scroll->setValue(scroll->maximum() / 2);
        const int scrolled = scroll->value();
        m_bench.clear();

        // Scrolling the panel with the pointer over the control.
        turnWheel(w, 120);
        QTRY_COMPARE(m_bench.sent, QStringList());
        QVERIFY2(scroll->value() < scrolled, "the turn did not scroll the panel");
        QVERIFY2(!w->hasFocus(), "the wheel gave the control the focus");
        if (auto* box = qobject_cast<QComboBox*>(w))
            QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(toolName.count(), 0);

        // Clicked or tabbed into, it takes the turn.
        QVERIFY(focusControl(w));
        turnWheel(w, 120);
        QTRY_COMPARE(m_bench.sent, focusedSends);
        if (auto* box = qobject_cast<QComboBox*>(w))
            QCOMPARE(box->currentIndex(), focusedIndex);
        QCOMPARE(toolName.count(), control == "tool:comboBoxType" ? 1 : 0);
    }
};

QTEST_MAIN(TestPanelWheel)
#include "tst_panelwheel.moc"
