#include "core/applog.h"

#include "core/apppaths.h"
#include "core/textcodec.h"
#include "core/usertextfile.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdarg>
#include <cstdio>

AppLog g_AppLog;

AppLog::AppLog() = default;

AppLog::~AppLog()
{
    if (m_file) {
        m_file->close();
        delete m_file;
    }
}

void AppLog::log(const QString& text)
{
    note(text);
    qDebug().noquote() << text;
}

void AppLog::note(const QString& text)
{
    QMutexLocker locker(&m_lock);
    if (!m_file) {
        // The folder is not created here: without "data" the lines only reach the console.
        const QString path = appDir() + "/data/error.log";
        // Appended in place, outside the save road: a log line is never read back as the
        // program's data, and a line lost to a full disk leaves the earlier ones whole.
        m_file = new QFile(path);
        // Opening a named pipe for writing waits for a reader, and the start with it; a device
        // is no log. Neither is opened. Where no log can be had (those, a folder, a file that
        // refuses the open) the lines reach the console only, which says why once.
        QString unopened;
        if (UserTextFile::check(path).verdict == UserTextFile::Verdict::NotAFile)
            unopened = UserTextFile::notAFileLogLine(path);
        else if (QFileInfo(path).isDir())
            unopened = path + QStringLiteral(" is a folder; it was not opened");
        else if (!m_file->open(QIODevice::Append | QIODevice::Text)
            && QFileInfo::exists(appDir() + "/data"))
            unopened = path + QStringLiteral(" could not be opened: ") + m_file->errorString();
        if (!unopened.isEmpty()) {
            const QByteArray line = "rovana-studio: the log goes to the console only: "
                + unopened.toLocal8Bit() + ".\n";
            std::fputs(line.constData(), stderr);
        }
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = now.toString("yyyy-MM-dd ") + now.toString("hh:mm:ss.zzz ");
    if (m_file->isOpen()) {
        QTextStream out(m_file);
        if (gbkCodec())
            out.setCodec(gbkCodec());
        out << stamp << text << "\n";
        out.flush();
    }
}

void AppLog::logf(const char* format, ...)
{
    // Stays a valid empty text should the formatting itself fail.
    char buffer[800] = { 0 };
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // A cut may fall inside a multi-byte character; the decoder replaces the stray byte.
    log(QString::fromUtf8(buffer));
}

void AppLog::debug(const char*, ...)
{
}

void AppLog::reopen()
{
    QMutexLocker locker(&m_lock);
    if (m_file) {
        m_file->close();
        delete m_file;
        m_file = nullptr;
    }
}
