#include "scripting/xpythonthread.h"

#include "core/apppaths.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "scripting/pythoncallback.h"
#include "scripting/pythonengine.h"
#include "scripting/scriptreplies.h"
#include "scripting/scriptwaits.h"
#include "scripting/scriptrunguard.h"
#include "scripting/xpythonmessage.h"

#include <QFileInfo>

XPythonThread::XPythonThread(QObject* parent)
    : QThread(parent)
{
}

bool XPythonThread::runFile(const QString& path)
{
    m_refused = false;
    if (!QFileInfo::exists(path))
        return false;
    m_path = path;
    if (isRunning())
        wait();
    if (!ScriptRunGuard::tryAcquire(guardOwner())) {
        m_refused = true;
        return false;
    }
    // What an earlier run still owes is no answer to this run's lines.
    PythonCallBack::startRun();
    g_pythonRunState = RunReady;
    start(QThread::InheritPriority);
    return true;
}

QString XPythonThread::endedEarlyText() { return tr("The script did not run to its end."); }

void XPythonThread::endRun()
{
    // Nothing more is recorded: the emptied files are not held past the run, whichever way
    // it ended.
    PythonCallBack::closeRecords();
    // Given back before the last signals, so that the page may start again once it sees them.
    ScriptRunGuard::release(guardOwner());
    emit pythonRunStatus(false);
}

void XPythonThread::run()
{
    const QString module = QFileInfo(m_path).baseName();
    emit pythonRunStatus(true);
    if (!PythonCallBack::registerModule()) {
        emit pythonMessage(tr("Internal error."));
        endRun();
        return;
    }
    const QString app = appDir();
    QString apiDir = app + QStringLiteral("/res/pythonapi");
    const QString home = app + QStringLiteral("/res/controlbox/Python387");

    PythonEngine engine;
    const bool started = engine.init(home.toUtf8());
    QString error = engine.lastError();
    if (started) {
        if (g_SysConfig.is4Axis())
            apiDir = app + QStringLiteral("/res/pythonapi-Q6");
        if (g_SysConfig.is3Axis())
            apiDir = app + QStringLiteral("/res/pythonapi-3axis");
        engine.addPath(app);
        engine.addPath(apiDir);
        const QString download = g_pythonDownloadFile;
        if (!download.isEmpty()) {
            QByteArray reply;
            const QString open = QStringLiteral("o120") + QFileInfo(download).baseName();
            // The download's opening line is its first: it waits for nothing older owed.
            if (!PythonCallBack::waitForClearStart()
                || !g_QSerial.sendAndWait(open, reply, 3000, "ok", {}, PythonCallBack::run())) {
                engine.finalize();
                if (PythonCallBack::linkEnded())
                    emit pythonMessage(OwedAnswers::endedText(PythonCallBack::linkEnd()));
                else if (g_pythonRunState.load() != RunStopRequested)
                    emit pythonMessage(
                        tr("The download did not start: the device did not accept it."));
                endRun();
                return;
            }
        }
        error = engine.lastError();
        engine.loadModule(module, true);
        error = engine.lastError();
    }
    engine.finalize();
    // The script records nothing more; a record that did not keep its lines fails the run.
    PythonCallBack::closeRecords();
    // The run ends once the device has answered its lines: a refusal of the last one is shown
    // and counted like the others, and a closing line goes out behind it.
    PythonCallBack::LastAnswer last = PythonCallBack::LastAnswer::Came;
    QString notClosed;
    if (started) {
        last = PythonCallBack::waitForLastAnswer(
            [this](const QString& text) { emit pythonMessage(text); });
        const QString download = g_pythonDownloadFile;
        if (!download.isEmpty()) {
            if (!ScriptWaits::closeDownload(PythonCallBack::run(),
                    [this](const QString& text) { emit pythonMessage(text); }))
                notClosed = downloadNotClosedText();
        }
    }
    // A script ended by the end of its link did not complete: the page says why it ended.
    if (PythonCallBack::linkEnded()) {
        emit pythonMessage(OwedAnswers::endedText(PythonCallBack::linkEnd()));
        emit pythonMessage(endedEarlyText());
        endRun();
        return;
    }
    // Before the script's last words: a stopped script ends saying that it was stopped.
    if (!notClosed.isEmpty())
        emit pythonMessage(notClosed);
    if (!error.isEmpty())
        emit pythonMessage(error);
    // A call that could not be carried out (a line that did not go out, a reading not made),
    // also when the script caught its failure.
    const QString failure = PythonCallBack::runFailure();
    if (!failure.isEmpty() && failure != error)
        emit pythonMessage(failure);
    if (g_pythonRunState.load() == RunStopRequested) {
        // A stopped script did not complete. The page has said that it was stopped; the
        // script's end says so too, unless its error already did.
        if (error.isEmpty())
            emit pythonMessage(PythonCallBack::stopText());
    } else if (!failure.isEmpty() || !notClosed.isEmpty()) {
        emit pythonMessage(endedEarlyText());
    } else if (last == PythonCallBack::LastAnswer::TimedOut) {
        emit pythonMessage(PythonCallBack::lastAnswerTimedOutText());
    } else {
        emit pythonMessage(tr("python script execution complete."));
    }
    endRun();
}
