/*
 * Checks what happens when the interpreter cannot start for lack of a standard library, first on a
 * bare PythonEngine, then through an XPythonThread run of a script file. The engine must turn down
 * each later call, and the thread must still report, finish and give up the interpreter.
 */
#include "scripting/pythonengine.h"
#include "scripting/scriptrunguard.h"
#include "scripting/xpythonthread.h"
#include "tests/support/tempappdir.h"

#include <QTemporaryDir>
#include <QtTest>

// An interpreter home without a standard library: the start fails and the program goes on.
class TestPythonEngineNoHome : public QObject {
    Q_OBJECT
private slots:
    void failedStartAnswersFalseAndTheProgramGoesOn()
    {
        QTemporaryDir emptyHome;
        QVERIFY(emptyHome.isValid());
        PythonEngine engine;
        QVERIFY(!engine.init(emptyHome.path().toUtf8()));
        QCOMPARE(engine.lastError(),
            QStringLiteral("Python The running environment is not initialized!"));
        engine.addPath(emptyHome.path()); // does nothing
        QVERIFY(!engine.loadModule(QStringLiteral("os"), true));
        QVERIFY(!engine.runString(QStringLiteral("x = 1")));
        QVERIFY(!engine.callFunction(QStringLiteral("os"), QStringLiteral("getcwd")));
        // Static, so it answers for the process: -1 means no interpreter took the interrupt.
        QCOMPARE(PythonEngine::interrupt(), -1);
        engine.finalize(); // nothing to end
        // Fetching this text earlier did not clear it, since it reports the engine's state.
        QCOMPARE(engine.lastError(),
            QStringLiteral("Python The running environment is not initialized!"));
    }

    void aRunWithoutStandardLibraryReportsItAndEnds()
    {
        TempAppDir app; // no interpreter home in it
        QVERIFY(app.writeFile(QStringLiteral("temprun.py"), "x = 1\n"));
        XPythonThread thread;
        QStringList shown;
        QList<bool> states;
        connect(&thread, &XPythonThread::pythonMessage, this,
            [&](const QString& text) { shown << text; });
        connect(&thread, &XPythonThread::pythonRunStatus, this,
            [&](bool running) { states << running; });
        // True only means the run was accepted; the failed start shows up later, as a message.
        QVERIFY(thread.runFile(app.path() + QStringLiteral("/temprun.py")));
        QVERIFY(thread.wait(20000));
        // Signals from the worker thread are queued to this object, and wait() handles no events,
        // so the retry loop delivers them.
        QTRY_COMPARE(states, QList<bool>({ true, false }));
        QCOMPARE(shown,
            QStringList({ "Python The running environment is not initialized!",
                "python script execution complete." }));
        QCOMPARE(ScriptRunGuard::holder(), QString());
        QVERIFY(!thread.runFile(app.path() + QStringLiteral("/missing.py")));
        // A missing file fails the call without counting as a refusal.
        QVERIFY(!thread.refused());
    }
};

QTEST_GUILESS_MAIN(TestPythonEngineNoHome)
#include "tst_pythonengine_nohome.moc"
