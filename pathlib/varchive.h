#pragma once

#include <QtGlobal>

#include <string>

class QDataStream;
class VFile;

// A byte stream over an open VFile (which must outlive it), storing or loading. Wider values
// are composed byte by byte by the caller. Reading past the end of the file yields 0 bytes, as
// the data stream does; the line readers stop at the file's size and never get there.
class VArchive
{
public:
    static constexpr quint16 LOAD = 0;
    static constexpr quint16 STORE = 1; // only bit 0 of a mode counts

    VArchive(VFile* file, quint16 mode);
    VArchive(const VArchive&) = delete;
    VArchive& operator=(const VArchive&) = delete;
    virtual ~VArchive(); // the file stays open

    bool isStoring() const { return !loading; }
    bool isLoading() const { return loading; }
    VFile* getFile() const { return file; }
    // True once a read ran past the end of the file (the file shrank or was cut short).
    bool readPastEnd() const;

    VArchive& operator<<(signed char c);
    VArchive& operator<<(unsigned char c);
    VArchive& operator>>(signed char& c);
    VArchive& operator>>(unsigned char& c);

    // The bytes as they are: no length, no terminator.
    void writeString(const std::string& text);
    // The text, then CR LF.
    void writeLine(const std::string& text);

    // One line from the stream's current offset. position is the caller's byte counter and
    // advances with every byte read; reading stops when it reaches the file's size (or 4 GiB,
    // the most it can count). CR is dropped wherever it stands, LF ends the line, a tab becomes
    // a blank unless keepTabs. False at the end of the file with nothing read.
    bool readLine(quint32& position, std::string& line, bool keepTabs);
    // Joins lines that end in a backslash (blanks behind it ignored, blanks before it kept),
    // with joiner in place of the backslash. The answer is that of the last physical line.
    bool readMultiline(quint32& position, std::string& line, bool keepTabs,
        const std::string& joiner);

    void close() { } // closing is the file's

private:
    QDataStream* stream;
    VFile* file;
    bool loading;
};
