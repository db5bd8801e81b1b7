#pragma once

#include "teach/teachpoint.h"

#include <QString>
#include <QStringList>

#include <functional>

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
// translation. The accessory's move value and speed become the whole numbers its edits hold
// (TeachValues::accessoryCellText): "10.00" reads as 10.
TeachPoint parsePoint(const QStringList& fields);

// A fifteen-field line whose every value lies within what the cells take, into a reset point:
// motion 0 to 2, axes within the cells' range, a speed of 0 or 100 to 10000, a pause within the
// cells' range (after the millisecond rule), exactly three accessory values whose move value and
// speed are empty or numbers in range (decimals too: the block page takes them as written), and
// mode 0 or 1. Nothing is clamped and no text reads as 0: false leaves the line out. The
// accessory's and trigger's names are the caller's to check, which knows their translations.
bool readPoint(const QStringList& fields, TeachPoint& point);
// The first field (0 to 14) of a fifteen-field line that readPoint would not take, the
// accessory values (13) as a whole; -1 when it takes them all.
int badField(const QStringList& fields);

// What a page's point handler makes of a line that reads as a point.
enum class Take {
    Taken,
    Unreadable, // the page cannot show it (an accessory move it has no control for)
    Stop // the page refuses the whole file and has said why
};
// Called for every line that readPoint takes, in file order, with the line's number (from 1).
using PointHandler = std::function<Take(const QStringList& fields, TeachPoint& point, int line)>;

enum class Verdict {
    Read, // every line is a header, a point, blank, or counted as unreadable
    WrongMachine, // a header names another machine
    WrongVersion, // a header's version is below 1
    CutShort, // the last line has no line end and reads as nothing: the file was cut short
    NoPointLine, // no header, no point, and lines that cannot be read
    Stopped // the point handler stopped
};

// Why the first unreadable line is no point.
struct LineFault {
    int line = 0; // from 1; 0: every line read
    int fields = 0; // how many comma-separated fields it holds
    int field = -1; // for fifteen fields: the first one readPoint refuses, or -1 (the handler
                    // refused the point)
};

struct Reading {
    Verdict verdict = Verdict::Read;
    int line = 0; // the line a refusing verdict is about
    bool headerSeen = false;
    int unreadable = 0; // lines neither header, point nor blank
    LineFault firstUnreadable;
};

// The one reader of a point file's text, for the teaching page and the block page alike. Lines
// end at a line feed and are trimmed (so a carriage return goes); blank lines are skipped. A
// line of two fields is a header when both are key:value; it may stand anywhere, and a file
// without one is read without a check. machineName empty: the header's machine is not compared
// (no machine to compare with). A line that is neither header nor point is counted, unless it
// is the last one and has no line end: a point line cut short.
Reading read(const QString& text, const QString& machineName, const PointHandler& take);

// The pause field holds seconds, but a number of 200 or more is milliseconds: older writers
// stored a pause so, and files hold it still. In double precision: up to 20,000,000 ms a float
// would round the milliseconds.
double pauseSeconds(double stored);
// The pause field's text for a pause in seconds: "%0.2f" seconds while that reads below 200, and
// whole milliseconds from there on, so that the rule above gives back the pause that was written.
QString pauseText(float seconds);

}
