#pragma once

#include <QString>

// Lines that the program lays out as text. Qt's layout of one line grows much faster than
// its length: a line of a few hundred kilobytes without a blank holds the window for seconds to
// minutes at every layout, while lines of up to MaxShownChars lay out in a few milliseconds
// each. Views that only show lines (the G-code page's list and log, the console) show the head
// and the tail of a longer line; an editor, which must hold the file as it is, refuses a file
// with a longer line than it lays out in good time (the Python page's editor, measured, takes
// longer lines than these views).
namespace TextLines {

constexpr int MaxShownChars = 8192;

// The line as a view shows it: whole up to MaxShownChars characters, else its head, " … " and
// its tail.
QString shown(const QString& line);

// The length of the longest line of the text (lines end at a line feed).
int longestLine(const QString& text);

}
