// The shipped panel files of every machine in both run modes: they load, carry the names the
// other pages rely on, jog with the family's line, and their texts are translated.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include "core/machineregistry.h"
#include "core/qarm6.h"
#include "panels/toolcontorl.h"
#include "panels/toolglobals.h"
#include "panels/xmlcontroler.h"
#include "panels/xmlpanel.h"
#include "tests/panels/panelfixture.h"

// Loads the shipped panel files of three machines in joint and Cartesian mode into an XmlPanel and
// compares fields, row order, jog lines and texts with what is expected. addRows feeds the first
// three tests with the same machine and mode pairs; the translation test uses the Kelvary joint
// file alone. The tests share one PanelBench, whose sent list collects the command lines.
// initTestCase must start the bench and load the registry first, as panelPath looks machines up
// there.
class TestPanelFiles : public QObject
{
    Q_OBJECT

private:
    PanelBench m_bench;

    // Mode 0 picks the joint file, any other value the Cartesian one. A name that is unknown or
    // belongs to no QArm makes the cast null and gives an empty path, which the QFile::exists
    // check then reports.
    QString panelPath(const QString& machine, int mode)
    {
        auto* arm = dynamic_cast<QArm*>(g_MachineRegistry.findMachine(machine));
        return arm ? (mode == 0 ? arm->angleXmlPath() : arm->cartesianXmlPath()) : QString();
    }

    // Builds six rows, three machines times two modes. "Q6 cartesian", for example, carries mode
    // 1, family 4 and axes 4; family and axes are equal in every row.
    void addRows()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("axes");
        for (const char* machine : { "Kelvary", "Q6", "Brix3" }) {
            // Wrapped in QByteArray because == on two char pointers would compare addresses, not
            // text.
            const int family = QByteArray(machine) == "Kelvary" ? 6 : QByteArray(machine) == "Q6" ? 4 : 3;
            QTest::addRow("%s joint", machine) << machine << 0 << family << family;
            QTest::addRow("%s cartesian", machine) << machine << 1 << family << family;
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_bench.start(), qPrintable(m_bench.error()));
        g_MachineRegistry.load();
    }
    // Qt Test calls this before each data row, so speed and step are set afresh. The jog test
    // depends on both: step 5 gives X5.00 and speed 2000 gives F2000.00.
    void init()
    {
        g_ToolSpeed = QStringLiteral("2000");
        g_ToolStep = QStringLiteral("5");
        m_bench.clear();
    }

    void filesCarryTheNamesOtherPagesUse_data() { addRows(); }
    void filesCarryTheNamesOtherPagesUse()
    {
        QFETCH(QString, machine);
        QFETCH(int, mode);
        QFETCH(int, axes);
        const QString path = panelPath(machine, mode);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        XmlPanel panel;
        panel.loadPanelFile(path);
        QVERIFY2(panel.count() > 0, "the file loads");
        QCOMPARE(panel.skippedEntries(), 0);
        QVERIFY2(panel.getToolPanel(), "the file has the tool panel");

        for (const char* key : { "px", "py", "pz", "pa", "pb", "pc", "speed", "slideEdit" }) {
            // Comparing the meta object demands a plain QLineEdit; a qobject_cast would also let a
            // subclass through.
            QWidget* w = panel.findEdit(key);
            QVERIFY2(w && w->metaObject() == &QLineEdit::staticMetaObject, key);
        }
        QVERIFY(qobject_cast<QComboBox*>(panel.findEdit("slideMode")));

        const char* axisNames = "xyzabc";
        for (int i = 0; i < axes; ++i) {
            for (const char* side : { "_dec", "_inc" }) {
                const QString pname = QString(QChar(axisNames[i])) + side;
                QVERIFY2(qobject_cast<QToolButton*>(panel.findEdit(pname)), qPrintable(pname));
            }
        }
        // For 3 axes this looks for a_inc, b_inc and c_inc; for 6 axes the loop does not run.
        for (int i = axes; i < 6; ++i)
            QVERIFY2(!panel.findEdit(QString(QChar(axisNames[i])) + "_inc"), "no jog buttons for a missing axis");
        for (const char* pname : { "btn_gripper_on", "btn_gripper_off", "SetPenHeight", "ZeroPosition", "slide" })
            QVERIFY2(qobject_cast<QToolButton*>(panel.findEdit(pname)), pname);

        // The pose starts at zero and the speed field at the usual feed.
        QCOMPARE(panel.getValue("px"), QString("0"));
        QCOMPARE(panel.getValue("speed"), QString("2000"));

        // Joint mode gives the joints limits; Cartesian mode does not.
        QCOMPARE(panel.findEdit("px")->property("maxnum").isValid(), mode == 0);
    }

    void layoutGroupsWhatBelongsTogether_data() { addRows(); }
    void layoutGroupsWhatBelongsTogether()
    {
        QFETCH(QString, machine);
        QFETCH(int, mode);
        XmlPanel panel;
        panel.loadPanelFile(panelPath(machine, mode));
        // Gives the index of the row that holds the named control, or -1 when the panel has no
        // such control.
        auto rowIndex = [&panel](const char* pname) {
            QWidget* w = panel.findEdit(pname);
            return w ? panel.getRows().indexOf(XmlControler::rowOf(w)) : -1;
        };
        // Stays -1 when no row contains the tool panel, and then the check that speed comes before
        // it fails.
        int toolRow = -1;
        for (int i = 0; i < panel.getRows().size(); ++i) {
            if (panel.getRows().at(i)->isAncestorOf(panel.getToolPanel()))
                toolRow = i;
        }

        // The speed field is the slide rail's: it sits with the rail's rows, after every pose
        // field and before the tool panel that holds the jog speed and step.
        const int rail = rowIndex("slideEdit");
        const int speed = rowIndex("speed");
        // With the rail field in row r, the slide button must be in r + 1 and the speed field in r
        // + 1 or r + 2.
        QVERIFY2(speed > rail && speed - rail <= 2, "the speed field is not in the slide-rail group");
        QCOMPARE(rowIndex("slide"), rail + 1);
        QVERIFY(speed < toolRow);
        for (const char* pose : { "pc", "pb", "pa", "pz", "py", "px" }) {
            // Axes an arm lacks are kept as invisible fields in the speed row.
            QWidget* field = panel.findEdit(pose);
            // Width is tested rather than isVisible(), which is false for every field here because
            // the panel is never shown.
            if (field->width() > 0)
                QVERIFY2(rowIndex(pose) < rail, pose);
        }

        // One end-effector title, the tool panel's.
        int titles = 0;
        // The search is recursive, so it also counts labels inside the tool panel. Each match adds
        // true, that is 1.
        for (QLabel* label : panel.findChildren<QLabel*>())
            titles += label->text() == "END-EFFECTOR CTRL";
        QCOMPARE(titles, 1);

        // The pen slider shows where it stands.
        auto* pen = qobject_cast<QSlider*>(panel.findEdit("pen"));
        QVERIFY(pen);
        auto* value = XmlControler::rowOf(pen)->findChild<QLabel*>("sliderValue");
        QVERIFY(value);
        QCOMPARE(value->text(), QString("0"));
        // The move must update the label and send one line. That line being the whole list also
        // shows that loading the file sent nothing.
        pen->setValue(5);
        QCOMPARE(value->text(), QString("5"));
        QCOMPARE(m_bench.sent, QStringList { "M3 S40" });
    }

    void jogWithTheFamilyLine_data() { addRows(); }
    // Settings of the machine's family are loaded before the panel, and setMode selects the
    // prefix, M21 for joint and M20 for Cartesian. The expected line grows with the family: Brix3
    // in joint mode gives "M21 G90 G00 X5.00 Y0.00 Z0.00 F2000.00", Q6 adds A, Kelvary adds A, B
    // and C.
    void jogWithTheFamilyLine()
    {
        QFETCH(QString, machine);
        QFETCH(int, mode);
        QFETCH(int, family);
        QVERIFY(m_bench.loadSettings(family));
        XmlPanel panel;
        panel.loadPanelFile(panelPath(machine, mode));
        panel.setMode(mode);
        qobject_cast<QToolButton*>(panel.findEdit("x_inc"))->click();
        QString line = mode == 0 ? "M21 G90 G00 X5.00 Y0.00 Z0.00" : "M20 G90 G00 X5.00 Y0.00 Z0.00";
        if (family >= 4)
            line += " A0.00";
        if (family == 6)
            line += " B0.00 C0.00";
        line += " F2000.00";
        QCOMPARE(m_bench.sent, QStringList { line });

        // The gripper keys reach the file's buttons.
        m_bench.clear();
        // The keys go to the panel itself, not to a button, so the panel has to pass them on. The
        // clear before it keeps the jog line out of the comparison.
        QTest::keyClick(&panel, Qt::Key_O, Qt::AltModifier);
        QTest::keyClick(&panel, Qt::Key_F, Qt::AltModifier);
        QCOMPARE(m_bench.sent, (QStringList { "M3S1000", "M3S0" }));
    }

    // The translator has to be installed before the file is loaded, since the texts are translated
    // while the widgets are built.
    void panelTextsAreTranslated()
    {
        QTranslator translator;
        QVERIFY(translator.load(":/res/translator/tool_zh_cn.qm"));
        QCoreApplication::installTranslator(&translator);
        XmlPanel panel;
        panel.loadPanelFile(panelPath("Kelvary", 0));
        QStringList labels, tips;
        for (QLabel* label : panel.findChildren<QLabel*>())
            labels << label->text();
        for (QToolButton* button : panel.findChildren<QToolButton*>())
            tips << button->toolTip();
        QCoreApplication::removeTranslator(&translator);
        QVERIFY2(labels.contains(QString::fromUtf8("运动控制")), qPrintable(labels.join('|')));
        QVERIFY2(labels.contains(QString::fromUtf8("速度:")), qPrintable(labels.join('|')));
        // Tool tips of the file are translated too; axis names stay as written.
        QVERIFY2(tips.contains(QString::fromUtf8("以第三个姿态字段设置笔高")),
            qPrintable(tips.join('|')));
        QVERIFY2(tips.contains(QStringLiteral("J1+")), qPrintable(tips.join('|')));
        auto* on = panel.getToolPanel()->findChild<QToolButton*>("btnToolsOn");
        // Read after the translator was removed: the button keeps the text it got when it was
        // built.
        QCOMPARE(on->text(), QString::fromUtf8("吸气"));
    }
};

QTEST_MAIN(TestPanelFiles)
#include "tst_panelfiles.moc"
