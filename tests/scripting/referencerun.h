#pragma once

#include <QProcess>
#include <QString>

// A reference program (a few lines of the system's Python) that a test compares the program
// with. Its start and its end are awaited each with a bound far past what a loaded machine
// needs and below ctest's limit for a test; a failure says which of them did not come.
namespace ReferenceRun {

constexpr int StartBoundMs = 30000;
constexpr int EndBoundMs = 120000;

// Waits for the program started on process to start and then to end. Empty when it ran to its
// end with status 0; else what happened: not started, not ended, or failed with its errors.
inline QString wait(QProcess& process)
{
    const QString name = process.program();
    if (!process.waitForStarted(StartBoundMs))
        return QStringLiteral("%1 did not start: %2").arg(name, process.errorString());
    if (!process.waitForFinished(EndBoundMs))
        return QStringLiteral("%1 started but did not end within %2 s")
            .arg(name)
            .arg(EndBoundMs / 1000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("%1 failed (exit status %2): %3")
            .arg(name)
            .arg(process.exitCode())
            .arg(QString::fromUtf8(process.readAllStandardError()));
    return QString();
}

} // namespace ReferenceRun
