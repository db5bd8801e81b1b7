#include "params/firmwareupgrade.h"

#include "core/applog.h"
#include "core/apppaths.h"
#include "core/groupprocess.h"
#include "core/qextserialenumerator.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace FirmwareUpgrade {

const char* const EsptoolPath = "controlbox/Python387/Scripts/esptool.py.exe";
const char* const AvrdudePath = "updatehex/avrdude.exe";

namespace {

    int g_waitLimitMs = 30000;
    // How long a terminated flasher may take to end before it is killed, and a killed one: a
    // flasher asked to stop lets the port go at once, and the window is blocked meanwhile.
    const int StopGraceMs = 500;
    // What a message box shows of a flasher's reason, and what is kept to find it in.
    const int ReasonLines = 4;
    const int ReasonChars = 300;
    const int TailBytes = 8192;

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
    // Without CaseSensitive the name filter would also take "FIRMWARE.BIN". Pipes, devices and
    // sockets are listed too (System): one named like firmware is refused by name, not passed
    // over for an older file. A link to nothing is no file.
    const QFileInfoList files = QDir(folder).entryInfoList(
        { pattern }, QDir::Files | QDir::System | QDir::CaseSensitive, QDir::Time);
    for (const QFileInfo& info : files) {
        if (info.exists())
            return info.absoluteFilePath();
    }
    return QString();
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

bool fitsAvrdudeArgument(const QString& path) { return !path.contains(QLatin1Char(':')); }

QString flasherReason(const QByteArray& errorOutput)
{
    // avrdude redraws its bars with carriage returns; either end of line counts.
    QString text = QString::fromUtf8(errorOutput);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList kept;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (auto it = lines.crbegin(); it != lines.crend() && kept.size() < ReasonLines; ++it) {
        const QString line = it->trimmed();
        // A progress bar ("Writing | ####  | 100% 0.10s") or bare marks say nothing of why.
        if (line.isEmpty() || line.count(QLatin1Char('#')) * 2 >= line.size()
            || (line.contains(QLatin1Char('|')) && line.contains(QLatin1Char('%')))
            || line.startsWith(QLatin1String("avrdude done")))
            continue;
        kept.prepend(line);
    }
    QString reason = kept.join(QLatin1Char('\n'));
    if (reason.size() > ReasonChars)
        reason = QChar(0x2026) + reason.right(ReasonChars - 1);
    return reason;
}

void keepTail(QByteArray& tail, const QByteArray& piece)
{
    tail += piece.right(TailBytes);
    if (tail.size() > TailBytes)
        tail.remove(0, tail.size() - TailBytes);
}

FlasherEnd waitForFlasher(GroupProcess& process, int limitMs)
{
    // waitForFinished also answers false for a flasher that ended before the call.
    const bool ended = process.waitForFinished(limitMs) || process.state() == QProcess::NotRunning;
    if (!ended) {
        g_AppLog.logf("flasher still running after %d ms, stopping it", limitMs);
        if (!process.stopGroup(StopGraceMs))
            g_AppLog.logf("flasher did not end after kill");
        return FlasherEnd::Overran;
    }
    // A flasher killed from outside leaves its own child (avrdude) on the port.
    process.endGroup();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
        ? FlasherEnd::Succeeded
        : FlasherEnd::Failed;
}

} // namespace FirmwareUpgrade
