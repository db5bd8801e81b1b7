#pragma once

#include "teach/teachpoint.h"

#include <QString>
#include <QStringList>

// The text of a point file ("pmt"): a header "machine:<name>,version:2.0" and one line of
// fifteen comma-separated fields per point. No quoting: the page keeps commas out of the
// fields where they are typed.
namespace PointFile {

QString headerLine(const QString& machineName);
// The fifteen fields of one point, without a line end.
QString pointLine(const TeachPoint& point);

enum class HeaderCheck { Accepted, Malformed, WrongMachine, WrongVersion };
// A two-field line: both fields must be key:value; the machine must match exactly and the
// version be 1 or more.
HeaderCheck checkHeader(const QStringList& fields, const QString& machineName);

// A fifteen-field line into a reset point. The texts of fields 10, 12 and the first accessory
// value are kept as written; the caller passes them through its translation.
TeachPoint parsePoint(const QStringList& fields);

// A pause of 200 or more was stored in milliseconds by older writers.
float pauseSeconds(float stored);

}
