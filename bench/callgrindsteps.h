#pragma once

// The instructions of one step of a benchmark alone, counted by callgrind. Run the benchmark as
//     valgrind --tool=callgrind --instr-atstart=no build/bench/<benchmark> [arguments]
// and callgrind collects the counted steps only: each leaves a dump of its own
// (callgrind.out.PID.N, named after the step) in the current folder for callgrind_annotate,
// and its count is read back from there. Wall times swing with the machine; instructions do
// not. Outside callgrind, or built without valgrind's headers, a step runs uncounted.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <functional>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ROVANA_CALLGRIND 1
#endif

namespace CallgrindSteps {

// True when the benchmark runs under valgrind and was built to count.
inline bool counting()
{
#ifdef ROVANA_CALLGRIND
    return RUNNING_ON_VALGRIND;
#else
    return false;
#endif
}

// The instructions callgrind counted for the last step it dumped under that name, read back from
// the dumps in the current folder; -1 when not under callgrind or when the dumps went elsewhere.
inline qint64 dumpedInstructions(const QString& step)
{
    const QDir here = QDir::current();
    const QString prefix
        = QStringLiteral("callgrind.out.%1.").arg(QCoreApplication::applicationPid());
    int lastPart = 0;
    qint64 instructions = -1;
    for (const QString& name : here.entryList({ prefix + QLatin1Char('*') }, QDir::Files)) {
        const int part = name.mid(prefix.size()).toInt();
        QFile dump(here.filePath(name));
        if (part <= lastPart || !dump.open(QIODevice::ReadOnly))
            continue;
        bool ours = false;
        while (!dump.atEnd()) {
            const QByteArray line = dump.readLine().trimmed();
            if (line == "desc: Trigger: Client Request: " + step.toUtf8()) {
                ours = true;
            } else if (ours && (line.startsWith("totals:") || line.startsWith("summary:"))) {
                lastPart = part;
                instructions
                    = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong();
                break;
            }
        }
    }
    return instructions;
}

// Runs step; under callgrind, answers the instructions it took alone, else -1.
inline qint64 count(const char* name, const std::function<void()>& step)
{
#ifdef ROVANA_CALLGRIND
    if (counting()) {
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
        step();
        CALLGRIND_DUMP_STATS_AT(name);
        CALLGRIND_STOP_INSTRUMENTATION;
        return dumpedInstructions(QString::fromLatin1(name));
    }
#else
    Q_UNUSED(name)
#endif
    step();
    return -1;
}

}
