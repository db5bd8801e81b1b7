#include "scripting/pythoncallback.h"
#include "scripting/pythonengine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <dlfcn.h>
#include <thread>

namespace {

const QByteArray kHome = ROVANA_BUILD_APP_DIR "/res/controlbox/Python387";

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
        QVERIFY(python.waitForFinished(20000));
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
