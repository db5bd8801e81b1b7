// Prints the time to convert teaching point files of 1,000 and 10,000 points (or the counts
// given as arguments) into block XML, best of five runs.
#include "bench/benchpointfile.h"
#include "scripting/blocklyconvert.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// Turns each requested count into a generated point file in a temporary folder, then times the
// converter on that path alone. The file is written in full and closed before the first run, so
// generating and saving the data stay outside the measurement. The five runs work on the same
// unchanged file, and the fastest one is reported.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << std::atoi(argv[i]);
    if (counts.isEmpty())
        counts = { 1000, 10000 };

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    for (int points : counts) {
        const QString path = dir.filePath(QStringLiteral("bench%1.pmt").arg(points));
        QFile file(path);
        const QByteArray text = benchPointFile(points);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return 1;
        file.close();

        // No run is faster than a negative time, so -1 marks that none has finished and the first
        // run always replaces it.
        qint64 best = -1;
        int length = 0;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer clock;
            clock.start();
            const QString xml = BlocklyPointConverter::pointFileToXml(path);
            const qint64 ns = clock.nsecsElapsed();
            length = xml.size();
            if (best < 0 || ns < best)
                best = ns;
        }
        // QString stores two bytes per character, hence length * 2. A best of 5,000,000 ns for
        // 1,000 points prints as 5.00 ms and 5.00 us per point.
        std::printf("points %d (file %.1f KB): convert %.2f ms, %.2f us per point, XML %.1f MB\n",
            points, text.size() / 1024.0, best / 1e6, best / 1e3 / points, length * 2 / 1048576.0);
    }

    return 0;
}
