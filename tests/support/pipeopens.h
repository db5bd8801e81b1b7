#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/inotify.h>
#include <unistd.h>

// Counts the opens of a named pipe from the moment it is made, while a reader of the test holds
// it open: a writer's open that should not have happened then returns (and is counted, its
// bytes kept) instead of hanging the test.
class PipeOpens {
public:
    explicit PipeOpens(const QString& pipe)
    {
        const QByteArray name = QFile::encodeName(pipe);
        m_reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_events = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_events >= 0)
            ::inotify_add_watch(m_events, name.constData(), IN_OPEN);
    }
    ~PipeOpens()
    {
        ::close(m_events);
        ::close(m_reader);
    }
    bool isValid() const { return m_reader >= 0 && m_events >= 0; }
    int opens() const
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(m_events, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                count += (event->mask & IN_OPEN) ? 1 : 0;
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return count;
    }
    QByteArray written() const
    {
        char buffer[4096];
        const ssize_t got = ::read(m_reader, buffer, sizeof buffer);
        return got > 0 ? QByteArray(buffer, int(got)) : QByteArray();
    }

private:
    int m_reader = -1;
    int m_events = -1;
};

// Puts at path what a user may have left in place of a file the program writes: a named pipe
// (its opens counted in pipe) or, for any other kind, a link to /dev/null. False where it could
// not.
inline bool placeNotRegular(const QString& kind, const QString& path, std::unique_ptr<PipeOpens>& pipe)
{
    if (kind != QLatin1String("pipe"))
        return QFile::link(QStringLiteral("/dev/null"), path);
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        return false;
    pipe = std::make_unique<PipeOpens>(path);
    return pipe->isValid();
}

// After a write that must have refused what placeNotRegular put at path: a fault unless the
// pipe was never opened nor written to, and what stood there still does.
inline QString notRegularFault(const QString& path, const PipeOpens* pipe)
{
    if (pipe) {
        const int opens = pipe->opens();
        if (opens != 0)
            return QStringLiteral("the pipe was opened %1 times").arg(opens);
        const QByteArray written = pipe->written();
        if (!written.isEmpty())
            return QStringLiteral("the pipe got \"%1\"").arg(QString::fromUtf8(written));
    }
    struct stat after;
    if (::lstat(QFile::encodeName(path).constData(), &after) != 0)
        return QStringLiteral("nothing stands at %1 any more").arg(path);
    if (pipe ? !S_ISFIFO(after.st_mode)
             : QFileInfo(path).symLinkTarget() != QLatin1String("/dev/null"))
        return QStringLiteral("what stood at %1 was replaced").arg(path);
    return QString();
}
