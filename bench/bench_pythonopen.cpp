// How long the Python page holds the window to open a script, for files within the page's
// limits: a 1 MB script on one line (a string without a blank, and calls with blanks), a
// megabyte in lines of 96 characters, and 2 MB in lines of the longest length the editor takes.
// Each figure runs from Open to the page painted with the file (or with the refusal in its output
// pane). Run on a display as a user has it: xvfb-run -a build/bench/bench_pythonopen
#include "core/xsysconfig.h"
#include "scripting/codeeditor.h"
#include "scripting/pythonprogram.h"
#include "tests/support/tempappdir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextBrowser>

#include <cstdio>

namespace {

// A line of Python of exactly the given length: calls with blanks between them, or (the worst
// for the layout, which finds no place to break it) one string without a blank.
QByteArray scriptLine(int length, bool blanks)
{
    if (!blanks)
        return "x = '" + QByteArray(length - 6, '7') + "'";
    const QByteArray word = "api.move_to(10, 0, 150) ";
    QByteArray line = "x = ";
    while (line.size() < length)
        line += word;
    line.truncate(length);
    return line;
}

qint64 openMs(Pythonprogram& page, TempAppDir& dir, const char* name, const QByteArray& text)
{
    dir.writeFile(QStringLiteral("data/") + QLatin1String(name), text);
    page.editor()->clear();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    page.loadFile(dir.dataPath(QLatin1String(name)));
    page.repaint();
    QCoreApplication::processEvents();
    return clock.elapsed();
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TempAppDir dir(TempAppDir::ShippedResources);
    if (!g_SysConfig.load()) {
        std::fprintf(stderr, "the shipped settings did not load\n");
        return 1;
    }
    Pythonprogram page;
    page.resize(1200, 700);
    page.show();
    QCoreApplication::processEvents();

    const QByteArray oneLine = scriptLine(1 << 20, false) + '\n';
    const QByteArray oneLineBlanks = scriptLine(1 << 20, true) + '\n';
    QByteArray manyLines;
    while (manyLines.size() < (1 << 20))
        manyLines += scriptLine(95, true) + '\n';
    QByteArray longestLines;
    while (longestLines.size() + 8193 <= Pythonprogram::MaxScriptBytes)
        longestLines += scriptLine(8192, false) + '\n';

    std::printf("Python page at 1200x700, platform %s: the window held while a script opens\n",
        qPrintable(QGuiApplication::platformName()));
    const struct {
        const char* title;
        const char* name;
        const QByteArray& text;
    } files[] = { { "1 MB on one line, a string", "oneline.py", oneLine },
        { "1 MB on one line, calls and blanks", "blanks.py", oneLineBlanks },
        { "1 MB in lines of 96 characters", "lines.py", manyLines },
        { "2 MB in strings of 8,192 characters", "longest.py", longestLines } };
    for (const auto& f : files) {
        const qint64 ms = openMs(page, dir, f.name, f.text);
        std::printf("%-36s %8lld ms  (%s)\n", f.title, static_cast<long long>(ms),
            page.editor()->document()->isEmpty() ? "refused" : "opened");
        std::fflush(stdout);
    }
    return 0;
}
