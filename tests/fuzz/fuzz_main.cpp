// libFuzzer entry: ROVANA_FUZZ_HARNESS names the harness this run feeds (see fuzzHarnesses()).
#include "tests/fuzz/fuzzharness.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {
const FuzzHarness* g_harness = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const QString name = QString::fromLocal8Bit(qgetenv("ROVANA_FUZZ_HARNESS"));
    g_harness = findFuzzHarness(name);
    if (!g_harness) {
        std::fprintf(stderr, "ROVANA_FUZZ_HARNESS must name one of:");
        for (const FuzzHarness& h : fuzzHarnesses())
            std::fprintf(stderr, " %s", h.name);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application must not see libFuzzer's flags.
    static int qtArgc = 1;
    static char* qtArgv[] = { (*argv)[0], nullptr };
    (void)argc;
    new QApplication(qtArgc, qtArgv);
    fuzzAppDir();
    // libFuzzer ends a finished run with exit(). By then Qt's thread storage may be gone, so
    // the kept pages and the Modbus server cannot be taken down safely, and the program's
    // globals would still signal them: leave at once, with the temporary folder removed.
    // Crashes and leaks found during the run end the process on their own paths.
    std::atexit([] {
        removeFuzzAppDir();
        std::fflush(nullptr);
        std::_Exit(0);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString failure;
    if (!g_harness->run(QByteArray(reinterpret_cast<const char*>(data), int(size)), failure)) {
        std::fprintf(stderr, "%s: %s\n", g_harness->name, failure.toLocal8Bit().constData());
        std::abort();
    }
    return 0;
}
