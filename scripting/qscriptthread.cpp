#include "scripting/qscriptthread.h"

#include "core/apppaths.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "scripting/c2pythoninterface.h"
#include "scripting/pythonengine.h"
#include "scripting/scriptreplies.h"
#include "scripting/scriptwaits.h"
#include "scripting/scriptrunguard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>

namespace {

// Counts block runs, so that a late interrupt of an aborted run never reaches a later one.
std::atomic<int> s_runSerial { 0 };

bool blockRunUnderWay(int serial)
{
    return s_runSerial.load() == serial && ScriptRunGuard::holder() == QScriptThread::guardOwner();
}

} // namespace

QScriptThread::QScriptThread()
{
    connect(&m_thread, &QThread::started, this, &QScriptThread::run);
    moveToThread(&m_thread);
    // Unique: the block page's window makes the same connection.
    connect(&g_QSerial, SIGNAL(sigMessage(int, QString)), C2PythonInterface::instance(),
        SLOT(OnSerialMessage(int, QString)), Qt::UniqueConnection);
}

QScriptThread::~QScriptThread()
{
    stop();
    static_cast<void>(m_runsEnded.load(std::memory_order_acquire));
}

bool QScriptThread::start(const QString& path, const QString& exportArg)
{
    if (m_thread.isRunning())
        return true;
    if (!ScriptRunGuard::tryAcquire(guardOwner())) {
        emit sigScriptResult(ScriptRunGuard::refusalMessage());
        return true;
    }
    ++s_runSerial;
    m_path = path;
    m_exportArg = exportArg;
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    m_module = name.left(name.indexOf(QLatin1Char('.')));
    m_thread.start(QThread::InheritPriority);
    return true;
}

bool QScriptThread::waitPumping(int ms)
{
    // The run's last steps hand lines to the link, whose port work is done on this (the GUI)
    // thread: a plain wait here would never see the run end.
    QElapsedTimer waited;
    waited.start();
    while (!m_thread.wait(10)) {
        if (waited.elapsed() >= ms)
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

bool QScriptThread::waitForEnd(int boundMs)
{
    if (waitPumping(AbortGraceMs))
        return true;
    // Interrupted again while it lasts: a script may catch one KeyboardInterrupt.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < boundMs) {
        PythonEngine::interrupt();
        if (waitPumping(100))
            return true;
    }
    return false;
}

void QScriptThread::stop()
{
    m_thread.quit();
    if (!m_thread.isRunning())
        return;
    g_C2PythonInterface.abort();
    if (waitForEnd(StopBoundMs))
        return;
    // Ending the thread by force would leave the interpreter's lock with a dead thread; only a
    // script that swallows every interrupt gets here, and it is interrupted until it gives in.
    qWarning("QScriptThread: the block script ignores Stop; interrupting it until it ends");
    while (!waitPumping(100))
        PythonEngine::interrupt();
}

bool QScriptThread::isRunning() const { return m_thread.isRunning(); }

void QScriptThread::abortRun()
{
    g_C2PythonInterface.abort();
    if (!m_thread.isRunning())
        return;
    // A script that no longer calls the device never sees the abort: it is interrupted after
    // the grace, and again until its run is over (it may catch one interrupt, or not have
    // started its interpreter yet on a loaded machine), from a timer of the GUI thread (this
    // object's own thread is busy running).
    const int serial = s_runSerial.load();
    auto* repeat = new QTimer(QCoreApplication::instance());
    repeat->setInterval(AbortRepeatMs);
    const auto interruptOrEnd = [repeat, serial] {
        if (!blockRunUnderWay(serial)) {
            repeat->deleteLater();
            return;
        }
        PythonEngine::interrupt();
        repeat->start();
    };
    QObject::connect(repeat, &QTimer::timeout, repeat, interruptOrEnd);
    QTimer::singleShot(AbortGraceMs, repeat, interruptOrEnd);
}

void QScriptThread::run()
{
    // The run's last line, on this thread at the run's end: "done!", or that it did not run to
    // its end (its reason is shown above it).
    if (runScript())
        emit sigScriptResult(tr("%1 done!").arg(m_module) + QStringLiteral("\r\n"));
    else
        emit sigScriptResult(endedEarlyText(m_module) + QStringLiteral("\r\n"));
    // Counted here, every run of the object in one chain, and read by the destructor once the
    // thread has ended: that order is kept inside Qt's thread wait, where a thread sanitizer
    // does not see it.
    m_runsEnded.fetch_add(1, std::memory_order_acq_rel);
}

bool QScriptThread::runScript()
{
    emit scriptRunStatus(true);
    if (!BlocklyCallBack::registerModule()) {
        emit sigScriptResult(tr("program error") + QChar(0xFF01));
        m_thread.quit();
        ScriptRunGuard::release(guardOwner());
        emit scriptRunStatus(false);
        return false;
    }
    const QString app = appDir();
    PythonEngine engine;
    const bool started
        = engine.init((app + QStringLiteral("/res/controlbox/Python387")).toUtf8());
    g_C2PythonInterface.resetRun();

    QString program;
    if (!m_exportArg.isEmpty()) {
        const QStringList parts = m_exportArg.split(QLatin1Char('|'));
        if (parts.size() < 2) {
            g_C2PythonInterface.setRecordOnly();
        } else {
            program = parts.at(0);
            m_exportArg = parts.at(1);
        }
        // A record file that does not open (a pipe or a device in its place is not opened)
        // ends the run before anything goes out: there would be nothing to save.
        const QString refusal = g_C2PythonInterface.setRecordFile(m_exportArg);
        if (!refusal.isEmpty()) {
            engine.finalize();
            m_thread.quit();
            ScriptRunGuard::release(guardOwner());
            emit scriptRunStatus(false);
            emit sigScriptResult(refusal);
            return false;
        }
    }
    bool scriptFailed = false;
    QString scriptError; // what the interpreter said when the script failed
    try {
        QString apiDir = app + QStringLiteral("/res/blocklypython");
        if (g_SysConfig.is4Axis())
            apiDir = app + QStringLiteral("/res/blocklypython-Q6");
        if (g_SysConfig.is3Axis())
            apiDir = app + QStringLiteral("/res/blocklypython-3axis");
        engine.addPath(apiDir);
        engine.addPath(app);
        if (!program.isEmpty()) {
            QByteArray reply;
            // The download's opening line is its first: it waits for nothing older owed.
            if (!g_C2PythonInterface.waitForClearStart()
                || !g_QSerial.sendAndWait(QStringLiteral("o120") + program, reply, 3000, "ok", {},
                    g_C2PythonInterface.run())) {
                engine.finalize();
                g_C2PythonInterface.closeRecordFile();
                m_thread.quit();
                ScriptRunGuard::release(guardOwner());
                emit scriptRunStatus(false);
                // Stopped, refused, its link ended or the stopped run's answer never came: said
                // as such; otherwise the box did not answer.
                const QString why = g_C2PythonInterface.whyEnded();
                emit sigScriptResult(why.isEmpty() ? tr("Error, unable to connect device!") : why);
                return false;
            }
        }
        if (!started || !engine.loadModule(m_module, true)) {
            scriptFailed = true;
            scriptError = engine.lastError();
            emit sigScriptResult(scriptError);
        }
    } catch (...) {
        // The run goes on to its closing steps whatever the script did.
    }
    engine.finalize();
    // The script's last line is judged by its own answer before the run's end is: a refused
    // last line ends the run as refused, however late the device answers (within the bound).
    g_C2PythonInterface.waitForRunEnd();
    g_C2PythonInterface.closeRecordFile();
    // Refused, stopped, its line not sent or unanswered, its link ended, or the script ended
    // on a call refused as too fast: the run did not run to its end.
    bool endedEarly
        = g_C2PythonInterface.aborted() || (scriptFailed && g_C2PythonInterface.refusedTooFast());
    if (endedEarly) {
        // Once: the script's own error already says it when a call failed on it.
        const QString why = g_C2PythonInterface.whyEnded();
        if (!why.isEmpty() && !scriptError.contains(why))
            emit sigScriptResult(why);
    }
    if (!program.isEmpty()) {
        if (!ScriptWaits::closeDownload(g_C2PythonInterface.run(),
                [this](const QString& text) { emit sigScriptResult(text); })) {
            // The link's end is said once; a box that did not take the end is said always.
            if (!g_C2PythonInterface.linkEnded())
                emit sigScriptResult(downloadNotClosedText());
            else if (!endedEarly)
                emit sigScriptResult(g_C2PythonInterface.whyEnded());
            endedEarly = true;
        }
        g_C2PythonInterface.setIdle();
    }
    // A download that ended early stored no whole program.
    if (!m_exportArg.isEmpty() && !endedEarly)
        emit sigScriptResult(tr("save GCode complete!"));
    // Sends the first status query and follows the arm until it stops.
    g_C2PythonInterface.setFinishing();
    m_thread.quit();
    ScriptRunGuard::release(guardOwner());
    emit scriptRunStatus(false);
    return !endedEarly;
}

QString QScriptThread::endedEarlyText(const QString& module)
{
    return tr("%1 did not run to its end.").arg(module);
}
