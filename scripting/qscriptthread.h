#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>

// Runs one block script at a time in the embedded interpreter, on a worker thread of its own,
// with its device commands paced through the bridge (C2PythonInterface). The object lives on
// that thread; start, stop and isRunning are called from the GUI thread.
class QScriptThread : public QObject {
    Q_OBJECT
public:
    QScriptThread();
    ~QScriptThread() override;

    // Starts a run of the script file. The export argument is empty (plain run), a record file
    // path (export: record only), or a program name, "|" and a record file path (download to
    // the controller box). Starts nothing while a run is in progress, and nothing while the
    // Python page's run holds the interpreter (sigScriptResult then says so).
    bool start(const QString& path, const QString& exportArg = QString());
    // Quits the worker thread and waits for it. A script that no longer reaches the device is
    // interrupted once Stop's grace has passed; the wait is bounded.
    void stop();
    bool isRunning() const;
    // Stop for a run: aborts the bridge, and interrupts the interpreter when the script has not
    // ended shortly after, again and again until the run is over.
    void abortRun();

    static QString guardOwner() { return QStringLiteral("Block"); }
    // The last line of a run that was refused, stopped, could not send a line, had no answer to
    // its last line or lost its link, in place of "<module> done!"; the reason stands above it.
    static QString endedEarlyText(const QString& module);
    // How long a script may take to notice an abort before the interpreter is interrupted, and
    // how often it is interrupted again until its run is over.
    static constexpr int AbortGraceMs = 1000;
    static constexpr int AbortRepeatMs = 100;
    // How long stop() keeps interrupting a script that does not end.
    static constexpr int StopBoundMs = 5000;

signals:
    void sigScriptResult(QString strResult);
    void scriptRunStatus(bool running);

private slots:
    void run();

private:
    // The run itself; false when it did not run to its end.
    bool runScript();
    // Waits for the worker thread, interrupting the interpreter after the grace; false when it
    // still runs after the bound.
    bool waitForEnd(int boundMs);
    bool waitPumping(int ms);

    QThread m_thread;
    std::atomic<int> m_runsEnded { 0 };
    QString m_path;
    QString m_module;
    QString m_exportArg;
};
