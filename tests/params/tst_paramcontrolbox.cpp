// The controller page and the firmware upgrade against the simulated controller box on a
// pseudo-terminal; the flashers are stand-in scripts written into the temporary app folder.
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "params/firmwareupgrade.h"
#include "params/paramdialog.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simcontrolbox.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

const char* const EsptoolRel = "res/controlbox/Python387/Scripts/esptool.py.exe";
const char* const AvrdudeRel = "res/updatehex/avrdude.exe";

// One opening or closing of the serial port. Whether the flasher ran has to be noted at that very
// moment, since the pid file stays behind after the process has ended and tells nothing later.
struct LinkEvent {
    int type;
    bool flasherAlive; // the stand-in flasher still ran when the event came
};

// Turns the raw lines of the box into a list that QCOMPARE can hold against string literals.
QStringList strings(const QList<QByteArray>& lines)
{
    QStringList out;
    for (const QByteArray& l : lines)
        out << QString::fromUtf8(l);
    return out;
}

// A Qt message handler is a plain function without a context argument, so it reaches the test's
// list through this pointer. While it is null, messages are dropped. It points to a local list of
// the save test and must be null again before that list dies.
QStringList* g_messages = nullptr;
void collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (g_messages)
        g_messages->append(text);
}

} // namespace

// QtTest runs init() and cleanup() around each test function and around each of its data rows, so
// every row starts with a fresh app folder, box and dialog. The serial port object and the clock
// are shared by the whole run. A slot ending in _data supplies the rows of the function of the
// same name.
class TestParamControlBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void enteringThePageAsksForEveryValueAndFillsIt();
    void saveSendsTheLinesOfTheMode_data();
    void saveSendsTheLinesOfTheMode();
    void pastedLineBreakSendsNothing();
    void restoreDefaultsAndRowSwitches();
    void boxNotDetectedSendsNothing();
    void badAnswersAreIgnoredOrReadAsZero_data();
    void badAnswersAreIgnoredOrReadAsZero();

    void esptoolProgressOfChunks_data();
    void esptoolProgressOfChunks();
    void newestFileByTimeAndCase();
    void refusalsInOrder_data();
    void refusalsInOrder();
    void boxUpgradeRun_data();
    void boxUpgradeRun();
    void boxFlasherThatOverrunsIsStoppedBeforeTheReopen();
    void boxFlasherThatDoesNotStart();
    void armUpgradeRun_data();
    void armUpgradeRun();
    void armFolderFollowsTheBasicsFamily_data();
    void armFolderFollowsTheBasicsFamily();
    void armFirmwareNameWithAColonGoesAsACopy();

private:
    // Returns null on failure, because a QVERIFY inside a helper would leave only the helper. The
    // caller checks the pointer with its own QVERIFY, which ends the test.
    ParamDialog* makeDialog(bool identify);
    void writeFlasher(const char* rel, const QByteArray& body);
    QStringList flasherArguments() const;
    qint64 flasherPid() const;
    void writeFirmware(const QString& rel, int ageSeconds);
    // The refusal of an upgrade whose folder (below res/) holds no firmware file.
    QString noFilesIn(const QString& folder, const QString& suffix) const;
    // Needs m_dialog to be set. The result is null when the dialog has no child with both this
    // object name and type T, and callers use it unchecked.
    template <class T> T* find(const char* name)
    {
        return m_dialog->findChild<T*>(QLatin1String(name));
    }

    // The three owners are declared in the order they depend on each other, so even without
    // cleanup() the dialog would be destroyed first and the folder last.
    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<SimControlBox> m_box;
    std::unique_ptr<ParamDialog> m_dialog;
    // Filled by the handler connected in initTestCase(). Upgrade tests clear it right before they
    // press the button, so that it then holds only the events of that run.
    QList<LinkEvent> m_events;
    // Started once and never restarted, so that times noted in different places can be subtracted
    // from one another.
    QElapsedTimer m_clock;
    // Time of the latest opening on m_clock, or -1. Each opening with identification overwrites
    // it, so after an upgrade it holds the time of the reopen.
    qint64 m_openedAt = -1;
    // Set by makeDialog() and still in force when an upgrade reopens the port: a box that was not
    // to identify itself stays silent then as well.
    bool m_identifyOnOpen = true;
    QMetaObject::Connection m_watch;
};

void TestParamControlBox::initTestCase()
{
    g_QSerial.init();
    // Nothing connected to the enumerator may react during the run, or a device plugged into the
    // test machine could disturb a test.
    g_QSerial.portEnumerator()->blockSignals(true);
    m_clock.start();
    // Like the main window: an opened port is asked for its model, so the box identifies itself.
    m_watch = connect(&g_QSerial, &QSerial::sigMessage, this, [this](int type, const QString&) {
        // Sent and received lines come through the same signal and are of no interest here.
        if (type != SerialOpened && type != SerialClosed)
            return;
        const qint64 pid = flasherPid();
        // Signal 0 delivers nothing and only asks whether the process exists. The check for a
        // positive pid comes first because kill() reads -1 and 0 as groups of processes. A process
        // that has ended but has not been waited for still counts as alive, so false means that it
        // is gone for good.
        m_events.append({ type, pid > 0 && ::kill(pid_t(pid), 0) == 0 });
        if (type == SerialOpened && m_identifyOnOpen) {
            m_openedAt = m_clock.elapsed();
            // The question is sent later from the event loop, not from inside the signal that
            // reports the opening.
            QTimer::singleShot(50, [] { g_QSerial.send(QStringLiteral("$v")); });
        }
    });
}

void TestParamControlBox::cleanupTestCase()
{
    // The handler goes before the shutdown, so a closing reported by it is no longer recorded.
    disconnect(m_watch);
    g_QSerial.shutdown();
}

void TestParamControlBox::init()
{
    // A blank in the app folder: every path must stay one argument.
    m_dir.reset(new TempAppDir(TempAppDir::ShippedResources, QStringLiteral("app folder")));
    QVERIFY(m_dir->isValid());
    // The file must be changed before load() below reads it. With debug output on, the save test
    // has debug lines in which it can look for secrets.
    QVERIFY(m_dir->replaceInFile(QStringLiteral("res/config.xml"),
        { { QStringLiteral("<debug>0</debug>"), QStringLiteral("<debug>1</debug>") } }));
    QVERIFY(g_SysConfig.load());
    m_box.reset(new SimControlBox());
    QVERIFY2(m_box->start(), qPrintable(m_box->errorString()));
    // The path of the pseudo-terminal is known only once the box has started, so the variable is
    // set after start() and before a test opens the port.
    qputenv("ROVANA_EXTRA_PORTS", m_box->portPath().toUtf8());
    m_events.clear();
    m_openedAt = -1;
    // The limit is static and outlives a test. Without this line the 800 ms of the overrun test
    // would hold for the tests after it.
    FirmwareUpgrade::setWaitLimitMs(30000);
}

void TestParamControlBox::cleanup()
{
    // The order matters: the dialog goes first so that the closing of the port cannot reach it,
    // the port is closed while the box still holds the other end, and the folder goes last because
    // the event handler reads the pid file from it.
    m_dialog.reset();
    g_QSerial.close();
    m_box.reset();
    qunsetenv("ROVANA_EXTRA_PORTS");
    m_dir.reset();
}

ParamDialog* TestParamControlBox::makeDialog(bool identify)
{
    // Opened before the dialog is shown: a port event closes a shown dialog.
    m_identifyOnOpen = identify;
    // The flag above must be set before open(), since the handler of the open event reads it.
    m_dialog.reset(new ParamDialog());
    if (!g_QSerial.open(m_box->portPath(), 115200))
        return nullptr;
    m_dialog->show();
    if (identify) {
        // The "$v" sent on opening: the box's version reaches both labels.
        QElapsedTimer t;
        t.start();
        // qWait() keeps the event loop running, which the delayed "$v" and its answer both need.
        // The loop polls one label only; the other is checked once afterwards, so null comes back
        // both when time runs out and when only the first label was filled.
        while (find<QLabel>("controlboxVersion")->text() == QLatin1String("Not connected")
            && t.elapsed() < WaitBoundMs)
            QTest::qWait(10);
        if (find<QLabel>("labelbaseControlVersion")->text() == QLatin1String("Not connected"))
            return nullptr;
    } else {
        // Without identification there is no label to wait for, so a fixed pause lets the opening
        // settle before the lines are cleared.
        QTest::qWait(200);
    }
    // Drops the "$v" of the opening, so that tests count from zero: 13 lines later means 13
    // questions.
    m_box->clearLines();
    return m_dialog.get();
}

void TestParamControlBox::writeFlasher(const char* rel, const QByteArray& body)
{
    // Before the body runs, the script writes its arguments to "args", one per line, and its own
    // process id to "pid". The shell's printf repeats its format for each argument, so an argument
    // with a blank stays on one line. The folder is in single quotes because its name contains a
    // blank.
    const QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + m_dir->path().toUtf8()
        + "/args'\necho $$ > '" + m_dir->path().toUtf8() + "/pid'\n" + body + "\n";
    QVERIFY(m_dir->writeFile(QLatin1String(rel), script));
    // The script can only be started as a program with the execute permission set.
    QFile::setPermissions(
        m_dir->path() + "/" + rel, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList TestParamControlBox::flasherArguments() const
{
    QString text = QString::fromUtf8(m_dir->readFile(QStringLiteral("args")));
    // The script ends each argument with a line break, the last one too. Without the chop,
    // "-D\n-V\n" would split into three entries, the third one empty.
    text.chop(1);
    return text.split(QLatin1Char('\n'));
}

qint64 TestParamControlBox::flasherPid() const
{
    // The port can report an event while no folder exists, for instance after cleanup().
    if (!m_dir)
        return -1;
    const QByteArray text = m_dir->readFile(QStringLiteral("pid")).trimmed();
    // No file or an empty one means that no flasher has started in this folder yet. A number does
    // not mean that it still runs.
    return text.isEmpty() ? -1 : text.toLongLong();
}

// Builds the whole text, with the absolute folder of the current test, so that a comparison covers
// the folder and the suffix as well.
QString TestParamControlBox::noFilesIn(const QString& folder, const QString& suffix) const
{
    return "Sorry, There are no upgrade files\nPut the firmware file into " + m_dir->resPath(folder)
        + ": the newest file whose name ends in \"" + suffix + "\" is written.";
}

// Files written one after another have nearly the same time, so the modification time is moved
// back by ageSeconds to make "newest" certain. This has to follow the writing, which would set the
// time anew.
void TestParamControlBox::writeFirmware(const QString& rel, int ageSeconds)
{
    QVERIFY(m_dir->writeFile(rel, "firmware"));
    QFile f(m_dir->path() + "/" + rel);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(
        QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
}

// ---- controller page

void TestParamControlBox::enteringThePageAsksForEveryValueAndFillsIt()
{
    // The box gets its programs and settings before the page is entered, because its answers are
    // taken from them.
    m_box->setProgram("blink", { "G0 X1" });
    m_box->setProgram("wave", { "G0 X2" });
    // The four names belong to A0, A1, D0 and D1 in this order. The box has no program "lost", yet
    // the D1 row must still show that name.
    m_box->setDialogSetting("O134", "wave,blink,wave,lost");
    m_box->setDialogSetting("O141", "2");
    ParamDialog* d = makeDialog(true);
    QVERIFY(d);
    // An entry the box does not know. It must vanish when the list is filled, which shows that the
    // list is replaced and not extended.
    find<QComboBox>("comboBoxFileA0")->addItem(QStringLiteral("stale"));
    find<QStackedWidget>("stackedWidget")->setCurrentIndex(1);
    // 13 is made up of 3 opening questions, 7 of the mode pages and 3 closing ones. The pause
    // after it gives a surplus line time to arrive, which the exact count then catches.
    QVERIFY(m_box->waitForLines(13, WaitBoundMs));
    QTest::qWait(100);
    const QStringList lines = strings(m_box->lines());
    QCOMPARE(lines.size(), 13);
    QCOMPARE(lines.mid(0, 3), QStringList({ "o110=?", "O106?", "O180=?" }));
    QCOMPARE(lines.mid(10), QStringList({ "o134=?", "o133=?", "o132=?" }));
    // The mode pages in any order, each page's keys together in creation order.
    const QString middle = lines.mid(3, 7).join(QLatin1Char(' '));
    // With the lines joined by blanks, finding a group as one piece proves that its questions came
    // directly after each other and in this order, wherever the group stands.
    for (const char* group : { "O142=? O141=? O140=?", "O150=? O151=?", "O162=? O163=?" })
        QVERIFY2(middle.contains(QLatin1String(group)), qPrintable(middle));

    // The questions have gone out by now, but the answers may still be on their way. The switches
    // come from o132, the last question, so this check has to wait and the plain ones can follow.
    QTRY_COMPARE_WITH_TIMEOUT(find<QComboBox>("comboBoxA0")->currentIndex(), 1, WaitBoundMs);
    QTRY_COMPARE_WITH_TIMEOUT(
        find<QComboBox>("comboBoxFileD1")->currentText(), QStringLiteral("lost"), WaitBoundMs);
    QCOMPARE(find<QComboBox>("comboxBoxStart")->currentIndex(), 1);
    QCOMPARE(find<QComboBox>("comboxBoxMode")->currentIndex(), 3);
    QCOMPARE(find<QStackedWidget>("stackedWidgetControlMode")->currentIndex(), 3);
    // Expected values in the order of ports[]. A row's widget is enabled exactly when its switch
    // is 1, so A0 and D0 are enabled here while A1 and D1 are not.
    const int switches[] = { 1, 0, 1, 0 };
    const int levels[] = { 0, 1, 0, 1 };
    const char* ports[] = { "A0", "A1", "D0", "D1" };
    for (int i = 0; i < 4; ++i) {
        const QByteArray p(ports[i]);
        QCOMPARE(find<QComboBox>("comboBox" + p)->currentIndex(), switches[i]);
        QCOMPARE(find<QWidget>("widget" + p)->isEnabled(), switches[i] == 1);
        QCOMPARE(find<QComboBox>("comboBoxTrigger" + p)->currentIndex(), levels[i]);
    }
    auto* a0 = find<QComboBox>("comboBoxFileA0");
    QCOMPARE(a0->count(), 2); // the stale entry went, the box's files came
    QCOMPARE(a0->currentText(), QStringLiteral("wave"));
    QCOMPARE(find<QComboBox>("comboBoxFileA1")->currentText(), QStringLiteral("blink"));
    QCOMPARE(find<QComboBox>("comboBoxBaudrate")->currentIndex(), 2);
    QCOMPARE(find<QLineEdit>("lineEditAddres")->text(), QStringLiteral("1"));
    QCOMPARE(find<QLineEdit>("lineEditBTName")->text(), QStringLiteral("BoxBT"));
    QCOMPARE(find<QLineEdit>("lineEditBTCode")->text(), QStringLiteral("1234"));
    QCOMPARE(find<QLineEdit>("lineEditWifiName")->text(), QStringLiteral("HomeNet"));
    QCOMPARE(find<QLineEdit>("lineEditWifiPassword")->text(), QStringLiteral("secret-pass"));

    // The page is current already: pressing its button asks nothing.
    m_box->clearLines();
    find<QToolButton>("btnLeftControl")->click();
    QTest::qWait(200);
    QVERIFY(m_box->lines().isEmpty());
}

// modeLines are the lines expected between the four common ones and the closing O180. Numbers lose
// their leading zeros on the way: the address "007" goes out as 7 and the code "00042" as 42,
// while blanks in names and passwords are kept.
void TestParamControlBox::saveSendsTheLinesOfTheMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("modeLines");
    QTest::newRow("None") << 0 << QStringList {};
    QTest::newRow("RS485") << 1 << QStringList { "O141=4", "O142=1", "O140=7" };
    QTest::newRow("BT") << 2 << QStringList { "O150=Box 1", "O151=42" };
    QTest::newRow("WIFI") << 3 << QStringList { "O162=Home Net", "O163=pa ss" };
    QTest::newRow("UART") << 4 << QStringList {};
    QTest::newRow("BLE") << 5 << QStringList {};
}

void TestParamControlBox::saveSendsTheLinesOfTheMode()
{
    QFETCH(int, mode);
    QFETCH(QStringList, modeLines);
    ParamDialog* d = makeDialog(false);
    QVERIFY(d);
    // The fields of all modes are filled whatever the mode, so a line of another mode would show
    // up as a surplus. Switching on A0 and D1 gives "O132=1,0,0,1". The levels of A0 and A1 give
    // "O133=1,1,0,0", although A1 is switched off. No file is chosen, hence "O134=,,,".
    find<QComboBox>("comboxBoxStart")->setCurrentIndex(1);
    find<QComboBox>("comboBoxA0")->setCurrentIndex(1);
    find<QComboBox>("comboBoxD1")->setCurrentIndex(1);
    find<QComboBox>("comboBoxTriggerA0")->setCurrentIndex(1);
    find<QComboBox>("comboBoxTriggerA1")->setCurrentIndex(1); // on a row that is switched off
    find<QComboBox>("comboBoxBaudrate")->setCurrentIndex(4); // 115200 baud
    find<QComboBox>("comboBoxAgreement")->setCurrentIndex(1);
    find<QLineEdit>("lineEditAddres")->setText(QStringLiteral("007"));
    find<QLineEdit>("lineEditBTName")->setText(QStringLiteral("Box 1"));
    find<QLineEdit>("lineEditBTCode")->setText(QStringLiteral("00042"));
    find<QLineEdit>("lineEditWifiName")->setText(QStringLiteral("Home Net"));
    find<QLineEdit>("lineEditWifiPassword")->setText(QStringLiteral("pa ss"));
    find<QComboBox>("comboxBoxMode")->setCurrentIndex(mode);

    QStringList messages;
    g_messages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    find<QPushButton>("btnBoxSave")->click();
    const QStringList expected
        = QStringList { "O106=1", "O132=1,0,0,1", "O133=1,1,0,0", "O134=,,," } + modeLines
        + QStringList { QStringLiteral("O180=%1").arg(mode) };
    // The result is only stored here. A QVERIFY at this point could leave the function with the
    // handler still installed and g_messages pointing to a list that no longer exists.
    const bool arrived = m_box->waitForLines(expected.size(), WaitBoundMs);
    qInstallMessageHandler(previous);
    g_messages = nullptr;
    QVERIFY(arrived);
    QTest::qWait(100);
    // The order counts too: the mode itself is sent last, after its settings.
    QCOMPARE(strings(m_box->lines()), expected);
    QTRY_COMPARE_WITH_TIMEOUT(m_box->dialogSetting("O180"), QByteArray::number(mode), WaitBoundMs);
    // The wire carries the secrets; no log or debug line does.
    const QByteArray log = m_dir->readFile(QStringLiteral("data/error.log"));
    for (const char* secret : { "pa ss", "00042" }) {
        QVERIFY(!log.contains(secret));
        for (const QString& m : messages)
            QVERIFY2(!m.contains(QLatin1String(secret)), qPrintable(m));
    }
}

// A line break pasted into a field would start a second box line: the save sends nothing and
// says why.
void TestParamControlBox::pastedLineBreakSendsNothing()
{
    ParamDialog* d = makeDialog(false);
    QVERIFY(d);
    find<QComboBox>("comboxBoxMode")->setCurrentIndex(3);
    QLineEdit* password = find<QLineEdit>("lineEditWifiPassword");
    QApplication::clipboard()->setText(QStringLiteral("pass\nO180=0"));
    password->selectAll();
    password->paste();
    // Makes sure the line break really got into the field. Had it been turned into a blank, the
    // save would have nothing to refuse and the test would check the wrong thing.
    QCOMPARE(password->text(), QStringLiteral("pass\nO180=0"));
    // The answer has to be prepared before the click, because the message box keeps click() from
    // returning until it is closed.
    ModalAnswerer answerer;
    answerer.clickButton(QStringLiteral("btnClose"));
    find<QPushButton>("btnBoxSave")->click();
    QVERIFY(answerer.allAnswered());
    QVERIFY(answerer.errors().isEmpty());
    QVERIFY(answerer.last().text.contains(QLatin1String("control character")));
    // A line of the test's own marks the end of what the save sent.
    g_QSerial.send(QStringLiteral("o110=?"));
    // The link keeps the order of lines, so anything the save had sent would stand before this
    // marker. That makes a fixed waiting time unnecessary.
    QVERIFY(m_box->waitForLines(1, WaitBoundMs));
    QCOMPARE(strings(m_box->lines()), QStringList { "o110=?" });
}

void TestParamControlBox::restoreDefaultsAndRowSwitches()
{
    ParamDialog* d = makeDialog(false);
    QVERIFY(d);
    // Any value other than 3 will do. It shows that the 3 expected below comes from the reset and
    // was not there before.
    m_box->setDialogSetting("O180", "1");
    find<QPushButton>("btnBoxReset")->click();
    QVERIFY(m_box->waitForLines(1, WaitBoundMs));
    QTRY_COMPARE_WITH_TIMEOUT(m_box->dialogSetting("O180"), QByteArray("3"), WaitBoundMs);
    QTest::qWait(100);
    // One command is enough, as the box itself puts its settings back.
    QCOMPARE(strings(m_box->lines()), QStringList { "O173" });

    auto* d1 = find<QComboBox>("comboBoxD1");
    d1->setCurrentIndex(1);
    // The switch acts on the widget of its own row at once, without a save, and leaves the other
    // rows alone.
    QVERIFY(find<QWidget>("widgetD1")->isEnabled());
    QVERIFY(!find<QWidget>("widgetD0")->isEnabled());
    d1->setCurrentIndex(0);
    QVERIFY(!find<QWidget>("widgetD1")->isEnabled());
}

void TestParamControlBox::boxNotDetectedSendsNothing()
{
    ParamDialog* d = makeDialog(false);
    QVERIFY(d);
    // This entry must survive: without a box there is no answer, and the list may not be emptied
    // in advance.
    find<QComboBox>("comboBoxFileA0")->addItem(QStringLiteral("kept"));
    ModalAnswerer answerer;
    answerer.closeWindow();
    find<QStackedWidget>("stackedWidget")->setCurrentIndex(1);
    QVERIFY(answerer.allAnswered());
    QCOMPARE(answerer.last().text,
        QStringLiteral("The controller is not detected. Please check whether the controller is "
                       "connected correctly."));
    QTest::qWait(300);
    QVERIFY2(m_box->lines().isEmpty(), qPrintable(strings(m_box->lines()).join(' ')));
    QCOMPARE(find<QComboBox>("comboBoxFileA0")->count(), 1);
    QCOMPARE(find<QStackedWidget>("stackedWidget")->currentIndex(), 1);
}

void TestParamControlBox::badAnswersAreIgnoredOrReadAsZero_data()
{
    QTest::addColumn<QByteArray>("question");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("index"); // -1: the count of items is checked instead
    QTest::addColumn<int>("count");
    // The first value of the answer is 1, so an index of 0 proves that an answer with the wrong
    // number of values is dropped as a whole and not used as far as it goes.
    QTest::newRow("switches, too few")
        << QByteArray("o132=?") << QByteArray("O132,1,1,1") << "comboBoxA0" << 0 << 0;
    QTest::newRow("switches, too many")
        << QByteArray("o132=?") << QByteArray("O132,1,1,1,1,1") << "comboBoxA0" << 0 << 0;
    QTest::newRow("mode not a number")
        << QByteArray("O180=?") << QByteArray("O180=x") << "comboxBoxMode" << 0 << 0;
    QTest::newRow("files, too few")
        << QByteArray("o134=?") << QByteArray("O134=a,b") << "comboBoxFileA0" << -1 << 0;
    // Each of the 2000 names is followed by a comma, the last one too. A count of exactly 2000
    // shows that the empty piece after the last comma does not become an entry.
    QByteArray many = "O110=";
    for (int i = 0; i < 2000; ++i)
        many += "/p" + QByteArray::number(i) + ".gcode,";
    QTest::newRow("huge file list")
        << QByteArray("o110=?") << many << "comboBoxFileD1" << -1 << 2000;
}

void TestParamControlBox::badAnswersAreIgnoredOrReadAsZero()
{
    QFETCH(QByteArray, question);
    QFETCH(QByteArray, answer);
    QFETCH(QString, combo);
    QFETCH(int, index);
    QFETCH(int, count);
    // Only this one question gets the odd answer; the box answers the others as usual. It is set
    // before the page is entered, which is when the question is asked.
    m_box->setOverride(question, SimReply::lines({ answer }));
    ParamDialog* d = makeDialog(true);
    QVERIFY(d);
    find<QStackedWidget>("stackedWidget")->setCurrentIndex(1);
    // The answers have come once the trigger levels are set.
    QVERIFY(m_box->waitForLines(13, WaitBoundMs));
    QTRY_COMPARE_WITH_TIMEOUT(find<QComboBox>("comboBoxTriggerD1")->currentIndex(), 1, WaitBoundMs);
    // The switches (o132) are asked after the trigger levels (o133), so their answer may come a
    // little later than the one waited for above.
    QTest::qWait(200);
    auto* c = m_dialog->findChild<QComboBox*>(combo);
    if (index >= 0)
        QCOMPARE(c->currentIndex(), index);
    else
        QTRY_COMPARE_WITH_TIMEOUT(c->count(), count, WaitBoundMs);
}

// ---- firmware upgrade

void TestParamControlBox::esptoolProgressOfChunks_data()
{
    // -1 means that the chunk holds no percentage, which differs from 0, the result for a
    // percentage that is not a number. Values above 100 are handed on unchanged, so the caller has
    // to cope with them.
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<int>("percent");
    QTest::newRow("one") << QByteArray("Writing at 0x00010000... (25 %)\n") << 25;
    QTest::newRow("two, first counts") << QByteArray("(10 %)\n(20 %)\n") << 10;
    QTest::newRow("no parenthesis") << QByteArray("Connecting....\n") << -1;
    QTest::newRow("parenthesis, no percent") << QByteArray("Chip is ESP32 (revision 1)\n") << -1;
    QTest::newRow("not a number") << QByteArray("(abc %)") << 0;
    QTest::newRow("above 100") << QByteArray("(250 %)") << 250;
}

void TestParamControlBox::esptoolProgressOfChunks()
{
    QFETCH(QByteArray, chunk);
    QFETCH(int, percent);
    QCOMPARE(FirmwareUpgrade::esptoolProgress(chunk), percent);
}

void TestParamControlBox::newestFileByTimeAndCase()
{
    const QString folder = m_dir->resPath(QStringLiteral("controlbox/binfile/"));
    QCOMPARE(FirmwareUpgrade::newestFile(folder, QStringLiteral("*.bin")), QString()); // missing
    // The ages decide: z_new.v2.bin (100 s) beats a_old.bin (300 s). NEWEST.BIN is younger but
    // does not match the lower-case pattern, and inner.bin is the youngest but lies in a
    // subfolder, which is not searched.
    writeFirmware(QStringLiteral("res/controlbox/binfile/a_old.bin"), 300);
    writeFirmware(QStringLiteral("res/controlbox/binfile/z_new.v2.bin"), 100);
    writeFirmware(QStringLiteral("res/controlbox/binfile/NEWEST.BIN"), 10);
    writeFirmware(QStringLiteral("res/controlbox/binfile/sub/inner.bin"), 1);
    QCOMPARE(FirmwareUpgrade::newestFile(folder, QStringLiteral("*.bin")),
        QDir(folder).absoluteFilePath(QStringLiteral("z_new.v2.bin")));
    // A path that is a file, not a folder, has no firmware.
    QCOMPARE(FirmwareUpgrade::newestFile(folder + "a_old.bin", QStringLiteral("*.bin")), QString());
}

void TestParamControlBox::refusalsInOrder_data()
{
    // Several rows have more than one thing wrong, and the message shows which check comes first.
    // With a box on the link and no file, the box is named; with neither file nor port, the file
    // is named.
    QTest::addColumn<bool>("arm");
    QTest::addColumn<bool>("boxIdentified");
    QTest::addColumn<bool>("firmware");
    QTest::addColumn<bool>("port");
    QTest::addColumn<bool>("flasher");
    QTest::addColumn<QString>("message");
    const QString disconnect = "Please disconnect the multi-function controller and then upgrade";
    const QString noFiles = "Sorry, There are no upgrade files";
    const QString noDevice = "No devices available";
    // An empty folder: the message says where the file goes and by which name (below).
    const QString noFileIn = "no file in ";
    QTest::newRow("arm, box on the link") << true << true << false << true << true << disconnect;
    QTest::newRow("arm, no file, no port")
        << true << false << false << false << true << noFileIn + "hexfile";
    QTest::newRow("arm, no port") << true << false << true << false << true << noDevice;
    QTest::newRow("arm, no flasher") << true << false << true << true << false << noFiles;
    QTest::newRow("box, no file, no port")
        << false << false << false << false << true << noFileIn + "controlbox/binfile";
    QTest::newRow("box, no port") << false << false << true << false << true << noDevice;
}

void TestParamControlBox::refusalsInOrder()
{
    QFETCH(bool, arm);
    QFETCH(bool, boxIdentified);
    QFETCH(bool, firmware);
    QFETCH(bool, port);
    QFETCH(bool, flasher);
    QFETCH(QString, message);
    if (firmware) {
        writeFirmware(QStringLiteral("res/hexfile/arm.hex"), 10);
        writeFirmware(QStringLiteral("res/controlbox/binfile/box.bin"), 10);
    }
    // Takes away the flasher that came with the shipped resources. The refusal expected for it is
    // the short text about missing upgrade files.
    if (!flasher)
        QVERIFY(QFile::remove(m_dir->path() + "/" + AvrdudeRel));
    ParamDialog* d = makeDialog(boxIdentified);
    QVERIFY(d);
    // Closed before the events are cleared, so that this closing is not taken for one made by the
    // upgrade.
    if (!port)
        g_QSerial.close();
    m_events.clear();
    ModalAnswerer answerer;
    answerer.closeWindow();
    find<QPushButton>(arm ? "btnbaseRovanaUpdate" : "btnbaseControlUpdate")->click();
    QVERIFY(answerer.allAnswered());
    // The rows are built before init() has made the app folder, so they carry only a mark and the
    // folder below res/. The mark is 11 characters long; what follows it goes into the full
    // message here.
    if (message.startsWith("no file in "))
        message = noFilesIn(message.mid(11), arm ? ".hex" : ".bin");
    QCOMPARE(answerer.last().text, message);
    QVERIFY(m_events.isEmpty()); // the port was not touched
    QVERIFY(find<QWidget>("widgetUpgrade_2")->isHidden());
}

void TestParamControlBox::boxUpgradeRun_data()
{
    // The bodies are shell code, where printf turns "%%" into one percent sign. The sleep
    // separates the chunks: only the first percentage of a chunk counts, so "(25 %)" and "(100 %)"
    // read together would leave the bar at 25.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("bar");
    QTest::addColumn<QString>("shown"); // the message box after a failed run; empty: none
    QTest::newRow("complete") << QByteArray("printf 'Writing (25 %%)\\n'; sleep 0.1; "
                                            "printf 'Writing (100 %%)\\n'; exit 0")
                              << "Upgrade Complete" << 100 << "";
    // The reason in parts, the later one past what the label shows: the message has it all.
    QTest::newRow("error and exit code")
        << QByteArray("printf '(40 %%)'; sleep 0.1; printf 'A fatal error\\n' >&2; sleep 0.1; "
                      "printf 'while writing the flash at 0x00010000: the chip did not answer "
                      "in time\\n' >&2; exit 2")
        << "Error in upgrade process! A fatal error while writing the flash at 0x00010000: the "
           "chip did not answer in time"
        << 40
        << "Error in upgrade process!\nA fatal error\nwhile writing the flash at 0x00010000: the "
           "chip did not answer in time";
    // A flasher that fails without a word gets a sentence made from its exit code, so that the
    // user still sees a reason.
    QTest::newRow("exit code alone")
        << QByteArray("exit 1") << "Error in upgrade process! The flasher ended with exit code 1."
        << 0 << "Error in upgrade process!\nThe flasher ended with exit code 1.";
    // Text on the error channel does not make a run fail; with exit code 0 it is complete. The bar
    // stays at 0 because no percentage came.
    QTest::newRow("warning, exit 0")
        << QByteArray("printf 'warning' >&2; exit 0") << "Upgrade Complete" << 0 << "";
    // The progress bar ignores a value outside its range, so it stays at 30.
    QTest::newRow("above 100 kept") << QByteArray("printf '(30 %%)'; sleep 0.1; "
                                                  "printf '(250 %%)'; exit 0")
                                    << "Upgrade Complete" << 30 << "";
    // Three million characters are far more than a pipe holds. The script can only end if its
    // output is read while it runs.
    QTest::newRow("megabytes") << QByteArray("head -c 3000000 /dev/zero | tr '\\0' '.'; exit 0")
                               << "Upgrade Complete" << 0 << "";
}

void TestParamControlBox::boxUpgradeRun()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(int, bar);
    QFETCH(QString, shown);
    // The newer file has a blank and a second dot in its name. It must arrive as one argument, and
    // the label shows the name up to the first dot, "box fw".
    writeFirmware(QStringLiteral("res/controlbox/binfile/old.bin"), 200);
    writeFirmware(QStringLiteral("res/controlbox/binfile/box fw.v3.bin"), 100);
    writeFlasher(EsptoolRel, body);
    ParamDialog* d = makeDialog(true);
    QVERIFY(d);
    find<QStackedWidget>("stackedWidget")->setCurrentIndex(1);
    // The questions of entering the page are awaited and then cleared, so that the lines counted
    // at the end belong to the upgrade.
    QVERIFY(m_box->waitForLines(13, WaitBoundMs));
    QTest::qWait(200);
    m_box->clearLines();
    m_events.clear();

    ModalAnswerer answerer;
    answerer.setTimeout(WaitBoundMs); // the failure message comes once the flasher has ended
    if (!shown.isEmpty())
        answerer.closeWindow();
    // The box's answer to the "$v" after the reopen may come, on a loaded machine, after the
    // settings query a second later; that query then asks whether to go on: yes. No dialog may
    // hang the case.
    answerer.accept();
    qint64 queriedAt = -1;
    // The lambda below refers to local variables. Its connection is tied to this object and so
    // ends with the function.
    QObject scope;
    connect(&g_QSerial, &QSerial::sigMessage, &scope, [&](int type, const QString& line) {
        // Only the first question after the start of the run is timed; later ones leave the value
        // alone.
        if (type == SerialSent && line == QLatin1String("o110=?") && queriedAt < 0)
            queriedAt = m_clock.elapsed();
    });
    // The click returns only when the run is over, which is why the labels and the bar can be
    // checked directly after it.
    find<QPushButton>("btnControlBoxUpdate")->click();
    if (!shown.isEmpty()) {
        QVERIFY(!answerer.seen().isEmpty());
        QCOMPARE(answerer.seen().first().text, shown);
    }
    QCOMPARE(find<QLabel>("labelUpgradeMessage")->text(), message);
    QCOMPARE(find<QLabel>("labelUpgradeMessage_2")->text(), message);
    QCOMPARE(find<QProgressBar>("progressBarUpgrade")->value(), bar);
    QCOMPARE(find<QLabel>("labelBoxBinFile")->text(), QStringLiteral("box fw"));
    QVERIFY(find<QPushButton>("btnControlBoxUpdate")->isEnabled());
    QVERIFY(d->isVisible());
    QCOMPARE(flasherArguments(),
        QStringList({ "--chip", "esp32", "--port", m_box->portPath(), "--baud", "921600",
            "write_flash", "-z", "--spi-connection", "SPI", "--flash_mode", "qio", "--flash_freq",
            "80m", "--flash_size", "detect", "0x00",
            m_dir->resPath(QStringLiteral("controlbox/binfile/box fw.v3.bin")) }));
    // Closed, then opened again on the same port.
    QCOMPARE(m_events.size(), 2);
    QCOMPARE(m_events.at(0).type, int(SerialClosed));
    QCOMPARE(m_events.at(1).type, int(SerialOpened));
    QCOMPARE(g_QSerial.getPortName(), m_box->portPath());
    QVERIFY(g_QSerial.isOpen());
    // The box is asked for its settings again a second later.
    QTRY_VERIFY_WITH_TIMEOUT(m_box->lines().size() >= 14, WaitBoundMs); // "$v" and the 13 questions
    QVERIFY(strings(m_box->lines()).contains(QStringLiteral("o110=?")));
    // A second after the reopen, counted from the reopen itself.
    QVERIFY(m_openedAt >= 0 && queriedAt >= 0);
    // The limit is 900 ms and not 1000, which leaves room for a timer that fires slightly early.
    QVERIFY2(queriedAt - m_openedAt >= 900, qPrintable(QString::number(queriedAt - m_openedAt)));
    // The prepared yes may stay unused, so the test asks for unexpected dialogs and not whether
    // all answers were taken.
    QVERIFY(answerer.unexpected().isEmpty());
}

void TestParamControlBox::boxFlasherThatOverrunsIsStoppedBeforeTheReopen()
{
    // Short enough for a quick test, and the message turns it into seconds: 800 ms is shown as
    // "0.8 s".
    FirmwareUpgrade::setWaitLimitMs(800);
    writeFirmware(QStringLiteral("res/controlbox/binfile/box.bin"), 10);
    // Deaf to terminate: only the kill ends it.
    writeFlasher(EsptoolRel, "trap '' TERM\nprintf '(5 %%)'\nwhile :; do sleep 0.1; done");
    ParamDialog* d = makeDialog(false);
    QVERIFY(d);
    m_events.clear();
    ModalAnswerer answerer; // the late query finds no box
    answerer.setTimeout(WaitBoundMs); // its message comes once the flasher has ended
    answerer.closeWindow();
    find<QPushButton>("btnbaseControlUpdate")->click();
    const QString stopped = "The flasher did not finish within 0.8 s and was stopped.";
    QCOMPARE(answerer.last().text, "Error in upgrade process!\n" + stopped);
    QCOMPARE(find<QLabel>("labelUpgradeMessage_2")->text(), "Error in upgrade process! " + stopped);
    QCOMPARE(m_events.size(), 2);
    QCOMPARE(m_events.at(1).type, int(SerialOpened));
    // The flag was taken at the moment of the reopen. Two programs on one port would take each
    // other's data, so the flasher must be gone by then.
    QVERIFY2(!m_events.at(1).flasherAlive, "the port was reopened while the flasher ran");
    QVERIFY(g_QSerial.isOpen());
}

void TestParamControlBox::boxFlasherThatDoesNotStart()
{
    writeFirmware(QStringLiteral("res/controlbox/binfile/box.bin"), 10);
    // With the shipped program removed and no script in its place, the start itself fails.
    QFile::remove(m_dir->path() + "/" + EsptoolRel);
    ParamDialog* d = makeDialog(false);
    QVERIFY(d);
    m_events.clear();
    find<QPushButton>("btnbaseControlUpdate")->click();
    QCOMPARE(find<QLabel>("labelUpgradeMessage")->text(),
        QStringLiteral("Upgrade program startup error!"));
    QVERIFY(find<QPushButton>("btnbaseControlUpdate")->isEnabled());
    // The port was closed for the flasher and has to be opened again even though none ever ran.
    QCOMPARE(m_events.size(), 2);
    QCOMPARE(m_events.at(1).type, int(SerialOpened));
    QVERIFY(g_QSerial.isOpen());
}

void TestParamControlBox::armUpgradeRun_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("startButton");
    QTest::addColumn<int>("bar");
    QTest::addColumn<QString>("reason"); // empty: the run succeeds
    // printf pads 0 to 50 digits, and tr turns the zeros into 50 marks on the error channel. One
    // mark counts as one percent, so two such pieces make 100.
    const QByteArray fifty = "printf '%050d' 0 | tr 0 '#' >&2; sleep 0.1; ";
    QTest::newRow("complete") << fifty + fifty + "exit 0"
                              << "btnbaseRovanaUpdate" << 100 << "";
    QTest::newRow("from the Manipulator page") << fifty + fifty + "exit 0"
                                               << "btnRovanaUpdate" << 100 << "";
    // 50 and 49 marks make 99. The exit code is 0, yet the run counts as failed: success needs
    // both the full count and a good exit code.
    QTest::newRow("99 marks") << fifty + "printf '%049d' 0 | tr 0 '#' >&2; exit 0"
                              << "btnbaseRovanaUpdate" << 99
                              << "The flasher did not write the whole file.";
    // The opposite case: all 100 marks came, but the exit code decides against the run, and the
    // bar keeps its 100.
    QTest::newRow("exit code") << fifty + fifty + "exit 1"
                               << "btnbaseRovanaUpdate" << 100
                               << "The flasher ended with exit code 1.";
    // Far more than 100 marks arrive at once. They neither move the bar nor count as a whole file.
    QTest::newRow("megabytes, past 100 at once")
        << QByteArray("head -c 3000000 /dev/zero | tr '\\0' '#' >&2; exit 0")
        << "btnbaseRovanaUpdate" << 0 << "The flasher did not write the whole file.";
    // The flasher's own words, not only "Error in upgrade process!".
    QTest::newRow("flasher says why")
        << QByteArray("printf 'avrdude is not installed: install the Debian package avrdude\\n' >&2;"
                      " exit 1")
        << "btnbaseRovanaUpdate" << 0
        << "avrdude is not installed: install the Debian package avrdude";
}

void TestParamControlBox::armUpgradeRun()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, startButton);
    QFETCH(int, bar);
    QFETCH(QString, reason);
    const bool succeeds = reason.isEmpty();
    writeFirmware(QStringLiteral("res/hexfile/arm v2.hex"), 10);
    writeFlasher(AvrdudeRel, body);
    ParamDialog* d = makeDialog(false);
    QVERIFY(d);
    // The Manipulator page shows no progress area: the run keeps the dialog open by itself.
    find<QStackedWidget>("stackedWidget")
        ->setCurrentIndex(startButton == "btnRovanaUpdate" ? 2 : 0);
    m_events.clear();
    ModalAnswerer answerer;
    answerer.setTimeout(WaitBoundMs); // its message comes once the flasher has ended
    // Only a failed run may open a message box. In a good run one would be left in unexpected()
    // and fail the test.
    if (!succeeds)
        answerer.closeWindow();
    m_dialog->findChild<QPushButton*>(startButton)->click();
    QVERIFY(answerer.allAnswered());
    QVERIFY(answerer.unexpected().isEmpty());
    if (!succeeds)
        QCOMPARE(answerer.last().text, "Error in upgrade process!\n" + reason);
    QCOMPARE(find<QProgressBar>("progressBarUpgrade_2")->value(), bar);
    QCOMPARE(find<QLabel>("labelUpgradeMessage")->text(),
        succeeds ? QStringLiteral("Upgrade Complete") : "Error in upgrade process! " + reason);
    // The tooltip carries the reason alone, without the common first sentence, and is empty after
    // a good run.
    QCOMPARE(find<QLabel>("labelUpgradeMessage_2")->toolTip(), reason);
    QVERIFY(d->isVisible());
    // The file argument stays in one piece although both the folder and the file name contain a
    // blank.
    QCOMPARE(flasherArguments(),
        QStringList(
            { "-c", "stk500v2", "-p", "m2560", "-P", m_box->portPath(), "-b", "115200", "-D", "-V",
                "-U", "flash:w:" + m_dir->resPath(QStringLiteral("hexfile/arm v2.hex")) + ":i" }));
    QCOMPARE(m_events.size(), 2);
    QCOMPARE(m_events.at(0).type, int(SerialClosed));
    QCOMPARE(m_events.at(1).type, int(SerialOpened));
    QVERIFY(g_QSerial.isOpen());
}

void TestParamControlBox::armFolderFollowsTheBasicsFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("expected"); // empty: no upgrade files
    QTest::newRow("Kelvary") << "Kelvary"
                             << "hexfile/six.hex";
    QTest::newRow("Brix3") << "Brix3"
                           << "hexfile/bixr3/three.hex";
    QTest::newRow("ZK7/Q6, empty folder") << "ZK7/Q6"
                                          << "";
}

void TestParamControlBox::armFolderFollowsTheBasicsFamily()
{
    QFETCH(QString, family);
    QFETCH(QString, expected);
    // A file lies in the main folder and in that of Brix3, while hexfile/Q6 exists but is empty.
    // The ZK7/Q6 row so proves that the search does not fall back to the main folder.
    writeFirmware(QStringLiteral("res/hexfile/six.hex"), 10);
    writeFirmware(QStringLiteral("res/hexfile/bixr3/three.hex"), 10);
    QVERIFY(QDir().mkpath(m_dir->resPath(QStringLiteral("hexfile/Q6"))));
    // This script writes no marks, so even the rows with a file end in a failure message. That is
    // why closeWindow() is prepared below for all rows; only the file argument matters here.
    writeFlasher(AvrdudeRel, "exit 0");
    ParamDialog* d = makeDialog(false);
    QVERIFY(d);
    auto* combo = find<QComboBox>("comboxbaseRovana");
    // The upgrade takes the family from what the box shows at the click, so setting the text is
    // enough even with its signals blocked.
    combo->blockSignals(true); // no restart question
    combo->setCurrentText(family);
    combo->blockSignals(false);
    ModalAnswerer answerer;
    answerer.setTimeout(WaitBoundMs); // its message comes once the flasher has ended
    answerer.closeWindow();
    find<QPushButton>("btnbaseRovanaUpdate")->click();
    if (expected.isEmpty()) {
        // The message names the family's folder and the name it looks for.
        QCOMPARE(
            answerer.last().text, noFilesIn(QStringLiteral("hexfile/Q6"), QStringLiteral(".hex")));
        return;
    }
    QCOMPARE(flasherArguments().last(), "flash:w:" + m_dir->resPath(expected) + ":i");
}

void TestParamControlBox::armFirmwareNameWithAColonGoesAsACopy()
{
    // avrdude takes the file name from "flash:w:<file>:i" by its colons.
    writeFirmware(QStringLiteral("res/hexfile/arm:v2.hex"), 10);
    // Plain sh has no direct way to name the last argument: eval turns \${$#} into ${12} for
    // twelve arguments. The script then strips "flash:w:" and ":i" and copies the file it was
    // handed to "flashed", since that file will be gone after the run. The 100 marks make the run
    // a success.
    writeFlasher(AvrdudeRel,
        "eval last=\\${$#}; f=${last#flash:w:}; f=${f%:i}; cp \"$f\" '" + m_dir->path().toUtf8()
            + "/flashed'\nprintf '%0100d' 0 | tr 0 '#' >&2");
    ParamDialog* d = makeDialog(false);
    QVERIFY(d);
    ModalAnswerer answerer;
    answerer.setTimeout(WaitBoundMs); // its message comes once the flasher has ended
    find<QPushButton>("btnbaseRovanaUpdate")->click();
    QVERIFY(answerer.seen().isEmpty());
    QCOMPARE(find<QLabel>("labelUpgradeMessage")->text(), QStringLiteral("Upgrade Complete"));
    const QString argument = flasherArguments().last();
    QVERIFY(argument.startsWith("flash:w:") && argument.endsWith(":i"));
    // "flash:w:" has 8 characters and ":i" has 2, so the file name starts at 8 and is 10 shorter
    // than the argument.
    const QString handed = argument.mid(8, argument.size() - 10);
    QVERIFY2(!handed.contains(':'), qPrintable(handed));
    // What the flasher could read during the run has the content of the user's file.
    QCOMPARE(m_dir->readFile(QStringLiteral("flashed")), QByteArray("firmware"));
    // The copy goes with the run; the label names the file the user gave.
    QVERIFY(!QFileInfo::exists(handed));
    QCOMPARE(find<QLabel>("labelBoxBinFile")->text(), QStringLiteral("arm:v2"));
}

// Provides main() with a QApplication, which the dialog and the clipboard need. The .moc file is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestParamControlBox)
#include "tst_paramcontrolbox.moc"
