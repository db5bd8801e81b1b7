// The controller-box page against the simulated box: the refresh, write and mode sequences
// as exact line lists, the stored-program actions, the download bracket, reading a program
// back, and a box that answers an error, nothing, or is not connected at all.
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include "core/qserial.h"
#include "panels/controlboxwidget.h"
#include "tests/panels_console/consolebench.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simcontrolbox.h"

namespace {

// The log shows what a line is by its colour: sent lines are grey, answers are amber, and box
// errors and timeouts are red. Red is also used for notes of the page such as "Read file finish",
// so red alone does not mean a failure.
const QString Red = "#DD6D67";
const QString Amber = "#E6AA46";
const QString Grey = "#3C3F4F";

using Lines = QList<QByteArray>;

// The lines a refresh sends, in this order. The mode is asked last because its answer decides
// which queries follow for the mode's own page. Whole lists are compared, so a query added to the
// page's refresh or moved within it has to be changed here too.
const Lines RefreshLines { "o101", "o102", "o105?", "o106?", "o110", "o180?" };

}

// One box and one link serve the whole run, while each case gets a page of its own. A case must
// therefore leave no answer under way on the link when it ends, or the next case could read it as
// its own.
class TestControlBox : public QObject {
    Q_OBJECT

private:
    ConsoleBench m_bench;
    SimControlBox m_box;
    ControlBoxWidget* m_page = nullptr;

    // Finds a widget by its object name. A wrong name ends the whole run through qFatal, so
    // callers use the result without a null check.
    template <typename T> T* child(const char* name) const
    {
        T* w = m_page->findChild<T*>(name);
        if (!w)
            qFatal("no %s in the page", name);
        return w;
    }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(name); }
    QComboBox* combo(const char* name) const { return child<QComboBox>(name); }
    QTextBrowser* log() const { return child<QTextBrowser>("textBrowserMessage"); }
    // One entry for each logged line, in log order and without the colours. An answer follows the
    // line it belongs to, so the entry after a query is its answer.
    QStringList logTexts() const
    {
        QStringList out;
        for (const LoggedLine& l : loggedLines(log()))
            out.append(l.text);
        return out;
    }
    QStringList fileList() const
    {
        QStringList out;
        for (int i = 0; i < combo("comboBoxFileList")->count(); ++i)
            out.append(combo("comboBoxFileList")->itemText(i));
        return out;
    }
    // The click is delivered directly, so the button's slot, with its exchanges and dialogs, has
    // run when this returns. That is why cases can compare the box's lines right after it.
    void click(const char* button)
    {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    // Shows the page (which refreshes it) and forgets the lines of that refresh.
    void showFresh()
    {
        // Settings, programs and overrides that the refresh is meant to see have to be set before
        // this call. What is set later shows only in exchanges that follow.
        m_page->show();
        m_box.clearLines();
    }
    // Writes the file under "data/" and returns the full path of the same name, for a file dialog
    // to choose.
    QString gcodeFile(const QString& name, const QByteArray& content)
    {
        m_bench.app().writeFile("data/" + name, content);
        return m_bench.app().dataPath(name);
    }

private slots:
    // The order matters: the link is opened on the port path of a box that has already started.
    void initTestCase()
    {
        QVERIFY2(m_bench.loadSettings(), qPrintable(m_bench.error()));
        QVERIFY2(m_box.start(), qPrintable(m_box.errorString()));
        QVERIFY2(m_bench.openLink(m_box.portPath()), qPrintable(m_bench.error()));
    }
    void init()
    {
        // The case without a connection closes the link, so it is opened again here for the case
        // after it.
        if (!g_QSerial.isOpen())
            QVERIFY(m_bench.openLink(m_box.portPath()));
        m_box.clearOverrides();
        m_box.resetSettings();
        m_box.clearPrograms();
        // The programs are listed as "demo" at index 0 and "pick" at index 1. Cases that select by
        // index or compare the whole list rely on these two names.
        m_box.setProgram("demo", { "G0 X1", "G1 Y2" });
        m_box.setProgram("pick", { "M3" });
        // Comes after the box has been put back, so a case starts with an empty record of received
        // lines.
        m_box.clearLines();
        m_page = new ControlBoxWidget;
    }
    void cleanup() { delete m_page; }

    void constructionSendsNothing()
    {
        // An empty list proves something only if a line sent by mistake had time to arrive, hence
        // the short wait.
        QTest::qWait(50);
        QVERIFY(m_box.lines().isEmpty());
        QCOMPARE(child<QStackedWidget>("stackedWidgetMode")->currentIndex(), 0);
        QVERIFY(fileList().isEmpty());
    }

    // The mode number is the box's answer to "o180?", the index in the mode list and the index of
    // the stacked page, all at once. Modes 0 and 4 have no queries of their own, so only the
    // common refresh lines are expected for them.
    void refreshReadsTheBoxAndItsModePage_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<Lines>("modeLines");
        QTest::newRow("USB reads no page") << 0 << Lines {};
        QTest::newRow("RS485") << 1 << Lines { "o140?", "o141?" };
        QTest::newRow("Bluetooth") << 2 << Lines { "o150?", "o151?" };
        QTest::newRow("WIFI") << 3
                              << Lines { "o161?", "o162?", "o160?", "o163?", "o164?", "o165?",
                                     "o166?" };
        QTest::newRow("URAT reads no page") << 4 << Lines {};
    }
    void refreshReadsTheBoxAndItsModePage()
    {
        QFETCH(int, mode);
        QFETCH(Lines, modeLines);
        m_box.setSetting("o180", QByteArray::number(mode));
        // Only the reset setting is 1 while the repeat setting stays 0, so a page that mixed up
        // the two answers would fail the index checks below.
        m_box.setSetting("o106", "1");
        m_page->show();
        // For Bluetooth this makes eight lines: the six of the refresh, then "o150?" and "o151?".
        QCOMPARE(m_box.lines(), RefreshLines + modeLines);
        // Only line feeds are taken from a reply: the carriage return stays.
        QCOMPARE(edit("lineEditSoftwareVersion")->text(), QString("NV-BOX V1.3.2\r"));
        QCOMPARE(edit("lineEditDeviceVersion")->text(), QString("HW 2.0\r"));
        QCOMPARE(combo("comboBoxRepeat")->currentIndex(), 0);
        QCOMPARE(combo("comboBoxReset")->currentIndex(), 1);
        QCOMPARE(fileList(), QStringList({ "demo", "pick" }));
        QCOMPARE(combo("comboBoxMode")->currentIndex(), mode);
        QCOMPARE(child<QStackedWidget>("stackedWidgetMode")->currentIndex(), mode);
        // Entry 0 is the first line sent and entry 1 its answer, which is why the two colours
        // differ.
        const QList<LoggedLine> logged = loggedLines(log());
        QCOMPARE(logged.first().text, QString("o101"));
        QCOMPARE(logged.first().colour, Grey);
        QCOMPARE(logged.at(1).colour, Amber);

        // Shown again with the mode unchanged: the page is not read twice.
        m_page->hide();
        m_box.clearLines();
        m_page->show();
        QCOMPARE(m_box.lines(), RefreshLines);
    }

    // The password must reach its field but not the log. The field keeps it hidden through its
    // echo mode, and the log shows a fixed mask where the answer would stand.
    void wifiPageFieldsAndMaskedPassword()
    {
        m_box.setSetting("o180", "3");
        m_box.setSetting("o162", "Sesame-42");
        m_box.setSetting("o164", "0");
        m_page->show();
        QCOMPARE(edit("lineEditWifiName")->text(), QString("NorvoNet\r"));
        // Trimmed because the carriage return of the reply stays in this field as well.
        QCOMPARE(edit("lineEditWifiPass")->text().trimmed(), QString("Sesame-42"));
        QCOMPARE(edit("lineEditWifiPass")->echoMode(), QLineEdit::Password);
        QCOMPARE(combo("comboBoxWifiAgr")->currentIndex(), 0);
        QCOMPARE(edit("lineEditWifiServerName")->text(), QString("192.168.4.1\r"));
        const QStringList texts = logTexts();
        // The whole log is searched, not just the entry after the query, so the password may not
        // turn up anywhere else in it either.
        QVERIFY2(!log()->toPlainText().contains("Sesame"), qPrintable(texts.join(" | ")));
        // The entry equals the mask exactly, so not even the reply's carriage return is added to
        // it.
        QCOMPARE(texts.at(texts.indexOf("o162?") + 1), QString(ControlBoxWidget::PasswordMask));
    }

    void pickingAModeReadsItsPageAtOnce_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<Lines>("lines");
        QTest::newRow("RS485") << 1 << Lines { "o140?", "o141?" };
        QTest::newRow("USB") << 0 << Lines {};
        QTest::newRow("URAT") << 4 << Lines {};
    }
    void pickingAModeReadsItsPageAtOnce()
    {
        QFETCH(int, mode);
        QFETCH(Lines, lines);
        // The box starts in mode 2, which no row picks, so each row really changes the selection.
        m_box.setSetting("o180", "2");
        showFresh();
        // Set after the page was shown: the baud rate can only come from the queries that the pick
        // itself sends. The answer "1" selects the second entry, 9600.
        m_box.setSetting("o141", "1");
        combo("comboBoxMode")->setCurrentIndex(mode);
        // Only the queries of the picked mode are sent. The common refresh lines are not repeated
        // and the mode is not written to the box.
        QCOMPARE(m_box.lines(), lines);
        QCOMPARE(child<QStackedWidget>("stackedWidgetMode")->currentIndex(), mode);
        if (mode == 1)
            QCOMPARE(combo("comboBoxBaudrate")->currentText(), QString("9600"));
    }

    // A written line is the code with the value right behind it: "o105" and index 1 give "o1051",
    // "o165" and port 9000 give "o1659000". The common fields go first, then those of the mode,
    // and "o180" with the mode itself goes last.
    void writeSendsTheFieldsOfTheSelectedMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<Lines>("lines");
        QTest::newRow("USB") << 0 << Lines { "o1051", "o1060", "o1800" };
        QTest::newRow("RS485") << 1 << Lines { "o1051", "o1060", "o1407", "o1412", "o1801" };
        QTest::newRow("Bluetooth")
            << 2 << Lines { "o1051", "o1060", "o150Arm Box", "o151AB:CD", "o1802" };
        QTest::newRow("WIFI") << 3
                              << Lines { "o1051", "o1060", "o161Lab Net", "o162Sesame-42", "o1601",
                                     "o1631", "o1640", "o1659000", "o166host.lan", "o1803" };
        QTest::newRow("URAT") << 4 << Lines { "o1051", "o1060", "o1804" };
    }
    void writeSendsTheFieldsOfTheSelectedMode()
    {
        QFETCH(int, mode);
        QFETCH(Lines, lines);
        m_box.setSetting("o180", QByteArray::number(mode));
        showFresh();
        // The fields of all modes are filled in each row, so a value sent for a mode that is not
        // selected shows up as an extra line.
        combo("comboBoxRepeat")->setCurrentIndex(1);
        combo("comboBoxReset")->setCurrentIndex(0);
        // Spaces around a text are dropped before sending, those inside it stay: " 7 " goes out as
        // "o1407" and "Arm Box  " as "o150Arm Box".
        edit("lineEdit485Address")->setText(" 7 ");
        combo("comboBoxBaudrate")->setCurrentIndex(2);
        edit("lineEditBTName")->setText("Arm Box  ");
        edit("lineEditBTAddress")->setText("AB:CD");
        edit("lineEditWifiName")->setText("  Lab Net");
        edit("lineEditWifiPass")->setText("Sesame-42 ");
        combo("comboBoxWifiWork")->setCurrentIndex(1);
        combo("comboBoxWifiNet")->setCurrentIndex(1);
        combo("comboBoxWifiAgr")->setCurrentIndex(0);
        edit("lineEditWifiPort")->setText("9000");
        edit("lineEditWifiServerName")->setText("host.lan");
        click("btnSystemSet");
        QCOMPARE(m_box.lines(), lines);
        // Checks that the box took the value over, not merely that the line reached it.
        QCOMPARE(m_box.setting("o105"), QByteArray("1"));
        // Every line was answered "ok" and nothing was read back.
        const QList<LoggedLine> logged = loggedLines(log());
        // Ten lines for WIFI make twenty entries, each line followed by its answer. Entries left
        // from the refresh in showFresh() would break this count, so the write has to begin with
        // an empty log.
        QCOMPARE(logged.size(), lines.size() * 2);
        // The odd entries are the answers.
        for (int i = 1; i < logged.size(); i += 2)
            QCOMPARE(logged.at(i).colour, Amber);
        QVERIFY2(!log()->toPlainText().contains("Sesame"), qPrintable(logTexts().join(" | ")));
        // The password line is logged too, with its code readable and only the value replaced by
        // the mask.
        if (mode == 3)
            QVERIFY(logTexts().contains(QString("o162") + ControlBoxWidget::PasswordMask));
    }

    // A line break pasted into a field would start a second box line: the write sends nothing
    // and says why.
    void lineBreakInAFieldSendsNothing()
    {
        m_box.setSetting("o180", "3");
        showFresh();
        // The part after the break is a complete box line that would set the mode to 0. If it got
        // through, the last check of this case would no longer find mode 3.
        QApplication::clipboard()->setText("Sesame\no1800");
        edit("lineEditWifiPass")->selectAll();
        edit("lineEditWifiPass")->paste();
        // Makes sure the field kept the line break. Without it the rest of the case would prove
        // nothing.
        QCOMPARE(edit("lineEditWifiPass")->text(), QString("Sesame\no1800"));
        // Must be prepared before the click, because the click does not return until the warning
        // has been closed.
        ModalAnswerer answerer;
        answerer.accept();
        click("btnSystemSet");
        QVERIFY(answerer.allAnswered());
        QVERIFY(answerer.last().text.contains("control character"));
        // A line of the test's own marks the end of what the write sent; its answer is taken
        // here, so that it cannot reach the next case's reads.
        QByteArray reply;
        // The wait ends on "NV-BOX", which the box's version answer contains.
        QVERIFY(g_QSerial.sendAndWait("o101", reply, 5000, "NV-BOX"));
        QCOMPARE(m_box.lines(), Lines { "o101" });
        QCOMPARE(m_box.setting("o180"), QByteArray("3"));
    }

    // The texts go out trimmed and are judged trimmed: a line end after a name is no reason
    // to refuse it. The address and the port are whole numbers of their ranges, or nothing
    // goes out.
    void writeJudgesWhatItSends_data()
    {
        // Each row changes one field and keeps the others valid. An empty warning means that the
        // write goes through and "lines" is what the box receives.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QString>("warning");
        QTest::newRow("name with a line end after")
            << 2 << "lineEditBTName" << "Arm Box\n"
            << Lines { "o1051", "o1060", "o150Arm Box", "o151AB:CD", "o1802" } << "";
        QTest::newRow("address with a line end after")
            << 1 << "lineEdit485Address" << "7\r\n" << Lines { "o1051", "o1060", "o1407", "o1412", "o1801" }
            << "";
        QTest::newRow("address a word") << 1 << "lineEdit485Address" << "seven" << Lines {}
                                        << "The field \"Address\" holds no whole number.";
        QTest::newRow("address empty") << 1 << "lineEdit485Address" << "" << Lines {}
                                       << "The field \"Address\" is empty.";
        // 248 is the first whole number above the range.
        QTest::newRow("address out of range")
            << 1 << "lineEdit485Address" << "248" << Lines {}
            << "The field \"Address\" holds a number outside its range of 1 to 247.";
        QTest::newRow("port with decimals") << 3 << "lineEditWifiPort" << "80.5" << Lines {}
                                            << "The field \"Port\" holds no whole number.";
    }
    void writeJudgesWhatItSends()
    {
        QFETCH(int, mode);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(Lines, lines);
        QFETCH(QString, warning);
        m_box.setSetting("o180", QByteArray::number(mode));
        showFresh();
        combo("comboBoxRepeat")->setCurrentIndex(1);
        combo("comboBoxReset")->setCurrentIndex(0);
        combo("comboBoxBaudrate")->setCurrentIndex(2);
        edit("lineEditBTName")->setText("Arm Box");
        edit("lineEditBTAddress")->setText("AB:CD");
        edit("lineEdit485Address")->setText("7");
        edit("lineEditWifiPort")->setText("9000");
        // The text of the row goes in last, over the valid values set above, so the named field is
        // the only one that can be refused.
        edit(qPrintable(field))->setText(text);
        ModalAnswerer answerer;
        // An answer is prepared only where a warning is due. In the other rows a dialog would be
        // reported as unexpected.
        if (!warning.isEmpty())
            answerer.accept();
        click("btnSystemSet");
        QVERIFY(answerer.allAnswered());
        QVERIFY(answerer.unexpected().isEmpty());
        if (!warning.isEmpty()) {
            // Only the start is compared, so the message may go on after the sentence of the row.
            QVERIFY2(answerer.last().text.startsWith(warning), qPrintable(answerer.last().text));
            // A line of the test's own marks the end of what the write sent.
            QByteArray reply;
            QVERIFY(g_QSerial.sendAndWait("o101", reply, 5000, "NV-BOX"));
            // Refused rows expect no lines of the write, so the marker must be the only line the
            // box has received.
            lines = Lines { "o101" };
        }
        QCOMPARE(m_box.lines(), lines);
    }

    void restartAndDefaults()
    {
        // Set before the refresh, so the page shows 1. The defaults then put the box back to 0,
        // and the two values can be told apart.
        m_box.setSetting("o105", "1");
        showFresh();
        click("btnRestart");
        click("btnDefault");
        QCOMPARE(m_box.lines(), Lines({ "o100", "o104" }));
        QCOMPARE(m_box.restarts(), 1);
        QCOMPARE(m_box.setting("o105"), QByteArray("0"));
        QCOMPARE(combo("comboBoxRepeat")->currentIndex(), 1); // nothing is read back
    }

    void storedProgramActions()
    {
        showFresh();
        // Index 1 is "pick". The name is put right behind the code of the action, as in
        // "o111pick".
        combo("comboBoxFileList")->setCurrentIndex(1);
        click("btnRunFile");
        click("btnRepeatedlyFile");
        QCOMPARE(m_box.lines(), Lines({ "o111pick", "o112pick" }));
        m_box.clearLines();
        click("btnRemoveFile");
        // Deleting is followed by a full refresh, which takes the program out of the list. Running
        // a program, once or repeatedly, is not.
        QCOMPARE(m_box.lines(), Lines { "o113pick" } + RefreshLines);
        QCOMPARE(fileList(), QStringList { "demo" });
    }

    void emptyFileListButtonsDoNothing()
    {
        // Cleared before the page is shown, so that the refresh already reads an empty list.
        m_box.clearPrograms();
        showFresh();
        QVERIFY(fileList().isEmpty());
        // Drops the entries of the refresh, so anything found in the log later comes from one of
        // the buttons.
        log()->clear();
        for (const char* b : { "btnRunFile", "btnRepeatedlyFile", "btnRemoveFile", "btnReadFile" })
            click(b);
        QTest::qWait(50);
        QVERIFY(m_box.lines().isEmpty());
        QVERIFY(logTexts().isEmpty());
    }

    // A download opens with "o120" and the program name, sends the lines and closes with "o121".
    // "stored" is what the box should then hold: the same lines without the bracket.
    void downloadSendsTheBracketAndTheLines_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<Lines>("stored");
        QTest::newRow("name cut before the first dot, line ends dropped")
            << "demo.draft.gcode" << QByteArray("G0 X1\r\nG1 Y2.5 Z3\nM3")
            << Lines { "o120demo", "G0 X1", "G1 Y2.5 Z3", "M3", "o121" }
            << Lines { "G0 X1", "G1 Y2.5 Z3", "M3" };
        QTest::newRow("empty lines never reach the box")
            << "gaps.gcode" << QByteArray("G0 X1\r\n\r\n\nG0 X2\n")
            << Lines { "o120gaps", "G0 X1", "G0 X2", "o121" } << Lines { "G0 X1", "G0 X2" };
        QTest::newRow("empty program")
            << "empty.gcode" << QByteArray() << Lines { "o120empty", "o121" } << Lines {};
        // The two escaped bytes are one letter in UTF-8. The second escape ends at the "l" because
        // that is no hexadecimal digit; a letter from a to f there would be read as part of it.
        // The tags and the "&" would be lost or changed in a log that took its text as HTML.
        const QByteArray markup("M117 <b>H\xc3\xa9llo</b> & co");
        QTest::newRow("UTF-8 text and markup kept as text")
            << "text.gcode" << markup + "\n"
            << Lines { "o120text", markup, "o121" } << Lines { markup };
    }
    void downloadSendsTheBracketAndTheLines()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(Lines, lines);
        QFETCH(Lines, stored);
        showFresh();
        const QString path = gcodeFile(fileName, content);
        ModalAnswerer answerer;
        answerer.chooseFile(path);
        click("btnWriteFile");
        QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join("; ")));
        // The refresh after the closing line brings the new program into the list.
        QCOMPARE(m_box.lines(), lines + RefreshLines);
        // Skips the four characters of "o120": "o120demo" gives "demo".
        const QByteArray name = lines.first().mid(4);
        QCOMPARE(m_box.programs().value(name), stored);
        QVERIFY(fileList().contains(QString::fromUtf8(name)));
        QVERIFY(logTexts().contains("Write file finish"));
        for (const QByteArray& line : stored)
            QVERIFY2(logTexts().contains(QString::fromUtf8(line)), line.constData());
        // The chosen file is only a source and must keep its size.
        QCOMPARE(QFileInfo(path).size(), qint64(content.size()));
    }

    void downloadRefusesANameWithPathCharacters()
    {
        showFresh();
        // A backslash is an ordinary character in a Linux file name, so the file can be created.
        // Even cut before its first dot, the name still holds a backslash.
        const QString path = gcodeFile("up\\..\\box.gcode", "G0 X1\n");
        ModalAnswerer answerer;
        answerer.chooseFile(path);
        click("btnWriteFile");
        QVERIFY(m_box.lines().isEmpty());
        QCOMPARE(loggedLines(log()).last().text, QString("Invalid program name"));
        QCOMPARE(loggedLines(log()).last().colour, Red);
    }

    void downloadCancelledSendsNothing()
    {
        showFresh();
        // Drops the entries of the refresh, so an empty log at the end means that the cancelled
        // dialog left no note.
        log()->clear();
        ModalAnswerer answerer;
        answerer.reject();
        click("btnWriteFile");
        QVERIFY(answerer.allAnswered());
        QVERIFY(m_box.lines().isEmpty());
        QVERIFY(logTexts().isEmpty());
    }

    void readBackWritesTheProgramLines()
    {
        // "<2>" and "&" must arrive in the file as they are, not as markup.
        m_box.setProgram("demo", { "G0 X1", "G1 Y<2> & 3" });
        showFresh();
        combo("comboBoxFileList")->setCurrentText("demo");
        const QString target = m_bench.app().dataPath("back.gcode");
        ModalAnswerer answerer;
        answerer.chooseFile(target);
        click("btnReadFile");
        QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join("; ")));
        // Reading back changes nothing in the box, so no refresh follows.
        QCOMPARE(m_box.lines(), Lines { "o114demo" });
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The two heading lines and the closing piece are dropped; the blank line stays.
        QCOMPARE(file.readAll(), QByteArray("G0 X1\nG1 Y<2> & 3\n\n"));
        QCOMPARE(loggedLines(log()).last().text, QString("Read file finish"));
        QCOMPARE(loggedLines(log()).last().colour, Red);
    }

    void readBackIntoAnUnwritablePlaceSaysSo()
    {
        showFresh();
        combo("comboBoxFileList")->setCurrentText("demo");
        ModalAnswerer answerer;
        // The folder does not exist, so the file cannot be created. The name is accepted in the
        // dialog and the failure shows only when the file is opened.
        answerer.chooseFile(m_bench.app().dataPath("missing-folder/back.gcode"));
        click("btnReadFile");
        QCOMPARE(loggedLines(log()).last().text,
            "Save file failed " + m_bench.app().dataPath("missing-folder/back.gcode")
                + ": No such file or directory");
        QVERIFY(!QFile::exists(m_bench.app().dataPath("missing-folder/back.gcode")));
    }

    void readBackFailureAsksForNoFile()
    {
        // The box answers the read with an error instead of the program.
        m_box.setOverride("o114demo", SimReply::lines({ "error:card busy" }));
        showFresh();
        combo("comboBoxFileList")->setCurrentText("demo");
        // No answer is prepared. The program is fetched before the page asks where to save it, so
        // a failed read must not bring up a dialog.
        ModalAnswerer answerer;
        click("btnReadFile");
        QVERIFY(answerer.seen().isEmpty());
        QCOMPARE(loggedLines(log()).last().text, QString("File read failed"));
    }

    void notConnectedEveryExchangeFailsAtOnce()
    {
        g_QSerial.close();
        m_page->show();
        // Each of the six lines is logged with an empty answer behind it, and a failed exchange
        // does not stop the ones after it.
        const QStringList expected { "o101", "", "o102", "", "o105?", "", "o106?", "", "o110", "",
            "o180?", "" };
        QCOMPARE(logTexts(), expected);
        // A failed text query shows "?", while the lists for repeat, reset and mode fall back to
        // index 0.
        QCOMPARE(edit("lineEditSoftwareVersion")->text(), QString("?"));
        QCOMPARE(edit("lineEditDeviceVersion")->text(), QString("?"));
        QCOMPARE(combo("comboBoxRepeat")->currentIndex(), 0);
        QCOMPARE(combo("comboBoxReset")->currentIndex(), 0);
        QCOMPARE(combo("comboBoxMode")->currentIndex(), 0);
        // A failed list offers no program.
        QVERIFY(fileList().isEmpty());
        QVERIFY(m_box.lines().isEmpty());
    }

    void boxErrorsAndSilenceAreLoggedAndTheSequenceGoesOn()
    {
        // Three kinds of bad answer in one refresh: an error, silence until the wait runs out, and
        // a number that the mode list does not have.
        m_box.setOverride("o101", SimReply::lines({ "error:busy" }));
        m_box.setOverride("o102", SimReply::silence());
        m_box.setOverride("o180?", SimReply::lines({ "7" }));
        m_page->show();
        QCOMPARE(m_box.lines(), RefreshLines);
        QCOMPARE(edit("lineEditSoftwareVersion")->text(), QString("?"));
        QCOMPARE(edit("lineEditDeviceVersion")->text(), QString("?"));
        const QList<LoggedLine> logged = loggedLines(log());
        // The entries come in pairs: 0 and 1 belong to "o101", 2 and 3 to "o102". The error is
        // trimmed because the reply's line end may still be on it.
        QCOMPARE(logged.at(1).text.trimmed(), QString("error:busy"));
        QCOMPARE(logged.at(1).colour, Red);
        QCOMPARE(logged.at(3).text, QString("timeout"));
        QCOMPARE(logged.at(3).colour, Red);
        QCOMPARE(fileList(), QStringList({ "demo", "pick" }));
        // A mode outside the list leaves it without a selection and the page as it was.
        QCOMPARE(combo("comboBoxMode")->currentIndex(), -1);
        QCOMPARE(child<QStackedWidget>("stackedWidgetMode")->currentIndex(), 0);
        // Writing then sends that missing selection as -1, and no mode's fields.
        m_box.clearLines();
        click("btnSystemSet");
        // The first two values are taken from the lists as they stand. A list without a selection
        // has index -1, which makes the last line "o180-1".
        const Lines written { "o105" + QByteArray::number(combo("comboBoxRepeat")->currentIndex()),
            "o106" + QByteArray::number(combo("comboBoxReset")->currentIndex()), "o180-1" };
        QCOMPARE(m_box.lines(), written);

        // Still usable: the next action goes through.
        m_box.clearLines();
        click("btnRestart");
        QCOMPARE(m_box.lines(), Lines { "o100" });
        QCOMPARE(loggedLines(log()).last().colour, Amber);
    }

    // An arm on the link answers the box's queries the way it answers any line: a status
    // report someone else asked for comes first, then "ok". Neither is the query's value.
    void armOnTheLinkGivesNoValueButQuestionMarks()
    {
        const QByteArray report = "<Idle,J:0,0,0,0,0,0,0,P:0,0,0,0,0,0,I:0,O:0,M:1>";
        // The first reply holds a report and "ok", the second only a report. Neither leaves a
        // value, so both fields show "?".
        m_box.setOverride("o101", SimReply::lines({ report, "ok" }));
        m_box.setOverride("o102", SimReply::lines({ report }));
        m_box.setOverride("o105?", SimReply::lines({ report, "1" }));
        m_page->show();
        QCOMPARE(m_box.lines(), RefreshLines);
        QCOMPARE(edit("lineEditSoftwareVersion")->text(), QString("?"));
        QCOMPARE(edit("lineEditDeviceVersion")->text(), QString("?"));
        // A report ahead of the value leaves the value the query's.
        QCOMPARE(combo("comboBoxRepeat")->currentIndex(), 1);
        // The reports are kept out of the log as well, not just out of the fields.
        QVERIFY2(!logTexts().join('|').contains("<Idle"), qPrintable(logTexts().join('|')));
    }

    void fileListWithAnErrorWordFailsWhole()
    {
        // The stored name itself contains the word "fail". That makes the whole reply count as
        // failed, so "demo" and "pick" are not offered either.
        m_box.setProgram("failsafe", { "G0" });
        m_page->show();
        // Nothing to run or delete: "?" is no stored program.
        QVERIFY(fileList().isEmpty());
        m_box.clearLines();
        click("btnRunFile");
        click("btnRemoveFile");
        QTest::qWait(50);
        QVERIFY(m_box.lines().isEmpty());
    }

    void secondWaitDuringTheFileListIsRefusedAndTheListSurvives()
    {
        // The mode buttons of the window wait for their "ok" through the same link: pressed
        // while the page waits for the list, that wait must not take the list's reply.
        m_box.setProgram("a", { "G0" });
        // The list is held back until the second wait has been tried.
        m_box.setOverride("o110", SimReply::silence());
        bool tried = false;
        bool refused = false;
        // The page's wait handles events, so this timer fires while show() is still waiting for
        // the list.
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            // Nothing is tried until the box has received "o110", because only then is the page
            // waiting for the list. The flag keeps it to a single try.
            if (tried || !m_box.lines().contains("o110"))
                return;
            // Set before the second wait, so that a timer event handled inside that wait could not
            // start another.
            tried = true;
            QByteArray reply;
            refused = !g_QSerial.sendAndWait("M20", reply, 1000, "ok") && reply.isEmpty();
            // The override keeps the box silent, so the list is written here by hand. It has to
            // come after the refused wait, to show that the page still gets the whole reply.
            m_box.device().write(
                "Begin file list\r\n/a.gcode\r\n/demo.gcode\r\n/pick.gcode\r\nEnd file list\r\n");
        });
        watch.start(5);
        m_page->show();
        // Stopped before the local variables that the lambda holds by reference go out of scope.
        watch.stop();
        QVERIFY(tried);
        // Refused at once: a wait that went out would have put M20 on the line.
        QVERIFY(refused);
        QCOMPARE(fileList(), QStringList({ "a", "demo", "pick" }));
        QVERIFY(!m_box.lines().contains("M20"));
        QVERIFY(QString::fromUtf8(m_bench.app().readFile("data/error.log"))
                    .contains("\"M20\" refused: the reply to \"o110\" is awaited"));
    }

    // The replies here are parted by carriage returns alone, as they look once the line feeds have
    // been removed. Of "/a.gcode" the slash and the extension go, which leaves "a"; a lone "/"
    // gives no name.
    void fileListParsing_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("markers only")
            << QByteArray("Begin file list\r/\r/End file list\r") << QStringList {};
        QTest::newRow("names without extension")
            << QByteArray("Begin file list\r/a.gcode\r/b.gcode\rEnd file list\r")
            << QStringList { "a", "b" };
        // The parser passes "?" on as if it were a name. Keeping it out of the list is left to the
        // page, which the cases with a failed list check.
        QTest::newRow("failed exchange") << QByteArray("?") << QStringList { "?" };
        QTest::newRow("empty reply") << QByteArray() << QStringList {};
    }
    void fileListParsing()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, names);
        QCOMPARE(ControlBoxWidget::parseFileList(reply), names);
    }

    void pageTextsComeFromTheCatalogues_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("writeFile");
        QTest::addColumn<QString>("clear");
        QTest::newRow("ja") << "ja" << QString::fromUtf8("ファイル書き込み")
                            << QString::fromUtf8("クリア");
        QTest::newRow("ko") << "ko" << QString::fromUtf8("파일 쓰기")
                            << QString::fromUtf8("지우기");
        QTest::newRow("zh_cn") << "zh_cn" << QString::fromUtf8("写入文件")
                               << QString::fromUtf8("清除");
    }
    void pageTextsComeFromTheCatalogues()
    {
        QFETCH(QString, lang);
        QFETCH(QString, writeFile);
        QFETCH(QString, clear);
        QTranslator translator;
        QVERIFY(translator.load(":/res/translator/tool_" + lang + ".qm"));
        qApp->installTranslator(&translator);
        // A second page is built after the translator is installed. The one from init() was made
        // before that, with the untranslated texts.
        ControlBoxWidget page;
        QCOMPARE(page.findChild<QPushButton*>("btnWriteFile")->text(), writeFile);
        QCOMPARE(qApp->translate("engineermode", "Clear"), clear);
        // Taken out again so that the cases after this one see the untranslated texts.
        qApp->removeTranslator(&translator);
    }

    void noSecondExchangeWhileOneWaits()
    {
        // The first answer takes 400 ms, so the timer set to 100 ms fires while the page is
        // waiting for it.
        m_box.setOverride("o101", SimReply::lines({ "V9" }, 400));
        bool disabled = false;
        QTimer::singleShot(100, [&] {
            disabled = !child<QWidget>("widget")->isEnabled();
            // The slots are called directly because a click would not get through to a disabled
            // button. Hiding and showing the page tries to start a second refresh in the same
            // wait.
            m_page->on_btnRestart_clicked();
            m_page->onBtnSystemSetClicked();
            m_page->hide();
            m_page->show();
        });
        m_page->show();
        QVERIFY(disabled);
        // Exactly one refresh: no restart, no written field and no query sent twice.
        QCOMPARE(m_box.lines(), RefreshLines);
        QVERIFY(child<QWidget>("widget")->isEnabled());
    }
};

// A class with Q_OBJECT inside a .cpp file needs the output of moc included below it, or it does
// not link.
QTEST_MAIN(TestControlBox)
#include "tst_controlbox.moc"
