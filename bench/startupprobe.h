#pragma once

// What the start-up benchmark's children report: "shown" once their window is on screen, and
// a line of memory and process figures read from /proc.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace startupprobe {

// Time the window is given to settle after it is shown (timers of the start-up, a port poll).
constexpr int SettleMs = 2000;

inline QMap<int, int> parentsOfAll()
{
    QMap<int, int> parents;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The command name may hold blanks and parentheses: the fields follow its last ')'.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parents.insert(pid, fields.at(1).toInt());
    }
    return parents;
}

// This process and all its descendants.
inline QList<int> processTree()
{
    const QMap<int, int> parents = parentsOfAll();
    QList<int> tree = { int(getpid()) };
    for (int i = 0; i < tree.size(); ++i) {
        for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
            if (it.value() == tree.at(i) && !tree.contains(it.key()))
                tree.append(it.key());
        }
    }
    return tree;
}

// A "Key:   1234 kB" line of a /proc file, in kB; 0 when absent.
inline qint64 procKb(const QString& path, const QByteArray& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// "rss <kB of this process> procs <count> treepss <kB of the whole tree, proportional>"
inline QByteArray figuresLine()
{
    const QList<int> tree = processTree();
    qint64 pss = 0;
    for (int pid : tree)
        pss += procKb(QStringLiteral("/proc/%1/smaps_rollup").arg(pid), "Pss:");
    return "rss " + QByteArray::number(procKb(QStringLiteral("/proc/self/status"), "VmRSS:"))
        + " procs " + QByteArray::number(tree.size()) + " treepss " + QByteArray::number(pss);
}

inline void say(const QByteArray& line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

// Says "shown" once the given top-level window has been exposed and painted.
class ShownProbe : public QObject {
public:
    explicit ShownProbe(std::function<QWidget*()> window, std::function<void()> then)
        : m_window(std::move(window))
        , m_then(std::move(then))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_done || event->type() != QEvent::Expose)
            return false;
        QWidget* window = m_window();
        if (!window || watched != window->windowHandle() || !window->windowHandle()->isExposed())
            return false;
        m_done = true;
        // Queued: the expose event paints the window before this runs.
        QTimer::singleShot(0, [this] {
            say("shown");
            m_then();
        });
        return false;
    }

private:
    std::function<QWidget*()> m_window;
    std::function<void()> m_then;
    bool m_done = false;
};

} // namespace startupprobe
