/*
 * Checks what g_AppLog writes to data/error.log, what it echoes to the console and what it does
 * when the log cannot be kept. Each test creates its own TempAppDir before the first log call and
 * then reads the file back from there, so the order of these two steps matters.
 */
#include "core/applog.h"
#include "tests/support/tempappdir.h"

#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

class TestAppLog : public QObject
{
    Q_OBJECT

private:
    // Splitting "a\nb\n" gives three pieces, the last one empty; dropping that one makes the size
    // the number of lines. Just one is dropped, so a blank line written to the log would still be
    // counted.
    static QStringList logLines(const TempAppDir& app)
    {
        QString text = QString::fromUtf8(app.readFile("data/error.log"));
        QStringList lines = text.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

private slots:
    void lineCarriesDateTimeAndText()
    {
        // The expected message has to be registered before the call that produces it. QtTest
        // compares the whole text and fails the test if it does not arrive, so a stamp on the
        // console would be noticed.
        TempAppDir app;
        // The console gets the text alone, without the stamp.
        QTest::ignoreMessage(QtDebugMsg, "App Start");
        g_AppLog.log("App Start");
        const QStringList lines = logLines(app);
        QCOMPARE(lines.size(), 1);
        QRegularExpression form("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3} App Start$");
        QVERIFY2(form.match(lines[0]).hasMatch(), qPrintable("log line reads: " + lines[0]));
    }

    void existingLogKeepsItsLines()
    {
        TempAppDir app;
        app.writeFile("data/error.log", "2020-01-01 00:00:00.000 older run\n");
        g_AppLog.log("newer run");
        const QStringList lines = logLines(app);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith("older run"));
        QVERIFY(lines[1].endsWith("newer run"));
    }

    // The short second line also shows that nothing of the long one before it is carried over.
    void formattedLineIsCutAfter799Bytes()
    {
        TempAppDir app;
        const QByteArray text(1000, 'x');
        g_AppLog.logf("%s", text.constData());
        g_AppLog.logf("count %d of %s", 3, "five");
        const QStringList lines = logLines(app);
        QCOMPARE(lines.size(), 2);
        // "yyyy-MM-dd hh:mm:ss.zzz " is 24 characters.
        QCOMPARE(lines[0].mid(24), QString(799, 'x'));
        QCOMPARE(lines[1].mid(24), QString("count 3 of five"));
    }

    void debugWritesNothing()
    {
        TempAppDir app;
        // A message handler is a plain function pointer, so the lambda can capture nothing and
        // counts in a static; that outlives a call of the test and is therefore reset.
        static int echoed;
        echoed = 0;
        QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString&) { ++echoed; });
        // The previous handler is put back before the checks, because a failed check leaves the
        // function at once.
        g_AppLog.debug("trace %d", 42);
        qInstallMessageHandler(previous);
        QCOMPARE(echoed, 0);
        QVERIFY(!QFile::exists(app.dataPath("error.log")) || logLines(app).isEmpty());
    }

    // What stands at data/error.log that is no log the program can write: the first line tells
    // the terminal why, once, and the lines go on to the console; nothing is made or changed at
    // the path. Without a data folder there is nothing to say: the log is not kept by design.
    void logThatIsNoFileIsSaidOnTheTerminal_data()
    {
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("said"); // the words after the log's path; empty: no line
        const QString notAFile = " is not a regular file (a pipe, a device or a socket); it was "
                                 "not opened";
        // The first column selects what the test sets up at the path. "/dev/null" matches no named
        // case and serves as the link's target in the last branch.
        QTest::newRow("named pipe") << "fifo" << notAFile;
        QTest::newRow("link to a device") << "/dev/null" << notAFile;
        QTest::newRow("folder") << "folder"
                                << " is a folder; it was not opened";
        // A path that leads through a plain file fails with ENOTDIR, and the message has to carry
        // the system's text for it.
        QTest::newRow("data is a file") << "data file"
                                        << " could not be opened: " + qt_error_string(ENOTDIR);
        QTest::newRow("no data folder") << "no data" << QString();
    }
    void logThatIsNoFileIsSaidOnTheTerminal()
    {
        QFETCH(QString, make);
        QFETCH(QString, said);
        TempAppDir app;
        const QString path = app.dataPath("error.log");
        const QByteArray name = QFile::encodeName(path);
        if (make == "fifo") {
            QCOMPARE(::mkfifo(name.constData(), 0644), 0);
        } else if (make == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (make == "data file" || make == "no data") {
            // Both cases need the folder gone: a file called "data" cannot be created while it
            // stands.
            QVERIFY(QDir(app.path() + "/data").removeRecursively());
            if (make == "data file")
                QVERIFY(app.writeFile("data", "not a folder"));
        } else {
            QVERIFY(QFile::link(make, path));
        }
        QTemporaryFile terminal;
        QVERIFY(terminal.open());
        // The terminal is stderr: caught in a file for the two lines.
        std::fflush(stderr);
        // The copy of the descriptor is what stderr is restored from, before the checks, so that a
        // failure is reported normally.
        const int saved = ::dup(STDERR_FILENO);
        QVERIFY(saved >= 0 && ::dup2(terminal.handle(), STDERR_FILENO) >= 0);
        // Two calls but one expected notice: a second one would make the comparison below fail.
        // The echoed texts are debug messages, which QtTest's own handler takes, so they are not
        // expected in the caught output.
        g_AppLog.log("first");
        g_AppLog.log("second");
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        // Opened anew by name: the descriptor used for writing shares its position with stderr and
        // stands at the end of the output.
        QFile caught(terminal.fileName());
        QVERIFY(caught.open(QIODevice::ReadOnly));
        const QString shown = QString::fromLocal8Bit(caught.readAll());
        const QString line
            = "rovana-studio: the log goes to the console only: " + path + said + ".\n";
        QCOMPARE(shown, said.isEmpty() ? QString() : line);
        // Left as it stood.
        const QFileInfo info(path);
        if (make == "fifo")
            QVERIFY(info.exists() && !info.isFile() && !info.isDir() && !info.isSymLink());
        else if (make == "folder")
            QVERIFY(info.isDir() && QDir(path).isEmpty());
        else if (make == "/dev/null")
            QCOMPARE(info.symLinkTarget(), make);
        else
            QVERIFY(!info.exists());
    }

    void missingDataFolderOnlyEchoes()
    {
        TempAppDir app;
        // The log must not create the missing folder again by itself.
        QDir(app.path() + "/data").removeRecursively();
        g_AppLog.log("nowhere to go");
        QVERIFY(!QFile::exists(app.dataPath("error.log")));
    }

    void twoThreadsNeverInterleave()
    {
        TempAppDir app;
        const int perThread = 500;
        // The character is captured by value, since the writer's parameter is gone by the time the
        // thread runs.
        auto writer = [](QChar c) {
            return QThread::create([c] {
                for (int i = 0; i < perThread; ++i)
                    g_AppLog.log(QString(120, c));
            });
        };
        QThread* a = writer('a');
        QThread* b = writer('b');
        a->start();
        b->start();
        // Both threads must have ended before they are deleted and the file is read; the limit of
        // 30 seconds turns a deadlock into a failure.
        QVERIFY(a->wait(30000));
        QVERIFY(b->wait(30000));
        delete a;
        delete b;
        const QStringList lines = logLines(app);
        // The count of 1000 finds lost or split lines; the loop finds mixed ones, as each body
        // must be 120 times the same letter.
        QCOMPARE(lines.size(), 2 * perThread);
        for (const QString& line : lines) {
            const QString body = line.mid(24);
            QVERIFY2(body == QString(120, 'a') || body == QString(120, 'b'),
                     qPrintable("torn line: " + line));
        }
    }
};

QTEST_GUILESS_MAIN(TestAppLog)
#include "tst_applog.moc"
