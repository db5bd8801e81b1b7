// rovana-devsim: a simulated arm on a pseudo-terminal. Prints the terminal's path and answers
// until interrupted. Point the program at it with ROVANA_EXTRA_PORTS=<path>.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <memory>
#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "tests/support/simcontrolbox.h"
#include "tests/support/simdevice.h"

// Runs a simulated device on a terminal of its own until a signal ends it or the device stops by
// itself. The options choose between two kinds of device, and from then on one reference serves
// both, so starting, linking, printing and polling share a path. The order matters: signals are
// blocked before a thread can inherit the mask, the device is configured before it starts, and its
// path is read only after that. Exit codes are 2 for an unknown model, 1 for a failed start or
// link, and 0 after a normal end.
int main(int argc, char** argv)
{
    // Block the ending signals before the device thread starts, so that only sigwait sees them.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Simulated robot arm on a pseudo-terminal; prints the terminal's path."));
    parser.addHelpOption();
    QCommandLineOption modelOpt(QStringLiteral("model"),
        QStringLiteral("Model tag: Kelvary, Q6, ZK7, Brix3 or Norvo (default Kelvary)."),
        QStringLiteral("name"), QStringLiteral("Kelvary"));
    QCommandLineOption versionOpt(QStringLiteral("version-text"),
        QStringLiteral("Firmware version after the model tag (default V1.2.0)."),
        QStringLiteral("text"), QStringLiteral("V1.2.0"));
    QCommandLineOption linkOpt(QStringLiteral("link"),
        QStringLiteral("Also reach the terminal through a symbolic link at this path."),
        QStringLiteral("path"));
    QCommandLineOption silentOpt(
        QStringLiteral("silent"), QStringLiteral("Record lines but never answer."));
    QCommandLineOption queryOpt(QStringLiteral("status-query"),
        QStringLiteral("A further line answered with the status report (\"?\" always is)."),
        QStringLiteral("line"));
    QCommandLineOption verboseOpt(
        QStringLiteral("verbose"), QStringLiteral("Print every received line."));
    QCommandLineOption noDumpOpt(QStringLiteral("no-settings-dump"),
        QStringLiteral("Answer \"$$\" with a bare \"ok\" instead of the settings dump."));
    QCommandLineOption lfOpt(QStringLiteral("dump-lf"),
        QStringLiteral("End the settings dump's lines with LF alone instead of CR LF."));
    parser.addOptions(
        { modelOpt, versionOpt, linkOpt, silentOpt, queryOpt, verboseOpt, noDumpOpt, lfOpt });
    // For --help or an unknown option this call ends the process itself, so nothing below has been
    // created by then.
    parser.process(app);

    SimDevice::Model model;
    if (!SimDevice::modelFromName(parser.value(modelOpt), &model)) {
        std::fprintf(stderr, "unknown model: %s\n", qPrintable(parser.value(modelOpt)));
        return 2;
    }
    // The controller box answers its o-codes from a state of its own; the arms use the plain
    // device with its reply table.
    std::unique_ptr<SimControlBox> box;
    std::unique_ptr<SimDevice> arm;
    if (model == SimDevice::Norvo)
        box = std::make_unique<SimControlBox>();
    else
        arm = std::make_unique<SimDevice>(model);
    // Exactly one of the two pointers is set, so the reference is valid either way, and it lives
    // as long as its owner in this function.
    SimDevice& device = box ? box->device() : *arm;
    // The options applied in this block reach the plain device only; the box starts without them,
    // while --link and --verbose work for both.
    if (arm) {
        device.setModel(model, parser.value(versionOpt).toUtf8());
        // A person trying the program wants to see the arm move, at an arm's pace.
        if (!device.setUpAsStandalone())
            std::fprintf(stderr, "the arm will not move: %s\n", qPrintable(device.errorString()));
        device.setSilent(parser.isSet(silentOpt));
        device.setSettingsDump(!parser.isSet(noDumpOpt));
        device.setDumpLineFeedOnly(parser.isSet(lfOpt));
        // The option may be given several times, and each value adds one more query line.
        for (const QString& q : parser.values(queryOpt))
            device.addStatusQuery(q.toUtf8());
    }
    if (!(box ? box->start() : device.start())) {
        std::fprintf(stderr, "cannot start the device: %s\n", qPrintable(device.errorString()));
        return 1;
    }

    const QString link = parser.value(linkOpt);
    if (!link.isEmpty()) {
        // Replace an old link, never a real file.
        const QFileInfo old(link);
        // A real file at the path stays where it is, which makes the link call below fail and the
        // program return 1.
        if (old.isSymLink())
            QFile::remove(link);
        if (!QFile::link(device.portPath(), link)) {
            std::fprintf(stderr, "cannot create the link %s\n", qPrintable(link));
            return 1;
        }
    }
    std::printf("%s\n", qPrintable(device.portPath()));
    // Into a pipe stdout is buffered in blocks, so without the flush a script waiting for the path
    // would not get it yet.
    std::fflush(stdout);

    const bool verbose = parser.isSet(verboseOpt);
    // Index of the first line not yet printed: with 3 printed and 5 in the list, the next round
    // prints entries 3 and 4.
    int printed = 0;
    timespec tick { 0, 200 * 1000 * 1000 };
    for (;;) {
        // Waits at most 200 ms; a timeout gives -1, which leads on to the checks below, while a
        // signal number ends the loop.
        const int sig = sigtimedwait(&ending, nullptr, &tick);
        if (sig > 0)
            break;
        if (!device.isRunning())
            break;
        if (verbose) {
            const QList<QByteArray> lines = device.receivedLines();
            for (; printed < lines.size(); ++printed)
                std::printf("> %s\n", lines.at(printed).constData());
            std::fflush(stdout);
        }
    }
    if (box)
        box->stop();
    else
        device.hangUp();
    // Checked again, since something else may have taken the path's place meanwhile; a link whose
    // target has gone still counts as a link.
    if (!link.isEmpty() && QFileInfo(link).isSymLink())
        QFile::remove(link);
    return 0;
}
