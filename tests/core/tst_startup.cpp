// The start-up, shut-down and restart road, run in a child process of this test (the road
// builds and destroys its own application object), against a temporary app folder.
#include "core/crashhandler.h"
#include "core/launcher.h"
#include "core/startup.h"
#include "tests/support/tempappdir.h"

#include "core/applanguage.h"
#include "core/apppaths.h"
#include "core/qserial.h"
#include "core/xmessagebox.h"
#include "core/xsysconfig.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/startdialog.h"
#include "scripting/scratchwidget.h"
#include "tests/support/fulldisk.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simdevice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeNote(const QString& dir, const QString& name, const QString& text)
{
    QFile file(dir + "/" + name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(text.toUtf8() + "\n");
}

// Runs one scenario inside the child process; its results go to files in the app folder.
int runChild(const QString& scenario, const QString& dir)
{
    setAppDirOverride(dir);
    setDetachedStarter([dir](const QString& program, const QStringList& args) {
        writeNote(dir, "restart.txt", program + "|" + args.join(' '));
        return true;
    });

    if (scenario == "crash" || scenario == "terminate") {
        if (::chdir(dir.toLocal8Bit().constData()) != 0)
            return 90;
        installCrashHandler();
        if (scenario == "crash") {
            volatile int* nowhere = nullptr;
            *nowhere = 1;
        }
        throw std::runtime_error("nobody catches this");
    }

    setStartupHook([scenario, dir] {
        if (scenario.startsWith("exit")) {
            const int code = scenario.mid(4).toInt();
            // Repeats, in case a dialog's own loop ran before the main loop started.
            auto* timer = new QTimer(qApp);
            QObject::connect(timer, &QTimer::timeout, [code] { QApplication::exit(code); });
            timer->start(300);
        } else if (scenario.startsWith("welcome-")) {
            // Presses a button of the welcome dialog once it shows, then ends the main loop.
            const QString button = scenario == "welcome-close" ? "btnClose" : "btnStart";
            auto* timer = new QTimer(qApp);
            QObject::connect(timer, &QTimer::timeout, [button, dir] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (top->isVisible() && QByteArray(top->metaObject()->className()) == "StartDialog") {
                        writeNote(dir, "dialog.txt", "StartDialog");
                        if (auto* b = top->findChild<QAbstractButton*>(button))
                            b->click();
                        return;
                    }
                }
                if (QFile::exists(dir + "/dialog.txt"))
                    QApplication::exit(0);
            });
            timer->start(100);
            QTimer::singleShot(20000, [] { ::_exit(92); });
        } else if (scenario == "restart-window" || scenario == "restart-welcome") {
            // Asks for a restart from the main window or the welcome dialog once it shows,
            // answers the box that comes, and notes whether the window is still up afterwards:
            // a restart would have ended the main loop by then.
            const bool fromWindow = scenario == "restart-window";
            auto* state = new int(0); // 0 waiting for the window, 1 asked, 2 box answered
            auto* answer = new QTimer(qApp);
            QObject::connect(answer, &QTimer::timeout, [dir, state] {
                auto* box = qobject_cast<XMessageBox*>(QApplication::activeModalWidget());
                auto* text = box ? box->findChild<QLabel*>("labelText") : nullptr;
                if (!text)
                    return;
                writeNote(dir, "dialog.txt", text->text());
                // The start's own boxes (no device found) come and go as they do.
                if (text->text().startsWith("The settings could not be saved"))
                    *state = 2;
                box->findChild<QAbstractButton*>("btnClose")->click();
            });
            answer->start(20);
            auto* ask = new QTimer(qApp);
            QObject::connect(ask, &QTimer::timeout, [dir, state, fromWindow] {
                QWidget* shown = nullptr;
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    const bool wanted = fromWindow ? qobject_cast<MainWindow*>(top) != nullptr
                                                   : qobject_cast<StartDialog*>(top) != nullptr;
                    if (wanted && top->isVisible())
                        shown = top;
                }
                if (*state == 0 && shown) {
                    *state = 1;
                    QTimer::singleShot(0, shown, [shown, fromWindow] {
                        if (fromWindow)
                            static_cast<MainWindow*>(shown)->ResetWindow();
                        else
                            static_cast<StartDialog*>(shown)->ResetWindow();
                    });
                } else if (*state == 2) {
                    // Well past the restart's 100 ms.
                    *state = 3;
                    QTimer::singleShot(500, [dir, fromWindow] {
                        bool up = false;
                        for (QWidget* top : QApplication::topLevelWidgets()) {
                            const bool wanted = fromWindow
                                ? qobject_cast<MainWindow*>(top) != nullptr
                                : qobject_cast<StartDialog*>(top) != nullptr;
                            if (wanted && top->isVisible()) {
                                up = true;
                                writeNote(dir, "up.txt", "up");
                                top->close();
                            }
                        }
                        if (!up)
                            writeNote(dir, "up.txt", "gone");
                        if (fromWindow)
                            QApplication::exit(0);
                    });
                }
            });
            ask->start(100);
            QTimer::singleShot(30000, [] { ::_exit(94); });
        } else if (scenario.startsWith("refuse-")) {
            // Once the window shows, the settings file cannot be written (a folder stands in its
            // place); the title bar's language or model is changed and the restart answered
            // Yes, the refused save's box closed. Then the file is put back, writable, and the
            // program ends normally.
            const bool language = scenario == "refuse-language";
            auto* poll = new QTimer(qApp);
            QObject::connect(poll, &QTimer::timeout, [poll, dir, language] {
                MainWindow* window = nullptr;
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (qobject_cast<MainWindow*>(top) && top->isVisible())
                        window = static_cast<MainWindow*>(top);
                }
                if (!window || QApplication::activeModalWidget())
                    return;
                poll->stop();
                const QString file = dir + "/res/config.xml";
                if (!QFile::rename(file, file + ".aside") || !QDir().mkdir(file)) {
                    writeNote(dir, "dialog.txt", "the settings file could not be set aside");
                    QApplication::exit(95);
                    return;
                }
                ModalAnswerer answerer;
                if (language)
                    answerer.chooseMenuItem(g_AppLanguage.name(4));
                answerer.clickButton("btnYes").clickButton("btnClose");
                if (language)
                    window->onBtnTitleLang();
                else
                    window->findChild<QComboBox*>("comboBox")->setCurrentText("ZK7/Q6");
                for (const ModalAnswerer::Seen& seen : answerer.seen())
                    writeNote(dir, "dialog.txt", seen.text);
                for (const ModalAnswerer::Seen& seen : answerer.unexpected())
                    writeNote(dir, "dialog.txt", "unexpected: " + seen.text);
                if (!QDir().rmdir(file) || !QFile::rename(file + ".aside", file)) {
                    QApplication::exit(96);
                    return;
                }
                // What a connection would change: the exit save writes it beside the rest.
                g_SysConfig.setSerialPort("/dev/ttyEXITSAVE");
                // Well past the restart's 100 ms, had one been started.
                QTimer::singleShot(500, [] { QApplication::exit(0); });
            });
            poll->start(50);
            QTimer::singleShot(30000, [] { ::_exit(97); });
        } else if (scenario == "display") {
            // Says when the window shows with the device's port open; the test then takes the
            // display away.
            auto* timer = new QTimer(qApp);
            QObject::connect(timer, &QTimer::timeout, [timer, dir] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (qobject_cast<MainWindow*>(top) && top->isVisible() && g_QSerial.isOpen()) {
                        writeNote(dir, "connected.txt", "connected");
                        timer->stop();
                    }
                }
            });
            timer->start(50);
            QTimer::singleShot(60000, [] { ::_exit(93); });
        } else if (scenario == "damaged") {
            auto* timer = new QTimer(qApp);
            QObject::connect(timer, &QTimer::timeout, [dir] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                writeNote(dir, "dialog.txt", box->windowTitle() + "|" + box->text());
                box->button(QMessageBox::Ok)->click();
            });
            timer->start(20);
            QTimer::singleShot(10000, [] { ::_exit(91); });
        }
    });
    char name[] = "rovana-studio";
    char* args[] = { name, nullptr };
    return rovanaMain(1, args);
}

}

class TestStartup : public QObject
{
    Q_OBJECT

private:
    struct Run {
        int exitCode = -1; // also when the child did not start, or hung and was ended
        QProcess::ExitStatus status = QProcess::NormalExit;
        QByteArray errors; // what the child wrote to its standard error
        QString notStarted; // why the child did not start
    };

    // A scenario in a child process, in the app folder. A child that hangs (blocked on a file,
    // say) is ended after the bound, and the run fails; so does a child that did not start.
    static Run runScenario(const QString& scenario, const QString& dir,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setWorkingDirectory(dir);
        child.start(QCoreApplication::applicationFilePath(), { "--child", scenario, dir });
        return finish(child, 60000);
    }

    static Run finish(QProcess& child, int boundMs)
    {
        Run run;
        const bool ended = child.waitForFinished(boundMs);
        if (!ended && child.error() == QProcess::FailedToStart) {
            run.notStarted = child.errorString();
            qWarning("the program did not start: %s", qPrintable(run.notStarted));
            return run;
        }
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        run.errors = child.readAllStandardError();
        std::fputs(run.errors.constData(), stderr);
        if (!ended) {
            qWarning("the program still ran after %d ms; it was ended", boundMs);
            return run;
        }
        run.exitCode = child.exitCode();
        run.status = child.exitStatus();
        return run;
    }

    static bool isFifo(const QString& path)
    {
        struct stat info;
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    }

    static QStringList logTexts(const TempAppDir& app)
    {
        QStringList texts;
        const QStringList lines = QString::fromUtf8(app.readFile("data/error.log")).split('\n');
        for (const QString& line : lines) {
            if (line.size() >= 24 && line[4] == '-' && line[13] == ':')
                texts << line.mid(24);
        }
        return texts;
    }

    static void writeQuietSettings(const TempAppDir& app, const QString& language = "1")
    {
        QVERIFY(app.replaceInFile("res/config.xml",
                                  { { "<showStart>0</showStart>", "<showStart>1</showStart>" },
                                    { "<showHelp>0</showHelp>", "<showHelp>1</showHelp>" },
                                    { "<language>1</language>",
                                      "<language>" + language + "</language>" } }));
    }

private slots:
    // A child that cannot start (its program not where the test looks) fails the row with the
    // reason, never as a program that ran past its bound.
    void childThatDoesNotStartIsSaidNotToStart()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess child;
        child.start(dir.filePath("rovana-studio"), QStringList());
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression("^the program did not start: .*No such file or directory$"));
        const Run run = finish(child, 60000);
        QCOMPARE(run.exitCode, -1);
        QVERIFY2(run.notStarted.contains("No such file or directory"), qPrintable(run.notStarted));
    }

    void normalRunLogsEveryStepAndSaves()
    {
        TempAppDir app(TempAppDir::ShippedResources);
        writeQuietSettings(app);
        const Run run = runScenario("exit0", app.path());
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(logTexts(app), QStringList({ "App Start", "App languange", "App languange file", "",
                                              "App font", "App config", "App new window", "App show",
                                              "App Serial Initial", "App close" }));
        QVERIFY(!QFile::exists(app.path() + "/restart.txt"));
        // The save rewrote the file in its own form.
        QVERIFY(app.readFile("res/config.xml").contains("<speed>1.0000</speed>"));
    }

    // The exit save on a full filesystem: the settings file stays as it was, the terminal is
    // told, and the next start starts with it.
    void exitSaveOnAFullDiskKeepsTheSettings()
    {
        TempAppDir app(TempAppDir::ShippedResources);
        writeQuietSettings(app);
        const QByteArray old = app.readFile("res/config.xml");
        QVERIFY(QFile::remove(app.resPath("config.xml")));
        FullDisk disk(app.path() + "/res", { "config.xml" });
        if (!disk.isValid())
            QSKIP(qPrintable(disk.errorString()));
        QVERIFY(app.writeFile("res/config.xml", old));
        QVERIFY(disk.fill());

        for (int start = 0; start < 2; ++start) {
            const Run run = runScenario("exit0", app.path());
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(logTexts(app).last(), QString("App close"));
            QVERIFY2(
                run.errors.contains("rovana-studio: the settings were not saved: config save "
                                    "failed: "
                    + QFile::encodeName(app.resPath("config.xml")) + ": No space left on device\n"),
                run.errors.constData());
            QCOMPARE(app.readFile("res/config.xml"), old);
            QCOMPARE(disk.madeHere(), QStringList { "config.xml" });
        }
    }

    // A restart saves the settings first, so that the new instance reads the change; when
    // that save fails the program stays up and says why, never restarting into the old ones.
    void restartWithUnsavedSettingsStaysUp_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("main window's restart") << "restart-window";
        QTest::newRow("welcome dialog's restart") << "restart-welcome";
    }

    void restartWithUnsavedSettingsStaysUp()
    {
        QFETCH(QString, scenario);
        TempAppDir app(TempAppDir::ShippedResources);
        writeQuietSettings(app);
        if (scenario == "restart-welcome")
            QVERIFY(app.replaceInFile(
                "res/config.xml", { { "<showStart>1</showStart>", "<showStart>0</showStart>" } }));
        const QByteArray old = app.readFile("res/config.xml");
        QVERIFY(QFile::remove(app.resPath("config.xml")));
        FullDisk disk(app.path() + "/res", { "config.xml" });
        if (!disk.isValid())
            QSKIP(qPrintable(disk.errorString()));
        QVERIFY(app.writeFile("res/config.xml", old));
        QVERIFY(disk.fill());

        const Run run = runScenario(scenario, app.path());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(!QFile::exists(app.path() + "/restart.txt"),
            "the program restarted with the settings it could not save");
        QCOMPARE(app.readFile("up.txt"), QByteArray("up\n"));
        QVERIFY2(app.readFile("dialog.txt")
                     .contains("The settings could not be saved; the settings file keeps what "
                               "it held before.\nconfig save failed: "),
            app.readFile("dialog.txt").constData());
        QVERIFY2(run.errors.contains(
                     "rovana-studio: the settings were not saved: config save failed: "
                     + QFile::encodeName(app.resPath("config.xml")) + ": No space left on device\n"),
            run.errors.constData());
        QCOMPARE(app.readFile("res/config.xml"), old);
    }

    // A language or model change whose save before the restart was refused, then a normal
    // exit with the settings file writable again: the exit save writes the language and the
    // family the program ran with, so the next start comes up as this one did.
    void refusedChangeIsNotWrittenAtExit_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("title bar language") << "refuse-language";
        QTest::newRow("title bar model") << "refuse-model";
    }

    void refusedChangeIsNotWrittenAtExit()
    {
        QFETCH(QString, scenario);
        TempAppDir app(TempAppDir::ShippedResources);
        // No start dialog; the guide shows, so the start scans for no device.
        QVERIFY(app.replaceInFile(
            "res/config.xml", { { "<showStart>0</showStart>", "<showStart>1</showStart>" } }));
        const Run run = runScenario(scenario, app.path());
        const QString said = QString::fromUtf8(app.readFile("dialog.txt"));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(said.contains("The settings could not be saved; the settings file keeps what it "
                               "held before."),
            qPrintable(said));
        QVERIFY2(!said.contains("unexpected: "), qPrintable(said));
        QVERIFY2(!QFile::exists(app.path() + "/restart.txt"),
            "the program restarted with the settings it could not save");
        QCOMPARE(logTexts(app).last(), QString("App close"));
        const QByteArray saved = app.readFile("res/config.xml");
        // The exit save rewrote the file, with the running language and family.
        QVERIFY2(saved.contains("<port>/dev/ttyEXITSAVE</port>"), saved.constData());
        QVERIFY2(saved.contains("<language>1</language>"), saved.constData());
        QVERIFY2(saved.contains("<kelvraarc>6</kelvraarc>"), saved.constData());
    }

    void otherExitCodeIsPassedOn()
    {
        TempAppDir app(TempAppDir::ShippedResources);
        writeQuietSettings(app);
        const Run run = runScenario("exit3", app.path());
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(logTexts(app).last(), QString("App close"));
    }

    void restartStartsTheSameProgramWithoutArguments()
    {
        TempAppDir app(TempAppDir::ShippedResources);
        writeQuietSettings(app);
        const Run run = runScenario("exit2020", app.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(logTexts(app).last(), QString("App Shutdown"));
        const QString restart = QString::fromUtf8(app.readFile("restart.txt")).trimmed();
        QCOMPARE(restart, QCoreApplication::applicationFilePath() + "|");
    }

    void koreanCatalogueIsInstalled()
    {
        TempAppDir app(TempAppDir::ShippedResources);
        writeQuietSettings(app, "3");
        QCOMPARE(runScenario("exit0", app.path()).exitCode, 0);
        const QStringList texts = logTexts(app);
        QCOMPARE(texts.value(3), QString(":/res/translator/tool_ko.qm"));
        QVERIFY(!texts.contains("load zh.qm error;"));
        QVERIFY(!texts.contains("installTranslator error"));
    }

    void modbusServerStartsOnlyWhenTheSettingsAskForIt_data()
    {
        QTest::addColumn<QByteArray>("modbus");
        QTest::addColumn<QString>("expected"); // the server's line in the log; empty: none
        // Refused values make the server name what it was handed, without listening anywhere.
        QTest::newRow("off") << QByteArray("<use>0</use><ip>bad host</ip><port>8502</port>") << "";
        QTest::newRow("virtual robot, address as written")
            << QByteArray("<use>1</use><ip>bad host</ip><port>8502</port>")
            << "modbus: listen address \"bad host\" refused, server not started";
        QTest::newRow("beside the device, port as a number")
            << QByteArray("<use>2</use><ip>127.0.0.1</ip><port>70000</port>")
            << "modbus: port 70000 refused, server not started";
    }

    void modbusServerStartsOnlyWhenTheSettingsAskForIt()
    {
        QFETCH(QByteArray, modbus);
        QFETCH(QString, expected);
        TempAppDir app(TempAppDir::ShippedResources);
        writeQuietSettings(app);
        QByteArray config = app.readFile("res/config.xml");
        const int from = config.indexOf("<modbus>") + 8;
        const int to = config.indexOf("<id>", from);
        QVERIFY(from > 8 && to > from);
        config.replace(from, to - from, modbus);
        QVERIFY(app.writeFile("res/config.xml", config));
        QCOMPARE(runScenario("exit0", app.path()).exitCode, 0);
        const QStringList texts = logTexts(app);
        QStringList serverLines;
        for (const QString& text : texts) {
            if (text.startsWith("modbus:"))
                serverLines << text;
        }
        QCOMPARE(serverLines, expected.isEmpty() ? QStringList() : QStringList({ expected }));
        if (!expected.isEmpty())
            QVERIFY(texts.indexOf("App Serial Initial") < texts.indexOf(expected));
        QCOMPARE(texts.last(), QString("App close"));
    }

    // A refused start ends with its own status, so that run.sh and a launcher see it fail; the
    // box keeps its sentence and adds which file and what is wrong with it, then what helps.
    void damagedSettingsEndTheProgramUntouched_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file
        QTest::addColumn<QString>("pipe"); // "": none; else where config.xml is a named pipe
        QTest::addColumn<QString>("fault"); // the box's detail; "<cfg>" stands for the file
        QTest::addColumn<QString>("help"); // what the box says helps
        // What the build does (cmake/CopyAppFiles.cmake, tried below): it puts the shipped file
        // back where none is, and leaves whatever stands at the path.
        const QString runAgain = "Run ./run.sh again: it puts the shipped settings file back "
                                 "where it is missing.";
        const QString moveAside = "To start with the shipped settings, move it aside (rename it, "
                                  "for example) and run ./run.sh again: it puts the shipped "
                                  "settings file in its place. The program deletes nothing of "
                                  "yours.";
        QFile shipped(TempAppDir::shippedResDir() + "/config.xml");
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QByteArray firstLines;
        for (int line = 0; line < 26; ++line)
            firstLines += shipped.readLine();

        QTest::newRow("missing") << QByteArray() << "" << "<cfg> does not exist." << runAgain;
        QTest::newRow("empty") << QByteArray("") << "" << "<cfg> is empty." << moveAside;
        QTest::newRow("cut inside an element")
            << QByteArray("<config>\n<Serial><port>/dev/ttyUSB0</po") << ""
            << "<cfg> ends early, at line 2: what opens at line 2 is not closed, as in a file cut "
               "short."
            << moveAside;
        QTest::newRow("the shipped file cut after line 26 of 45")
            << firstLines << ""
            << "<cfg> ends early, at line 26: what opens at line 2 is not closed, as in a file cut "
               "short."
            << moveAside;
        QTest::newRow("a bad tag mid-file")
            << QByteArray("<config>\n  <Serial>\n    <1port/>\n  </Serial>\n</config>\n") << ""
            << "<cfg> is not well-formed XML: the reader stopped at line 3." << moveAside;
        QTest::newRow("binary") << QByteArray("\177ELF\x02\x01\x00\x00\xff\xfe", 10) << ""
                                << "<cfg> is not well-formed XML: the reader stopped at line 1."
                                << moveAside;
        QTest::newRow("not xml") << QByteArray("[Serial]\nport=COM3\n") << ""
                                 << "<cfg> is not well-formed XML: the reader stopped at line 1."
                                 << moveAside;
        QTest::newRow("declaration only") << QByteArray("<?xml version=\"1.0\"?>\n") << ""
                                          << "<cfg> holds no XML element." << moveAside;
        QTest::newRow("folder") << QByteArray() << "" << "<cfg> is a folder, not a file."
                                << moveAside;
        // Opening a pipe for reading waits for a writer that never comes.
        QTest::newRow("named pipe") << QByteArray() << "res/config.xml"
                                    << "<cfg> is not a regular file (a pipe, a device or a "
                                       "socket); it was not opened."
                                    << moveAside;
        QTest::newRow("link to a named pipe") << QByteArray() << "res/pipe"
                                              << "<cfg> is not a regular file (a pipe, a device "
                                                 "or a socket); it was not opened."
                                              << moveAside;
    }

    void damagedSettingsEndTheProgramUntouched()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, pipe);
        QFETCH(QString, fault);
        QFETCH(QString, help);
        TempAppDir app;
        const bool folder = QByteArray(QTest::currentDataTag()) == "folder";
        if (!content.isNull())
            QVERIFY(app.writeFile("res/config.xml", content));
        if (folder)
            QVERIFY(QDir(app.path()).mkpath("res/config.xml"));
        if (!pipe.isEmpty()) {
            QCOMPARE(::mkfifo(QFile::encodeName(app.path() + "/" + pipe).constData(), 0644), 0);
            if (pipe != "res/config.xml")
                QVERIFY(QFile::link(app.path() + "/" + pipe, app.resPath("config.xml")));
        }
        const Run run = runScenario("damaged", app.path());
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, RefusedStartExitCode);
        const QString shown = QString::fromUtf8(app.readFile("dialog.txt")).trimmed();
        const QString expected = "Error|The software file is damaged, please reinstall the "
                                 "software\n\n"
            + QString(fault).replace("<cfg>", app.resPath("config.xml")) + "\n\n" + help;
        QCOMPARE(shown, expected);
        if (!pipe.isEmpty())
            QVERIFY(isFifo(app.resPath("config.xml")));
        else if (folder)
            QVERIFY(QDir(app.resPath("config.xml")).isEmpty());
        else if (content.isNull())
            QVERIFY(!QFile::exists(app.resPath("config.xml")));
        else
            QCOMPARE(app.readFile("res/config.xml"), content);
        const QStringList texts = logTexts(app);
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[0], QString("App Start"));
        QVERIFY2(texts[1].contains("config.xml"), qPrintable("last line: " + texts[1]));
    }

    // The program's other files of the app folder, read on the way to the window: a named pipe
    // in place of one is refused unopened, as a damaged file is (a log line, and the start goes
    // on without what the file holds).
    void ownFilesThatAreNamedPipesAreRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("machine list") << "config_m.xml";
        QTest::newRow("machine's base file") << "Kelvary/Base.xml";
        QTest::newRow("machine's drawing file") << "Kelvary/Cartesian.xml";
        QTest::newRow("machine's jog panel file") << "Kelvary/Angle.xml";
        QTest::newRow("Python page's list") << "pythonui/code.xml";
    }

    void ownFilesThatAreNamedPipesAreRefused()
    {
        QFETCH(QString, file);
        TempAppDir app(TempAppDir::ShippedResources);
        writeQuietSettings(app);
        QVERIFY(QFile::remove(app.resPath(file)));
        QCOMPARE(::mkfifo(QFile::encodeName(app.resPath(file)).constData(), 0644), 0);
        const Run run = runScenario("exit0", app.path());
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        const QStringList texts = logTexts(app);
        QCOMPARE(texts.last(), QString("App close"));
        const QString refusal = app.resPath(file) + " is not a regular file";
        QVERIFY2(std::any_of(texts.begin(), texts.end(),
                     [&](const QString& text) { return text.startsWith(refusal); }),
            qPrintable("the log does not say that " + file + " was refused"));
        QVERIFY(isFifo(app.resPath(file)));
    }

    // Files that the start opens besides the program's XML files: the log and the Scratch page's
    // sketch. What is not a regular file is refused unopened (a named pipe would hold the start
    // for good, a device would be read without end), a sketch above the page's limit is not read;
    // the start goes on to its window and says why.
    void startFilesThatAreNoFilesDoNotHoldTheStart_data()
    {
        QTest::addColumn<QString>("file");
        // "fifo", "link to fifo", "folder", "large", or a link's target
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("said"); // the words after the file's path
        const QString notAFile = " is not a regular file (a pipe, a device or a socket); it was "
                                 "not opened";
        QTest::newRow("log as a named pipe") << "data/error.log" << "fifo" << notAFile;
        QTest::newRow("log as a link to a named pipe")
            << "data/error.log" << "link to fifo" << notAFile;
        QTest::newRow("log as a link to a device") << "data/error.log" << "/dev/null" << notAFile;
        QTest::newRow("log as a folder") << "data/error.log"
                                         << "folder"
                                         << " is a folder; it was not opened";
        QTest::newRow("sketch as a named pipe") << "temp.ino" << "fifo" << notAFile;
        QTest::newRow("sketch as a link to a device") << "temp.ino" << "/dev/zero" << notAFile;
        QTest::newRow("sketch above the page's limit")
            << "temp.ino" << "large"
            << QString(" is larger than %1 bytes, the most the Scratch page reads of a sketch; it "
                       "was not read")
                   .arg(ScratchWidget::MaxSketchBytes);
    }

    void startFilesThatAreNoFilesDoNotHoldTheStart()
    {
        QFETCH(QString, file);
        QFETCH(QString, make);
        QFETCH(QString, said);
        TempAppDir app(TempAppDir::ShippedResources);
        writeQuietSettings(app);
        const QString path = app.path() + "/" + file;
        const QByteArray name = QFile::encodeName(path);
        if (make == "fifo") {
            QCOMPARE(::mkfifo(name.constData(), 0644), 0);
        } else if (make == "link to fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(app.path() + "/pipe").constData(), 0644), 0);
            QVERIFY(QFile::link(app.path() + "/pipe", path));
        } else if (make == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (make == "large") {
            // Sparse: its size costs no disk.
            QFile large(path);
            QVERIFY(large.open(QIODevice::WriteOnly)
                && large.resize(ScratchWidget::MaxSketchBytes + 1));
        } else {
            QVERIFY(QFile::link(make, path));
        }
        const Run run = runScenario("exit0", app.path());
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        const QString line = path + said;
        if (file == "data/error.log") {
            // The log goes on to the console: the start's steps show there, after the reason.
            const QString errors = QString::fromLocal8Bit(run.errors);
            QCOMPARE(errors.count(line), 1);
            QVERIFY(errors.indexOf(line) < errors.indexOf("App show"));
            QVERIFY(errors.contains("App close"));
        } else {
            const QStringList texts = logTexts(app);
            QVERIFY2(texts.contains(line), qPrintable("the log does not say: " + line));
            QCOMPARE(texts.last(), QString("App close"));
        }
        if (make == "large")
            QCOMPARE(QFileInfo(path).size(), ScratchWidget::MaxSketchBytes + 1);
        else if (make.contains("fifo"))
            QVERIFY(isFifo(path));
    }

    // run.sh passes a refused start's status on and says what it means and what helps, with the
    // simulated device too. The program and the set-up are stand-ins here: only the script's
    // road is tried. The command it offers moves the damaged file aside, and nothing is lost.
    void runShSaysARefusedStartAndPassesItsStatusOn_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("settings"); // null: no config.xml
        const QByteArray damaged = "<config>\n<Serial><port>/dev/ttyUSB0</po";
        QTest::newRow("the program alone") << QStringList() << damaged;
        QTest::newRow("with the simulated device") << QStringList({ "--simulated" }) << damaged;
        QTest::newRow("settings file missing") << QStringList() << QByteArray();
    }

    void runShSaysARefusedStartAndPassesItsStatusOn()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, settings);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QList<QPair<QString, QByteArray>> files = {
            { "run.sh", QByteArray() },
            { "scripts/setup.sh", "#!/bin/sh\nexit 0\n" },
            { "build/app/rovana-studio",
                "#!/bin/sh\necho \"$ROVANA_EXTRA_PORTS\" > ports.txt\nexit 78\n" },
            // Called with --model M --link PATH: makes the link and waits to be ended.
            { "build/tests/support/rovana-devsim", "#!/bin/sh\n: > \"$4\"\nexec sleep 60\n" },
        };
        if (!settings.isNull())
            files.append({ "build/app/res/config.xml", settings });
        for (const auto& file : files) {
            const QString path = root.filePath(file.first);
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            if (file.second.isNull()) {
                QVERIFY(QFile::copy(QStringLiteral(ROVANA_SOURCE_DIR "/") + file.first, path));
            } else {
                QFile out(path);
                QVERIFY(out.open(QIODevice::WriteOnly)
                    && out.write(file.second) == file.second.size());
            }
            QVERIFY(QFile::setPermissions(
                path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.remove("ROVANA_EXTRA_PORTS");
        QProcess script;
        script.setProcessEnvironment(environment);
        script.start("bash", QStringList({ root.filePath("run.sh") }) + arguments);
        const Run run = finish(script, 60000);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, RefusedStartExitCode);
        const QString said = QString::fromLocal8Bit(run.errors);
        const QString settingsPath = root.filePath("build/app/res/config.xml");
        const QString refused = "run.sh: the program refused to start (status 78): its settings "
                                "file "
            + settingsPath;
        QVERIFY2(said.contains(refused),
            "run.sh did not say that the start was refused, naming the settings file");
        QVERIFY2(said.contains("run ./run.sh again") || said.contains("Run ./run.sh again"),
            "run.sh did not say that running it again brings the shipped settings back");
        // The program was started, from its folder, with the device's port when there was one.
        QFile ports(root.filePath("build/app/ports.txt"));
        QVERIFY(ports.open(QIODevice::ReadOnly));
        QCOMPARE(ports.readAll().trimmed().endsWith("/ttySIM0"), !arguments.isEmpty());
        if (settings.isNull()) {
            QVERIFY2(!said.contains("mv "), "run.sh offers to move a file that is not there");
            return;
        }
        // The offered command, run as given, moves the file aside whole, and keeps a file moved
        // aside before.
        QString command;
        for (const QString& line : said.split('\n')) {
            if (line.trimmed().startsWith("mv "))
                command = line.trimmed();
        }
        QVERIFY2(!command.isEmpty(), "run.sh offers no command that moves the file aside");
        QVERIFY2(command.contains(settingsPath), qPrintable(command));
        QProcess move;
        move.start("bash", { "-c", command });
        QVERIFY(move.waitForFinished(10000) && move.exitCode() == 0);
        QVERIFY(!QFile::exists(settingsPath));
        const QStringList aside
            = QDir(root.filePath("build/app/res")).entryList({ "config.xml?*" }, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QFile moved(root.filePath("build/app/res/" + aside.first()));
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), settings);
    }

    // What the refused start's box and run.sh say helps holds: the build's copy of the shipped
    // resources (what ./run.sh runs before it starts the program) puts the shipped settings file
    // back where none is, and leaves whatever stands at its path, the user's own file or a
    // damaged one.
    void buildPutsTheShippedSettingsBackOnlyWhereNoneIs()
    {
        QTemporaryDir app;
        QVERIFY(app.isValid());
        const QString res = app.filePath("res");
        const QString settings = res + "/config.xml";
        const auto copyShipped = [&] {
            QProcess cmake;
            cmake.setProcessChannelMode(QProcess::ForwardedChannels);
            cmake.start(QStringLiteral(ROVANA_CMAKE_COMMAND),
                { "-DSRC=" + TempAppDir::shippedResDir(), "-DDST=" + res, "-P",
                    QStringLiteral(ROVANA_SOURCE_DIR "/cmake/CopyAppFiles.cmake") });
            return cmake.waitForFinished(60000) && cmake.exitStatus() == QProcess::NormalExit
                && cmake.exitCode() == 0;
        };
        const auto read = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray shipped = read(TempAppDir::shippedResDir() + "/config.xml");
        QVERIFY(!shipped.isEmpty());

        QVERIFY(copyShipped());
        QCOMPARE(read(settings), shipped);
        const QByteArray own = "<config><language>4</language></config>\n";
        const QByteArray damaged = "<config>\n<Serial><port>/dev/ttyUSB0</po";
        for (const QByteArray& content : { own, damaged }) {
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(content), qint64(content.size()));
            file.close();
            QVERIFY(copyShipped());
            QCOMPARE(read(settings), content);
        }
        QVERIFY(QFile::rename(settings, settings + ".damaged"));
        QVERIFY(copyShipped());
        QCOMPARE(read(settings), shipped);
        QCOMPARE(read(settings + ".damaged"), damaged);
    }

    // Without a display the program says so and ends, where it used to abort with a crash dump.
    void noDisplayIsSaidWithoutACrash_data()
    {
        QTest::addColumn<QString>("display"); // "<app>" stands for the app folder
        QTest::newRow("no display named") << "";
        QTest::newRow("a display that does not run") << "<app>/nothing-here:0";
    }

    void noDisplayIsSaidWithoutACrash()
    {
        QFETCH(QString, display);
        TempAppDir app(TempAppDir::ShippedResources);
        writeQuietSettings(app);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("DISPLAY", display.replace("<app>", app.path()));
        environment.remove("WAYLAND_DISPLAY");
        const Run run = runScenario("exit0", app.path(), environment);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, NoDisplayExitCode);
        QVERIFY2(run.errors.contains("there is no display to show the window on"),
            run.errors.constData());
        QVERIFY2(!QFile::exists(app.path() + "/app.dmp"), app.readFile("app.dmp").constData());
    }

    // A display that goes away (a remote desktop dropped) ends the program through Qt's exit()
    // with the window still standing: nothing may crash on the way out, the link included.
    void lostDisplayEndsTheProgramWithoutACrash()
    {
        QProcess server;
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The server picks a free display and writes its number to the given descriptor.
        server.start(
            "Xvfb", { "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24" });
        QVERIFY2(server.waitForStarted(10000), "Xvfb does not start: ./test.sh installs it");
        QVERIFY(QTest::qWaitFor([&] { return server.canReadLine(); }, 30000));
        const QString number = QString::fromLatin1(server.readLine()).trimmed();
        QVERIFY(!number.isEmpty());

        SimDevice device;
        QVERIFY2(device.start(), qPrintable(device.errorString()));
        TempAppDir app(TempAppDir::ShippedResources);
        writeQuietSettings(app);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("DISPLAY", ":" + number);
        environment.insert("ROVANA_EXTRA_PORTS", device.portPath());
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setWorkingDirectory(app.path());
        child.start(QCoreApplication::applicationFilePath(), { "--child", "display", app.path() });

        // The window shows, the device answers on the open port, then the display goes.
        const bool connected = QTest::qWaitFor(
            [&] {
                return QFile::exists(app.path() + "/connected.txt")
                    || child.state() == QProcess::NotRunning;
            },
            60000);
        QVERIFY2(connected && child.state() == QProcess::Running,
            "the window never showed with the port open");
        QVERIFY(device.waitForLines(2, 10000));
        server.terminate();
        QVERIFY(server.waitForFinished(10000));

        const Run run = finish(child, 30000);
        QVERIFY2(
            run.errors.contains("X11 connection broke"), "the program did not see its display go");
        QVERIFY2(!QFile::exists(app.path() + "/app.dmp"), app.readFile("app.dmp").constData());
        QCOMPARE(run.status, QProcess::NormalExit);
    }

    void welcomeDialogClosedEndsBeforeTheWindow()
    {
        TempAppDir app(TempAppDir::ShippedResources);
        const Run run = runScenario("welcome-close", app.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QString::fromUtf8(app.readFile("dialog.txt")).trimmed(), QString("StartDialog"));
        const QStringList texts = logTexts(app);
        QVERIFY(!texts.contains("App config"));
        QVERIFY(!texts.contains("App close"));
        QVERIFY(!texts.contains("App new window"));
        // The settings were saved on this way out too.
        QVERIFY(app.readFile("res/config.xml").contains("<speed>1.0000</speed>"));
    }

    void welcomeDialogStartGoesOnToTheWindow()
    {
        TempAppDir app(TempAppDir::ShippedResources);
        QVERIFY(app.replaceInFile("res/config.xml", { { "<showHelp>0</showHelp>", "<showHelp>1</showHelp>" } }));
        const Run run = runScenario("welcome-start", app.path());
        QCOMPARE(run.exitCode, 0);
        const QStringList texts = logTexts(app);
        QVERIFY(texts.contains("App new window"));
        QCOMPARE(texts.last(), QString("App close"));
    }

    void nonAsciiAppFolderRuns()
    {
        TempAppDir app(TempAppDir::ShippedResources, QString::fromUtf8("Arm \xE6\x9C\xBA\xE5\x99\xA8 \xC3\xBC"));
        writeQuietSettings(app);
        QCOMPARE(runScenario("exit0", app.path()).exitCode, 0);
        QCOMPARE(logTexts(app).last(), QString("App close"));
        QVERIFY(app.readFile("res/config.xml").contains("<speed>1.0000</speed>"));
    }

    void crashLeavesADumpInTheCurrentFolder_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("signal");
        QTest::newRow("access violation") << "crash" << "signal 11";
        QTest::newRow("unhandled exception") << "terminate" << "signal 6";
    }

    void crashLeavesADumpInTheCurrentFolder()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, signal);
        TempAppDir app;
        app.writeFile("app.dmp", "dump of an older crash");
        const Run run = runScenario(scenario, app.path());
        QCOMPARE(run.status, QProcess::CrashExit);
        const QByteArray dump = app.readFile("app.dmp");
        QVERIFY2(dump.startsWith(signal.toUtf8()), dump.constData());
        QVERIFY(dump.contains("backtrace"));
        QVERIFY(!dump.contains("older crash"));
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(app.path() + "/app.dmp").constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0600u);
    }
};

int main(int argc, char** argv)
{
    if (argc >= 4 && QByteArray(argv[1]) == "--child")
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QCoreApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
