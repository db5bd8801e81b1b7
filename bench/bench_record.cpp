// Prints what recording one line of a script's run costs (an Export's or a Download's record
// file): the program's way on the Python page and on the block page, beside a plain QFile
// opened to append, written and closed for every line (the road before the write gate), and
// beside that road with the gate's checks run for every line. Wall time per line always; under
// callgrind the instructions per line, and the program's cost as a share of the plain road's
// (the aim: no more than 1.1 times):
//     valgrind --tool=callgrind --instr-atstart=no build/bench/bench_record [lines]
// The system calls per line: strace -c -f build/bench/bench_record 100000
#include "bench/callgrindsteps.h"
#include "core/textcodec.h"
#include "core/usertextfile.h"
#include "scripting/pythoncallback.h"
#include "scripting/recordfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

namespace {

const QString Line = QStringLiteral("G0 X120.5 Y-35.25 Z80 F2000");

struct Road {
    const char* name;
    std::function<void(const QString& path)> record;
};

struct Cost {
    double instructions = -1; // per line; -1 when not counted
    double ns = 0; // per line
};

Cost measure(const Road& road, const QString& path, int lines, RecordFile& record)
{
    // The first line pays for what is made once (the codec, the file engine): left out.
    QFile::remove(path);
    QFile(path).open(QIODevice::WriteOnly);
    // As a run does: the record is the file that was just emptied.
    record.setPath(path);
    road.record(path);
    Cost cost;
    QElapsedTimer clock;
    clock.start();
    const qint64 instructions = CallgrindSteps::count(road.name, [&] {
        for (int i = 0; i < lines; ++i)
            road.record(path);
    });
    cost.ns = double(clock.nsecsElapsed()) / lines;
    if (instructions >= 0)
        cost.instructions = double(instructions) / lines;
    const qint64 expected = qint64(lines + 1) * (Line.size() + 1); // ASCII: one byte a letter
    if (QFile(path).size() != expected)
        std::printf("  [%s recorded %lld bytes, not %lld]\n", road.name,
            static_cast<long long>(QFile(path).size()), static_cast<long long>(expected));
    return cost;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 2000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("record.gcode"));
    RecordFile record;

    // The Python page records the script's text in the local 8-bit encoding; the block page
    // records the bytes the script passed.
    const QByteArray utf8 = Line.toUtf8();
    const char* raw = utf8.constData();
    const Road python[] = {
        { "plain QFile per line",
            [](const QString& p) {
                QFile file(p);
                if (file.open(QIODevice::ReadWrite | QIODevice::Append))
                    file.write(toGbk(Line) + '\n');
            } },
        { "gate's checks per line",
            [](const QString& p) {
                QFile file(p);
                if (UserTextFile::openForWriting(file, QIODevice::ReadWrite | QIODevice::Append)
                        .isEmpty())
                    file.write(toGbk(Line) + '\n');
            } },
        { "the program's",
            [&record](const QString&) {
                static_cast<void>(PythonCallBack::appendRecord(record, Line));
            } },
    };
    const Road block[] = {
        { "plain QFile per line",
            [raw](const QString& p) {
                QFile file(p);
                if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
                    file.write(raw);
                    file.write("\n");
                }
            } },
        { "gate's checks per line",
            [raw](const QString& p) {
                QFile file(p);
                if (UserTextFile::openForWriting(file, QIODevice::WriteOnly | QIODevice::Append)
                        .isEmpty()) {
                    file.write(raw);
                    file.write("\n");
                }
            } },
        { "the program's",
            [&record, raw](const QString&) {
                static_cast<void>(
                    record.appendLine(QByteArray::fromRawData(raw, int(std::strlen(raw)))));
            } },
    };
    std::printf("recording %d lines of %d bytes\n", lines, int(utf8.size()) + 1);
    for (const auto& page :
        { std::make_pair("Python page", python), std::make_pair("block page", block) }) {
        std::printf("%s\n", page.first);
        double plain = -1;
        for (int i = 0; i < 3; ++i) {
            const Road& road = page.second[i];
            const Cost cost = measure(road, path, lines, record);
            if (plain < 0)
                plain = cost.instructions;
            std::printf("  %-24s %8.0f ns/line", road.name, cost.ns);
            if (cost.instructions >= 0)
                std::printf("  %8.0f instructions/line  %.2fx the plain QFile", cost.instructions,
                    cost.instructions / plain);
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    if (!CallgrindSteps::counting())
        std::printf("(instructions under callgrind only: valgrind --tool=callgrind "
                    "--instr-atstart=no %s)\n",
            argv[0]);
    return 0;
}
