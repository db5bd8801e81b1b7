#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;

// Turns a point file of the teaching page into the block XML of the block editor, so that a
// taught program can be edited and run as blocks. BlocklySpliter::pointFileToXml and its
// companions forward here.
//
// Each point nests the points after it inside its Delay block. Up to StackPoints points make
// one such stack; a longer program becomes one stack per StackPoints points, in program order,
// each a top-level block without a position, which the page places top to bottom in document
// order. A nested chain of thousands of points is more than the page's XML parser accepts
// (it limits the element depth), and the page draws deep chains at a cost that grows with the
// depth.
class BlocklyPointConverter {
public:
    static constexpr int StackPoints = 20;
    // Far above real programs, low enough for the page to hold their blocks.
    static constexpr qint64 MaxFileBytes = 4 << 20;

    // "<xml>", the blocks of every point of the file, "</xml>". The file is read as the teaching
    // page reads it (teach/pointfile): blank lines skipped, a header anywhere or none, another
    // machine's or an older version's header refused, and every point's values checked
    // against the cells' ranges. The texts go into the blocks as written: an accessory's
    // "10.00", which the teaching page's edits hold as 10, stays "10.00". A file that is no
    // whole point file (a line that reads as no point, a last line cut short) gives an empty
    // text, and refusal says which line and why: no part of it is taken, so that a page never
    // shows a program cut short. Empty with an empty refusal when the file cannot be read (the
    // caller reports that).
    static QString pointFileToXml(const QString& path, QString* refusal = nullptr);
    // The same of a point file's text that the caller has read (the page reads it to refuse a
    // file it cannot open before anything changes), so that it is not read twice.
    static QString pointTextToXml(const QString& text, QString* refusal = nullptr);
    // The blocks of the lines from the device's position to its end, read the same way: one
    // stack, or one per StackPoints points.
    static QString pointLinesToBlocks(QIODevice& file, QString* refusal = nullptr);
    // A new block id: 30 characters of [a-zA-Z0-9].
    static QString makeBlockId();

private:
    // The blocks of the text's points appended to out; false, with why, for no whole point file.
    static bool appendPoints(const QString& text, QString& out, QString* refusal);
};
