#pragma once

#include <QString>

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

    // "<xml>", the blocks of every point line after the header, "</xml>"; empty when the
    // file cannot be opened, and when it is no whole point file (its first line is no header,
    // or a line has not fifteen fields): then the box "File version mismatch" has shown, and
    // no part of the file is taken, so that a page never shows a program cut short.
    static QString pointFileToXml(const QString& path);
    // The blocks of the line at the device's position and of every line after it: one stack,
    // or one per StackPoints points. Empty, after the box, when a line has not fifteen fields.
    static QString pointLinesToBlocks(QIODevice& file);
    // A new block id: 30 characters of [a-zA-Z0-9].
    static QString makeBlockId();

private:
    // pointLinesToBlocks, appended to out; false at a line without fifteen fields.
    static bool appendPointLines(QIODevice& file, QString& out);
};
