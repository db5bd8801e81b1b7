#include "scripting/pythonengine.h"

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
        QCOMPARE(PythonEngine::interrupt(), -1);
        engine.finalize(); // nothing to end
        QCOMPARE(engine.lastError(),
            QStringLiteral("Python The running environment is not initialized!"));
    }
};

QTEST_GUILESS_MAIN(TestPythonEngineNoHome)
#include "tst_pythonengine_nohome.moc"
