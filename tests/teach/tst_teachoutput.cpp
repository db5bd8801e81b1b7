// Export of the teaching table as a G-code file and its download to the simulated controller
// box: the file's exact bytes, the bracket "o120<name>" ... "o121" as the box receives it, the
// paths derived between point file and G-code file, and every way a download is refused or
// ends early.
#include "core/qserial.h"
#include "core/textcodec.h"
#include "panels/controlboxwidget.h"
#include "teach/teachgcode.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simcontrolbox.h"
#include "tests/teach/teachbench.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Drives the teaching page through its own buttons and judges a run by two results: the bytes left
// in the data folder and the lines a simulated box received. init() builds a new TeachBench and
// SimControlBox for each test, and cleanup() stops a run that is still going before it closes the
// port and drops both. Tests that need the box call openLink(), which connects the shared
// g_QSerial; the others work on files alone. Dialog answers are queued in a ModalAnswerer before
// the click that raises the dialog, then stopped() waits for the run to end. The metatype below
// lets a SimReply be a column of test data.
Q_DECLARE_METATYPE(SimReply)

namespace {

using Lines = QList<QByteArray>;

// A trigger whose commands are not ASCII: the file holds them in GBK.
const QList<QPair<QString, QString>> SayTrigger = { { "<trigger>",
    "<trigger>\n"
    "        <t name=\"Say\" keytype=\"list\">\n"
    "            <key name=\"Hello\" value=\"0\" gcode=\"M117 \xe4\xbd\xa0\xe5\xa5\xbd;M3S0\"/>\n"
    "        </t>" } };

// Fills the slots these tests vary: 0 is the X of the move, 6 its F and 7 the pause in the "G4 P"
// line. point(1, 2) thus plays as at(1) followed by "G4 P2", and a pause of 0 adds no line.
// Accessories are left at None here; their forms are tested from point files.
TeachPoint point(float x, float pause = 0, const QString& trigger = QStringLiteral("None"),
    const QString& value = QString())
{
    TeachPoint p;
    p.values[0] = x;
    p.values[6] = 2000;
    p.values[7] = pause;
    p.trigger = trigger;
    p.triggerValue = value;
    p.accessory = QStringLiteral("None");
    return p;
}

// The expected move of a row made by point(), spelled out here and not taken from the code under
// test, so a change of format there shows as a failure. Only whole X values fit: at(2) holds
// "X2.00".
QByteArray at(int x)
{
    return QString::asprintf("M21 G90 G00 X%d.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00", x)
        .toUtf8();
}

// The last line gets its line feed too, and an empty list gives an empty array, as an export does.
// Text stays in UTF-8; tests whose lines hold the Say command swap it for GBK before they compare
// it with a file.
QByteArray joined(const Lines& lines)
{
    QByteArray all;
    for (const QByteArray& line : lines)
        all += line + '\n';
    return all;
}

}

// Qt Test calls init() and cleanup() around each test, once for each row its _data() function
// supplies. The helpers stand under plain "private:", not among the slots, so that they are not
// run as tests.
class TestTeachOutput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void derivedPathsNeverMeet_data();
    void derivedPathsNeverMeet();
    void pauseLineWritesTheShortestNumber_data();
    void pauseLineWritesTheShortestNumber();
    void programNameRule_data();
    void programNameRule();

    void exportWritesThePlayedLinesAndSendsNothing();
    void exportBesideTheCurrentPointFile_data();
    void exportBesideTheCurrentPointFile();
    void exportToAPathWithoutSuffixKeepsBothFiles();
    void exportOfAnEmptyTableAndToAnUnwritableFile();
    void exportStoppedOrUnwrittenKeepsTheOldFile();
    void exportAndRunPlayEveryAccessoryFormWithoutBuildingRows();
    void shownExportScrollsRowByRowWithoutLayingOutTheView();

    void downloadStoresTheProgramOnTheBox_data();
    void downloadStoresTheProgramOnTheBox();
    void downloadOfAnEmptyTableSendsOnlyTheClosingLine();
    void downloadEndsWhenTheOpeningLineFails_data();
    void downloadEndsWhenTheOpeningLineFails();
    void deviceErrorDuringTheDownloadClosesTheBracket();
    void unwritableFileStopsTheDownloadBeforeItStarts();
    void downloadRefusedWithoutAPortOrAName_data();
    void downloadRefusedWithoutAPortOrAName();

private:
    // Valid from init() to the end of cleanup(): the page belongs to the bench, which is replaced
    // for each test.
    WndTeach* page() const { return m_bench->page(); }
    // Three rows: a trigger of two commands with a pause, a plain row, a pause of 1.5.
    Lines fillTable();
    bool stopped(int ms = WaitBoundMs);
    bool openLink();
    // An empty name is used for the data folder itself, as the refusal test does to list its
    // files.
    QString data(const QString& name) const { return m_bench->app().dataPath(name); }
    QByteArray read(const QString& path) const;
    void openPointFile(const QString& name, const QByteArray& rows);

    std::unique_ptr<TeachBench> m_bench;
    std::unique_ptr<SimControlBox> m_box;
};

// g_QSerial is global and outlives the single tests, so it is initialised once; openLink() and
// cleanup() then open and close it for each of them.
void TestTeachOutput::initTestCase() { g_QSerial.init(); }

void TestTeachOutput::init()
{
    m_bench.reset(new TeachBench());
    // The Say trigger goes into Base.xml before the family is chosen; a page that had read its
    // triggers earlier would not know the rows that use Say.
    QVERIFY(m_bench->app().replaceInFile(QStringLiteral("res/Kelvary/Base.xml"), SayTrigger));
    QVERIFY(m_bench->setFamily(6));
    m_box.reset(new SimControlBox());
    QVERIFY2(m_box->start(), qPrintable(m_box->errorString()));
}

// A failed check leaves its test at once, perhaps with a run still going. The run is therefore
// stopped and waited for while the port, the box and the page still exist. After that the port is
// closed before the box at its other end goes, and the bench with the page goes last.
void TestTeachOutput::cleanup()
{
    if (page()->isRunning())
        page()->requestStop();
    QTRY_VERIFY_WITH_TIMEOUT(!page()->isRunning(), WaitBoundMs);
    g_QSerial.close();
    m_box.reset();
    m_bench.reset();
}

// Names the box's port in the environment before opening it. The result must be checked by the
// caller, as a test without a link would otherwise fail later with a less telling message.
bool TestTeachOutput::openLink()
{
    qputenv("ROVANA_EXTRA_PORTS", m_box->portPath().toUtf8());
    if (!g_QSerial.open(m_box->portPath(), 115200))
        return false;
    // Whatever the box received while the port was opened is dropped, because the tests compare
    // its whole list of lines and count from zero.
    m_box->clearLines();
    return true;
}

// Returns the eight lines the three rows play. Row 1 gives its move, the trigger's command split
// at the semicolon into two lines, and "G4 P2"; row 2 gives the move alone; row 3 gives its move,
// "M3S1000" for the suction cup and "G4 P3". Within a row the order is move, trigger, pause.
// Non-ASCII text is in UTF-8, the form in which the box's lines are compared.
Lines TestTeachOutput::fillTable()
{
    page()->appendRow(point(1, 2, QStringLiteral("Say"), QStringLiteral("Hello")));
    page()->appendRow(point(2));
    page()->appendRow(point(3, 3, QStringLiteral("SuctionCup"), QStringLiteral("On")));
    return { at(1), "M117 \xe4\xbd\xa0\xe5\xa5\xbd", "M3S0", "G4 P2", at(2), at(3), "M3S1000",
        "G4 P3" };
}

bool TestTeachOutput::stopped(int ms) { return m_bench->waitStopped(ms); }

// A file that cannot be opened reads as "<missing>", which keeps it apart from a file that exists
// but is empty: an exported empty table must give the latter, a download cut short the former.
QByteArray TestTeachOutput::read(const QString& path) const
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes the head line and the given rows, then opens the file as a user would. The page then has
// a current file, so a later export or download takes its path from that and asks for no name.
// With the link already open, the Open also sends a "?" to the box, which a test must allow for.
void TestTeachOutput::openPointFile(const QString& name, const QByteArray& rows)
{
    const QString path = m_bench->writeData(name, "machine:Kelvary,version:2.0\n" + rows);
    ModalAnswerer answerer;
    answerer.chooseFile(path);
    page()->form()->BtnOpen->click();
    QVERIFY(answerer.allAnswered());
    QCOMPARE(page()->currentFilePath(), path);
}

// The third column is the point path derived back from the G-code path. It equals the first only
// where that ended in ".pmt": "/d/prog" gives "/d/prog.gcode", and that gives "/d/prog.pmt".
void TestTeachOutput::derivedPathsNeverMeet_data()
{
    QTest::addColumn<QString>("point");
    QTest::addColumn<QString>("gcode");
    QTest::addColumn<QString>("pointAgain");
    QTest::newRow("suffix swapped") << "/d/prog.pmt" << "/d/prog.gcode" << "/d/prog.pmt";
    QTest::newRow("no suffix: appended") << "/d/prog" << "/d/prog.gcode" << "/d/prog.pmt";
    QTest::newRow("folder named .pmt left alone")
        << "/d/x.pmt/prog.pmt" << "/d/x.pmt/prog.gcode" << "/d/x.pmt/prog.pmt";
    QTest::newRow("folder named .gcode left alone")
        << "/d/x.gcode/prog" << "/d/x.gcode/prog.gcode" << "/d/x.gcode/prog.pmt";
    // Only a suffix at the very end is swapped. This name ends in ".bak", so ".gcode" is appended
    // to the whole of it and the ".pmt" in the middle stays.
    QTest::newRow(".pmt inside the name") << "/d/a.pmt.bak" << "/d/a.pmt.bak.gcode"
                                         << "/d/a.pmt.bak.pmt";
}

void TestTeachOutput::derivedPathsNeverMeet()
{
    QFETCH(QString, point);
    QFETCH(QString, gcode);
    QFETCH(QString, pointAgain);
    QCOMPARE(TeachGcode::gcodePathFor(point), gcode);
    QCOMPARE(TeachGcode::pointPathFor(gcode), pointAgain);
    // An export may be given any path, even one ending in ".pmt". The point path derived from it
    // must differ, or the next save would overwrite the G-code just exported.
    QVERIFY(TeachGcode::pointPathFor(point) != point);
}

// An empty expected string means that the row gets no pause line at all, which holds for zero and
// for negative pauses.
void TestTeachOutput::pauseLineWritesTheShortestNumber_data()
{
    QTest::addColumn<float>("pause");
    QTest::addColumn<QString>("line");
    QTest::newRow("0: none") << 0.0f << QString();
    QTest::newRow("negative: none") << -1.0f << QString();
    QTest::newRow("1.5") << 1.5f << "G4 P1.5";
    QTest::newRow("2") << 2.0f << "G4 P2";
    // A float cannot hold 0.1 exactly; widened to double it is about 0.1000000015. Printing it
    // with too many digits would put that tail into the file.
    QTest::newRow("0.1 in single precision") << 0.1f << "G4 P0.1";
    // Six significant digits leave one decimal here: 12345.67 is rounded to 12345.7.
    QTest::newRow("six significant digits") << 12345.67f << "G4 P12345.7";
}

void TestTeachOutput::pauseLineWritesTheShortestNumber()
{
    QFETCH(float, pause);
    QFETCH(QString, line);
    QCOMPARE(TeachGcode::pauseLine(pause), line);
}

// The name becomes part of the line "o120<name>" and of a file name, so it must be one word on one
// line and must not lead to another folder.
void TestTeachOutput::programNameRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "demo" << true;
    // Single dots are allowed although ".." is refused, and letters outside ASCII pass.
    QTest::newRow("dots and non-ASCII") << QString::fromUtf8("d.e-m_o\xc3\xa9") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("space") << "my prog" << false;
    QTest::newRow("tab") << "a\tb" << false;
    // Sent as it stands, this name would end the "o120" line early and give the box "G0 X100" as a
    // command of its own.
    QTest::newRow("line feed") << "a\nG0 X100" << false;
    QTest::newRow("carriage return") << "a\r" << false;
    // The literal is split because a hex escape takes in as many hex digits as follow, and "b" is
    // one of them.
    QTest::newRow("no-break space") << QString::fromUtf8("a\xc2\xa0" "b") << false;
    QTest::newRow("escape") << "a\x1b" << false;
    QTest::newRow("delete") << "a\x7f" << false;
}

void TestTeachOutput::programNameRule()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(ControlBoxWidget::isSafeProgramName(name), safe);
}

// Exports with the device connected, then plays the same table. The first half shows that the
// lines go to the file alone, the second that they go to the box alone.
void TestTeachOutput::exportWritesThePlayedLinesAndSendsNothing()
{
    QVERIFY(openLink()); // connected, yet the export must not reach the device
    const Lines lines = fillTable();
    ModalAnswerer answerer;
    answerer.chooseFile(data("prog.gcode"));
    page()->form()->BtnExportGCode->click();
    QVERIFY(answerer.allAnswered());
    QVERIFY(page()->isRunning()); // paced by the player's timer
    QVERIFY(stopped());

    QByteArray expected = joined(lines);
    // The file holds the Say text in GBK, while the box's lines further down are compared with the
    // UTF-8 bytes. Both expectations therefore come from the same list, and only this copy is
    // converted.
    expected.replace("\xe4\xbd\xa0\xe5\xa5\xbd", toGbk(QString::fromUtf8("\xe4\xbd\xa0\xe5\xa5\xbd")));
    QCOMPARE(read(data("prog.gcode")), expected);
    // Choosing a G-code file makes the point file beside it the current one, so that a later save
    // goes there. The export itself does not create it.
    QCOMPARE(page()->currentFilePath(), data("prog.pmt"));
    QVERIFY(!QFileInfo::exists(data("prog.pmt")));
    // Success here means that the wait runs out: not one line reaches the box within 100 ms after
    // the run.
    QVERIFY(!m_box->waitForLines(1, 100));
    QCOMPARE(page()->playState(), int(PlayStopped));

    // The export's file and mode end with it: a playback afterwards goes to the device only.
    page()->form()->BtnRun->click();
    QVERIFY(stopped());
    // Nine lines are the eight of the table and the "?" sent after a playback.
    QVERIFY(m_box->waitForLines(9, WaitBoundMs));
    QCOMPARE(m_box->lines().mid(0, 8), lines);
    QCOMPARE(m_box->lines().at(8), QByteArray("?"));
    QCOMPARE(read(data("prog.gcode")), expected);
}

void TestTeachOutput::exportBesideTheCurrentPointFile_data()
{
    QTest::addColumn<QString>("pointFile");
    QTest::addColumn<QString>("gcodeFile");
    QTest::newRow("prog.pmt") << "prog.pmt" << "prog.gcode";
    QTest::newRow("a name without the suffix") << "prog" << "prog.gcode";
    QTest::newRow(".pmt in a folder name") << "x.pmt/prog" << "x.pmt/prog.gcode";
}

void TestTeachOutput::exportBesideTheCurrentPointFile()
{
    QFETCH(QString, pointFile);
    QFETCH(QString, gcodeFile);
    // Fields in order: the kind of move, a name, the six coordinates, F, the pause, the trigger
    // and its value, the accessory and its settings. A leading 0 plays as "M21 G90 G00", so the
    // whole row becomes at(2).
    const QByteArray row = "0, a,2.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,None,||,0\n";
    openPointFile(pointFile, row);
    const QByteArray before = read(data(pointFile));
    ModalAnswerer answerer; // no dialog is expected: one would be rejected and recorded
    page()->form()->BtnExportGCode->click();
    QVERIFY(stopped());
    QVERIFY(answerer.seen().isEmpty());
    QCOMPARE(read(data(gcodeFile)), at(2) + '\n');
    QCOMPARE(read(data(pointFile)), before);
    QCOMPARE(page()->currentFilePath(), data(pointFile));
}

// The G-code goes to the path exactly as chosen, "plain", and the page's current file becomes
// "plain.pmt". Were it "plain" as well, the save that follows would replace the export with the
// point table.
void TestTeachOutput::exportToAPathWithoutSuffixKeepsBothFiles()
{
    page()->appendRow(point(4));
    ModalAnswerer answerer;
    answerer.chooseFile(data("plain"));
    page()->form()->BtnExportGCode->click();
    QVERIFY(stopped());
    QCOMPARE(page()->currentFilePath(), data("plain.pmt"));
    page()->form()->BtnSave->click();
    QCOMPARE(read(data("plain")), at(4) + '\n');
    QVERIFY(read(data("plain.pmt")).startsWith("machine:Kelvary,"));
}

void TestTeachOutput::exportOfAnEmptyTableAndToAnUnwritableFile()
{
    {
        // The block ends this answerer's life before openPointFile() creates its own for the Open
        // dialog.
        ModalAnswerer answerer;
        answerer.chooseFile(data("empty.gcode"));
        page()->form()->BtnExportGCode->click();
        QVERIFY(answerer.allAnswered());
    }
    QVERIFY(stopped());
    QCOMPARE(read(data("empty.gcode")), QByteArray());

    // A folder in the G-code file's place: said as a save says it, and no run starts.
    openPointFile(QStringLiteral("prog.pmt"),
        "0, a,2.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,None,||,0\n");
    // The folder stands at the path derived from prog.pmt. That file is the current one, so the
    // export asks for no name, and the one dialog to answer is the error message.
    QVERIFY(QDir().mkpath(data("prog.gcode")));
    ModalAnswerer answerer;
    answerer.clickButton(QStringLiteral("btnClose"));
    page()->form()->BtnExportGCode->click();
    QVERIFY(answerer.allAnswered() && answerer.unexpected().isEmpty());
    QCOMPARE(answerer.last().text,
        "The G-code file could not be written.\n" + data("prog.gcode") + ": it is a folder");
    QVERIFY(!page()->isRunning());
    QVERIFY(QFileInfo(data("prog.gcode")).isDir());
}

void TestTeachOutput::exportStoppedOrUnwrittenKeepsTheOldFile()
{
    // Fifty rows keep the run going long enough to interfere with it twice: once by removing its
    // folder, once by pressing Stop.
    for (int x = 1; x <= 50; ++x)
        page()->appendRow(point(x));
    // Its folder gone before the end: the file cannot take the old one's place, and the page
    // says so as a save does.
    QVERIFY(QDir().mkpath(data("sub")));
    ModalAnswerer answerer;
    answerer.chooseFile(data("sub/prog.gcode"));
    page()->form()->BtnExportGCode->click();
    QVERIFY(answerer.allAnswered());
    QVERIFY(page()->isRunning());
    // Removed while the run is still going, so the start succeeds and the failure comes only when
    // the finished file is to be put in place.
    QVERIFY(QDir(data("sub")).removeRecursively());
    // Queued after the start, for the message that comes at the end of the run.
    answerer.clickButton(QStringLiteral("btnClose"));
    QVERIFY(stopped());
    QVERIFY(answerer.waitUntilAnswered());
    QCOMPARE(answerer.last().text,
        "The G-code file could not be written.\n" + data("sub/prog.gcode")
            + ": No such file or directory");

    // Stopped by the user: the lines written so far never take the old file's place.
    QCOMPARE(page()->currentFilePath(), data("sub/prog.pmt"));
    const QByteArray old = "G0 X0 ; an older export\n";
    m_bench->writeData(QStringLiteral("sub/prog.gcode"), old);
    // No name is asked for this time: the failed export has left sub/prog.pmt as the current file,
    // and this one aims at the older export beside it.
    page()->form()->BtnExportGCode->click();
    // Waits for the third of fifty rows, so that lines have already been played and many are still
    // to come when Stop is pressed.
    QTRY_VERIFY_WITH_TIMEOUT(page()->form()->tableWidget->currentRow() >= 2, WaitBoundMs);
    page()->form()->BtnStop->click();
    QVERIFY(stopped());
    QCOMPARE(read(data("sub/prog.gcode")), old);
    auto* notice = page()->findChild<QLabel*>(QStringLiteral("labelPlayerNotice"));
    QVERIFY(notice && notice->isVisibleTo(page()));
    QCOMPARE(notice->text(),
        QStringLiteral(
            "Stopped before the end of the table: the G-code file prog.gcode was not written."));
    QVERIFY(answerer.unexpected().isEmpty());
}

void TestTeachOutput::exportAndRunPlayEveryAccessoryFormWithoutBuildingRows()
{
    // Opened on the hidden page, no row has its widgets: what plays is what they are to hold.
    openPointFile(QStringLiteral("accessories.pmt"),
        "0, plain,1.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,None,||,0\n"
        "0, slider,2.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,Slider,|-5|300,0\n"
        "1, relative,3.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,Conveyor,Relative|10|500,1\n"
        "0, absolute,4.00,0.00,0.00,0.00,0.00,0.00,2000.00,2.00,SuctionCup,On,"
        "Conveyor,Absolute|-2000|9000,0\n"
        "0, no move,5.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,Gripper,Off,Conveyor,Relative||500,0\n"
        "2, trigger,6.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,Say,Hello,Slider,|7|100,1\n");
    // Within a row the order is move, trigger, accessory, pause, as the fourth row shows: at(4),
    // "M3S1000", "G01G90D-2000F9000", "G4 P2". The conveyor's Relative gives G91, its Absolute and
    // the slider give G90. The fifth row has no distance between its bars, so it plays no
    // accessory line, only its move and the gripper's "M3S60". The first field picks the move: 0
    // for G00, 1 for G01, 2 for G05.
    const Lines lines = { at(1), at(2), "G01G90D-5F300",
        "M20 G90 G01 X3.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00", "G01G91D10F500", at(4),
        "M3S1000", "G01G90D-2000F9000", "G4 P2", at(5), "M3S60",
        "M20 G90 G05 X6.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00", "M117 \xe4\xbd\xa0\xe5\xa5\xbd",
        "M3S0", "G01G90D7F100" };
    QByteArray expected = joined(lines);
    expected.replace("\xe4\xbd\xa0\xe5\xa5\xbd", toGbk(QString::fromUtf8("\xe4\xbd\xa0\xe5\xa5\xbd")));
    QTableWidget* table = page()->form()->tableWidget;
    // Takes a widget in column 12 as the sign that a row has been built.
    const auto builtRows = [table] {
        int built = 0;
        for (int r = 0; r < table->rowCount(); ++r)
            built += table->cellWidget(r, 12) ? 1 : 0;
        return built;
    };

    page()->form()->BtnExportGCode->click();
    QVERIFY(stopped());
    QCOMPARE(read(data("accessories.gcode")), expected);
    // Played rows are read, not built: building them made each row of a long table dearer.
    QCOMPARE(builtRows(), 0);
    QVERIFY(openLink()); // after the Open, whose status query would come first
    page()->form()->BtnRun->click();
    QVERIFY(stopped());
    QVERIFY(m_box->waitForLines(lines.size() + 1, WaitBoundMs));
    QCOMPARE(m_box->lines(), lines + Lines { "?" });
    QCOMPARE(builtRows(), 0);

    // The rows' widgets, once built, hold and play the same.
    for (int r = 0; r < table->rowCount(); ++r)
        page()->ensureRowWidgets(r);
    QCOMPARE(builtRows(), table->rowCount());
    // The first export is removed so that the comparison below cannot pass on its bytes.
    QVERIFY(QFile::remove(data("accessories.gcode")));
    page()->form()->BtnExportGCode->click();
    QVERIFY(stopped());
    QCOMPARE(read(data("accessories.gcode")), expected);
    m_box->clearLines();
    page()->form()->BtnRun->click();
    QVERIFY(stopped());
    QVERIFY(m_box->waitForLines(lines.size() + 1, WaitBoundMs));
    QCOMPARE(m_box->lines(), lines + Lines { "?" });
}

void TestTeachOutput::shownExportScrollsRowByRowWithoutLayingOutTheView()
{
    // The page shown, as the user presses Export: the table scrolls to each row played, builds
    // the widgets of the row that comes into view and takes down those of the row that left.
    // Laid out whole for each row, it placed every row in view again, and its cost per row grew
    // with the table. The file holds the same bytes as ever: the six accessory forms played on
    // the hidden page above, over and over, each row at an x of its own.
    const char* const forms[] = {
        "0, plain,X,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,None,||,0",
        "0, slider,X,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,Slider,|-5|300,0",
        "1, relative,X,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,Conveyor,Relative|10|500,1",
        "0, absolute,X,0.00,0.00,0.00,0.00,0.00,2000.00,2.00,SuctionCup,On,"
        "Conveyor,Absolute|-2000|9000,0",
        "0, no move,X,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,Gripper,Off,Conveyor,Relative||500,0",
        "2, trigger,X,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,Say,Hello,Slider,|7|100,1",
    };
    QByteArray rows;
    Lines lines;
    const auto x = [](int v) { return QByteArray::number(v) + ".00"; };
    // Fifteen rounds of the six forms make 90 rows. Each round plays 15 lines, 225 in all, and X
    // runs from 1 to 90, so a row skipped or played twice changes the file.
    for (int b = 0; b < 90; b += 6) {
        // The placeholder is replaced together with its commas, so no other X could be hit. In the
        // second round b is 6, and the first form gets 7.00.
        for (int i = 0; i < 6; ++i)
            rows += QByteArray(forms[i]).replace(",X,", "," + x(b + i + 1) + ",") + '\n';
        lines << at(b + 1) << at(b + 2) << "G01G90D-5F300"
              << "M20 G90 G01 X" + x(b + 3) + " Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00"
              << "G01G91D10F500" << at(b + 4) << "M3S1000"
              << "G01G90D-2000F9000"
              << "G4 P2" << at(b + 5) << "M3S60"
              << "M20 G90 G05 X" + x(b + 6) + " Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00"
              << "M117 \xe4\xbd\xa0\xe5\xa5\xbd"
              << "M3S0"
              << "G01G90D7F100";
    }
    QByteArray expected = joined(lines);
    expected.replace(
        "\xe4\xbd\xa0\xe5\xa5\xbd", toGbk(QString::fromUtf8("\xe4\xbd\xa0\xe5\xa5\xbd")));
    openPointFile(QStringLiteral("shown.pmt"), rows);
    QTableWidget* table = page()->form()->tableWidget;
    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));
    // The widgets of a shown page are waited for; counting rows or placements before the top row
    // has its own would measure the opening and not the export.
    QTRY_VERIFY(table->cellWidget(table->rowAt(0), 0)
        && table->cellWidget(table->rowAt(0), 0)->isVisible());
    const int inView = m_bench->rowsInView();
    // At least 8 rows in view, but fewer than a quarter of the 90, so 22 at most. With more in
    // view the export would hardly scroll, and the limits below would prove little.
    QVERIFY2(inView >= 8 && inView * 4 < table->rowCount(),
        qPrintable(QStringLiteral("%1 rows in view").arg(inView)));
    // From here on the delegate records where cell widgets are placed, and the row header counts
    // how often it is asked during a layout. Both are put in after the file is open and shown, so
    // the table's own set-up is not recorded.
    auto* placements = new CellPlacements(table);
    table->setItemDelegate(placements);
    auto* header = new CountingRowHeader();
    // Keeps the width of the header it replaces, so that the swap does not shift the columns.
    header->setMinimumWidth(table->verticalHeader()->minimumWidth());
    table->setVerticalHeader(header);
    // A widget added to a window already on screen stays hidden until it is shown.
    header->show();
    // Lets the layout caused by the swap happen now; the counters are cleared after it, so they
    // hold the export's work alone.
    QCoreApplication::processEvents();
    header->asked = 0;
    placements->placements.clear();

    page()->form()->BtnExportGCode->click();
    QVERIFY(stopped(3 * WaitBoundMs));
    // Taken off before the checks, so that later layouts add no placements. The record itself is
    // still read below.
    table->setItemDelegate(nullptr);
    QCOMPARE(read(data("shown.gcode")), expected);

    // The view is laid out at most as the run starts and ends (its buttons change), never for
    // a row played.
    QVERIFY2(header->asked <= 4,
        qPrintable(QStringLiteral("the view was laid out %1 times").arg(header->asked)));
    // Each cell's widget is placed as its row comes into view, and once more at most when the
    // run starts or ends; a pass per row placed it once for each row played while it was in
    // view.
    int row = -1;
    const int most = placements->most(&row);
    QVERIFY2(most <= 3,
        qPrintable(QStringLiteral("a widget of row %1 was placed %2 times").arg(row).arg(most)));
    // Without this the limit above would also hold if nothing had been recorded at all.
    QVERIFY(!placements->placements.isEmpty());
    // The table shows the last row played, selected, with its widgets.
    const int last = table->rowCount() - 1;
    QCOMPARE(table->currentRow(), last);
    QVERIFY(
        table->viewport()->rect().intersects(table->visualRect(table->model()->index(last, 0))));
    QVERIFY(table->cellWidget(last, 0) && table->cellWidget(last, 0)->isVisible());
    // Only the rows in view hold widgets, however many the export scrolled past.
    QVERIFY2(m_bench->rowsWithWidgets() <= inView + 2,
        qPrintable(QStringLiteral("%1 rows hold widgets").arg(m_bench->rowsWithWidgets())));
}

// In the second row the box is given "demo" only, while both file names keep all that was typed,
// "demo.draft".
void TestTeachOutput::downloadStoresTheProgramOnTheBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("gcodeFile");
    QTest::addColumn<QString>("pointFile");
    QTest::newRow("demo") << "demo" << QByteArray("demo") << "demo.gcode" << "demo.pmt";
    QTest::newRow("the name is the part before the first dot")
        << "demo.draft" << QByteArray("demo") << "demo.draft.gcode" << "demo.draft.pmt";
}

void TestTeachOutput::downloadStoresTheProgramOnTheBox()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, name);
    QFETCH(QString, gcodeFile);
    QFETCH(QString, pointFile);
    QVERIFY(openLink());
    const Lines lines = fillTable();
    page()->form()->lineEditRepeatValue->setText(QStringLiteral("3")); // a download runs once
    ModalAnswerer answerer;
    answerer.enterText(typed);
    page()->form()->BtnTransmit->click();
    QVERIFY(answerer.allAnswered());
    QCOMPARE(answerer.last().title, QStringLiteral("File name"));
    QVERIFY(stopped());
    // The table's lines plus the opening and the closing one, ten in all.
    QVERIFY(m_box->waitForLines(lines.size() + 2, WaitBoundMs));
    // waitForLines() is content once enough lines are there. The short wait gives a surplus line
    // time to arrive, so that the exact comparison below can catch it.
    QTest::qWait(50);

    QCOMPARE(m_box->lines(), Lines { "o120" + name } + lines + Lines { "o121" });
    // What the box stored under the name must be the lines between the brackets, without the
    // brackets themselves.
    QCOMPARE(m_box->programs().value(name), lines);
    QByteArray file = joined(lines);
    file.replace("\xe4\xbd\xa0\xe5\xa5\xbd", toGbk(QString::fromUtf8("\xe4\xbd\xa0\xe5\xa5\xbd")));
    QCOMPARE(read(data(gcodeFile)), file);
    QCOMPARE(page()->currentFilePath(), m_bench->app().path() + "/data/" + pointFile);
    QVERIFY(!QFileInfo::exists(data(pointFile)));
}

// With no row to play, "o120nothing" is not sent, yet the closing line is. The file is still
// written and is empty.
void TestTeachOutput::downloadOfAnEmptyTableSendsOnlyTheClosingLine()
{
    QVERIFY(openLink());
    ModalAnswerer answerer;
    answerer.enterText(QStringLiteral("nothing"));
    page()->form()->BtnTransmit->click();
    QVERIFY(stopped());
    QVERIFY(m_box->waitForLines(1, WaitBoundMs));
    QTest::qWait(50);
    QCOMPARE(m_box->lines(), Lines { "o121" });
    QCOMPARE(read(data("nothing.gcode")), QByteArray());
}

void TestTeachOutput::downloadEndsWhenTheOpeningLineFails_data()
{
    QTest::addColumn<SimReply>("reply");
    QTest::newRow("error answer") << SimReply::lines({ "error:busy" });
    QTest::newRow("no answer within 3 s") << SimReply::silence();
}

void TestTeachOutput::downloadEndsWhenTheOpeningLineFails()
{
    QFETCH(SimReply, reply);
    QVERIFY(openLink());
    const Lines lines = fillTable();
    // Scripts the box's reply to this one line: an error in the first case, nothing at all in the
    // second.
    m_box->setOverride("o120demo", reply);
    ModalAnswerer answerer;
    answerer.enterText(QStringLiteral("demo"));
    page()->form()->BtnTransmit->click();
    // Checked straight after the click, without a wait: the page deals with the answer to the
    // opening line, or its absence, before the click returns.
    QVERIFY(!page()->isRunning());
    QVERIFY(m_box->waitForLines(2, WaitBoundMs));
    QTest::qWait(50);
    // The closing line goes out although the opening one failed, and none of the table's eight
    // lines comes between them.
    QCOMPARE(m_box->lines(), (Lines { "o120demo", "o121" }));
    // The first line was written before the box was asked; a download cut short writes no file.
    QCOMPARE(read(data("demo.gcode")), QByteArray("<missing>"));
}

void TestTeachOutput::deviceErrorDuringTheDownloadClosesTheBracket()
{
    // The "ok" of "o120" answers "o120": the first program line waits for its own answer,
    // held back here, and the second goes out only once it comes. The second line's error
    // then ends the download.
    QVERIFY(openLink());
    for (int x = 1; x <= 3; ++x)
        page()->appendRow(point(x));
    m_box->setOverride(at(1), SimReply::silence());
    m_box->setOverride(at(2), SimReply::lines({ "error:24" }));
    Lines whileHeld;
    QTimer watch;
    QTimer release;
    release.setSingleShot(true);
    // The lines are copied before the "ok" is written. The other way round, the second program
    // line could already be among them.
    connect(&release, &QTimer::timeout, this, [&] {
        whileHeld = m_box->lines();
        m_box->device().write("ok\r\n");
    });
    // Looks every 10 ms whether the first program line has arrived, then stops itself so that the
    // release is started once. The 200 ms that follow give a second line sent too early the time
    // to show up in whileHeld.
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!m_box->lines().contains(at(1)))
            return;
        watch.stop();
        release.start(200);
    });
    watch.start(10);
    ModalAnswerer answerer;
    answerer.enterText(QStringLiteral("demo"));
    page()->form()->BtnTransmit->click();
    QVERIFY(stopped());
    watch.stop();
    QCOMPARE(whileHeld, (Lines { "o120demo", at(1) }));
    QVERIFY(m_box->waitForLines(4, WaitBoundMs));
    QTest::qWait(50);
    // The third row's line is missing because the error on the second ends the run, and the
    // bracket is closed all the same.
    QCOMPARE(m_box->lines(), (Lines { "o120demo", at(1), at(2), "o121" }));
    // Rows count from 0: the table stays on the second row, whose line got the error.
    QCOMPARE(page()->form()->tableWidget->currentRow(), 1);
    QCOMPARE(read(data("demo.gcode")), QByteArray("<missing>"));
    auto* notice = page()->findChild<QLabel*>(QStringLiteral("labelPlayerNotice"));
    QVERIFY(notice && notice->isVisibleTo(page()));
    QCOMPARE(notice->text(),
        QStringLiteral(
            "Stopped before the end of the table: the G-code file demo.gcode was not written."));
}

void TestTeachOutput::unwritableFileStopsTheDownloadBeforeItStarts()
{
    // A folder in the G-code file's place: the box is not asked to store a program that the
    // file would not keep (nor one without a name).
    QVERIFY(openLink());
    QVERIFY(QDir().mkpath(data("demo.gcode")));
    page()->appendRow(point(1));
    ModalAnswerer answerer;
    // Two answers in the order the dialogs come: first the name, then the button that closes the
    // error message.
    answerer.enterText(QStringLiteral("demo")).clickButton(QStringLiteral("btnClose"));
    page()->form()->BtnTransmit->click();
    QVERIFY(answerer.allAnswered() && answerer.unexpected().isEmpty());
    QCOMPARE(answerer.last().text,
        "The G-code file could not be written.\n" + data("demo.gcode") + ": it is a folder");
    QVERIFY(!page()->isRunning());
    QVERIFY(!m_box->waitForLines(1, 100));
    // The typed name is not taken over when the download cannot start, so the page still has no
    // current file.
    QCOMPARE(page()->currentFilePath(), QString());
    QVERIFY(QFileInfo(data("demo.gcode")).isDir());
}

void TestTeachOutput::downloadRefusedWithoutAPortOrAName_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("currentFile"); // opened first when not empty
    QTest::addColumn<QString>("typed"); // empty: the dialog is cancelled
    QTest::addColumn<QString>("message"); // empty: no message

    // The missing port is reported before a name is asked for: no text is queued for this case,
    // and a name dialog would count as unexpected.
    QTest::newRow("no device") << false << QString() << QString() << "No device connected";
    QTest::newRow("dialog cancelled") << true << QString() << QString() << QString();
    QTest::newRow("space in the name") << true << QString() << "my prog" << "Invalid program name";
    QTest::newRow("path in the name") << true << QString() << "../prog" << "Invalid program name";
    QTest::newRow("line break in the name")
        << true << QString() << "a\nG0 X100" << "Invalid program name";
    // With a file open its name is used without a dialog, and it has to pass the same rule as a
    // typed one.
    QTest::newRow("space in the current file's name")
        << true << "my prog.pmt" << QString() << "Invalid program name";
}

void TestTeachOutput::downloadRefusedWithoutAPortOrAName()
{
    QFETCH(bool, connected);
    QFETCH(QString, currentFile);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    if (connected)
        QVERIFY(openLink());
    if (!currentFile.isEmpty())
        openPointFile(currentFile, QByteArray());
    // Gives the table rows to send, so that a refusal cannot be put down to an empty table.
    fillTable();
    if (connected) {
        // The "?" is waited for before the list is cleared; arriving later, it would look like a
        // line sent by the refused download.
        QVERIFY(m_box->waitForLines(currentFile.isEmpty() ? 0 : 1, WaitBoundMs)); // Open asks "?"
        m_box->clearLines();
    }
    const QStringList before = QDir(data(QString())).entryList(QDir::Files);

    ModalAnswerer answerer;
    // A name dialog is expected only with a port and without a current file. In the other cases no
    // answer is queued for it, and the check for unexpected dialogs covers its absence.
    if (connected && currentFile.isEmpty()) {
        if (typed.isEmpty())
            answerer.reject();
        else
            answerer.enterText(typed);
    }
    if (!message.isEmpty())
        answerer.clickStandardButton(QMessageBox::Ok);
    page()->form()->BtnTransmit->click();
    QVERIFY2(answerer.allAnswered(), qPrintable(answerer.errors().join("; ")));
    QVERIFY(answerer.unexpected().isEmpty());
    if (!message.isEmpty()) {
        QCOMPARE(answerer.last().title, QStringLiteral("Error"));
        QCOMPARE(answerer.last().text, message);
    }
    QVERIFY(!page()->isRunning());
    QCOMPARE(page()->currentFilePath(), currentFile.isEmpty() ? QString() : data(currentFile));
    // The same list of files as before the click: a refused download leaves neither a G-code file
    // nor a point file behind.
    QCOMPARE(QDir(data(QString())).entryList(QDir::Files), before);
    if (connected)
        QVERIFY(!m_box->waitForLines(1, 100));
}

// Supplies main() with the application object that the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestTeachOutput)
#include "tst_teachoutput.moc"
