#pragma once

#include "teach/teachpoint.h"

#include <QString>

// The device lines of one teaching row as the player, the export and the download route them,
// and the paths that tie a point file to its G-code file.
namespace TeachGcode {

// "M21 G90 G00 X… Y… Z… A… B… C… F…": the mode and motion prefixes, then all six axis words
// (the row's value plus the jog panel's offset, summed in single precision) whatever the arm
// family, and the row's speed.
QString motionLine(const TeachPoint& point, const float offsets[6]);

// The trigger's commands with every ";" a line break, followed by the accessory command on a
// line of its own; empty when the trigger gives no commands (the accessory then goes too).
QString triggerText(const QString& commands, const QString& accessory);

// "G01G91D10F100": the accessory's move written without separators. Empty (no command) unless
// the code is "G01", the kind "G90" or "G91", and the move value and speed, trimmed, are whole
// numbers that the accessory's edits take: no other text is ever joined into the line.
QString accessoryCommand(
    const QString& gcode, const QString& kind, const QString& value, const QString& speed);

// "G4 P1.5" for a pause above 0 seconds (the number as %g writes it), else empty.
QString pauseLine(float pauseSeconds);

// A trailing ".pmt" becomes ".gcode", otherwise ".gcode" is appended: the two files can never
// be one, whatever the folder names hold.
QString gcodePathFor(const QString& pointPath);
// The reverse: a trailing ".gcode" becomes ".pmt", otherwise ".pmt" is appended.
QString pointPathFor(const QString& gcodePath);

}
