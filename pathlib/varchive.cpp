/*
 * Moves single bytes between the caller and a data stream laid over an open file, and builds text
 * lines from them. The writers and the line readers go through the byte operators, and
 * readMultiline is a loop over readLine. The mode is only recorded for callers to ask about; the
 * operators do not check it.
 */
#include "pathlib/varchive.h"

#include "pathlib/vfile.h"

#include <QDataStream>
#include <QFile>

#include <algorithm>

VArchive::VArchive(VFile* file, quint16 mode)
    : stream(new QDataStream(file->getFile()))
    , file(file)
    , loading((mode & STORE) == 0)
{
    stream->setByteOrder(QDataStream::LittleEndian);
    stream->setFloatingPointPrecision(QDataStream::SinglePrecision);
}

VArchive::~VArchive()
{
    delete stream;
}

bool VArchive::readPastEnd() const
{
    return stream->status() == QDataStream::ReadPastEnd;
}

VArchive& VArchive::operator<<(signed char c)
{
    *stream << qint8(c);
    return *this;
}

VArchive& VArchive::operator<<(unsigned char c)
{
    *stream << quint8(c);
    return *this;
}

VArchive& VArchive::operator>>(signed char& c)
{
    qint8 v = 0;
    *stream >> v;
    c = v;
    return *this;
}

VArchive& VArchive::operator>>(unsigned char& c)
{
    quint8 v = 0;
    *stream >> v;
    c = v;
    return *this;
}

void VArchive::writeString(const std::string& text)
{
    for (char c : text)
        *this << static_cast<unsigned char>(c);
}

void VArchive::writeLine(const std::string& text)
{
    writeString(text);
    *this << static_cast<unsigned char>(13) << static_cast<unsigned char>(10);
}

bool VArchive::readLine(quint32& position, std::string& line, bool keepTabs)
{
    // The cap keeps position from wrapping: it stops at 0xFFFFFFFF at the latest.
    const qint64 size = std::min<qint64>(file->getLength(), 0xFFFFFFFF);
    line.clear();
    while (position < size) {
        unsigned char c = 0;
        *this >> c;
        if (readPastEnd())
            break; // the file shrank under us: what is left is not there
        ++position;
        if (c == 13)
            continue;
        if (c == 10)
            return true;
        if (c == 9 && !keepTabs)
            c = 32;
        line.push_back(static_cast<char>(c));
    }
    // A last line without LF still counts. For "a", LF, LF, "b" the calls give "a", an empty line
    // and "b", all true, and then false.
    return !line.empty();
}

// With joiner "-", the lines "ab \" and "cd" become "ab -cd". Blanks at the end of the final line
// are dropped too. At the end of the file readLine delivers an empty part, which ends the loop.
bool VArchive::readMultiline(quint32& position, std::string& line, bool keepTabs,
    const std::string& joiner)
{
    line.clear();
    for (;;) {
        std::string part;
        const bool result = readLine(position, part, keepTabs);
        while (!part.empty() && part.back() == ' ')
            part.pop_back();
        if (part.empty() || part.back() != '\\') {
            line += part;
            return result;
        }
        part.pop_back();
        line += part;
        line += joiner;
    }
}
