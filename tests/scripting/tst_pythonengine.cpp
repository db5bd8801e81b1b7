// Python.h first: it must not see Qt's "slots" macro.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "scripting/pythoncallback.h"
#include "scripting/pythonengine.h"
#include "tests/scripting/referencerun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <future>
#include <thread>

namespace {

const QByteArray kHome = ROVANA_BUILD_APP_DIR "/res/controlbox/Python387";
// The bound of a wait that ends on what it waits for, however loaded the machine is.
constexpr int WaitBoundMs = 30000;

// A script run on a thread of its own, as a page runs one. Its interpreter lives on after the
// script ended until the runner goes; a script that missed its interrupts is ended there all the
// same (the lock taken from this thread makes the script's thread look at its scheduled calls),
// so that a row fails on its check instead of hanging.
class ScriptRunner {
public:
    ScriptRunner(const QString& dir, const QString& module)
        : m_thread([this, dir, module] {
            PythonEngine engine;
            const bool started = engine.init(kHome);
            engine.addPath(dir);
            m_started = started;
            m_loaded = engine.loadModule(module, true);
            m_error = engine.lastError();
            m_ended = true;
            // Without the interpreter lock: a rescue may still be taking it.
            Py_BEGIN_ALLOW_THREADS m_mayFinalize.get_future().wait();
            Py_END_ALLOW_THREADS engine.finalize();
        })
    {
    }
    ~ScriptRunner()
    {
        while (!m_ended.load()) {
            if (m_started.load()) {
                PythonEngine::interrupt();
                const PyGILState_STATE gil = PyGILState_Ensure();
                PyGILState_Release(gil);
            }
            QTest::qWait(10);
        }
        m_mayFinalize.set_value();
        m_thread.join();
    }
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    bool waitEnded()
    {
        return QTest::qWaitFor([&] { return m_ended.load(); }, WaitBoundMs);
    }
    // Once ended: whether the module loaded, and the interpreter's error.
    bool loaded() const { return m_loaded; }
    QString error() const { return m_error; }

private:
    std::atomic<bool> m_started { false };
    std::atomic<bool> m_ended { false };
    std::promise<void> m_mayFinalize;
    bool m_loaded = true;
    QString m_error;
    std::thread m_thread; // last: it starts once the rest is there
};

bool writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

int lineCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().count('\n');
}

} // namespace

class TestPythonEngine : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString module(const QString& name, const QByteArray& source)
    {
        const QString path = m_dir.filePath(name + QStringLiteral(".py"));
        writeText(path, source);
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void deviceModuleInitialiserIsExportedByName()
    {
        // The interpreter finds built-in modules by their initialiser; the program exports it
        // unmangled in its dynamic symbol table.
        QCOMPARE(dlsym(RTLD_DEFAULT, "PyInit_PythonCallBack"),
            reinterpret_cast<void*>(&PyInit_PythonCallBack));
    }

    void lastErrorFollowsTheRun()
    {
        PythonEngine engine;
        QCOMPARE(engine.lastError(),
            QStringLiteral("Python The running environment is not initialized!"));
        QVERIFY(engine.init(kHome));
        QCOMPARE(engine.lastError(), QString());
        engine.addPath(m_dir.path());
        module("raises", "x = 1\nraise ValueError('the arm is asleep \\u00e4')\n");
        QVERIFY(!engine.loadModule(QStringLiteral("raises"), true));
        QCOMPARE(engine.lastError(), QStringLiteral("the arm is asleep \u00e4"));
        QCOMPARE(engine.lastError(), QString()); // the first fetch cleared it
        module("fine", "y = 2\n");
        QVERIFY(engine.loadModule(QStringLiteral("fine"), true));
        QCOMPARE(engine.lastError(), QString());
        QVERIFY(!engine.callFunction(QStringLiteral("nowhere"), QStringLiteral("f")));
        QCOMPARE(engine.lastError(), QStringLiteral("can't load script nowhere"));
        QVERIFY(!engine.callFunction(QStringLiteral("fine"), QStringLiteral("y")));
        QCOMPARE(engine.lastError(), QStringLiteral("can't find function y"));
        engine.finalize();
        QCOMPARE(engine.lastError(),
            QStringLiteral("Python The running environment is not initialized!"));
    }

    void exceptionWithoutMessageGivesTheInterpretersTraceback()
    {
        const QString path = module("bare",
            "def deeper():\n    raise KeyboardInterrupt\n\n"
            "deeper()\n");
        PythonEngine engine;
        QVERIFY(engine.init(kHome));
        engine.addPath(m_dir.path());
        QVERIFY(!engine.loadModule(QStringLiteral("bare"), true));
        const QString ours = engine.lastError();
        engine.finalize();

        // The same script under the system interpreter, its traceback cut to the script's
        // own frames (the import statement's frame is not part of an embedded import).
        const QString program = QStringLiteral(
            "import sys, traceback\n"
            "sys.path.append(sys.argv[1])\n"
            "try:\n"
            "    import bare\n"
            "except BaseException as e:\n"
            "    tb = e.__traceback__\n"
            "    while tb and tb.tb_frame.f_code.co_filename != sys.argv[2]:\n"
            "        tb = tb.tb_next\n"
            "    sys.stdout.write(''.join(traceback.format_exception(type(e), e, tb)))\n");
        QProcess python;
        python.start(QStringLiteral(ROVANA_PYTHON3),
            { QStringLiteral("-B"), QStringLiteral("-c"), program, m_dir.path(), path });
        const QString ran = ReferenceRun::wait(python);
        QVERIFY2(ran.isEmpty(), qPrintable(ran));
        const QString expected = QString::fromUtf8(python.readAllStandardOutput());
        QVERIFY2(expected.startsWith(QLatin1String("Traceback (most recent call last):")),
            qPrintable(expected));
        QCOMPARE(ours, expected);
        QVERIFY(ours.count(QLatin1Char('\n')) > 3);
    }

    void reloadRunsAgainWhileAnImportComesFromTheCache()
    {
        const QString log = m_dir.filePath(QStringLiteral("runs.txt"));
        QFile::remove(log);
        module("counted",
            QStringLiteral("open(%1, 'a').write('run\\n')\n")
                .arg(QLatin1String("'") + log + QLatin1String("'"))
                .toUtf8());
        module("importer", "import counted\n");
        PythonEngine engine;
        QVERIFY(engine.init(kHome));
        engine.addPath(m_dir.path());
        QVERIFY(engine.loadModule(QStringLiteral("importer"), true));
        QCOMPARE(lineCount(log), 1);
        // Imported already by another module, not yet in the engine's map: from the cache.
        QVERIFY(engine.loadModule(QStringLiteral("counted"), true));
        QCOMPARE(lineCount(log), 1);
        QVERIFY(engine.loadModule(QStringLiteral("counted"), false));
        QCOMPARE(lineCount(log), 1);
        // Now in the map: reload runs the file again.
        QVERIFY(engine.loadModule(QStringLiteral("counted"), true));
        QCOMPARE(lineCount(log), 2);
        engine.finalize();

        // A fresh interpreter runs it again from its file.
        PythonEngine next;
        QVERIFY(next.init(kHome));
        next.addPath(m_dir.path());
        QVERIFY(next.loadModule(QStringLiteral("importer"), true));
        QCOMPARE(lineCount(log), 3);
        next.finalize();
    }

    void addPathTakesAFolderNameUnchanged()
    {
        const QString folder = m_dir.filePath(QStringLiteral("it's a \\ back\\\\slash') #"));
        module(QStringLiteral("it's a \\ back\\\\slash') #/probe_path"),
            "import os, sys\n"
            "here = os.path.dirname(os.path.abspath(__file__))\n"
            "if sys.path[-1] != here:\n"
            "    raise RuntimeError('last entry: ' + sys.path[-1])\n");
        PythonEngine engine;
        QVERIFY(engine.init(kHome));
        engine.addPath(QStringLiteral("/first/of/two"));
        engine.addPath(folder);
        const bool loaded = engine.loadModule(QStringLiteral("probe_path"), true);
        QVERIFY2(loaded, qPrintable(engine.lastError()));
        engine.finalize();
    }

    void interruptEndsABusyLoopAndALongSleep_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::newRow("loop without calls") << QByteArray("while True:\n    pass\n");
        QTest::newRow("sleep for minutes") << QByteArray("import time\ntime.sleep(600)\n");
        QTest::newRow("from time import sleep")
            << QByteArray("from time import sleep\nsleep(600)\n");
    }
    void interruptEndsABusyLoopAndALongSleep()
    {
        QFETCH(QByteArray, source);
        module("endless", source);
        std::atomic<bool> started { false };
        bool loaded = true;
        QString error;
        std::thread runner([&] {
            PythonEngine engine;
            engine.init(kHome);
            engine.addPath(m_dir.path());
            started = true;
            loaded = engine.loadModule(QStringLiteral("endless"), true);
            error = engine.lastError();
            engine.finalize();
        });
        QTRY_VERIFY(started.load());
        QTest::qWait(200);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(PythonEngine::interrupt(), 0);
        runner.join();
        QVERIFY2(clock.elapsed() < 5000, "the script did not end soon after the interrupt");
        QVERIFY(!loaded);
        QVERIFY2(error.contains(QLatin1String("KeyboardInterrupt")), qPrintable(error));
        QCOMPARE(PythonEngine::interrupt(), -1); // nothing runs any more
    }

    void everyInterruptReachesABusyLoop()
    {
        // The first interrupt is caught; the script then loops again without a call or a
        // thread switch of its own, and only the next interrupt can end it.
        const QString looping = m_dir.filePath(QStringLiteral("looping"));
        const QString caught = m_dir.filePath(QStringLiteral("caught"));
        QFile::remove(looping);
        QFile::remove(caught);
        const auto quoted = [](const QString& path) { return QLatin1Char('\'') + path + '\''; };
        module("catcher",
            QStringLiteral("try:\n    open(%1, 'w').close()\n    while True:\n        pass\n"
                           "except KeyboardInterrupt:\n    open(%2, 'w').close()\n"
                           "while True:\n    pass\n")
                .arg(quoted(looping), quoted(caught))
                .toUtf8());
        ScriptRunner runner(m_dir.path(), QStringLiteral("catcher"));
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(looping); }, WaitBoundMs));
        QCOMPARE(PythonEngine::interrupt(), 0);
        QVERIFY2(QTest::qWaitFor([&] { return QFile::exists(caught); }, WaitBoundMs),
            "the first interrupt did not reach the loop");
        QCOMPARE(PythonEngine::interrupt("stopped again"), 0);
        QVERIFY2(runner.waitEnded(), "the second interrupt did not reach the loop");
        QVERIFY(!runner.loaded());
        QCOMPARE(runner.error(), QStringLiteral("stopped again"));
    }

    void anInterruptWhileTheInterpreterStartsEndsTheScript()
    {
        // Asked once, as early as it is taken: the interpreter's own start-up statements may
        // still run, and the script that follows must end all the same. Several runs, so that
        // some of them take it in the middle of the start-up.
        module("endless", "while True:\n    pass\n");
        for (int i = 0; i < 10; ++i) {
            ScriptRunner runner(m_dir.path(), QStringLiteral("endless"));
            QDeadlineTimer deadline(WaitBoundMs);
            while (PythonEngine::interrupt("stopped early") != 0 && !deadline.hasExpired())
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            QVERIFY2(!deadline.hasExpired(), "the interpreter never took the interrupt");
            QVERIFY2(runner.waitEnded(),
                qPrintable(QStringLiteral("run %1: the script did not end").arg(i + 1)));
            QVERIFY(!runner.loaded());
            QCOMPARE(runner.error(), QStringLiteral("stopped early"));
        }
    }

    void sleepKeepsItsArgumentChecks()
    {
        module("badsleep", "import time\ntime.sleep(0)\ntime.sleep(0.01)\ntime.sleep(-1)\n");
        PythonEngine engine;
        QVERIFY(engine.init(kHome));
        engine.addPath(m_dir.path());
        QVERIFY(!engine.loadModule(QStringLiteral("badsleep"), true));
        QCOMPARE(engine.lastError(), QStringLiteral("sleep length must be non-negative"));
        engine.finalize();
    }
};

QTEST_GUILESS_MAIN(TestPythonEngine)
#include "tst_pythonengine.moc"
