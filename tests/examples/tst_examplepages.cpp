// The main window's example table, help pages and web buttons, and the shipped example files.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/launcher.h"
#include "core/xsysconfig.h"
#include "geometry/armkinematics.h"
#include "geometry/dhparam.h"
#include "core/examplecatalog.h"
#include "mainwindow/versiondialog.h"
#include "scripting/blocklywindow.h"
#include "scripting/gcodewidget.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/tempappdir.h"

#include <QDirIterator>
#include <QHeaderView>
#include <QMovie>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {
// Web addresses written into the settings, distinct per page and edition.
const char* const WebElement = "<web>"
                               "<site>https://site.test/en/</site>"
                               "<site_cn>https://site.test/cn/</site_cn>"
                               "<download>https://site.test/en/download</download>"
                               "<download_cn>https://site.test/cn/download</download_cn>"
                               "<manual>https://docs.test/en/</manual>"
                               "<manual_cn>https://docs.test/cn/</manual_cn>"
                               "</web>";

// Rewrites the temporary copy of config.xml and loads it into the global g_SysConfig. It has to
// run before a MainWindow is built, as the window takes addresses from the settings in its
// constructor. A config without a language element or closing tag answers false, so a test cannot
// run on with settings it did not choose.
bool loadSettings(TempAppDir& dir, const QString& language)
{
    QString text = QString::fromUtf8(dir.readFile(QStringLiteral("res/config.xml")));
    const QRegularExpression languageElement(QStringLiteral("<language>[^<]*</language>"));
    if (!text.contains(languageElement) || !text.contains(QLatin1String("</config>")))
        return false;
    text.replace(languageElement, QStringLiteral("<language>%1</language>").arg(language));
    text.replace(
        QLatin1String("</config>"), QLatin1String(WebElement) + QLatin1String("</config>"));
    return dir.writeFile(QStringLiteral("res/config.xml"), text.toUtf8()) && g_SysConfig.load();
}

QList<QPushButton*> rowButtons(QTableWidget* table, int row)
{
    // The buttons sit inside a widget in column 3, not in table items. A row without such a widget
    // gives an empty list.
    QWidget* cell = table->cellWidget(row, 3);
    return cell ? cell->findChildren<QPushButton*>() : QList<QPushButton*>();
}

// Finds a button by its "type" property ("web", "blockly" or "gcode"), which does not change with
// the language as the button text does. The answer is null when the row has no such button, and
// most callers use it without a check.
QPushButton* rowButton(QTableWidget* table, int row, const QString& type)
{
    for (QPushButton* button : rowButtons(table, row)) {
        if (button->property("type").toString() == type)
            return button;
    }
    return nullptr;
}

// The six-axis arm's link table from its shipped machine file.
QVector<DhParam> shippedLinkTable()
{
    // Each <p> element becomes one row, in document order. An attribute that is missing or no
    // number reads as 0, and broken XML ends the loop early with the rows read so far; the caller
    // notices that by the row count.
    QFile file(TempAppDir::shippedResDir() + QStringLiteral("/Kelvary/Base.xml"));
    QVector<DhParam> rows;
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("p"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        rows.append(
            { a.value(QLatin1String("alpha")).toFloat(), a.value(QLatin1String("a")).toFloat(),
                a.value(QLatin1String("d")).toFloat(), a.value(QLatin1String("theta")).toFloat() });
    }
    return rows;
}

// Empty when the six-axis arm reaches the Cartesian pose, else what is wrong with it.
QString unreachable(const double pose[6])
{
    // Read once per run, since the check is made for each pose of each example file.
    static const QVector<DhParam> table = shippedLinkTable();
    if (table.size() != 6)
        return QStringLiteral("link table of Kelvary/Base.xml not read");
    // The solver traces every solution to the debug output; the test only wants the angles.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& text) {
            // Warnings and worse still reach the console while debug output is dropped. The lambda
            // captures nothing, because the handler must be a plain function pointer.
            if (type != QtDebugMsg)
                fprintf(stderr, "%s\n", qPrintable(text));
        });
    ArmKinematics solver;
    solver.setup(table);
    const QVector<double> joints
        = solver.inverse(pose[0], pose[1], pose[2], pose[3], pose[4], pose[5]);
    // Put back before the first return that follows; otherwise the rest of the run would lose its
    // debug messages, and ignoreMessage in a later test relies on them.
    qInstallMessageHandler(previous);
    // The solver reports a joint beyond its limits through a marker value in place of an angle.
    // Entry i belongs to joint i + 1, so 1090 is a fault for the second joint and 910 for the
    // fifth.
    const double markers[6] = { 1000, 1090, 1000, 1000, 910, 1000 };
    for (int i = 0; i < joints.size(); ++i) {
        // The marker comes out of floating-point arithmetic, so it is compared with room for
        // rounding in the last digits.
        if (qFuzzyCompare(joints.at(i), markers[i]))
            return QStringLiteral("joint %1 out of its limits at X%2 Y%3 Z%4")
                .arg(i + 1)
                .arg(pose[0])
                .arg(pose[1])
                .arg(pose[2]);
    }
    return QString();
}

// Checks a G-code file line by line as the G-code page sends it: every line must draw an "ok",
// so no blank or comment lines; words are a letter and a number; moves of the Cartesian mode
// stay within the arm's reach. Answers the first fault, or an empty text.
QString checkGcode(const QByteArray& content)
{
    if (!content.endsWith('\n'))
        return QStringLiteral("the last line has no line end");
    // Capitals only, with an optional minus and digits on both sides of a decimal point. "x10",
    // "X+10" and "X.5" do not match as a whole and are reported below.
    const QRegularExpression word(QStringLiteral("([A-Z])(-?\\d+(?:\\.\\d+)?)"));
    const QString axes = QStringLiteral("XYZABC");
    // Axis values carry over from line to line. After "G0 X1 Y2 Z3 A4 B5 C6 M20" the line "G0 Z9
    // M20" is checked as the pose 1, 2, 9, 4, 5, 6.
    double pose[6] = { 0, 0, 0, 0, 0, 0 };
    bool poseKnown[6] = {};
    int moves = 0;
    // Cuts off exactly one line end. A second one at the end of the file leaves an empty last
    // line, which is then reported as blank.
    const QList<QByteArray> lines = content.left(content.size() - 1).split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = QString::fromUtf8(lines.at(n));
        const QString where = QStringLiteral("line %1 \"%2\": ").arg(n + 1).arg(line);
        // This also catches Windows line ends, since the carriage return left at the end of the
        // line is trimmed away.
        if (line.trimmed().isEmpty() || line != line.trimmed())
            return where + QStringLiteral("blank or padded");
        QString rest = line;
        // Spaces do not matter, so "G0 X10" and "G0X10" are read alike. Columns in the messages
        // below count without the spaces.
        rest.remove(QLatin1Char(' '));
        QMap<QChar, double> words;
        QRegularExpressionMatchIterator it = word.globalMatch(rest);
        int consumed = 0;
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // Each word must begin where the last one ended. In "G0#X1" the first word ends at 2
            // and the next starts at 3, so the fault is reported at column 3.
            if (m.capturedStart() != consumed)
                return where + QStringLiteral("not a G-code word at column %1").arg(consumed + 1);
            consumed = m.capturedEnd();
            const QChar letter = m.captured(1).at(0);
            if (!QStringLiteral("GMXYZABCDFS").contains(letter))
                return where + QStringLiteral("unknown word %1").arg(m.captured(0));
            // A repeated letter keeps its last number: "G90 G1" leaves 1 under G.
            words.insert(letter, m.captured(2).toDouble());
        }
        // Catches what follows the last word, such as the ";" in "G1X5;", and a line in which no
        // word was found.
        if (consumed != rest.size() || words.isEmpty())
            return where + QStringLiteral("not a G-code line");
        if (words.contains(QLatin1Char('M')) && words.value(QLatin1Char('M')) == 3) {
            // A missing S becomes -1, which is none of the accepted values, so a bare M3 is a
            // fault.
            const double s = words.value(QLatin1Char('S'), -1);
            if (s != 0 && s != 500 && s != 1000)
                return where + QStringLiteral("not a suction-tool command");
            continue;
        }
        if (!words.contains(QLatin1Char('G')))
            return where + QStringLiteral("neither a move nor a tool command");
        // The feed may be left out, but zero or less is refused.
        if (words.contains(QLatin1Char('F')) && words.value(QLatin1Char('F')) <= 0)
            return where + QStringLiteral("feed must be positive");
        bool touchesArm = false;
        for (int a = 0; a < 6; ++a) {
            if (words.contains(axes.at(a))) {
                pose[a] = words.value(axes.at(a));
                poseKnown[a] = true;
                touchesArm = true;
            }
        }
        if (!touchesArm)
            continue; // a rail move
        // One number is kept per letter, so M20 has to be the last M word of the line.
        if (!words.contains(QLatin1Char('M')) || words.value(QLatin1Char('M')) != 20)
            return where + QStringLiteral("an arm move without the Cartesian mode word M20");
        // The first arm move must therefore name all six axes; a later one may name just those
        // that change.
        for (int a = 0; a < 6; ++a) {
            if (!poseKnown[a])
                return where + QStringLiteral("axis %1 used before it was set").arg(axes.at(a));
        }
        // The whole pose is tested, including axes carried over: a change of one axis can take the
        // arm out of reach.
        const QString fault = unreachable(pose);
        if (!fault.isEmpty())
            return where + fault;
        ++moves;
    }
    // A file with nothing but tool commands and rail moves is refused too.
    return moves > 0 ? QString() : QStringLiteral("no arm move");
}

// The block types the block page offers: the arm blocks that point files become, and every
// "type: '…'" of its toolbox, read from the shipped page script.
QStringList blockPageTypes()
{
    // These seven are listed here because the search below finds only types written as type: '...'
    // in the script. If the script cannot be read they are the whole answer, and a block of
    // another type is then reported as unknown.
    QStringList types = { "MoveTo", "TurnTo", "Delay", "SuctionCup", "Gripper", "SliderMoveTo",
        "ConveyorMoveTo" };
    QFile file(TempAppDir::shippedResDir() + QStringLiteral("/blockly-common/rovana-blocks.js"));
    if (!file.open(QIODevice::ReadOnly))
        return types;
    static const QRegularExpression typeRe(QStringLiteral("type: '([A-Za-z_0-9]+)'"));
    auto it = typeRe.globalMatch(QString::fromUtf8(file.readAll()));
    while (it.hasNext())
        types << it.next().captured(1);
    types.removeDuplicates();
    return types;
}

// Checks a block file as the block page loads it: a workspace document of the block types that
// the block page offers, unique ids, every number input a number, every point reachable.
QString checkBlockly(const QByteArray& content)
{
    static const QStringList knownTypes = blockPageTypes();
    static const QStringList pointValues = { "x", "y", "z", "rx", "ry", "rz", "f" };
    QXmlStreamReader xml(content);
    // readNextStartElement stops at the document element, so the loop below begins inside it.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("xml"))
        return QStringLiteral("the document element is not <xml>");
    // Shared by blocks and shadows over the whole document, so nesting does not excuse a repeated
    // id.
    QSet<QString> ids;
    // Per open block: its type and the numbers of its inputs.
    QList<QPair<QString, QMap<QString, double>>> open;
    // Name of the last <value> opened. The number field inside it says just "NUM", so the input it
    // belongs to must be remembered from here.
    QString valueName;
    int points = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            const QXmlStreamAttributes a = xml.attributes();
            if (name == QLatin1String("block") || name == QLatin1String("shadow")) {
                const QString type = a.value(QLatin1String("type")).toString();
                const QString id = a.value(QLatin1String("id")).toString();
                if (!knownTypes.contains(type))
                    return QStringLiteral("unknown block type \"%1\"").arg(type);
                if (id.isEmpty() || ids.contains(id))
                    return QStringLiteral("missing or repeated block id \"%1\"").arg(id);
                ids.insert(id);
                // A shadow is not put on the stack, so the number in it goes to the block around
                // it. With <value name="x">, a shadow and a NUM field of 200, the MoveTo block
                // gets x = 200. Closing a shadow must not take a block off either, which is why
                // the end branch looks at "block" alone.
                if (name == QLatin1String("block"))
                    open.append({ type, {} });
            } else if (name == QLatin1String("value")) {
                valueName = a.value(QLatin1String("name")).toString();
            } else if (name == QLatin1String("field")
                && a.value(QLatin1String("name")) == QLatin1String("NUM")) {
                bool ok = false;
                // readElementText also consumes the field's end tag, so the loop goes on behind
                // the field.
                const double number = xml.readElementText().toDouble(&ok);
                if (!ok || open.isEmpty())
                    return QStringLiteral("input \"%1\" is not a number").arg(valueName);
                open.last().second.insert(valueName, number);
            } else if (name == QLatin1String("field")) {
                const QString field = a.value(QLatin1String("name")).toString();
                const QString text = xml.readElementText();
                // The field name decides, not the block type. The text must match exactly, so "on"
                // is a fault.
                const bool onOff
                    = field == QLatin1String("SuctionCup") || field == QLatin1String("Gripper");
                if (onOff && text != QLatin1String("On") && text != QLatin1String("Off"))
                    return QStringLiteral("tool state \"%1\"").arg(text);
                if (field == QLatin1String("motion")
                    && !QStringList({ "MOVJ", "MOVL", "JUMP" }).contains(text))
                    return QStringLiteral("motion \"%1\"").arg(text);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("block")) {
            // A following block is nested inside the one before it, so blocks close from the last
            // to the first and the end of the list is the one closing now.
            const auto block = open.takeLast();
            if (block.first == QLatin1String("MoveTo")) {
                double pose[6];
                // All seven inputs must be there. The seventh, f, is looked for but is not part of
                // the pose, which has six places.
                for (int i = 0; i < pointValues.size(); ++i) {
                    if (!block.second.contains(pointValues.at(i)))
                        return QStringLiteral("a point block without \"%1\"")
                            .arg(pointValues.at(i));
                    if (i < 6)
                        pose[i] = block.second.value(pointValues.at(i));
                }
                const QString fault = unreachable(pose);
                if (!fault.isEmpty())
                    return fault;
                ++points;
            }
        }
    }
    // Broken XML ends the loop like a normal end of the document, so the error has to be asked for
    // here.
    if (xml.hasError())
        return xml.errorString();
    return points > 0 ? QString() : QStringLiteral("no point block");
}

// Point files: the header names a shipped machine, every other line holds fifteen fields. The
// teaching tests open each one under its family.
QString checkPointFile(const QByteArray& content)
{
    // Trimmed first, so that a line end after the last point does not count as a line with a
    // single field.
    const QList<QByteArray> lines = content.trimmed().split('\n');
    static const QRegularExpression header(
        QStringLiteral("^machine:(Kelvary|Q6|Brix3),version:2\\.0$"));
    if (!header.match(QString::fromUtf8(lines.value(0))).hasMatch())
        return QStringLiteral("the first line is no point-file header");
    for (int i = 1; i < lines.size(); ++i) {
        if (lines.at(i).split(',').size() != 15)
            return QStringLiteral("line %1 has no fifteen fields").arg(i + 1);
    }
    return lines.size() > 1 ? QString() : QStringLiteral("no point");
}
}

// Each test works on its own temporary program folder and, where it needs one, its own main
// window. Web addresses are recorded and not opened. A test first calls makeWindow(), which writes
// the settings and then builds the window, and after that clicks buttons and reads widgets and
// files.
class TestExamplePages : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void shippedExampleFilesParse_data();
    void shippedExampleFilesParse();
    void tableListsBothExamplesWithTheirButtons();
    void tableTextsComeFromTheWindowsCatalogue();
    void blocklyButtonOpensCopyOnBlocklyPage();
    void gcodeButtonsLeaveOneCopyHoldingTheLastExample();
    void workingCopyReplacesReadOnlyAndLinkedCopies();
    void missingExampleWarnsAndChangesNoPage();
    void demoButtonKeepsTheAddressOfConstruction();
    void webButtonsOpenTheirPageInTheStoredLanguage_data();
    void webButtonsOpenTheirPageInTheStoredLanguage();
    void helpButtonsOpenTheirSubPage_data();
    void helpButtonsOpenTheirSubPage();
    void helpArrowsStepAndStopAtBothEnds();
    void helpAnimationRestartsWhenItsPageComesUp();
    void exampleButtonOpensTheExampleTable();
    void updateErrorIsShownAsWarning();

private:
    MainWindow* makeWindow(const QString& language = QStringLiteral("1"));
    // Valid only after makeWindow() has succeeded, as it goes through m_window.
    QTableWidget* table() const { return m_window->form()->tableWidgetExamples; }

    // Declared before the window, so that the folder outlives it when the object is destroyed as
    // well.
    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
    // Addresses the window asked to open since init(), in order.
    QList<QUrl> m_opened;
};

void TestExamplePages::init()
{
    m_dir.reset(new TempAppDir(TempAppDir::ShippedResources));
    QVERIFY(m_dir->isValid());
    m_opened.clear();
    // Takes the place of the browser. Answering true reports the page as opened, so the buttons
    // see a success.
    setUrlOpener([this](const QUrl& url) {
        m_opened.append(url);
        return true;
    });
}

void TestExamplePages::cleanup()
{
    // The window goes first, while its folder still exists. The recorder refers to this object and
    // is therefore taken out here; cleanup runs after a failed test too.
    m_window.reset();
    setUrlOpener(UrlOpener());
    m_dir.reset();
}

MainWindow* TestExamplePages::makeWindow(const QString& language)
{
    // Null when the settings could not be prepared, so callers check the result before using the
    // window.
    if (!loadSettings(*m_dir, language))
        return nullptr;
    m_window.reset(new MainWindow());
    return m_window.get();
}

void TestExamplePages::shippedExampleFilesParse_data()
{
    QTest::addColumn<QString>("path");
    const QString root = TempAppDir::shippedResDir() + QStringLiteral("/example");
    // Reads the shipped folder itself and not the temporary copy. One row per file means that a
    // new example is tested as soon as it is added.
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    int found = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        // The row is named by the path below the folder, without the slash, such as
        // gcode/example_1.gcode.
        QTest::newRow(qPrintable(path.mid(root.size() + 1))) << path;
        ++found;
    }
    // The folder path cannot be opened as a file, so a missing or empty folder shows as a failed
    // row.
    if (found == 0)
        QTest::newRow("no example folder") << root;
}

void TestExamplePages::shippedExampleFilesParse()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path + " cannot be read"));
    const QByteArray content = file.readAll();
    // The suffix picks the check, and an unknown one is a fault. A new kind of example therefore
    // needs a branch here.
    const QString suffix = QFileInfo(path).suffix();
    QString fault;
    if (suffix == QLatin1String("gcode"))
        fault = checkGcode(content);
    else if (suffix == QLatin1String("blockly"))
        fault = checkBlockly(content);
    else if (suffix == QLatin1String("pmt"))
        fault = checkPointFile(content);
    else if (suffix == QLatin1String("py"))
        // The Python page runs every example; here only its template head is checked.
        fault = content.contains("from kelvary import *\n") && content.contains("api=Kelvary()\n")
            ? QString()
            : QStringLiteral("a Python example does not start from the page's template");
    else
        fault = QStringLiteral("no page opens the suffix \"%1\"").arg(suffix);
    QVERIFY2(fault.isEmpty(), qPrintable(path + ": " + fault));
}

void TestExamplePages::tableListsBothExamplesWithTheirButtons()
{
    QVERIFY(makeWindow());
    QTableWidget* t = table();
    QCOMPARE(t->rowCount(), 2);
    QCOMPARE(t->columnCount(), 4);
    QVERIFY(t->horizontalHeader()->isHidden());
    QVERIFY(t->verticalHeader()->isHidden());
    QCOMPARE(t->selectionBehavior(), QAbstractItemView::SelectRows);
    // In column order; together 1100 pixels.
    const int widths[] = { 200, 382, 260, 258 };
    for (int c = 0; c < 4; ++c)
        QCOMPARE(t->columnWidth(c), widths[c]);

    const QStringList titles
        = { "Block Handling: Suction Cups", "Production Line: Calligraphy Writing" };
    const QStringList materials
        = { "Kelvra*1, Block*1, Air Pump Set*1", "Kelvra*1, slide rail set*1, calligraphy set*1" };
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(t->rowHeight(row), 70);
        QCOMPARE(t->item(row, 0)->text(), titles.at(row));
        QCOMPARE(t->item(row, 2)->text(), materials.at(row));
        QCOMPARE(t->cellWidget(row, 3)->objectName(), QString("ExamplesWidgetItem"));

        // The lists keep the order in which the buttons are found, so the comparisons below check
        // the order as well as the texts and types.
        QStringList texts, types;
        for (QPushButton* b : rowButtons(t, row)) {
            texts << b->text();
            types << b->property("type").toString();
            QCOMPARE(b->minimumSize(), QSize(60, 40));
        }
        QCOMPARE(texts, QStringList({ "Demo video", "Blockly", "Gcode" }));
        QCOMPARE(types, QStringList({ "web", "blockly", "gcode" }));
        QCOMPARE(rowButton(t, row, "web")->property("path").toString(),
            QString("https://site.test/en/"));
        // The files behind the buttons ship with the program.
        for (const char* type : { "blockly", "gcode" }) {
            const QString path = rowButton(t, row, type)->property("path").toString();
            // The path starts with a slash but is relative to the program folder, so the full name
            // is made by putting the folder in front.
            QVERIFY2(path.startsWith('/'), qPrintable(path));
            QVERIFY2(QFileInfo::exists(m_dir->path() + path), qPrintable(path + " is not shipped"));
        }
    }
}

void TestExamplePages::tableTextsComeFromTheWindowsCatalogue()
{
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/res/translator/tool_zh_cn.qm")));
    QCoreApplication::installTranslator(&chinese);
    // The translator must be in place before this, because the table texts are translated while
    // the window is built.
    MainWindow* w = makeWindow(QStringLiteral("2"));
    // Taken out before the checks: a failing check leaves the function, and later tests would then
    // get Chinese texts.
    QCoreApplication::removeTranslator(&chinese);
    QVERIFY(w);
    QCOMPARE(table()->item(1, 0)->text(), QString::fromUtf8("流水线:书法写字"));
    QCOMPARE(rowButton(table(), 1, "web")->text(), QString::fromUtf8("演示视频"));
    QCOMPARE(rowButton(table(), 1, "web")->property("path").toString(),
        QString("https://site.test/cn/"));
}

void TestExamplePages::blocklyButtonOpensCopyOnBlocklyPage()
{
    MainWindow* w = makeWindow();
    QVERIFY(w);
    const QByteArray example = m_dir->readFile("res/example/blockly/example_1.blockly");
    // An empty example would make the comparison with the copy worthless.
    QVERIFY(!example.isEmpty());
    QVERIFY(w->blocklyPage()->isHidden());

    // The button leaves a console trace of what it opens.
    QTest::ignoreMessage(QtDebugMsg, "---- Blockly blockly /res/example/blockly/example_1.blockly");
    rowButton(table(), 0, "blockly")->click();

    QCOMPARE(m_dir->readFile("res/example.blockly"), example);
    QVERIFY(!w->blocklyPage()->isHidden());
    // The tab of the page in view is disabled, and that is what highlights it.
    QVERIFY2(!w->form()->buttonBlockly->isEnabled(), "the BLOCKLY tab is not highlighted");
    QCOMPARE(w->blocklyPage()->currentFile(), m_dir->path() + "/res/example.blockly");
    // The page edits the copy, so the example itself must be unchanged.
    QCOMPARE(m_dir->readFile("res/example/blockly/example_1.blockly"), example);
}

void TestExamplePages::gcodeButtonsLeaveOneCopyHoldingTheLastExample()
{
    MainWindow* w = makeWindow();
    QVERIFY(w);
    rowButton(table(), 0, "gcode")->click();
    QCOMPARE(
        m_dir->readFile("res/example.gcode"), m_dir->readFile("res/example/gcode/example_1.gcode"));
    QVERIFY(!w->gcodePage()->isHidden());

    // The second example goes to the same name as the first, since the copy is named by its suffix
    // and not by the example.
    rowButton(table(), 1, "gcode")->click();
    QCOMPARE(
        m_dir->readFile("res/example.gcode"), m_dir->readFile("res/example/gcode/example_2.gcode"));
    // The pattern needs a dot and QDir::Files leaves out folders, so the example folder next to
    // the copy is not listed.
    QCOMPARE(QDir(m_dir->path() + "/res").entryList({ "example.*" }, QDir::Files),
        QStringList({ "example.gcode" }));
    QVERIFY(!w->gcodePage()->isHidden());
    QVERIFY(!w->form()->buttonGcode->isEnabled());
    QCOMPARE(w->gcodePage()->programName(), QString("example"));
}

void TestExamplePages::workingCopyReplacesReadOnlyAndLinkedCopies()
{
    const QString source = m_dir->path() + "/res/example/gcode/example_1.gcode";
    // The copy is "example" plus the source's suffix, in the res folder.
    const QString copy = ExampleCatalog::workingCopyPath(m_dir->path(), source);
    QCOMPARE(copy, m_dir->path() + "/res/example.gcode");

    // An installed example may be read-only; the G-code page opens its copy read-write.
    QVERIFY(QFile::setPermissions(source, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    QVERIFY(m_dir->writeFile("res/example.gcode", "old copy\n"));
    // An older copy may itself be read-only, and it must not keep the new one from being made.
    QVERIFY(QFile::setPermissions(copy, QFileDevice::ReadOwner));
    QVERIFY(ExampleCatalog::makeWorkingCopy(source, copy));
    QCOMPARE(
        m_dir->readFile("res/example.gcode"), m_dir->readFile("res/example/gcode/example_1.gcode"));
    QFile opened(copy);
    QVERIFY2(opened.open(QIODevice::ReadWrite), "the working copy cannot be opened read-write");
    opened.close();

    // A link in the copy's place is replaced, never written through.
    const QString target = m_dir->path() + "/data/elsewhere.gcode";
    QVERIFY(QFile::remove(copy));
    // The link's target does not exist. Writing through the link would create that file, which is
    // what the check on target below would notice.
    QVERIFY(QFile::link(target, copy));
    QVERIFY(ExampleCatalog::makeWorkingCopy(source, copy));
    QVERIFY(!QFileInfo(copy).isSymLink());
    QVERIFY(!QFileInfo::exists(target));

    // A source that is missing answers false.
    QVERIFY(!ExampleCatalog::makeWorkingCopy(m_dir->path() + "/res/example/none.gcode", copy));
}

void TestExamplePages::missingExampleWarnsAndChangesNoPage()
{
    MainWindow* w = makeWindow();
    QVERIFY(w);
    QVERIFY(QFile::remove(m_dir->path() + "/res/example/blockly/example_2.blockly"));
    // Stands for the copy of an earlier click; it must survive a failed one.
    QVERIFY(m_dir->writeFile("res/example.blockly", "earlier copy"));

    ModalAnswerer answerer;
    // Set before the click, since the dialog has to find its answer ready when it opens.
    answerer.clickButton("btnClose");
    QPushButton* button = rowButton(table(), 1, "blockly");
    // click() does not return while the warning is open, so it is started from the event loop.
    // Called directly it would hold up the test before waitUntilAnswered() is reached.
    QTimer::singleShot(0, button, &QPushButton::click);
    QVERIFY(answerer.waitUntilAnswered());

    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.last().title, QString("Error"));
    QCOMPARE(answerer.last().text, QString("Sample file does not exist"));
    // Both the page and its tab must be as before; an enabled tab button means the page is not the
    // current one.
    QVERIFY(w->blocklyPage()->isHidden());
    QVERIFY(w->form()->buttonBlockly->isEnabled());
    QCOMPARE(m_dir->readFile("res/example.blockly"), QByteArray("earlier copy"));
}

void TestExamplePages::demoButtonKeepsTheAddressOfConstruction()
{
    QVERIFY(makeWindow("1"));
    // The table button keeps the English address stored in its "path" property when the table was
    // built. btnWeb looks up the language at the click, so it opens the Chinese page.
    g_SysConfig.setLanguage("2");
    rowButton(table(), 1, "web")->click();
    m_window->form()->btnWeb->click();
    QCOMPARE(
        m_opened, QList<QUrl>({ QUrl("https://site.test/en/"), QUrl("https://site.test/cn/") }));
    // A web address ending in a slash has no suffix, so a copy made from it would be called
    // "example." with nothing after the dot.
    QVERIFY2(!QFileInfo::exists(m_dir->path() + "/res/example."), "a web button made a copy");
}

void TestExamplePages::webButtonsOpenTheirPageInTheStoredLanguage_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("url");
    QTest::newRow("web site, English") << "btnWeb"
                                       << "1"
                                       << "https://site.test/en/";
    QTest::newRow("web site, Chinese") << "btnWeb"
                                       << "2"
                                       << "https://site.test/cn/";
    // Only language 2 has pages of its own; Korean and Japanese get the English ones.
    QTest::newRow("download, Korean") << "btnWebUpdate"
                                      << "3"
                                      << "https://site.test/en/download";
    QTest::newRow("download, Chinese") << "btnWebUpdate"
                                       << "2"
                                       << "https://site.test/cn/download";
    QTest::newRow("documents, Japanese") << "btnUseDoc"
                                         << "4"
                                         << "https://docs.test/en/";
    QTest::newRow("documents, Chinese") << "btnUseDoc"
                                        << "2"
                                        << "https://docs.test/cn/";
}

void TestExamplePages::webButtonsOpenTheirPageInTheStoredLanguage()
{
    QFETCH(QString, button);
    QFETCH(QString, language);
    QFETCH(QString, url);
    // Built in another language: the click follows the language stored now.
    MainWindow* w = makeWindow(language == "2" ? "1" : "2");
    QVERIFY(w);
    g_SysConfig.setLanguage(language);
    auto* b = w->findChild<QAbstractButton*>(button);
    QVERIFY(b);
    b->click();
    // The whole list is compared, so a second address opened by the same click would fail.
    QCOMPARE(m_opened, QList<QUrl>({ QUrl(url) }));
}

void TestExamplePages::helpButtonsOpenTheirSubPage_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("counter");
    QTest::newRow("controller") << "btnMainControl" << 0 << "1  /  4";
    // Two buttons lead to the first page, so the counter depends on the page and not on the
    // button.
    QTest::newRow("material") << "btnMainIntroduce" << 0 << "1  /  4";
    QTest::newRow("end tools") << "btnMainEndTool" << 1 << "2  /  4";
    QTest::newRow("teaching") << "btnMainTechPro" << 2 << "3  /  4";
    QTest::newRow("blockly") << "btnMainBlocklyPro" << 3 << "4  /  4";
}

void TestExamplePages::helpButtonsOpenTheirSubPage()
{
    QFETCH(QString, button);
    QFETCH(int, page);
    QFETCH(QString, counter);
    MainWindow* w = makeWindow();
    QVERIFY(w);
    Ui_MainWindow* ui = w->form();
    // Start away from the target, so a page change and the button's own counter both show.
    ui->stackedWidgetTool->setCurrentIndex(page == 1 ? 2 : 1);
    w->findChild<QAbstractButton*>(button)->click();
    // Index 3 of the main stack holds the help pages, whichever button was used.
    QCOMPARE(ui->stackedWidgetMain->currentIndex(), 3);
    QCOMPARE(ui->stackedWidgetTool->currentIndex(), page);
    QCOMPARE(ui->label_pageIndex->text(), counter);
}

void TestExamplePages::helpArrowsStepAndStopAtBothEnds()
{
    MainWindow* w = makeWindow();
    QVERIFY(w);
    Ui_MainWindow* ui = w->form();
    ui->btnMainControl->click();
    QCOMPARE(ui->label_pageIndex->text(), QString("1  /  4"));

    // Already on the first page, so neither the page nor the counter may change.
    ui->btnHelpUp->click();
    QCOMPARE(ui->stackedWidgetTool->currentIndex(), 0);
    QCOMPARE(ui->label_pageIndex->text(), QString("1  /  4"));

    // Three steps reach the last page, and the fourth click has to stay there.
    const QStringList forward = { "2  /  4", "3  /  4", "4  /  4", "4  /  4" };
    for (const QString& expected : forward) {
        ui->btnHelpDown->click();
        QCOMPARE(ui->label_pageIndex->text(), expected);
    }
    QCOMPARE(ui->stackedWidgetTool->currentIndex(), 3);
    // One click back leads to page 3, so the extra click at the end was not counted.
    ui->btnHelpUp->click();
    QCOMPARE(ui->label_pageIndex->text(), QString("3  /  4"));
    QCOMPARE(ui->stackedWidgetMain->currentIndex(), 3);
}

void TestExamplePages::helpAnimationRestartsWhenItsPageComesUp()
{
    MainWindow* w = makeWindow();
    QVERIFY(w);
    Ui_MainWindow* ui = w->form();
    // Pages of a window that is not shown get no show events, so nothing tied to a page coming
    // into view would happen.
    w->show();
    QMovie* teach = ui->labelTeahGif->movie();
    QMovie* blockly = ui->labelBlocklyGif->movie();
    QVERIFY(teach && blockly);
    // Frames count from 0, so frame 2 needs at least three.
    QVERIFY(teach->frameCount() > 2);
    QCOMPARE(teach->state(), QMovie::NotRunning);

    // Moved off the first frame so that a real restart can be told from a movie that was merely
    // still at 0.
    QVERIFY(teach->jumpToFrame(2));
    ui->btnMainTechPro->click();
    QCOMPARE(teach->state(), QMovie::Running);
    // Checked straight after the click, before the movie's timer can move it on.
    QCOMPARE(teach->currentFrameNumber(), 0);
    QCOMPARE(blockly->state(), QMovie::NotRunning);

    // Only the animation in view plays.
    ui->btnHelpDown->click();
    QCOMPARE(blockly->state(), QMovie::Running);
    QCOMPARE(teach->state(), QMovie::NotRunning);
    // Coming back must start the animation again from its first frame, not go on where it stopped.
    ui->btnHelpUp->click();
    QCOMPARE(teach->state(), QMovie::Running);
    QCOMPARE(teach->currentFrameNumber(), 0);
    QCOMPARE(blockly->state(), QMovie::NotRunning);
}

void TestExamplePages::exampleButtonOpensTheExampleTable()
{
    MainWindow* w = makeWindow();
    QVERIFY(w);
    Ui_MainWindow* ui = w->form();
    // Moves off the first example page, so that the button's return to it shows. The counter
    // already follows this direct change of page.
    ui->stackedWidgetExample->setCurrentIndex(1);
    QCOMPARE(ui->label_pageIndex_2->text(), QString("2 / 1"));
    ui->btnMainExample->click();
    QCOMPARE(ui->stackedWidgetMain->currentIndex(), 2);
    QCOMPARE(ui->stackedWidgetExample->currentIndex(), 0);
    QCOMPARE(ui->label_pageIndex_2->text(), QString("1 / 1"));
}

void TestExamplePages::updateErrorIsShownAsWarning()
{
    MainWindow* w = makeWindow();
    QVERIFY(w);
    ModalAnswerer answerer;
    answerer.clickButton("btnClose");
    // Emitted from the event loop for the same reason as a click that opens a dialog: the warning
    // holds up the caller until it is closed. The dialog is the timer's context, so nothing is
    // emitted once it is gone.
    QTimer::singleShot(0, w->versionDialog(),
        [w] { emit w->versionDialog()->appUpdateError("Version check failed!"); });
    QVERIFY(answerer.waitUntilAnswered());
    QCOMPARE(answerer.last().title, QString("Error"));
    QCOMPARE(answerer.last().text, QString("Version check failed!"));
}

// The tests build widgets, so the full application object is needed.
QTEST_MAIN(TestExamplePages)
#include "tst_examplepages.moc"
