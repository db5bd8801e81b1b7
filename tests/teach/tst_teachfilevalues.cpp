// Values read from a point file take the road typed values take: a row holding a value that no
// cell would hold is skipped and counted, the rest opens and plays on the simulated arm the lines
// that the same rows typed by hand play, and the accessory's line is never joined from a text
// its edits would not take.
#include "core/qserial.h"
#include "panels/xmlpanel.h"
#include "teach/teachgcode.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/support/linkechoes.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simdevice.h"
#include "tests/support/testwaits.h"
#include "tests/teach/teachbench.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

using Lines = QList<QByteArray>;

const QByteArray Header = "machine:Kelvary,version:2.0\n";

// A conveyor row that opens: x, then a relative move of 10 at 500.
QList<QByteArray> goodFields(int x)
{
    return QByteArray("0, r" + QByteArray::number(x) + "," + QByteArray::number(x)
        + ".00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,Conveyor," + "Relative|10|500,0")
        .split(',');
}

QByteArray lineWith(int x, int field, const QByteArray& text)
{
    QList<QByteArray> fields = goodFields(x);
    fields[field] = text;
    return fields.join(',') + '\n';
}

}

class TestTeachFileValues : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowsWithValuesNoCellHoldsAreSkipped_data();
    void rowsWithValuesNoCellHoldsAreSkipped();
    void accessoryValuesOpenAsTheWholeNumbersTheEditsHold_data();
    void accessoryValuesOpenAsTheWholeNumbersTheEditsHold();
    void accessoryLineIsJoinedOnlyFromWholeNumbers_data();
    void accessoryLineIsJoinedOnlyFromWholeNumbers();
    void openedRowsPlayAsTheSameRowsTyped();

private:
    WndTeach* page() const { return m_bench->page(); }
    QTableWidget* table() const { return page()->form()->tableWidget; }
    QStringList column2() const;
    // Plays the whole table once on the device; the lines it received.
    Lines play();
    // The motion line of a row at x in joint mode, with the jog panel's offsets.
    QByteArray motionAt(int x) const;
    // Types the accessory move of row r through its edits, as a user does.
    void typeAccessory(int r, const QString& accessory, const QString& kind, const QString& value,
        const QString& speed);

    std::unique_ptr<TeachBench> m_bench;
    std::unique_ptr<SimDevice> m_device;
    std::unique_ptr<LinkEchoes> m_echoes; // of m_device
};

void TestTeachFileValues::initTestCase() { g_QSerial.init(); }

void TestTeachFileValues::init()
{
    m_bench.reset(new TeachBench());
    QVERIFY(m_bench->setFamily(6));
}

void TestTeachFileValues::cleanup()
{
    if (page() && page()->isRunning())
        page()->requestStop();
    QTRY_VERIFY_WITH_TIMEOUT(!page() || !page()->isRunning(), WaitBoundMs);
    g_QSerial.close();
    m_echoes.reset();
    m_device.reset();
    m_bench.reset();
}

QStringList TestTeachFileValues::column2() const
{
    QStringList xs;
    for (int r = 0; r < m_bench->rows(); ++r)
        xs << m_bench->cell(r, 2);
    return xs;
}

void TestTeachFileValues::rowsWithValuesNoCellHoldsAreSkipped_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("opens");
    struct Case {
        const char* name;
        int field;
        QByteArray text;
        bool opens;
    };
    const Case cases[] = {
        { "motion 3", 0, "3", false },
        { "motion a word", 0, "abc", false },
        { "motion 2", 0, "2", true },
        { "axis 10X500", 2, "10X500", false },
        { "axis 1e9", 2, "1e9", false },
        { "axis a lone minus", 2, "-", false },
        { "axis a word", 2, "abc", false },
        { "axis beyond its range", 5, "1800.5", false },
        { "axis at its limit", 5, "-1800", true },
        { "last axis not a number", 7, "nan", false },
        { "axis empty", 4, "", false },
        { "speed below 100", 8, "50", false },
        { "speed above 10000", 8, "10001", false },
        { "speed a word", 8, "abc", false },
        { "speed 0 is the default speed", 8, "0", true },
        { "pause 1e9", 9, "1e9", false },
        { "pause a lone minus", 9, "-", false },
        { "pause in milliseconds", 9, "3000", true },
        { "mode 2", 14, "2", false },
        { "mode empty", 14, "", false },
        { "move 10X500", 13, "Relative|10X500|100", false },
        { "move 1e9", 13, "Relative|1e9|100", false },
        { "move a lone minus", 13, "Relative|-|100", false },
        { "move a word", 13, "Relative|abc|100", false },
        { "move beyond 2000", 13, "Relative|2001|100", false },
        { "move with a plus sign", 13, "Relative|+5|100", true },
        { "move with decimals", 13, "Relative|10.00|500.00", true },
        { "move with decimals beyond 2000", 13, "Relative|2000.01|100", false },
        { "move speed with decimals beyond 9000", 13, "Relative|10|9000.5", false },
        { "move speed with decimals below 0", 13, "Relative|10|-0.01", false },
        { "move speed beyond 9000", 13, "Relative|10|9001", false },
        { "move speed below 0", 13, "Relative|10|-5", false },
        { "move speed 10X500", 13, "Relative|10|10X500", false },
        { "two accessory values", 13, "Relative|10", false },
        { "a kind the conveyor lacks", 13, "Sideways|10|100", false },
        { "no kind for the conveyor", 13, "|10|100", false },
        { "move limits", 13, "Absolute|-2000|9000", true },
        { "conveyor without values", 13, "Relative||", true },
    };
    for (const Case& c : cases)
        QTest::newRow(c.name) << c.field << c.text << c.opens;
    // The accessory's own texts, in field 12.
    QTest::newRow("a kind for the slider") << 12 << QByteArray("Slider") << false;
    QTest::newRow("an unknown accessory with a move") << 12 << QByteArray("Belt") << false;
}

void TestTeachFileValues::rowsWithValuesNoCellHoldsAreSkipped()
{
    QFETCH(int, field);
    QFETCH(QByteArray, text);
    QFETCH(bool, opens);
    const QByteArray file
        = Header + lineWith(1, 0, "0") + lineWith(2, field, text) + lineWith(3, 0, "0");
    const QString path = m_bench->writeData(QStringLiteral("values.pmt"), file);
    ModalAnswerer answerer;
    answerer.chooseFile(path);
    if (!opens)
        answerer.clickButton(QStringLiteral("btnClose"));
    page()->OnBtnOpen();
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    QVERIFY2(answerer.unexpected().isEmpty(), "a message for a file that opens whole");
    if (opens) {
        QCOMPARE(column2().size(), 3);
        QCOMPARE(page()->currentFilePath(), path);
        return;
    }
    QCOMPARE(answerer.last().text,
        QStringLiteral("Lines of the file that could not be read and were skipped: 1\n"
                       "The file keeps them: Save asks for a file name."));
    QCOMPARE(column2(), QStringList({ "1.0", "3.0" }));
    // The rows that opened play their own move, never a trace of the skipped one.
    for (int r = 0; r < 2; ++r)
        QCOMPARE(m_bench->point(r).accessoryValues,
            QStringList(
                { QStringLiteral("Relative"), QStringLiteral("10"), QStringLiteral("500") }));
}

// The edits hold whole numbers: a file's "10.00" opens as 10, and a value between whole
// numbers as the nearest one, halves away from zero, as the pause cell rounds its seconds.
void TestTeachFileValues::accessoryValuesOpenAsTheWholeNumbersTheEditsHold_data()
{
    QTest::addColumn<QByteArray>("accessory");
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("a conveyor move: Relative, 10.00 and 500.00")
        << QByteArray("Conveyor") << QByteArray("Relative|10.00|500.00")
        << QStringList({ "Relative", "10", "500" });
    QTest::newRow("zeros with decimals")
        << QByteArray("Conveyor") << QByteArray("Absolute|0.00|0.00")
        << QStringList({ "Absolute", "0", "0" });
    QTest::newRow("zeros with decimals, no accessory")
        << QByteArray("None") << QByteArray("Relative|0.00|0.00") << QStringList({ "", "", "" });
    QTest::newRow("whole numbers") << QByteArray("Conveyor") << QByteArray("Relative|10|500")
                                   << QStringList({ "Relative", "10", "500" });
    QTest::newRow("the slider at the limits, with decimals") << QByteArray(
        "Slider") << QByteArray("|-2000.00|9000.00") << QStringList({ "", "-2000", "9000" });
    QTest::newRow("halves away from zero")
        << QByteArray("Conveyor") << QByteArray("Relative|-12.5|250.5")
        << QStringList({ "Relative", "-13", "251" });
    QTest::newRow("below a half, never -0")
        << QByteArray("Conveyor") << QByteArray("Relative|-0.4|0.49")
        << QStringList({ "Relative", "0", "0" });
    QTest::newRow("a plus sign and an exponent")
        << QByteArray("Slider") << QByteArray("| +5 |5e2") << QStringList({ "", "5", "500" });
}

void TestTeachFileValues::accessoryValuesOpenAsTheWholeNumbersTheEditsHold()
{
    QFETCH(QByteArray, accessory);
    QFETCH(QByteArray, values);
    QFETCH(QStringList, opened);
    QList<QByteArray> fields = goodFields(7);
    fields[12] = accessory;
    fields[13] = values;
    const QString path
        = m_bench->writeData(QStringLiteral("decimals.pmt"), Header + fields.join(',') + '\n');
    ModalAnswerer answerer;
    QVERIFY(page()->readPointFile(path));
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.last().text));
    QCOMPARE(column2(), QStringList({ "7.0" }));
    // As the row's edits hold them, which is what plays and what Save writes.
    QCOMPARE(m_bench->point(0).accessoryValues, opened);
    QVERIFY(m_bench->saved().endsWith(',' + accessory + ',' + opened.join('|').toUtf8() + ",0\n"));
}

void TestTeachFileValues::accessoryLineIsJoinedOnlyFromWholeNumbers_data()
{
    QTest::addColumn<QString>("gcode");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("line");
    QTest::newRow("relative") << "G01"
                              << "G91"
                              << "10"
                              << "500"
                              << "G01G91D10F500";
    QTest::newRow("absolute at the limits") << "G01"
                                            << "G90"
                                            << "-2000"
                                            << "9000"
                                            << "G01G90D-2000F9000";
    QTest::newRow("trimmed, and sent trimmed") << "G01"
                                               << "G91"
                                               << " 10 "
                                               << "500\r\n"
                                               << "G01G91D10F500";
    for (const char* bad : { "10X500", "1e9", "-", "abc", "", "2001", "+5", "1 0", "10\n5" })
        QTest::newRow(qPrintable(QStringLiteral("move \"%1\"").arg(bad))) << "G01"
                                                                          << "G91" << bad << "500"
                                                                          << "";
    for (const char* bad : { "10X500", "-5", "9001", "", "abc" })
        QTest::newRow(qPrintable(QStringLiteral("speed \"%1\"").arg(bad))) << "G01"
                                                                           << "G91"
                                                                           << "10" << bad << "";
    QTest::newRow("a kind no move has") << "G01"
                                        << "G91X500"
                                        << "10"
                                        << "500"
                                        << "";
    QTest::newRow("another code") << "G00"
                                  << "G91"
                                  << "10"
                                  << "500"
                                  << "";
}

void TestTeachFileValues::accessoryLineIsJoinedOnlyFromWholeNumbers()
{
    QFETCH(QString, gcode);
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QString, speed);
    QFETCH(QString, line);
    QCOMPARE(TeachGcode::accessoryCommand(gcode, kind, value, speed), line);
}

Lines TestTeachFileValues::play()
{
    // The device records what it reads on its own thread: a line sent before the run (Open and
    // New send the status query) may still be on its way, and is in before the record is
    // cleared, or a loaded machine counts it among the run's lines.
    if (!m_echoes->allRead())
        return { "<a line sent before the run never arrived>" };
    m_device->clearReceived();
    page()->form()->BtnRun->click();
    if (!m_bench->waitStopped())
        return { "<still running>" };
    // The run ends with the status query, sent as it stops.
    m_echoes->allRead();
    return m_device->receivedLines();
}

QByteArray TestTeachFileValues::motionAt(int x) const
{
    float axes[6] = { float(x), 0, 0, 0, 0, 0 };
    for (int i = 0; i < 6; ++i)
        axes[i] += m_bench->panel()->getAxisOffset(i);
    return QString::asprintf("M21 G90 G00 X%0.2f Y%0.2f Z%0.2f A%0.2f B%0.2f C%0.2f F2000.00",
        double(axes[0]), double(axes[1]), double(axes[2]), double(axes[3]), double(axes[4]),
        double(axes[5]))
        .toUtf8();
}

void TestTeachFileValues::typeAccessory(int r, const QString& accessory, const QString& kind,
    const QString& value, const QString& speed)
{
    // A message box of the steps before may have taken the activation.
    QApplication::setActiveWindow(page());
    QTRY_VERIFY(page()->isActiveWindow());
    table()->scrollToItem(table()->item(r, 2));
    QTRY_VERIFY(table()->cellWidget(r, 12));
    qobject_cast<QComboBox*>(table()->cellWidget(r, 12))->setCurrentText(accessory);
    QWidget* values = table()->cellWidget(r, 13);
    QVERIFY(values);
    if (auto* box = values->findChild<QComboBox*>(QStringLiteral("comboBoxType")))
        box->setCurrentText(kind);
    const QPair<const char*, QString> edits[]
        = { { "lineEditValue", value }, { "lineEditSpeed", speed } };
    for (const auto& e : edits) {
        auto* edit = values->findChild<QLineEdit*>(QLatin1String(e.first));
        QVERIFY(edit);
        QTRY_VERIFY(edit->isVisible());
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, e.second);
        table()->setFocus(); // leaving the edit finishes it
        QTRY_VERIFY(!edit->hasFocus());
    }
}

void TestTeachFileValues::openedRowsPlayAsTheSameRowsTyped()
{
    m_device.reset(new SimDevice(SimDevice::Kelvary));
    QVERIFY2(m_device->start(), qPrintable(m_device->errorString()));
    m_echoes.reset(new LinkEchoes(*m_device));
    qputenv("ROVANA_EXTRA_PORTS", m_device->portPath().toUtf8());
    QVERIFY(g_QSerial.open(m_device->portPath(), 115200));
    page()->show();
    QApplication::setActiveWindow(page());
    QVERIFY(QTest::qWaitForWindowActive(page()));

    // Good rows (accessory values with and without decimals), and between them rows whose
    // values no cell takes.
    const QByteArray file = Header + lineWith(1, 13, "Relative|10.00|500.00")
        + lineWith(2, 13, "Relative|10X500|100")
        + "0, s,3.00,0.00,0.00,0.00,0.00,0.00,2000.00,"
          "0.00,None,,Slider,|-5.00|300,0\n"
        + lineWith(4, 2, "1e9") + lineWith(5, 13, "Absolute|-2000|9000");
    const QString path = m_bench->writeData(QStringLiteral("mixed.pmt"), file);
    ModalAnswerer answerer;
    answerer.chooseFile(path).clickButton(QStringLiteral("btnClose"));
    page()->OnBtnOpen();
    QVERIFY(answerer.allAnswered());
    QVERIFY(answerer.last().text.startsWith(
        QStringLiteral("Lines of the file that could not be read and were skipped: 2")));
    const Lines expected = { motionAt(1), "G01G91D10F500", motionAt(3), "G01G90D-5F300",
        motionAt(5), "G01G90D-2000F9000", "?" };
    QCOMPARE(play(), expected);

    // The same rows typed by hand into a new table play the same lines.
    page()->OnBtnNew();
    for (int x : { 1, 3, 5 }) {
        m_bench->panel()->setValue(QStringLiteral("px"), QString::number(x));
        page()->OnBtnAdd();
    }
    typeAccessory(0, QStringLiteral("Conveyor"), QStringLiteral("Relative"), "10", "500");
    typeAccessory(1, QStringLiteral("Slider"), QString(), "-5", "300");
    typeAccessory(2, QStringLiteral("Conveyor"), QStringLiteral("Absolute"), "-2000", "9000");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(play(), expected);

    // What the edits would not take never reaches a line: of "10X500" the letter and what the
    // range refuses are not typed, and a lone minus left behind empties the edit, so that row
    // sends no move.
    typeAccessory(0, QStringLiteral("Conveyor"), QStringLiteral("Relative"), "-", "500");
    typeAccessory(2, QStringLiteral("Conveyor"), QStringLiteral("Absolute"), "10X500", "500");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_bench->point(0).accessoryValues.value(1), QString());
    const QString typed = m_bench->point(2).accessoryValues.value(1);
    QVERIFY2(!typed.contains('X'), qPrintable(typed));
    const Lines lines = play();
    QCOMPARE(lines.mid(0, 3), Lines({ motionAt(1), motionAt(3), "G01G90D-5F300" }));
    QCOMPARE(lines.value(3), motionAt(5));
    QCOMPARE(lines.value(4), "G01G90D" + typed.toUtf8() + "F500");
}

QTEST_MAIN(TestTeachFileValues)
#include "tst_teachfilevalues.moc"
