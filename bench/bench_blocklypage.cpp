// The block page as a user has it, shown at 1200 x 700 on a display:
//  - the time from showing the page to "Loading finished" (the first show, which also starts
//    the web engine, and reloads of the loaded page);
//  - opening taught point files of 100, 1,000 and 10,000 points (or the counts given after the
//    number of reloads): from Open until the first frame that shows blocks, and until the
//    script pane shows the code of every point; then the page's code generation for the whole
//    program, and Export of it until the script has recorded every point's move.
// Uses the block page of the build when there is one, else the test suite's stand-in page
// (which has no workspace: then only the page load is measured).
// Run under a display: xvfb-run -a build/bench/bench_blocklypage [reloads [points ...]]
#include "bench/benchpointfile.h"
#include "core/xsysconfig.h"
#include "scripting/blocklyspliter.h"
#include "scripting/blocklywindow.h"
#include "scripting/scriptwnd.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/tempappdir.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

const int OpenLimitMs = 600000;

// Milliseconds until the view's next successful load, or -1 after 60 s.
qint64 untilLoaded(QWebEngineView* view, const std::function<void()>& start)
{
    QEventLoop loop;
    bool ok = false;
    auto c = QObject::connect(view, &QWebEngineView::loadFinished, [&](bool success) {
        ok = success;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    start();
    loop.exec();
    QObject::disconnect(c);
    return ok ? clock.elapsed() : -1;
}

void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs a script in the page; its result, or an invalid value when none came within ms. A late
// answer lands in state the callback shares, never in this frame.
QVariant evaluate(QWebEnginePage* page, const QString& script, int ms = OpenLimitMs)
{
    struct Answer {
        QVariant value;
        bool done = false;
    };
    auto answer = std::make_shared<Answer>();
    page->runJavaScript(script, [answer](const QVariant& value) {
        answer->value = value;
        answer->done = true;
    });
    QDeadlineTimer deadline(ms);
    while (!answer->done && !deadline.hasExpired())
        pump(5);
    return answer->value;
}

// Page-side helpers that use blockly's public interface (and the page's own code when it
// offers it), so that they measure any version of the page. A frame loop notes the first
// frame that draws blocks after arm().
const char* const Probe = R"(
window.benchProbe = {
    start: 0,
    drawn: -1,
    arm: function () {
        this.start = performance.now();
        this.drawn = -1;
        return true;
    },
    watch: function () {
        var probe = this;
        requestAnimationFrame(function frame(now) {
            var ws = Blockly.getMainWorkspace();
            if (probe.drawn < 0 && probe.start && ws && ws.getTopBlocks(false).length)
                probe.drawn = performance.now() - probe.start;
            requestAnimationFrame(frame);
        });
        return true;
    },
    generate: function () {
        var page = window.RovanaPage && RovanaPage.current && RovanaPage.current.controller;
        var t = performance.now();
        try {
            var code = page ? page.code() : python.pythonGenerator.workspaceToCode(Blockly.getMainWorkspace());
            return [performance.now() - t, code.split('\n').length - 1, ''];
        } catch (e) {
            return [performance.now() - t, 0, String(e)];
        }
    }
};
benchProbe.watch();
)";

// Waits until the page has loaded and answers over the channel.
bool pageAnswers(BlocklySpliter* host)
{
    QDeadlineTimer loaded(60000);
    while (host->getLoadState() != 2 && !loaded.hasExpired())
        pump(20);
    QSignalSpy clear(host, &BlocklySpliter::clearContent);
    QDeadlineTimer ready(60000);
    while (clear.isEmpty() && !ready.hasExpired()) {
        host->OnBtnNew();
        clear.wait(200);
    }
    return !clear.isEmpty();
}

struct OpenResult {
    double drawnMs = -1; // until the first frame that shows blocks
    qint64 codeMs = -1; // until the script pane shows the code of every point
    QString failure; // the message the page showed, or why the bench gave up
    double generateMs = -1;
    int codeLines = 0;
    qint64 exportMs = -1; // Export until the script has recorded every line
    int moves = 0; // move lines recorded
};

OpenResult openPoints(BlocklyWindow* window, const QString& path, int points)
{
    OpenResult result;
    BlocklySpliter* host = window->host();
    QTextBrowser* log = window->scriptPane()->logPane();
    log->clear();
    QWebEnginePage* page = host->view()->page();
    // A box the page shows (a file it cannot open) is answered and ends the wait.
    auto answerer = std::make_unique<ModalAnswerer>();
    evaluate(page, QStringLiteral("benchProbe.arm()"));
    QElapsedTimer clock;
    clock.start();
    host->openFile(path);
    // The page hands its code over once it holds the file.
    for (;;) {
        if (log->toPlainText().contains(QLatin1String("Open file complete"))) {
            const QString code = window->scriptPane()->codePane()->toPlainText();
            if (code.count(QLatin1String("api.wait(")) == points)
                break;
            log->clear(); // the code of the workspace before
        }
        if (!answerer->unexpected().isEmpty()) {
            result.failure = answerer->unexpected().first().text;
            return result;
        }
        if (clock.elapsed() > OpenLimitMs) {
            result.failure = QStringLiteral("not open after %1 s").arg(OpenLimitMs / 1000);
            return result;
        }
        pump(10);
    }
    result.codeMs = clock.elapsed();
    answerer.reset();
    while (clock.elapsed() < OpenLimitMs) {
        result.drawnMs = evaluate(page, QStringLiteral("benchProbe.drawn"), 1000).toDouble();
        if (result.drawnMs >= 0)
            break;
        pump(10);
    }
    const QVariantList generated = evaluate(page, QStringLiteral("benchProbe.generate()")).toList();
    if (generated.size() == 3) {
        result.generateMs = generated.at(0).toDouble();
        result.codeLines = generated.at(1).toInt();
        if (!generated.at(2).toString().isEmpty())
            result.failure = QStringLiteral("code generation: ") + generated.at(2).toString();
    }

    // Export records the program, point by point, into a G-code file.
    const QString gcode = path + QStringLiteral(".gcode");
    QFile::remove(gcode); // no question whether to replace it
    ModalAnswerer exporting;
    exporting.chooseFile(gcode);
    log->clear();
    clock.restart();
    host->OnBtnExportGCode();
    while (!log->toPlainText().contains(QLatin1String("tmpkzq done!")) && clock.elapsed() < OpenLimitMs)
        pump(20);
    result.exportMs = clock.elapsed();
    QFile file(gcode);
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
            if (file.readLine().startsWith("M2"))
                ++result.moves;
        }
    }
    if (result.moves != points)
        result.failure = QStringLiteral("Export recorded %1 moves").arg(result.moves);
    while (window->scriptPane()->scriptThread().isRunning())
        pump(20);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);
    const int reloads = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i)
        counts.push_back(atoi(argv[i]));
    if (counts.empty())
        counts = { 100, 1000, 10000 };

    TempAppDir dir(TempAppDir::ShippedResources);
    const bool real = QFileInfo::exists(QStringLiteral(ROVANA_BLOCKLY_PAGE_DIR "/index.html"));
    const QString page = real ? QStringLiteral(ROVANA_BLOCKLY_PAGE_DIR)
                              : QStringLiteral(ROVANA_BLOCKLY_FIXTURE_DIR "/page");
    const QString vendor = real ? QStringLiteral(ROVANA_BLOCKLY_VENDOR_DIR)
                                : QStringLiteral(ROVANA_BLOCKLY_FIXTURE_DIR "/vendor");
    if (!dir.isValid() || !g_SysConfig.load() || !copyTree(page, dir.resPath("blockly"))
        || !copyTree(vendor, dir.resPath("vendor")))
        return 1;

    BlocklyWindow window;
    window.resize(1200, 700);
    // The view comes with the first show; its load finishes later, in the event loop.
    QElapsedTimer shown;
    shown.start();
    window.show();
    QWebEngineView* view = window.host()->view();
    if (!view)
        return 1;
    qint64 first = untilLoaded(view, [] {});
    if (first >= 0)
        first = shown.elapsed();
    std::vector<qint64> again;
    for (int i = 0; i < reloads; ++i)
        again.push_back(untilLoaded(view, [&] { window.host()->OnBtnReload(); }));
    std::sort(again.begin(), again.end());

    std::printf("block page: %s\n", real ? "the build's res/blockly" : "stand-in page");
    std::printf("show to Loading finished, first show: %lld ms\n", static_cast<long long>(first));
    std::printf("reload to Loading finished, median of %d: %lld ms (min %lld, max %lld)\n", reloads,
        static_cast<long long>(again[again.size() / 2]), static_cast<long long>(again.front()),
        static_cast<long long>(again.back()));
    std::fflush(stdout);
    if (first < 0 || again.front() < 0)
        return 1;
    if (!real)
        return 0;

    BlocklySpliter* host = window.host();
    if (!pageAnswers(host) || !evaluate(view->page(), QString::fromLatin1(Probe)).toBool()) {
        std::printf("the page does not answer\n");
        return 1;
    }
    int failures = 0;
    for (int points : counts) {
        const QString name = QStringLiteral("bench%1.pmt").arg(points);
        if (!dir.writeFile(QStringLiteral("data/") + name, benchPointFile(points)))
            return 1;
        const OpenResult r = openPoints(&window, dir.dataPath(name), points);
        if (r.codeMs < 0) {
            ++failures;
            std::printf("open %5d points: failed: %s\n", points, qPrintable(r.failure.left(200)));
        } else {
            std::printf("open %5d points: blocks drawn %8.0f ms, code of all points in the script "
                        "pane %8lld ms; code generation %8.1f ms, %d lines; Export %8lld ms, %d "
                        "moves%s%s\n",
                points, r.drawnMs, static_cast<long long>(r.codeMs), r.generateMs, r.codeLines,
                static_cast<long long>(r.exportMs), r.moves, r.failure.isEmpty() ? "" : "; ",
                qPrintable(r.failure.left(200)));
        }
        std::fflush(stdout);
        // An empty workspace for the next file, outside the figures.
        pageAnswers(host);
        const QString empty = QStringLiteral("Blockly.getMainWorkspace().getTopBlocks(false).length");
        while (evaluate(view->page(), empty).toInt() != 0)
            pump(50);
        pump(500);
    }
    return failures ? 2 : 0;
}
