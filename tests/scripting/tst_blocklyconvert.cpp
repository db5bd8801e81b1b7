// The point-file to block XML converter: the exact texts against hand-written golden files, the
// one-pass build against a plain recursive version of the same conversion, the files it refuses
// and why, the Delay number form, block ids, words outside the table and odd texts.
#include "scripting/blocklyconvert.h"
#include "teach/pointfile.h"
#include "teach/wndteach.h"
#include "tests/support/modalanswerer.h"
#include "tests/teach/teachbench.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>
#include <QtTest>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace {

// ROVANA_POINTFILE_FIXTURES must be a string literal set by the build, since QStringLiteral takes
// nothing else. It names the directory that fixture() and golden() read from.
const QString Fixtures = QStringLiteral(ROVANA_POINTFILE_FIXTURES);
const QByteArray Header = "machine:Kelvary,version:2.0\n";

// A file that cannot be opened gives the same empty array as an empty file, so a test that would
// go on with nothing checks isEmpty() first.
QByteArray fixture(const QString& name)
{
    QFile file(Fixtures + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A golden file holds one piece of the expected text per line; the text itself has no line ends.
QString golden(const QString& name)
{
    // Removes line feeds alone: a golden file saved with CR LF ends would keep its carriage
    // returns and match nothing. Blanks at the ends of its lines count as part of the expected
    // text.
    return QString::fromUtf8(fixture(name)).remove(QLatin1Char('\n'));
}

// Ids change with the clock: every well-formed id reads "ID", anything else stays and shows.
QString masked(QString xml)
{
    // The length is exact: an id of 29 or 31 characters is left as it is and then differs from the
    // "ID" that the golden files, railBlock() and the Oracle write.
    static const QRegularExpression id(QStringLiteral("id=\"[a-zA-Z0-9]{30}\""));
    return xml.replace(id, QStringLiteral("id=\"ID\""));
}

// A point line of fifteen fields with the given pause, tool, accessory and run mode.
QByteArray pointLine(const QByteArray& motion, const QByteArray& pause, const QByteArray& tool,
    const QByteArray& state, const QByteArray& accessory, const QByteArray& values,
    const QByteArray& mode)
{
    // Counted from 1 as the refusal texts do: motion is field 1, the name 2, the six axes 3 to 8,
    // the speed 9, the pause 10, tool and state 11 and 12, accessory and values 13 and 14, the run
    // mode 15. The name is read with its leading blank. The values argument separates its parts
    // with '|', because a comma there would add a field.
    return motion + ", p,1.00,2.00,3.00,4.00,5.00,6.00,2000.00," + pause + ',' + tool + ',' + state
        + ',' + accessory + ',' + values + ',' + mode + '\n';
}

// A rail block as the converter writes it, ids masked, up to its closing.
QString railBlock(const char* type, const char* location, const char* d, const char* f)
{
    // The runs of blanks and the blanks around "=" belong to the converter's exact text; tidying
    // them here breaks every row that compares a rail block.
    const auto number = [](const char* name, const char* text) {
        return QStringLiteral("<value name=\"%1\">   <shadow type = \"math_number\" id=\"ID\">     "
                              "<field name = \"NUM\">%2</field>   </shadow> </value>")
            .arg(QLatin1String(name), QLatin1String(text));
    };
    QString block = QStringLiteral("<next><block type=\"%1\" id=\"ID\">").arg(type);
    // A null location stands for a block without that field, as on the slider. An empty string
    // would still write the field, with nothing in it.
    if (location)
        block += QStringLiteral("<field name=\"location\">%1</field>").arg(location);
    // The block closes right after its two numbers, so this text is found only for a point with no
    // point after it in its stack: a following point would sit in a "<next>" before "</block>".
    return block + number("d", d) + number("f", f) + QStringLiteral("</block></next>");
}

// The conversion as the recursion on the rest of the stack that it is defined as, step for
// step, without the escaping of file texts (its inputs hold none): each stack of up to
// StackPoints points nests them, and stacks follow each other. It appends to one text so that
// it stays linear; its depth grows with the points of a stack.
namespace Oracle {

    // Writes "ID" straight away, so Oracle texts are compared with masked() converter texts. All
    // three texts go into one arg() call, which keeps a "%1" inside a value from being replaced in
    // turn.
    QString number(const QString& name, const QString& text)
    {
        return QStringLiteral("<value name=\"%1\">   <shadow type = \"math_number\" id=\"%2\">     "
                              "<field name = \"NUM\">%3</field>   </shadow> </value>")
            .arg(name, QStringLiteral("ID"), text);
    }

    // The pause in seconds: an old file's 200 and more are milliseconds.
    QString delay(const QString& field)
    {
        // The value goes through single precision on purpose: "0.1" becomes about 0.10000000149,
        // which "%g" with its six significant digits shows as 0.1 again. "250" is at least 200, so
        // it becomes 0.25; "199.00" stays 199.
        const float stored = field.toFloat();
        return QString::asprintf("%g", double(stored >= 200 ? stored / 1000 : stored));
    }

    // One point and the rest of its stack; false once a line ends the conversion.
    bool blocks(QIODevice& in, QString& out, int room)
    {
        // A full stack stops before reading, so the next line is left for the stack that follows.
        // True means only that no end was met yet: when the file ends exactly here, the next call
        // reads nothing, appends nothing and returns false.
        if (room == 0)
            return true;
        const QByteArray raw = in.readLine();
        // readLine() gives an empty array only at the end of the data. A blank line still holds
        // its line end, gets past this check and stops the conversion at the field count below, as
        // one field.
        if (raw.isEmpty())
            return false;
        const QStringList f = QString::fromUtf8(raw).trimmed().split(QLatin1Char(','));
        if (f.size() != 15)
            return false;

        // Only run mode "0" gives TurnTo. The block is left open here, as are those of the delay,
        // the tool and the rail; the closings at the end of this function undo them from the
        // inside out.
        QString point = QStringLiteral("<block type=\"%1\" id=\"ID\">")
                            .arg(f[14] == QLatin1String("0") ? "TurnTo" : "MoveTo");
        // The two lists go together by position, so code "2" gives JUMP. A code outside the list
        // leaves the motion field out.
        const QStringList motions { "MOVJ", "MOVL", "JUMP" };
        const QStringList codes { "0", "1", "2" };
        if (codes.contains(f[0]))
            point += QStringLiteral("<field name=\"motion\">%1</field>")
                         .arg(motions[codes.indexOf(f[0])]);
        point += QStringLiteral("<field name=\"location\">absolute</field>");
        const QStringList names { "x", "y", "z", "rx", "ry", "rz", "f" };
        // The first two fields are motion and name, so x comes from f[2] and the speed f from
        // f[8]. The texts are copied as written, which keeps "100.50" from turning into 100.5.
        for (int i = 0; i < names.size(); ++i)
            point += number(names[i], f[2 + i]);
        point += QStringLiteral("<next>");
        // The "2" in front of the value is plain text inside the block and part of the exact
        // output.
        const QString delayBlock
            = QStringLiteral("<block type=\"Delay\" id=\"ID\">2") + number("t", delay(f[9]));

        // English and Chinese words lead to the same block type. The lookup is case-sensitive, and
        // a word not in the table, such as "None", "无" or an empty field, leaves its block out
        // altogether.
        const QHash<QString, QString> tools { { "Gripper", "Gripper" }, { "夹子", "Gripper" },
            { "SuctionCup", "SuctionCup" }, { "吸盘", "SuctionCup" } };
        const QHash<QString, QString> rails { { "Slider", "SliderMoveTo" },
            { "滑轨", "SliderMoveTo" }, { "Conveyor", "ConveyorMoveTo" },
            { "传送带", "ConveyorMoveTo" } };
        QString tool;
        if (tools.contains(f[10])) {
            const QString type = tools[f[10]];
            // Compared exactly, so "on", "Blow" and an empty state all mean Off.
            const bool on = f[11] == QLatin1String("On") || f[11] == QStringLiteral("开");
            tool
                = QStringLiteral("<next><block type=\"%1\" id=\"ID\"><field name=\"%1\">%2</field>")
                      .arg(type, on ? "On" : "Off");
        }
        QString rail;
        if (rails.contains(f[12])) {
            // Missing parts are filled with empty texts so that parts[1] and parts[2] exist:
            // "Relative|10" gives an empty speed here, while the converter refuses such a line.
            QStringList parts = f[13].split(QLatin1Char('|'));
            while (parts.size() < 3)
                parts << QString();
            const QString type = rails[f[12]];
            rail = QStringLiteral("<next><block type=\"%1\" id=\"ID\">").arg(type);
            // Lower-casing lets "ABSOLUTE" and "Relative" match; the Chinese words are compared as
            // they stand. Only the conveyor gets a location field, and a word that matches nothing
            // adds none.
            const QString location = parts[0].toLower();
            if (type == QLatin1String("ConveyorMoveTo")) {
                if (location == QLatin1String("relative") || parts[0] == QStringLiteral("相对位置"))
                    rail += QStringLiteral("<field name=\"location\">relative</field>");
                else if (location == QLatin1String("absolute")
                    || parts[0] == QStringLiteral("绝对位置"))
                    rail += QStringLiteral("<field name=\"location\">absolute</field>");
            }
            rail += number("d", parts[1]) + number("f", parts[2]);
        }

        out += point + delayBlock + tool + rail;
        // Remembers where the opening tag starts, to tell afterwards whether the recursion added
        // anything. "<next>" is 6 characters long, so a text grown by exactly 6 holds no further
        // point and the tag is taken off again; this happens at the end of the file and at a full
        // stack.
        const int mark = out.size();
        out += QStringLiteral("<next>");
        // The following point goes inside the innermost open block: the rail's if there is one,
        // else the tool's, else the Delay block. That is why the closings come only after this
        // call, so the depth grows with each point.
        const bool more = blocks(in, out, room - 1);
        if (out.size() == mark + 6)
            out.chop(6);
        else
            out += QStringLiteral("</next>");
        // Closed in the reverse order of opening: rail, then tool, then the Delay block with the
        // "<next>" around it and the point block itself.
        if (!rail.isEmpty())
            out += QStringLiteral("</block></next>");
        if (!tool.isEmpty())
            out += QStringLiteral("</block></next>");
        out += QStringLiteral("</block></next></block>");
        // Passes the answer of the deepest call up through the whole stack, so xml() learns
        // whether to start another one.
        return more;
    }

    // On a thread of its own with room for a deep recursion.
    QString xml(const QByteArray& text)
    {
        QString out;
        // The lambda works on the caller's locals by reference. This holds because xml() waits for
        // the thread before it returns or touches the result.
        std::unique_ptr<QThread> thread(QThread::create([&] {
            QBuffer in;
            in.setData(text);
            in.open(QIODevice::ReadOnly | QIODevice::Text);
            // Drops the first line without looking at it: the Oracle needs a header line in its
            // input, else it would lose the first point.
            if (!in.atEnd())
                in.readLine();
            out = QStringLiteral("<xml>");
            // Each call writes one stack and the body is empty on purpose. With StackPoints + 1
            // points the first call returns true, the second writes the last point and returns
            // false.
            while (blocks(in, out, BlocklyPointConverter::StackPoints)) {
            }
            out += QStringLiteral("</xml>");
        }));
        // 512 MiB, given in bytes. It has to be set before start(), since a running thread keeps
        // the stack it has.
        thread->setStackSize(512u << 20);
        thread->start();
        // Without the wait the result could be read half written, and the unique_ptr would delete
        // a thread still running, which ends the program.
        thread->wait();
        return out;
    }

} // namespace Oracle

} // namespace

// Fails the test with xmllint's words when the document is not well formed.
#define VERIFY_WELL_FORMED(xml)                                                                    \
    do {                                                                                           \
        const QString lintSaid = xmllintErrors(xml);                                               \
        QVERIFY2(lintSaid.isEmpty(), qPrintable(lintSaid));                                        \
    } while (false)

// Qt Test runs the private slots in the order they are declared, on one object, with init() and
// cleanup() around every data row. A slot ending in _data fills the table for the slot of the same
// name without it. The directory and the answerer are new for each row, while the file counter and
// the last refusal carry over.
class TestBlocklyConvert : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void goldenTextOfPointFiles_data();
    void goldenTextOfPointFiles();
    void pointLineShapes_data();
    void pointLineShapes();
    void filesWithoutPointsGiveTheEmptyDocument_data();
    void filesWithoutPointsGiveTheEmptyDocument();
    void unreadableFileGivesAnEmptyText();
    void fileThatIsNoWholePointFileGivesNothingAndSaysWhy_data();
    void fileThatIsNoWholePointFileGivesNothingAndSaysWhy();
    void anotherMachinesFileIsRefusedWhateverItsValues();
    void delayNumberForms_data();
    void delayNumberForms();
    void wordsOutsideTheTableCountAsNone_data();
    void wordsOutsideTheTableCountAsNone();
    void fileTextsStayWellFormed();
    void teachingPageFilesConvert();
    void shippedTeachingExamplesConvert();
    void onePassMatchesTheRecursionOnSmallFiles();
    void tenThousandPointsMatchTheRecursion();
    void longFilesBecomeStacksInFileOrder_data();
    void longFilesBecomeStacksInFileOrder();
    void theLargestFileConvertsWithoutRecursion();
    void blockIdsAreSeededFromTheClock();

private:
    // Converts the text as a point file on disk; m_refusal says why a file was refused.
    QString convert(const QByteArray& text);
    // Empty when xmllint accepts the document, else what it says.
    QString xmllintErrors(const QString& xml);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ModalAnswerer> m_answerer;
    // Shared by convert() and xmllintErrors() and counted up before each use, so no two files of a
    // test get the same name: points1.pmt may be followed by lint2.xml.
    int m_files = 0;
    // Overwritten through the pointer convert() passes on. init() does not clear it, so a check
    // for an empty reason after an earlier refusal also proves that the converter resets it.
    QString m_refusal;
};

void TestBlocklyConvert::init()
{
    m_dir.reset(new QTemporaryDir());
    QVERIFY(m_dir->isValid());
    // A box nobody queued an answer for is closed and recorded instead of blocking the test.
    m_answerer.reset(new ModalAnswerer());
}

// The check comes last because QVERIFY2 returns from the function when it fails; the answerer and
// the directory must be gone by then. The list is copied first, as it belongs to the answerer.
void TestBlocklyConvert::cleanup()
{
    const QList<ModalAnswerer::Seen> unexpected = m_answerer->unexpected();
    m_answerer.reset();
    m_dir.reset();
    // value(0) gives a default entry when the list is empty, where at(0) would assert while the
    // message is put together.
    QVERIFY2(unexpected.isEmpty(),
        qPrintable(QStringLiteral("a box nobody expected: ") + unexpected.value(0).text));
}

// Goes through a real file because the converter takes a path. If the file cannot be written, the
// returned text is neither empty nor a document, so the comparisons that follow show what went
// wrong.
QString TestBlocklyConvert::convert(const QByteArray& text)
{
    const QString path = m_dir->filePath(QStringLiteral("points%1.pmt").arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QStringLiteral("(fixture not written)");
    // Closing flushes the buffered bytes; the converter opens the file by its path and could
    // otherwise see a part of it.
    file.close();
    return BlocklyPointConverter::pointFileToXml(path, &m_refusal);
}

QString TestBlocklyConvert::xmllintErrors(const QString& xml)
{
    const QString lint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // A missing tool is reported as an error rather than skipped, so a machine without xmllint
    // fails the tests instead of passing them unchecked.
    if (lint.isEmpty())
        return QStringLiteral("xmllint is not installed (libxml2-utils)");
    const QString path = m_dir->filePath(QStringLiteral("lint%1.xml").arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + path;
    file.write(xml.toUtf8());
    file.close();
    QProcess process;
    // Every point nests the next one four levels deeper: past libxml2's default depth.
    process.start(lint, { QStringLiteral("--huge"), QStringLiteral("--noout"), path });
    // Long documents take long on a loaded machine: the test's own time limit bounds the wait.
    if (!process.waitForFinished(-1))
        return QStringLiteral("xmllint did not finish: ") + process.errorString();
    // xmllint reports on its standard error. Its exit status decides, and the text is cut to 2000
    // characters because a broken long document can bring a flood of messages.
    const QString said = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode() == 0 ? QString() : said.left(2000);
}

// Each name stands for a pair of fixtures, name.pmt and the expected name.xml.
void TestBlocklyConvert::goldenTextOfPointFiles_data()
{
    QTest::addColumn<QString>("name");
    // Run modes 0 and 1, the three motion codes, both tools in both states, both rails, the
    // pause forms; the same under the Chinese interface's words.
    // The conveyor and slider moves keep 10.00 and 500.00 as written.
    QTest::newRow("English words") << "part-examples";
    QTest::newRow("saved under the Chinese interface") << "chinese-interface";
    // The text the page has always been given for one point and for a whole stack's worth.
    QTest::newRow("one point") << "one-point";
    QTest::newRow("twenty points, one stack") << "twenty-points";
}

void TestBlocklyConvert::goldenTextOfPointFiles()
{
    QFETCH(QString, name);
    const QByteArray text = fixture(name + ".pmt");
    QVERIFY(!text.isEmpty());
    const QString xml = convert(text);
    // Checked twice: the golden file fixes the text itself, and the Oracle is thereby held to the
    // same text, which gives weight to the tests that have the Oracle alone to compare with.
    QCOMPARE(masked(xml), golden(name + ".xml"));
    QCOMPARE(masked(xml), Oracle::xml(text));
    VERIFY_WELL_FORMED(xml);
}

// The texts in present must occur in the masked document and those in absent must not. Patterns
// with an id therefore say "ID".
void TestBlocklyConvert::pointLineShapes_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    const QByteArray none = "None";
    QTest::newRow("run mode 1 moves")
        << pointLine("2", "0", none, "", none, "||", "1")
        << QStringList { "<block type=\"MoveTo\"", ">JUMP<" } << QStringList { "TurnTo" };
    // The state "On" and the values 1 and 2 are filled in although there is no tool or accessory,
    // to show that they add nothing by themselves.
    QTest::newRow("empty tool and accessory count as none")
        << pointLine("0", "0", "", "On", "", "Relative|1|2", "0")
        << QStringList { "<block type=\"TurnTo\"" }
        << QStringList { "Gripper", "SuctionCup", "SliderMoveTo", "ConveyorMoveTo", "name=\"d\"" };
    // With run mode 0 the point is a TurnTo block, so the one pattern MoveTo" rules out MoveTo,
    // SliderMoveTo and ConveyorMoveTo together.
    QTest::newRow("Chinese none") << pointLine("0", "0", "无", "开", "无", "|1|2",
        "0") << QStringList() << QStringList { "Gripper", "MoveTo\"", "name=\"d\"" };
    QTest::newRow("tool state other than On is Off")
        << pointLine("0", "0", "SuctionCup", "Blow", none, "||", "0")
        << QStringList { "<field name=\"SuctionCup\">Off</field>" } << QStringList { ">On<" };
    QTest::newRow("tool state compared exactly")
        << pointLine("0", "0", "Gripper", "on", none, "||", "0")
        << QStringList { "<field name=\"Gripper\">Off</field>" } << QStringList();
    QTest::newRow("conveyor location lower-cased")
        << pointLine("0", "0", none, "", "Conveyor", "ABSOLUTE|7|8", "0")
        << QStringList { "<block type=\"ConveyorMoveTo\" id=\"ID\"><field "
                         "name=\"location\">absolute</field>"
                         "<value name=\"d\">" }
        << QStringList();
    // The value tag directly after the block's opening tag shows that no location field stands
    // between them.
    QTest::newRow("conveyor without a location word")
        << pointLine("0", "0", none, "", "Conveyor", "Forward|7|8", "0")
        << QStringList { "<block type=\"ConveyorMoveTo\" id=\"ID\"><value name=\"d\">" }
        << QStringList();
    // The absent list can name only "relative": the point block itself carries a location field
    // reading "absolute", so that word is in every document with a point.
    QTest::newRow("slider never has a location")
        << pointLine("0", "0", none, "", "Slider", "Absolute|7|8", "0")
        << QStringList { "<block type=\"SliderMoveTo\" id=\"ID\"><value name=\"d\">" }
        << QStringList { ">relative<" };
    // Accessory values go into the rail block as written, decimals and all.
    QTest::newRow("a conveyor move: Relative, 10.00 and 500.00")
        << pointLine("0", "0", none, "", "Conveyor", "Relative|10.00|500.00", "1")
        << QStringList { railBlock("ConveyorMoveTo", "relative", "10.00", "500.00") }
        << QStringList();
    QTest::newRow("the same values on the slider")
        << pointLine("0", "0", none, "", "Slider", "Relative|10.00|500.00", "1")
        << QStringList { railBlock("SliderMoveTo", nullptr, "10.00", "500.00") }
        << QStringList { ">relative<" };
    QTest::newRow("zeros with decimals, no accessory")
        << pointLine("0", "0", none, "", none, "Relative|0.00|0.00", "0")
        << QStringList { "<block type=\"TurnTo\"" }
        << QStringList { "MoveTo\"", "name=\"d\"", ">relative<" };
    QTest::newRow("zeros with decimals on the conveyor")
        << pointLine("0", "0", none, "", "Conveyor", "Absolute|0.00|0.00", "0")
        << QStringList { railBlock("ConveyorMoveTo", "absolute", "0.00", "0.00") } << QStringList();
    QTest::newRow("whole numbers")
        << pointLine("0", "0", none, "", "Conveyor", "Relative|10|500", "0")
        << QStringList { railBlock("ConveyorMoveTo", "relative", "10", "500") } << QStringList();
    // 9000.00 is still accepted here, while 9000.5 is refused in the table of refused files: the
    // limit itself belongs to the range.
    QTest::newRow("a move between whole numbers, at the limits")
        << pointLine("0", "0", none, "", "Slider", "|-12.50|9000.00", "0")
        << QStringList { railBlock("SliderMoveTo", nullptr, "-12.50", "9000.00") } << QStringList();
    // trimmed() takes off the line feed that pointLine() adds, so that the blanks and the CR LF
    // can be put after the last field.
    QTest::newRow("line end CR LF and blanks around the line")
        << QByteArray("  " + pointLine("1", "0", none, "", none, "||", "0").trimmed() + "  \r\n")
        << QStringList { "<block type=\"TurnTo\"", ">MOVL<" } << QStringList();
}

void TestBlocklyConvert::pointLineShapes()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    // Masked once before all the checks, since the patterns and the Oracle's text both hold the
    // masked form of the ids.
    const QString xml = masked(convert(Header + line));
    for (const QString& text : present)
        QVERIFY2(xml.contains(text), qPrintable(text + " missing from " + xml));
    for (const QString& text : absent)
        QVERIFY2(!xml.contains(text), qPrintable(text + " found in " + xml));
    QCOMPARE(xml, Oracle::xml(Header + line));
    VERIFY_WELL_FORMED(xml);
}

// None of these texts has a point line, and that is no reason to refuse a file: the result is a
// document without blocks, as opposed to the empty text of a refused or unreadable file.
void TestBlocklyConvert::filesWithoutPointsGiveTheEmptyDocument_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("header only") << Header;
    QTest::newRow("header without line end") << Header.trimmed();
    QTest::newRow("another machine's header, an older version")
        << QByteArray("machine:Q6,version:1.0\n");
    QTest::newRow("blank lines only, no header") << QByteArray("\n  \r\n\t\n");
}

// Compared without masking, because a document without blocks holds no ids.
void TestBlocklyConvert::filesWithoutPointsGiveTheEmptyDocument()
{
    QFETCH(QByteArray, text);
    QCOMPARE(convert(text), QStringLiteral("<xml></xml>"));
}

// Called without a place for the reason, which the second parameter allows. The file does not
// exist, and besides the empty text the test asks that no box was shown about it.
void TestBlocklyConvert::unreadableFileGivesAnEmptyText()
{
    QCOMPARE(BlocklyPointConverter::pointFileToXml(m_dir->filePath("missing.pmt")), QString());
    QVERIFY(m_answerer->seen().isEmpty());
}

// A page shown the lines before the bad one would take a program cut short for the file: the
// whole file is refused instead, and the reason names the line and what is wrong with it. Lines
// are read as the teaching page reads them: a value a cell would not take is no point.
void TestBlocklyConvert::fileThatIsNoWholePointFileGivesNothingAndSaysWhy_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");

    // A line the converter accepts. Placed before a faulty line it moves that line's number from 2
    // to 3; placed after it, it shows that later points do not save the file.
    const QByteArray good = pointLine("0", "1", "Gripper", "On", "None", "||", "1");
    const QByteArray fourteen = "0, p,1,2,3,4,5,6,2000,1,None,,None,||\n";
    const QByteArray sixteen = "0, p,1,2,3,4,5,6,2000,1,None,,None,||,0,extra\n";
    const auto fields = [](int line, int count) {
        return QStringLiteral("Line %1 of the point file is no point: it holds %2 fields, a point "
                              "holds 15. It was not opened.")
            .arg(line)
            .arg(count);
    };
    // Field numbers also count from 1, one more than the index the Oracle uses: the pause is field
    // 10 here and f[9] there.
    const auto field = [](int line, int number) {
        return QStringLiteral("Line %1 of the point file cannot be read: field %2 of 15 holds no "
                              "value a point takes. It was not opened.")
            .arg(line)
            .arg(number);
    };
    QTest::newRow("fourth line of 14 fields") << fixture("version-mismatch.pmt") << fields(4, 14);
    QTest::newRow("first point of 16 fields")
        << QByteArray(Header + sixteen + good) << fields(2, 16);
    QTest::newRow("a header of three fields")
        << QByteArray("machine:Kelvary,version:2.0,x\n" + good) << fields(1, 3);
    // The same 14 fields as in the rows above, but trimmed() removes the line end. That alone
    // changes the reason from a wrong field count to a file cut short.
    QTest::newRow("last line cut short")
        << QByteArray(Header + good + fourteen.trimmed())
        << "The point file ends in the middle of line 3: it may be cut short. It was not opened.";
    QTest::newRow("a one-line text file") << QByteArray(
        "notes about the arm\n") << "The file holds no line of a point file. It was not opened.";
    QTest::newRow("a version below 1")
        << QByteArray("machine:Kelvary,version:0.5\n" + good)
        << "The point file is of a version this program does not read. It was not opened.";
    QTest::newRow("motion code outside 0 to 2")
        << QByteArray(Header + good + pointLine("3", "0", "None", "", "None", "||", "1"))
        << field(3, 1);
    // "01" would be 1 as a number, so this row asks for a comparison of the text and not of its
    // value.
    QTest::newRow("motion code of two digits")
        << QByteArray(Header + pointLine("01", "0", "None", "", "None", "||", "1")) << field(2, 1);
    // Written out because pointLine() fixes the axes and the speed. 1900.00 is the third axis, and
    // after motion and name that makes it field 5.
    QTest::newRow("axis beyond the cells' range")
        << QByteArray(Header + "0, p,1.00,2.00,1900.00,4.00,5.00,6.00,2000.00,0,None,,None,||,1\n")
        << field(2, 5);
    QTest::newRow("speed below the cells' range")
        << QByteArray(Header + "0, p,1.00,2.00,3.00,4.00,5.00,6.00,50,0,None,,None,||,1\n")
        << field(2, 9);
    QTest::newRow("pause that is no number")
        << QByteArray(Header + pointLine("0", "1.5s", "None", "", "None", "||", "1"))
        << field(2, 10);
    // "nan" is kept apart from "1.5s" because number parsers commonly accept it, and a plain range
    // check built on "too small or too large" lets it through, as every comparison with it is
    // false.
    QTest::newRow("pause that is not a number")
        << QByteArray(Header + pointLine("0", "nan", "None", "", "None", "||", "1"))
        << field(2, 10);
    QTest::newRow("empty pause") << QByteArray(
        Header + pointLine("0", "", "None", "", "None", "||", "1"))
                                 << field(2, 10);
    QTest::newRow("accessory move beyond its range, with decimals")
        << QByteArray(Header + pointLine("0", "0", "None", "", "Slider", "|2000.01|500.00", "1"))
        << field(2, 14);
    QTest::newRow("accessory speed below 0, on a later line") << QByteArray(
        Header + good + pointLine("0", "0", "None", "", "Conveyor", "Relative|10.00|-0.01", "1"))
                                                              << field(3, 14);
    // The accessory is "None" and no rail block would be written, yet the values are still held to
    // their range.
    QTest::newRow("accessory speed beyond its range")
        << QByteArray(Header + pointLine("0", "0", "None", "", "None", "Relative|0|9000.5", "1"))
        << field(2, 14);
    QTest::newRow("accessory value that is no number")
        << QByteArray(Header + pointLine("0", "0", "None", "", "Slider", "|10.00mm|500", "1"))
        << field(2, 14);
    QTest::newRow("two accessory values")
        << QByteArray(Header + pointLine("0", "0", "None", "", "Conveyor", "Relative|10", "1"))
        << field(2, 14);
    QTest::newRow("run mode 2") << QByteArray(
        Header + pointLine("2", "0", "None", "", "None", "||", "2"))
                                << field(2, 15);
    QTest::newRow("empty run mode")
        << QByteArray(Header + pointLine("0", "0", "None", "", "None", "||", "")) << field(2, 15);
}

// Both halves matter: the empty document keeps a shortened program away from the page, and the
// reason is compared word for word, with its line and field number.
void TestBlocklyConvert::fileThatIsNoWholePointFileGivesNothingAndSaysWhy()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    QCOMPARE(convert(text), QString());
    QCOMPARE(m_refusal, reason);
}

// The values are good throughout, so the header alone decides. The bench has to exist before the
// first convert(), and Header's machine must be the one of its page: the first conversion proves
// that before the foreign names are tried.
void TestBlocklyConvert::anotherMachinesFileIsRefusedWhateverItsValues()
{
    // The page's machine, as in the program: every header is compared with it.
    TeachBench bench;
    QVERIFY(bench.setFamily(6));
    const QByteArray example
        = pointLine("0", "0.50", "SuctionCup", "On", "Conveyor", "Relative|10.00|500.00", "1");
    const QString refused
        = QStringLiteral("The point file was taught on another machine. It was not opened.");
    QCOMPARE(convert(Header + example).count("<block type=\"ConveyorMoveTo\""), 1);
    QCOMPARE(m_refusal, QString());
    QCOMPARE(convert("machine:Q6,version:2.0\n" + example), QString());
    QCOMPARE(m_refusal, refused);
    // A header below the points refuses the points above it too.
    QCOMPARE(convert(example + "machine:Brix3,version:2.0\n"), QString());
    QCOMPARE(m_refusal, refused);
}

// Expected texts are those of "%g" on a single-precision value: six significant digits, no
// trailing zeros, an exponent below 0.0001. So 12.345678 gives 12.3457 and 0.000012 gives 1.2e-05.
void TestBlocklyConvert::delayNumberForms_data()
{
    QTest::addColumn<QByteArray>("pause");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0.5 stays") << QByteArray("0.5") << "0.5";
    QTest::newRow("trailing zeros go") << QByteArray("2.00") << "2";
    QTest::newRow("1.50") << QByteArray("1.50") << "1.5";
    QTest::newRow("six significant digits") << QByteArray("12.345678") << "12.3457";
    QTest::newRow("small: two-digit exponent") << QByteArray("0.000012") << "1.2e-05";
    QTest::newRow("0.0001 still plain") << QByteArray("0.0001") << "0.0001";
    QTest::newRow("0.1 in single precision") << QByteArray("0.1") << "0.1";
    QTest::newRow("negative") << QByteArray("-0.25") << "-0.25";
    QTest::newRow("zero") << QByteArray("0.00") << "0";
    QTest::newRow("exponent form read") << QByteArray("1e2") << "100";
    QTest::newRow("199 s") << QByteArray("199.00") << "199";
    // As the teaching page reads them: an old file's milliseconds.
    QTest::newRow("200 and more are milliseconds") << QByteArray("250") << "0.25";
    QTest::newRow("2600 ms") << QByteArray("2600") << "2.6";
    // 12345678 is at least 200 and is divided by 1000; the 12345.678 that results is cut to six
    // digits, 12345.7.
    QTest::newRow("largest pause, in milliseconds") << QByteArray("12345678") << "12345.7";
}

void TestBlocklyConvert::delayNumberForms()
{
    QFETCH(QByteArray, pause);
    QFETCH(QString, shown);
    // Finds the number of the value named "t", which only the Delay block has. The shadow tag is
    // matched loosely because convert() returns the ids unmasked.
    static const QRegularExpression t(QStringLiteral(
        "<value name=\"t\">   <shadow [^>]*>     <field name = \"NUM\">([^<]*)</field>"));
    const QByteArray text = Header + pointLine("0", pause, "None", "", "None", "||", "0");

    // The same under a comma-decimal locale, both the C library's and Qt's.
    const QByteArray cLocale = std::setlocale(LC_ALL, nullptr);
    // Copies the default locale at this point, so that the loop can put it back after each round.
    const QLocale qtLocale;
    for (const char* name : { "C", "de_DE.UTF-8" }) {
        // A locale missing on the machine fails the test, since going on would repeat the "C"
        // round under another name.
        if (!std::setlocale(LC_ALL, name))
            QFAIL(qPrintable(QStringLiteral("locale %1 is not generated").arg(name)));
        // The first five characters turn "de_DE.UTF-8" into the "de_DE" that QLocale is given; "C"
        // is shorter and stays whole.
        QLocale::setDefault(QLocale(QString::fromLatin1(name).left(5)));
        const QRegularExpressionMatch match = t.match(convert(text));
        // Both locales go back before the first check, because a failing QVERIFY2 or QCOMPARE
        // leaves the function at once and the following tests would run with a decimal comma.
        std::setlocale(LC_ALL, cLocale.constData());
        QLocale::setDefault(qtLocale);
        QVERIFY2(match.hasMatch(), name);
        QCOMPARE(match.captured(1), shown);
    }
}

// The words are UTF-8 bytes as a file would hold them. Two rows differ from known words by letter
// case alone, which is enough to count as unknown.
void TestBlocklyConvert::wordsOutsideTheTableCountAsNone_data()
{
    QTest::addColumn<QByteArray>("tool");
    QTest::addColumn<QByteArray>("accessory");
    QTest::newRow("Japanese tool") << QByteArray("グリッパー") << QByteArray("None");
    QTest::newRow("Korean tool") << QByteArray("그리퍼") << QByteArray("None");
    QTest::newRow("tool in other letter case") << QByteArray("gripper") << QByteArray("None");
    QTest::newRow("Japanese accessory") << QByteArray("None") << QByteArray("スライダー");
    QTest::newRow("accessory in other letter case") << QByteArray("None") << QByteArray("CONVEYOR");
    QTest::newRow("both unknown") << QByteArray("Ventouse") << QByteArray("Glissière");
}

void TestBlocklyConvert::wordsOutsideTheTableCountAsNone()
{
    QFETCH(QByteArray, tool);
    QFETCH(QByteArray, accessory);
    const QByteArray point = pointLine("1", "1", tool, "On", accessory, "Relative|10|500", "1");
    // A second point with a known tool and rail: it shows that dropping the blocks before it
    // neither shifts nor drops what follows.
    const QByteArray next = pointLine("0", "2", "Gripper", "On", "Slider", "|1|2", "1");
    const QString xml = convert(Header + point + next);
    // The unknown word leaves out its whole block, and the next point still hangs in place.
    const QString expected = Oracle::xml(
        Header + pointLine("1", "1", "None", "On", "None", "Relative|10|500", "1") + next);
    QCOMPARE(masked(xml), expected);
    VERIFY_WELL_FORMED(xml);
}

// Texts of the fields a point's values do not come from (name, tool, tool state, accessory,
// the accessory's kind): markup characters, control characters, words of other languages. None
// of them reaches the document, which stays well formed.
void TestBlocklyConvert::fileTextsStayWellFormed()
{
    // Read from a fixture, and checked for content, because an empty text would convert to an
    // empty document that is well formed too.
    const QByteArray text = fixture("odd-words.pmt");
    QVERIFY(!text.isEmpty());
    const QString xml = convert(text);
    QCOMPARE(m_refusal, QString());
    VERIFY_WELL_FORMED(xml);
    QCOMPARE(masked(xml), Oracle::xml(text));
    // Every point writes exactly one Delay block, so this counts the points: four, none lost over
    // its odd words.
    QCOMPARE(xml.count("<block type=\"Delay\""), 4);
    for (const char* word : { "Ventouse", "<&>", "]]>", "<on>", "Blow", "RELATIVE&" })
        QVERIFY2(!xml.contains(QString::fromUtf8(word)), word);
    // A conveyor move of a kind that is no location word has no location field.
    QVERIFY(masked(xml).contains("<block type=\"ConveyorMoveTo\" id=\"ID\"><value name=\"d\">"));
}

void TestBlocklyConvert::teachingPageFilesConvert()
{
    // The file as the teaching page itself writes it.
    TeachBench bench;
    QVERIFY(bench.setFamily(6));
    // The part of a TeachPoint that varies between the rows; the loop below fills in the rest.
    struct Row {
        int motion;
        uint mode;
        float pause;
        const char* trigger;
        const char* state;
        const char* accessory;
        QStringList values;
    };
    // The pauses 3, 1, 0 and 2 are all different, so their order in the document tells the order
    // of the points.
    const QList<Row> rows {
        { 0, 1, 3.0f, "Gripper", "On", "None", {} },
        { 1, 0, 1.0f, "SuctionCup", "Off", "Conveyor", { "Relative", "200", "600" } },
        { 2, 1, 0.0f, "None", "", "Slider", { "", "150", "800" } },
        { 1, 1, 2.0f, "SuctionCup", "On", "None", {} },
    };
    for (const Row& r : rows) {
        TeachPoint p;
        p.motion = r.motion;
        p.mode = r.mode;
        p.name = QStringLiteral("p%1").arg(bench.rows());
        // rows() is the number of rows before this one is added. The later search for 100.50
        // therefore relies on a bench that starts empty: its first point gets 100.5 + 0.
        p.values[0] = 100.5f + bench.rows();
        // In this array the speed has index 6 and the pause index 7, behind the six axes.
        p.values[6] = 2000;
        p.values[7] = r.pause;
        p.trigger = r.trigger;
        p.triggerValue = r.state;
        p.accessory = r.accessory;
        p.accessoryValues = r.values;
        bench.page()->appendRow(p);
    }
    const QString path = bench.app().dataPath(QStringLiteral("taught.pmt"));
    QVERIFY(bench.page()->writePointFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes the page wrote are read back so that the Oracle converts the same file as the
    // converter.
    const QByteArray text = file.readAll();

    const QString xml = masked(BlocklyPointConverter::pointFileToXml(path));
    QCOMPARE(xml, Oracle::xml(text));
    VERIFY_WELL_FORMED(xml);
    // In the order of the table, each tool and rail block inside its point's Delay block.
    static const QRegularExpression kinds(QStringLiteral("<block type=\"(\\w+)\""));
    // Opening tags appear in nesting order, so a plain search lists each point, its Delay and then
    // its tool and rail.
    QStringList order;
    for (auto it = kinds.globalMatch(xml); it.hasNext();)
        order << it.next().captured(1);
    QCOMPARE(order,
        QStringList(
            { "MoveTo", "Delay", "Gripper", "TurnTo", "Delay", "SuctionCup", "ConveyorMoveTo",
                "MoveTo", "Delay", "SliderMoveTo", "MoveTo", "Delay", "SuctionCup" }));
    QVERIFY(xml.contains("<field name=\"motion\">JUMP</field>"));
    QVERIFY(xml.contains("<value name=\"x\">   <shadow type = \"math_number\" id=\"ID\">     "
                         "<field name = \"NUM\">100.50</field>"));
    QVERIFY(xml.contains("<field name=\"Gripper\">On</field>"));
    QVERIFY(xml.contains("<field name=\"SuctionCup\">Off</field>"));
    QVERIFY(xml.contains("<field name=\"location\">relative</field><value name=\"d\">"));
    // Steps over two tags, the shadow and the field, and takes the text up to the next "<".
    static const QRegularExpression pause(QStringLiteral("<value name=\"t\">[^>]*>[^>]*>([^<]*)<"));
    QStringList pauses;
    for (auto it = pause.globalMatch(xml); it.hasNext();)
        pauses << it.next().captured(1);
    QCOMPARE(pauses, QStringList({ "3", "1", "0", "2" }));
}

void TestBlocklyConvert::shippedTeachingExamplesConvert()
{
    QDirIterator it(TempAppDir::shippedResDir() + "/example/teaching", { "*.pmt" }, QDir::Files,
        QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        const QString xml = BlocklyPointConverter::pointFileToXml(file.fileName());
        // The header and n points are n + 1 lines; with the last line end trimmed off, n line
        // feeds remain. A header and 3 points give 3.
        const int points = text.trimmed().count('\n');
        QVERIFY2(points > 0, qPrintable(file.fileName()));
        QCOMPARE(xml.count("<block type=\"Delay\""), points);
        QCOMPARE(masked(xml), Oracle::xml(text));
        // Called directly instead of through the macro, so that the message can name the file.
        const QString errors = xmllintErrors(xml);
        QVERIFY2(errors.isEmpty(), qPrintable(file.fileName() + ": " + errors));
        ++files;
    }
    // Without a lower bound a moved or empty example directory would pass, since the loop would
    // then check nothing.
    QVERIFY(files >= 12);
    QVERIFY(m_answerer->seen().isEmpty());
}

void TestBlocklyConvert::onePassMatchesTheRecursionOnSmallFiles()
{
    // Small files drawn from the words, values and shapes a point file can hold.
    const QList<QByteArray> motions { "0", "1", "2" };
    // "250" lies past the limit of 200 and so takes the way for milliseconds; "0.000012" takes the
    // exponent form.
    const QList<QByteArray> pauses { "0.00", "1.50", "0.000012", "250" };
    const QList<QByteArray> tools { "None", "", "Gripper", "SuctionCup", "夹子", "吸盘", "无",
        "Blow" };
    const QList<QByteArray> states { "On", "Off", "开", "关", "" };
    const QList<QByteArray> accessories { "None", "", "Slider", "Conveyor", "滑轨", "传送带", "无",
        "Rail" };
    const QList<QByteArray> values { "||", "Relative|10|500", "absolute|1|2", "相对位置|5|6",
        "绝对位置|7|8", "|3|", "RELATIVE||" };
    const QList<QByteArray> modes { "0", "1" };
    // The fixed seed makes a build draw the same files on every run, so a failure can be repeated.
    QRandomGenerator random(20240524);
    auto pick
        = [&random](const QList<QByteArray>& list) { return list.at(random.bounded(list.size())); };
    for (int round = 0; round < 150; ++round) {
        QByteArray text = Header;
        // Gives 0 to 6 lines, as the bound is exclusive; 0 leaves a file with the header alone.
        const int lines = random.bounded(7);
        for (int i = 0; i < lines; ++i)
            text += pointLine(pick(motions), pick(pauses), pick(tools), pick(states),
                pick(accessories), pick(values), pick(modes));
        const QString xml = convert(text);
        QCOMPARE(masked(xml), Oracle::xml(text));
        // A quick look in place of starting xmllint 150 times: it asks only that the first element
        // can be read. The longer text after the loop goes through xmllint.
        QVERIFY2(QXmlStreamReader(xml).readNextStartElement(), qPrintable(text));
    }
    const QString many = convert(Header
        + pointLine("1", "0.5", "Gripper", "On", "Conveyor", "relative|1|2", "0").repeated(40));
    VERIFY_WELL_FORMED(many);
}

void TestBlocklyConvert::tenThousandPointsMatchTheRecursion()
{
    QByteArray text = Header;
    // The remainders mix the features at different paces. Point 15 has motion 0, pause 0.25, the
    // Gripper On, the Slider with 15 and 500, and run mode 1. The accessory's move stays at 1999
    // or less, inside the range the converter accepts.
    for (int i = 0; i < 10000; ++i) {
        text += pointLine(QByteArray::number(i % 3), QByteArray::number(i % 7 * 0.25, 'f', 2),
            i % 3 ? "None" : "Gripper", i % 2 ? "On" : "Off",
            i % 5 ? "None" : (i % 2 ? "Slider" : "Conveyor"),
            "Relative|" + QByteArray::number(i % 2000) + "|500", QByteArray::number(i % 2));
    }
    const QString xml = convert(text);
    QCOMPARE(xml.count("<block type=\"Delay\""), 10000);
    // A plain comparison instead of QCOMPARE, since printing either of these very long texts would
    // help nobody.
    QVERIFY(masked(xml) == Oracle::xml(text));
    VERIFY_WELL_FORMED(xml);
}

// The sizes lie around the place where a stack ends: exactly full, where no empty stack may
// follow, one over, and eight stacks with the last holding 3 points.
void TestBlocklyConvert::longFilesBecomeStacksInFileOrder_data()
{
    QTest::addColumn<int>("points");
    const int stack = BlocklyPointConverter::StackPoints;
    QTest::newRow("one stack, full") << stack;
    QTest::newRow("one point over") << stack + 1;
    QTest::newRow("many stacks and a short one") << 7 * stack + 3;
}

void TestBlocklyConvert::longFilesBecomeStacksInFileOrder()
{
    QFETCH(int, points);
    QByteArray text = Header;
    // The pause carries the point's number. From 200 on it would be taken for milliseconds and
    // come back divided by 1000, so the largest row may have 200 points at most, which limits
    // StackPoints to 28.
    for (int i = 0; i < points; ++i)
        text += "1, p,1,2,3,4,5,6,2000," + QByteArray::number(i) + ",None,,None,||,1\n";
    const QString xml = convert(text);

    // Top-level blocks without a place, each nesting up to StackPoints points; every pause
    // (the points' numbers) in file order.
    QXmlStreamReader reader(xml);
    QVERIFY(reader.readNextStartElement() && reader.name() == QLatin1String("xml"));
    QList<int> stackSizes;
    QStringList pauses;
    // Depth below the root element, whose start tag is already read: 0 means the next start tag
    // opens a top-level block, and with it a new stack.
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (depth == 0) {
                QCOMPARE(reader.name().toString(), QString("block"));
                QVERIFY(!reader.attributes().hasAttribute("x"));
                stackSizes << 0;
            }
            // One Delay block stands for one point, so the last entry counts the points of the
            // current stack.
            if (reader.name() == QLatin1String("block")
                && reader.attributes().value("type") == QLatin1String("Delay"))
                ++stackSizes.last();
            if (reader.name() == QLatin1String("field")) {
                // Read before readElementText(), which moves the reader on to the field's end tag.
                // That tag is consumed there, and so a field does not change the depth.
                const bool number = reader.attributes().value("name") == QLatin1String("NUM");
                const QString text = reader.readElementText();
                if (number)
                    pauses << text;
            } else {
                ++depth;
            }
        } else if (reader.isEndElement()) {
            // The root's own end tag takes the depth to -1, which does no harm as no start tag can
            // follow it.
            --depth;
        }
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    const int stack = BlocklyPointConverter::StackPoints;
    // Division rounded up: StackPoints + 1 points give 2 stacks, and exactly StackPoints give 1.
    QCOMPARE(stackSizes.size(), (points + stack - 1) / stack);
    for (int i = 0; i < stackSizes.size(); ++i)
        QCOMPARE(stackSizes[i], qMin(stack, points - i * stack));
    // Seven numbers per point block, then its pause: the point's number.
    QStringList order;
    // In each group of eight the entries 0 to 6 are x to f and entry 7 is the pause. The steps fit
    // only because these lines have no tool or accessory; a rail would add two numbers more.
    for (int i = 7; i < pauses.size(); i += 8)
        order << pauses[i];
    QStringList expected;
    for (int i = 0; i < points; ++i)
        expected << QString::number(i);
    QCOMPARE(order, expected);
}

// As many points as the page opens (the file just under its limit): tens of thousands, far past
// any nesting a recursion would survive.
void TestBlocklyConvert::theLargestFileConvertsWithoutRecursion()
{
    const QByteArray point = pointLine("1", "0.5", "None", "", "None", "||", "1");
    // Rounded down, so the text stays within MaxFileBytes and a single further line goes over it.
    const int points = int((BlocklyPointConverter::MaxFileBytes - Header.size()) / point.size());
    QByteArray text = Header;
    text.reserve(int(BlocklyPointConverter::MaxFileBytes));
    for (int i = 0; i < points; ++i)
        text += point;
    QVERIFY(points > 50000);

    const QString xml = convert(text);
    QCOMPARE(xml.count("<block type=\"Delay\""), points);
    QVERIFY(xml.startsWith("<xml><block type=\"MoveTo\""));
    // These are the closings of the last two points of a stack, each "</block></next></block>"
    // with a "</next>" between them. The last stack must therefore hold at least two points.
    QVERIFY(xml.endsWith("</block></next></block></next></block></next></block></xml>"));
    // Within each stack every point but the last links the next one inside its Delay block.
    const int stacks
        = (points + BlocklyPointConverter::StackPoints - 1) / BlocklyPointConverter::StackPoints;
    // Each point has one "<next>" for its Delay block, and each but the last of its stack one more
    // for the following point. Three points in stacks of two give 2 * 3 - 2 = 4.
    QCOMPARE(xml.count("<next>"), 2 * points - stacks);
    QCOMPARE(xml.count("</next>"), 2 * points - stacks);
    VERIFY_WELL_FORMED(xml);

    // One point more, and the file is above the limit: not read at all.
    QCOMPARE(convert(text + point), QString());
    // The empty reason sets this case apart from a refused file, which gives an empty text as
    // well.
    QCOMPARE(m_refusal, QString());
}

void TestBlocklyConvert::blockIdsAreSeededFromTheClock()
{
    // The clock is read before and after the call, because the millisecond used in between cannot
    // be known; one of those in the range must reproduce the id.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QString id = BlocklyPointConverter::makeBlockId();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    QVERIFY2(QRegularExpression("^[a-zA-Z0-9]{30}$").match(id).hasMatch(), qPrintable(id));

    // The id that the generator seeded with each millisecond of the call gives.
    static const char Alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QStringList candidates;
    for (qint64 ms = before; ms <= after; ++ms) {
        // Seeds with the low 32 bits of the time, and the alphabet's order and the remainder by
        // its 62 characters must match as well: a change to any of them gives other ids. This also
        // resets the process-wide rand() sequence.
        std::srand(static_cast<quint32>(ms));
        QString expected;
        for (int i = 0; i < 30; ++i)
            expected += QLatin1Char(Alphabet[std::rand() % 62]);
        candidates << expected;
    }
    QVERIFY2(
        candidates.contains(id), qPrintable(id + " made from none of " + candidates.join(' ')));

    // Ids of one conversion repeat: a conversion takes far fewer milliseconds than it makes ids.
    const QString xml = convert(
        Header + pointLine("0", "1", "Gripper", "On", "Slider", "|1|2", "0").repeated(50));
    static const QRegularExpression ids(QStringLiteral("id=\"([a-zA-Z0-9]{30})\""));
    QStringList all;
    for (auto it = ids.globalMatch(xml); it.hasNext();)
        all << it.next().captured(1);
    // Each point has 14 ids: the TurnTo, Delay, Gripper and Slider blocks make 4, the seven
    // numbers of the point 7, the pause 1, and the rail's two numbers 2.
    QCOMPARE(all.size(), 50 * 14);
    // A set keeps one of each, so being smaller than the list proves that at least one id occurs
    // twice.
    QVERIFY2(QSet<QString>(all.begin(), all.end()).size() < all.size(), "every id differs");
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included below it.
QTEST_MAIN(TestBlocklyConvert)
#include "tst_blocklyconvert.moc"
