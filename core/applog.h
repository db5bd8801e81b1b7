#pragma once

#include <QMutex>
#include <QString>

class QFile;

// The program log: "<app>/data/error.log", one time-stamped line per event, safe to call
// from any thread. The file is opened at the first line and stays open for the run.
class AppLog
{
public:
    AppLog();
    ~AppLog();
    AppLog(const AppLog&) = delete;
    AppLog& operator=(const AppLog&) = delete;

    void log(const QString& text);
    // A line for the file only, not the console: long or frequent traces such as the device's
    // settings dump, which would bury the console's lines.
    void note(const QString& text);
    void logf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Detailed traces: accepted and dropped, so they never reach the file or the console.
    void debug(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Test support: forget the open file so that the next line opens it again (for example
    // after the app folder was redirected).
    void reopen();

private:
    QMutex m_lock;
    QFile* m_file = nullptr;
};

extern AppLog g_AppLog;
