// The restart after a language or model change, for real: the program runs in a child process
// of this test, shows the block page (a web page, whose web engine starts helper processes),
// and restarts through the real detached start. The new instance is this test's program again,
// which, seeing the marker in its environment, reports what it was handed and waits. It must
// inherit no descriptor of the old instance, and the old instance's helpers must end with it.
#include "core/apppaths.h"
#include "core/startup.h"
#include "mainwindow/mainwindow.h"
#include "tests/support/tempappdir.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <signal.h>
#include <unistd.h>

namespace {

// In the old instance's environment, and so in the new one's: the application folder.
const char* const Marker = "ROVANA_RESTART_TEST";

void note(const QString& dir, const QString& name, const QByteArray& text)
{
    QFile file(dir + QLatin1Char('/') + name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(text + '\n');
}

// This process's descriptors above the standard three, each with what it names.
QByteArray openDescriptors()
{
    QByteArray list;
    const QString folder = QStringLiteral("/proc/self/fd");
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::System)) {
        if (name.toInt() <= 2)
            continue;
        char target[512];
        const ssize_t size = ::readlink(
            QFile::encodeName(folder + QLatin1Char('/') + name).constData(), target, sizeof target);
        // The listing's own descriptor is closed by now.
        if (size > 0)
            list += name.toUtf8() + " -> " + QByteArray(target, int(size)) + "; ";
    }
    return list;
}

QList<int> childrenOf(int parent)
{
    QList<int> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.value(1).toInt() == parent)
            children.append(entry.toInt());
    }
    return children;
}

// A process that has not ended (a zombie has ended, its parent just has not reaped it).
bool isAlive(int pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
}

// The old instance: the real start-up road; once the block page has loaded, it notes its web
// engine helpers and restarts as a language change does.
int runOldInstance(const QString& dir)
{
    setAppDirOverride(dir);
    static QString s_dir = dir;
    static bool s_loaded = false;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        if (s_loaded || !message.startsWith(QLatin1String("Loading finished"))
            || !message.contains(QLatin1String("true")))
            return;
        s_loaded = true;
        // The helpers of a loaded page: the web engine's zygote and its renderer among them.
        QTimer::singleShot(500, [] {
            QList<int> tree = { int(getpid()) };
            for (int i = 0; i < tree.size(); ++i)
                tree += childrenOf(tree.at(i));
            for (int pid : tree.mid(1))
                note(s_dir, QStringLiteral("helpers.txt"), QByteArray::number(pid));
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* window = qobject_cast<MainWindow*>(top))
                    window->ResetWindow();
            }
        });
    });
    setStartupHook([] {
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [poll] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<MainWindow*>(top);
                if (window && window->isVisible()) {
                    poll->stop();
                    window->ShowBlocklyPanel();
                }
            }
        });
        poll->start(50);
        QTimer::singleShot(120000, [] { QCoreApplication::exit(91); });
    });
    char name[] = "rovana-studio";
    char* args[] = { name, nullptr };
    return rovanaMain(1, args);
}

// The new instance: says what it was handed, then waits until the test lets it end.
int runNewInstance(const QString& dir, const QByteArray& inherited)
{
    note(dir, QStringLiteral("new.txt"), QByteArray::number(getpid()) + '\n' + inherited);
    QDeadlineTimer deadline(120000);
    while (!QFile::exists(dir + QStringLiteral("/release")) && !deadline.hasExpired())
        QThread::msleep(20);
    return 0;
}

}

class TestRestart : public QObject {
    Q_OBJECT

    QList<int> m_started; // processes of the run that the test ends should they outlive it

private slots:
    void cleanup()
    {
        for (int pid : m_started) {
            if (isAlive(pid))
                ::kill(pid, SIGKILL);
        }
        m_started.clear();
    }

    void restartLeavesOneInstanceWithNothingOfTheOldOne()
    {
        TempAppDir app(TempAppDir::ShippedResources);
        // No start dialog; the guide is shown, so the start-up scans for no device.
        QVERIFY(app.replaceInFile(
            "res/config.xml", { { "<showStart>0</showStart>", "<showStart>1</showStart>" } }));
        QVERIFY(QFile::link(QStringLiteral(ROVANA_BUILD_VENDOR_DIR), app.resPath("vendor")));

        QProcess old;
        old.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(Marker), app.path());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        old.setProcessEnvironment(environment);
        old.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--old") });
        QVERIFY(old.waitForStarted());
        if (!old.waitForFinished(150000)) {
            old.kill();
            old.waitForFinished();
            QFAIL("the old instance never restarted");
        }
        QCOMPARE(old.exitCode(), 0);
        QList<int> helpers;
        for (const QByteArray& line : app.readFile("helpers.txt").split('\n')) {
            if (!line.isEmpty())
                helpers.append(line.toInt());
        }
        m_started += helpers;
        QVERIFY2(!helpers.isEmpty(), "the block page started no helper process");

        QVERIFY(QTest::qWaitFor([&] { return app.readFile("new.txt").contains('\n'); }, 30000));
        const QList<QByteArray> report = app.readFile("new.txt").split('\n');
        const int newPid = report.value(0).toInt();
        QVERIFY(newPid > 0);
        m_started.append(newPid);
        QVERIFY2(report.value(1).isEmpty(),
            qPrintable("the new instance inherited: " + QString::fromUtf8(report.value(1))));

        // Nothing keeps the old instance's helpers waiting for it: they end while the new
        // instance runs.
        const auto living = [&] {
            QList<int> alive;
            for (int pid : helpers) {
                if (isAlive(pid))
                    alive.append(pid);
            }
            return alive;
        };
        const bool ended = QTest::qWaitFor([&] { return living().isEmpty(); }, 20000);
        QVERIFY2(ended,
            qPrintable(QStringLiteral("%1 of the old instance's %2 helpers still run beside the "
                                      "new instance")
                           .arg(living().size())
                           .arg(helpers.size())));
        QVERIFY(isAlive(newPid));
        QVERIFY(app.writeFile("release", ""));
        QVERIFY(QTest::qWaitFor([&] { return !isAlive(newPid); }, 30000));
    }
};

int main(int argc, char** argv)
{
    // Before anything opens a descriptor: what this process was handed.
    const QByteArray inherited = openDescriptors();
    const QString dir = QFile::decodeName(qgetenv(Marker));
    if (!dir.isEmpty() && argc > 1 && QByteArray(argv[1]) == "--old")
        return runOldInstance(dir);
    if (!dir.isEmpty())
        return runNewInstance(dir, inherited);
    QCoreApplication app(argc, argv);
    TestRestart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_restart.moc"
