#pragma once

#include <QString>

class QIODevice;

// Turns a point file of the teaching page into the block XML of the block editor, so that a
// taught program can be edited and run as blocks. BlocklySpliter::pointFileToXml and its
// companions forward here.
class BlocklyPointConverter {
public:
    // "<xml>", the blocks of every point line after the header, "</xml>"; empty when the
    // file cannot be opened.
    static QString pointFileToXml(const QString& path);
    // The blocks of the line at the device's position and of every line after it.
    static QString pointLinesToBlocks(QIODevice& file);
    // A new block id: 30 characters of [a-zA-Z0-9].
    static QString makeBlockId();

private:
    // pointLinesToBlocks, appended to out.
    static void appendPointLines(QIODevice& file, QString& out);
};
