// The mouse wheel over the jog panel's controls: without keyboard focus a turn scrolls the panel
// and sends nothing; once the user has clicked or tabbed into a control, it acts as before. The
// guard itself: only the user's own focus arms a control's wheel.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include "core/machineregistry.h"
#include "core/qarm.h"
#include "panels/toolcontorl.h"
#include "panels/toolglobals.h"
#include "panels/wheelguard.h"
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
    void onlyTheUsersFocusArmsTheWheel_data();
    void onlyTheUsersFocusArmsTheWheel();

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

void TestPanelWheel::onlyTheUsersFocusArmsTheWheel_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("armed");
    // Given by the program: as a page or dialog opens, a page switch, a focus set in code.
    QTest::newRow("focused as its window opens") << "open" << false;
    QTest::newRow("focused by the program") << "program" << false;
    QTest::newRow("clicked, then its window hidden and shown again") << "click hide" << false;
    QTest::newRow("clicked, left, focused again by the program") << "click away program" << false;
    // The user's own: a click (also on a box its page focused), Tab, Backtab, its mnemonic.
    QTest::newRow("clicked") << "away click" << true;
    QTest::newRow("focused by the program, then clicked") << "program click" << true;
    QTest::newRow("focused as its window opens, then clicked") << "open click" << true;
    QTest::newRow("Tab") << "tab" << true;
    QTest::newRow("Backtab") << "backtab" << true;
    QTest::newRow("its label's mnemonic") << "mnemonic" << true;
    // Kept through the box's own list and another window.
    QTest::newRow("clicked, its list opened and closed") << "click list" << true;
    QTest::newRow("clicked, another window active and back") << "click window" << true;
}

void TestPanelWheel::onlyTheUsersFocusArmsTheWheel()
{
    QFETCH(QString, way);
    QFETCH(bool, armed);

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("&Box"));
    auto* box = new QComboBox;
    box->addItems({ "a", "b", "c" });
    box->setCurrentIndex(1);
    WheelGuard::install(box);
    label->setBuddy(box);
    auto* before = new QLineEdit;
    auto* after = new QLineEdit;
    before->setFocusPolicy(Qt::ClickFocus); // so that the box comes first as the window opens
    layout->addWidget(label);
    layout->addWidget(before);
    layout->addWidget(box);
    layout->addWidget(after);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget other;
    auto activate = [](QWidget* w) {
        w->show();
        QApplication::setActiveWindow(w);
        return QTest::qWaitForWindowActive(w);
    };

    for (const QString& step : way.split(QLatin1Char(' '))) {
        if (step == QLatin1String("open")) {
            QVERIFY(box->hasFocus());
        } else if (step == QLatin1String("program")) {
            after->setFocus(Qt::OtherFocusReason);
            box->setFocus(Qt::OtherFocusReason);
        } else if (step == QLatin1String("away")) {
            after->setFocus(Qt::MouseFocusReason);
        } else if (step == QLatin1String("click")) {
            // A press opens the list: closed, the box has the focus again.
            QTest::mouseClick(box, Qt::LeftButton);
            box->hidePopup();
        } else if (step == QLatin1String("list")) {
            box->showPopup();
            QTRY_VERIFY(box->view()->isVisible());
            box->hidePopup();
        } else if (step == QLatin1String("hide")) {
            window.hide();
            QVERIFY(activate(&window));
        } else if (step == QLatin1String("window")) {
            QVERIFY(activate(&other));
            QVERIFY(!box->hasFocus());
            QVERIFY(activate(&window));
        } else if (step == QLatin1String("tab")) {
            before->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(before, Qt::Key_Tab);
        } else if (step == QLatin1String("backtab")) {
            after->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (step == QLatin1String("mnemonic")) {
            after->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(&window, Qt::Key_B, Qt::AltModifier);
        }
    }
    QTRY_VERIFY2(box->hasFocus(), qPrintable(way));
    QCOMPARE(box->currentIndex(), 1);
    turnWheel(box, -120);
    QCOMPARE(box->currentIndex(), armed ? 2 : 1);
}

QTEST_MAIN(TestPanelWheel)
#include "tst_panelwheel.moc"
