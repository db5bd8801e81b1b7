// Prints the time to convert teaching point files of 1,000 and 10,000 points (or the counts
// given as arguments) into block XML, best of five runs.
#include "scripting/blocklyconvert.h"
#include "teach/pointfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// A taught program with a tool on every third point and a rail on every fifth.
QByteArray pointFile(int points)
{
    QByteArray text = PointFile::headerLine(QStringLiteral("Kelvary")).toUtf8() + '\n';
    for (int i = 0; i < points; ++i) {
        TeachPoint p;
        p.motion = i % 3;
        p.mode = uint(i % 2);
        p.name = QStringLiteral("p%1").arg(i);
        for (int a = 0; a < 6; ++a)
            p.values[a] = float((i * 7 + a * 13) % 170);
        p.values[6] = 2000;
        p.values[7] = float(i % 4) * 0.5f;
        p.trigger = i % 3 ? QStringLiteral("None") : QStringLiteral("Gripper");
        p.triggerValue = i % 3 ? QString() : QStringLiteral("On");
        p.accessory = i % 5 ? QStringLiteral("None") : QStringLiteral("Conveyor");
        p.accessoryValues
            = i % 5 ? QStringList({ "", "", "" }) : QStringList({ "Relative", "10", "500" });
        text += PointFile::pointLine(p).toUtf8() + '\n';
    }
    return text;
}

}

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
        const QByteArray text = pointFile(points);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return 1;
        file.close();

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
        std::printf("points %d (file %.1f KB): convert %.2f ms, %.2f us per point, XML %.1f MB\n",
            points, text.size() / 1024.0, best / 1e6, best / 1e3 / points, length * 2 / 1048576.0);
    }

    return 0;
}
