// How long the Python page holds the window for scripts of long lines. First the editor itself,
// whatever the page's line limit: a script with one line of 64 KB to 1 MB (a string without a
// blank, and calls with blanks, the worst and the commonest for the layout and the highlighter)
// set into the editor and painted, then a key typed at the end and in the middle of that line,
// each keystroke processed and painted. Then Open, within the page's limits: a 1 MB script on
// one line, a megabyte in lines of 96 characters, and 2 MB in lines of the longest length the
// page takes; each figure runs from Open to the page painted with the file (or with the refusal
// in its output pane). Run on a display as a user has it: xvfb-run -a build/bench/bench_pythonopen
#include "core/xsysconfig.h"
#include "scripting/codeeditor.h"
#include "scripting/pythonprogram.h"
#include "tests/support/tempappdir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>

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

// The page painted after the editor took a change.
qint64 paintedMs(Pythonprogram& page, const QElapsedTimer& clock)
{
    page.repaint();
    QCoreApplication::processEvents();
    return clock.elapsed();
}

// One key typed at a place of the first line, as a person types it: the event through the
// editor, then the page painted. The slowest of three.
qint64 typeMs(Pythonprogram& page, int position)
{
    CodeEditor* editor = page.editor();
    qint64 slowest = 0;
    for (int i = 0; i < 3; ++i) {
        QTextCursor cursor(editor->document()->firstBlock());
        cursor.setPosition(qMin(position, editor->document()->firstBlock().length() - 1));
        editor->setTextCursor(cursor);
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(editor, &press);
        QCoreApplication::sendEvent(editor, &release);
        slowest = qMax(slowest, paintedMs(page, clock));
    }
    return slowest;
}

void longLineRow(Pythonprogram& page, int kb, bool blanks)
{
    const QString text
        = QString::fromLatin1(scriptLine(kb * 1024, blanks)) + QStringLiteral("\napi.home()\n");
    page.editor()->clear();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    page.editor()->setPlainText(text);
    const qint64 open = paintedMs(page, clock);
    const qint64 end = typeMs(page, kb * 1024);
    const qint64 middle = typeMs(page, kb * 512);
    std::printf("%5d KB  %-22s %8lld %10lld %10lld\n", kb,
        blanks ? "calls and blanks" : "a string, no blank", static_cast<long long>(open),
        static_cast<long long>(end), static_cast<long long>(middle));
    std::fflush(stdout);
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
    while (longestLines.size() + Pythonprogram::MaxLineChars + 1 <= Pythonprogram::MaxScriptBytes)
        longestLines += scriptLine(Pythonprogram::MaxLineChars, false) + '\n';

    std::printf("Python page at 1200x700, platform %s: the window held (ms) by a script with one "
                "long line\n",
        qPrintable(QGuiApplication::platformName()));
    std::printf("line     kind                   shown   key at end  key in middle\n");
    const int maxKb = argc > 1 ? qMax(16, atoi(argv[1])) : 512;
    for (int kb = 16; kb <= maxKb; kb *= 2) {
        longLineRow(page, kb, false);
        longLineRow(page, kb, true);
    }

    std::printf(
        "\nOpen, with the page's limit of %d characters in a line:\n", Pythonprogram::MaxLineChars);
    const struct {
        const char* title;
        const char* name;
        const QByteArray& text;
    } files[] = { { "1 MB on one line, a string", "oneline.py", oneLine },
        { "1 MB on one line, calls and blanks", "blanks.py", oneLineBlanks },
        { "1 MB in lines of 96 characters", "lines.py", manyLines },
        { "2 MB in lines of the longest length", "longest.py", longestLines } };
    for (const auto& f : files) {
        const qint64 ms = openMs(page, dir, f.name, f.text);
        std::printf("%-36s %8lld ms  (%s)\n", f.title, static_cast<long long>(ms),
            page.editor()->document()->isEmpty() ? "refused" : "opened");
        std::fflush(stdout);
    }
    return 0;
}
