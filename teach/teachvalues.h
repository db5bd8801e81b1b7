#pragma once

#include <QString>

class QObject;
class QValidator;

// What a teaching row's values may be: one rule for a value typed into a cell, read from a point
// file and joined into a device line, so that a file can never put into a line what a cell would
// not take. A typed number is limited where the user sees it (the cell shows what it keeps); a
// number read from a file must already lie in the cell's range, and a text that is no number is
// never read as 0.
namespace TeachValues {

// The ranges the number cells keep.
constexpr double AxisLimit = 1800;
constexpr double MinSpeed = 100;
constexpr double MaxSpeed = 10000;
constexpr double DefaultSpeed = 2000; // what a speed of 0 stands for
constexpr double PauseLimit = 20000; // seconds

// A plain finite number: digits with an optional sign and point (and exponent), nothing else.
bool number(const QString& text, double* value);
bool axisValue(const QString& text, double* value);
// 0 (the default speed) or 100 to 10000.
bool speedValue(const QString& text, double* value);
// The pause in seconds, -20000 to 20000.
bool pauseValue(double seconds);

// The accessory's move value (-2000 to 2000) and speed (0 to 9000).
enum class AccessoryField { Move, Speed };
// A plain number in the field's range, decimals included ("10.00", "-12.5"): what a point file
// may hold there. The block page takes its text as written; the teaching page's edits hold whole
// numbers only and take accessoryCellText of it.
bool accessoryValue(AccessoryField field, const QString& text, double* value);
// What a point file may hold in the field: empty (no move) or an accessory value.
bool accessoryFileText(AccessoryField field, const QString& text);
// An accessory value as the edits hold it: the nearest whole number, halves away from zero, as
// the pause cell rounds its seconds ("10.00" is 10, "12.5" is 13, "-0.4" is 0). Empty stays
// empty; a text that is no accessory value stays as it is, for the caller to refuse.
QString accessoryCellText(AccessoryField field, const QString& text);
// A whole number in the field's range, written with plain digits and, for a move, a leading
// minus, once the text is trimmed: what goes into the device line after "D" or "F".
bool accessoryNumber(AccessoryField field, const QString& text);
// What the accessory's edits hold between edits: empty (no move), or an accessory number.
bool accessoryText(AccessoryField field, const QString& text);
// The edits' validator: it takes what accessoryNumber takes and lets a number be typed; a text
// left half typed ("-") is emptied when the edit loses the focus.
QValidator* newAccessoryValidator(AccessoryField field, QObject* parent);

}
