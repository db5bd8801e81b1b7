#pragma once

#include "teach/teachpoint.h"

#include <QString>
#include <QStringList>

// The text of a point file ("pmt"): a header "machine:<name>,version:2.0" and one line of
// fifteen comma-separated fields per point. No quoting: the page keeps commas and line breaks
// out of the fields where they are typed, and the writer again, so that every line it writes
// reads back.
namespace PointFile {

// A text field as the file can hold it: every run of line breaks and other control characters
// becomes one blank, and commas (and, for the parts of the accessory field, "|") go.
QString cleanText(const QString& text, bool accessoryPart = false);

QString headerLine(const QString& machineName);
// The fifteen fields of one point, without a line end. An accessory move value or speed that no
// cell would hold is written empty (no move), so that every line written reads back.
QString pointLine(const TeachPoint& point);

enum class HeaderCheck { Accepted, Malformed, WrongMachine, WrongVersion };
// A two-field line: both fields must be key:value; the machine must match exactly and the
// version be 1 or more.
HeaderCheck checkHeader(const QStringList& fields, const QString& machineName);

// A fifteen-field line into a reset point. The texts of fields 10, 12 and the first accessory
// value are kept as written (but for control characters); the caller passes them through its
// translation.
TeachPoint parsePoint(const QStringList& fields);

// A fifteen-field line whose every value a cell takes as it is, into a reset point: motion 0 to
// 2, axes within the cells' range, a speed of 0 or 100 to 10000, a pause within the cells' range
// (after the millisecond rule), exactly three accessory values whose move value and speed are
// empty or whole numbers in range, and mode 0 or 1. Nothing is clamped and no text reads as 0:
// false leaves the line out. The accessory's and trigger's names are the caller's to check,
// which knows their translations.
bool readPoint(const QStringList& fields, TeachPoint& point);

// A pause of 200 or more was stored in milliseconds by older writers.
float pauseSeconds(float stored);

}
