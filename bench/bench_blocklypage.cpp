// Prints, in milliseconds, the time from showing the block page to "Loading finished": the
// first show (which also starts the web engine) and then reloads of the loaded page. Uses the
// block page of the build when there is one, else the test suite's stand-in page.
// Run under a display: xvfb-run -a build/bench/bench_blocklypage [reloads]
#include "core/xsysconfig.h"
#include "scripting/blocklyspliter.h"
#include "scripting/blocklywindow.h"
#include "tests/support/tempappdir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);
    const int reloads = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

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
    return first < 0 || again.front() < 0 ? 1 : 0;
}
