#include "params/firmwareupgrade.h"

#include "core/applog.h"
#include "core/apppaths.h"
#include "core/qextserialenumerator.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace FirmwareUpgrade {

const char* const EsptoolPath = "controlbox/Python387/Scripts/esptool.py.exe";
const char* const AvrdudePath = "updatehex/avrdude.exe";

namespace {

    int g_waitLimitMs = 30000;
    // How long a terminated flasher may take to end before it is killed, and a killed one.
    const int StopGraceMs = 3000;

} // namespace

int waitLimitMs() { return g_waitLimitMs; }

void setWaitLimitMs(int ms) { g_waitLimitMs = ms; }

QString controlBoxFolder() { return getResPath(QStringLiteral("controlbox/binfile/")); }

QString armFolder(const QString& familyEntry)
{
    QString folder = getResPath(QStringLiteral("hexfile/"));
    if (familyEntry == QLatin1String("Brix3"))
        folder += QLatin1String("bixr3/");
    else if (familyEntry == QLatin1String("ZK7/Q6"))
        folder += QLatin1String("Q6/");
    return folder;
}

QString newestFile(const QString& folder, const QString& pattern)
{
    // Without CaseSensitive the name filter would also take "FIRMWARE.BIN".
    const QFileInfoList files
        = QDir(folder).entryInfoList({ pattern }, QDir::Files | QDir::CaseSensitive, QDir::Time);
    return files.isEmpty() ? QString() : files.first().absoluteFilePath();
}

QString devicePath(const QString& portName)
{
    const QList<QextPortInfo> ports = QextSerialEnumerator::getPorts();
    for (const QextPortInfo& info : ports) {
        if (info.portName == portName && !info.physName.isEmpty())
            return info.physName;
    }
    return portName;
}

QStringList esptoolArguments(const QString& port, const QString& firmware)
{
    return { QStringLiteral("--chip"), QStringLiteral("esp32"), QStringLiteral("--port"), port,
        QStringLiteral("--baud"), QStringLiteral("921600"), QStringLiteral("write_flash"),
        QStringLiteral("-z"), QStringLiteral("--spi-connection"), QStringLiteral("SPI"),
        QStringLiteral("--flash_mode"), QStringLiteral("qio"), QStringLiteral("--flash_freq"),
        QStringLiteral("80m"), QStringLiteral("--flash_size"), QStringLiteral("detect"),
        QStringLiteral("0x00"), firmware };
}

QStringList avrdudeArguments(const QString& port, const QString& firmware)
{
    return { QStringLiteral("-c"), QStringLiteral("stk500v2"), QStringLiteral("-p"),
        QStringLiteral("m2560"), QStringLiteral("-P"), port, QStringLiteral("-b"),
        QStringLiteral("115200"), QStringLiteral("-D"), QStringLiteral("-V"), QStringLiteral("-U"),
        QStringLiteral("flash:w:") + firmware + QStringLiteral(":i") };
}

int esptoolProgress(const QByteArray& chunk)
{
    const QList<QByteArray> pieces = chunk.split('(');
    if (pieces.size() < 2)
        return -1;
    const QList<QByteArray> number = pieces.at(1).split('%');
    if (number.size() < 2)
        return -1;
    return number.first().trimmed().toInt();
}

bool finishedCleanly(QProcess& process, int limitMs)
{
    // waitForFinished also answers false for a flasher that ended before the call.
    const bool ended = process.waitForFinished(limitMs) || process.state() == QProcess::NotRunning;
    if (!ended) {
        g_AppLog.logf("flasher still running after %d ms, stopping it", limitMs);
        process.terminate();
        if (!process.waitForFinished(StopGraceMs)) {
            process.kill();
            if (!process.waitForFinished(StopGraceMs))
                g_AppLog.logf("flasher did not end after kill");
        }
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace FirmwareUpgrade
