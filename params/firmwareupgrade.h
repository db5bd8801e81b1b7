#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class GroupProcess;

// What a firmware upgrade needs besides the dialog: where the firmware and the flashers lie,
// which file is written, the flashers' argument lists and how their output shows progress.
namespace FirmwareUpgrade {

// The flashers, below the app folder's resource folder; the names are kept from the original
// installation even though they are not Windows programs here.
extern const char* const EsptoolPath; // "controlbox/Python387/Scripts/esptool.py.exe"
extern const char* const AvrdudePath; // "updatehex/avrdude.exe"

// The limit of each of the two blocking waits of a run (start, end); 30 s unless a test
// shortens it.
int waitLimitMs();
void setWaitLimitMs(int ms);

// The controller box's firmware folder, and the arm's by the family entry of the Basics page
// ("Brix3" and "ZK7/Q6" have sub-folders, anything else is the six-axis arm).
QString controlBoxFolder();
QString armFolder(const QString& familyEntry);

// The newest file of the folder (not its sub-folders) whose name matches the pattern, case
// included; equal times go by name. Empty when there is none or the folder cannot be read.
// It may be a pipe or a device: the caller refuses what is not a regular file.
QString newestFile(const QString& folder, const QString& pattern);

// The device node of a port of the link: a flasher cannot open a bare name such as "ttyUSB0".
// A port that is no longer listed keeps its name.
QString devicePath(const QString& portName);

QStringList esptoolArguments(const QString& port, const QString& firmware);
QStringList avrdudeArguments(const QString& port, const QString& firmware);

// The first percentage of an esptool output chunk: the number between the first "(" and the
// "%" after it; 0 when that is not a number, -1 when the chunk holds no such pair.
int esptoolProgress(const QByteArray& chunk);

// avrdude reads its "-U" argument by its colons: a firmware path holding one would be
// misread, so such a file is handed over as a copy under a safe name.
bool fitsAvrdudeArgument(const QString& path);

// The reason a flasher gives for a failure: the last lines of its error output that are
// neither progress bars nor blank, at most four of them and at most 300 characters.
QString flasherReason(const QByteArray& errorOutput);

// Keeps the end of a flasher's error output: a flasher may print megabytes.
void keepTail(QByteArray& tail, const QByteArray& piece);

enum class FlasherEnd {
    Succeeded, // ended by itself with exit code 0
    Failed, // ended by itself otherwise (or crashed)
    Overran, // still running at the limit: stopped
};

// Waits for a started flasher to end within the limit; one that overruns is terminated, then
// killed, and waited for, so that the port is free again. Either way nothing the flasher
// started outlives it.
FlasherEnd waitForFlasher(GroupProcess& process, int limitMs);

} // namespace FirmwareUpgrade
