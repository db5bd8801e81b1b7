// The Scratch page: the Arduino builds and MicroPython runs through stand-in board tools, the
// device marks, the page switch, and the block pages over the web channel with the project save.
#include "scripting/scratchwidget.h"

#include "core/qextserialenumerator.h"
#include "core/qserial.h"
#include "core/qwaitdialog.h"
#include "panels/xmlpanel.h"
#include "tests/support/pipeopens.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"
#include "tests/support/tempwebstorage.h"
#include "tests/support/testwaits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <memory>

namespace {

const char* const ArduinoTool = "res/scratch/arduino/arduino_debug.exe";
const char* const BoardTool = "res/scratch/python392-32/Scripts/ampy.exe";
const char* const BoardModule = "res/scratch/api/kelvary.py";

// A stand-in tool: appends "---", its working folder and its arguments (one a line) to
// <tool>.args, prints <tool>.out and <tool>.err, waits until <tool>.release exists when
// <tool>.hold does (an empty one holds every call, else the calls whose third argument, the
// board tool's command, is a line of it), and exits with the code in <tool>.code (0 without one).
const char* const StandIn = R"SH(#!/bin/sh
{ echo ---; pwd; for a in "$@"; do echo "$a"; done; } >> "$0.args"
[ -f "$0.out" ] && cat "$0.out"
[ -f "$0.err" ] && cat "$0.err" >&2
if [ -f "$0.hold" ] && { [ ! -s "$0.hold" ] || grep -qxF -- "$3" "$0.hold"; }; then
    n=0
    while [ ! -f "$0.release" ] && [ $n -lt 600 ]; do sleep 0.05; n=$((n+1)); done
fi
[ -f "$0.code" ] && exit "$(cat "$0.code")"
exit 0
)SH";

QString plain(QTextBrowser* pane) { return pane->toPlainText(); }

// Whether a process of the group still runs (one that ended but was not reaped does not).
bool groupLives(qint64 group)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid pgrp ...": the name may hold blanks and brackets.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields.at(0) != "Z" && fields.at(2).toLongLong() == group)
            return true;
    }
    return false;
}

} // namespace

class TestScratchPage : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<QWidget> m_host;
    ScratchWidget* m_page = nullptr;

    void makePage(bool withTools = true)
    {
        if (withTools) {
            for (const char* tool : { ArduinoTool, BoardTool })
                installStandIn(QLatin1String(tool));
            m_dir->writeFile(QLatin1String(BoardModule), "# the arm's module\n");
            for (const char* page : { "scratch-arduino", "scratch-rovana" })
                m_dir->writeFile(QStringLiteral("res/scratch/%1/index.html").arg(page), "<p>blocks</p>");
        }
        m_host.reset(new QWidget());
        m_host->resize(1200, 700);
        m_page = new ScratchWidget(m_host.get());
        // Builds and runs need no page; a missing one ends its load at once.
        QTRY_VERIFY_WITH_TIMEOUT(m_page->waitScreen()->isHidden(), 20000);
    }
    void installStandIn(const QString& tool)
    {
        QVERIFY(m_dir->writeFile(tool, StandIn));
        QFile::setPermissions(m_dir->path() + "/" + tool,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void setTool(const char* tool, const QString& what, const QByteArray& content)
    {
        QVERIFY(m_dir->writeFile(QLatin1String(tool) + "." + what, content));
    }
    // Each invocation: its working folder and its arguments.
    QList<QStringList> invocations(const char* tool)
    {
        const QString text = QString::fromUtf8(m_dir->readFile(QLatin1String(tool) + ".args"));
        QList<QStringList> calls;
        for (const QString& block : text.split(QStringLiteral("---\n"), Qt::SkipEmptyParts)) {
            QStringList lines = block.split(QLatin1Char('\n'));
            lines.removeLast(); // after the last line feed
            calls << lines;
        }
        return calls;
    }
    QTextBrowser* result() { return m_page->form()->textBrowserResult; }
    QTextBrowser* pythonOutput() { return m_page->form()->textBrowserPythonOutput; }
    QProgressBar* progress() { return m_page->form()->progressBar; }
    void deviceSays(const QString& line) { emit g_QSerial.sigMessage(4, line); }

private slots:
    void initTestCase()
    {
        g_QSerial.init();
        // The web storage of this run only: other runs of this test may go on at the same time.
        QVERIFY(!TempWebStorage::use().isEmpty());
    }
    void init()
    {
        m_dir.reset(new TempAppDir());
        ScratchWidget::timing() = ScratchWidget::Timing();
        // A port the link lists under a bare name, as "ttyUSB0" would be.
        QextPortInfo port;
        port.portName = QStringLiteral("ttyScratch9");
        port.physName = QStringLiteral("/dev/ttyScratch9");
        port.friendName = QStringLiteral("USB-SERIAL CH340");
        port.enumName = QStringLiteral("USB");
        port.vendorID = QextSerialEnumerator::Ch340Vendor;
        port.productID = QextSerialEnumerator::Ch340Product;
        QextSerialEnumerator::setTestPorts({ port });
    }
    void cleanup()
    {
        m_host.reset();
        m_page = nullptr;
        m_dir.reset();
        QextSerialEnumerator::setTestPorts({});
    }

    void constructionShowsTheDefaultSketchAndKeepsTempIno();
    void buildPassesTheArgumentListFromTheAppFolder_data();
    void buildPassesTheArgumentListFromTheAppFolder();
    void exitCodesGiveTheirTexts_data();
    void exitCodesGiveTheirTexts();
    void progressMovesTo60WhileTheToolRuns();
    void buildPastItsLimitIsStoppedWithTheToolsLastLines();
    void buildFailuresAreReported();
    void fileThatIsNoRegularFileIsRefusedUnopened_data();
    void fileThatIsNoRegularFileIsRefusedUnopened();
    void microPythonRunPutsTheModuleAndStreamsTheOutput();
    void runRequestsFollowTheDeviceMarks();
    void boardOnTheSerialLinkGetsThePortForTheRun();
    void secondRunRequestWhileRunningSaysRunning();
    void hangingTransferIsEndedAndTheRunFollows();
    void runFailuresAreReported();
    void floodOfBoardOutputStaysBounded();
    void switchToDeviceChoosesThePageByName_data();
    void switchToDeviceChoosesThePageByName();
    void errorMessageFromThePage();
    void jogPanelJoinsTheSideColumnWhileShown();
    void channelPublishesOnlyWhatThePagesUse();
    void blockPageTalksOverTheChannelAndSavesProjects();
};

void TestScratchPage::constructionShowsTheDefaultSketchAndKeepsTempIno()
{
    makePage();
    QCOMPARE(plain(m_page->form()->textBrowserCode),
        QString("void setup() {\n\n}\n void loop() {\n\n}"));
    QVERIFY(QFileInfo::exists(m_dir->path() + "/temp.ino"));
    QCOMPARE(m_page->form()->stackedWidgetCode->currentIndex(), 0);
    QVERIFY(m_page->form()->btnPython->isHidden());
    QVERIFY(m_page->form()->frameTest->isHidden());
    QVERIFY(plain(m_page->form()->textBrowserPythonSrc).contains("from machine import Pin, RTC"));
    QVERIFY(!m_page->isPelmorSeen() && !m_page->isMicroPythonSeen());
    QVERIFY(m_page->portName.isEmpty());
    // The view and the web engine wait for the page's first show.
    QVERIFY(!m_page->form()->webEngineView);
    QVERIFY(!m_page->webChannel());
    QVERIFY(m_page->findChildren<QWebEngineView*>().isEmpty());
}

void TestScratchPage::buildPassesTheArgumentListFromTheAppFolder_data()
{
    QTest::addColumn<bool>("upload");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("toolPort");
    QTest::newRow("verify, listed port") << false << "ttyScratch9" << "/dev/ttyScratch9";
    QTest::newRow("upload, listed port") << true << "ttyScratch9" << "/dev/ttyScratch9";
    QTest::newRow("upload, no port selected") << true << "" << "";
    QTest::newRow("verify, port gone since") << false << "ttyGone" << "ttyGone";
}

void TestScratchPage::buildPassesTheArgumentListFromTheAppFolder()
{
    QFETCH(bool, upload);
    QFETCH(QString, port);
    QFETCH(QString, toolPort);
    makePage();
    m_page->portName = port;
    // Generated code is plain text: "<" and "&" stay as they are.
    const QString sketch = "#include <Servo.h>\nvoid setup() { if (a < b && c) {} }\nvoid loop() {}\n";
    m_page->recvAdruinoUpdateCode(sketch);
    QCOMPARE(plain(m_page->form()->textBrowserCode), sketch);
    if (upload)
        m_page->uploadCodeToDevice();
    else
        m_page->verifyCodeToDevice();
    QVERIFY(!m_page->waitScreen()->isHidden());
    QCOMPARE(progress()->value(), 30);
    QTRY_COMPARE_WITH_TIMEOUT(progress()->value(), 100, 20000);
    QVERIFY(m_page->waitScreen()->isHidden());
    QCOMPARE(m_dir->readFile("temp.ino"), sketch.toUtf8());
    const QList<QStringList> calls = invocations(ArduinoTool);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first(),
        QStringList({ QDir(m_dir->path()).canonicalPath(), "--board",
            "arduino:avr:mega:cpu=atmega2560", "--pref", "build.path=temp", "--port", toolPort,
            upload ? "--upload" : "--verify", m_dir->path() + "/temp.ino" }));
    QCOMPARE(plain(result()), QString("Success"));
}

void TestScratchPage::exitCodesGiveTheirTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("red");
    QTest::newRow("0") << 0 << "Success" << false;
    QTest::newRow("1") << 1 << "Build failed or upload failed" << true;
    QTest::newRow("2") << 2 << "Sketch not found" << true;
    QTest::newRow("3") << 3 << "Invalid (argument for) commandline option" << true;
    QTest::newRow("4") << 4 << "Preference passed to --get-pref does not exist" << true;
    QTest::newRow("7") << 7 << "" << false;
    QTest::newRow("255") << 255 << "" << false;
}

void TestScratchPage::exitCodesGiveTheirTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(bool, red);
    makePage();
    setTool(ArduinoTool, "code", QByteArray::number(code));
    // A failed build shows what the tool wrote on either channel, as plain text, before its
    // result; a successful one only its result.
    setTool(ArduinoTool, "out", "compiling <b>sketch</b>\n");
    setTool(ArduinoTool, "err", "avrdude: stk500_recv(): programmer is not responding\n");
    m_page->verifyCodeToDevice();
    QTRY_COMPARE_WITH_TIMEOUT(progress()->value(), 100, 20000);
    const QString toolSaid
        = "compiling <b>sketch</b>\navrdude: stk500_recv(): programmer is not responding\n";
    QCOMPARE(plain(result()), code == 0 ? text : toolSaid + text);
    QCOMPARE(result()->toHtml().contains("color:#ff0000"), red);
}

void TestScratchPage::progressMovesTo60WhileTheToolRuns()
{
    ScratchWidget::timing().progressMs = 300;
    makePage();
    setTool(ArduinoTool, "hold", "");
    m_page->verifyCodeToDevice();
    QCOMPARE(progress()->value(), 30);
    QTRY_COMPARE_WITH_TIMEOUT(progress()->value(), 60, 10000);
    QVERIFY(!m_page->waitScreen()->isHidden());

    // A second request while the tool runs says so, and leaves temp.ino to the running build.
    const QByteArray building = m_dir->readFile("temp.ino");
    m_page->recvAdruinoUpdateCode("void setup() {}\nvoid loop() {}\n");
    m_page->uploadCodeToDevice();
    QCOMPARE(m_dir->readFile("temp.ino"), building);
    QCOMPARE(plain(result()), QString("A build is still running: wait for its end."));
    QCOMPARE(progress()->value(), 60);

    setTool(ArduinoTool, "release", "");
    QTRY_COMPARE_WITH_TIMEOUT(progress()->value(), 100, 20000);
    QVERIFY(m_page->waitScreen()->isHidden());
    QCOMPARE(invocations(ArduinoTool).size(), 1);
    QCOMPARE(plain(result()), QString("A build is still running: wait for its end.\nSuccess"));
}

void TestScratchPage::buildPastItsLimitIsStoppedWithTheToolsLastLines()
{
    ScratchWidget::timing().buildLimitMs = 500;
    makePage();
    setTool(ArduinoTool, "hold", "");
    QByteArray said;
    for (int i = 1; i <= 25; ++i)
        said += "Compiling library " + QByteArray::number(i) + "\n";
    setTool(ArduinoTool, "out", said);
    m_page->uploadCodeToDevice();
    QCOMPARE(progress()->value(), 30);
    const qint64 tool = m_page->buildTool()->processId();
    QVERIFY(tool > 0);
    // Stopped at the limit, never released: its last lines and why it ended.
    QTRY_COMPARE_WITH_TIMEOUT(progress()->value(), 100, WaitBoundMs);
    QVERIFY(m_page->waitScreen()->isHidden());
    QCOMPARE(m_page->buildTool()->state(), QProcess::NotRunning);
    QStringList expected;
    for (int i = 6; i <= 25; ++i)
        expected << QStringLiteral("Compiling library %1").arg(i);
    expected << "The Arduino tool did not finish within 0.5 s and was stopped.";
    QCOMPARE(plain(result()), expected.join('\n'));
    // Nothing of its group is left (the stand-in's own sleep included).
    QTRY_VERIFY_WITH_TIMEOUT(!groupLives(tool), WaitBoundMs);

    // The next build starts as usual and has a limit of its own.
    ScratchWidget::timing().buildLimitMs = 600000;
    QVERIFY(QFile::remove(m_dir->path() + "/" + ArduinoTool + ".hold"));
    m_page->verifyCodeToDevice();
    QTRY_COMPARE_WITH_TIMEOUT(plain(result()), QString("Success"), WaitBoundMs);
    QCOMPARE(invocations(ArduinoTool).size(), 2);
}

void TestScratchPage::buildFailuresAreReported()
{
    makePage(false);
    // The tool is missing: temp.ino is still written.
    m_page->recvAdruinoUpdateCode("void setup() {}");
    m_page->verifyCodeToDevice();
    QCOMPARE(plain(result()), QString("The system is missing necessary files!"));
    QCOMPARE(m_dir->readFile("temp.ino"), QByteArray("void setup() {}"));
    QCOMPARE(progress()->value(), 0);

    // A tool that cannot start.
    QVERIFY(m_dir->writeFile(ArduinoTool, "not a program"));
    QFile::setPermissions(m_dir->path() + "/" + ArduinoTool, QFile::ReadOwner | QFile::WriteOwner);
    QElapsedTimer clock;
    clock.start();
    m_page->uploadCodeToDevice();
    QCOMPARE(plain(result()), QString("Run error!"));
    QVERIFY2(clock.elapsed() < 10000, "a tool that cannot start blocked the window");
    QCOMPARE(progress()->value(), 10);
    QVERIFY(m_page->waitScreen()->isHidden());

    // temp.ino cannot be written.
    QVERIFY(QFile::remove(m_dir->path() + "/temp.ino"));
    QVERIFY(QDir(m_dir->path()).mkdir("temp.ino"));
    m_page->verifyCodeToDevice();
    QCOMPARE(plain(result()), QString("error temp.ino: it is a folder"));
}

void TestScratchPage::fileThatIsNoRegularFileIsRefusedUnopened_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("kind");
    for (const char* action : { "Verify", "Upload", "Run" }) {
        for (const char* kind : { "pipe", "link to /dev/null" })
            QTest::addRow("%s, %s", action, kind) << QString(action) << QString(kind);
    }
}

// Verify and Upload write temp.ino, a MicroPython run main.py, in the window's thread: a pipe in
// its place would hold the window (and STOP) until something read it, a device would take the
// sketch. Neither is opened: the pane and the log say why at once, and no tool builds or runs.
void TestScratchPage::fileThatIsNoRegularFileIsRefusedUnopened()
{
    QFETCH(QString, action);
    QFETCH(QString, kind);
    makePage();
    m_page->portName = QStringLiteral("ttyScratch9");
    const bool run = action == QLatin1String("Run");
    const QString name = run ? QStringLiteral("main.py") : QStringLiteral("temp.ino");
    const QString file = m_dir->path() + "/" + name;
    m_page->recvAdruinoUpdateCode("void setup() {}\nvoid loop() {}\n");
    QFile::remove(file);
    std::unique_ptr<PipeOpens> pipe;
    QVERIFY(placeNotRegular(kind, file, pipe));
    const QString logLine = file
        + " is not a regular file (a pipe, a device or a socket); it was "
          "not opened";
    const int logged = QString::fromUtf8(m_dir->readFile("data/error.log")).count(logLine);

    if (action == QLatin1String("Verify"))
        m_page->verifyCodeToDevice();
    else if (action == QLatin1String("Upload"))
        m_page->uploadCodeToDevice();
    else
        QVERIFY(!m_page->onRunPython(QStringLiteral("print(1)\n")));

    const QString refusal
        = name + " is not a regular file (a pipe, a device or a socket); it was not opened.";
    QCOMPARE(plain(run ? pythonOutput() : result()), refusal);
    QCOMPARE(QString::fromUtf8(m_dir->readFile("data/error.log")).count(logLine), logged + 1);
    // No tool builds or runs: the board tool only put its module, as it does before every run.
    QCOMPARE(m_page->buildTool()->state(), QProcess::NotRunning);
    QCOMPARE(m_page->boardTool()->state(), QProcess::NotRunning);
    QVERIFY(invocations(ArduinoTool).isEmpty());
    const QList<QStringList> board = invocations(BoardTool);
    QCOMPARE(board.size(), run ? 1 : 0);
    if (run)
        QCOMPARE(board.first().value(3), QString("put"));
    QVERIFY(!m_page->boardTool()->property("status").toBool());
    QCOMPARE(progress()->value(), 0);
    QVERIFY(m_page->waitScreen()->isHidden());
    // Nothing opened what stood there, and it still does.
    const QString touched = notRegularFault(file, pipe.get());
    QVERIFY2(touched.isEmpty(), qPrintable(touched));
}

void TestScratchPage::microPythonRunPutsTheModuleAndStreamsTheOutput()
{
    makePage();
    m_page->portName = QStringLiteral("ttyScratch9");
    setTool(BoardTool, "out", "0\n1 <b>bold</b> \xc3\xa9\n");
    setTool(BoardTool, "err", "Traceback: x");
    deviceSays("MicroPython v1.20.0 on 2023-04-26; ESP32 module with ESP32");
    QVERIFY(m_page->isMicroPythonSeen());
    m_page->recvPythonUpdateCode("print('é')\nif a < b: pass\n");
    m_page->runPython();
    QVERIFY(m_page->boardTool()->property("status").toBool());
    QVERIFY(!m_page->waitScreen()->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(plain(pythonOutput()).endsWith("Execution complete."), 20000);
    QVERIFY(!m_page->boardTool()->property("status").toBool());
    QVERIFY(m_page->waitScreen()->isHidden());

    const QString app = QDir(m_dir->path()).canonicalPath();
    QCOMPARE(invocations(BoardTool),
        QList<QStringList>({ { app, "-p", "/dev/ttyScratch9", "put", m_dir->resPath("scratch/api/kelvary.py") },
            { app, "-p", "/dev/ttyScratch9", "run", m_dir->path() + "/main.py" } }));
    QCOMPARE(m_dir->readFile("main.py"), QString("print('é')\nif a < b: pass\n").toUtf8());
    const QString out = plain(pythonOutput());
    QVERIFY2(out.contains("1 <b>bold</b> é"), qPrintable(out));
    QVERIFY2(out.contains("error:Traceback: x"), qPrintable(out));
    QVERIFY(pythonOutput()->toHtml().contains("1 &lt;b&gt;bold&lt;/b&gt;"));
}

void TestScratchPage::runRequestsFollowTheDeviceMarks()
{
    makePage();
    // No "MicroPython" line yet: refused, nothing started.
    m_page->runPython();
    QCOMPARE(plain(pythonOutput()), QString("Error, device cannot connect!"));
    QVERIFY(m_page->waitScreen()->isHidden());
    QVERIFY(invocations(BoardTool).isEmpty());

    // Other message types and letter case do not count; "Pelmor" wins over "MicroPython".
    emit g_QSerial.sigMessage(3, QStringLiteral("MicroPython"));
    deviceSays("micropython v1.20");
    QVERIFY(!m_page->isMicroPythonSeen());
    deviceSays("Pelmor MicroPython");
    QVERIFY(m_page->isPelmorSeen());
    QVERIFY(!m_page->isMicroPythonSeen());
    deviceSays("MicroPython v1.20");
    QVERIFY(m_page->isMicroPythonSeen());
    pythonOutput()->clear();
    m_page->runPython();
    QVERIFY(plain(pythonOutput()).isEmpty());
    QVERIFY(m_page->waitScreen()->isHidden());
    QVERIFY(invocations(BoardTool).isEmpty());

    // The run without the device check.
    QVERIFY(m_page->onRunPython("print(1)"));
    QTRY_VERIFY_WITH_TIMEOUT(plain(pythonOutput()).endsWith("Execution complete."), 20000);
    QCOMPARE(invocations(BoardTool).size(), 2);
}

void TestScratchPage::boardOnTheSerialLinkGetsThePortForTheRun()
{
    // A board announcing itself on the real link: the run closes the link and hands the tool
    // the port's path.
    SimDevice board;
    QVERIFY(board.start());
    qputenv("ROVANA_EXTRA_PORTS", board.portPath().toUtf8());
    QSerial::timing().settleMs = 0;
    makePage();
    QVERIFY(g_QSerial.open(board.portPath(), 115200));
    m_page->portName = board.portPath();
    board.write("MicroPython v1.20.0 on 2023-04-26; ESP32 module with ESP32\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(m_page->isMicroPythonSeen(), 20000);
    m_page->runPython();
    QVERIFY(!g_QSerial.isOpen());
    QTRY_VERIFY_WITH_TIMEOUT(plain(pythonOutput()).endsWith("Execution complete."), 20000);
    const QList<QStringList> calls = invocations(BoardTool);
    QCOMPARE(calls.size(), 2);
    for (const QStringList& call : calls)
        QCOMPARE(call.mid(1, 2), QStringList({ "-p", board.portPath() }));
    qunsetenv("ROVANA_EXTRA_PORTS");
}

void TestScratchPage::secondRunRequestWhileRunningSaysRunning()
{
    // The stand-in holds the run; the copies end at once.
    makePage();
    setTool(BoardTool, "hold", "run\n");
    deviceSays("MicroPython v1.20");
    m_page->recvPythonUpdateCode("first()");
    m_page->runPython();
    QVERIFY(m_page->boardTool()->property("status").toBool());
    // The run's process records its call once it has started, which a loaded machine may do
    // after the next request's copy.
    QTRY_COMPARE_WITH_TIMEOUT(invocations(BoardTool).size(), 2, WaitBoundMs);

    m_page->recvPythonUpdateCode("second()");
    m_page->runPython();
    QCOMPARE(plain(pythonOutput()), QString("Running!"));
    QVERIFY(m_page->waitScreen()->isHidden());
    QCOMPARE(m_dir->readFile("main.py"), QByteArray("first()"));

    setTool(BoardTool, "release", "");
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->boardTool()->property("status").toBool(), 20000);
    QStringList commands;
    for (const QStringList& call : invocations(BoardTool))
        commands << call.value(3);
    // The module goes to the board again before the refusal.
    QCOMPARE(commands, QStringList({ "put", "run", "put" }));
}

void TestScratchPage::hangingTransferIsEndedAndTheRunFollows()
{
    ScratchWidget::timing().transferMs = 300;
    makePage();
    // The copy hangs past its limit and is killed; the run starts regardless.
    setTool(BoardTool, "hold", "");
    QElapsedTimer clock;
    clock.start();
    QVERIFY(m_page->onRunPython("x = 1"));
    QVERIFY2(clock.elapsed() < 15000, "the transfer was not ended after its limit");
    // Each call is recorded by its process once started: the copy, killed at its limit, may
    // have been killed before on a loaded machine, the run is last.
    QTRY_VERIFY_WITH_TIMEOUT(!invocations(BoardTool).isEmpty()
            && invocations(BoardTool).last().value(3) == QLatin1String("run"),
        WaitBoundMs);
    QVERIFY(invocations(BoardTool).size() <= 2);
    setTool(BoardTool, "release", "");
    QTRY_VERIFY_WITH_TIMEOUT(plain(pythonOutput()).endsWith("Execution complete."), 20000);
}

void TestScratchPage::runFailuresAreReported()
{
    makePage(false);
    m_page->waitScreen()->show();
    QVERIFY(!m_page->onRunPython("x"));
    QCOMPARE(plain(pythonOutput()), QString("The system is missing necessary files!"));

    // The module is there but the tool is not.
    m_dir->writeFile(BoardModule, "# module");
    QVERIFY(!m_page->onRunPython("x"));
    QCOMPARE(plain(pythonOutput()),
        QString("The system is missing necessary files!\nThe system is missing necessary files!"));

    // A tool that cannot start: the transfer fails first.
    pythonOutput()->clear();
    QVERIFY(m_dir->writeFile(BoardTool, "not a program"));
    QVERIFY(!m_page->onRunPython("x"));
    QCOMPARE(plain(pythonOutput()), QString("File transfer failed"));
    QVERIFY(!m_page->boardTool()->property("status").toBool());

    // main.py cannot be written.
    installStandIn(BoardTool);
    QVERIFY(QDir(m_dir->path()).mkdir("main.py"));
    QVERIFY(!m_page->onRunPython("x"));
    QCOMPARE(plain(pythonOutput()), QString("file open error main.py: it is a folder"));
    QVERIFY(!m_page->boardTool()->property("status").toBool());
}

void TestScratchPage::floodOfBoardOutputStaysBounded()
{
    makePage();
    // About 8 MB in short lines, as a board printing in a tight loop would send.
    QByteArray line = QByteArray(40, 'x') + "\n";
    setTool(BoardTool, "out", line.repeated(200000));
    QVERIFY(m_page->onRunPython("while True: print('x' * 40)"));
    QTRY_VERIFY_WITH_TIMEOUT(plain(pythonOutput()).endsWith("Execution complete."), 120000);
    QVERIFY(pythonOutput()->document()->blockCount() <= 20000);
}

void TestScratchPage::switchToDeviceChoosesThePageByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("page"); // "" when nothing changes
    QTest::addColumn<int>("index");
    QTest::newRow("Arduino") << "Arduino" << "scratch-arduino" << 0;
    QTest::newRow("lower case") << "arduino" << "scratch-arduino" << 0;
    QTest::newRow("Rovana") << "Rovana" << "scratch-rovana" << 1;
    QTest::newRow("ROVANA board") << "the ROVANA board" << "scratch-rovana" << 1;
    QTest::newRow("both names") << "Rovana or Arduino" << "scratch-arduino" << 0;
    QTest::newRow("neither") << "Pelmor" << "" << 1;
}

void TestScratchPage::switchToDeviceChoosesThePageByName()
{
    QFETCH(QString, name);
    QFETCH(QString, page);
    QFETCH(int, index);
    makePage();
    m_page->switchToDevice("Rovana");
    QTRY_VERIFY_WITH_TIMEOUT(m_page->waitScreen()->isHidden(), 20000);
    result()->setPlainText("old result");
    pythonOutput()->setPlainText("old output");
    m_page->switchToDevice(name);
    QVERIFY(plain(result()).isEmpty());
    QVERIFY(plain(pythonOutput()).isEmpty());
    QCOMPARE(m_page->form()->stackedWidgetCode->currentIndex(), index);
    QCOMPARE(m_page->waitScreen()->isHidden(), page.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(m_page->form()->webEngineView->url(),
        QUrl::fromLocalFile(m_dir->path() + "/res/scratch/"
            + (page.isEmpty() ? QString("scratch-rovana") : page) + "/index.html"),
        20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_page->waitScreen()->isHidden(), 20000);
}

void TestScratchPage::errorMessageFromThePage()
{
    makePage();
    ModalAnswerer answerer;
    bool plainText = false;
    answerer.setInspector([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w))
            plainText = box->textFormat() == Qt::PlainText;
    });
    answerer.clickStandardButton(QMessageBox::Ok);
    m_page->sendErrorMessage("The blocks <b>cannot</b> be turned into code");
    QVERIFY(answerer.allAnswered());
    QCOMPARE(answerer.last().className, QString("QMessageBox"));
    QCOMPARE(answerer.last().title, QString("error"));
    QCOMPARE(answerer.last().text, QString("The blocks <b>cannot</b> be turned into code"));
    QCOMPARE(answerer.last().buttons, QStringList({ "OK" }));
    QVERIFY2(plainText, "the page's text was laid out as markup");
}

void TestScratchPage::jogPanelJoinsTheSideColumnWhileShown()
{
    makePage();
    QHBoxLayout* side = m_page->form()->xmlControlLayout;
    m_host->show();
    QCOMPARE(side->count(), 0);
    XmlPanel panel;
    m_page->setXmlPanel(&panel);
    m_page->hide();
    m_page->show();
    QCOMPARE(side->count(), 1);
    QCOMPARE(panel.parentWidget(), m_page->form()->XmlControl);
    m_page->hide();
    QCOMPARE(side->count(), 0);
    m_page->show();
    QCOMPARE(side->count(), 1);

    // The waiting screen covers this page only: it leaves with the page.
    setTool(ArduinoTool, "hold", "");
    m_page->verifyCodeToDevice();
    QVERIFY(m_page->waitScreen()->isVisible());
    QCOMPARE(m_page->waitScreen()->geometry(), m_page->rect());
    m_page->hide();
    QVERIFY(!m_page->waitScreen()->isVisible());
    setTool(ArduinoTool, "release", "");
    QTRY_COMPARE_WITH_TIMEOUT(progress()->value(), 100, 20000);
}

// The pages reach the page only through the bridge: the calls their scripts make, nothing of
// the widget, and no MicroPython run that skips the device check.
void TestScratchPage::channelPublishesOnlyWhatThePagesUse()
{
    makePage();
    m_host->show();
    QVERIFY(m_page->webChannel());
    QObject* content = m_page->webChannel()->registeredObjects().value("content");
    QVERIFY(content);
    QVERIFY2(!content->isWidgetType(), "the channel object is a widget");
    const QMetaObject* meta = content->metaObject();
    QStringList members;
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i)
        members << QString::fromLatin1(meta->method(i).methodSignature());
    members.sort();
    QCOMPARE(members,
        QStringList({ "recvAdruinoUpdateCode(QString)", "recvPythonUpdateCode(QString)",
            "runPython()", "sendErrorMessage(QString)", "switchToDevice(QString)",
            "uploadCodeToDevice()", "verifyCodeToDevice()" }));
    QCOMPARE(meta->propertyCount(), QObject::staticMetaObject.propertyCount());
    for (const char* pageMember : { "close()", "hide()", "setStyleSheet(QString)",
             "onRunPython(QString)", "onBtnPythonClicked()" })
        QCOMPARE(meta->indexOfMethod(pageMember), -1);

    // A call through the bridge reaches the page.
    QVERIFY(QMetaObject::invokeMethod(
        content, "recvPythonUpdateCode", Q_ARG(QString, QStringLiteral("print(1)"))));
    QCOMPARE(plain(m_page->form()->textBrowserPythonSrc), QString("print(1)"));
}

void TestScratchPage::blockPageTalksOverTheChannelAndSavesProjects()
{
    // The shipped pages with the blockly build beside them.
    QVERIFY(copyTree(TempAppDir::shippedResDir() + "/scratch", m_dir->resPath("scratch")));
    QVERIFY(QFile::link(QStringLiteral(ROVANA_BUILD_APP_DIR "/res/vendor"), m_dir->resPath("vendor")));
    for (const char* tool : { ArduinoTool, BoardTool })
        installStandIn(QLatin1String(tool));
    m_host.reset(new QWidget());
    m_host->resize(1200, 700);
    m_page = new ScratchWidget(m_host.get());
    m_host->show();
    QTextBrowser* code = m_page->form()->textBrowserCode;
    // The page connects and sends the sketch of its program block.
    QTRY_VERIFY_WITH_TIMEOUT(plain(code) == "void setup() {\n}\n\nvoid loop() {\n}\n", 60000);
    QTRY_VERIFY_WITH_TIMEOUT(m_page->waitScreen()->isHidden(), 20000);

    QWebEnginePage* web = m_page->form()->webEngineView->page();
    auto runJs = [web](const QString& script) {
        auto done = std::make_shared<bool>(false);
        web->runJavaScript(script, [done](const QVariant&) { *done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(*done, 20000);
    };
    // Blocks into the program block: the code pane follows, and Verify builds that code.
    runJs("rovanaScratch.load({blocks: {languageVersion: 0, blocks: [{type: 'arduino_program', "
          "inputs: {SETUP: {block: {type: 'arm_home'}}}}]}})");
    QTRY_VERIFY_WITH_TIMEOUT(plain(code).contains("armSend(\"$h\");"), 20000);
    // Hidden and shown again, the page keeps its workspace: no reload.
    runJs("window.marker = 7");
    QSignalSpy started(m_page->form()->webEngineView, &QWebEngineView::loadStarted);
    m_page->hide();
    m_page->show();
    {
        auto marker = std::make_shared<QVariant>();
        web->runJavaScript("window.marker", [marker](const QVariant& v) { *marker = v; });
        QTRY_COMPARE_WITH_TIMEOUT(marker->toInt(), 7, 20000);
    }
    QCOMPARE(started.count(), 0);
    QVERIFY(m_page->waitScreen()->isHidden());
    runJs("document.getElementById('btnVerify').click()");
    QTRY_COMPARE_WITH_TIMEOUT(progress()->value(), 100, 20000);
    QVERIFY(m_dir->readFile("temp.ino").contains("armSend(\"$h\");"));
    QCOMPARE(invocations(ArduinoTool).value(0).value(7), QString("--verify"));

    // A project that cannot be opened whole leaves the workspace, and the sketch it made, as
    // they were, and says why.
    {
        const QString sketch = plain(code);
        const QString unknown = "JSON.stringify({format: 'rovana-scratch', version: 1, target: "
                                "'arduino', workspace: {blocks: {languageVersion: 0, blocks: "
                                "[{type: 'no_such_block'}]}}})";
        const QList<QPair<QString, QString>> files = {
            { "[" + unknown + "], 'odd.sb3'", "The project holds blocks this page does not know." },
            { "[new Uint8Array(16 * 1024 * 1024 + 1)], 'big.sb3'",
                "This file is larger than 16 MB, the most a project may be; it was not opened." },
            { "[new Uint8Array([0, 255, 1, 128])], 'noise.sb3'",
                "This file is no Scratch project of this program." },
        };
        for (const auto& file : files) {
            ModalAnswerer answerer;
            answerer.accept();
            runJs("rovanaScratch.openProject(new File(" + file.first + "))");
            QVERIFY(answerer.waitUntilAnswered(20000));
            QCOMPARE(answerer.last().text, file.second);
            auto shown = std::make_shared<QVariant>();
            web->runJavaScript("rovanaScratch.code()", [shown](const QVariant& v) { *shown = v; });
            QTRY_VERIFY_WITH_TIMEOUT(shown->isValid(), 20000);
            QVERIFY2(shown->toString().contains("armSend(\"$h\");"), qPrintable(shown->toString()));
            QCOMPARE(plain(code), sketch);
        }
    }

    // Save project: the dialog cancelled saves nothing and says nothing.
    {
        ModalAnswerer answerer;
        answerer.reject();
        result()->setPlainText("kept");
        runJs("rovanaScratch.saveProject()");
        QVERIFY(answerer.waitUntilAnswered(20000));
        QCOMPARE(answerer.last().className, QString("QFileDialog"));
        QCOMPARE(plain(result()), QString("kept"));
    }
    // Answered: the project lands in the chosen file.
    const QString target = m_dir->dataPath("arm.sb3");
    {
        ModalAnswerer answerer;
        answerer.chooseFile(target);
        runJs("rovanaScratch.saveProject()");
        QVERIFY(answerer.waitUntilAnswered(20000));
        QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join("; ")));
    }
    QTRY_COMPARE_WITH_TIMEOUT(plain(result()), QString("Finish save"), 20000);
    const QByteArray saved = m_dir->readFile("data/arm.sb3");
    QVERIFY2(saved.contains("\"format\": \"rovana-scratch\"") && saved.contains("arm_home"), saved);
    QVERIFY(!QFileInfo::exists(m_dir->dataPath("project.sb3")));
    // A file that cannot be written is no save.
    {
        ModalAnswerer answerer;
        answerer.chooseFile(QStringLiteral("/proc/arm.sb3"));
        runJs("rovanaScratch.saveProject()");
        QVERIFY(answerer.waitUntilAnswered(20000));
    }
    QTRY_VERIFY_WITH_TIMEOUT(plain(result()).startsWith("Save failed: "), 20000);

    // The MicroPython page, chosen in the page: its program reaches the MicroPython pane, and
    // Run is refused while no board has said "MicroPython".
    runJs("document.getElementById('device').value = 'Rovana';"
          "document.getElementById('device').dispatchEvent(new Event('change'))");
    QTRY_COMPARE_WITH_TIMEOUT(m_page->form()->stackedWidgetCode->currentIndex(), 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_page->waitScreen()->isHidden(), 60000);
    runJs("rovanaScratch.load({blocks: {languageVersion: 0, blocks: [{type: 'rovana_program', "
          "inputs: {DO: {block: {type: 'arm_home'}}}}]}})");
    QTRY_COMPARE_WITH_TIMEOUT(plain(m_page->form()->textBrowserPythonSrc),
        QString("from kelvary import Kelvary\n\narm = Kelvary()\n\narm.home()\n"), 20000);
    runJs("document.getElementById('btnRun').click()");
    QTRY_COMPARE_WITH_TIMEOUT(plain(pythonOutput()), QString("Error, device cannot connect!"), 20000);
}

QTEST_MAIN(TestScratchPage)
#include "tst_scratchpage.moc"
