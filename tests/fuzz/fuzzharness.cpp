#include "tests/fuzz/fuzzharness.h"

#include "core/applog.h"
#include "core/machineregistry.h"
#include "core/xsysconfig.h"
#include "tests/support/tempappdir.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTimer>

const QVector<FuzzHarness>& fuzzHarnesses()
{
    static const QVector<FuzzHarness> all = {
        { "xmlconfig", fuzzXmlConfig },
        { "sysconfig", fuzzSysConfig },
        { "machines", fuzzMachines },
        { "armreply", fuzzArmReply },
        { "paramreply", fuzzParamReply },
        { "panelfile", fuzzPanelFile },
        { "pointfile", fuzzPointFile },
        { "drawingfile", fuzzDrawingFile },
        { "ncprogram", fuzzNcProgram },
        { "tracedsvg", fuzzTracedSvg },
        { "modbus", fuzzModbus },
    };
    return all;
}

const FuzzHarness* findFuzzHarness(const QString& name)
{
    for (const FuzzHarness& h : fuzzHarnesses())
        if (name == QLatin1String(h.name))
            return &h;
    return nullptr;
}

namespace {
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QList<std::function<void()>>& cleanUps()
{
    // Never destroyed: the clean-ups run from an exit handler, after static objects made
    // later than its registration are gone.
    static auto* all = new QList<std::function<void()>>;
    return *all;
}
}

void atFuzzStop(const std::function<void()>& cleanUp) { cleanUps().append(cleanUp); }

void stopFuzzHarnesses()
{
    while (!cleanUps().isEmpty())
        cleanUps().takeLast()();
}

namespace {
TempAppDir& fuzzApp()
{
    static TempAppDir app(TempAppDir::ShippedResources, QStringLiteral("app"));
    return app;
}
}

void removeFuzzAppDir()
{
    // The log's link to /dev/null first: the recursive removal leaves links to devices.
    QFile::remove(fuzzApp().dataPath(QStringLiteral("error.log")));
    // The folder is the temporary folder's "app" child.
    QDir(QFileInfo(fuzzApp().path()).path()).removeRecursively();
}

QString fuzzAppDir()
{
    // Removed at exit, after the program's log that it redirects.
    static TempAppDir& app = fuzzApp();
    static const bool loaded = [] {
        // Replies and files log and trace by the line; at fuzzing rates that is only noise.
        qInstallMessageHandler(quiet);
        QFile::remove(app.dataPath(QStringLiteral("error.log")));
        QFile::link(QStringLiteral("/dev/null"), app.dataPath(QStringLiteral("error.log")));
        g_AppLog.reopen();
        g_MachineRegistry.load();
        g_MachineRegistry.setCurrentName(QStringLiteral("Kelvary"));
        return g_SysConfig.load();
    }();
    Q_UNUSED(loaded)
    return app.path();
}

QStringList receivedLines(const QByteArray& input)
{
    QStringList lines;
    for (const QByteArray& line : input.split('\n'))
        lines << QString::fromUtf8(line);
    return lines;
}

QByteArray readFuzzFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeFuzzFile(const QString& relativePath, const QByteArray& input)
{
    const QString path = fuzzAppDir() + QLatin1Char('/') + relativePath;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(input);
    return path;
}

struct DialogCloser::Private {
    QTimer timer;
};

DialogCloser::DialogCloser()
    : d(new Private)
{
    // A zero timer runs in the dialog's own modal loop too.
    d->timer.setInterval(0);
    QObject::connect(&d->timer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    d->timer.start();
}

DialogCloser::~DialogCloser() { delete d; }
