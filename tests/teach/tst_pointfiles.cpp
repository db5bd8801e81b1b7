// Point files and the undo history of the teaching page: the written text, the reader's checks
// and its answers to bad input, Save and Save As, examples, and undo and redo.
#include "core/appfonts.h"
#include "core/apppaths.h"
#include "core/machineregistry.h"
#include "panels/xmlpanel.h"
#include "teach/pointfile.h"
#include "teach/teachgcode.h"
#include "teach/teachvalues.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/support/modalanswerer.h"
#include "tests/teach/teachbench.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <unistd.h>

#include <memory>

namespace {
const QByteArray Header = "machine:Kelvary,version:2.0\n";

// Texts that the selectors do not offer, as a file of another machine or an older program
// holds them.
void oddRow(TeachPoint& p, int kind)
{
    p.accessory = QStringLiteral("None");
    p.accessoryValues = QStringList { QString(), QString(), QString() };
    switch (kind) {
    case 0: // a trigger the machine lacks
        p.trigger = QStringLiteral("Laser");
        p.triggerValue = QStringLiteral("7");
        break;
    case 1: // a key the trigger lacks
        p.trigger = QStringLiteral("Gripper");
        p.triggerValue = QStringLiteral("Maybe");
        break;
    case 2: // no key at all
        p.trigger = QStringLiteral("SuctionCup");
        p.triggerValue.clear();
        break;
    case 3: // an accessory the selector lacks, asked for no move
        p.accessory = QStringLiteral("Belt");
        p.accessoryValues = QStringList { QString(), QString(), QString() };
        break;
    case 4: // a conveyor without its values
        p.accessory = QStringLiteral("Conveyor");
        p.accessoryValues = QStringList { QStringLiteral("Absolute"), QString(), QString() };
        break;
    case 5: // a trigger named in another case
        p.trigger = QStringLiteral("gripper");
        p.triggerValue = QStringLiteral("On");
        break;
    case 6: // a slider with the move value only
        p.accessory = QStringLiteral("Slider");
        p.accessoryValues = QStringList { QString(), QStringLiteral("12"), QString() };
        break;
    default: // no trigger name
        p.trigger.clear();
        p.triggerValue = QStringLiteral("On");
        break;
    }
}

// Rows of every form that opens: both modes and all motions, numbers with more decimals than
// the table keeps, a zero speed, pauses in seconds and in milliseconds, list triggers, slider
// and conveyor moves, names in other scripts, and texts the selectors lack.
QByteArray variedProgram(int rows)
{
    QByteArray text = Header;
    for (int i = 0; i < rows; ++i) {
        TeachPoint p;
        p.motion = i % 3;
        p.mode = uint(i % 2);
        p.name = i % 7 == 0 ? QString::fromUtf8("\xe7\x82\xb9%1").arg(i)
                            : QStringLiteral("p%1").arg(i);
        for (int a = 0; a < 6; ++a)
            p.values[a] = float(((i * 37 + a * 101) % 4000 - 2000) / 3.0);
        p.values[6] = i % 11 == 0 ? 0.0f : float(100 + (i * 53) % 9900);
        p.values[7] = float(i % 5) * 0.6f;
        const int trigger = i % 4;
        p.trigger = trigger == 0
            ? QStringLiteral("Gripper")
            : (trigger == 1 ? QStringLiteral("SuctionCup") : QStringLiteral("None"));
        p.triggerValue = trigger == 0 ? (i % 8 ? QStringLiteral("On") : QStringLiteral("Off"))
                                      : (trigger == 1 ? QStringLiteral("Blow") : QString());
        if (i % 10 == 9)
            oddRow(p, (i / 10) % 8);
        else if (i % 6 == 0) {
            p.accessory = QStringLiteral("Slider");
            p.accessoryValues
                = QStringList { QString(), QString::number(i % 40), QString::number(i * 3) };
        } else if (i % 6 == 3) {
            p.accessory = QStringLiteral("Conveyor");
            p.accessoryValues = QStringList { i % 12 == 3 ? QStringLiteral("Absolute")
                                                          : QStringLiteral("Relative"),
                QString::number(-i), QString::number(100 + i) };
        } else {
            p.accessory = QStringLiteral("None");
            p.accessoryValues = QStringList { QString(), QString(), QString() };
        }
        QStringList fields = PointFile::pointLine(p).split(QLatin1Char(','));
        // 2.6 s as older writers stored a pause: in milliseconds.
        if (i % 13 == 0)
            fields[9] = QStringLiteral("2600.00");
        text += fields.join(QLatin1Char(',')).toUtf8() + '\n';
    }
    return text;
}
}

class TestPointFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void writtenTextOfASmallTable();
    void numberFormsTheReaderTakes_data();
    void numberFormsTheReaderTakes();
    void readerChecksHeaders_data();
    void readerChecksHeaders();
    void pauseOfTwoHundredSecondsReadsAsMilliseconds_data();
    void pauseOfTwoHundredSecondsReadsAsMilliseconds();
    void pauseTextReadsBackAsTheSamePause_data();
    void pauseTextReadsBackAsTheSamePause();
    void savedPauseOpensAsSaved_data();
    void savedPauseOpensAsSaved();
    void badInputLoadsWhatItCan_data();
    void badInputLoadsWhatItCan();
    void hundredThousandLinesLoadTheGoodOnes();
    void openSetsTheCurrentFileAndRecordsAStep();
    void refusedFilesLeaveThePageAsItWas_data();
    void refusedFilesLeaveThePageAsItWas();
    void saveAsNamesTheFile_data();
    void saveAsNamesTheFile();
    void saveSwapsOnlyATrailingGcode();
    void failedWritesAreReported();
    void pastedTextKeepsEveryRow_data();
    void pastedTextKeepsEveryRow();
    void writerKeepsEveryFieldOnItsLine();
    void unreadableLinesAreSkippedAndCounted();
    void valuesTheTableChangesAreSaidAndTheFileKept_data();
    void valuesTheTableChangesAreSaidAndTheFileKept();
    void exportBesideAChangedFileLeavesItToSaveAs();
    void changeNoticeFitsItsBox_data();
    void changeNoticeFitsItsBox();
    void changeNoticeShowsTheFileTextsAsTheyStand();
    void manyRowsKeepTheirOrder();
    void hiddenPageBuildsRowWidgetsOnceShown();
    void shownPagePlacesItsRowWidgetsOnce();
    void scrolledRowsKeepWhatTheirWidgetsHeld();
    void undoAndRedoFollowTheHistory();
    void firstChangeCannotBeUndone();
    void missingDataFolderStopsUndoWithoutHarm();
    void snapshotBeyondTheReadersLimitKeepsThePlace();
    void exampleLoadsWithoutFileOrStep();

private:
    std::unique_ptr<TeachBench> m_bench;
    WndTeach* page() const { return m_bench->page(); }
    QTableWidget* table() const { return m_bench->page()->form()->tableWidget; }
    QToolButton* undo() const { return m_bench->page()->form()->BtnUndo; }
    QToolButton* redo() const { return m_bench->page()->form()->BtnRedo; }
    void addRowAt(double px);
    QStringList column2() const;
    // A row as the table shows it: x, speed, pause, trigger and value, accessory and values.
    QString shownRow(int row) const;
};

void TestPointFiles::init()
{
    m_bench.reset(new TeachBench());
    QVERIFY(m_bench->setFamily(6));
}

void TestPointFiles::cleanup() { m_bench.reset(); }

void TestPointFiles::addRowAt(double px)
{
    m_bench->panel()->setValue(QStringLiteral("px"), QString::number(px));
    page()->OnBtnAdd();
}

QString TestPointFiles::shownRow(int row) const
{
    const TeachPoint p = m_bench->point(row);
    return QStringList({ m_bench->cell(row, 2), m_bench->cell(row, 8), m_bench->cell(row, 9),
                           p.trigger, p.triggerValue, p.accessory, p.accessoryValues.join('|') })
        .join(' ');
}

QStringList TestPointFiles::column2() const
{
    QStringList xs;
    for (int r = 0; r < m_bench->rows(); ++r)
        xs << m_bench->cell(r, 2);
    return xs;
}


// The forms of a number a file's value may take: a plain decimal with an optional sign, point
// and exponent, blanks around it; the accessory's values are whole numbers of up to nine digits.
void TestPointFiles::numberFormsTheReaderTakes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("whole"); // a move value of the accessory
    // As the accessory's edits hold it when it is a move value: the nearest whole number.
    QTest::addColumn<QString>("cell");
    QTest::newRow("digits") << "12" << true << 12.0 << true << "12";
    QTest::newRow("signed, blanks around") << " -12.5 \t" << true << -12.5 << false << "-13";
    QTest::newRow("plus sign") << "+3" << true << 3.0 << false << "3";
    QTest::newRow("point first") << ".5" << true << 0.5 << false << "1";
    QTest::newRow("point last") << "5." << true << 5.0 << false << "5";
    QTest::newRow("two decimals") << "10.00" << true << 10.0 << false << "10";
    QTest::newRow("negative, below a half") << "-0.40" << true << -0.4 << false << "0";
    QTest::newRow("exponent") << "1.5e-3" << true << 0.0015 << false << "0";
    QTest::newRow("exponent with a sign, capital") << "-2E+2" << true << -200.0 << false << "-200";
    QTest::newRow("the move's limit, with decimals")
        << "-2000.00" << true << -2000.0 << false << "-2000";
    QTest::newRow("a lone point") << "." << false << 0.0 << false << ".";
    QTest::newRow("a signed point") << "-." << false << 0.0 << false << "-.";
    QTest::newRow("a lone minus") << "-" << false << 0.0 << false << "-";
    QTest::newRow("exponent without digits") << "1e" << false << 0.0 << false << "1e";
    QTest::newRow("exponent alone") << "e5" << false << 0.0 << false << "e5";
    QTest::newRow("two points") << "1.2.3" << false << 0.0 << false << "1.2.3";
    QTest::newRow("blank inside") << "1 0" << false << 0.0 << false << "1 0";
    QTest::newRow("hexadecimal") << "0x10" << false << 0.0 << false << "0x10";
    QTest::newRow("infinity") << "inf" << false << 0.0 << false << "inf";
    QTest::newRow("beyond a double") << "1e999" << false << 0.0 << false << "1e999";
    QTest::newRow("other digits") << QString::fromUtf8("\u0661\u0662") << false << 0.0 << false
                                  << QString::fromUtf8("\u0661\u0662");
    QTest::newRow("empty") << "" << false << 0.0 << false << "";
    QTest::newRow("blanks") << "  " << false << 0.0 << false << "";
    QTest::newRow("just beyond the move's limit")
        << "2000.01" << true << 2000.01 << false << "2000.01";
    QTest::newRow("nine digits, negative")
        << "-123456789" << true << -123456789.0 << true << "-123456789";
    QTest::newRow("ten digits") << "1234567890" << true << 1234567890.0 << false << "1234567890";
}

void TestPointFiles::numberFormsTheReaderTakes()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QFETCH(double, value);
    QFETCH(bool, whole);
    QFETCH(QString, cell);
    double read = 0;
    QCOMPARE(TeachValues::number(text, &read), number);
    if (number)
        QCOMPARE(read, value);
    // Whole numbers within the move's range; the range itself is the file tests'.
    const bool inRange = number && qAbs(value) <= 2000;
    QCOMPARE(TeachValues::accessoryNumber(TeachValues::AccessoryField::Move, text),
        whole && inRange);
    if (whole && !inRange)
        QVERIFY(!TeachValues::accessoryText(TeachValues::AccessoryField::Move, text));
    // A file may hold any number in range there; the edits take it as a whole number, and
    // leave what is no move value for the reader to refuse.
    QCOMPARE(TeachValues::accessoryFileText(TeachValues::AccessoryField::Move, text),
        inRange || text.trimmed().isEmpty());
    QCOMPARE(TeachValues::accessoryCellText(TeachValues::AccessoryField::Move, text), cell);
}

void TestPointFiles::writtenTextOfASmallTable()
{
    addRowAt(12.5);
    addRowAt(-3);
    m_bench->type(0, 1, QStringLiteral("  pick  "));
    qobject_cast<QComboBox*>(table()->cellWidget(0, 10))->setCurrentText("Gripper");
    qobject_cast<QComboBox*>(table()->cellWidget(1, 12))->setCurrentText("Conveyor");
    m_bench->type(1, 9, QStringLiteral("2"));
    const QString path = m_bench->app().dataPath(QStringLiteral("small.pmt"));
    QVERIFY(page()->writePointFile(path));
    QCOMPARE(m_bench->app().readFile(QStringLiteral("data/small.pmt")),
        Header
            + "0, pick,12.50,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,Gripper,On,None,||,0\n"
              "0, ,-3.00,0.00,0.00,0.00,0.00,0.00,2000.00,2.00,None,,Conveyor,Relative||,0\n");

    // Read back: the same rows, the name trimmed.
    QVERIFY(page()->readPointFile(path));
    QCOMPARE(m_bench->saved(), m_bench->app().readFile(QStringLiteral("data/small.pmt")));
    QCOMPARE(m_bench->point(0).name, QStringLiteral("pick"));
}

void TestPointFiles::readerChecksHeaders_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("xs");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<QString>("message");
    const QByteArray a = TeachBench::line("a", 1) + '\n';
    const QByteArray b = TeachBench::line("b", 2) + '\n';
    const QStringList read = { "1.0", "2.0" };
    const QStringList kept = { "42.0" }; // the table before the file was opened
    QTest::newRow("accepted") << Header + a + b << true << read << 0 << "";
    QTest::newRow("no header") << a + b << true << read << 0 << "";
    QTest::newRow("version 1") << "machine:Kelvary,version:1\n" + a + b << true << read << 0 << "";
    QTest::newRow("other machine")
        << "machine:Q6,version:2.0\n" + a << false << kept << 0 << "device is not compatible";
    QTest::newRow("machine case differs")
        << "machine:kelvary,version:2.0\n" + a << false << kept << 0 << "device is not compatible";
    QTest::newRow("version 0.5") << "machine:Kelvary,version:0.5\n" + a << false << kept << 0
                                 << "version is not compatible";
    QTest::newRow("version not a number")
        << "machine:Kelvary,version:new\n" + a << false << kept << 0 << "version is not compatible";
    // Two fields that are no header are a line that cannot be read: skipped, the rest kept.
    QTest::newRow("extra colon") << "machine:Kelvary:x,version:2.0\n" + a + b << true << read << 1
                                 << "";
    QTest::newRow("no colon") << "Kelvary,version:2.0\n" + a + b << true << read << 1 << "";
    QTest::newRow("version extra colon")
        << "machine:Kelvary,version:2:0\n" + a + b << true << read << 1 << "";
    // A refused header anywhere refuses the whole file: the rows before it do not replace
    // the table.
    QTest::newRow("header on a later line")
        << a + "machine:Q6,version:2.0\n" + b << false << kept << 0 << "device is not compatible";
    QTest::newRow("14 and 16 fields skipped") << Header + "0, x,1,2,3,4,5,6,7,8,None,,None,0\n" + a
            + "0, y,1,2,3,4,5,6,7,8,None,,None,||,0,9\n"
            + b << true << read << 2 << "";
    QTest::newRow("blank lines are no loss")
        << Header + "\n  \n" + a + b << true << read << 0 << "";
}

void TestPointFiles::readerChecksHeaders()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(QStringList, xs);
    QFETCH(int, skipped);
    QFETCH(QString, message);
    addRowAt(42);
    const QString path = m_bench->writeData(QStringLiteral("in.pmt"), text);
    ModalAnswerer answerer;
    if (!message.isEmpty())
        answerer.clickButton(QStringLiteral("btnClose"));
    WndTeach::Opening opening;
    opening.skipped = -1;
    QCOMPARE(page()->readPointFile(path, &opening), ok);
    QCOMPARE(column2(), xs);
    QCOMPARE(opening.skipped, ok ? skipped : 0);
    QCOMPARE(answerer.seen().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(answerer.last().text, message);
    QCOMPARE(page()->currentFilePath(), QString());
}

void TestPointFiles::pauseOfTwoHundredSecondsReadsAsMilliseconds_data()
{
    QTest::addColumn<QByteArray>("pause");
    QTest::addColumn<float>("seconds");
    QTest::addColumn<QString>("shown");
    QTest::newRow("199 s") << QByteArray("199.00") << 199.0f << "199";
    QTest::newRow("250 s") << QByteArray("250.00") << 0.0f << "0";
    QTest::newRow("2600 ms") << QByteArray("2600") << 3.0f << "3";
}

void TestPointFiles::pauseOfTwoHundredSecondsReadsAsMilliseconds()
{
    QFETCH(QByteArray, pause);
    QFETCH(float, seconds);
    QFETCH(QString, shown);
    const QByteArray line
        = "0, p,0.00,0.00,0.00,0.00,0.00,0.00,2000.00," + pause + ",None,,None,||,0\n";
    QCOMPARE(PointFile::parsePoint(QString::fromUtf8(line).trimmed().split(',')).values[7],
        float(PointFile::pauseSeconds(pause.toDouble())));
    QVERIFY(page()->readPointFile(m_bench->writeData(QStringLiteral("p.pmt"), Header + line)));
    QCOMPARE(m_bench->cell(0, 9), shown);
    QCOMPARE(m_bench->point(0).values[7], seconds);
}

// The writer's pause against the reader's rule that 200 and more is milliseconds: whole
// milliseconds from 200 s on, in double precision up to the cell's limit.
void TestPointFiles::pauseTextReadsBackAsTheSamePause_data()
{
    QTest::addColumn<float>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("199.999 s, which two decimals would round to 200")
        << 199.999f << "199999.00";
    QTest::newRow("200 s") << 200.0f << "200000.00";
    QTest::newRow("1234.56 s") << 1234.56f << "1234560.00";
    // The float nearest to 19999.999 is 19999.998046875: its nearest millisecond.
    QTest::newRow("19999.999 s, beyond a float's whole milliseconds")
        << 19999.999f << "19999998.00";
    QTest::newRow("20000 s, the cell's limit") << 20000.0f << "20000000.00";
}

void TestPointFiles::pauseTextReadsBackAsTheSamePause()
{
    QFETCH(float, seconds);
    QFETCH(QString, text);
    TeachPoint p;
    p.values[7] = seconds;
    p.accessory = QStringLiteral("None");
    p.accessoryValues = QStringList { QString(), QString(), QString() };
    const QString line = PointFile::pointLine(p);
    QCOMPARE(line.split(QLatin1Char(',')).value(9), text);
    QVector<TeachPoint> read;
    const PointFile::Reading reading = PointFile::read(QString::fromUtf8(Header) + line + '\n',
        QStringLiteral("Kelvary"), [&read](const QStringList&, TeachPoint& point, int) {
            read << point;
            return PointFile::Take::Taken;
        });
    QCOMPARE(reading.unreadable, 0);
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().values[7], seconds);
}

// A pause typed into the cell, saved, opened again and saved in place: the same pause in the
// cell and in the line the player, export and download send, no notice, the same bytes.
void TestPointFiles::savedPauseOpensAsSaved_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QByteArray>("written"); // the pause field in the file
    QTest::addColumn<QString>("line"); // the pause line sent for the row
    // 0 and 199 s: the boundary below which the file holds seconds.
    QTest::newRow("0 s") << "0" << "0" << QByteArray("0.00") << QString();
    QTest::newRow("199 s") << "199" << "199" << QByteArray("199.00") << "G4 P199";
    QTest::newRow("200 s") << "200" << "200" << QByteArray("200000.00") << "G4 P200";
    QTest::newRow("250 s") << "250" << "250" << QByteArray("250000.00") << "G4 P250";
    QTest::newRow("1000 s") << "1000" << "1000" << QByteArray("1000000.00") << "G4 P1000";
    QTest::newRow("5000 s") << "5000" << "5000" << QByteArray("5000000.00") << "G4 P5000";
    QTest::newRow("20000 s, the cell's limit")
        << "20000" << "20000" << QByteArray("20000000.00") << "G4 P20000";
    QTest::newRow("typed with decimals: the whole seconds the cell keeps")
        << "1234.56" << "1235" << QByteArray("1235000.00") << "G4 P1235";
}

void TestPointFiles::savedPauseOpensAsSaved()
{
    QFETCH(QString, typed);
    QFETCH(QString, cell);
    QFETCH(QByteArray, written);
    QFETCH(QString, line);
    addRowAt(1);
    m_bench->type(0, 9, typed);
    QCOMPARE(m_bench->cell(0, 9), cell);
    QCOMPARE(TeachGcode::pauseLine(m_bench->point(0).values[7]), line);

    const QString path = m_bench->app().dataPath(QStringLiteral("pause.pmt"));
    ModalAnswerer answerer;
    answerer.chooseFile(path);
    page()->OnBtnSaveAs();
    const QByteArray bytes = Header + "0, ,1.00,0.00,0.00,0.00,0.00,0.00,2000.00," + written
        + ",None,,None,||,0\n";
    QCOMPARE(m_bench->app().readFile(QStringLiteral("data/pause.pmt")), bytes);

    page()->OnBtnNew();
    answerer.chooseFile(path);
    page()->OnBtnOpen();
    QVERIFY(answerer.allAnswered());
    QVERIFY2(answerer.unexpected().isEmpty(),
        qPrintable("the file the page saved opened with: " + answerer.last().text));
    QCOMPARE(m_bench->cell(0, 9), cell);
    QCOMPARE(page()->currentFilePath(), path);
    // What a run, an export or a download sends for the row: sendStep's own line of it.
    QCOMPARE(TeachGcode::pauseLine(m_bench->point(0).values[7]), line);

    page()->OnBtnSave();
    QCOMPARE(answerer.seen().size(), 2); // the two file dialogs, nothing more
    QCOMPARE(m_bench->app().readFile(QStringLiteral("data/pause.pmt")), bytes);
}

void TestPointFiles::badInputLoadsWhatItCan_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("xs");
    const QByteArray a = TeachBench::line("a", 1) + '\n';
    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("crlf") << "machine:Kelvary,version:2.0\r\n" + TeachBench::line("a", 1) + "\r\n"
                          << QStringList({ "1.0" });
    QTest::newRow("no line end after the last row")
        << Header + a + TeachBench::line("b", 2) << QStringList({ "1.0", "2.0" });
    QTest::newRow("quotes") << Header + "0, \"a\",\"7\",0,0,0,0,0,2000,0,None,,None,||,0\n" + a
                            << QStringList({ "1.0" });
    QTest::newRow("extra commas") << Header + "0, a,b,1,0,0,0,0,0,2000,0,None,,None,||,0\n" + a
                                  << QStringList({ "1.0" });
    QTest::newRow("huge and odd numbers")
        << Header + "99999999999, h,1e400,-1e400,nan,inf,12abc,0,1e30,1e30,None,,None,||,x\n" + a
        << QStringList({ "1.0" });
}

void TestPointFiles::badInputLoadsWhatItCan()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, xs);
    const QString path = m_bench->writeData(QStringLiteral("bad.pmt"), text);
    ModalAnswerer answerer;
    QVERIFY(page()->readPointFile(path));
    QCOMPARE(column2(), xs);
    QVERIFY(answerer.seen().isEmpty());
    // Whatever loaded saves as lines of fifteen fields, and the file read is left alone.
    for (const QByteArray& line : m_bench->saved().split('\n').mid(1)) {
        if (!line.isEmpty())
            QCOMPARE(line.count(','), 14);
    }
    QCOMPARE(m_bench->app().readFile(QStringLiteral("data/bad.pmt")), text);
}

void TestPointFiles::hundredThousandLinesLoadTheGoodOnes()
{
    QByteArray text = Header;
    text.reserve(3 * 1000 * 1000);
    for (int i = 0; i < 100000; ++i) {
        if (i % 20000 == 0)
            text += TeachBench::line(QStringLiteral("p%1").arg(i), i / 1000) + '\n';
        else
            text += "junk,line,with,too,few,fields\n";
    }
    QVERIFY(page()->readPointFile(m_bench->writeData(QStringLiteral("big.pmt"), text)));
    QCOMPARE(column2(), QStringList({ "0.0", "20.0", "40.0", "60.0", "80.0" }));
}

void TestPointFiles::openSetsTheCurrentFileAndRecordsAStep()
{
    const QString path
        = m_bench->writeData(QStringLiteral("open.pmt"), Header + TeachBench::line("a", 4) + '\n');
    ModalAnswerer answerer;
    answerer.chooseFile(path);
    page()->OnBtnOpen();
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    QCOMPARE(page()->currentFilePath(), path);
    QCOMPARE(column2(), QStringList({ "4.0" }));
    QCOMPARE(page()->snapshotPosition(), 1);

    // A refused file leaves the table, the current file and the history as they were.
    const QString other = m_bench->writeData(
        QStringLiteral("other.pmt"), "machine:Q6,version:2.0\n" + TeachBench::line("b", 5));
    answerer.chooseFile(other).clickButton(QStringLiteral("btnClose"));
    page()->OnBtnOpen();
    QCOMPARE(page()->currentFilePath(), path);
    QCOMPARE(column2(), QStringList({ "4.0" }));
    QCOMPARE(page()->snapshotPosition(), 1);
}

void TestPointFiles::refusedFilesLeaveThePageAsItWas_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text"); // written as it is, unless the name says otherwise
    QTest::addColumn<QString>("message");
    const QByteArray a = TeachBench::line("a", 7) + '\n';
    const QString notOpened = QStringLiteral("It was not opened.");
    QTest::newRow("truncated") << "truncated.pmt" << Header + a + a.left(30)
                               << "The file ends in the middle of a line: it may be cut short. "
            + notOpened;
    QByteArray binary = Header + a;
    for (int i = 0; i < 4096; ++i)
        binary.append(char(i % 256));
    QTest::newRow("binary") << "binary.pmt" << binary
                            << "The file is not a point file: it is not UTF-8 text. " + notOpened;
    QTest::newRow("not utf-8") << "latin1.pmt"
                               << Header + "0, caf\xe9,5,0,0,0,0,0,2000,0,None,,None,||,0\n"
                               << "The file is not a point file: it is not UTF-8 text. "
            + notOpened;
    // Whole lines before it, but its last character cut in the middle: the file is not whole.
    QTest::newRow("UTF-8 cut at the end") << "cut.pmt" << Header + a + "\xe4\xbd"
                                          << "The file is not a point file: it is not UTF-8 text. "
            + notOpened;
    QTest::newRow("one 1 MB line") << "long.pmt" << QByteArray(1024 * 1024, 'x') + '\n'
                                   << "The file holds no line of a point file. " + notOpened;
    QTest::newRow("100 MB") << "huge.pmt" << QByteArray("<100 MB>")
                            << "The file is larger than 8 MB, the most a point file may be. "
            + notOpened;
    QTest::newRow("more points than the table takes")
        << "many.pmt" << QByteArray("<50001 points>")
        << "The file holds more than 50000 points, the most the table takes. " + notOpened;
    // The file dialog hands over no folder; the reader is given one straight.
    QTest::newRow("a folder") << "folder.pmt" << QByteArray("<folder>")
                              << "The file could not be opened.";
    QTest::newRow("no read permission")
        << "locked.pmt" << QByteArray("<locked>") << "The file could not be opened.";
    // A kernel attribute tells a size of a page but reads a few bytes: the read stops short.
    QTest::newRow("read stops short of the size")
        << "/sys/kernel/uevent_seqnum" << QByteArray("<short read>")
        << "The file could not be opened.";
    QTest::newRow("other machine") << "q6.pmt"
                                   << "machine:Q6,version:2.0\n" + a << "device is not compatible";
}

void TestPointFiles::refusedFilesLeaveThePageAsItWas()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    // A program opened from a file and changed since.
    const QString good
        = m_bench->writeData(QStringLiteral("good.pmt"), Header + TeachBench::line("g", 1) + '\n');
    ModalAnswerer answerer;
    answerer.chooseFile(good);
    page()->OnBtnOpen();
    addRowAt(2);
    const int steps = page()->snapshotPosition();

    QString path = m_bench->app().dataPath(name);
    if (text == "<short read>") {
        path = name;
        QFile attribute(path);
        if (!attribute.open(QIODevice::ReadOnly) || attribute.size() <= attribute.readAll().size())
            QSKIP("no kernel attribute here that reads short of its size");
    } else if (text == "<folder>") {
        QVERIFY(QDir().mkpath(path));
    } else if (text == "<locked>") {
        if (::geteuid() == 0)
            QSKIP("root reads a file without read permission");
        m_bench->writeData(name, Header + TeachBench::line("l", 9) + '\n');
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    } else if (text == "<100 MB>") {
        // Lines a point file could hold, so that only the size refuses it.
        QFile big(path);
        QVERIFY(big.open(QIODevice::WriteOnly));
        const QByteArray block = (TeachBench::line("p", 1) + '\n').repeated(16 * 1024);
        while (big.size() < 100 * 1024 * 1024)
            QVERIFY(big.write(block) == block.size());
    } else if (text == "<50001 points>") {
        m_bench->writeData(name, Header + (TeachBench::line("p", 1) + '\n').repeated(50001));
    } else {
        m_bench->writeData(name, text);
    }
    const QByteArray before
        = QFileInfo(path).isFile() && text.size() < 1024 * 1024 * 2 && text != "<short read>"
        ? m_bench->app().readFile(QStringLiteral("data/") + name)
        : QByteArray();
    if (text == "<folder>") {
        answerer.clickButton(QStringLiteral("btnClose"));
        QVERIFY(!page()->readPointFile(path));
    } else {
        answerer.chooseFile(path).clickButton(QStringLiteral("btnClose"));
        page()->OnBtnOpen();
    }
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    QCOMPARE(answerer.last().text, message);
    QCOMPARE(column2(), QStringList({ "1.0", "2.0" }));
    QCOMPARE(page()->currentFilePath(), good);
    QCOMPARE(page()->snapshotPosition(), steps);

    // Save writes where it wrote before; the refused file is left as it was.
    page()->OnBtnSave();
    QVERIFY(answerer.allAnswered());
    QCOMPARE(m_bench->app().readFile(QStringLiteral("data/good.pmt")), m_bench->saved());
    QCOMPARE(m_bench->app().readFile(QStringLiteral("data/good.pmt")).count('\n'), 3);
    if (!before.isEmpty())
        QCOMPARE(m_bench->app().readFile(QStringLiteral("data/") + name), before);
}

void TestPointFiles::saveAsNamesTheFile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "prog"
                                  << "prog.pmt";
    QTest::newRow("extension") << "prog.pmt"
                               << "prog.pmt";
    QTest::newRow("other extension") << "prog.txt"
                                     << "prog.txt.pmt";
    QTest::newRow("extension in a folder name") << "set.pmt.d/prog"
                                                << "set.pmt.d/prog";
}

void TestPointFiles::saveAsNamesTheFile()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QVERIFY(QDir().mkpath(m_bench->app().dataPath(QStringLiteral("set.pmt.d"))));
    addRowAt(1);
    ModalAnswerer answerer;
    answerer.chooseFile(m_bench->app().dataPath(typed));
    page()->OnBtnSave(); // no current file yet: Save As
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    const QString path = m_bench->app().dataPath(written);
    QCOMPARE(page()->currentFilePath(), path);
    QCOMPARE(m_bench->app().readFile(QStringLiteral("data/") + written), m_bench->saved());

    // Save writes the current file again without asking.
    addRowAt(2);
    page()->OnBtnSave();
    QVERIFY(answerer.seen().size() == 1);
    QCOMPARE(m_bench->app().readFile(QStringLiteral("data/") + written).count('\n'), 3);
}

void TestPointFiles::saveSwapsOnlyATrailingGcode()
{
    addRowAt(1);
    ModalAnswerer answerer;
    answerer.chooseFile(m_bench->app().dataPath(QStringLiteral("prog.gcode")));
    page()->OnBtnSaveAs();
    // A ".gcode" name still holds no ".pmt": written as prog.gcode.pmt.
    const QString written = m_bench->app().dataPath("prog.gcode.pmt");
    QCOMPARE(page()->currentFilePath(), written);
    // Save keeps that file: only a trailing ".gcode" would be swapped for ".pmt".
    addRowAt(2);
    page()->OnBtnSave();
    QCOMPARE(page()->currentFilePath(), written);
    QCOMPARE(m_bench->app().readFile(QStringLiteral("data/prog.gcode.pmt")).count('\n'), 3);
    QVERIFY(!QFile::exists(m_bench->app().dataPath("prog.pmt.pmt")));
}

void TestPointFiles::failedWritesAreReported()
{
    addRowAt(1);
    // Save to the opened file after its folder went away: reported, the name kept.
    QVERIFY(QDir().mkpath(m_bench->app().dataPath(QStringLiteral("gone"))));
    const QString path = m_bench->app().dataPath(QStringLiteral("gone/prog.pmt"));
    ModalAnswerer answerer;
    answerer.chooseFile(path);
    page()->OnBtnSaveAs();
    QCOMPARE(page()->currentFilePath(), path);
    QVERIFY(QDir(m_bench->app().dataPath(QStringLiteral("gone"))).removeRecursively());
    answerer.clickButton(QStringLiteral("btnClose"));
    page()->OnBtnSave();
    QCOMPARE(answerer.last().text,
        "The point file could not be written.\n" + path + ": No such file or directory");
    QCOMPARE(page()->currentFilePath(), path);

    // Save As into a file that cannot be replaced keeps the old current file and the old text.
    const QString kept = m_bench->writeData(QStringLiteral("kept.pmt"), "old text\n");
    g_MachineRegistry.setCurrentName(QStringLiteral("NoSuchArm"));
    answerer.chooseFile(kept).clickButton(QStringLiteral("Yes")).clickButton("btnClose");
    page()->OnBtnSaveAs();
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    QCOMPARE(answerer.last().text, QStringLiteral("The point file could not be written."));
    QCOMPARE(page()->currentFilePath(), path);
    QCOMPARE(m_bench->app().readFile(QStringLiteral("data/kept.pmt")), QByteArray("old text\n"));
    g_MachineRegistry.setCurrentName(QStringLiteral("Kelvary"));
}

void TestPointFiles::pastedTextKeepsEveryRow_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("comma") << "left,front"
                           << "leftfront";
    QTest::newRow("line feed") << "pick\nplace"
                               << "pick place";
    QTest::newRow("carriage return and line feed") << "pick\r\nplace"
                                                   << "pick place";
    QTest::newRow("line separator and tab") << QString::fromUtf8("a\xe2\x80\xa8"
                                                                 "b\tc")
                                            << "a b c";
    QTest::newRow("both") << "x,\ny"
                          << "x y";
}

void TestPointFiles::pastedTextKeepsEveryRow()
{
    // Pasted into the name cell's editor and committed as a user does it.
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    addRowAt(1);
    addRowAt(2);
    addRowAt(3);
    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));
    table()->setCurrentCell(0, 1);
    table()->editItem(table()->item(0, 1));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QApplication::clipboard()->setText(pasted);
    QTest::keySequence(editor, QKeySequence::Paste);
    QCOMPARE(editor->text(), pasted);
    QTest::keyClick(editor, Qt::Key_Return); // the view commits from its event loop
    QTRY_COMPARE(m_bench->cell(0, 1), shown);

    // Saved, opened again, undone and redone: every row is there, in order.
    const QString path = m_bench->app().dataPath(QStringLiteral("pasted.pmt"));
    QVERIFY(page()->writePointFile(path));
    QCOMPARE(m_bench->app().readFile(QStringLiteral("data/pasted.pmt")).count('\n'), 4);
    ModalAnswerer answerer;
    answerer.chooseFile(path);
    page()->OnBtnOpen();
    QVERIFY2(answerer.allAnswered() && answerer.unexpected().isEmpty(),
        "opening the saved file said something");
    QCOMPARE(column2(), QStringList({ "1.0", "2.0", "3.0" }));
    QCOMPARE(m_bench->cell(0, 1), shown);
    addRowAt(4);
    page()->OnBtnUndo();
    QCOMPARE(column2(), QStringList({ "1.0", "2.0", "3.0" }));
    page()->OnBtnRedo();
    QCOMPARE(column2(), QStringList({ "1.0", "2.0", "3.0", "4.0" }));
    QCOMPARE(m_bench->cell(0, 1), shown);
}

void TestPointFiles::writerKeepsEveryFieldOnItsLine()
{
    // Whatever a point holds (a cell set by the program, a record from elsewhere), its line
    // has fifteen fields and no line break, and reads back cleaned.
    TeachPoint p;
    p.name = QStringLiteral("a,b\r\nc");
    p.trigger = QStringLiteral("Grip\nper");
    p.triggerValue = QStringLiteral("1,5\x0b");
    p.accessory = QStringLiteral("Slider");
    p.accessoryValues
        = QStringList { QStringLiteral("x|y"), QStringLiteral("5\r"), QStringLiteral("7") };
    const QString line = PointFile::pointLine(p);
    QCOMPARE(line.count(QLatin1Char(',')), 14);
    QVERIFY(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
    const TeachPoint back = PointFile::parsePoint(line.split(QLatin1Char(',')));
    QCOMPARE(back.name, QStringLiteral("ab c"));
    QCOMPARE(back.trigger, QStringLiteral("Grip per"));
    QCOMPARE(back.triggerValue, QStringLiteral("15 "));
    QCOMPARE(back.accessoryValues,
        QStringList({ QStringLiteral("xy"), QStringLiteral("5"), QStringLiteral("7") }));
}

void TestPointFiles::unreadableLinesAreSkippedAndCounted()
{
    // A file that an older writer broke with a name holding a line feed: the two pieces of
    // that line are skipped, every other row loads, and Open says how many lines it left out.
    const QByteArray text = Header + TeachBench::line("first", 1) + '\n'
        + "0, pick\nplace,2.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,None,||,0\n"
        + TeachBench::line("third", 3) + '\n' + TeachBench::line("fourth", 4) + '\n';
    const QString path = m_bench->writeData(QStringLiteral("broken.pmt"), text);
    ModalAnswerer answerer;
    answerer.chooseFile(path).clickButton(QStringLiteral("btnClose"));
    page()->OnBtnOpen();
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    QCOMPARE(answerer.last().text,
        QStringLiteral("Lines of the file that could not be read and were skipped: 2\n"
                       "The file keeps them: Save asks for a file name."));
    QCOMPARE(column2(), QStringList({ "1.0", "3.0", "4.0" }));
    // Nothing is written over the lines the page could not read: Save asks for a name.
    QCOMPARE(page()->currentFilePath(), QString());
    const QString copy = m_bench->app().dataPath(QStringLiteral("mended.pmt"));
    answerer.chooseFile(copy);
    page()->OnBtnSave();
    QVERIFY(answerer.allAnswered());
    QCOMPARE(page()->currentFilePath(), copy);
    QCOMPARE(m_bench->app().readFile(QStringLiteral("data/broken.pmt")), text);
}

// A file holding values the table's cells cannot hold as written opens with the rounding that
// the cells do, says which lines and values changed, and is kept: Save asks for a file name, so
// the rounded values never replace the file's own. A file the cells hold as written opens
// silently and saves in place.
void TestPointFiles::valuesTheTableChangesAreSaidAndTheFileKept_data()
{
    QTest::addColumn<QByteArray>("rows"); // the lines after the header (line 1)
    QTest::addColumn<QString>("notice"); // empty: the file opens without a word
    QTest::addColumn<QStringList>("shown");
    auto row = [](const char* name, const char* x, const char* speed, const char* pause,
                   const char* trigger, const char* accessory) {
        return QByteArray("0, ") + name + ',' + x + ",0.00,0.00,0.00,0.00,0.00," + speed + ','
            + pause + ',' + trigger + ',' + accessory + ",0\n";
    };
    const QString keeps = QStringLiteral("\nThe file keeps its values: Save asks for a file name.");
    const QString changed = QStringLiteral("Lines whose values the table shows changed: ");

    QTest::newRow("conveyor move with decimals")
        << row("c", "1.00", "2000.00", "0.00", "None,", "Conveyor,Absolute|0.40|0.01")
        << changed + "1 (move value, move speed). Line 2: move value 0.40 shown as 0." + keeps
        << QStringList({ "1.0 2000.0 0 None  Conveyor Absolute|0|0" });
    QTest::newRow("slider move with decimals")
        << row("s", "1.00", "2000.00", "0.00", "None,", "Slider,|-12.50|250.00")
        << changed + "1 (move value). Line 2: move value -12.50 shown as -13." + keeps
        << QStringList({ "1.0 2000.0 0 None  Slider |-13|250" });
    QTest::newRow("pauses with decimals")
        << row("a", "1.00", "2000.00", "1.00", "None,", "None,||")
            + row("b", "2.00", "2000.00", "1.50", "None,", "None,||")
            + row("c", "3.00", "2000.00", "0.50", "None,", "None,||")
        << changed + "2 (pause). Line 3: pause 1.50 s shown as 2 s." + keeps
        << QStringList({ "1.0 2000.0 1 None  None ||", "2.0 2000.0 2 None  None ||",
               "3.0 2000.0 1 None  None ||" });
    QTest::newRow("pause in milliseconds between seconds")
        << row("m", "1.00", "2000.00", "2600", "None,", "None,||")
        << changed + "1 (pause). Line 2: pause 2600 ms shown as 3 s." + keeps
        << QStringList({ "1.0 2000.0 3 None  None ||" });
    QTest::newRow("pause of 250 s, read as milliseconds")
        << row("m", "1.00", "2000.00", "250.00", "None,", "None,||")
        << changed + "1 (pause). Line 2: pause 250.00 ms shown as 0 s." + keeps
        << QStringList({ "1.0 2000.0 0 None  None ||" });
    QTest::newRow("axis, speed, a trigger and an accessory the page lacks")
        << row("x", "12.34", "2000.00", "0.00", "None,", "None,||")
            + row("v", "1.00", "150.25", "0.00", "None,", "None,||")
            + row("t", "2.00", "2000.00", "0.00", "Laser,7", "None,||")
            + row("b", "3.00", "2000.00", "0.00", "None,", "Belt,||")
        << changed + "4 (J1/X, speed, trigger, ...). Line 2: J1/X 12.34 shown as 12.3." + keeps
        << QStringList({ "12.3 2000.0 0 None  None ||", "1.0 150.3 0 None  None ||",
               "2.0 2000.0 0 None  None ||", "3.0 2000.0 0 None  None ||" });
    QTest::newRow("a line skipped and a line rounded")
        << row("a", "1.00", "2000.00", "0.00", "None,", "None,||")
            + "0, x,1,2,3,4,5,6,7,8,None,,None,0\n"
            + row("b", "2.00", "2000.00", "1.50", "None,", "None,||")
        << QStringLiteral("Lines of the file that could not be read and were skipped: 1\n")
            + changed + "1 (pause).\nThe file keeps them and its values: Save asks for a file name."
        << QStringList({ "1.0 2000.0 0 None  None ||", "2.0 2000.0 2 None  None ||" });
    // What the cells hold as written: whole accessory values and pauses, the default speed 0,
    // whole seconds written as milliseconds, numbers with trailing zeros.
    QTest::newRow("whole values open silently and save in place")
        << row("w", "1.50", "0.00", "3000", "Gripper,On", "Conveyor,Absolute|10.00|500")
            + row("v", "-2.00", "150.00", "2.00", "None,", "Slider,|+5|0")
        << QString()
        << QStringList({ "1.5 2000.0 3 Gripper On Conveyor Absolute|10|500",
               "-2.0 150.0 2 None  Slider |5|0" });
}

void TestPointFiles::valuesTheTableChangesAreSaidAndTheFileKept()
{
    QFETCH(QByteArray, rows);
    QFETCH(QString, notice);
    QFETCH(QStringList, shown);
    const QByteArray text = Header + rows;
    const QString path = m_bench->writeData(QStringLiteral("prog.pmt"), text);
    ModalAnswerer answerer;
    answerer.chooseFile(path);
    if (!notice.isEmpty())
        answerer.clickButton(QStringLiteral("btnClose"));
    page()->OnBtnOpen();
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    if (notice.isEmpty()) {
        QVERIFY2(answerer.unexpected().isEmpty(),
            qPrintable("a file the cells hold opened with: " + answerer.last().text));
    } else {
        QVERIFY2(answerer.seen().size() == 2, "no notice of the values the table changed");
        QCOMPARE(answerer.last().text, notice);
    }
    QStringList rowsShown;
    for (int r = 0; r < m_bench->rows(); ++r)
        rowsShown << shownRow(r);
    QCOMPARE(rowsShown, shown);

    const QString copy = m_bench->app().dataPath(QStringLiteral("copy.pmt"));
    const int seenBefore = answerer.seen().size();
    if (notice.isEmpty()) {
        // Saved in place, without a question.
        QCOMPARE(page()->currentFilePath(), path);
        page()->OnBtnSave();
        QCOMPARE(answerer.seen().size(), seenBefore);
        QCOMPARE(m_bench->app().readFile(QStringLiteral("data/prog.pmt")), m_bench->saved());
        return;
    }
    // Save asks for a name; the file opened keeps every byte.
    QCOMPARE(page()->currentFilePath(), QString());
    answerer.chooseFile(copy);
    page()->OnBtnSave();
    QVERIFY2(answerer.allAnswered() && answerer.unexpected().isEmpty(),
        "Save wrote without asking for a file name");
    QCOMPARE(answerer.seen().value(seenBefore).className, QStringLiteral("QFileDialog"));
    QCOMPARE(m_bench->app().readFile(QStringLiteral("data/prog.pmt")), text);
    QCOMPARE(page()->currentFilePath(), copy);
    QCOMPARE(m_bench->app().readFile(QStringLiteral("data/copy.pmt")), m_bench->saved());
}

void TestPointFiles::exportBesideAChangedFileLeavesItToSaveAs()
{
    // An export names the point file beside its G-code file, here the one opened: Save still
    // asks for a name rather than write the rounded values over it.
    const QByteArray text
        = Header + "0, p,1.00,0.00,0.00,0.00,0.00,0.00,2000.00,1.50,None,,None,||,0\n";
    const QString path = m_bench->writeData(QStringLiteral("prog.pmt"), text);
    ModalAnswerer answerer;
    answerer.chooseFile(path).clickButton(QStringLiteral("btnClose"));
    page()->OnBtnOpen();
    answerer.chooseFile(m_bench->app().dataPath(QStringLiteral("prog.gcode")));
    page()->form()->BtnExportGCode->click();
    QVERIFY(m_bench->waitStopped());
    QVERIFY(answerer.allAnswered());
    QCOMPARE(page()->currentFilePath(), path);
    const QString copy = m_bench->app().dataPath(QStringLiteral("copy.pmt"));
    answerer.chooseFile(copy);
    page()->OnBtnSave();
    QVERIFY2(answerer.allAnswered() && answerer.unexpected().isEmpty(),
        "Save wrote over the opened file without asking");
    QCOMPARE(m_bench->app().readFile(QStringLiteral("data/prog.pmt")), text);
    QCOMPARE(page()->currentFilePath(), copy);
    // The name chosen is the file from now on: Save writes it again without asking.
    const int seen = answerer.seen().size();
    page()->OnBtnSave();
    QCOMPARE(answerer.seen().size(), seen);
}

void TestPointFiles::changeNoticeFitsItsBox_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QByteArray>("rows");
    // More kinds of change than the notice names and a long first change; with a line
    // skipped besides.
    const QByteArray changed = "0, a,-1799.99,0.00,0.00,0.00,0.00,-1799.99,150.25,19999.99,"
                               "Laser,7,Belt,||,0\n";
    const QByteArray skipped = "0, x,1,2,3,4,5,6,7,8,None,,None,0\n";
    const struct {
        const char* name;
        const char* catalogue;
        int language;
    } languages[] = { { "English", "", 1 }, { "Chinese", "zh_cn", 2 }, { "Korean", "ko", 3 },
        { "Japanese", "ja", 4 } };
    for (const auto& l : languages) {
        const QString catalogue = *l.catalogue
            ? QStringLiteral(":/res/translator/tool_%1.qm").arg(QLatin1String(l.catalogue))
            : QString();
        const QString family
            = l.language == 1 ? QStringLiteral("Liberation Sans") : cjkSansFamily(l.language);
        QTest::addRow("%s, changed", l.name) << catalogue << family << changed;
        QTest::addRow("%s, skipped and changed", l.name)
            << catalogue << family << skipped + changed;
    }
}

void TestPointFiles::changeNoticeFitsItsBox()
{
    // The longest notices of numbers alone, in the box's word-wrapped label at the window's
    // 9 points.
    QFETCH(QString, catalogue);
    QFETCH(QString, family);
    QFETCH(QByteArray, rows);
    QTranslator translator;
    if (!catalogue.isEmpty()) {
        QVERIFY(translator.load(catalogue));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    const QByteArray text = Header + rows;
    const QString path = m_bench->writeData(QStringLiteral("long.pmt"), text);
    ModalAnswerer answerer;
    QString misfit;
    answerer.setInspector([&misfit, &family](QWidget* dialog) {
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("labelText"));
        if (!label)
            return;
        label->setFont(QFont(family, 9));
        if (label->heightForWidth(label->width()) > label->height())
            misfit = QStringLiteral("%1 of %2 px: ")
                         .arg(label->heightForWidth(label->width()))
                         .arg(label->height())
                + label->text().replace(QLatin1Char('\n'), QLatin1String(" / "));
    });
    answerer.chooseFile(path).clickButton(QStringLiteral("btnClose"));
    page()->OnBtnOpen();
    QCoreApplication::removeTranslator(&translator);
    QVERIFY(answerer.allAnswered());
    QVERIFY2(misfit.isEmpty(), qPrintable("cut in its box: " + misfit));
    if (!catalogue.isEmpty()) {
        for (const char* english : { "Lines", "file", "shown as" })
            QVERIFY2(!answerer.last().text.contains(QLatin1String(english)),
                qPrintable("untranslated: " + answerer.last().text));
    }
}

void TestPointFiles::changeNoticeShowsTheFileTextsAsTheyStand()
{
    // A trigger name holding markup is quoted by the notice, and must read as written.
    const QByteArray text = Header
        + "0, t,1.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,<b>Laser</b><img src=x>,7,None,||,0\n";
    const QString path = m_bench->writeData(QStringLiteral("markup.pmt"), text);
    ModalAnswerer answerer;
    QString read;
    answerer.setInspector([&read](QWidget* dialog) {
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("labelText"));
        if (!label)
            return;
        QTextDocument shown;
        const bool rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (rich)
            shown.setHtml(label->text());
        else
            shown.setPlainText(label->text());
        read = shown.toPlainText();
    });
    answerer.chooseFile(path).clickButton(QStringLiteral("btnClose"));
    page()->OnBtnOpen();
    QVERIFY(answerer.allAnswered());
    QVERIFY2(
        read.contains(QStringLiteral("Line 2: trigger <b>Laser</b><img src=x> shown as None.")),
        qPrintable(read));
}

void TestPointFiles::manyRowsKeepTheirOrder()
{
    // A few hundred rows of every form through Open, Paste, Undo and Redo: the table holds
    // what the page held before the rows went in through one pass.
    const QString path = m_bench->writeData(QStringLiteral("many.pmt"), variedProgram(300));
    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));
    ModalAnswerer answerer;
    // Its numbers have more decimals than the cells keep: the notice says so.
    answerer.chooseFile(path).clickButton(QStringLiteral("btnClose"));
    page()->OnBtnOpen();
    QVERIFY(answerer.allAnswered());
    QVERIFY2(answerer.last().text.startsWith(
                 QStringLiteral("Lines whose values the table shows changed: ")),
        qPrintable(answerer.last().text));
    // The last row is selected and in view, with its widgets shown.
    QTRY_VERIFY(table()->cellWidget(299, 12) && table()->cellWidget(299, 12)->isVisible());
    QFile expected(QStringLiteral(ROVANA_SOURCE_DIR "/tests/teach/fixtures/many-opened.pmt"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    const QByteArray opened = m_bench->saved();
    QCOMPARE(opened, expected.readAll());
    QCOMPARE(table()->currentRow(), 299);
    // Rows get their widgets once in view: scrolled through, they hold what they held before.
    for (int r = 0; r < m_bench->rows(); r += 10) {
        table()->scrollToItem(table()->item(r, 2));
        QTRY_VERIFY(table()->cellWidget(r, 0) && table()->cellWidget(r, 0)->isVisible());
    }
    QCOMPARE(m_bench->saved(), opened);

    // Row 150 copied and pasted five times under row 10.
    table()->selectRow(150);
    page()->OnBtnCopy();
    table()->selectRow(10);
    for (int i = 0; i < 5; ++i)
        page()->OnBtnPaste();
    QCOMPARE(table()->currentRow(), 15);
    QList<QByteArray> lines = opened.split('\n');
    const QByteArray copied = lines.at(1 + 150);
    for (int i = 0; i < 5; ++i)
        lines.insert(1 + 11, copied);
    const QByteArray pasted = lines.join('\n');
    QCOMPARE(m_bench->saved(), pasted);

    for (int i = 0; i < 5; ++i)
        page()->OnBtnUndo();
    QCOMPARE(m_bench->saved(), opened);
    for (int i = 0; i < 5; ++i)
        page()->OnBtnRedo();
    QCOMPARE(m_bench->saved(), pasted);
    QCOMPARE(m_bench->rows(), 305);
}

void TestPointFiles::hiddenPageBuildsRowWidgetsOnceShown()
{
    // A page that is filled while hidden (never shown, as the main window keeps it until its
    // tab is chosen) builds no row's widgets: it used to build and show those of every row,
    // which took minutes for a few thousand. Shown, the rows in view get them.
    const QString path = m_bench->writeData(QStringLiteral("hidden.pmt"), variedProgram(400));
    auto builtRows = [this] {
        int built = 0;
        for (int r = 0; r < m_bench->rows(); ++r)
            built += table()->cellWidget(r, 0) ? 1 : 0;
        return built;
    };
    auto rowInViewShowsItsWidgets = [this] {
        const int top = table()->rowAt(0);
        QWidget* motion = top >= 0 ? table()->cellWidget(top, 0) : nullptr;
        return motion && motion->isVisible();
    };
    QVERIFY(page()->readPointFile(path));
    page()->onTableWidgetChanged(); // as Open records it
    QCOMPARE(m_bench->rows(), 400);
    QVERIFY2(builtRows() < 40, qPrintable(QStringLiteral("%1 rows built").arg(builtRows())));
    const QByteArray opened = m_bench->saved();

    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));
    QTRY_VERIFY(rowInViewShowsItsWidgets());

    // Hidden again, changed and undone: shown at the same size, which brings no resize, the
    // rows in view still get their widgets, holding what the file held.
    page()->hide();
    table()->selectRow(0);
    page()->OnBtnDel();
    page()->OnBtnUndo();
    QCOMPARE(m_bench->rows(), 400);
    QVERIFY2(builtRows() < 40, qPrintable(QStringLiteral("%1 rows built").arg(builtRows())));
    table()->scrollToTop();
    page()->show();
    QTRY_VERIFY(rowInViewShowsItsWidgets());
    QCOMPARE(m_bench->saved(), opened);
}

namespace {
// The stock delegate, counting how often the view places each cell widget.
class PlacementCounter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        ++placements[editor];
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    }
    mutable QHash<QWidget*, int> placements;
};
}

void TestPointFiles::shownPagePlacesItsRowWidgetsOnce()
{
    // The rows in view get their widgets when a page filled while hidden is shown. Built and
    // placed row by row, each new row's widgets laid the whole view out again and placed every
    // row above it once more: the view's layout ran once per row in view, and a page of
    // thousands of points paid it in full on its first show.
    QVERIFY(page()->readPointFile(
        m_bench->writeData(QStringLiteral("hidden.pmt"), variedProgram(400))));
    auto* counter = new PlacementCounter(table());
    table()->setItemDelegate(counter);
    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));
    auto topRowWidget = [this] {
        const int top = table()->rowAt(0);
        return top >= 0 ? table()->cellWidget(top, 0) : nullptr;
    };
    QTRY_VERIFY(topRowWidget() && topRowWidget()->isVisible());
    QCoreApplication::processEvents();

    const int inView = table()->rowAt(table()->viewport()->height() - 1) - table()->rowAt(0) + 1;
    QVERIFY2(inView >= 10, qPrintable(QStringLiteral("%1 rows in view").arg(inView)));
    // A few passes come with the show itself (the first size, a scroll bar that comes).
    const int placed = counter->placements.value(topRowWidget());
    QVERIFY2(placed <= 4,
        qPrintable(QStringLiteral("the top row's widgets were placed %1 times for %2 rows in view")
                       .arg(placed)
                       .arg(inView)));
    table()->setItemDelegate(nullptr);
}

void TestPointFiles::scrolledRowsKeepWhatTheirWidgetsHeld()
{
    // Only the rows in view hold widgets: a row that leaves the view gives them up and keeps
    // what they held, and gets them back as they were once it returns. A table that kept the
    // widgets of every row it had shown paid for all of them at each scroll.
    QVERIFY(page()->readPointFile(
        m_bench->writeData(QStringLiteral("scrolled.pmt"), variedProgram(300))));
    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));
    // Shown, the table scrolls to the last row, which the open left current.
    table()->scrollToTop();
    QTRY_VERIFY(table()->cellWidget(4, 13) == nullptr && table()->cellWidget(4, 12)
        && table()->cellWidget(4, 12)->isVisible());
    const int inView = m_bench->rowsInView();
    QVERIFY2(inView >= 8 && inView * 4 < m_bench->rows(),
        qPrintable(QStringLiteral("%1 rows in view").arg(inView)));
    const QByteArray opened = m_bench->saved();

    // Changes made through the widgets, as a user makes them: a motion, a trigger and its key
    // that the row did not have, a conveyor move in place of none.
    auto widget = [this](int row, int col) { return table()->cellWidget(row, col); };
    auto combo = [&widget](int row, int col) { return qobject_cast<QComboBox*>(widget(row, col)); };
    QVERIFY(combo(2, 10) && combo(4, 12));
    qobject_cast<QComboBox*>(widget(1, 0)->findChild<QComboBox*>("QComboBoxModel"))
        ->setCurrentIndex(2);
    combo(2, 10)->setCurrentText(QStringLiteral("Gripper"));
    QTRY_VERIFY(combo(2, 11));
    combo(2, 11)->setCurrentText(QStringLiteral("Off"));
    combo(4, 12)->setCurrentText(QStringLiteral("Conveyor"));
    QTRY_VERIFY(widget(4, 13) && widget(4, 13)->findChild<QLineEdit*>("lineEditSpeed"));
    widget(4, 13)->findChild<QComboBox*>("comboBoxType")->setCurrentText("Absolute");
    widget(4, 13)->findChild<QLineEdit*>("lineEditValue")->setText(QStringLiteral("-12"));
    widget(4, 13)->findChild<QLineEdit*>("lineEditSpeed")->setText(QStringLiteral("345"));
    const QByteArray edited = m_bench->saved();
    QVERIFY(edited != opened);
    QCOMPARE(m_bench->point(4).accessoryValues,
        QStringList({ QStringLiteral("Absolute"), QStringLiteral("-12"), QStringLiteral("345") }));

    // Paged through, row by row at the end, and back to the top.
    const int bound = inView + 2; // a row cut at the bottom, and a row on its way out
    const auto scrolledTo = [this](int row) {
        table()->scrollTo(table()->model()->index(row, 0), QAbstractItemView::PositionAtTop);
        QCoreApplication::processEvents();
        return table()->rowAt(0);
    };
    for (int row = 0; row < m_bench->rows(); row += row < 250 ? inView / 2 : 1) {
        scrolledTo(row);
        QVERIFY2(m_bench->rowsWithWidgets() <= bound,
            qPrintable(QStringLiteral("%1 rows hold widgets at row %2")
                           .arg(m_bench->rowsWithWidgets())
                           .arg(row)));
    }
    QVERIFY2(m_bench->viewportWidgets() <= bound * 5,
        qPrintable(QStringLiteral("%1 widgets in the viewport").arg(m_bench->viewportWidgets())));
    QCOMPARE(m_bench->saved(), edited);
    QCOMPARE(scrolledTo(0), 0);
    QTRY_VERIFY(widget(4, 13) && widget(4, 13)->isVisible());
    QCOMPARE(widget(1, 0)->findChild<QComboBox*>("QComboBoxModel")->currentIndex(), 2);
    QCOMPARE(combo(2, 10)->currentText(), QStringLiteral("Gripper"));
    QCOMPARE(combo(2, 11)->currentText(), QStringLiteral("Off"));
    QCOMPARE(combo(4, 12)->currentText(), QStringLiteral("Conveyor"));
    QCOMPARE(widget(4, 13)->findChild<QComboBox*>("comboBoxType")->currentText(),
        QStringLiteral("Absolute"));
    QCOMPARE(widget(4, 13)->findChild<QLineEdit*>("lineEditValue")->text(), QStringLiteral("-12"));
    QCOMPARE(widget(4, 13)->findChild<QLineEdit*>("lineEditSpeed")->text(), QStringLiteral("345"));
    QCOMPARE(m_bench->saved(), edited);

    // The edit being typed into stays while its row is out of view, and goes once it has lost
    // the focus and a later scroll finds its row still out of view.
    QPointer<QLineEdit> typing = widget(4, 13)->findChild<QLineEdit*>("lineEditValue");
    page()->activateWindow();
    typing->setFocus();
    QTRY_VERIFY(typing->hasFocus());
    typing->setText(QStringLiteral("77"));
    scrolledTo(100);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(typing);
    QVERIFY(typing->hasFocus());
    QCOMPARE(m_bench->point(4).accessoryValues.value(1), QStringLiteral("77"));
    table()->setFocus();
    QTRY_VERIFY(!typing->hasFocus());
    scrolledTo(101);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!typing);
    QVERIFY(!widget(4, 13));
    QCOMPARE(m_bench->point(4).accessoryValues.value(1), QStringLiteral("77"));
}

void TestPointFiles::undoAndRedoFollowTheHistory()
{
    QVERIFY(!undo()->isEnabled());
    QVERIFY(!redo()->isEnabled());
    addRowAt(1);
    addRowAt(2);
    addRowAt(3);
    QCOMPARE(page()->snapshotPosition(), 3);
    QVERIFY(undo()->isEnabled());
    QVERIFY(!redo()->isEnabled());

    const struct {
        const char* click;
        QStringList xs;
        bool undoOn;
        bool redoOn;
    } steps[] = {
        { "OnBtnUndo", { "1.0", "2.0" }, true, true },
        { "OnBtnUndo", { "1.0" }, false, true },
        { "OnBtnUndo", { "1.0" }, false, true }, // at the first snapshot
        { "OnBtnRedo", { "1.0", "2.0" }, true, true },
        { "OnBtnRedo", { "1.0", "2.0", "3.0" }, true, false },
        { "OnBtnRedo", { "1.0", "2.0", "3.0" }, true, false },
        { "OnBtnUndo", { "1.0", "2.0" }, true, true },
    };
    for (const auto& s : steps) {
        QVERIFY(QMetaObject::invokeMethod(page(), s.click));
        QCOMPARE(column2(), s.xs);
        QCOMPARE(undo()->isEnabled(), s.undoOn);
        QCOMPARE(redo()->isEnabled(), s.redoOn);
        QCOMPARE(page()->currentFilePath(), QString());
    }

    // A new change drops the redo tail; Redo stays enabled until it is clicked once.
    addRowAt(9);
    QCOMPARE(page()->snapshotList().size(), 3);
    QCOMPARE(page()->snapshotPosition(), 3);
    QVERIFY(redo()->isEnabled());
    page()->OnBtnRedo();
    QCOMPARE(column2(), QStringList({ "1.0", "2.0", "9.0" }));
    QVERIFY(!redo()->isEnabled());

    // A change that leaves the text as it was adds nothing.
    m_bench->type(0, 2, QStringLiteral("1.0"));
    table()->selectRow(0);
    page()->OnBtnUp();
    QCOMPARE(page()->snapshotList().size(), 3);
    // Snapshots are whole point files, written to the app folder.
    QCOMPARE(m_bench->app().readFile(QStringLiteral("table.txt")),
        page()->snapshotList().last().toUtf8());
}

void TestPointFiles::firstChangeCannotBeUndone()
{
    addRowAt(1);
    QVERIFY(undo()->isEnabled());
    page()->OnBtnUndo();
    QVERIFY(!undo()->isEnabled());
    QCOMPARE(column2(), QStringList({ "1.0" }));
    QCOMPARE(page()->snapshotPosition(), 1);
}

void TestPointFiles::missingDataFolderStopsUndoWithoutHarm()
{
    addRowAt(1);
    addRowAt(2);
    // A stale stage from an earlier run must not be loaded in place of the history.
    QVERIFY(page()->writePointFile(getDataDir() + QStringLiteral("table.tmp")));
    QVERIFY(QDir(getDataDir()).removeRecursively());
    ModalAnswerer answerer;
    answerer.clickButton(QStringLiteral("btnClose"));
    page()->OnBtnUndo();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(column2(), QStringList({ "1.0", "2.0" }));
    QCOMPARE(page()->snapshotPosition(), 2);
    QVERIFY(QDir().mkpath(getDataDir()));
    page()->OnBtnUndo();
    QCOMPARE(column2(), QStringList({ "1.0" }));
}

void TestPointFiles::snapshotBeyondTheReadersLimitKeepsThePlace()
{
    addRowAt(1);
    addRowAt(2);
    // A name of 9 MB makes a snapshot larger than any file the reader takes.
    m_bench->type(0, 1, QString(9 * 1024 * 1024, QLatin1Char('n')));
    QCOMPARE(page()->snapshotPosition(), 3);
    page()->OnBtnUndo();
    QCOMPARE(m_bench->cell(0, 1), QString());
    ModalAnswerer answerer;
    answerer.clickButton(QStringLiteral("btnClose"));
    page()->OnBtnRedo();
    QVERIFY(answerer.allAnswered());
    QVERIFY(answerer.last().text.startsWith(QStringLiteral("The file is larger than 8 MB")));
    // The table still shows the second snapshot, and the history says so.
    QCOMPARE(page()->snapshotPosition(), 2);
    QCOMPARE(column2(), QStringList({ "1.0", "2.0" }));
    QVERIFY(redo()->isEnabled());
}

void TestPointFiles::exampleLoadsWithoutFileOrStep()
{
    addRowAt(1);
    QAction* example = page()->examples()->actions().value(0);
    QVERIFY(example);
    const int steps = page()->snapshotPosition();
    example->trigger();
    QVERIFY(m_bench->rows() > 1);
    QCOMPARE(page()->currentFilePath(), QString());
    QCOMPARE(page()->snapshotPosition(), steps);
    QCOMPARE(page()->form()->edtPause->text(), QStringLiteral("0"));
}

QTEST_MAIN(TestPointFiles)
#include "tst_pointfiles.moc"
