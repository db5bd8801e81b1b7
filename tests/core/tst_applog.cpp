#include "core/applog.h"
#include "tests/support/tempappdir.h"

#include <QRegularExpression>
#include <QThread>
#include <QtTest>

class TestAppLog : public QObject
{
    Q_OBJECT

private:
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
        static int echoed;
        echoed = 0;
        QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString&) { ++echoed; });
        g_AppLog.debug("trace %d", 42);
        qInstallMessageHandler(previous);
        QCOMPARE(echoed, 0);
        QVERIFY(!QFile::exists(app.dataPath("error.log")) || logLines(app).isEmpty());
    }

    void missingDataFolderOnlyEchoes()
    {
        TempAppDir app;
        QDir(app.path() + "/data").removeRecursively();
        g_AppLog.log("nowhere to go");
        QVERIFY(!QFile::exists(app.dataPath("error.log")));
    }

    void twoThreadsNeverInterleave()
    {
        TempAppDir app;
        const int perThread = 500;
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
        QVERIFY(a->wait(30000));
        QVERIFY(b->wait(30000));
        delete a;
        delete b;
        const QStringList lines = logLines(app);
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
